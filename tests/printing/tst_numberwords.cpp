/*
 * Fixes the exact words that amounts give in Italian, English and Spanish. Each table row holds
 * one amount with its three texts, and a shared comparison runs the three functions on it. The
 * Italian text leaves the decimals out, while the other two end with them as figures, and their
 * blanks count too. Amounts outside the range have tests of their own: a negative one gives an
 * empty text silently, one above 2147483647 an empty text and a message.
 */
#include "printing/NumberWords.h"
#include "support/ScriptedPrompt.h"
#include "support/TestMain.h"

#include <limits>

using namespace Qt::StringLiterals;

// Blanks matter in these results; the tables write each one as "_".
static QString blanks(const char *text)
{
    // Decoded as UTF-8 for letters such as the ó of "millón". "_cien_,00" becomes " cien ,00".
    return QString::fromUtf8(text).replace(u'_', u' ');
}

class TestNumberWords : public QObject {
    Q_OBJECT
private:
    // This and the two helpers below are plain private methods, not slots, so Qt Test does not run
    // them as tests. The columns must be added before the first row.
    void wordTable()
    {
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("italian");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("spanish");
    }
    // The values go in by position, so their order and types must match the columns of
    // wordTable(). The Italian text has no blanks and is not passed through blanks().
    static void row(const char *name, double amount, const char *it, const char *en, const char *es)
    {
        QTest::newRow(name) << amount << QString::fromUtf8(it) << blanks(en) << blanks(es);
    }
    // Reads the current row by column name, so it serves every table made with wordTable(). A
    // failed comparison returns only from this helper, which is why the slots do nothing after
    // calling it.
    static void compareAllThree()
    {
        QFETCH(double, amount);
        QFETCH(QString, italian);
        QFETCH(QString, english);
        QFETCH(QString, spanish);
        // Nothing is scripted because no amount in these tables should bring up a message.
        ScriptedPrompt noMessages;
        QCOMPARE(NumeroInLettere(amount), italian);
        QCOMPARE(NumeroInLettereEN(amount), english);
        QCOMPARE(NumeroInLettereES(amount), spanish);
    }

private Q_SLOTS:
    void workedExamples_data()
    {
        wordTable();
        // Zero has no word in any of the three; English and Spanish still write the decimals part.
        row("0", 0, "", "__AND_00", "__,00");
        row("21", 21, "ventuno", "__Twenty_One_AND_00", "_veintiuno_,00");
        row("180", 180, "centottanta", "_One_Hundred_Eighty_AND_00", "_ciento_ochenta_,00");
        row("1000", 1000, "mille", "__One_Thousand__AND_00", "_mil__,00");
        row("1234.5", 1234.5, "milleduecentotrentaquattro", "__One_Thousand_Two_Hundred_Thirty_Four_AND_50",
            "_mil_doscientos_treinta_y_cuatro_,50");
        row("1000000", 1000000, "unmilione", "_One_million___AND_00", "_Un_millón___,00");
        row("21000000", 21000000, "ventunomilioni", "__Twenty_One_Millions___AND_00", "_veintiuno_millones___,00");
        // The comparison minds case: the billion starts with a capital in Italian, the million in
        // row 1000000 does not.
        row("1001000000", 1001000000, "Unmiliardounmilione", "_One_Billion_One_million___AND_00",
            "_Mil_millones_Un_millón___,00");
        // The largest 32-bit signed integer, and the last amount that still has words; overflow()
        // starts just above it.
        row("2147483647", 2147483647,
            "duemiliardicentoquarantasettemilioniquattrocentottantatremilaseicentoquarantasette",
            "__Two_Billions_One_Hundred_Forty_Seven_Millions_Four_Hundred_Eighty_Three_Thousand_Six_Hundred_Forty_"
            "Seven_AND_00",
            "_dos_mil_millones_ciento_cuarenta_y_siete_millones_cuatrocientos_ochenta_y_tres_mil_seiscientos_"
            "cuarenta_y_siete_,00");
    }
    void workedExamples() { compareAllThree(); }

