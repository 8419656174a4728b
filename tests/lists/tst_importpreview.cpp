/*
 * Feeds small files to ImportRun::preview and compares the lines it hands back with what the test
 * expects. A row's bytes go to a temporary file, whose path goes into a Request with the
 * separator, header flag and column positions. The callback given to preview gathers lines as
 * Shown values, and outcomeOf turns a line's kind into text. rendered then flattens both the
 * gathered and the expected list, so one comparison covers number, fields and outcome. The
 * summary's counts of checks and faults are compared after that.
 */
#include "lists/ImportRun.h"
#include "shell/AppState.h"
#include "support/ImportPositions.h"
#include "support/TestMain.h"

#include <QFile>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;
using ImportFormat::Field;
using Kind = ImportRun::PreviewLine::Kind;

namespace {

// A line of the preview as the test states it: its number, its fields, and
// the check it becomes or why it fails.
struct Shown {
    int line;
    QStringList fields;
    QString outcome;
};

// The entry is dereferenced for a Check alone, and the fault text is asked for a Fault alone, so
// each kind reads just the member that belongs to it.
QString outcomeOf(const ImportRun::PreviewLine &line, const ImportFormat::Positions &positions)
{
    switch (line.kind) {
    case Kind::Check: return ImportRun::checkText(*line.entry, positions);
    case Kind::Header: return u"header"_s;
    case Kind::Fault: return u"fault: "_s + ImportRun::faultText(line.fault);
    }
    // Reached for a kind outside the three cases; the empty text then differs from the expected
    // outcomes.
    return {};
}

// The lines as one text each, so that a difference shows whole.
QStringList rendered(const QList<Shown> &shown)
{
    // The line number goes in first and the other two in one call. With the two-argument form a
    // field that itself holds "%3" stays as it is, where chained calls would replace it.
    QStringList lines;
    for (const Shown &s : shown)
        lines << u"%1 [%2] %3"_s.arg(s.line).arg(s.fields.join(u'|'), s.outcome);
    return lines;
}

} // namespace

// A data column travels through QVariant, which needs the type declared as a metatype. The macro
// belongs at global scope, hence after the anonymous namespace has closed.
Q_DECLARE_METATYPE(Shown)
Q_DECLARE_METATYPE(QList<Shown>)

class TestImportPreview : public QObject {
    Q_OBJECT
    QTemporaryDir dir;

    // The same name is used for each file. Opening for writing truncates it, so nothing of an
    // earlier row is left, and the directory lives as long as the test object.
    QString write(const QByteArray &bytes) const
    {
        const QString path = dir.filePath(u"elenco.txt"_s);
        QFile f(path);
        // QVERIFY returns without a value and so cannot stand in a function that returns a path;
        // qFatal ends the run instead of testing a partly written file.
        if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
            qFatal("cannot write the file");
        return path;
    }

private Q_SLOTS:
    void init()
    {
        // The expected outcomes use Italian number and date forms and Italian messages, so locale
        // and program language are both set again before a test or data row starts.
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        AppState::linguaCorrente = AppState::Italian;
    }

