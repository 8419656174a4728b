/*
 * Drives the store of sheet scans against a real temporary archive, then the reading of a scan's
 * own width from its file. The archive tests add layouts through TempArchive and reach the same
 * archive through an ArchiveConnection on its path, so the keys TempArchive returns are the ones
 * the scans are stored under. Results are judged by the status of the store's calls, by whether
 * the scans' table exists, and in places by a plain query on its rows. The last tests need no
 * archive: they make files in memory and ask SheetScan for format and width.
 */
#include "archive/ArchiveConnection.h"
#include "archive/ArchiveSetup.h"
#include "archive/Schema.h"
#include "layouts/LayoutImageStore.h"
#include "layouts/LayoutStore.h"
#include "printing/CheckRun.h"
#include "shell/AppState.h"
#include "shell/Texts.h"
#include "support/PdfText.h"
#include "support/ScriptedPrompt.h"
#include "support/SheetScans.h"
#include "support/TempArchive.h"
#include "support/TestMain.h"
#include "support/Titles.h"

#include <QFile>

namespace {

// The picture is 50.8 mm wide at 200 dpi, so 2 inches and 400 pixels, while the width recorded
// beside it is 203.2 mm. The two differ, so the recorded width is a value of its own and not the
// one the file carries.
LayoutImage sampleImage()
{
    return {sheetScan("png", {50.8, 25.4}, 200), QStringLiteral("png"), 203.2};
}

} // namespace

