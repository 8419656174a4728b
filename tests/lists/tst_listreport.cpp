#include "lists/ListReport.h"
#include "lists/ListReportTemplate.h"
#include "printing/PdfPrintDevice.h"
#include "shell/AppState.h"
#include "shell/Clock.h"
#include "shell/DataFiles.h"
#include "shell/Texts.h"
#include "support/Messages.h"
#include "support/PdfText.h"
#include "support/ScriptedPrompt.h"
#include "support/TempArchive.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QScopeGuard>
#include <algorithm>
#include <map>
#include <memory>
#include <poppler-qt6.h>

using namespace Qt::StringLiterals;

namespace {

QStringList pageLines(const PdfContent &pdf, int page)
{
    return pdf.lines(page);
}

QString allText(const PdfContent &pdf)
{
    QStringList out;
    for (int p = 0; p < pdf.pageCount(); ++p)
        out.append(pageLines(pdf, p));
    return out.join(u'\n');
}

EntryRecord check(qint64 amount, const QString &payee, const QString &cause = QString(),
                  const QString &signature = u"Marvolt S.r.l."_s)
{
    EntryRecord e = TempArchive::entry(amount, QDate(2026, 3, 9), payee);
    e.causa = cause;
    e.firma = signature;
    return e;
}

} // namespace

class TestListReport : public QObject {
    Q_OBJECT

    // The report of the list to a PDF file; the parsed text when it printed.
    PdfContent report(const TempArchive &archive, qint32 list)
    {
        const QString path = archive.filePath(u"report.pdf"_s);
        QFile::remove(path);
        const std::optional<ListReport> prepared = ListReport::prepare(list);
        if (!prepared)
            return {};
        PdfPrintDevice pdf(path);
        if (!prepared->printOn(pdf))
            return {};
        return readPdf(path);
    }

    void writeFile(const QString &path, const QByteArray &bytes)
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        QCOMPARE(f.write(bytes), bytes.size());
    }

    QByteArray shippedTemplate(const QString &name)
    {
        QFile f(DataFiles::find(u"reports/"_s + name));
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return f.readAll();
    }

