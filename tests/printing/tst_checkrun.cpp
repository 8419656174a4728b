/*
 * Drives printChecks, previewChecks and printMask end to end against a temporary archive, then
 * reads the written PDF back to compare texts, positions and page counts. A ScriptedPrompt is
 * filled beforehand with the printer choice and the messages a run should raise, in the order they
 * should come. The fixture state is the archive, the PDF path and the keys of the current layout
 * and list. init rebuilds it for each test row, and a test that needs other data adds it and
 * repoints the keys before building its request. Stopped runs are checked for what they leave
 * behind as well, such as a missing PDF or unchanged archive bytes.
 */
#include "printing/CheckRun.h"
#include "shell/AppState.h"
#include "shell/TextForms.h"
#include "support/Files.h"
#include "support/Messages.h"
#include "support/PdfText.h"
#include "support/ScriptedPrompt.h"
#include "support/TempArchive.h"
#include "support/TestMain.h"
#include "support/Titles.h"

#include <QFile>
#include <memory>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

// The question put before a further sheet; tests queue it with OK and Cancel buttons, once per
// sheet change.
const QString NewSheet = Expected::NuovoFoglio;
const QString DataError = QStringLiteral("Errore generico di accesso ai dati");
// Keeps its %1 open until stopsWithAMessage knows the path, which differs for each temporary
// archive.
const QString PdfFailure = Expected::PdfNonScritto + u" <%1>"_s;

// The cities of every page, top to bottom: one text per page.
QStringList citiesByPage(const PdfContent &pdf)
{
    // A page without such a word still adds an empty string, so the list length equals the page
    // count and a stray blank page fails the comparison. Payees such as "Payee1" stay out because
    // of the letter; other test data printed through this helper must not start with C either.
    QStringList pages;
    for (int p = 0; p < pdf.pageCount(); ++p) {
        QStringList names;
        for (const PdfWord &w : pdf.wordsStartingWith(p, QStringLiteral("C")))
            names.append(w.text);
        pages.append(names.join(u' '));
    }
    return pages;
}

} // namespace

// The members are shared by the slots, but Qt Test calls init and cleanup around each data row, so
// no row depends on the one before.
class TestCheckRun : public QObject {
    Q_OBJECT
    std::unique_ptr<TempArchive> archive;
    // Output of the run. A test may point it elsewhere before scripting the printer answer, and
    // the later existence checks then follow it.
    QString pdfPath;
    // Key of the layout the next request() will name; 0 until init has stored one.
    qint32 layoutKey = 0;
    qint32 listKey = 0;

    // Takes the keys at the moment of the call, so addList and useLayout have to come first; a
    // request built earlier keeps the old keys. The count is passed as typed text because its
    // parsing is part of what is tested.
    CheckRunRequest request(const QString &firstSheetCount = QString()) const
    {
        CheckRunRequest r;
        r.listCode = QString::number(listKey);
        // Stays "Sample" even where a test stores a layout under another name: those runs print
        // with the layout of layoutKey, so the key decides and the text has just to be non-blank.
        r.layoutText = QStringLiteral("Sample");
        r.layoutKey = layoutKey;
        r.firstSheetCount = firstSheetCount;
        r.printDate = true;
        return r;
    }

    // The message of a run stopped by checks that cannot be read, naming the
    // first (by key, and order number unless 0) and the column; `count` in all.
    QString unreadable(qint32 key, int ordinale, const QString &column, int count) const
    {
        // With key 12 and order number 5 this gives "Indice 12, Ordinale 5"; with order number 0
        // it gives "Indice 12" alone, for checks whose order number is itself the unreadable
        // value.
        const QString which = ordinale ? u"Indice %1, Ordinale %2"_s.arg(key).arg(ordinale) : u"Indice %1"_s.arg(key);
        // The three texts go in with one arg call, so a percent sign inside one of them is not
        // taken for a further placeholder. The sentence with the total appears from two unreadable
        // checks upwards.
        return Expected::AssegnoIllegibile.arg(QString::number(listKey), which, column) +
               (count > 1 ? u" Gli assegni illeggibili dell'elenco sono %1."_s.arg(count) : QString()) + u"\n"_s +
               Expected::NienteStampato;
    }

    // Adds a layout beside those already stored and makes it current; the earlier ones remain in
    // the archive.
    void useLayout(const LayoutRecord &layout) { layoutKey = archive->addLayout(layout); }

    // Checks that the busy pointer was taken down for each prompt and after the run. A failing
    // QVERIFY here leaves this helper alone, so the calling test records the failure but goes on.
    static void verifyPointer(const ScriptedPrompt &prompt)
    {
        QVERIFY(prompt.pointerNormalAtEveryPrompt());
        QVERIFY(!prompt.isBusy());
    }

private Q_SLOTS:
    // The archive must exist before the path, the layout and the list, which are all made through
    // it.
    void init()
    {
        // The language is a static value that outlives a test, and the expected messages are the
        // Italian ones.
        AppState::linguaCorrente = AppState::Italian;
        archive = std::make_unique<TempArchive>();
        pdfPath = archive->filePath(QStringLiteral("run.pdf"));
        useLayout(TempArchive::sampleLayout(QStringLiteral("Sample")));
        // Seven checks on a layout of three per sheet fill two sheets and leave one check for a
        // third, so a plain run asks twice for a new sheet.
        listKey = archive->addList(QStringLiteral("Seven"), TempArchive::numberedEntries(7));
    }
    // Runs after a failed test too, so the old archive is gone before init makes the next one.
    void cleanup() { archive.reset(); }

