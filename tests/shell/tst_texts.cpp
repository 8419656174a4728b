/*
 * Checks the table of interface texts from both sides: the CMake script that turns it into a
 * header of names, and the Texts functions that parse it and hand out its rows. Each table row has
 * a number, an optional name and quoted Italian, English and Spanish texts; a text is then found
 * under the language's base plus the row number. Malformed tables are written inline as bytes,
 * while the wording checks read the table that Texts itself supplies. The current language is
 * state shared through AppState, which one test changes and sets again at its end.
 */
#include "shell/AppState.h"
#include "shell/Texts.h"
#include "support/TestMain.h"

#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <limits>
#include <tuple>

using namespace Qt::StringLiterals;

// Qt Test calls each private slot as a test, except those ending in _data: these fill the rows,
// and the slot of the same name then runs once for each. A failed check returns from the slot at
// once, so in a loop the first bad row ends the test.
class TestTexts : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // The build names every row of the table: a row without a name, or with
    // one that is no identifier or is given twice, stops it.
    void buildNamesEveryRow_data()
    {
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<QString>("said"); // in the header made, or in the refusal
        QTest::addColumn<bool>("builds");
        // A valid table by itself, with a comment, an empty line and a named row. The cases below
        // append one row to it, so a refusal can only come from that row.
        const QByteArray good("# c\n\n4\tConferma\t\"a\"\t\"b\"\t\"c\"\n");
        QTest::newRow("named") << good << u"    Conferma = 4,"_s << true;
        // CMake separates list items with ';', so a script reading the table as a list could cut
        // this row in two. Its name must still come out with its number, 5.
        QTest::newRow("a text holding ';'") << good + "5\tPuntoEVirgola\t\"a;b\"\t\"c;d\"\t\"e\"\n"
                                            << u"    PuntoEVirgola = 5,"_s << true;
        QTest::newRow("a row without a name") << good + "5\t\"d\"\t\"e\"\t\"f\"\n" << u"text 5 has no name"_s << false;
        // The counterpart of the case above: a ';' inside a text must not hide that the name is
        // missing.
        QTest::newRow("a row without a name, holding ';'") << good + "5\t\"d;\"\t\"e\"\t\"f\"\n"
                                                           << u"text 5 has no name"_s << false;
        QTest::newRow("no identifier") << good + "5\tCittà\t\"d\"\t\"e\"\t\"f\"\n" << u"no identifier"_s << false;
        QTest::newRow("given twice") << good + "5\tConferma\t\"d\"\t\"e\"\t\"f\"\n"
                                     << u"the name Conferma is given twice"_s << false;
    }
    // Writes the table into a fresh directory, runs the script on it in a separate cmake process,
    // then compares exit code, header and messages with what the row expects.
    void buildNamesEveryRow()
    {
        QFETCH(QByteArray, table);
        QFETCH(QString, said);
        QFETCH(bool, builds);
        QTemporaryDir dir;
        QFile file(dir.filePath(u"texts.tsv"_s));
        // A short write would test a cut table, so the count of bytes written is compared as well.
        QVERIFY(file.open(QIODevice::WriteOnly) && file.write(table) == table.size());
        // Closing flushes the buffer; otherwise cmake could read an empty or partial table.
        file.close();
        const QString header = dir.filePath(u"TextNames.h"_s);
        QProcess cmake;
        // The definitions come before -P because cmake sets only those given ahead of the script.
        cmake.start(QStringLiteral(ASSEGNI_CMAKE), {u"-DTEXTS="_s + file.fileName(), u"-DOUTPUT="_s + header, u"-P"_s,
                                                    QStringLiteral(ASSEGNI_SOURCE_DIR "/cmake/TextNames.cmake")});
        // False also when cmake could not be started or ran past the default time limit.
        QVERIFY(cmake.waitForFinished());
        // The exit code means something only after a normal exit, so a crash is ruled out first.
        QCOMPARE(cmake.exitStatus(), QProcess::NormalExit);
        QCOMPARE(cmake.exitCode() == 0, builds);
        // A refused table must leave no header behind. The directory is new for each row, so a
        // header found here comes from this run.
        QCOMPARE(QFile::exists(header), builds);
        if (builds) {
            QFile made(header);
            QVERIFY(made.open(QIODevice::ReadOnly));
            QVERIFY2(QString::fromUtf8(made.readAll()).contains(said), qPrintable(said));
        } else {
            // CMake breaks a long message into indented lines.
            const QString error = QString::fromUtf8(cmake.readAllStandardError()).simplified();
            QVERIFY2(error.contains(said), qPrintable(error));
        }
    }

    // Pieces of longer messages keep the blanks that join them, in every language.
    void edgeBlanksMatchTheItalianRow()
    {
        // Wordings given as they are, whose ends differ from the Italian.
        const QSet<int> quotedAsGiven{AppState::Spanish + static_cast<int>(Text::OltreLunghezzaFoglio),
                                      AppState::English + static_cast<int>(Text::ErroreStampaReportMancante)};
        const QList<int> numbers = Texts::numbers();
        // Keeps the loop from passing without checking anything, should the table load empty or
        // cut short.
        QVERIFY(numbers.size() > 200);
        for (int n : numbers) {
            const QString it = Texts::row(n);
            QVERIFY2(!it.isEmpty(), qPrintable(QString::number(n)));
            for (int base : {AppState::English, AppState::Spanish}) {
                const QString other = Texts::row(base + n);
                QVERIFY2(!other.isEmpty(), qPrintable(QString::number(base + n)));
                // The set holds base plus number, so an exemption covers one language only: the
                // Spanish OltreLunghezzaFoglio is passed over, the English one is still compared.
                if (quotedAsGiven.contains(base + n))
                    continue;
                // Compares whether a blank is there at each end, not how many. If the Italian ends
                // in "tabella. ", the translation must end in a blank too, or the piece joined
                // after it would run into the last word.
                QVERIFY2(other.startsWith(u' ') == it.startsWith(u' ') && other.endsWith(u' ') == it.endsWith(u' '),
                         qPrintable(QStringLiteral("row %1: \"%2\" against \"%3\"").arg(base + n).arg(other, it)));
            }
        }
    }

    // Texts::get takes no language, so the same name must give another wording as soon as
    // linguaCorrente changes.
    void fetchesByTheCurrentLanguage()
    {
        AppState::linguaCorrente = AppState::Italian;
        QCOMPARE(Texts::get(Text::MarvoltStampaAssegni), QStringLiteral("Marvolt - Stampa assegni"));
        QCOMPARE(Texts::get(Text::TabellaEsistente),
                 QStringLiteral("Attenzione! Nel database selezionato esiste una tabella. "));
        QCOMPARE(Texts::get(Text::Pipe), QStringLiteral("|  (pipe)"));
        AppState::linguaCorrente = AppState::English;
        QCOMPARE(Texts::get(Text::MarvoltStampaAssegni), QStringLiteral("Checks management"));
        QCOMPARE(Texts::get(Text::LanguageSetup), QStringLiteral("Language setup"));
        AppState::linguaCorrente = AppState::Spanish;
        QCOMPARE(Texts::get(Text::OltreLunghezzaFoglio),
                 QStringLiteral("! El es  fuera de la maxima largura del modelo de "));
        QCOMPARE(Texts::get(Text::LanguageSetup), QStringLiteral("Language setup"));
        // linguaCorrente outlives this test, so Italian is set again for whatever runs after it.
        AppState::linguaCorrente = AppState::Italian;
    }

    // Wordings given for the other languages stand exactly as given.
    void givenWordingsAreKept_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<Text>("name");
        QTest::addColumn<QString>("text");
        const QList<std::tuple<int, Text, const char16_t *>> given{
            {AppState::English, Text::LanguageSetup, u"Language setup"},
            {AppState::English, Text::CodiceInesistente, u"Error on code!"},
            {AppState::English, Text::DatabaseNonImpostato, u"Attention please! Open a database or create a new one."},
            {AppState::English, Text::DatabaseSenzaTabella, u"Missing"},
            {AppState::English, Text::ImpossibileSelezionareDatabase, u"Impossible to open database"},
            {AppState::English, Text::MarvoltStampaAssegni, u"Checks management"},
            {AppState::English, Text::StampaAssegni, u"Checks management"},
            {AppState::English, Text::ModelloInesistente, u"Error on checks form!"},
            {AppState::English, Text::ErroreLetturaParametriStampa,
             u"Error on reading/ printing information for the current form!"},
            {AppState::English, Text::NonRisultanoAssegni, u"Empty list!"},
            {AppState::English, Text::TabellaEsistente, u"Selected database already contains a table "},
            {AppState::English, Text::TabellaSostituita, u"Replace with a new one?"},
            {AppState::English, Text::InserireNuovoFoglio, u"Insert a new page!"},
            {AppState::English, Text::ImpostazioneModuliAssegni, u"Form layout"},
            {AppState::English, Text::SpazioInizialeSaltare, u"Header:"},
            {AppState::English, Text::UnitaMisuraCorrente, u"Current unit of measure is"},
            {AppState::English, Text::SelezioneLingua, u"Choose a language"},
            {AppState::English, Text::AttenzioneAssegnoN, u"Your attention please! The check # "},
            {AppState::English, Text::OltreLunghezzaFoglio,
             u" has not been printed because is over the maximum length of the sheet managed by you printer: "},
            {AppState::English, Text::NomeProgramma, u"Checks management"},
            {AppState::English, Text::ImpossibileScrivereDisco, u"I can't write on disk"},
            {AppState::English, Text::IlDatabase, u"Database"},
            {AppState::English, Text::GiaEsistenteSovrascrivere, u"already exist! Overwrite?"},
            {AppState::English, Text::NonSovrascrivereDatabaseInUso, u"Impossible to overwrite current database!"},
            {AppState::English, Text::ErroreAperturaDatabase, u"Error opening database "},
            {AppState::English, Text::ControllareBlocco, u". Please check if it isn't locked by other programs."},
            {AppState::English, Text::Versione, u"Version"},
            {AppState::English, Text::DatabaseInUso, u"Current database is:"},
            {AppState::English, Text::InformazioniSu, u"About"},
            {AppState::Spanish, Text::SelezioneLingua, u"Seleccionar el idioma"},
            {AppState::Spanish, Text::OltreLunghezzaFoglio, u"! El es  fuera de la maxima largura del modelo de "},
        };
        // The row is tagged with its table number, language base included, so a failure points
        // straight to the entry.
        for (const auto &[language, name, text] : given)
            QTest::newRow(qPrintable(QString::number(language + static_cast<int>(name))))
                << language << name << QString::fromUtf16(text);
    }
    void givenWordingsAreKept()
    {
        QFETCH(int, language);
        QFETCH(Text, name);
        QFETCH(QString, text);
        QCOMPARE(Texts::row(language + static_cast<int>(name)), text);
    }

    // A number joined after a text: a blank before it, the sign in its place.
    void joinedNumbers_data()
    {
        // Each value must have exactly the column's type, hence the qint64(...) around the plain
        // literals below.
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("joined");
        QTest::newRow("zero") << qint64(0) << u" 0"_s;
        QTest::newRow("positive") << qint64(17) << u" 17"_s;
        QTest::newRow("negative") << qint64(-17) << u"-17"_s;
        // This is 2 to the 32nd: cut to 32 bits it would read 0.
        QTest::newRow("beyond 32 bits") << qint64(4294967296) << u" 4294967296"_s;
        // The least qint64 has no positive counterpart, so getting its digits by negating it first
        // would overflow.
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
        // A quote within a text is written twice: "a ""b"" " is read as a "b" with its closing
        // blank kept.
        QTest::newRow("quote inside") << QByteArray("5\t\"a \"\"b\"\" \"\t\"x\"\t\"y\"\n") << true;
        QTest::newRow("three fields") << QByteArray("2\t\"Esci\"\t\"Exit\"\n") << false;
        QTest::newRow("unquoted") << QByteArray("2\tEsci\t\"Exit\"\t\"Salir\"\n") << false;
        // The same quote not doubled makes the row malformed.
        QTest::newRow("lone quote") << QByteArray("2\t\"a\"b\"\t\"Exit\"\t\"Salir\"\n") << false;
        QTest::newRow("number out of range") << QByteArray("1000\t\"a\"\t\"b\"\t\"c\"\n") << false;
        // A number may occur once only, even when the texts are identical.
        QTest::newRow("repeated") << QByteArray("2\t\"a\"\t\"b\"\t\"c\"\n2\t\"a\"\t\"b\"\t\"c\"\n") << false;
        QTest::newRow("named") << QByteArray("4\tConferma2\t\"a\"\t\"b\"\t\"c\"\n") << true;
        // The parser takes rows with and without a name, even mixed; it is the build script that
        // insists on one.
        QTest::newRow("named and not") << QByteArray("4\tConferma\t\"a\"\t\"b\"\t\"c\"\n5\t\"d\"\t\"e\"\t\"f\"\n")
                                       << true;
        QTest::newRow("name in small letters") << QByteArray("4\tconferma\t\"a\"\t\"b\"\t\"c\"\n") << false;
        QTest::newRow("name with a blank") << QByteArray("4\tCon ferma\t\"a\"\t\"b\"\t\"c\"\n") << false;
        QTest::newRow("name with an accent") << QByteArray("4\tCittà\t\"a\"\t\"b\"\t\"c\"\n") << false;
        QTest::newRow("name quoted") << QByteArray("4\t\"Conferma\"\t\"a\"\t\"b\"\t\"c\"\n") << false;
        QTest::newRow("name empty") << QByteArray("4\t\t\"a\"\t\"b\"\t\"c\"\n") << false;
        // A name counts only between the number and the first text.
        QTest::newRow("name after the texts") << QByteArray("4\t\"a\"\t\"b\"\t\"c\"\tConferma\n") << false;
        QTest::newRow("name given twice")
            << QByteArray("4\tConferma\t\"a\"\t\"b\"\t\"c\"\n5\tConferma\t\"d\"\t\"e\"\t\"f\"\n") << false;
    }
    void parserRefusesMalformedLines()
    {
        QFETCH(QByteArray, data);
        QFETCH(bool, ok);
        QHash<int, QString> rows;
        QCOMPARE(Texts::parse(data, rows, nullptr), ok);
        // Compared as QByteArray to match the characters, not the pointers. The tag must equal the
        // row's name above: after a rename there, this check would be silently passed over.
        if (QTest::currentDataTag() == QByteArray("quote inside"))
            QCOMPARE(rows.value(5), QStringLiteral("a \"b\" "));
        // A name is no text: the row's three texts stay where they belong.
        if (QTest::currentDataTag() == QByteArray("named and not")) {
            // Row 4 holds a, b, c and row 5 holds d, e, f, in the order Italian, English, Spanish.
            // Had the name been counted as a text, row 4 would give Conferma for Italian.
            QCOMPARE(rows.value(AppState::Italian + 4), u"a"_s);
            QCOMPARE(rows.value(AppState::Spanish + 4), u"c"_s);
            QCOMPARE(rows.value(AppState::English + 5), u"e"_s);
        }
    }
};

// Q_OBJECT stands in a .cpp here, so the moc output has to be included below, after the class;
// without it the meta-object code would be missing at link time.
ASSEGNI_TEST_MAIN(TestTexts)
#include "tst_texts.moc"