    void edgeCases_data()
    {
        wordTable();
        // Decimals: truncated in the words, at most three kept as figures.
        row("below one", 0.5, "", "__AND_50", "__,50");
        row("decimals never round the units", 1234.99, "milleduecentotrentaquattro",
            "__One_Thousand_Two_Hundred_Thirty_Four_AND_99", "_mil_doscientos_treinta_y_cuatro_,99");
        // Cut, not rounded: 12.3456 keeps 345, where rounding would give 346.
        row("four decimals keep three", 12.3456, "dodici", "__Twelve_AND_345", "_doce_,345");
        row("leading zero decimal", 7.05, "sette", "__Seven_AND_05", "_siete_,05");
        // The three decimals kept are all zero, and the figures fall back to "00" as for a whole
        // amount.
        row("only the fourth decimal", 0.0001, "", "__AND_00", "__,00");
        // Hundreds.
        row("100", 100, "cento", "_One_Hundred_AND_00", "_cien_,00");
        row("101", 101, "centouno", "_One_Hundred_One_AND_00", "_ciento_uno_,00");
        // Italian keeps both vowels in "centootto" but drops one before "ottanta", as in the rows
        // for 181 and 280.
        row("108", 108, "centootto", "_One_Hundred_Eight_AND_00", "_ciento_ocho_,00");
        row("181", 181, "centottantuno", "_One_Hundred_Eighty_One_AND_00", "_ciento_ochenta_y_uno_,00");
        row("280", 280, "duecentottanta", "_Two_Hundred_Eighty_AND_00", "_doscientos_ochenta_,00");
        row("555", 555, "cinquecentocinquantacinque", "_Five_Hundred_Fifty_Five_AND_00",
            "_quinientos_cincuenta_y_cinco_,00");
        row("777", 777, "settecentosettantasette", "_Seven_Hundred_Seventy_Seven_AND_00",
            "_setecientos_setenta_y_siete_,00");
        row("999", 999, "novecentonovantanove", "_Nine_Hundred_Ninety_Nine_AND_00", "_novecientos_noventa_y_nueve_,00");
        // Tens and teens.
        row("5", 5, "cinque", "__Five_AND_00", "_cinco_,00");
        row("10", 10, "dieci", "__Ten_AND_00", "_diez_,00");
        row("13", 13, "tredici", "__Thirteen_AND_00", "_trece_,00");
        row("20", 20, "venti", "__Twenty_AND_00", "_veinte_,00");
        row("25", 25, "venticinque", "__Twenty_Five_AND_00", "_veinticinco_,00");
        // "venti" loses its last vowel before "uno" and "otto" but keeps it in "venticinque".
        row("28", 28, "ventotto", "__Twenty_Eight_AND_00", "_veintiocho_,00");
        // Spanish writes 21 to 29 as one word and joins tens and units with "y" from 31 on.
        row("31", 31, "trentuno", "__Thirty_One_AND_00", "_treinta_y_uno_,00");
        // Scales, with the blanks that zero groups leave.
        row("1001", 1001, "milleuno", "__One_Thousand__One_AND_00", "_mil_uno_,00");
        row("2000", 2000, "duemila", "__Two_Thousand__AND_00", "_dos_mil__,00");
        row("21000", 21000, "ventunomila", "__Twenty_One_Thousand__AND_00", "_veintiuno_mil__,00");
        // "cien" stands before "mil" as it does alone; "ciento" is for a hundred followed by tens
        // or units.
        row("100000", 100000, "centomila", "_One_Hundred_Thousand__AND_00", "_cien_mil__,00");
        // The blanks differ by language: three before "One" in English, two before "uno" in
        // Spanish.
        row("1000001", 1000001, "unmilioneuno", "_One_million___One_AND_00", "_Un_millón__uno_,00");
        row("2000000", 2000000, "duemilioni", "__Two_Millions___AND_00", "_dos_millones___,00");
        // Spanish has no single word here for a thousand millions, so it counts them: "Mil
        // millones", then "dos mil millones".
        row("1000000000", 1000000000, "Unmiliardo", "_One_Billion____AND_00", "_Mil_millones____,00");
        row("2000000000", 2000000000, "duemiliardi", "__Two_Billions____AND_00", "_dos_mil_millones____,00");
    }
    void edgeCases() { compareAllThree(); }

    // A negative amount has no words: nothing that could pass for a positive
    // amount on a check, and no message either.
    void negativeAmountGivesNoWords()
    {
        ScriptedPrompt noMessages;
        QCOMPARE(NumeroInLettere(-5), QString());
        // The whole part of -0.5 is zero, so the sign has to be seen before the decimals are cut
        // off; otherwise this would read like 0.5.
        QCOMPARE(NumeroInLettereEN(-0.5), QString());
        QCOMPARE(NumeroInLettereES(-1234), QString());
    }

    void overflow_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("message");
        // Its whole part still fits a 32-bit integer, so the limit must be tested on the amount
        // with its decimals.
        const double past = 2147483647.01;
        QTest::newRow("it, largest with decimals") << u"it"_s << past << u"Overflow in NumeroInLettere"_s;
        QTest::newRow("en, largest with decimals") << u"en"_s << past << u"Overflow - number too big"_s;
        QTest::newRow("es, largest with decimals") << u"es"_s << past << u"Overflow in NUmeroInLettere"_s;
        QTest::newRow("it, next whole") << u"it"_s << 2147483648.0 << u"Overflow in NumeroInLettere"_s;
        QTest::newRow("en, ten digits") << u"en"_s << 9999999999.0 << u"Overflow - number too big"_s;
        // Infinity cannot be converted to an integer, so the limit has to catch it first.
        QTest::newRow("es, infinite") << u"es"_s << std::numeric_limits<double>::infinity()
                                      << u"Overflow in NUmeroInLettere"_s;
    }
    void overflow()
    {
        QFETCH(QString, language);
        QFETCH(double, amount);
        QFETCH(QString, message);
        ScriptedPrompt prompt;
        // Scripted before the call, since the message comes up while the words are being made. The
        // text must match the language's own wording.
        prompt.expectMessage(message, QString(), MsgIcon::Exclamation, MsgButtons::Ok);
        const QString words = language == u"it"   ? NumeroInLettere(amount)
                              : language == u"en" ? NumeroInLettereEN(amount)
                                                  : NumeroInLettereES(amount);
        QCOMPARE(words, QString());
    }
};

ASSEGNI_TEST_MAIN(TestNumberWords)
#include "tst_numberwords.moc"
