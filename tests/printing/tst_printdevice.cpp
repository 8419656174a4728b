#include "printing/PaintPrintDevice.h"
#include "printing/PdfPrintDevice.h"
#include "support/Files.h"
#include "support/PdfText.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QPdfWriter>
#include <QTemporaryDir>

namespace {

// Qt writes a PDF page box in whole points: a size comes out within half a point.
constexpr double HalfPointMm = 25.4 / 72 / 2;

} // namespace

class TestPrintDevice : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    QString pdfPath(const char *name) const { return dir.filePath(QString::fromLatin1(name)); }

private Q_SLOTS:
    void pageTakesTheSizeAsked_data()
    {
        QTest::addColumn<double>("widthMm");
        QTest::addColumn<double>("heightMm");
        QTest::newRow("taller than wide") << 300.0 << 367.0;
        QTest::newRow("wider than tall") << 300.0 << 140.0;
        QTest::newRow("longer than A3") << 300.0 << 1000.0;
    }
    void pageTakesTheSizeAsked()
    {
        QFETCH(double, widthMm);
        QFETCH(double, heightMm);
        const QString path = pdfPath("size.pdf");
        {
            PdfPrintDevice device(path);
            device.setPageHeightTwips(heightMm * Twips::PerMm);
            device.setPageWidthTwips(widthMm * Twips::PerMm);
            QCOMPARE(device.pageHeightTwips(), heightMm * Twips::PerMm);
            device.printText(QStringLiteral("x"));
        }
        const PdfContent pdf = readPdf(path);
        QVERIFY(pdf.ok);
        QCOMPARE(pdf.pageCount(), 1);
        QVERIFY2(qAbs(pdf.pageSizes[0].width() - widthMm) <= HalfPointMm,
                 qPrintable(QString::number(pdf.pageSizes[0].width())));
        QVERIFY2(qAbs(pdf.pageSizes[0].height() - heightMm) <= HalfPointMm,
                 qPrintable(QString::number(pdf.pageSizes[0].height())));
    }

    // Each text's top-left corner at its position, its width as measured
    // beforehand, at the size in force when it was printed.
    void textsStandWithTheirTopLeftAtThePosition()
    {
        struct Placed {
            QString text;
            double points, x, y, measured;
        };
        QList<Placed> placed{{QStringLiteral("Bologna"), 8, 70, 12, 0},
                             {QStringLiteral("1.234.567"), 8, 160.5, 297, 0},
                             {QStringLiteral("xxxxxxxxxx"), 10, 0, 0, 0}};
        const QString path = pdfPath("text.pdf");
        {
            PdfPrintDevice device(path);
            device.setPageHeightTwips(300 * Twips::PerMm);
            device.setPageWidthTwips(300 * Twips::PerMm);
            for (Placed &p : placed) {
                device.setFontSize(p.points);
                p.measured = device.textWidth(p.text);
                device.setCurrentX(p.x);
                device.setCurrentY(p.y);
                device.printText(p.text);
            }
            QVERIFY(!device.failed());
        }
        const PdfContent pdf = readPdf(path);
        QVERIFY(pdf.ok);
        for (const Placed &p : placed) {
            const PdfWord w = pdf.find(0, p.text);
            QVERIFY2(w.page == 0, qPrintable(p.text));
            QVERIFY2(qAbs(w.x - p.x) <= 0.1, qPrintable(p.text + u' ' + QString::number(w.x)));
            QVERIFY2(qAbs(w.y - p.y) <= 0.1, qPrintable(p.text + u' ' + QString::number(w.y)));
            QVERIFY2(qAbs(w.width - p.measured) <= 0.1, qPrintable(p.text + u' ' + QString::number(w.width)));
        }
        QVERIFY2(pdf.fontNames.size() == 1 && pdf.fontNames[0].endsWith(QStringLiteral("LiberationSans")),
                 qPrintable(pdf.fontNames.join(u',')));
    }

    // Every sheet of a file is a page of its own size; a document ended before
    // anything was printed on it leaves no page behind.
    void sheetsArePagesAndEmptySheetsLeaveNone()
    {
        const QString path = pdfPath("sheets.pdf");
        {
            PdfPrintDevice device(path);
            device.endDocument();
            for (const double heightMm : {367.0, 200.0}) {
                device.setPageHeightTwips(heightMm * Twips::PerMm);
                device.setPageWidthTwips(300 * Twips::PerMm);
                device.setCurrentX(10);
                device.setCurrentY(10);
                device.printText(QString::number(heightMm));
                device.endDocument();
                device.endDocument();
            }
        }
        const PdfContent pdf = readPdf(path);
        QVERIFY(pdf.ok);
        QCOMPARE(pdf.pageCount(), 2);
        QVERIFY(qAbs(pdf.pageSizes[0].height() - 367) <= HalfPointMm);
        QVERIFY(qAbs(pdf.pageSizes[1].height() - 200) <= HalfPointMm);
        QCOMPARE(pdf.find(0, QStringLiteral("367")).page, 0);
        QCOMPARE(pdf.find(1, QStringLiteral("200")).page, 1);
        // A new sheet starts at its top-left corner, not below the last line.
        QVERIFY(qAbs(pdf.find(1, QStringLiteral("200")).y - 10) <= 0.1);
    }

    // On paper each sheet is a job of its own: ending a sheet completes its
    // job at once, and the next sheet opens a new one instead of a new page.
    void everySheetOnPaperIsItsOwnJob()
    {
        const QString path = pdfPath("job.pdf");
        QPdfWriter writer(path);
        writer.setResolution(1200);
        PaintPrintDevice device(&writer, PaintPrintDevice::SheetMode::SheetPerJob);
        for (const QString &sheet : {QStringLiteral("first"), QStringLiteral("second")}) {
            device.setPageHeightTwips(200 * Twips::PerMm);
            device.setPageWidthTwips(300 * Twips::PerMm);
            device.printText(sheet);
            device.endDocument();
            // Read while the device is still in use: the job is already out.
            const PdfContent pdf = readPdf(path);
            QVERIFY2(pdf.ok, qPrintable(sheet));
            QCOMPARE(pdf.pageCount(), 1);
            QCOMPARE(pdf.words.size(), 1);
            QCOMPARE(pdf.words[0].text, sheet);
        }
        QVERIFY(!device.failed());
    }

    // The file is made beside its name and moved into place whole: until the
    // device finishes, whatever stood there before stays.
    void aFileAppearsWholeWhenFinished()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("whole.pdf"));
        writeFile(path, "the earlier file");
        PdfPrintDevice device(path);
        for (int sheet = 1; sheet <= 3; ++sheet) {
            device.setPageHeightTwips(200 * Twips::PerMm);
            device.setPageWidthTwips(300 * Twips::PerMm);
            device.printText(QStringLiteral("sheet%1").arg(sheet));
            device.endDocument();
            QCOMPARE(contentOf(path), QByteArray("the earlier file"));
        }
        device.finish();
        QVERIFY(!device.failed());
        const PdfContent pdf = readPdf(path);
        QVERIFY(pdf.ok);
        QCOMPARE(pdf.pageCount(), 3);
        QCOMPARE(namesIn(folder.path()), QStringList{QStringLiteral("whole.pdf")});
    }

    // Nothing printed, nothing written: the earlier file stays.
    void nothingPrintedLeavesTheEarlierFile()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("kept.pdf"));
        writeFile(path, "the earlier file");
        {
            PdfPrintDevice device(path);
            device.setPageHeightTwips(200 * Twips::PerMm);
            device.endDocument();
            device.finish();
            QVERIFY(!device.failed());
        }
        QCOMPARE(contentOf(path), QByteArray("the earlier file"));
        QCOMPARE(namesIn(folder.path()), QStringList{QStringLiteral("kept.pdf")});
    }

    void aFileThatCannotBeWrittenFails()
    {
        const QString path = dir.filePath(QStringLiteral("missing/folder/x.pdf"));
        PdfPrintDevice device(path);
        QVERIFY(!device.failed());
        device.printText(QStringLiteral("x"));
        QVERIFY(device.failed());
        QCOMPARE(device.outputFile(), path);
    }
};

ASSEGNI_TEST_MAIN(TestPrintDevice)
#include "tst_printdevice.moc"