    void refusedBeforeThePrinterDialog_data()
    {
        QTest::addColumn<QString>("listCode");
        QTest::addColumn<QString>("layoutText");
        QTest::addColumn<QString>("firstSheetCount");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("focus");
        const QString formatError = Expected::FormatoErrato;
        // The focus goes through the data table as an int and is compared as one, which spares
        // registering the enum with Qt's type system.
        const int count = int(RunFocus::FirstSheetCount);
        // Two blanks count as no list: the field is judged by its content, not by its length.
        QTest::newRow("no list") << QStringLiteral("  ") << QStringLiteral("Sample") << QString()
                                 << Expected::IndicareElenco << int(RunFocus::ListCode);
        QTest::newRow("no layout") << QStringLiteral("1") << QStringLiteral(" ") << QString()
                                   << Expected::IndicareModello << int(RunFocus::LayoutSelector);
        QTest::newRow("count in words") << QStringLiteral("1") << QStringLiteral("Sample") << QStringLiteral("tre")
                                        << formatError << count;
        QTest::newRow("negative count") << QStringLiteral("1") << QStringLiteral("Sample") << QStringLiteral("-1")
                                        << formatError << count;
        // 32768 is one more than 32767, the largest signed 16-bit value.
        QTest::newRow("count beyond 16 bits")
            << QStringLiteral("1") << QStringLiteral("Sample") << QStringLiteral("32768") << formatError << count;
        // Written with the Italian decimal comma; a count has to be a whole number.
        QTest::newRow("count with decimals")
            << QStringLiteral("1") << QStringLiteral("Sample") << QStringLiteral("1,5") << formatError << count;
    }
    // No printer answer is scripted, since these refusals must come before the dialog. The list
    // and layout fields are overwritten after request() so that one row can blank either of them.
    void refusedBeforeThePrinterDialog()
    {
        QFETCH(QString, listCode);
        QFETCH(QString, layoutText);
        QFETCH(QString, firstSheetCount);
        QFETCH(QString, message);
        QFETCH(int, focus);
        ScriptedPrompt prompt;
        prompt.expectMessage(message, TitleProgram, MsgIcon::Exclamation);
        CheckRunRequest r = request(firstSheetCount);
        r.listCode = listCode;
        r.layoutText = layoutText;
        const RunResult result = printChecks(r);
        QCOMPARE(result.outcome, RunOutcome::Stopped);
        // The result also tells the caller which input to return to, so a right message with the
        // wrong field still fails.
        QCOMPARE(int(result.focus), focus);
    }

    void printerDialogCancelledStopsSilently()
    {
        ScriptedPrompt prompt;
        // An empty optional stands for the dialog being cancelled. No message is queued after it,
        // because the user's own cancel needs no explanation.
        prompt.expectPrinter(std::nullopt);
        QCOMPARE(printChecks(request()).outcome, RunOutcome::Cancelled);
        verifyPointer(prompt);
    }

    void stopsWithAMessage_data()
    {
        QTest::addColumn<QString>("breakage");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("icon");
        // Key 99 is not in the archive, which holds the one layout stored by init. The two blanks
        // after the equals sign belong to the expected text.
        QTest::newRow("no layout with the key")
            << QStringLiteral("key") << Expected::ErroreParametriModello + u"Codice =  99"_s << TitleProgram
            << int(MsgIcon::Critical);
        QTest::newRow("layouts cannot be read")
            << QStringLiteral("layouts") << Expected::RicercaImpossibile << TitleMain << int(MsgIcon::Exclamation);
        // "1a" passes the check made before the printer dialog, which looks for blank input, and
        // fails later when the code is used as a number.
        QTest::newRow("list code no number")
            << QStringLiteral("code") << DataError << QString() << int(MsgIcon::Exclamation);
        QTest::newRow("checks cannot be read")
            << QStringLiteral("checks") << DataError << QString() << int(MsgIcon::Exclamation);
        QTest::newRow("the PDF cannot be written")
            << QStringLiteral("printer") << PdfFailure << TitleMain << int(MsgIcon::Exclamation);
        QTest::newRow("empty list") << QStringLiteral("empty") << Expected::NessunAssegnoDaStampare << TitleProgram
                                    << int(MsgIcon::Exclamation);
    }
    // These failures surface after the printer has been chosen, so the printer answer is scripted
    // ahead of the message. Each breakage name either spoils the archive, the request or the
    // output path.
    void stopsWithAMessage()
    {
        QFETCH(QString, breakage);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(int, icon);
        CheckRunRequest r = request();
        if (breakage == u"key")
            r.layoutKey = 99;
        else if (breakage == u"layouts")
            archive->exec(QStringLiteral("DROP TABLE TipiAssegni"));
        else if (breakage == u"code")
            r.listCode = QStringLiteral("1a");
        else if (breakage == u"checks")
            archive->exec(QStringLiteral("DROP TABLE DettaglioElenco"));
        else if (breakage == u"printer")
            pdfPath = archive->filePath(QStringLiteral("no/such/folder/run.pdf"));
        else if (breakage == u"empty")
            r.listCode = QString::number(archive->addList(QStringLiteral("Empty")));
        // The other messages have no placeholder left, and QString::arg on such a text would log a
        // warning.
        if (breakage == u"printer")
            message = message.arg(pdfPath);
        ScriptedPrompt prompt;
        prompt.expectPrinter(pdfPath);
        prompt.expectMessage(message, title, MsgIcon(icon));
        QCOMPARE(printChecks(r).outcome, RunOutcome::Stopped);
        verifyPointer(prompt);
        // For the printer row the path lies in a folder that does not exist; for the others this
        // shows that no file was begun before the run stopped.
        QVERIFY(!QFile::exists(pdfPath));
    }

