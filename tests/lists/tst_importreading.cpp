// Files as spreadsheets and accounting programs export them: quoted fields,
// header lines, proposed separators, ISO dates, dates with a time, amounts with
// a currency sign; and every file read as before when none of that is in it.

#include "lists/ImportFormat.h"
#include "lists/ImportReading.h"
#include "lists/ImportRun.h"
#include "support/ImportArchive.h"
#include "support/ImportPositions.h"
#include "support/TempArchive.h"
#include "support/TestMain.h"

using namespace Qt::StringLiterals;
using ImportFormat::Field;
using ImportReading::Split;

namespace {

// The splitter gives its fields as string views; copying them into strings lets QCOMPARE set them
// against a QStringList and print both when they differ.
QStringList texts(const QList<QStringView> &values)
{
    QStringList out;
    for (QStringView v : values)
        out.append(v.toString());
    return out;
}

} // namespace

// Two kinds of test share this class. Some call the readers directly on a text; others write a
// file and run the whole import into a list of a temporary archive, then look at what was stored.
// init makes a new archive and sets the list's code before a test or data row, so checks stored by
// one do not reach the next.
class TestImportReading : public QObject {
    Q_OBJECT
    std::unique_ptr<TempArchive> archive;
    qint32 list = 0;

    // Writes the bytes as a file of the archive and runs the import on it into the current list.
    // The defaults stand for the plainest case: payee, amount and date in that order, cut at
    // commas, quoting on and no header line. The method can be const though it changes the
    // archive, because only the pointer to it is a member.
    ImportRun::Result import(const QByteArray &bytes, const ImportFormat::Positions &p = PayeeAmountDate,
                             QChar separator = u',', bool quotes = true, bool header = false) const
    {
        ImportRun::Request r;
        r.path = archive->writeFile(u"elenco.csv"_s, bytes);
        r.list = list;
        r.separator = separator;
        r.positions = p;
        r.quotes = quotes;
        r.header = header;
        return ImportRun::run(r);
    }

private Q_SLOTS:
    void init() { archive = openImportArchive(list); }
    void cleanup() { archive.reset(); }

    void quotedFields_data()
    {
        QTest::addColumn<QString>("record");
        QTest::addColumn<int>("split");
        QTest::addColumn<QStringList>("values");
        // The result is kept as an int in the table, which spares declaring the enum as a
        // metatype. Where the result is not Fields the list of values is left empty and not looked
        // at.
        const int fields = int(Split::Fields);
        QTest::newRow("separator inside")
            << u"\"Bianchi, Luigi\",100"_s << fields << QStringList{u"Bianchi, Luigi"_s, u"100"_s};
        // Of the three quotes before the comma the first two stand for one quote of the text and
        // the third closes the field.
        QTest::newRow("doubled quotes") << u"\"Ferramenta \"\"Da Pippo\"\"\",5"_s << fields
                                        << QStringList{u"Ferramenta \"Da Pippo\""_s, u"5"_s};
        // The first quote opens, the next two make one quote of text, and the fourth closes.
        QTest::newRow("only a quote") << u"\"\"\"\",x"_s << fields << QStringList{u"\""_s, u"x"_s};
        QTest::newRow("empty quoted") << u"\"\",x"_s << fields << QStringList{u""_s, u"x"_s};
        // Blanks outside the quotes are dropped, and so are those around an unquoted field; the
        // next row shows that blanks inside the quotes stay.
        QTest::newRow("blanks around the quotes")
            << u"  \"Rossi\"  , 1 "_s << fields << QStringList{u"Rossi"_s, u"1"_s};
        QTest::newRow("blanks inside kept") << u"\" Gialli \",1"_s << fields << QStringList{u" Gialli "_s, u"1"_s};
        // Text after the closing quote is joined to the field: the blank before Mario stays, the
        // one before the separator goes.
        QTest::newRow("text after the closing quote")
            << u"\"Rossi\" Mario ,1"_s << fields << QStringList{u"Rossi Mario"_s, u"1"_s};
        // A quote opens a quoted field only at its start; further in it is plain text and does not
        // hide the separator after it.
        QTest::newRow("quote inside an unquoted field")
            << u"Ro\"ssi,1"_s << fields << QStringList{u"Ro\"ssi"_s, u"1"_s};
        QTest::newRow("quote ending an unquoted field, as before")
            << u"Rossi\",1"_s << fields << QStringList{u"Rossi"_s, u"1"_s};
        QTest::newRow("line break inside")
            << u"\"Via Roma\n12\",1"_s << fields << QStringList{u"Via Roma\n12"_s, u"1"_s};
        // A separator at the end of the record makes one more field, empty, even when the field
        // before it was quoted.
        QTest::newRow("last field quoted, empty after it")
            << u"a,\"b\","_s << fields << QStringList{u"a"_s, u"b"_s, u""_s};
        // With no closing quote by the end of the record the result is OpenQuote, so that this
        // case can be told from a complete record.
        QTest::newRow("still open") << u"\"Bianchi, Luigi,100"_s << int(Split::OpenQuote) << QStringList{};
        // The two quotes after Bianchi are one quote of the text, so the field goes on through
        // ",1" and is still open at the end.
        QTest::newRow("closing quote doubled is still open")
            << u"\"Bianchi\"\",1"_s << int(Split::OpenQuote) << QStringList{};
        // One field and 19 separators make 20 fields, the most a line may have; one more
        // separator, in the next row, gives TooManyFields.
        QTest::newRow("twenty fields with quotes")
            << u"\"a\""_s + QString(19, u',') << fields << (QStringList{u"a"_s} + QStringList(19, QString()));
        QTest::newRow("twenty-one fields with quotes")
            << u"\"a\""_s + QString(20, u',') << int(Split::TooManyFields) << QStringList{};
        // There are 20 commas here too, but the one inside the quotes does not cut, which leaves
        // 20 fields.
        QTest::newRow("the twenty-first is only a separator inside quotes")
            << u"\"a,b\""_s + QString(19, u',') << fields << (QStringList{u"a,b"_s} + QStringList(19, QString()));
    }
    void quotedFields()
    {
        QFETCH(QString, record);
        QFETCH(int, split);
        QFETCH(QStringList, values);
        ImportReading::FieldSplitter splitter(u',', true);
        QCOMPARE(int(splitter.split(record)), split);
        if (split == int(Split::Fields))
            QCOMPARE(texts(splitter.values()), values);
    }