private Q_SLOTS:
    void init()
    {
        AppState::linguaCorrente = AppState::Italian;
        Clock::setToday(QDate(2026, 4, 30));
        ListReportTemplate::setProgramFolder(QString());
    }
    void cleanup() { Clock::setToday(QDate()); }

    void rowsInOrderWithExactCountAndTotal()
    {
        TempArchive archive;
        ScriptedPrompt prompt;
        // 2^53 + 1 ten-thousandths: a double holds 2^53, and the sum drifts.
        const qint32 list =
            archive.addList(u"Fornitori aprile"_s, {check(9007199254740993, u"Primo"_s, u"Fattura 1"_s),
                                                    check(1, u"Secondo"_s, u"Resto"_s), check(1250000, u"Terzo"_s)});
        // Ordinale, not the order of insertion, orders the rows.
        archive.exec(u"UPDATE DettaglioElenco SET Ordinale = Ordinale + 10 WHERE Intestazione = 'Primo'"_s);
        const PdfContent pdf = report(archive, list);
        QVERIFY(pdf.ok);
        QCOMPARE(pdf.pageCount(), 1);
        QCOMPARE(qRound(pdf.pageSizes[0].width()), 210);
        QCOMPARE(qRound(pdf.pageSizes[0].height()), 297);
        const QStringList lines = pageLines(pdf, 0);
        QCOMPARE(lines.value(0), u"Elenco assegni n. %1"_s.arg(list));
        QCOMPARE(lines.value(1), u"Fornitori aprile"_s);
        QCOMPARE(lines.value(2), u"Stampato il 30/04/2026"_s);
        QCOMPARE(lines.value(3), u"N. Data Città Beneficiario Importo Assegno n. Causale Firma"_s);
        QCOMPARE(lines.value(4), u"2 09/03/2026 Bologna Secondo 0,0001 Resto Marvolt S.r.l."_s);
        QCOMPARE(lines.value(5), u"3 09/03/2026 Bologna Terzo 125,00 Marvolt S.r.l."_s);
        // An amount wider than its column's share widens the column: it stays on one line.
        QCOMPARE(lines.value(6), u"11 09/03/2026 Bologna Primo 900.719.925.474,0993 Fattura 1 Marvolt S.r.l."_s);
        QCOMPARE(lines.value(7), u"Numero di assegni: 3 Totale: 900.719.925.599,0994"_s);
        QCOMPARE(lines.value(8), u"Pagina 1 / 1"_s);
    }

    void numbersNeverBreak_data()
    {
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("shown");
        QTest::newRow("the largest a check's words take") << qint64(21474836470000) << u"2.147.483.647,00"_s;
        QTest::newRow("beyond") << qint64(9999999999999900) << u"999.999.999.999,99"_s;
        QTest::newRow("the largest the archive holds")
            << std::numeric_limits<qint64>::max() << u"922.337.203.685.477,5807"_s;
    }
    // An amount, a date and an order number each stay on one line, whatever
    // their width; a long payee beside them still wraps in its column.
    void numbersNeverBreak()
    {
        QFETCH(qint64, amount);
        QFETCH(QString, shown);
        TempArchive archive;
        ScriptedPrompt prompt;
        const QString payee = u"Beneficiario con un nome lungo che va a capo qui"_s;
        const qint32 list = archive.addList(u"Grandi"_s, {check(amount, payee), check(10000, u"Dopo"_s)});
        const PdfContent pdf = report(archive, list);
        QVERIFY(pdf.ok);
        const QStringList lines = pageLines(pdf, 0);
        const qsizetype row = lines.indexOf(QRegularExpression(u"1 09/03/2026 .*"_s));
        QVERIFY2(row > 0, qPrintable(lines.join(u'\n')));
        QVERIFY2(lines[row].contains(u' ' + shown + u' '), qPrintable(lines[row]));
        // The payee goes on over the next line, which holds no figures.
        QVERIFY2(!lines[row].contains(payee), qPrintable(lines[row]));
        QVERIFY2(!lines[row + 1].contains(QRegularExpression(u"[0-9]"_s)), qPrintable(lines[row + 1]));
        const PdfWord amountWord = pdf.find(0, shown);
        QCOMPARE(amountWord.text, shown);
    }

    void totalsNeverStandAlone_data()
    {
        QTest::addColumn<int>("checks");
        for (int n = 42; n <= 47; ++n)
            QTest::newRow(qPrintable(QString::number(n))) << n;
    }
    // The totals go on the last page of rows when they fit; else their page
    // carries the last row with them, never the headings alone.
    void totalsNeverStandAlone()
    {
        QFETCH(int, checks);
        TempArchive archive;
        ScriptedPrompt prompt;
        QList<EntryRecord> entries;
        for (int i = 1; i <= checks; ++i)
            entries.append(check(10000, u"Beneficiario %1"_s.arg(i)));
        const PdfContent pdf = report(archive, archive.addList(u"Pieno"_s, entries));
        QVERIFY(pdf.ok);
        const int last = pdf.pageCount() - 1;
        const QStringList lines = pageLines(pdf, last);
        QVERIFY(std::any_of(lines.cbegin(), lines.cend(),
                            [](const QString &l) { return l.startsWith(u"Numero di assegni"_s); }));
        QVERIFY2(std::any_of(lines.cbegin(), lines.cend(),
                             [](const QString &l) { return l.contains(QRegularExpression(u"^\\d+ 09/03/2026 "_s)); }),
                 qPrintable(lines.join(u'\n')));
        int rows = 0;
        for (int p = 0; p <= last; ++p)
            for (const QString &l : pageLines(pdf, p))
                rows += l.contains(QRegularExpression(u"^\\d+ 09/03/2026 "_s)) ? 1 : 0;
        QCOMPARE(rows, checks);
    }

    void totalBeyondSixtyFourBits()
    {
        TempArchive archive;
        ScriptedPrompt prompt;
        const qint64 most = std::numeric_limits<qint64>::max();
        const qint32 list = archive.addList(u"Grandi"_s, {check(most, u"A"_s), check(most, u"B"_s)});
        const QString text = allText(report(archive, list));
        QVERIFY2(text.contains(u"Totale: 1.844.674.407.370.955,1614"_s), qPrintable(text));
    }

    void headingsInEveryLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("columns");
        QTest::addColumn<QString>("totals");
        QTest::addColumn<QString>("pages");
        QTest::newRow("it") << int(AppState::Italian) << u"Elenco assegni n."_s
                            << u"N. Data Città Beneficiario Importo Assegno n. Causale Firma"_s
                            << u"Numero di assegni: 1 Totale: 5,00"_s << u"Pagina 1 / 1"_s;
        QTest::newRow("en") << int(AppState::English) << u"Check list no."_s
                            << u"No. Date City Payee Amount Check no. Cause Signature"_s
                            << u"Number of checks: 1 Total: 5,00"_s << u"Page 1 / 1"_s;
        QTest::newRow("es") << int(AppState::Spanish) << u"Lista de cheques n."_s
                            << u"N. Fecha Ciudad Beneficiario Importe Cheque n.º Causa Firma"_s
                            << u"Número de cheques: 1 Total: 5,00"_s << u"Página 1 / 1"_s;
    }
    void headingsInEveryLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, heading);
        QFETCH(QString, columns);
        QFETCH(QString, totals);
        QFETCH(QString, pages);
        TempArchive archive;
        ScriptedPrompt prompt;
        const qint32 list = archive.addList(u"Lista"_s, {check(50000, u"Uno"_s)});
        AppState::linguaCorrente = static_cast<qint16>(language);
        const QStringList lines = pageLines(report(archive, list), 0);
        QCOMPARE(lines.value(0), heading + u' ' + QString::number(list));
        QCOMPARE(lines.value(3), columns);
        QVERIFY2(lines.contains(totals), qPrintable(lines.join(u'\n')));
        QCOMPARE(lines.last(), pages);
    }

    void longListHasNumberedPagesWithHeadingsOnEach()
    {
        TempArchive archive;
        ScriptedPrompt prompt;
        QList<EntryRecord> entries;
        for (int i = 1; i <= 120; ++i)
            entries.append(check(10000 * i, u"Beneficiario %1"_s.arg(i)));
        const qint32 list = archive.addList(u"Lunga"_s, entries);
        const PdfContent pdf = report(archive, list);
        QVERIFY(pdf.ok);
        const int pages = pdf.pageCount();
        QVERIFY2(pages >= 3, qPrintable(QString::number(pages)));
        int rows = 0;
        int lastOrder = 0;
        for (int p = 0; p < pages; ++p) {
            const QStringList lines = pageLines(pdf, p);
            QCOMPARE(lines.value(0), u"Elenco assegni n. %1"_s.arg(list));
            QCOMPARE(lines.value(3), u"N. Data Città Beneficiario Importo Assegno n. Causale Firma"_s);
            QCOMPARE(lines.last(), u"Pagina %1 / %2"_s.arg(p + 1).arg(pages));
            // Every check once, in order, across the pages.
            for (const QString &line : lines) {
                if (!line.contains(QRegularExpression(u"^\\d+ \\d\\d/"_s)))
                    continue;
                const int order = line.section(u' ', 0, 0).toInt();
                QCOMPARE(order, lastOrder + 1);
                lastOrder = order;
                ++rows;
            }
        }
        QCOMPARE(rows, 120);
        QVERIFY(pageLines(pdf, pages - 1).contains(u"Numero di assegni: 120 Totale: 7.260,00"_s));
        // The totals come after the last row only.
        QVERIFY(!allText(pdf).section(u"Pagina 1 /"_s, 0, 0).contains(u"Totale"_s));
    }

    void longPayeeWrapsInsideItsColumn()
    {
        TempArchive archive;
        ScriptedPrompt prompt;
        const QString payee(50, u'W');
        const qint32 list = archive.addList(u"Larga"_s, {check(10000, payee, u"Causa"_s), check(20000, u"Dopo"_s)});
        const PdfContent pdf = report(archive, list);
        QVERIFY(pdf.ok);
        // The payee column: from 15 mm + 29% of 180 mm to 21% further, text
        // 1 mm in from either side.
        const double left = 15 + 0.29 * 180;
        const double right = left + 0.21 * 180;
        QString printed;
        double firstTop = 1e9;
        double lastTop = -1;
        for (const PdfWord &w : pdf.wordsOnPage(0)) {
            if (!w.text.startsWith(u'W'))
                continue;
            QVERIFY2(w.x >= left && w.x + w.width <= right + 0.05,
                     qPrintable(u"%1 from %2 to %3 mm"_s.arg(w.text).arg(w.x).arg(w.x + w.width)));
            printed += w.text;
            firstTop = qMin(firstTop, w.y);
            lastTop = qMax(lastTop, w.y);
        }
        QCOMPARE(printed, payee);
        QVERIFY2(lastTop > firstTop + 2, "the payee is not on several lines");
        // The next row starts below the payee's last line.
        const PdfWord after = pdf.find(0, u"Dopo"_s);
        QCOMPARE(after.page, 0);
        QVERIFY(after.y > lastTop + 2);
        // The amount stays in its own column, on the row's first line.
        const PdfWord amount = pdf.find(0, u"1,00"_s);
        QVERIFY(amount.x >= right);
        QVERIFY(qAbs(amount.y - firstTop) < 0.5);
    }

    void listWithoutChecksSaysSo()
    {
        TempArchive archive;
        ScriptedPrompt prompt;
        const qint32 list = archive.addList(u"Vuota"_s);
        const QStringList lines = pageLines(report(archive, list), 0);
        QCOMPARE(lines, (QStringList{u"Elenco assegni n. %1"_s.arg(list), u"Vuota"_s, u"Stampato il 30/04/2026"_s,
                                     u"N. Data Città Beneficiario Importo Assegno n. Causale Firma"_s,
                                     u"Questo elenco non contiene assegni."_s, u"Numero di assegni: 0 Totale: 0,00"_s,
                                     u"Pagina 1 / 1"_s}));
    }

    void codeOfNoListIsAReportWithoutChecks()
    {
        TempArchive archive;
        ScriptedPrompt prompt;
        const QStringList lines = pageLines(report(archive, 4242), 0);
        QCOMPARE(lines.value(0), u"Elenco assegni n. 4242"_s);
        QVERIFY(lines.contains(u"Questo elenco non contiene assegni."_s));
        QVERIFY(lines.contains(u"Numero di assegni: 0 Totale: 0,00"_s));
    }

    void startFolderCopyIsPreferred()
    {
        TempArchive archive;
        ScriptedPrompt prompt;
        QByteArray edited = shippedTemplate(u"ElAsseEN.html"_s);
        QVERIFY(!edited.isEmpty());
        edited.replace("Check list no.", "Payments of list");
        writeFile(archive.filePath(u"ElAsseEN.html"_s), edited);
        AppState::linguaCorrente = AppState::English;
        const qint32 list = archive.addList(u"Mine"_s);
        QCOMPARE(pageLines(report(archive, list), 0).value(0), u"Payments of list %1"_s.arg(list));
        // The other languages still come from beside the program.
        AppState::linguaCorrente = AppState::Italian;
        QCOMPARE(pageLines(report(archive, list), 0).value(0), u"Elenco assegni n. %1"_s.arg(list));
    }

    void templateThatCannotBeUsed_data()
    {
        QTest::addColumn<QByteArray>("content"); // empty: no file at all
        QTest::addColumn<bool>("folder");        // a folder of that name in place of the file
        QTest::addColumn<QString>("line");       // the line named after Text::ErroreStampaReportMancante, if any
        QTest::newRow("missing") << QByteArray() << false << QString();
        QTest::newRow("unreadable") << QByteArray() << true << QString();
        QTest::newRow("not xml") << QByteArray("<html>\n<body>\n<p>open\n</body></html>") << false << u" 4"_s;
        QTest::newRow("not utf-8") << QByteArray("<html>\xe8</html>") << false << QString();
        QTest::newRow("unknown placeholder")
            << QByteArray("<html><body>\n<div id=\"page-header\">{{lista}}</div>\n<table id=\"checks\"><thead><tr>"
                          "<th>A</th></tr></thead><tbody><tr><td>{{order}}</td></tr></tbody></table></body></html>")
            << false << u" 2"_s;
        QTest::newRow("no table") << QByteArray("<html><body>\n<div id=\"page-header\">x</div>\n</body></html>")
                                  << false << u" 3"_s;
        // Hostile templates: refused at the line where they go wrong, in work
        // linear in their size.
        const QByteArray table = "<table id=\"checks\"><thead><tr><th>A</th></tr></thead><tbody><tr><td>{{order}}"
                                 "</td></tr></tbody></table>";
        const auto withHeader = [&table](const QByteArray &header, const QByteArray &before = {}) {
            return before + "<html><body>\n<div id=\"page-header\">" + header + "</div>\n" + table + "</body></html>";
        };
        QTest::newRow("larger than 1 MB") << withHeader(QByteArray(1024 * 1024, ' ')) << false << u" 2"_s;
        QTest::newRow("100000 elements nested in a cell")
            << QByteArray("<html><body>\n<div id=\"page-header\">h</div>\n<table id=\"checks\"><thead><tr><th>A"
                          "</th></tr></thead><tbody><tr><td>\n") +
                   QByteArray("<b>").repeated(100000) + QByteArray("</b>").repeated(100000) +
                   "</td></tr></tbody></table></body></html>"
            << false << u" 4"_s;
        QTest::newRow("20000 levels in the header")
            << withHeader(QByteArray("<i>").repeated(20000) + QByteArray("</i>").repeated(20000)) << false << u" 2"_s;
        QTest::newRow("an external entity")
            << withHeader("&x;", "<!DOCTYPE html [<!ENTITY x SYSTEM \"file:///etc/passwd\">]>\n") << false << u" 1"_s;
        QTest::newRow("a picture by absolute path") << withHeader("<img src=\"/etc/logo.png\"/>") << false << u" 2"_s;
        QTest::newRow("a picture by file URL") << withHeader("<img src=\"file:///tmp/logo.png\"/>") << false << u" 2"_s;
        QTest::newRow("a picture from a network address")
            << withHeader("<img src=\"http://192.0.2.1/logo.png\"/>") << false << u" 2"_s;
        QTest::newRow("a picture above the folder") << withHeader("<img src=\"../logo.png\"/>") << false << u" 2"_s;
        QTest::newRow("a picture above the folder, encoded")
            << withHeader("<img src=\"%2e%2e/logo.png\"/>") << false << u" 2"_s;
        QTest::newRow("a background from elsewhere")
            << withHeader("<p style=\"background-image: url('http://192.0.2.1/x.png')\">t</p>") << false << u" 2"_s;
        QTest::newRow("a style element's url")
            << QByteArray("<html><head>\n<style>p { background-image: url(/etc/x.png) }</style></head><body>"
                          "<div id=\"page-header\">h</div>") +
                   table + "</body></html>"
            << false << u" 2"_s;
    }
    void templateThatCannotBeUsed()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, folder);
        QFETCH(QString, line);
        TempArchive archive;
        QTemporaryDir program;
        ListReportTemplate::setProgramFolder(program.path());
        if (folder)
            QVERIFY(QDir(archive.dir()).mkdir(u"ElAsse.html"_s));
        else if (!content.isEmpty())
            writeFile(archive.filePath(u"ElAsse.html"_s), content);
        const qint32 list = archive.addList(u"Lista"_s, {check(10000, u"Uno"_s)});
        ScriptedPrompt prompt;
        QString text = Texts::get(Text::ErroreStampaReportMancante) + u"ElAsse.html"_s;
        if (!line.isEmpty())
            text += u'\n' + Texts::get(Text::ModelloReportNonValido) + line;
        prompt.expectMessage(text, Texts::get(Text::MarvoltStampaAssegni), MsgIcon::Critical);
        QVERIFY(!ListReport::prepare(list));
        QVERIFY(prompt.pointerNormalAtEveryPrompt());
        QVERIFY(!prompt.isBusy());
    }

    // A check that cannot be read would leave its payment out of the totals:
    // the report stops before it is drawn, naming that check; another list of
    // the archive is reported as ever.
    void aCheckThatCannotBeReadStopsTheReport_data()
    {
        QTest::addColumn<QString>("assignment");
        QTest::addColumn<QString>("which");
        QTest::addColumn<QString>("column");
        QTest::addColumn<bool>("onServer");
        QTest::newRow("payee too long") << u"\"Intestazione\" = '"_s + QString(51, u'x') + u'\''
                                        << u"Indice %1, Ordinale 2"_s << u"Intestazione"_s << true;
        QTest::newRow("order number beyond 16 bits")
            << u"\"Ordinale\" = 40000"_s << u"Indice %1"_s << u"Ordinale"_s << true;
        QTest::newRow("amount in letters")
            << u"\"Importo\" = 'cento'"_s << u"Indice %1, Ordinale 2"_s << u"Importo"_s << false;
    }
    void aCheckThatCannotBeReadStopsTheReport()
    {
        QFETCH(QString, assignment);
        QFETCH(QString, which);
        QFETCH(QString, column);
        QFETCH(bool, onServer);
        if (!onServer)
            FILE_ARCHIVE_ONLY("only a file's loosened column holds a value of another kind");
        TempArchive archive;
        ScriptedPrompt prompt;
        const qint32 list = archive.addList(
            u"Fornitori"_s, {check(10000, u"Primo"_s), check(20000, u"Secondo"_s), check(30000, u"Terzo"_s)});
        const qint32 other = archive.addList(u"Altro"_s, {check(40000, u"Quarto"_s)});
        const qint32 key =
            archive.column(u"SELECT Indice FROM DettaglioElenco WHERE Intestazione = 'Secondo'"_s)[0].toInt();
        archive.loosenTable(u"DettaglioElenco"_s);
        archive.exec(u"UPDATE \"DettaglioElenco\" SET "_s + assignment + u" WHERE \"Indice\" = ?"_s, {key});
        prompt.expectMessage(Expected::AssegnoIllegibile.arg(QString::number(list), which.arg(key), column) + u"\n"_s +
                                 Expected::NienteStampato,
                             Texts::get(Text::StampaAssegni), MsgIcon::Exclamation);
        QVERIFY(!ListReport::prepare(list));
        QVERIFY(!QFile::exists(archive.filePath(u"report.pdf"_s)));
        QVERIFY(pageLines(report(archive, other), 0).contains(u"Numero di assegni: 1 Totale: 4,00"_s));
    }

    void failedArchiveReadIsADataAccessError()
    {
        TempArchive archive({u"TipiAssegni"_s, u"Elenchi"_s});
        ScriptedPrompt prompt;
        prompt.expectMessage(Texts::get(Text::ErroreAccessoDati), QString(), MsgIcon::Exclamation);
        QVERIFY(!ListReport::prepare(1));
    }

    void templateParts()
    {
        const ListReportTemplate::Parsed parsed =
            ListReportTemplate::parse(QString::fromUtf8(shippedTemplate(u"ElAsse.html"_s)));
        QVERIFY2(parsed.value, qPrintable(parsed.error.detail));
        const ListReportTemplate &t = *parsed.value;
        QCOMPARE(t.columns.size(), 8);
        double sum = 0;
        for (const ListReportTemplate::Column &c : t.columns)
            sum += c.width;
        QVERIFY(qAbs(sum - 1) < 1e-9);
        QCOMPARE(t.columns[4].heading, u"Importo"_s);
        QCOMPARE(t.columns[4].alignment, int(Qt::AlignRight));
        QCOMPARE(t.columns[3].alignment, int(Qt::AlignLeft));
        QCOMPARE(t.marginMm, 15.0);
        QCOMPARE(t.fontSize, 9.0);
        QVERIFY(!t.pageHeader.isEmpty() && !t.pageFooter.isEmpty() && !t.totals.isEmpty() && !t.noChecks.isEmpty());
    }

    void templateFaults_data()
    {
        QTest::addColumn<QString>("text");
        const QString head = u"<html><body><div id=\"page-header\">h</div>"_s;
        QTest::newRow("two rows") << head + u"<table id=\"checks\"><thead><tr><th>A</th></tr></thead><tbody>"
                                            "<tr><td>{{order}}</td></tr><tr><td>{{date}}</td></tr></tbody></table>"
                                            "</body></html>"_s;
        QTest::newRow("more cells than headings")
            << head + u"<table id=\"checks\"><thead><tr><th>A</th></tr></thead><tbody>"
                      "<tr><td>{{order}}</td><td>{{date}}</td></tr></tbody></table></body></html>"_s;
        QTest::newRow("fewer cells than headings")
            << head + u"<table id=\"checks\"><thead><tr><th>A</th><th>B</th></tr></thead><tbody>"
                      "<tr><td>{{order}}</td></tr></tbody></table></body></html>"_s;
        QTest::newRow("width not in percent")
            << head + u"<table id=\"checks\"><thead><tr><th width=\"30mm\">A</th></tr></thead><tbody>"
                      "<tr><td>{{order}}</td></tr></tbody></table></body></html>"_s;
        QTest::newRow("block placeholder in the row")
            << head + u"<table id=\"checks\"><thead><tr><th>A</th></tr></thead><tbody>"
                      "<tr><td>{{total}}</td></tr></tbody></table></body></html>"_s;
        QTest::newRow("placeholder not closed")
            << u"<html><body><div id=\"page-header\">{{page</div><table id=\"checks\"><thead><tr><th>A</th>"
               "</tr></thead><tbody><tr><td>x</td></tr></tbody></table></body></html>"_s;
        QTest::newRow("no page header") << u"<html><body><table id=\"checks\"><thead><tr><th>A</th></tr></thead>"
                                           "<tbody><tr><td>x</td></tr></tbody></table></body></html>"_s;
    }
    // Elements inside one another: a hundred deep at most, html and body counted.
    void nestingUpToTheLimit_data()
    {
        QTest::addColumn<int>("depth");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("100") << 100 << true;
        QTest::newRow("101") << 101 << false;
    }
    void nestingUpToTheLimit()
    {
        QFETCH(int, depth);
        QFETCH(bool, accepted);
        // html, body and the div are three levels.
        const QString inner = u"<b>"_s.repeated(depth - 3) + u"x"_s + u"</b>"_s.repeated(depth - 3);
        const QString text = u"<html><body><div id=\"page-header\">"_s + inner +
                             u"</div><table id=\"checks\"><thead><tr><th>A</th></tr></thead><tbody><tr><td>{{order}}"
                             "</td></tr></tbody></table></body></html>"_s;
        QCOMPARE(ListReportTemplate::parse(text).value.has_value(), accepted);
    }

    void picturesOnlyFromTheTemplatesFolder_data()
    {
        QTest::addColumn<QString>("reference");
        QTest::addColumn<bool>("local");
        QTest::newRow("beside it") << u"logo.png"_s << true;
        QTest::newRow("in a folder of its own") << u"immagini/logo.png"_s << true;
        QTest::newRow("down and up again") << u"immagini/../logo.png"_s << false;
        QTest::newRow("above it") << u"../logo.png"_s << false;
        QTest::newRow("above it, backslash") << u"immagini\\..\\..\\logo.png"_s << false;
        QTest::newRow("above it, encoded") << u"%2E%2E%2Flogo.png"_s << false;
        QTest::newRow("absolute") << u"/usr/share/logo.png"_s << false;
        QTest::newRow("network share") << u"\\\\server\\logo.png"_s << false;
        QTest::newRow("file URL") << u"file:///home/u/logo.png"_s << false;
        QTest::newRow("web address") << u"https://example.com/logo.png"_s << false;
        QTest::newRow("embedded data") << u"data:image/png;base64,AAAA"_s << false;
        QTest::newRow("drive letter") << u"C:logo.png"_s << false;
    }
    void picturesOnlyFromTheTemplatesFolder()
    {
        QFETCH(QString, reference);
        QFETCH(bool, local);
        QCOMPARE(ListReportTemplate::isLocalResource(reference), local);
    }

    // A picture beside the template is drawn in the report: the page header
    // reads it from the template's folder, whatever the current folder.
    void aPictureBesideTheTemplateIsDrawn()
    {
        TempArchive archive;
        ScriptedPrompt prompt;
        QByteArray edited = shippedTemplate(u"ElAsse.html"_s);
        QVERIFY(edited.contains("id=\"page-header\">"));
        edited.replace("id=\"page-header\">", "id=\"page-header\"><img src=\"logo.png\" width=\"200\" height=\"40\"/>");
        writeFile(archive.filePath(u"ElAsse.html"_s), edited);
        QImage logo(200, 40, QImage::Format_RGB32);
        logo.fill(Qt::red);
        QVERIFY(logo.save(archive.filePath(u"logo.png"_s)));
        const QString elsewhere = QDir::currentPath();
        QVERIFY(QDir::setCurrent(QDir::tempPath()));
        const auto back = qScopeGuard([&elsewhere] { QDir::setCurrent(elsewhere); });
        const qint32 list = archive.addList(u"Con logo"_s);
        QVERIFY(report(archive, list).pageCount() > 0);
        const std::unique_ptr<Poppler::Document> pdf(Poppler::Document::load(archive.filePath(u"report.pdf"_s)));
        QVERIFY(pdf && pdf->numPages() > 0);
        const QImage page = std::unique_ptr<Poppler::Page>(pdf->page(0))->renderToImage(50, 50);
        QVERIFY(!page.isNull());
        bool red = false;
        for (int y = 0; y < page.height() && !red; ++y)
            for (int x = 0; x < page.width() && !red; ++x)
                red = page.pixelColor(x, y).red() > 200 && page.pixelColor(x, y).green() < 60;
        QVERIFY(red);
    }

    void templateFaults()
    {
        QFETCH(QString, text);
        const ListReportTemplate::Parsed parsed = ListReportTemplate::parse(text);
        QVERIFY(!parsed.value);
        QVERIFY(!parsed.error.detail.isEmpty());
    }

    void blocksKeepTheirMarkupAndEscapeValues()
    {
        const ListReportTemplate::Parsed parsed = ListReportTemplate::parse(
            u"<html><body><div id=\"page-header\"><h1>N. {{list-code}}</h1><p>{{list-description}}</p></div>"
            "<table id=\"checks\"><thead><tr><th>A</th></tr></thead><tbody><tr><td>[{{payee}}]</td></tr>"
            "</tbody></table></body></html>"_s);
        QVERIFY2(parsed.value, qPrintable(parsed.error.detail));
        QList<QString> values(7);
        values[int(ListReportTemplate::Value::ListCode)] = u"7"_s;
        values[int(ListReportTemplate::Value::ListDescription)] = u"<b>Rossi & C.</b>"_s;
        QCOMPARE(ListReportTemplate::fill(parsed.value->pageHeader, values),
                 u"<h1>N. 7</h1><p>&lt;b&gt;Rossi &amp; C.&lt;/b&gt;</p>"_s);
        // Markup written as the file has it, whatever comes before.
        QList<QString> fields(7);
        fields[int(ListReportTemplate::Field::Payee)] = u"<Rossi>"_s;
        QCOMPARE(ListReportTemplate::fill(parsed.value->columns[0].cell, fields), u"[<Rossi>]"_s);
    }

    void htmlNamedCharacters()
    {
        const ListReportTemplate::Parsed parsed = ListReportTemplate::parse(
            u"<html><body><div id=\"page-header\">A&nbsp;B</div><table id=\"checks\"><thead><tr>"
            "<th>Importo&nbsp;&euro;</th></tr></thead><tbody><tr><td>{{amount}}&nbsp;&euro;</td></tr></tbody>"
            "</table></body></html>"_s);
        QVERIFY2(parsed.value, qPrintable(parsed.error.detail));
        QCOMPARE(parsed.value->columns[0].heading, u"Importo\u00a0\u20ac"_s);
        QList<QString> fields(7);
        fields[int(ListReportTemplate::Field::Amount)] = u"5,00"_s;
        QCOMPARE(ListReportTemplate::fill(parsed.value->columns[0].cell, fields), u"5,00\u00a0\u20ac"_s);
        QCOMPARE(ListReportTemplate::fill(parsed.value->pageHeader, QList<QString>(7)), u"A\u00a0B"_s);
        QVERIFY(!ListReportTemplate::parse(u"<html><body>&nosuchname;</body></html>"_s).value);
    }

    void listCodes_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("code"); // -1: not a list code
        QTest::newRow("plain") << u"12"_s << 12;
        QTest::newRow("blanks around") << u"  7 "_s << 7;
        QTest::newRow("largest") << u"2147483647"_s << 2147483647;
        QTest::newRow("too large") << u"2147483648"_s << -1;
        QTest::newRow("letters") << u"12a"_s << -1;
        QTest::newRow("sign") << u"-3"_s << -1;
        QTest::newRow("decimal") << u"1,5"_s << -1;
        QTest::newRow("empty") << u""_s << -1;
    }
    void listCodes()
    {
        QFETCH(QString, typed);
        QFETCH(int, code);
        const std::optional<qint32> got = ListReport::listCode(typed);
        QCOMPARE(got.value_or(-1), code);
    }
};

ASSEGNI_TEST_MAIN(TestListReport)
#include "tst_listreport.moc"