    // Rows another program wrote under a looser schema: a layout holding a
    // value its column cannot is refused as unusable (Text::ErroreLetturaParametriStampa), a check holding
    // one stops the run as a failed read; nothing is printed either way.
    void valuesOutsideTheirColumns_data()
    {
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("value"); // as an SQL literal
        // Whether a server's loosened column can hold it too: there a number's
        // column holds numbers only, whole ones, and a text's column texts.
        QTest::addColumn<bool>("onServer");
        // The table decides which of two outcomes the test expects: a refused layout for the
        // first, a list of unreadable checks for the second.
        const QString layouts = QStringLiteral("TipiAssegni");
        const QString checks = QStringLiteral("DettaglioElenco");
        // A signed 16-bit column ends at 32767, so 40000 fits the loosened column but not the
        // field it is read into. The next row goes one below the lower end, -32768.
        QTest::newRow("checks per sheet beyond 16 bits") << layouts << u"NumeroAssegni"_s << u"40000"_s << true;
        QTest::newRow("check height below 16 bits") << layouts << u"AltezzaAssegno"_s << u"-32769"_s << true;
        QTest::newRow("header missing") << layouts << u"Pretestata"_s << u"NULL"_s << true;
        QTest::newRow("year digits in letters") << layouts << u"TipoAnno"_s << u"'abc'"_s << false;
        // One above the largest 32-bit value, 2147483647; the row after it is one below the
        // smallest, -2147483648.
        QTest::newRow("position beyond 32 bits") << layouts << u"ImportoY"_s << u"2147483648"_s << true;
        QTest::newRow("width below 32 bits") << layouts << u"ImportoLettereLarghezza"_s << u"-2147483649"_s << true;
        QTest::newRow("position with decimals") << layouts << u"CittàX"_s << u"1.5"_s << false;
        QTest::newRow("position as digits in a text") << layouts << u"FirmaY"_s << u"'12'"_s << false;
        QTest::newRow("unit of two letters") << layouts << u"UnitàMisura"_s << u"'mm'"_s << true;
        QTest::newRow("unit empty") << layouts << u"UnitàMisura"_s << u"''"_s << true;
        // Far beyond the 64-bit range, which ends near 9.2e18.
        QTest::newRow("amount beyond 64 bits") << checks << u"Importo"_s << u"1e300"_s << false;
        QTest::newRow("amount with a fraction") << checks << u"Importo"_s << u"12.5"_s << false;
        QTest::newRow("amount in letters") << checks << u"Importo"_s << u"'dieci'"_s << false;
        QTest::newRow("number in the list beyond 16 bits") << checks << u"Ordinale"_s << u"40000"_s << true;
        QTest::newRow("date missing") << checks << u"Data"_s << u"NULL"_s << true;
        // 2024 is a leap year, yet its February ends on the 29th: the text has the right form but
        // names no day.
        QTest::newRow("date of no day") << checks << u"Data"_s << u"'2024-02-30'"_s << true;
        QTest::newRow("date in another form") << checks << u"Data"_s << u"'05/03/1997'"_s << true;
        QTest::newRow("date of a thirteenth month") << checks << u"Data"_s << u"'2024-13-01'"_s << true;
        QTest::newRow("date of the year 0") << checks << u"Data"_s << u"'0000-03-01'"_s << true;
        // This row and the two after it keep the length of ten characters, so a check of length
        // alone would let them through.
        QTest::newRow("date with a blank for a digit") << checks << u"Data"_s << u"'2024- 3-01'"_s << true;
        QTest::newRow("date with other separators") << checks << u"Data"_s << u"'2024/03/01'"_s << true;
        QTest::newRow("date with a sign") << checks << u"Data"_s << u"'+024-03-01'"_s << true;
        // Already carries its SQL quotes, unlike the other column names; the test adds quotes
        // where they are missing and strips them for the message.
        QTest::newRow("city missing") << checks << u"\"Città\""_s << u"NULL"_s << true;
        // Builds an SQL text literal of 51 letters between single quotes; the next two rows do the
        // same with 31 and 21.
        QTest::newRow("payee too long") << checks << u"Intestazione"_s << (u'\'' + QString(51, u'x') + u'\'') << true;
        QTest::newRow("signature too long") << checks << u"Firma"_s << (u'\'' + QString(31, u'x') + u'\'') << true;
        QTest::newRow("cause too long") << checks << u"Causa"_s << (u'\'' + QString(21, u'x') + u'\'') << true;
        QTest::newRow("cause as a number") << checks << u"Causa"_s << u"7"_s << false;
    }
    void valuesOutsideTheirColumns()
    {
        QFETCH(QString, table);
        QFETCH(QString, column);
        QFETCH(QString, value);
        QFETCH(bool, onServer);
        // Rows marked false need a column that holds a value of another kind, which the number and
        // text columns of a server do not.
        if (!onServer)
            FILE_ARCHIVE_ONLY("only a file's loosened column holds a value of another kind");
        // Has to come before the UPDATE, since the ordinary column could turn the value away and
        // the run would then meet good data.
        archive->loosenTable(table);
        const QString quoted = column.startsWith(u'"') ? column : u'"' + column + u'"';
        // There is no WHERE, so all seven checks get the bad value, which is why the expected
        // message counts 7.
        archive->exec(QStringLiteral("UPDATE \"%1\" SET %2 = %3").arg(table, quoted, value));
        ScriptedPrompt prompt;
        prompt.expectPrinter(pdfPath);
        // A bad layout is reported by its key, a bad check by its own key, order number and
        // column. In the Ordinale row the checks share the same unreadable number, so the message
        // leaves it out and the lowest key comes first.
        if (table == u"TipiAssegni")
            prompt.expectMessage(Expected::ErroreParametriModello + u"Codice =  %1"_s.arg(layoutKey), TitleProgram,
                                 MsgIcon::Critical);
        else // every check holds it: the first in the list's order is named, and how many there are
            prompt.expectMessage(unreadable(archive->column(u"SELECT min(Indice) FROM DettaglioElenco"_s)[0].toInt(),
                                            column == u"Ordinale" ? 0 : 1, QString(column).remove(u'"'), 7),
                                 TitleProgram, MsgIcon::Exclamation);
        QCOMPARE(printChecks(request()).outcome, RunOutcome::Stopped);
        verifyPointer(prompt);
        QVERIFY(!QFile::exists(pdfPath));
    }

