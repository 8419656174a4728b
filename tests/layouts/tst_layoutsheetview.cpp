#include "layouts/ui/LayoutSheetView.h"
#include "support/Controls.h"
#include "support/Messages.h"
#include "support/ScriptedPrompt.h"
#include "support/SheetScans.h"
#include "support/TestMain.h"
#include "support/Titles.h"

#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

// A check sheet 200 mm by 90 mm whose city line is pre-printed at 40 mm from
// the left and 20 mm from the top, 50 mm long.
const QSizeF SheetMm(200, 90);
const QRectF CityLineMm(40, 20, 50, 3);

// The leftmost and topmost black pixel of the drawing: the scan's mark.
QPoint markCorner(const QImage &drawn)
{
    QPoint corner(drawn.width(), drawn.height());
    // Every pixel once: a few hundred thousand at this zoom.
    for (int y = 0; y < drawn.height(); ++y)
        for (int x = 0; x < drawn.width(); ++x)
            if (qGray(drawn.pixel(x, y)) < 40) {
                corner.setX(std::min(corner.x(), x));
                corner.setY(std::min(corner.y(), y));
            }
    return corner;
}

QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &bytes)
{
    const QString path = dir.filePath(name);
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write the scan");
    return path;
}

} // namespace

// The sheet of the layout editor: the scan under the boxes at true scale, the
// boxes moved and widened in whole units.
class TestLayoutSheetView : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy)); }

    // The same sheet scanned at 200 and at 300 dpi, chosen through the file
    // dialog: the width comes from the file, and the box of a field placed on
    // the pre-printed line is drawn where the scan shows that line.
    void aScanAtAnyResolutionShowsTheBoxOnItsPlace_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::addColumn<int>("dpi");
        QTest::newRow("png 200 dpi") << QByteArray("png") << 200;
        QTest::newRow("png 300 dpi") << QByteArray("png") << 300;
        QTest::newRow("jpeg 200 dpi") << QByteArray("jpeg") << 200;
        QTest::newRow("jpeg 300 dpi") << QByteArray("jpeg") << 300;
        QTest::newRow("pdf") << QByteArray("pdf") << 300;
    }
    void aScanAtAnyResolutionShowsTheBoxOnItsPlace()
    {
        QFETCH(QByteArray, format);
        QFETCH(int, dpi);
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("foglio.") + QString::fromLatin1(format),
                                       sheetScan(format.constData(), SheetMm, dpi, {CityLineMm}));
        ScriptedPrompt prompt;
        prompt.expectOpenFile(path);
        LayoutSheetView view;
        view.localise();
        view.chooseScan();
        QCOMPARE(prompt.fileRequests().value(0).filter, QStringLiteral("Immagini del foglio|*.png *.jpg *.jpeg *.pdf"));
        QCOMPARE(control<QLineEdit>(&view, "txtLarghezzaFoglio")->text(), QStringLiteral("200.0"));
        QVERIFY(view.scanChanged());
        QCOMPARE(view.scan()->widthMm, 200.0);

        LayoutSheetCanvas *canvas = view.canvas();
        canvas->setSheet(5, 85, 1);
        canvas->setField(LayoutField::Citta, FieldPosition{40, 15, 50});
        // Every scan is drawn at the same true scale: 200 mm at the zoom's pixels.
        QCOMPARE(canvas->width(), qRound(200 * canvas->zoom()) + 16);
        const QRectF box = canvas->fieldRect(LayoutField::Citta);
        QCOMPARE(box.topLeft(), canvas->toPixels({40, 20}));
        QCOMPARE(box.width(), 50 * canvas->zoom());
        // The scan's line is drawn under the box's top left corner, to the pixel.
        canvas->setField(LayoutField::Citta, std::nullopt);
        const QPoint mark = markCorner(canvas->grab().toImage());
        QVERIFY2(std::abs(mark.x() - box.left()) <= 1 && std::abs(mark.y() - box.top()) <= 1,
                 qPrintable(QStringLiteral("mark at %1,%2, box at %3,%4")
                                .arg(mark.x())
                                .arg(mark.y())
                                .arg(box.left())
                                .arg(box.top())));
    }

    // A file without a resolution asks for the width; until a width a sheet
    // can have is typed, the view says so and keeps the focus in its box.
    void aScanWithoutResolutionAsksForTheWidth()
    {
        QTemporaryDir dir;
        const QString path =
            writeFile(dir, QStringLiteral("foglio.png"), withoutResolution(sheetScan("png", SheetMm, 150)));
        ScriptedPrompt prompt;
        prompt.expectOpenFile(path);
        prompt.expectMessage(Expected::RisoluzioneMancante, TitleProgram, MsgIcon::Information);
        LayoutSheetView view;
        view.localise();
        view.show();
        QVERIFY(QTest::qWaitForWindowActive(&view));
        view.chooseScan();
        auto *width = control<QLineEdit>(&view, "txtLarghezzaFoglio");
        QCOMPARE(width->text(), QString());
        QVERIFY(width->hasFocus());
        for (const QString &typed : {QString(), QStringLiteral("9"), QStringLiteral("2001"), QStringLiteral("2O0")}) {
            width->setText(typed);
            prompt.expectMessage(Expected::LarghezzaFoglio, TitleProgram, MsgIcon::Exclamation);
            QVERIFY(!view.checkScanWidth());
        }
        width->clear();
        QTest::keyClicks(width, QStringLiteral("210,5"));
        QVERIFY(view.checkScanWidth());
        QCOMPARE(view.scan()->widthMm, 210.5);
        // The typed width is the scale the drawing follows.
        QCOMPARE(view.canvas()->width(), qRound(210.5 * view.canvas()->zoom()) + 16);
    }

    // A file that is no picture is refused and the scan in force stays.
    void aFileThatIsNoPictureIsRefused()
    {
        QTemporaryDir dir;
        const QString path = writeFile(dir, QStringLiteral("foglio.png"), QByteArray("GIF89a not a png"));
        ScriptedPrompt prompt;
        prompt.expectOpenFile(path);
        prompt.expectMessage(QStringLiteral("Il file scelto non è un'immagine PNG, JPEG o PDF leggibile"), TitleProgram,
                             MsgIcon::Exclamation);
        LayoutSheetView view;
        view.chooseScan();
        QVERIFY(!view.scanChanged());
        QVERIFY(!view.scan());
        QVERIFY(!control<QPushButton>(&view, "cmdTogliImmagine")->isEnabled());
    }

    // A drag ends on the nearest whole unit of the layout, and the right edge
    // widens instead of moving.
    void dragsEndOnWholeUnits_data()
    {
        QTest::addColumn<double>("mmPerUnit");
        QTest::addColumn<double>("dragMm");
        QTest::addColumn<int>("units");
        QTest::newRow("mm, 10") << 1.0 << 10.0 << 10;
        QTest::newRow("mm, 10.25") << 1.0 << 10.25 << 10;
        QTest::newRow("mm, 10.75") << 1.0 << 10.75 << 11;
        QTest::newRow("lines, 10 mm") << 2.12 << 10.0 << 5;
        QTest::newRow("lines, 2 mm") << 2.12 << 2.0 << 1;
        QTest::newRow("lines, 1 mm") << 2.12 << 1.0 << 0;
    }
    void dragsEndOnWholeUnits()
    {
        QFETCH(double, mmPerUnit);
        QFETCH(double, dragMm);
        QFETCH(int, units);
        LayoutSheetCanvas canvas;
        canvas.setUnitMillimetres(mmPerUnit);
        canvas.setSheet(0, 40, 1);
        canvas.setField(LayoutField::Importo, FieldPosition{30, 10, 20});
        QSignalSpy moved(&canvas, &LayoutSheetCanvas::fieldMoved);
        QSignalSpy widened(&canvas, &LayoutSheetCanvas::fieldWidened);
        // Four pixels to the millimetre, so that every drag is whole pixels.
        while (canvas.zoom() < 4)
            canvas.zoomIn();
        QCOMPARE(canvas.zoom(), 4.0);
        const int pixels = qRound(dragMm * canvas.zoom());

        const QPoint start = canvas.fieldRect(LayoutField::Importo).center().toPoint();
        QTest::mousePress(&canvas, Qt::LeftButton, {}, start);
        QTest::mouseMove(&canvas, start + QPoint(pixels, pixels));
        QTest::mouseRelease(&canvas, Qt::LeftButton, {}, start + QPoint(pixels, pixels));
        if (units == 0) {
            QCOMPARE(moved.size(), 0);
        } else {
            QCOMPARE(moved.size(), 1);
            QCOMPARE(moved.last(), (QVariantList{QVariant::fromValue(LayoutField::Importo), 30 + units, 10 + units}));
        }
        QCOMPARE(widened.size(), 0);

        const QRectF box = canvas.fieldRect(LayoutField::Importo);
        const QPoint edge(qRound(box.right()), qRound(box.center().y()));
        QTest::mousePress(&canvas, Qt::LeftButton, {}, edge);
        QTest::mouseMove(&canvas, edge + QPoint(pixels, 0));
        QTest::mouseRelease(&canvas, Qt::LeftButton, {}, edge + QPoint(pixels, 0));
        QCOMPARE(moved.size(), units == 0 ? 0 : 1);
        if (units != 0)
            QCOMPARE(widened.last(), (QVariantList{QVariant::fromValue(LayoutField::Importo), 20 + units}));
    }

    // The keys move the chosen box one unit, ten with Shift, and Ctrl widens
    // it; nothing goes below zero, and no box moves while none is chosen.
    void arrowKeysMoveAndWidenTheChosenBox()
    {
        LayoutSheetCanvas canvas;
        canvas.setField(LayoutField::Data, FieldPosition{112, 12, 14});
        canvas.setField(LayoutField::Anno, FieldPosition{128, 12, 10});
        QSignalSpy moved(&canvas, &LayoutSheetCanvas::fieldMoved);
        QSignalSpy widened(&canvas, &LayoutSheetCanvas::fieldWidened);
        QTest::keyClick(&canvas, Qt::Key_Right);
        QCOMPARE(moved.size(), 0);

        canvas.setSelectedField(LayoutField::Data);
        const auto lastMove = [&moved] { return moved.last().mid(1); };
        QTest::keyClick(&canvas, Qt::Key_Right);
        QCOMPARE(lastMove(), (QVariantList{113, 12}));
        QTest::keyClick(&canvas, Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(lastMove(), (QVariantList{113, 22}));
        QTest::keyClick(&canvas, Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(lastMove(), (QVariantList{103, 22}));
        QTest::keyClick(&canvas, Qt::Key_Up);
        QCOMPARE(lastMove(), (QVariantList{103, 21}));
        QTest::keyClick(&canvas, Qt::Key_Up, Qt::ShiftModifier);
        QTest::keyClick(&canvas, Qt::Key_Up, Qt::ShiftModifier);
        QTest::keyClick(&canvas, Qt::Key_Up, Qt::ShiftModifier);
        QCOMPARE(lastMove(), (QVariantList{103, 0}));
        QCOMPARE(moved.size(), 7);
        QTest::keyClick(&canvas, Qt::Key_Up);
        QCOMPARE(moved.size(), 7); // nowhere to go
        QCOMPARE(moved.last().first().value<LayoutField>(), LayoutField::Data);
        QCOMPARE(widened.size(), 0);

        QTest::keyClick(&canvas, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(widened.last().mid(1), QVariantList{24});
        QTest::keyClick(&canvas, Qt::Key_Left, Qt::ControlModifier);
        QCOMPARE(widened.last().mid(1), QVariantList{23});
        QCOMPARE(moved.size(), 7);
        // The other field stayed where it was.
        QCOMPARE(canvas.fieldRect(LayoutField::Anno).topLeft(), canvas.toPixels({128, 12}));
    }

    // The zoom changes the pixels, never the millimetres.
    void zoomKeepsTheMillimetres()
    {
        LayoutSheetCanvas canvas;
        canvas.setField(LayoutField::Citta, FieldPosition{70, 12, 40});
        const double before = canvas.zoom();
        QTest::keyClick(&canvas, Qt::Key_Plus);
        QVERIFY(canvas.zoom() > before);
        QCOMPARE(canvas.fieldRect(LayoutField::Citta).topLeft(), canvas.toPixels({70, 12}));
        QCOMPARE(canvas.fieldRect(LayoutField::Citta).width(), 40 * canvas.zoom());
        QTest::keyClick(&canvas, Qt::Key_Minus);
        QCOMPARE(canvas.zoom(), before);
    }
};

ASSEGNI_TEST_MAIN(TestLayoutSheetView)
#include "tst_layoutsheetview.moc"