    // Without quoting, and for a line whose quotes do not balance, every
    // separator cuts and a quote at either end of a field is dropped.
    void withoutQuotingEverySeparatorCuts()
    {
        // With quoting off the comma after Bianchi cuts the name in two. The quote that opened the
        // first field and the one that closed the second are each at the end of a field and are
        // dropped.
        ImportReading::FieldSplitter off(u',', false);
        QCOMPARE(off.split(u"\"Bianchi, Luigi\",100"), Split::Fields);
        QCOMPARE(texts(off.values()), (QStringList{u"Bianchi"_s, u"Luigi"_s, u"100"_s}));
        // splitUnquoted gives the same reading on a splitter that has quoting on. The opening
        // quote has no partner, yet both separators cut and the result is three fields.
        ImportReading::FieldSplitter on(u';', true);
        QCOMPARE(on.splitUnquoted(u"\"Bianchi; Luigi;100"), Split::Fields);
        QCOMPARE(texts(on.values()), (QStringList{u"Bianchi"_s, u"Luigi"_s, u"100"_s}));
    }

    // Whole files: a quoted field over several lines is one check, a quote
    // that never closes is read as before and the lines after it are whole.
    void quotedFieldsInAFile_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("quotes");
        QTest::addColumn<QStringList>("payees");
        QTest::addColumn<QVariantList>("cities");
        // The amount is quoted as well, since its decimal comma is also the separator. No city is
        // chosen in this layout, so the city column is expected empty.
        QTest::newRow("payee holding the separator and quotes")
            << QByteArray("\"Ferramenta \"\"Da Pippo\"\", Srl\",\"1.234,50\",05/03/2026\r\n") << true
            << QStringList{u"Ferramenta \"Da Pippo\", Srl"_s} << QVariantList{u""_s};
        // The note is the fourth field and has no position, so its line breaks do no harm. The
        // empty line within it belongs to the field and is not skipped as a blank line; Bianchi is
        // the second check.
        QTest::newRow("a note over three lines, not chosen")
            << QByteArray("Rossi,1,05/03/2026,\"prima\r\n\r\nterza\"\r\nBianchi,2,05/03/2026\r\n") << true
            << QStringList{u"Rossi"_s, u"Bianchi"_s} << QVariantList{u""_s, u""_s};
        // The open quote on the first line must not swallow the rest of the file. That line is cut
        // as if unquoted, its leading quote dropped, and the two after it remain checks of their
        // own.
        QTest::newRow("a quote that never closes")
            << QByteArray("\"Rossi,1,05/03/2026\nBianchi,2,05/03/2026\nVerdi,3,05/03/2026\n") << true
            << QStringList{u"Rossi"_s, u"Bianchi"_s, u"Verdi"_s} << QVariantList{u""_s, u""_s, u""_s};
        // With quoting off the line has five fields, since the comma in the name cuts. The second,
        // Luigi, is stored as the city, and Roma, the third, has no position.
        QTest::newRow("quoting off: the Part's reading")
            << QByteArray("\"Bianchi, Luigi\",Roma,1,05/03/2026\n") << false << QStringList{u"Bianchi"_s}
            << QVariantList{u"Luigi"_s};
    }
    void quotedFieldsInAFile()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, quotes);
        QFETCH(QStringList, payees);
        QFETCH(QVariantList, cities);
        // The row with quoting off needs its own positions: the cut name pushes the amount from
        // field 3 to 4 and the date from 4 to 5.
        const ImportFormat::Positions p =
            quotes ? PayeeAmountDate
                   : positions({{Field::Intestazione, 1}, {Field::Citta, 2}, {Field::Importo, 4}, {Field::Data, 5}});
        const ImportRun::Result r = import(bytes, p, u',', quotes);
        QCOMPARE(r.outcome, ImportRun::Outcome::Completed);
        QCOMPARE(archive->payees(list), payees);
        // Sorted by order number, so that the cities line up with the payees of the row.
        QCOMPARE(archive->column(u"SELECT \"Città\" FROM DettaglioElenco ORDER BY Ordinale"_s), cities);
        QVERIFY(archive->intact());
    }

    // A line break inside a chosen text is no check's text: the line fails,
    // the checks before it are kept.
    void aLineBreakInAChosenTextFails()
    {
        // The failing record is the second of three. Verdi is a good line but is not stored,
        // because the run stops at the first fault and does not skip over it.
        const ImportRun::Result r = import("Rossi,1,05/03/2026\n\"Via\nRoma\",2,05/03/2026\nVerdi,3,05/03/2026\n");
        QCOMPARE(r.outcome, ImportRun::Outcome::Failed);
        QCOMPARE(archive->payees(list), QStringList{u"Rossi"_s});
        QVERIFY(archive->intact());
    }

    // The header line is no check; a blank line before it is skipped as ever.
    void theHeaderLineIsSkipped()
    {
        const QByteArray bytes = "\r\nBeneficiario;Importo;Data\r\nRossi;1,00;05/03/2026\r\n";
        QCOMPARE(import(bytes, PayeeAmountDate, u';', true, true).outcome, ImportRun::Outcome::Completed);
        QCOMPARE(archive->payees(list), QStringList{u"Rossi"_s});
        // Without the tick the header is a line like any other, and its amount does not read.
        QCOMPARE(import(bytes, PayeeAmountDate, u';', true, false).outcome, ImportRun::Outcome::Failed);
    }

    void amounts_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("text");
        // Amounts are whole numbers of ten-thousandths: 1.234,50 is 1234.5 times 10000, or
        // 12345000.
        QTest::addColumn<qint64>("tenThousandths"); // -1: refused
        QTest::newRow("sign before") << u"it_IT"_s << u"€ 1.234,50"_s << qint64(12345000);
        QTest::newRow("sign before, no blank") << u"it_IT"_s << u"€1.234,50"_s << qint64(12345000);
        QTest::newRow("sign after") << u"it_IT"_s << u"1.234,50 €"_s << qint64(12345000);
        QTest::newRow("code after") << u"it_IT"_s << u"1.234,50 EUR"_s << qint64(12345000);
        QTest::newRow("code before, small letters") << u"it_IT"_s << u"eur 7"_s << qint64(70000);
        QTest::newRow("leading plus") << u"it_IT"_s << u"+12,00"_s << qint64(120000);
        QTest::newRow("plus after the sign") << u"it_IT"_s << u"€ +12,00"_s << qint64(120000);
        // A number may begin with its decimal separator: ",5" is one half, so 5000.
        QTest::newRow("plus and a decimal first") << u"it_IT"_s << u"+,5"_s << qint64(5000);
        QTest::newRow("English with its sign") << u"en_US"_s << u"€1,234.50"_s << qint64(12345000);
        // The point groups thousands under the Italian locale, so this is one thousand and not
        // one.
        QTest::newRow("as before") << u"it_IT"_s << u"1.000"_s << qint64(10000000);
        // One currency mark is taken, before or after the number. A second one is refused, whether
        // it is the sign again or the code.
        QTest::newRow("two signs") << u"it_IT"_s << u"€ 5 €"_s << qint64(-1);
        QTest::newRow("sign and code") << u"it_IT"_s << u"€ 5 EUR"_s << qint64(-1);
        QTest::newRow("another currency") << u"it_IT"_s << u"$ 5"_s << qint64(-1);
        QTest::newRow("another code") << u"it_IT"_s << u"5 USD"_s << qint64(-1);
        // A plus must stand directly before the number: no second sign, no blank between, and not
        // after the digits.
        QTest::newRow("plus then minus") << u"it_IT"_s << u"+-5"_s << qint64(-1);
        QTest::newRow("plus then blank") << u"it_IT"_s << u"+ 5"_s << qint64(-1);
        QTest::newRow("two pluses") << u"it_IT"_s << u"++5"_s << qint64(-1);
        QTest::newRow("plus after the number") << u"it_IT"_s << u"5+"_s << qint64(-1);
        QTest::newRow("sign alone") << u"it_IT"_s << u"€"_s << qint64(-1);
        // Taking off the euro sign does not loosen the number: the separators must still be those
        // of the region.
        QTest::newRow("the other region's separators") << u"it_IT"_s << u"€ 1,234.50"_s << qint64(-1);
        QTest::newRow("sign inside") << u"it_IT"_s << u"1.2€34"_s << qint64(-1);
    }
    void amounts()
    {
        QFETCH(QString, region);
        QFETCH(QString, text);
        QFETCH(qint64, tenThousandths);
        // The reader takes its separators from the default locale, so the row's region is set
        // before the call.
        QLocale::setDefault(QLocale(region));
        QCOMPARE(ImportReading::readAmount(text).value_or(-1), tenThousandths);
    }

    void dates_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QDate>("day"); // null: refused
        // The accepted rows all name this one day, 5 March 1997. Day and month are both 12 or
        // less, so an exchange of the two would give 3 May rather than a refusal.
        const QDate d(1997, 3, 5);
        QTest::newRow("regional") << u"it_IT"_s << u"05/03/1997"_s << d;
        QTest::newRow("ISO") << u"it_IT"_s << u"1997-03-05"_s << d;
        QTest::newRow("ISO under English") << u"en_US"_s << u"1997-03-05"_s << d;
        QTest::newRow("regional and a time") << u"it_IT"_s << u"05/03/1997 10:30"_s << d;
        // Short forms are taken together here: one-digit day, month and hour, a two-digit year
        // read as 1997, and two blanks before the time.
        QTest::newRow("regional and seconds") << u"it_IT"_s << u"5/3/97  9:05:59"_s << d;
        QTest::newRow("ISO with T") << u"it_IT"_s << u"1997-03-05T10:30:00"_s << d;
        // The time and zone must be well formed, but the day stays the one written.
        QTest::newRow("ISO with T, fraction and zone") << u"it_IT"_s << u"1997-03-05T23:59:59.123+01:00"_s << d;
        QTest::newRow("ISO with T and Z") << u"it_IT"_s << u"1997-03-05T00:00Z"_s << d;
        QTest::newRow("ISO and a time") << u"it_IT"_s << u"1997-03-05 10:30"_s << d;
        // Under the English locale the month comes first, so 3/5 is the same 5 March.
        QTest::newRow("English and a time") << u"en_US"_s << u"3/5/1997 10:30"_s << d;
        // The form is right but February has no day 30. It is refused, not carried over into
        // March.
        QTest::newRow("ISO day that is not") << u"it_IT"_s << u"1997-02-30"_s << QDate();
        // The ISO form wants two digits for the month, unlike the regional form, which takes
        // "5/3/97".
        QTest::newRow("ISO short month") << u"it_IT"_s << u"1997-3-05"_s << QDate();
        // Hours end at 23 and minutes at 59. A wrong time refuses the whole text; the good date
        // before it is not used by itself.
        QTest::newRow("hour 24") << u"it_IT"_s << u"05/03/1997 24:00"_s << QDate();
        QTest::newRow("minute 60") << u"it_IT"_s << u"05/03/1997 10:60"_s << QDate();
        QTest::newRow("words after") << u"it_IT"_s << u"05/03/1997 ore"_s << QDate();
        QTest::newRow("time and words") << u"it_IT"_s << u"05/03/1997 10:30 circa"_s << QDate();
        // The T joins a time to an ISO date only; after a regional date a blank is needed.
        QTest::newRow("T after the regional form") << u"it_IT"_s << u"05/03/1997T10:30"_s << QDate();
        QTest::newRow("time alone") << u"it_IT"_s << u"10:30"_s << QDate();
        QTest::newRow("bad zone") << u"it_IT"_s << u"1997-03-05T10:30+1"_s << QDate();
    }
    void dates()
    {
        QFETCH(QString, region);
        QFETCH(QString, text);
        QFETCH(QDate, day);
        QLocale::setDefault(QLocale(region));
        // A refusal comes back as an empty optional and is turned into a null QDate, the value the
        // refused rows hold.
        QCOMPARE(ImportReading::readDate(text, TextForms::DateReader()).value_or(QDate()), day);
    }

    void headings_data()
    {
        QTest::addColumn<QString>("heading");
        QTest::addColumn<int>("field"); // -1: none
        QTest::newRow("Italian payee") << u"Intestazione"_s << int(Field::Intestazione);
        QTest::newRow("capitals") << u"BENEFICIARIO"_s << int(Field::Intestazione);
        QTest::newRow("English payee") << u"Beneficiary"_s << int(Field::Intestazione);
        // Names match without regard to accents or letter case, so "citta" and "CITTÀ" both name
        // the city.
        QTest::newRow("accent dropped") << u"citta"_s << int(Field::Citta);
        QTest::newRow("accent in capitals") << u"CITTÀ"_s << int(Field::Citta);
        QTest::newRow("Spanish city") << u"Ciudad"_s << int(Field::Citta);
        QTest::newRow("Spanish amount, blanks") << u" Importe "_s << int(Field::Importo);
        QTest::newRow("Spanish date") << u"Fecha"_s << int(Field::Data);
        QTest::newRow("cause") << u"Causa"_s << int(Field::Causa);
        QTest::newRow("cause in Spanish") << u"Concepto"_s << int(Field::Causa);
        QTest::newRow("cause in English, as the program writes it") << u"Reason"_s << int(Field::Causa);
        QTest::newRow("signature") << u"Signature"_s << int(Field::Firma);
        QTest::newRow("unknown") << u"Montant"_s << -1;
        // The whole heading must be the name. "Data" is one, but a heading that merely contains it
        // names no field.
        QTest::newRow("a word holding a name") << u"Data pagamento"_s << -1;
        QTest::newRow("empty") << u""_s << -1;
    }
    void headings()
    {
        QFETCH(QString, heading);
        QFETCH(int, field);
        const std::optional<Field> named = ImportReading::fieldNamed(heading);
        QCOMPARE(named ? int(*named) : -1, field);
    }

    void headerLines_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<bool>("header");
        QTest::addColumn<ImportFormat::Positions>("found");
        // Positions count from 1. "Note" names no field, so the fourth column gets no position,
        // and the line is still taken as a header.
        QTest::newRow("three names") << u"Data;Beneficiario;Importo;Note"_s << true
                                     << positions({{Field::Data, 1}, {Field::Intestazione, 2}, {Field::Importo, 3}});
        // Both first columns name the payee and the first keeps the field. The amount is found at
        // 3, so the skipped column still counts.
        QTest::newRow("the first of two")
            << u"Payee;Beneficiary;Amount"_s << true << positions({{Field::Intestazione, 1}, {Field::Importo, 3}});
        QTest::newRow("quoted names") << u"\"Città\";\"Causale\""_s << true
                                      << positions({{Field::Citta, 1}, {Field::Causa, 2}});
        QTest::newRow("a check") << u"Rossi;1,00;05/03/2026"_s << false << ImportFormat::Positions{};
        // One recognised name is not enough to make a header here, since the other two fields are
        // an amount and a date. The position found for it is reported all the same.
        QTest::newRow("a check whose payee is a name")
            << u"Data;1,00;05/03/2026"_s << false << positions({{Field::Data, 1}});
        // A line a person would take for a header is not taken as one when none of its words is a
        // known name.
        QTest::newRow("no names") << u"Nome;Cifra"_s << false << ImportFormat::Positions{};
    }
    void headerLines()
    {
        QFETCH(QString, line);
        QFETCH(bool, header);
        QFETCH(ImportFormat::Positions, found);
        // Only one line is offered, so the proposal rests on it alone, cut at semicolons with
        // quoting on.
        const ImportRun::Proposal p = ImportRun::propose({line}, u';', true);
        QCOMPARE(p.header, header);
        QCOMPARE(p.positions.at, found.at);
    }

    void separatorProposed_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QString>("proposed"); // empty: none
        // Commas also cut both lines evenly, into two fields, but semicolons give three.
        QTest::newRow("semicolon, decimal commas") << u"Rossi;1,50;05/03/2026\nBianchi;2,00;06/03/2026"_s << u";"_s;
        // The blank line between the two is left out of account; counted as one field it would
        // make the lines uneven.
        QTest::newRow("comma") << u"Rossi,150,05/03/2026\n\nBianchi,2,06/03/2026"_s << u","_s;
        // Tab and comma both give two fields on both lines. The tie goes to the tab.
        QTest::newRow("tab, commas in every amount") << u"Rossi\t1,50\nBianchi\t2,00"_s << u"\t"_s;
        QTest::newRow("pipe") << u"a|b|c\nd|e|f"_s << u"|"_s;
        // The commas are inside quotes and cut nothing, which leaves the semicolon with two fields
        // on the three lines.
        QTest::newRow("commas inside quotes do not count")
            << u"\"Rossi, M\";1\n\"Bianchi, L\";2\n\"Verdi\";3"_s << u";"_s;
        // Both separators are even over the lines: the semicolon gives three fields, the comma
        // two.
        QTest::newRow("most fields win") << u"a;b,c;d\ne;f,g;h"_s << u";"_s;
        // The comma gives two fields and then three. A separator that does not cut the lines alike
        // is not proposed.
        QTest::newRow("uneven") << u"a,b\nc,d,e"_s << u""_s;
        QTest::newRow("one column") << u"Rossi\nBianchi"_s << u""_s;
    }
    void separatorProposed()
    {
        QFETCH(QString, lines);
        QFETCH(QString, proposed);
        const std::optional<QChar> s = ImportReading::proposedSeparator(lines.split(u'\n'), true);
        // No proposal becomes a null string, which compares equal to the empty text in the table.
        QCOMPARE(s ? QString(*s) : QString(), proposed);
    }

    void defaultSeparatorFollowsTheDecimalSeparator()
    {
        // The first comparison relies on the locale in force when the test starts, one with a
        // decimal comma. Where the comma is the decimal separator it would cut amounts in two, so
        // the semicolon is the default.
        QCOMPARE(ImportReading::defaultSeparator(), QChar(u';'));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(ImportReading::defaultSeparator(), QChar(u','));
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Spain));
        QCOMPARE(ImportReading::defaultSeparator(), QChar(u';'));
    }

    // The first lines are read as the import reads them: encoding, mark, line ends.
    void firstLinesOfAFile()
    {
        // The literal is broken after the byte order mark because a hex escape takes as many hex
        // digits as follow, and the C of "Città" is one. The text mixes three line ends: CR LF, a
        // lone CR and a lone LF.
        const QString path = archive->writeFile(u"f.csv"_s, "\xef\xbb\xbf"
                                                            "Citt\xc3\xa0;Importo\r\n\r\nRoma;1\rMilano;2\nNapoli;3");
        // The mark is gone from the first line, and the empty line is kept and counts towards the
        // four, although the import itself skips blank lines.
        QCOMPARE(ImportRun::firstLines(path, 4),
                 (QStringList{u"Citt\u00e0;Importo"_s, u""_s, u"Roma;1"_s, u"Milano;2"_s}));
        // Asking for more lines than there are gives what the file has: five, the last without a
        // line end.
        QCOMPARE(ImportRun::firstLines(path, 20)->size(), 5);
        // A file that cannot be opened gives no list at all, which is different from an empty one.
        QVERIFY(!ImportRun::firstLines(archive->filePath(u"manca.csv"_s), 20));
    }
};

ASSEGNI_TEST_MAIN(TestImportReading)
#include "tst_importreading.moc"