    // The lines as the run reads them: blank ones left out, a quoted field over
    // several lines numbered by the line it begins on, each line's check as it
    // will be stored or what stops the import there.
    void linesAreShownAsTheRunReadsThem_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QChar>("separator");
        QTest::addColumn<bool>("header");
        QTest::addColumn<ImportFormat::Positions>("positions");
        QTest::addColumn<QList<Shown>>("shown");
        QTest::addColumn<int>("checks");
        QTest::addColumn<int>("faults");
        const QString amount = u"fault: l'importo non è leggibile"_s;
        QTest::newRow("plain, blank lines skipped")
            << QByteArray("Rossi,1.000,05/03/2026\r\n\r\n  \r\nBianchi,2,1997-03-05 10:30\r\n") << QChar(u',') << false
            << PayeeAmountDate
            << QList<Shown>{{1, {u"Rossi"_s, u"1.000"_s, u"05/03/2026"_s}, u"Rossi | 1.000,00 | 05/03/2026"_s},
                            {4, {u"Bianchi"_s, u"2"_s, u"1997-03-05 10:30"_s}, u"Bianchi | 2,00 | 05/03/1997"_s}}
            << 2 << 0;
        QTest::newRow("header, quotes over lines, faults after it")
            << QByteArray("Beneficiario;Importo\n\"Ferramenta \"\"Da Pippo\"\"\";€ 1.234,50\n\"Su\ndue\";5\n"
                          "Verdi;x\nNeri;+7\n")
            << QChar(u';') << true << positions({{Field::Intestazione, 1}, {Field::Importo, 2}})
            << QList<Shown>{{1, {u"Beneficiario"_s, u"Importo"_s}, u"header"_s},
                            {2,
                             {u"Ferramenta \"Da Pippo\""_s, u"€ 1.234,50"_s},
                             u"Ferramenta \"Da Pippo\" | 1.234,50"_s},
                            {3, {u"Su\ndue"_s, u"5"_s}, u"fault: un testo contiene un carattere di controllo"_s},
                            {5, {u"Verdi"_s, u"x"_s}, amount},
                            {6, {u"Neri"_s, u"+7"_s}, u"Neri | 7,00"_s}}
            << 2 << 2;
        // The columns come in one order and the check's text in another: payee, amount, date,
        // city, signature, cause. A mix-up of positions would show here.
        QTest::newRow("every column chosen")
            << QByteArray("Bologna|01/02/2026|Rossi|10|Firma|Fattura 1\n") << QChar(u'|') << false
            << positions({{Field::Citta, 1},
                          {Field::Data, 2},
                          {Field::Intestazione, 3},
                          {Field::Importo, 4},
                          {Field::Firma, 5},
                          {Field::Causa, 6}})
            << QList<Shown>{{1,
                             {u"Bologna"_s, u"01/02/2026"_s, u"Rossi"_s, u"10"_s, u"Firma"_s, u"Fattura 1"_s},
                             u"Rossi | 10,00 | 01/02/2026 | Bologna | Firma | Fattura 1"_s}}
            << 1 << 0;
        // Twenty commas make 21 fields, one over the limit. The line is shown with no fields at
        // all rather than with its first twenty.
        QTest::newRow("too many fields")
            << QByteArray("Rossi,1\n" + QByteArray(",").repeated(20) + "\n") << QChar(u',') << false
            << positions({{Field::Intestazione, 1}, {Field::Importo, 2}})
            << QList<Shown>{{1, {u"Rossi"_s, u"1"_s}, u"Rossi | 1,00"_s},
                            {2, {}, u"fault: la riga ha più di 20 campi, o la posizione indicata va oltre l'ultimo"_s}}
            << 1 << 1;
        // Here the fault does end the preview: Bianchi, on the line after the 70000 characters, is
        // not shown, and the counts stop at one check and one fault.
        QTest::newRow("a line too long ends the reading")
            << QByteArray("Rossi,1\n" + QByteArray(70000, 'x') + "\nBianchi,2\n") << QChar(u',') << false
            << positions({{Field::Intestazione, 1}, {Field::Importo, 2}})
            << QList<Shown>{{1, {u"Rossi"_s, u"1"_s}, u"Rossi | 1,00"_s},
                            {2, {}, u"fault: la riga non può essere letta"_s}}
            << 1 << 1;
    }
    void linesAreShownAsTheRunReadsThem()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QChar, separator);
        QFETCH(bool, header);
        QFETCH(ImportFormat::Positions, positions);
        QFETCH(QList<Shown>, shown);
        QFETCH(int, checks);
        QFETCH(int, faults);
        ImportRun::Request request;
        request.path = write(bytes);
        request.separator = separator;
        request.header = header;
        request.positions = positions;
        QList<Shown> got;
        // A limit of 0 cuts nothing off: the rows expect their files to the end, or to the line
        // that cannot be read.
        const ImportRun::PreviewSummary summary = ImportRun::preview(request, 0, [&](const ImportRun::PreviewLine &l) {
            got.append({l.line, l.fields, outcomeOf(l, positions)});
        });
        QCOMPARE(rendered(got), rendered(shown));
        QCOMPARE(summary.checks, checks);
        QCOMPARE(summary.faults, faults);
    }

    // The window's preview stops at its limit, before the end of a long file.
    void aLimitStopsThePreview()
    {
        QByteArray bytes;
        for (int i = 1; i <= 30; ++i)
            bytes += "Beneficiario " + QByteArray::number(i) + "," + QByteArray::number(i) + "\n";
        ImportRun::Request request;
        request.path = write(bytes);
        request.positions = positions({{Field::Intestazione, 1}, {Field::Importo, 2}});
        QList<int> lines;
        const ImportRun::PreviewSummary summary = ImportRun::preview(
            request, ImportRun::PreviewLines, [&](const ImportRun::PreviewLine &l) { lines.append(l.line); });
        // The file has 30 good lines, so stopping at 20 comes from PreviewLines and not from the
        // end of the file or a fault. The count of checks covers the lines shown, not the whole
        // file.
        QCOMPARE(lines.size(), 20);
        QCOMPARE(lines.last(), 20);
        QCOMPARE(summary.checks, 20);
    }

    void aFileThatCannotBeOpenedIsOneFault()
    {
        ImportRun::Request request;
        request.path = dir.filePath(u"nessuno.txt"_s);
        request.positions = PayeeAmountDate;
        QList<Shown> got;
        const ImportRun::PreviewSummary summary = ImportRun::preview(request, 0, [&](const ImportRun::PreviewLine &l) {
            got.append({l.line, l.fields, outcomeOf(l, request.positions)});
        });
        // The failure arrives through the callback like a fault in a line, but with line number 0
        // and no fields, since no line was read.
        QCOMPARE(rendered(got), rendered({{0, {}, u"fault: la riga non può essere letta"_s}}));
        QCOMPARE(summary.faults, 1);
    }
};

ASSEGNI_TEST_MAIN(TestImportPreview)
#include "tst_importpreview.moc"
