#include "lists/EntryTexts.h"
#include "shell/AppState.h"
#include "support/TestMain.h"

using namespace Qt::StringLiterals;

class TestEntryTexts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { AppState::linguaCorrente = AppState::Italian; }

    // A typed amount as stored, under Italian and English regional settings;
    // -1 stands for a text that is refused.
    void amounts_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<qint64>("stored");
        const qint64 refused = -1;
        QTest::newRow("it plain") << u"it_IT"_s << u" 1500 "_s << qint64(15000000);
        QTest::newRow("it grouped, decimals") << u"it_IT"_s << u"1.500,25"_s << qint64(15002500);
        QTest::newRow("it trailing zeros beyond four") << u"it_IT"_s << u"1,250000"_s << qint64(12500);
        QTest::newRow("it negative") << u"it_IT"_s << u"-1.000"_s << qint64(-10000000);
        QTest::newRow("it point as decimals") << u"it_IT"_s << u"1.5"_s << refused;
        QTest::newRow("it groups of two") << u"it_IT"_s << u"12.34.567"_s << refused;
        QTest::newRow("it five decimals") << u"it_IT"_s << u"0,00001"_s << refused;
        QTest::newRow("it blank inside") << u"it_IT"_s << u"1 000"_s << refused;
        QTest::newRow("it sign alone") << u"it_IT"_s << u"-"_s << refused;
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
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        if (stored == -1)
            QCOMPARE(read, std::nullopt);
        else
            QCOMPARE(read, std::optional<qint64>(stored));
    }

    // What the grid shows of a stored check; a missing value is an empty text.
    void cellsOfAStoredCheck()
    {
        EntryRecord e;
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
