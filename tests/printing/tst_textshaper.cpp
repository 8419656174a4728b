#include "printing/PaintPrintDevice.h"
#include "printing/PdfPrintDevice.h"
#include "shell/TextShaper.h"
#include "support/TestMain.h"

#include <memory>

class TestTextShaper : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // The texts every check repeats (the city, the signature) stay shaped
    // for the whole run, however many other texts pass between them; a text
    // not met again is let go, so the texts kept do not grow with the run.
    void repeatedTextsStayAndTheOthersGo()
    {
        detail::MeasuringWriterHolder writer;
        TextShaper shaper(writer.writer.get(), PaintPrintDevice::checkFont(8));
        const std::shared_ptr<const TextShaper::Shaped> city = shaper.shaped(QStringLiteral("Bologna"));
        const std::weak_ptr<const TextShaper::Shaped> once = shaper.shaped(QStringLiteral("Fattura 1"));
        // A run of checks: the city on each, then ten texts of its own.
        for (int check = 0; check < 1000; ++check) {
            QCOMPARE(shaper.shaped(QStringLiteral("Bologna")).get(), city.get());
            for (int field = 0; field < 10; ++field)
                shaper.shaped(QStringLiteral("Testo %1 %2").arg(check).arg(field));
        }
        QVERIFY(once.expired());
        // A cut of the repeated text stays too, as a text of its own.
        const double bolo = shaper.textWidth(QStringLiteral("Bolo")) + 1e-9;
        const qsizetype n = shaper.fittingLength(QStringLiteral("Bologna"), bolo);
        QCOMPARE(n, 4);
        const TextShaper::Shaped *cut = shaper.shaped(QStringLiteral("Bolo")).get();
        for (int check = 0; check < 200; ++check) {
            QCOMPARE(shaper.fittingLength(QStringLiteral("Bologna"), bolo), n);
            QCOMPARE(shaper.shaped(QStringLiteral("Bolo")).get(), cut);
            for (int field = 0; field < 10; ++field)
                shaper.shaped(QStringLiteral("Altro %1 %2").arg(check).arg(field));
        }
    }

    // The width of every beginning of a text, as the fitting reads it, is
    // the width of that beginning measured on its own; a change of size
    // measures anew.
    void beginningsAreAsWideAsMeasuredAlone()
    {
        detail::MeasuringWriterHolder writer;
        TextShaper shaper(writer.writer.get(), PaintPrintDevice::checkFont(8));
        const QString text = QStringLiteral("AVATAR Tyre WAVE, Città");
        for (const double points : {8.0, 10.0, 8.0}) {
            shaper.setPointSize(points);
            for (qsizetype n = 1; n <= text.size(); ++n) {
                const QString beginning = text.left(n);
                TextShaper alone(writer.writer.get(), PaintPrintDevice::checkFont(8));
                alone.setPointSize(points);
                const double width = alone.textWidth(beginning);
                // A field as wide as the beginning, give or take the rounding
                // of millimetres to the device's dots.
                QCOMPARE(shaper.fittingLength(text, width + 1e-9), n);
                if (n < text.size() && alone.textWidth(text.left(n + 1)) > width + 1e-6)
                    QVERIFY2(shaper.fittingLength(text, width - 1e-3) < n, qPrintable(beginning));
            }
        }
    }
};

ASSEGNI_TEST_MAIN(TestTextShaper)
#include "tst_textshaper.moc"