// Sheet scans kept in a table of their own, which older archives do not have.
class TestLayoutImageStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // An archive of the three tables alone has no scans: reads find none,
    // removals have nothing to do, and the first store makes the table.
    void anArchiveWithoutTheTableHasNoScans()
    {
        TempArchive a;
        const qint32 key = a.addLayout(TempArchive::sampleLayout(QStringLiteral("Primo")));
        ArchiveConnection archive(a.path());
        QCOMPARE(LayoutImageStore::load(archive, key).status(), StoreStatus::NotFound);
        QVERIFY(LayoutImageStore::remove(archive, key).isDone());
        // A removal that finds nothing must not create the table as a side effect; the same is
        // checked again after a whole layout is deleted.
        QVERIFY(!archive.hasTable(LayoutImageStore::Table));
        QVERIFY(LayoutStore::removeByDescription(archive, QStringLiteral("Primo")).isDone());
        QVERIFY(!archive.hasTable(LayoutImageStore::Table));

        // The first layout is gone by now, so the scan needs a second one to belong to.
        const qint32 second = a.addLayout(TempArchive::sampleLayout(QStringLiteral("Secondo")));
        QVERIFY(LayoutImageStore::store(archive, second, sampleImage()).isDone());
        QVERIFY(archive.hasTable(LayoutImageStore::Table));
        const StoreResult<LayoutImage> read = LayoutImageStore::load(archive, second);
        QVERIFY(read.isDone());
        QCOMPARE(read.value(), sampleImage());
        // 50.8 mm is 2 inches, and 2 times 200 dpi gives 400 pixels: the stored bytes still decode
        // to the picture that was drawn.
        QCOMPARE(read.value().picture().width(), 400);
    }

    // The scans are no part of what an archive must have: one without their
    // table links and prints as it always has, and neither makes the table;
    // a scan stored never reaches the paper.
    void archivesWithoutScansLinkAndPrintAsBefore()
    {
        FILE_ARCHIVE_ONLY("a copy of the archive file, linked through the file dialog");
        TempArchive a;
        const LayoutRecord layout = TempArchive::sampleLayout(QStringLiteral("Primo"));
        const qint32 key = a.addLayout(layout);
        const QString other = a.filePath(QStringLiteral("altro.mdb"));
        // Copied after the layout is added, so `key` names the same layout in both files.
        QVERIFY(QFile::copy(a.path(), other));
        // Opens a connection of its own and closes it on return, so that none stays open on the
        // copy while the program links or prints.
        const auto hasScans = [](const QString &path) {
            ArchiveConnection archive(path);
            return archive.hasTable(LayoutImageStore::Table);
        };
        {
            ScriptedPrompt prompt;
            // The answer has to be scripted before the call that opens the dialog. The block ends
            // the script before the next prompt is made.
            prompt.expectOpenFile(other);
            QString dialogName;
            QVERIFY(ArchiveSetup::linkArchive(dialogName));
            QCOMPARE(AppState::databasePath, other);
        }
        // Prints the mask of the layout to a PDF of the given name and reads it back. Each run
        // needs its own name, since the two results are compared afterwards.
        const auto maskPdf = [&](const QString &name) {
            ScriptedPrompt prompt;
            const QString pdf = a.filePath(name);
            prompt.expectPrinter(pdf);
            // QCOMPARE leaves its function with a bare return, which a lambda returning PdfContent
            // cannot have, hence the inner one returning nothing. A failed check leaves only that
            // inner lambda; readPdf still runs.
            [&] { QCOMPARE(printMask(layout.descrizione, key).outcome, RunOutcome::Printed); }();
            return readPdf(pdf);
        };
        const PdfContent plain = maskPdf(QStringLiteral("senza.pdf"));
        QVERIFY(plain.ok);
        // Linking and printing have both happened by now, and neither may have made the table.
        QVERIFY(!hasScans(other));

        {
            // The scan goes into the linked copy, not into the first archive, and the connection
            // closes before the second print.
            ArchiveConnection archive(other);
            QVERIFY(LayoutImageStore::store(archive, key, sampleImage()).isDone());
        }
        const PdfContent withScan = maskPdf(QStringLiteral("con.pdf"));
        QVERIFY(withScan.ok);
        QCOMPARE(withScan.pageSizes, plain.pageSizes);
        // The counts come first: a mismatch ends the test here, so the index below is valid in
        // both lists.
        QCOMPARE(withScan.words.size(), plain.words.size());
        for (qsizetype i = 0; i < plain.words.size(); ++i) {
            QCOMPARE(withScan.words[i].text, plain.words[i].text);
            QCOMPARE(withScan.words[i].x, plain.words[i].x);
            QCOMPARE(withScan.words[i].y, plain.words[i].y);
        }
        // And an archive holding scans still links.
        {
            ScriptedPrompt prompt;
            prompt.expectOpenFile(other);
            QString dialogName;
            QVERIFY(ArchiveSetup::linkArchive(dialogName));
        }
    }

    // Replacing the layouts' table takes the scans with it: the new table
    // numbers its layouts afresh, and none may find an old scan.
    void replacingTheLayoutsTakesTheScans()
    {
        TempArchive a;
        const qint32 key = a.addLayout(TempArchive::sampleLayout(QStringLiteral("Primo")));
        {
            ArchiveConnection archive(a.path());
            QVERIFY(LayoutImageStore::store(archive, key, sampleImage()).isDone());
        }
        // The question is put together from the program's own texts, with the table's name between
        // them.
        const QString replaceQuestion = Texts::get(Text::TabellaEsistente) + QStringLiteral(" 'TipiAssegni' ") +
                                        Texts::get(Text::TabellaSostituita);
        ScriptedPrompt prompt;
        // Two questions are expected, in this order: the first call below is answered No, the
        // second Yes.
        prompt.expectMessage(replaceQuestion, TitleProgram, MsgIcon::None, MsgButtons::YesNoDefaultNo, MsgAnswer::No);
        prompt.expectMessage(replaceQuestion, TitleProgram, MsgIcon::None, MsgButtons::YesNoDefaultNo, MsgAnswer::Yes);
        ArchiveConnection archive(a.path());
        // The call succeeds after a No as well, so its result does not tell whether the table was
        // replaced. Whether the scans' table is still there does.
        QVERIFY(CreateLayoutTable(archive));
        QVERIFY(archive.hasTable(LayoutImageStore::Table));
        QVERIFY(CreateLayoutTable(archive));
        QVERIFY(!archive.hasTable(LayoutImageStore::Table));
        // Since numbering starts afresh, this layout can get the number the old one had; a scan
        // left behind under that number would then appear as its own.
        const qint32 again = a.addLayout(TempArchive::sampleLayout(QStringLiteral("Nuovo")));
        QCOMPARE(LayoutImageStore::load(archive, again).status(), StoreStatus::NotFound);
    }

    // A second store replaces the scan; a layout without one has no row.
    void aScanIsReplacedAndOtherLayoutsHaveNone()
    {
        TempArchive a;
        const qint32 first = a.addLayout(TempArchive::sampleLayout(QStringLiteral("Primo")));
        const qint32 second = a.addLayout(TempArchive::sampleLayout(QStringLiteral("Secondo")));
        ArchiveConnection archive(a.path());
        QVERIFY(LayoutImageStore::store(archive, first, sampleImage()).isDone());
        // Differs from the first scan in bytes, format and width alike, so that a replacement
        // leaving one of them behind would show in the comparison.
        const LayoutImage jpeg{sheetScan("jpeg", {50.8, 25.4}, 150), QStringLiteral("jpeg"), 50.8};
        QVERIFY(LayoutImageStore::store(archive, first, jpeg).isDone());
        QCOMPARE(LayoutImageStore::load(archive, first).value(), jpeg);
        QCOMPARE(LayoutImageStore::load(archive, second).status(), StoreStatus::NotFound);
        // One row for two stores: the second took the place of the first instead of adding to it,
        // and the layout without a scan left no row.
        QCOMPARE(a.column(QStringLiteral("SELECT Modulo FROM ImmaginiModuli")), QVariantList{first});
    }

    // Deleting a layout takes its scan with it, and only its own.
    void theScanGoesWithItsLayout()
    {
        TempArchive a;
        const qint32 first = a.addLayout(TempArchive::sampleLayout(QStringLiteral("Primo")));
        const qint32 second = a.addLayout(TempArchive::sampleLayout(QStringLiteral("Secondo")));
        ArchiveConnection archive(a.path());
        QVERIFY(LayoutImageStore::store(archive, first, sampleImage()).isDone());
        QVERIFY(LayoutImageStore::store(archive, second, sampleImage()).isDone());
        // The layout was stored as "Primo": descriptions match without regard to case, and the
        // scan has to follow the same match.
        QVERIFY(LayoutStore::removeByDescription(archive, QStringLiteral("PRIMO")).isDone());
        QCOMPARE(a.column(QStringLiteral("SELECT Modulo FROM ImmaginiModuli")), QVariantList{second});
    }

    // A row no scan can be is a bad value, not a picture; what cannot be read
    // back is never written.
    void valuesThatAreNoScanAreRefused_data()
    {
        // The columns are QVariant so that a row can carry a wrong type as well as a wrong value.
        // Each row below spoils one of the three and keeps the other two good, so the refusal can
        // only come from that one.
        QTest::addColumn<QVariant>("bytes");
        QTest::addColumn<QVariant>("format");
        QTest::addColumn<QVariant>("width");
        const QByteArray png = sampleImage().bytes;
        QTest::newRow("format unknown") << QVariant(png) << QVariant(QStringLiteral("gif")) << QVariant(200.0);
        QTest::newRow("bytes as text") << QVariant(QStringLiteral("abc")) << QVariant(QStringLiteral("png"))
                                       << QVariant(200.0);
        QTest::newRow("width as text") << QVariant(png) << QVariant(QStringLiteral("png"))
                                       << QVariant(QStringLiteral("200"));
        QTest::newRow("width zero") << QVariant(png) << QVariant(QStringLiteral("png")) << QVariant(0.0);
        QTest::newRow("width negative") << QVariant(png) << QVariant(QStringLiteral("png")) << QVariant(-210.0);
        QTest::newRow("width beyond a sheet") << QVariant(png) << QVariant(QStringLiteral("png")) << QVariant(1e9);
    }
    void valuesThatAreNoScanAreRefused()
    {
        QFETCH(QVariant, bytes);
        QFETCH(QVariant, format);
        QFETCH(QVariant, width);
        TempArchive a;
        const qint32 key = a.addLayout(TempArchive::sampleLayout(QStringLiteral("Primo")));
        // Without types, as another program may have made it; a server's
        // columns have types, those of the values another program wrote.
        const auto typeOf = [](const QVariant &v) {
            return v.typeId() == QMetaType::QByteArray ? QStringLiteral("bytea")
                   : v.typeId() == QMetaType::Double   ? QStringLiteral("double precision")
                                                       : QStringLiteral("text");
        };
        a.exec(a.onServer()
                   ? QStringLiteral("CREATE TABLE ImmaginiModuli (Modulo integer PRIMARY KEY, Immagine %1, "
                                    "Formato %2, LarghezzaMm %3)")
                         .arg(typeOf(bytes), typeOf(format), typeOf(width))
                   : QStringLiteral(
                         "CREATE TABLE ImmaginiModuli (Modulo INTEGER PRIMARY KEY, Immagine, Formato, LarghezzaMm)"));
        // Written by plain SQL, since the store itself would turn such values down.
        a.exec(QStringLiteral("INSERT INTO ImmaginiModuli VALUES (?, ?, ?, ?)"), {key, bytes, format, width});
        ArchiveConnection archive(a.path());
        const StoreResult<LayoutImage> read = LayoutImageStore::load(archive, key);
        QVERIFY(read.isFailed());
        QCOMPARE(read.failure(), StoreFailure::BadValue);

        // A LayoutImage holds its bytes as QByteArray and its width as double, so the two rows
        // with text in their place cannot be put to the store. The other four can: the unknown
        // format and the widths 0, -210 and 1e9.
        if (bytes.typeId() == QMetaType::QByteArray && width.typeId() == QMetaType::Double) {
            const LayoutImage bad{bytes.toByteArray(), format.toString(), width.toDouble()};
            QVERIFY(LayoutImageStore::store(archive, key, bad).isFailed());
        }
    }

    // The scale a file carries: the same sheet at 200 and at 300 dpi is the
    // same width; a file without a resolution gives none.
    void theWidthComesFromTheFilesResolution_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<int>("dpi");
        QTest::addColumn<double>("widthMm");
        // 203.2 mm is 8 inches: 1600 pixels at 200 dpi, 2400 at 300, and 576 points for the PDF at
        // 72.
        QTest::newRow("png 200 dpi") << QByteArray("png") << 200 << 203.2;
        QTest::newRow("png 300 dpi") << QByteArray("png") << 300 << 203.2;
        QTest::newRow("jpeg 200 dpi") << QByteArray("jpeg") << 200 << 203.2;
        QTest::newRow("jpeg 300 dpi") << QByteArray("jpeg") << 300 << 203.2;
        QTest::newRow("pdf") << QByteArray("pdf") << 72 << 203.2;
    }
    void theWidthComesFromTheFilesResolution()
    {
        QFETCH(QByteArray, format);
        QFETCH(int, dpi);
        QFETCH(double, widthMm);
        const QByteArray bytes = sheetScan(format.constData(), {widthMm, 90}, dpi);
        QCOMPARE(SheetScan::formatOf(bytes), QString::fromLatin1(format));
        const std::optional<double> width = SheetScan::ownWidthMm(bytes, SheetScan::formatOf(bytes));
        // Checked before the value is used below, because an empty optional must not be
        // dereferenced.
        QVERIFY(width);
        // The tolerance takes up rounding in the resolution a file stores. A wrong resolution
        // falls far outside it: 2400 pixels read at 200 dpi would give 304.8 mm.
        QVERIFY2(std::abs(*width - widthMm) < 0.2, qPrintable(QString::number(*width)));
    }

    void aFileWithoutResolutionOrOfAnotherKindGivesNoWidth()
    {
        // A JFIF header whose density is only an aspect ratio.
        QByteArray jpeg = sheetScan("jpeg", {100, 50}, 200);
        // The length is given because the name ends in a zero byte, at which a plain C string
        // would stop.
        const qsizetype app0 = jpeg.indexOf(QByteArray("JFIF\0", 5));
        QVERIFY(app0 > 0);
        // The name takes 5 bytes and the version 2, so offset 7 is the unit of the density; zero
        // there means no unit.
        jpeg[app0 + 7] = 0;
        QCOMPARE(SheetScan::ownWidthMm(jpeg, QStringLiteral("jpeg")), std::nullopt);
        // A PNG without its pHYs chunk, and one cut before its picture data.
        const QByteArray png = sheetScan("png", {100, 50}, 200);
        // The untouched file does give a width, so the missing result below is due to the chunk
        // taken out.
        QVERIFY(SheetScan::ownWidthMm(png, QStringLiteral("png")));
        QCOMPARE(SheetScan::ownWidthMm(withoutResolution(png), QStringLiteral("png")), std::nullopt);
        // Twenty bytes end inside the header chunk: 8 of signature, 4 of length, 4 of type and the
        // 4 of the width in pixels.
        QCOMPARE(SheetScan::ownWidthMm(png.left(20), QStringLiteral("png")), std::nullopt);
        // A real picture format is still answered with an empty name when it is not one of those
        // accepted, just as no bytes at all are.
        QCOMPARE(SheetScan::formatOf(QByteArray("GIF89a")), QString());
        QCOMPARE(SheetScan::formatOf(QByteArray()), QString());
    }
};

ASSEGNI_TEST_MAIN(TestLayoutImageStore)
#include "tst_layoutimagestore.moc"
