#include "shell/AppState.h"
#include "shell/Texts.h"
#include "support/TestMain.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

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
