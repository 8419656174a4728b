/*
 * Checks the way from typed texts to a stored check and back. parseAmount() reads an amount under
 * the regional settings, read() turns the six boxes into a record or into one refusal with the box
 * to return to, and of() gives the texts of the grid. Amounts are whole numbers of
 * ten-thousandths, so 1500 is stored as 15000000. The settings are the default QLocale of the
 * whole process: amounts() changes it for each row and has to put the Italian one back for the
 * tests that type Italian amounts.
 */
#include "lists/EntryTexts.h"
#include "shell/AppState.h"
#include "shell/TextForms.h"
#include "support/TestMain.h"

using namespace Qt::StringLiterals;

class TestEntryTexts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls init() before each test and before each of its data rows, so all of them start
    // in Italian.
    void init() { AppState::linguaCorrente = AppState::Italian; }

    // A typed amount as stored, under Italian and English regional settings;
    // -1 stands for a text that is refused.
    void amounts_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("stored");
        // -1 is also the stored form of -0,0001, so that amount cannot be a row of this table.
        const qint64 refused = -1;
        QTest::newRow("it plain") << u"it_IT"_s << u" 1500 "_s << qint64(15000000);
        QTest::newRow("it grouped, decimals") << u"it_IT"_s << u"1.500,25"_s << qint64(15002500);
        // Six decimals are accepted because those past the fourth are zeros: 1,25 times 10000 is
        // 12500. A fifth decimal that counts, as in 0,00001 below, is refused.
        QTest::newRow("it trailing zeros beyond four") << u"it_IT"_s << u"1,250000"_s << qint64(12500);
        QTest::newRow("it negative") << u"it_IT"_s << u"-1.000"_s << qint64(-10000000);
        // The point separates groups in Italian and a group has three digits, so 1.5 is refused
        // and not taken for 15 or for one and a half.
        QTest::newRow("it point as decimals") << u"it_IT"_s << u"1.5"_s << refused;
        QTest::newRow("it groups of two") << u"it_IT"_s << u"12.34.567"_s << refused;
        QTest::newRow("it five decimals") << u"it_IT"_s << u"0,00001"_s << refused;
        QTest::newRow("it three groups") << u"it_IT"_s << u"12.345.678"_s << qint64(123456780000);
        QTest::newRow("it first group of four") << u"it_IT"_s << u"1234.567"_s << refused;
        QTest::newRow("it last group of four") << u"it_IT"_s << u"1.2345"_s << refused;
        QTest::newRow("it separator first") << u"it_IT"_s << u".500"_s << refused;
        QTest::newRow("it separator last") << u"it_IT"_s << u"1.,00"_s << refused;
        QTest::newRow("it separators doubled") << u"it_IT"_s << u"1..500"_s << refused;
        QTest::newRow("it decimals alone") << u"it_IT"_s << u",5"_s << qint64(5000);
        QTest::newRow("it a letter among the decimals") << u"it_IT"_s << u"1,5x"_s << refused;
        QTest::newRow("it 40 digits") << u"it_IT"_s << u"1"_s + QString(39, u'0') << refused;
        QTest::newRow("it blank inside") << u"it_IT"_s << u"1 000"_s << refused;
        QTest::newRow("it sign alone") << u"it_IT"_s << u"-"_s << refused;
        // Times 10000 this is 9223372036854775808, one more than a signed 64-bit number holds; it
        // must be refused and not wrap round.
        QTest::newRow("it beyond the money range") << u"it_IT"_s << u"922337203685477,5808"_s << refused;
        QTest::newRow("it most negative kept")
            << u"it_IT"_s << u"-922337203685477,5807"_s << qint64(-std::numeric_limits<qint64>::max());
        QTest::newRow("en grouped, decimals") << u"en_US"_s << u"1,234,567.5"_s << qint64(12345675000);
        QTest::newRow("en comma as decimals") << u"en_US"_s << u"1,5"_s << refused;
    }
    void amounts()
    {
        QFETCH(QString, region);
        QFETCH(QString, typed);
        QFETCH(qint64, stored);
        QLocale::setDefault(QLocale(region));
        const std::optional<qint64> read = EntryTexts::parseAmount(typed);
        // What the windows show of the amount reads back as the same amount.
        const std::optional<qint64> shownAgain =
            EntryTexts::parseAmount(TextForms::moneyText(stored == -1 ? 0 : stored));
        // The settings are put back before the comparisons, because a failing QCOMPARE leaves the
        // function at once and later tests would run under the region of this row.
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        if (stored == -1)
            QCOMPARE(read, std::nullopt);
        else
            QCOMPARE(read, std::optional<qint64>(stored));
        // For a refused text the way back is tried with zero, so each row compares a real amount.
        QCOMPARE(shownAgain, std::optional<qint64>(stored == -1 ? 0 : stored));
    }

    // Conferma's reading of the six boxes: the first refusal in the window's
    // order, and the box it sends the user back to.
    void readingRefuses_data()
    {
        QTest::addColumn<QStringList>("typed"); // city, date, payee, amount[, cause, signature]
        QTest::addColumn<Text>("refusal");
        QTest::addColumn<int>("box");
        const int payee = int(EntryTexts::Box::Intestazione), amount = int(EntryTexts::Box::Importo),
                  city = int(EntryTexts::Box::Citta), date = int(EntryTexts::Box::Data);
        QTest::newRow("all empty") << QStringList{u""_s, u""_s, u""_s, u""_s} << Text::ObbligatorioAFavoreDi << payee;
        QTest::newRow("payee blank, amount unreadable")
            << QStringList{u"Roma"_s, u"1/1/26"_s, u"  "_s, u"x"_s} << Text::ObbligatorioAFavoreDi << payee;
        QTest::newRow("no amount") << QStringList{u""_s, u""_s, u"Rossi"_s, u" "_s} << Text::ObbligatorioInserireImporto
                                   << amount;
        // The amount is present but unreadable, and still the missing city is reported: all four
        // required boxes are looked at for a text before any of them is read.
        QTest::newRow("no city before an unreadable amount")
            << QStringList{u""_s, u"010126"_s, u"Rossi"_s, u"1x"_s} << Text::ObbligatorioInserireCitta << city;
        QTest::newRow("no date") << QStringList{u"Roma"_s, u""_s, u"Rossi"_s, u"1"_s} << Text::ObbligatorioInserireData
                                 << date;
        QTest::newRow("amount before date")
            << QStringList{u"Roma"_s, u"x"_s, u"Rossi"_s, u"1x"_s} << Text::FormatoErrato << amount;
        // parseAmount() takes negative amounts and fractions of a cent, but read() wants a check
        // above zero in whole cents: -50 and 0 fail the first rule, 12,345 and 0,001 the second.
        for (const QString &text : {u"-50"_s, u"0"_s, u"0,00"_s, u"12,345"_s, u"0,001"_s})
            QTest::newRow(qPrintable(u"no check of "_s + text))
                << QStringList{u"Roma"_s, u"05/03/2026"_s, u"Rossi"_s, text} << Text::FormatoErrato << amount;
        QTest::newRow("no such day") << QStringList{u"Roma"_s, u"300226"_s, u"Rossi"_s, u"1"_s} << Text::FormatoErrato
                                     << date;
        // A control character anywhere, even where trimming would drop it, before an unreadable amount.
        const QStringList good{u"Roma"_s, u"05/03/2026"_s, u"Rossi"_s, u"1"_s, u"Saldo"_s, u"Bianchi"_s};
        const QList<std::pair<const char *, QString>> controls{{"line feed", u"\n"_s},
                                                               {"tab", u"\t"_s},
                                                               {"carriage return", u"\r"_s},
                                                               {"NUL", QString(QChar(0))},
                                                               {"C1", u"\u0085"_s}};
        // In the order in which the texts go to read(), so one index picks both the text to spoil
        // and the box expected back.
        const int boxes[] = {city, date, payee, amount, int(EntryTexts::Box::Causa), int(EntryTexts::Box::Firma)};
        for (const auto &[name, control] : controls) {
            for (int i = 0; i < 6; ++i) {
                QStringList typed = good;
                // The character goes in after the first letter. The amount is made unreadable as
                // well, so its row shows that the control character is reported before the wrong
                // format.
                typed[i] = i == 3 ? u"1x"_s + control : typed[i].insert(1, control);
                QTest::newRow(qPrintable(u"%1 in box %2"_s.arg(QString::fromLatin1(name)).arg(i)))
                    << typed << Text::TogliereCarattereControllo << boxes[i];
            }
        }
        // Trimming would remove this line feed, so the search for control characters has to work
        // on the text as typed.
        QTest::newRow("a line feed trimmed at the end") << QStringList{u"Roma"_s, u"05/03/2026"_s, u"Rossi\n"_s, u"1"_s}
                                                        << Text::TogliereCarattereControllo << payee;
    }
    void readingRefuses()
    {
        QFETCH(QStringList, typed);
        QFETCH(Text, refusal);
        QFETCH(int, box);
        // Rows of four texts leave out cause and signature; value() then gives an empty text,
        // where an index would go past the end.
        const EntryTexts::Reading r =
            EntryTexts::read({typed[0], typed[1], typed[2], typed[3], typed.value(4), typed.value(5)});
        QCOMPARE(r.refusal, std::optional<Text>(refusal));
        QCOMPARE(int(r.box), box);
    }

    void readingAccepts()
    {
        EntryTexts::Reading r =
            EntryTexts::read({u" Roma "_s, u" 050397 "_s, u" Rossi "_s, u" 1.234,5 "_s, u"  "_s, u" Il cassiere "_s});
        QCOMPARE(r.refusal, std::nullopt);
        QCOMPARE(r.entry.citta, u"Roma"_s);
        // 050397 is day, month and a year of two digits, and 97 is read as 1997.
        QCOMPARE(r.entry.data, QDate(1997, 3, 5));
        QCOMPARE(r.entry.intestazione, u"Rossi"_s);
        QCOMPARE(r.entry.importo, qint64(12345000));
        // A cause left blank is missing; a signature typed is kept, trimmed.
        QCOMPARE(r.entry.causa, std::nullopt);
        QCOMPARE(r.entry.firma, std::optional<QString>(u"Il cassiere"_s));
    }

    // What the grid shows of a stored check; a missing value is an empty text.
    void cellsOfAStoredCheck()
    {
        EntryRecord e;
        // Divided by 10000 this is 1234567,89, which the grid groups in threes and shows with two
        // decimals.
        e.importo = 12345678900;
        e.data = QDate(1997, 3, 5);
        e.citta = u"Bologna"_s;
        e.intestazione = u"Rossi"_s;
        e.causa = u"Saldo"_s;
        const EntryTexts::Cells cells = EntryTexts::of(e);
        QCOMPARE(cells.data, u"05/03/1997"_s);
        QCOMPARE(cells.importo, u"1.234.567,89"_s);
        QCOMPARE(cells.causa, u"Saldo"_s);
        QCOMPARE(cells.firma, QString());
    }
};

ASSEGNI_TEST_MAIN(TestEntryTexts)
#include "tst_entrytexts.moc"
