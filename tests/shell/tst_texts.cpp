#include "shell/AppState.h"
#include "shell/Texts.h"
#include "support/TestMain.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <limits>

using namespace Qt::StringLiterals;

class TestTexts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Every text number the code asks for has a row in all three languages.
    void everyNumberUsedInTheCodeExists()
    {
        const QRegularExpression use(QStringLiteral(R"(Texts::get\(\s*(\d+)\s*\))"));
        QSet<int> used;
        QDirIterator it(QStringLiteral(ASSEGNI_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            QFile f(it.next());
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString source = QString::fromUtf8(f.readAll());
            for (const auto &m : use.globalMatch(source))
                used.insert(m.captured(1).toInt());
        }
        QVERIFY2(used.size() > 30, "the scan found too few uses of the text table");
        for (int n : used)
            for (int base : {AppState::Italian, AppState::English, AppState::Spanish})
                QVERIFY2(Texts::hasRow(base + n), qPrintable(QStringLiteral("row %1 is missing").arg(base + n)));
    }

    // Pieces of longer messages keep the blanks that join them, in every language.
    void edgeBlanksMatchTheItalianRow()
    {
        // Wordings given as they are, whose ends differ from the Italian.
        const QSet<int> quotedAsGiven{4220, 1848};
        const QList<int> numbers = Texts::numbers();
        QVERIFY(numbers.size() > 200);
        for (int n : numbers) {
            const QString it = Texts::row(n);
            QVERIFY2(!it.isEmpty(), qPrintable(QString::number(n)));
            for (int base : {AppState::English, AppState::Spanish}) {
                const QString other = Texts::row(base + n);
                QVERIFY2(!other.isEmpty(), qPrintable(QString::number(base + n)));
                if (quotedAsGiven.contains(base + n))
                    continue;
                QVERIFY2(other.startsWith(u' ') == it.startsWith(u' ') && other.endsWith(u' ') == it.endsWith(u' '),
                         qPrintable(QStringLiteral("row %1: \"%2\" against \"%3\"").arg(base + n).arg(other, it)));
            }
        }
    }

    void fetchesByTheCurrentLanguage()
    {
        AppState::linguaCorrente = AppState::Italian;
        QCOMPARE(Texts::get(31), QStringLiteral("Marvolt - Stampa assegni"));
        QCOMPARE(Texts::get(67), QStringLiteral("Attenzione! Nel database selezionato esiste una tabella. "));
        QCOMPARE(Texts::get(168), QStringLiteral("|  (pipe)"));
        AppState::linguaCorrente = AppState::English;
        QCOMPARE(Texts::get(31), QStringLiteral("Checks management"));
        QCOMPARE(Texts::get(9), QStringLiteral("Language setup"));
        AppState::linguaCorrente = AppState::Spanish;
        QCOMPARE(Texts::get(220), QStringLiteral("! El es  fuera de la maxima largura del modelo de "));
        QCOMPARE(Texts::get(9), QStringLiteral("Language setup"));
        AppState::linguaCorrente = AppState::Italian;
    }

    // Wordings given for the other languages stand exactly as given.
    void givenWordingsAreKept_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("text");
        const QList<std::pair<int, const char16_t *>> given{
            {1009, u"Language setup"},
            {1013, u"Error on code!"},
            {1017, u"Attention please! Open a database or create a new one."},
            {1020, u"Missing"},
            {1021, u"Impossible to open database"},
            {1031, u"Checks management"},
            {1039, u"Checks management"},
            {1057, u"Error on checks form!"},
            {1061, u"Error on reading/ printing information for the current form!"},
            {1062, u"Empty list!"},
            {1067, u"Selected database already contains a table "},
            {1068, u"Replace with a new one?"},
            {1069, u"Insert a new page!"},
            {1105, u"Form layout"},
            {1120, u"Header:"},
            {1132, u"Current unit of measure is"},
            {1201, u"Choose a language"},
            {1219, u"Your attention please! The check # "},
            {1220, u" has not been printed because is over the maximum length of the sheet managed by you printer: "},
            {1221, u"Checks management"},
            {1798, u"I can't write on disk"},
            {1800, u"Database"},
            {1801, u"already exist! Overwrite?"},
            {1802, u"Impossible to overwrite current database!"},
            {1820, u"Error opening database "},
            {1821, u". Please check if it isn't locked by other programs."},
            {1864, u"Version"},
            {1865, u"Current database is:"},
            {1867, u"About"},
            {4201, u"Seleccionar el idioma"},
            {4220, u"! El es  fuera de la maxima largura del modelo de "},
        };
        for (const auto &[row, text] : given)
            QTest::newRow(qPrintable(QString::number(row))) << row << QString::fromUtf16(text);
    }
    void givenWordingsAreKept()
    {
        QFETCH(int, row);
        QFETCH(QString, text);
        QCOMPARE(Texts::row(row), text);
    }

    // A number joined after a text: a blank before it, the sign in its place.
    void joinedNumbers_data()
    {
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("joined");
        QTest::newRow("zero") << qint64(0) << u" 0"_s;
        QTest::newRow("positive") << qint64(17) << u" 17"_s;
        QTest::newRow("negative") << qint64(-17) << u"-17"_s;
        QTest::newRow("beyond 32 bits") << qint64(4294967296) << u" 4294967296"_s;
        QTest::newRow("least") << std::numeric_limits<qint64>::min() << u"-9223372036854775808"_s;
    }
    void joinedNumbers()
    {
        QFETCH(qint64, number);
        QFETCH(QString, joined);
        QCOMPARE(Texts::joinedNumber(number), joined);
    }

    void parserRefusesMalformedLines_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<bool>("ok");
        QTest::newRow("good") << QByteArray("# c\n\n2\t\"Esci\"\t\"Exit\"\t\"Salir\"\n") << true;
        QTest::newRow("quote inside") << QByteArray("5\t\"a \"\"b\"\" \"\t\"x\"\t\"y\"\n") << true;
        QTest::newRow("three fields") << QByteArray("2\t\"Esci\"\t\"Exit\"\n") << false;
        QTest::newRow("unquoted") << QByteArray("2\tEsci\t\"Exit\"\t\"Salir\"\n") << false;
        QTest::newRow("lone quote") << QByteArray("2\t\"a\"b\"\t\"Exit\"\t\"Salir\"\n") << false;
        QTest::newRow("number out of range") << QByteArray("1000\t\"a\"\t\"b\"\t\"c\"\n") << false;
        QTest::newRow("repeated") << QByteArray("2\t\"a\"\t\"b\"\t\"c\"\n2\t\"a\"\t\"b\"\t\"c\"\n") << false;
    }
    void parserRefusesMalformedLines()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, ok);
        QHash<int, QString> rows;
        QCOMPARE(Texts::parse(data, rows, nullptr), ok);
        if (QTest::currentDataTag() == QByteArray("quote inside"))
            QCOMPARE(rows.value(5), QStringLiteral("a \"b\" "));
    }
};

ASSEGNI_TEST_MAIN(TestTexts)
#include "tst_texts.moc"