    // One check of seven that cannot be read stops the run before anything is
    // printed or asked, naming it: a reprint of checks before it too, for the
    // numbers of the run follow the list with it, and the preview.
    void oneUnreadableCheckStopsTheRun_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("preview");
        QTest::newRow("the whole list") << QString() << QString() << false;
        QTest::newRow("a reprint of checks before it") << u"1"_s << u"3"_s << false;
        // The preview has to refuse the list just as printing does, though it goes through another
        // function and shows no printer dialog.
        QTest::newRow("the preview") << QString() << QString() << true;
    }
    void oneUnreadableCheckStopsTheRun()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, preview);
        // Looked up by order number, as the archive hands out the keys. The fifth check lies on
        // the second sheet and outside the reprint of 1 to 3, so a run that read checks as it went
        // would already have printed some.
        const qint32 key = archive->column(u"SELECT Indice FROM DettaglioElenco WHERE Ordinale = 5"_s)[0].toInt();
        archive->loosenTable(u"DettaglioElenco"_s);
        archive->exec(u"UPDATE \"DettaglioElenco\" SET \"Data\" = '2024-02-30' WHERE \"Indice\" = ?"_s, {key});
        ScriptedPrompt prompt;
        if (!preview)
            prompt.expectPrinter(pdfPath);
        // A count of 1 leaves out the closing sentence about how many there are.
        prompt.expectMessage(unreadable(key, 5, u"Data"_s, 1), TitleProgram, MsgIcon::Exclamation);
        CheckRunRequest r = request();
        r.fromCheck = from;
        r.toCheck = to;
        // The preview wraps its outcome in a structure with the sheets; a stopped one must hand
        // over no sheets at all, not those up to the bad check.
        if (preview) {
            const CheckPreview shown = previewChecks(r);
            QCOMPARE(shown.result.outcome, RunOutcome::Stopped);
            QVERIFY(shown.sheets.isEmpty());
        } else {
            QCOMPARE(printChecks(r).outcome, RunOutcome::Stopped);
        }
        verifyPointer(prompt);
        QVERIFY(!QFile::exists(pdfPath));
        // The register table may not have been created yet, which counts as empty. The test for it
        // comes first so that the count is not run on a missing table.
        QVERIFY(!archive->hasTable(u"RegistroAssegni"_s) ||
                archive->column(u"SELECT count(*) FROM RegistroAssegni"_s) == QVariantList{0});
    }

    // The same tables loosened but holding good values print as before.
    void looseTablesWithGoodValuesPrint()
    {
        // Guards the other side of the checks above: it is the value that gets refused, not the
        // loosened column type.
        archive->loosenTable(QStringLiteral("TipiAssegni"));
        archive->loosenTable(QStringLiteral("DettaglioElenco"));
        ScriptedPrompt prompt;
        prompt.expectPrinter(pdfPath);
        prompt.expectMessage(NewSheet, TitleProgram, MsgIcon::None, MsgButtons::OkCancel, MsgAnswer::Ok);
        prompt.expectMessage(NewSheet, TitleProgram, MsgIcon::None, MsgButtons::OkCancel, MsgAnswer::Ok);
        QCOMPARE(printChecks(request()).outcome, RunOutcome::Printed);
        // The extra parentheses keep the commas of the list from splitting the macro's arguments.
        QCOMPARE(citiesByPage(readPdf(pdfPath)), (QStringList{u"C1 C2 C3"_s, u"C4 C5 C6"_s, u"C7"_s}));
    }

    void sheetsAndQuestions_data()
    {
        QTest::addColumn<QString>("firstSheetCount");
        QTest::addColumn<QString>("answers"); // one letter per question: O(K) or C(ancel)
        QTest::addColumn<bool>("reversed");   // order numbers the other way round
        QTest::addColumn<QStringList>("pages");
        QTest::addColumn<int>("outcome");
        const int printed = int(RunOutcome::Printed);
        const int cancelled = int(RunOutcome::Cancelled);
        // No count means a full first sheet: three checks, a question, three more, a question, the
        // last one. No question comes before the first sheet, hence two answers.
        QTest::newRow("empty count") << QString() << QStringLiteral("OO") << false
                                     << QStringList{QStringLiteral("C1 C2 C3"), QStringLiteral("C4 C5 C6"),
                                                    QStringLiteral("C7")}
                                     << printed;
        // With 0 checks on the first sheet the run asks for a new one before printing anything,
        // which makes three questions for the same three pages.
        QTest::newRow("count 0 asks first")
            << QStringLiteral("0") << QStringLiteral("OOO") << false
            << QStringList{QStringLiteral("C1 C2 C3"), QStringLiteral("C4 C5 C6"), QStringLiteral("C7")} << printed;
        // The blanks around the 1 are ignored. One check goes on the first sheet, then three on
        // each of the next two, which uses up the seven.
        QTest::newRow("count 1") << QStringLiteral(" 1 ") << QStringLiteral("OO") << false
                                 << QStringList{QStringLiteral("C1"), QStringLiteral("C2 C3 C4"),
                                                QStringLiteral("C5 C6 C7")}
                                 << printed;
        // The two sheets accepted before the Cancel stay in the PDF, though the outcome is
        // Cancelled.
        QTest::newRow("cancel ends the run")
            << QString() << QStringLiteral("OC") << false
            << QStringList{QStringLiteral("C1 C2 C3"), QStringLiteral("C4 C5 C6")} << cancelled;
        QTest::newRow("cancel before the first check")
            << QStringLiteral("0") << QStringLiteral("C") << false << QStringList() << cancelled;
        // 8 - Ordinale swaps 1 with 7, 2 with 6 and 3 with 5 and leaves 4 in place, so the cities
        // come out from C7 down to C1, whatever order the rows were stored in.
        QTest::newRow("order numbers rule")
            << QString() << QStringLiteral("OO") << true
            << QStringList{QStringLiteral("C7 C6 C5"), QStringLiteral("C4 C3 C2"), QStringLiteral("C1")} << printed;
    }
    // Seven checks on sheets of three.
    void sheetsAndQuestions()
    {
        QFETCH(QString, firstSheetCount);
        QFETCH(QString, answers);
        QFETCH(bool, reversed);
        QFETCH(QStringList, pages);
        QFETCH(int, outcome);
        if (reversed)
            archive->exec(QStringLiteral("UPDATE DettaglioElenco SET Ordinale = 8 - Ordinale"));
        ScriptedPrompt prompt;
        prompt.expectPrinter(pdfPath);
        // The order of the letters is the order of the questions, so "OC" accepts the second sheet
        // and refuses the third.
        for (const QChar a : answers)
            prompt.expectMessage(NewSheet, TitleProgram, MsgIcon::None, MsgButtons::OkCancel,
                                 a == u'O' ? MsgAnswer::Ok : MsgAnswer::Cancel);
        QCOMPARE(int(printChecks(request(firstSheetCount)).outcome), outcome);
        verifyPointer(prompt);
        // Cancelling before the first check must leave no file, not an empty PDF, so there is
        // nothing to read back.
        if (pages.isEmpty()) {
            QVERIFY(!QFile::exists(pdfPath));
            return;
        }
        const PdfContent pdf = readPdf(pdfPath);
        QVERIFY(pdf.ok);
        QCOMPARE(citiesByPage(pdf), pages);
    }

    void headerStrip_data()
    {
        QTest::addColumn<bool>("noHeaderOnFirstSheet");
        QTest::addColumn<QList<double>>("firstPage");
        QTest::addColumn<QList<double>>("secondPage");
        // The sample layout has a header of 12 mm and checks 85 mm high. The first city is at 12 +
        // 12 = 24 and the one below it at 24 + 85 = 109. Without the strip the first sheet starts
        // 12 mm higher, while the second keeps its header.
        QTest::newRow("header on every sheet") << false << QList<double>{24} << QList<double>{24, 109};
        QTest::newRow("first sheet without its strip") << true << QList<double>{12} << QList<double>{24, 109};
    }
    // Count 1, three checks: the cities' tops on each sheet.
    void headerStrip()
    {
        QFETCH(bool, noHeaderOnFirstSheet);
        QFETCH(QList<double>, firstPage);
        QFETCH(QList<double>, secondPage);
        // Three checks with a first count of 1 give one check on the first page and two on the
        // second.
        archive->exec(QStringLiteral("DELETE FROM DettaglioElenco WHERE Ordinale > 3"));
        ScriptedPrompt prompt;
        prompt.expectPrinter(pdfPath);
        prompt.expectMessage(NewSheet, TitleProgram, MsgIcon::None, MsgButtons::OkCancel);
        CheckRunRequest r = request(QStringLiteral("1"));
        r.noHeaderOnFirstSheet = noHeaderOnFirstSheet;
        QCOMPARE(printChecks(r).outcome, RunOutcome::Printed);
        const PdfContent pdf = readPdf(pdfPath);
        QCOMPARE(pdf.pageCount(), 2);
        const QList<QList<double>> expected{firstPage, secondPage};
        for (int p = 0; p < 2; ++p) {
            const QList<PdfWord> cities = pdf.wordsStartingWith(p, QStringLiteral("C"));
            // Comparing the sizes first keeps the loop from indexing past the expected positions.
            QCOMPARE(cities.size(), expected[p].size());
            for (int i = 0; i < cities.size(); ++i)
                QVERIFY2(qAbs(cities[i].y - expected[p][i]) <= 0.1, qPrintable(QString::number(cities[i].y)));
        }
    }

    void textsOfAnEntry_data()
    {
        QTest::addColumn<bool>("printDate");
        QTest::addColumn<qint16>("yearDigits");
        QTest::addColumn<qint32>("counterfoilAmountWidth");
        QTest::addColumn<bool>("signatureAndCause");
        QTest::addColumn<QStringList>("texts"); // in field order
        // The test walks the layout fields by index, so the texts must keep the field order, with
        // an empty string for a field that should stay blank. The full date and the second payee
        // belong to the counterfoil.
        const auto texts = [](const QString &dayMonth, const QString &year, const QString &counterfoilAmount,
                              bool signatureAndCause) {
            return QStringList{QStringLiteral("Bologna"),
                               dayMonth,
                               year,
                               QStringLiteral("1.234.567,50"),
                               QStringLiteral("unmilioneduecentotrentaquattromilacinquecentosessantasette/50"),
                               QStringLiteral("Mario Rossi"),
                               signatureAndCause ? QStringLiteral("Anna Bianchi") : QString(),
                               QStringLiteral("05/03/1997"),
                               counterfoilAmount,
                               QStringLiteral("Mario Rossi"),
                               signatureAndCause ? QStringLiteral("Affitto") : QString()};
        };
        QTest::newRow("date printed") << true << qint16(4) << 45 << true
                                      << texts(QStringLiteral("05/03"), QStringLiteral("1997"),
                                               QStringLiteral("1.234.567,50"), true);
        // Leaving out the date blanks the day and month on the check; its year and the full
        // counterfoil date are still printed.
        QTest::newRow("no day and month")
            << false << qint16(4) << 45 << true
            << texts(QString(), QStringLiteral("1997"), QStringLiteral("1.234.567,50"), true);
        // The digits setting shortens the year on the check and leaves the counterfoil date at
        // four digits.
        QTest::newRow("two-digit year") << true << qint16(2) << 45 << true
                                        << texts(QStringLiteral("05/03"), QStringLiteral("97"),
                                                 QStringLiteral("1.234.567,50"), true);
        // At width 7 the ungrouped amount 1234567,50 is cut down to 1234, and the points are set
        // afterwards, giving 1.234.
        QTest::newRow("counterfoil amount cut before grouping")
            << true << qint16(4) << 7 << true
            << texts(QStringLiteral("05/03"), QStringLiteral("1997"), QStringLiteral("1.234"), true);
        QTest::newRow("no signature, no cause")
            << true << qint16(4) << 45 << false
            << texts(QStringLiteral("05/03"), QStringLiteral("1997"), QStringLiteral("1.234.567,50"), false);
    }
    void textsOfAnEntry()
    {
        QFETCH(bool, printDate);
        QFETCH(qint16, yearDigits);
        QFETCH(qint32, counterfoilAmountWidth);
        QFETCH(bool, signatureAndCause);
        QFETCH(QStringList, texts);
        // The local copy is kept after storing, because the coordinates for reading the PDF come
        // from it.
        LayoutRecord layout = TempArchive::sampleLayout(QStringLiteral("Other"));
        layout.tipoAnno = yearDigits;
        layout.field(LayoutField::BisImporto).width = counterfoilAmountWidth;
        useLayout(layout);
        // Amounts are stored in ten-thousandths: 12345675000 is 1.234.567,50.
        EntryRecord e = TempArchive::entry(12345675000LL, QDate(1997, 3, 5), QStringLiteral("Mario Rossi"));
        if (signatureAndCause) {
            e.firma = QStringLiteral("Anna Bianchi");
            e.causa = QStringLiteral("Affitto");
        }
        listKey = archive->addList(QStringLiteral("One"), {e});
        ScriptedPrompt prompt;
        prompt.expectPrinter(pdfPath);
        CheckRunRequest r = request();
        r.printDate = printDate;
        const RunResult result = printChecks(r);
        QCOMPARE(result.outcome, RunOutcome::Printed);
        QCOMPARE(result.checksNotWhole, 0);
        const PdfContent pdf = readPdf(pdfPath);
        QCOMPARE(pdf.pageCount(), 1);
        for (int i = 0; i < LayoutFieldCount; ++i) {
            const FieldPosition &f = layout.fields[i];
            // Field positions count from the top of the check, so the header height is added to
            // reach page coordinates. Where the expected text is empty, the same comparison proves
            // that nothing was printed in the field.
            QCOMPARE(pdf.textIn(0, f.x, f.y + layout.pretestata, f.width), texts[i]);
        }
    }

    // Long texts in narrow fields: each is cut to its width, nothing spills over.
    void fittedTextsStayInTheirFields()
    {
        LayoutRecord layout = TempArchive::sampleLayout(QStringLiteral("Narrow"));
        // Fields whose text is shortened to fit. The amounts and the day, month and year of the
        // check are not in this list.
        const QList<LayoutField> fitted{LayoutField::Citta,   LayoutField::Intestazione,    LayoutField::Firma,
                                        LayoutField::BisData, LayoutField::BisIntestazione, LayoutField::BisCausa};
        for (LayoutField f : fitted)
            layout.field(f).width = 11;
        useLayout(layout);
        // One long word without blanks in each text, so that what remains after the cut comes back
        // from the PDF as a single word that can be measured.
        EntryRecord e = TempArchive::entry(10000, QDate(1997, 3, 5),
                                           QStringLiteral("Wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww"),
                                           QStringLiteral("Mmmmmmmmmmmmmmmmmmmmmmmmmmmmmm"));
        e.firma = QStringLiteral("Iiiiiiiiiiiiiiiiiiiiiiiiiiiiii");
        e.causa = QStringLiteral("Aaaaaaaaaaaaaaaaaaaa");
        listKey = archive->addList(QStringLiteral("Long"), {e});
        ScriptedPrompt prompt;
        prompt.expectPrinter(pdfPath);
        QCOMPARE(printChecks(request()).outcome, RunOutcome::Printed);
        const PdfContent pdf = readPdf(pdfPath);
        for (LayoutField f : fitted) {
            const FieldPosition &p = layout.field(f);
            const QString text = pdf.textIn(0, p.x, p.y + layout.pretestata, p.width);
            // Guards against a cut that removes the whole text, which would satisfy the width
            // limit trivially.
            QVERIFY2(!text.isEmpty(), qPrintable(LayoutRecord::columnPrefix(f)));
            for (const PdfWord &w : pdf.words)
                if (w.text == text)
                    QVERIFY2(w.width <= p.width + 0.01, qPrintable(text + u' ' + QString::number(w.width)));
        }
    }

    // Y 10 lines at 21 mm, 25 lines at 53 mm, a check height of 40 lines at 85 mm.
    void layoutInLines()
    {
        LayoutRecord layout = TempArchive::sampleLayout(QStringLiteral("Lines"));
        // Switches the layout's measures from millimetres to lines of about 2.12 mm: 10 become 21,
        // 20 become 42, 30 become 64.
        layout.unitaMisura = QStringLiteral("1");
        layout.altezzaAssegno = 40;
        layout.pretestata = 0;
        // Clears the sample positions, which were meant as millimetres, so that just the two
        // fields set below have a place on the check.
        for (FieldPosition &f : layout.fields)
            f = {};
        layout.field(LayoutField::Citta) = {10, 10, 20};
        layout.field(LayoutField::Intestazione) = {25, 25, 30};
        useLayout(layout);
        ScriptedPrompt prompt;
        prompt.expectPrinter(pdfPath);
        archive->exec(QStringLiteral("DELETE FROM DettaglioElenco WHERE Ordinale > 2"));
        QCOMPARE(printChecks(request()).outcome, RunOutcome::Printed);
        const PdfContent pdf = readPdf(pdfPath);
        QCOMPARE(pdf.textIn(0, 21, 21, 42), QStringLiteral("C1"));
        // The second check starts one check height lower: 21 + 85 = 106.
        QCOMPARE(pdf.textIn(0, 21, 106, 42), QStringLiteral("C2"));
        QCOMPARE(pdf.textIn(0, 53, 53, 64), QStringLiteral("Payee1"));
        // Three checks of 85 mm make 255, and the page is 100 mm longer than that.
        QVERIFY(qAbs(pdf.pageSizes[0].height() - 355) <= 0.2);
    }

    // A first sheet of four on a layout of three checks 30 mm apart, the city
    // 131 mm down each check: the page is 19 cm, so checks 3 and 4 fall below it.
    void checksBelowThePageAreWarnedAndSkipped()
    {
        // Page height is 3 x 30 + 100 = 190 mm. The cities land at 131, 161, 191 and 221 mm, so
        // the third misses the edge by one millimetre.
        LayoutRecord layout = TempArchive::sampleLayout(QStringLiteral("Short"));
        layout.altezzaAssegno = 30;
        layout.pretestata = 0;
        for (FieldPosition &f : layout.fields)
            f.y = 5;
        layout.field(LayoutField::Citta).y = 131;
        useLayout(layout);
        archive->exec(QStringLiteral("DELETE FROM DettaglioElenco WHERE Ordinale > 5"));
        ScriptedPrompt prompt;
        prompt.expectPrinter(pdfPath);
        // One warning for each check that falls below the page, in printing order and ahead of the
        // question for the next sheet. The height is given in centimetres with a bare decimal
        // comma.
        prompt.expectMessage(Expected::beyondSheet(3, QStringLiteral("19,")), TitleMain, MsgIcon::Exclamation);
        prompt.expectMessage(Expected::beyondSheet(4, QStringLiteral("19,")), TitleMain, MsgIcon::Exclamation);
        prompt.expectMessage(NewSheet, TitleProgram, MsgIcon::None, MsgButtons::OkCancel);
        const RunResult result = printChecks(request(QStringLiteral("4")));
        QCOMPARE(result.outcome, RunOutcome::Printed);
        QCOMPARE(result.checksNotWhole, 2);
        verifyPointer(prompt);
        const PdfContent pdf = readPdf(pdfPath);
        // C5 opens the second sheet: the skipped checks use up their places on the first and are
        // not carried over.
        QCOMPARE(citiesByPage(pdf), (QStringList{QStringLiteral("C1 C2"), QStringLiteral("C5")}));
        // The payee of check 3 would sit at 5 + 60 = 65 mm, well on the page, yet it is missing
        // too: a check that does not fit is left out as a whole. Page -1 means not found.
        QCOMPARE(pdf.find(0, QStringLiteral("Payee3")).page, -1);
    }

    void aPdfOverTheArchiveIsRefused_data()
    {
        QTest::addColumn<bool>("mask");
        QTest::addColumn<bool>("hardLink");
        QTest::newRow("checks, the archive itself") << false << false;
        QTest::newRow("checks, a hard link to it") << false << true;
        QTest::newRow("mask, a hard link to it") << true << true;
    }
    // A PDF chosen over the archive would replace it: refused, the archive kept.
    void aPdfOverTheArchiveIsRefused()
    {
        FILE_ARCHIVE_ONLY("only an archive file can be overwritten by a PDF");
        QFETCH(bool, mask);
        QFETCH(bool, hardLink);
        // Taken after init has filled the archive, so any later difference comes from the run.
        const QByteArray before = contentOf(archive->path());
        QString output = archive->path();
        // A hard link is a second name for the same file, so comparing paths would not reveal that
        // the PDF would overwrite the archive.
        if (hardLink) {
            output = archive->filePath(QStringLiteral("checks.pdf"));
            // link is the POSIX call and takes native file names, hence encodeName; it returns 0
            // on success.
            QCOMPARE(::link(QFile::encodeName(archive->path()).constData(), QFile::encodeName(output).constData()), 0);
        }
        ScriptedPrompt prompt;
        prompt.expectPrinter(output);
        prompt.expectMessage((Expected::FileArchivioInUso + u" <%1>"_s).arg(output), TitleProgram,
                             MsgIcon::Exclamation);
        // Masks and checks are printed through different functions, and both must refuse the
        // archive as output with the same message.
        const RunResult result = mask ? printMask(QStringLiteral("Sample"), layoutKey) : printChecks(request());
        QCOMPARE(result.outcome, RunOutcome::Stopped);
        verifyPointer(prompt);
        QCOMPARE(contentOf(archive->path()), before);
        QCOMPARE(contentOf(output), before);
    }

    void impossibleAmountsAreNotPrinted_data()
    {
        QTest::addColumn<QList<qint64>>("amounts"); // ten-thousandths, in list order
        QTest::addColumn<QStringList>("printed");   // the payees printed, place after place
        QTest::addColumn<int>("outcome");
        // The payee of each check is "P" and its order number.
        QTest::newRow("among good ones") << QList<qint64>{10000, -500000, 0, 123450, 5000, 20000}
                                         << QStringList{u"P1"_s, u"P5"_s, u"P6"_s} << int(RunOutcome::Printed);
        // 10001 ten-thousandths are 1.0001, which leaves 1 when divided by 100 and so cannot be
        // written in whole cents.
        QTest::newRow("a tenth of a cent")
            << QList<qint64>{10001, 10000} << QStringList{u"P2"_s} << int(RunOutcome::Printed);
        // With nothing left to print the run counts as stopped, not printed, and makes no file.
        QTest::newRow("none printable") << QList<qint64>{-10000, 0} << QStringList{} << int(RunOutcome::Stopped);
    }

    // A stored amount no check can carry (not above zero, or beyond the cents)
    // is named and left out, taking no place; the others print; the archive
    // keeps every amount as it was.
    void impossibleAmountsAreNotPrinted()
    {
        QFETCH(QList<qint64>, amounts);
        QFETCH(QStringList, printed);
        QFETCH(int, outcome);
        QList<EntryRecord> entries;
        for (qsizetype i = 0; i < amounts.size(); ++i)
            entries.append(TempArchive::entry(amounts[i], QDate(2026, 3, 5), u"P"_s + QString::number(i + 1)));
        listKey = archive->addList(u"Impossible"_s, entries);
        ScriptedPrompt prompt;
        prompt.expectPrinter(pdfPath);
        int refused = 0;
        for (qsizetype i = 0; i < amounts.size(); ++i) {
            // The same rule the run is expected to apply: 5000 is 0.50 and passes, 123450 is
            // 12.345 and leaves a remainder of 50. Refusals are queued in list order, the order in
            // which the run meets them.
            if (amounts[i] > 0 && amounts[i] % 100 == 0)
                continue;
            ++refused;
            prompt.expectMessage(Expected::amountRefused(i + 1, u"P%1"_s.arg(i + 1), TextForms::moneyText(amounts[i])),
                                 TitleProgram, MsgIcon::Exclamation);
        }
        // The first row has six checks but no question about a new sheet is scripted: three are
        // refused without taking a place, so the rest fit on one sheet.
        const RunResult result = printChecks(request());
        QCOMPARE(int(result.outcome), outcome);
        QCOMPARE(result.checksNotWhole, refused);
        verifyPointer(prompt);
        QVariantList stored;
        for (qint64 a : amounts)
            stored.append(a);
        // Reads the amounts back in list order to show that a refusal changes nothing in the
        // archive.
        QCOMPARE(
            archive->column(u"SELECT Importo FROM DettaglioElenco WHERE Elenco = ? ORDER BY Ordinale"_s, {listKey}),
            stored);
        if (printed.isEmpty()) {
            QVERIFY(!QFile::exists(pdfPath));
            return;
        }
        const PdfContent pdf = readPdf(pdfPath);
        const FieldPosition payee = TempArchive::sampleLayout({}).field(LayoutField::Intestazione);
        // Place 0 lies below the 12 mm header and further ones follow every 85 mm. In the first
        // row P5 is expected at place 1, right under P1, although it is fifth in the list.
        for (qsizetype place = 0; place < printed.size(); ++place)
            QCOMPARE(pdf.textIn(0, payee.x, payee.y + 12 + 85 * double(place), payee.width), printed[place]);
        // The place after the last printed check must be empty, so a refused check cannot have
        // slipped in at the end.
        QCOMPARE(pdf.textIn(0, payee.x, payee.y + 12 + 85 * double(printed.size()), payee.width), QString());
    }

    // Too large for words: the overflow message once, the words left empty.
    void amountTooLargeForWords()
    {
        // 21474836480000 ten-thousandths are 2147483648, one more than a signed 32-bit number
        // holds.
        EntryRecord e = TempArchive::entry(21474836480000LL, QDate(1997, 3, 5), QStringLiteral("Mario"));
        // The ordinary second check shows that the message comes once for the large amount and
        // that the run carries on after it.
        listKey = archive->addList(QStringLiteral("Huge"), {e, TempArchive::entry(10000, QDate(1997, 3, 5), {})});
        ScriptedPrompt prompt;
        prompt.expectPrinter(pdfPath);
        prompt.expectMessage(QStringLiteral("Overflow in NumeroInLettere"), QString(), MsgIcon::Exclamation);
        const RunResult result = printChecks(request());
        QCOMPARE(result.outcome, RunOutcome::Printed);
        // The check is printed, but without its words it counts as not whole.
        QCOMPARE(result.checksNotWhole, 1);
        verifyPointer(prompt);
        const PdfContent pdf = readPdf(pdfPath);
        const FieldPosition words = TempArchive::sampleLayout({}).field(LayoutField::ImportoLettere);
        QCOMPARE(pdf.textIn(0, words.x, words.y + 12, words.width), QString());
        // The amount in figures has no such limit and is still printed in full.
        QCOMPARE(pdf.textIn(0, 160, 24, 34), QStringLiteral("2.147.483.648,00"));
    }
};

// The class is declared in a .cpp file, so the code moc generates for Q_OBJECT has to be included
// below; without it the test does not link.
ASSEGNI_TEST_MAIN(TestCheckRun)
#include "tst_checkrun.moc"
