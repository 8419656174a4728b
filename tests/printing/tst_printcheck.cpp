/*
 * Prints checks to real PDF files and reads the words back with their places in millimetres, to
 * test positions, page heights, warnings and the fitting of texts and amounts to a field's width.
 * A test prints or measures on the device opened by init(), then finishPdf() closes it and returns
 * the content. Whatever is asked of the device has to be asked before that. The language and the
 * default locale are global, so init() sets them again for each test, and a ScriptedPrompt holds
 * the messages a test expects.
 */
#include "printing/CheckPrinting.h"
#include "printing/PdfPrintDevice.h"
#include "shell/AppState.h"
#include "support/Messages.h"
#include "support/PdfText.h"
#include "support/ScriptedPrompt.h"
#include "support/TempArchive.h"
#include "support/TestMain.h"
#include "support/Titles.h"

#include <QHash>
#include <QTemporaryDir>
#include <memory>

namespace {

// Half a PDF point in millimetres, about 0.176: an inch is 25.4 mm or 72 points. It is the
// tolerance for page sizes, which may be rounded to whole points in the file.
constexpr double HalfPointMm = 25.4 / 72 / 2;

// Goes through fromRecord() like a stored layout, and returns a new value each time, so a test can
// change its copy freely.
PrintLayout sampleLayout()
{
    return PrintLayout::fromRecord(TempArchive::sampleLayout(QStringLiteral("Sample")));
}

// A text per field that names the field and the check: "F4P2".
CheckTexts labelled(qint32 position)
{
    // No two fields or positions share a label, so a word found in the PDF tells which field of
    // which check it is. The labels hold no blanks and read back as one word each, which lets the
    // tests count words as fields.
    CheckTexts t;
    for (int i = 0; i < LayoutFieldCount; ++i)
        t[i] = QStringLiteral("F%1P%2").arg(i).arg(position);
    return t;
}

// A PDF device that counts what it measures.
class CountingDevice : public PdfPrintDevice {
public:
    using PdfPrintDevice::PdfPrintDevice;
    // Adds up the characters handed over, not the calls, so one long measurement weighs as much as
    // many short ones. Calls made by the test itself are counted too.
    double textWidth(const QString &text) override
    {
        characters += text.size();
        return PdfPrintDevice::textWidth(text);
    }
    // Runs on until the test sets it back to 0.
    qint64 characters = 0;
};

QString describe(const PdfWord &w)
{
    return QStringLiteral("%1 at %2, %3").arg(w.text).arg(w.x).arg(w.y);
}

} // namespace

class TestPrintCheck : public QObject {
    Q_OBJECT
    QTemporaryDir dir;
    // The file of the running test. The rows of a data-driven test share one name and so write the
    // same file one after the other.
    QString path;
    std::unique_ptr<PdfPrintDevice> device;

    // Destroys the device first so that the file is finished before it is read. The device is null
    // afterwards: page heights and text widths have to be taken earlier.
    PdfContent finishPdf()
    {
        device.reset();
        return readPdf(path);
    }

    // Looks on the first page and allows 0.1 mm each way. A failing QVERIFY2 returns from this
    // helper only, so the calling test goes on, though it is marked as failed.
    void verifyAt(const PdfContent &pdf, const QString &text, double x, double y)
    {
        const PdfWord w = pdf.find(0, text);
        QVERIFY2(w.page == 0, qPrintable(text + QStringLiteral(" not printed")));
        QVERIFY2(qAbs(w.x - x) <= 0.1 && qAbs(w.y - y) <= 0.1,
                 qPrintable(describe(w) + QStringLiteral(", expected %1, %2").arg(x).arg(y)));
    }

private Q_SLOTS:
    void init()
    {
        path = dir.filePath(QStringLiteral("%1.pdf").arg(QString::fromLatin1(QTest::currentTestFunction())));
        device = std::make_unique<PdfPrintDevice>(path);
        // Other tests switch the language and the locale, and both change the texts and the
        // decimal mark. Setting them here keeps the tests independent of their order.
        AppState::linguaCorrente = AppState::Italian;
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
    }
    // Closes the device of a test that only measures. After finishPdf() there is nothing left to
    // close.
    void cleanup() { device.reset(); }

    void toMillimetres_data()
    {
        QTest::addColumn<qint32>("length");
        // The rows cast the unit to qint16 because QTest compares the type streamed in with the
        // type of its column, and a plain int would not match.
        QTest::addColumn<qint16>("unit");
        QTest::addColumn<qint32>("mm");
        QTest::newRow("millimetres stay") << 85 << qint16(0) << 85;
        QTest::newRow("10 lines round down") << 10 << qint16(1) << 21;
        QTest::newRow("25 lines round up") << 25 << qint16(1) << 53;
        QTest::newRow("40 lines") << 40 << qint16(1) << 85;
        // Only unit 0 means millimetres. Unit 4 is converted like unit 1, so 7 gives 15 and not 7.
        QTest::newRow("any other unit is lines") << 7 << qint16(4) << 15;
        QTest::newRow("negative lines") << -10 << qint16(1) << -21;
        // A line is longer than 2 mm, so this length would come to more than a qint32 holds. The
        // result stops at the largest value instead of wrapping round to a negative one.
        QTest::newRow("the longest length stays in range") << 2147483647 << qint16(1) << 2147483647;
    }
    void toMillimetres()
    {
        QFETCH(qint32, length);
        QFETCH(qint16, unit);
        QFETCH(qint32, mm);
        QCOMPARE(ToMillimetres(length, unit), mm);
    }

    void layoutInLinesConvertsEveryLengthButTheCount()
    {
        // The unit is text in the record. Converted as lengths, the 3 checks per sheet would come
        // out as about 6 and the 2 year digits as about 4, so those two have to pass through
        // unchanged, while 40 lines become 85 mm and 10 become 21.
        LayoutRecord r;
        r.unitaMisura = QStringLiteral("1");
        r.numeroAssegni = 3;
        r.altezzaAssegno = 40;
        r.pretestata = 10;
        r.tipoAnno = 2;
        r.field(LayoutField::BisCausa) = {10, 25, 20};
        const PrintLayout p = PrintLayout::fromRecord(r);
        QCOMPARE(p.checksPerSheet, 3);
        QCOMPARE(p.checkHeight, 85);
        QCOMPARE(p.headerHeight, 21);
        QCOMPARE(p.yearDigits, qint16(2));
        QCOMPARE(p.field(LayoutField::BisCausa), (FieldPosition{21, 53, 42}));
    }

    void fieldsStandAtTheirPlaces_data()
    {
        QTest::addColumn<bool>("headerFlag");
        QTest::newRow("below the header strip") << true;
        QTest::newRow("header strip gone") << false;
    }
    // Checks at positions 1, 2 and 3 of a sheet: every field at its X and at
    // Y + (position - 1) x check height, plus the header while the flag is set.
    void fieldsStandAtTheirPlaces()
    {
        QFETCH(bool, headerFlag);
        PrintLayout layout = sampleLayout();
        // The three calls share one page: only the position moves on, and the flag stays as the
        // row gave it.
        for (SheetPlace place{1, headerFlag}; place.position <= 3; ++place.position)
            PrintCheck(*device, layout, place, labelled(place.position));
        const PdfContent pdf = finishPdf();
        QVERIFY(pdf.ok);
        QCOMPARE(pdf.pageCount(), 1);
        // The height of the sample layout's header strip, 12 mm, or nothing when the flag is off.
        const int header = headerFlag ? 12 : 0;
        for (int p = 1; p <= 3; ++p)
            for (int i = 0; i < LayoutFieldCount; ++i) {
                const FieldPosition &f = layout.fields[i];
                // For example, the city has Y 12 in the layout. On the third check with the header
                // it is expected at 12 + 2 x 85 + 12 = 194 mm, and without the header at 182.
                verifyAt(pdf, labelled(p)[i], f.x, f.y + (p - 1) * 85 + header);
            }
        // Three checks of 11 fields. The total catches a field printed twice or a stray word,
        // which looking up the labels one by one would miss.
        QCOMPARE(pdf.words.size(), 33);
    }

    // The signature and the counterfoil fields at 0, 0 are left out; the
    // check's own fields are printed wherever they stand.
    void optionalFieldsAtTheOriginAreNotPrinted()
    {
        PrintLayout layout = sampleLayout();
        layout.fields[int(LayoutField::Citta)] = {0, 0, 40};
        // Only X is 0 here. A field counts as left out when both X and Y are 0, so the signature
        // is still printed, as F6P1.
        layout.fields[int(LayoutField::Firma)] = {0, 40, 45};
        for (LayoutField f :
             {LayoutField::BisData, LayoutField::BisImporto, LayoutField::BisIntestazione, LayoutField::BisCausa})
            layout.fields[int(f)] = {0, 0, 45};
        // The flag is off so that the header strip does not move the fields away from the 0 and 40
        // checked below.
        PrintCheck(*device, layout, SheetPlace{1, false}, labelled(1));
        const PdfContent pdf = finishPdf();
        verifyAt(pdf, QStringLiteral("F0P1"), 0, 0);
        verifyAt(pdf, QStringLiteral("F6P1"), 0, 40);
        // Of the 11 fields the four counterfoil ones are missing. The city stays, although it
        // stands at the same origin.
        QCOMPARE(pdf.words.size(), 7);
    }

    void pageSizeFollowsTheLayout_data()
    {
        QTest::addColumn<qint32>("checks");
        QTest::addColumn<qint32>("height");
        QTest::addColumn<qint32>("header");
        QTest::addColumn<bool>("headerFlag");
        QTest::addColumn<double>("pageHeightMm");
        // The page is as high as its checks and the header together, plus 100 mm: 3 x 85 + 12 +
        // 100 = 367.
        QTest::newRow("three checks and a header") << 3 << 85 << 12 << true << 367.0;
        // The flag moves the fields but not the end of the page: the 12 mm are counted in its
        // height all the same.
        QTest::newRow("header counted without the flag") << 3 << 85 << 12 << false << 367.0;
        // 1 x 30 + 0 + 100 = 130 mm, less than the width of 300. The page has to keep its sides as
        // they are and not be turned round.
        QTest::newRow("wider than tall") << 1 << 30 << 0 << true << 130.0;
    }
    void pageSizeFollowsTheLayout()
    {
        QFETCH(qint32, checks);
        QFETCH(qint32, height);
        QFETCH(qint32, header);
        QFETCH(bool, headerFlag);
        QFETCH(double, pageHeightMm);
        PrintLayout layout = sampleLayout();
        layout.checksPerSheet = checks;
        layout.checkHeight = height;
        layout.headerHeight = header;
        // Brings the fields inside the first check, so that none of them ends up below the
        // shortest page.
        for (FieldPosition &f : layout.fields)
            f.y = 5;
        PrintCheck(*device, layout, SheetPlace{1, headerFlag}, labelled(1));
        // Read from the device while it still exists; the next line closes it.
        QCOMPARE(device->pageHeightTwips(), pageHeightMm * Twips::PerMm);
        const PdfContent pdf = finishPdf();
        QCOMPARE(pdf.pageCount(), 1);
        QVERIFY(qAbs(pdf.pageSizes[0].width() - 300) <= HalfPointMm);
        QVERIFY(qAbs(pdf.pageSizes[0].height() - pageHeightMm) <= HalfPointMm);
    }

    void sheetBeyondTheDevice_data()
    {
        QTest::addColumn<qint32>("checks");
        QTest::addColumn<qint32>("height");
        QTest::addColumn<qint32>("header");
        QTest::addColumn<double>("pageHeightMm");
        QTest::addColumn<QString>("centimetres");
        // -3 x 85 + 12 + 100 is -143, which is no height for a page, so the page gets 100 mm. The
        // next row comes to exactly 0 and is treated the same. The warning gives this as "10,", in
        // centimetres and with the decimal mark kept.
        QTest::newRow("negative checks per sheet") << -3 << 85 << 12 << 100.0 << QStringLiteral("10,");
        QTest::newRow("no height at all") << 0 << 85 << -100 << 100.0 << QStringLiteral("10,");
        // 9999 x 9999 mm is far above 5080, the greatest height a page gets here. That is 200
        // inches, or 14400 points.
        QTest::newRow("taller than a PDF page") << 9999 << 9999 << 0 << 5080.0 << QStringLiteral("508,");
        QTest::newRow("the tallest layout") << 32767 << 32767 << 32767 << 5080.0 << QStringLiteral("508,");
    }
    // A sheet the device cannot make: the warning gives the height the page
    // gets, the page is made at it, and what fits on it is printed.
    void sheetBeyondTheDevice()
    {
        QFETCH(qint32, checks);
        QFETCH(qint32, height);
        QFETCH(qint32, header);
        QFETCH(double, pageHeightMm);
        QFETCH(QString, centimetres);
        ScriptedPrompt prompt;
        prompt.expectMessage(Expected::beyondSheet(1, centimetres), TitleMain, MsgIcon::Exclamation);
        PrintLayout layout = sampleLayout();
        layout.checksPerSheet = checks;
        layout.checkHeight = height;
        layout.headerHeight = header;
        for (FieldPosition &f : layout.fields)
            f.y = 5;
        // False tells that the sheet could not be made as the layout asks, not that printing
        // failed: all the fields are on the page below. At position 1 and without the flag neither
        // the check height nor the header enters into Y, so the fields stay at 5 mm even with a
        // header of -100.
        QVERIFY(!PrintCheck(*device, layout, SheetPlace{1, false}, labelled(1)));
        QCOMPARE(device->pageHeightTwips(), pageHeightMm * Twips::PerMm);
        const PdfContent pdf = finishPdf();
        QCOMPARE(pdf.pageCount(), 1);
        QVERIFY2(qAbs(pdf.pageSizes[0].height() - pageHeightMm) <= HalfPointMm,
                 qPrintable(QString::number(pdf.pageSizes[0].height())));
        QCOMPARE(pdf.words.size(), LayoutFieldCount);
    }

    // As tall as a PDF page may be: no warning.
    void sheetAsTallAsThePdfTakes()
    {
        PrintLayout layout = sampleLayout();
        // 2 x 2490 + 0 + 100 is exactly 5080, so the limit itself still counts as a height the
        // device can make.
        layout.checksPerSheet = 2;
        layout.checkHeight = 2490;
        layout.headerHeight = 0;
        QVERIFY(PrintCheck(*device, layout, SheetPlace{}, labelled(1)));
        QCOMPARE(device->pageHeightTwips(), 5080 * Twips::PerMm);
    }

    void sheetLengthWarning_data()
    {
        QTest::addColumn<bool>("english");
        QTest::addColumn<qint32>("checks");
        QTest::addColumn<qint32>("height");
        QTest::addColumn<qint32>("header");
        QTest::addColumn<qint32>("position");
        QTest::addColumn<QString>("message");
        // The page is 3 x 85 + 12 + 100 = 367 mm high, given as 36,7 cm. The sixth check starts at
        // 5 x 85 + 12 = 437 mm, already below its end.
        QTest::newRow("tenths of a centimetre")
            << false << 3 << 85 << 12 << 6 << Expected::beyondSheet(6, QStringLiteral("36,7"));
        QTest::newRow("english texts and decimal point")
            << true << 3 << 85 << 12 << 6
            << QStringLiteral("Your attention please! The check # 6 has not been printed because is over the maximum "
                              "length of the sheet managed by you printer: 36.7 cm");
    }
    // A check below the page: the warning names its position and the page
    // height; nothing of it is printed, and the pointer is normal meanwhile.
    void sheetLengthWarning()
    {
        QFETCH(bool, english);
        QFETCH(qint32, checks);
        QFETCH(qint32, height);
        QFETCH(qint32, header);
        QFETCH(qint32, position);
        QFETCH(QString, message);
        // The words of the message follow linguaCorrente and the decimal mark follows the default
        // locale, so both have to change for an English message with "36.7".
        if (english) {
            AppState::linguaCorrente = AppState::English;
            QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
        }
        ScriptedPrompt prompt;
        prompt.expectMessage(message, english ? QStringLiteral("Checks management") : TitleMain, MsgIcon::Exclamation);
        // Makes the program busy before printing, so that the prompt has a busy pointer to set
        // back to normal. After the message the busy state has to be there again.
        BusyPointer busy;
        PrintLayout layout = sampleLayout();
        layout.checksPerSheet = checks;
        layout.checkHeight = height;
        layout.headerHeight = header;
        // Makes the page and puts one full check on it. The words counted at the end are those of
        // this check, which shows that the second call added none.
        PrintCheck(*device, layout, SheetPlace{}, labelled(1));
        PrintCheck(*device, layout, SheetPlace{position, true}, labelled(position));
        QVERIFY(prompt.pointerNormalAtEveryPrompt());
        QVERIFY(prompt.isBusy());
        busy.release();
        const PdfContent pdf = finishPdf();
        QCOMPARE(pdf.words.size(), LayoutFieldCount);
        QCOMPARE(pdf.find(0, labelled(position)[0]).page, -1);
    }

    void centimetres_data()
    {
        QTest::addColumn<double>("twips");
        QTest::addColumn<QString>("italian");
        QTest::addColumn<QString>("english");
        // There are 567 twips to a centimetre here: 20808.9 / 567 = 36.7. At most two decimals are
        // shown and zeros at the end are dropped.
        QTest::newRow("tenths") << 20808.9 << QStringLiteral("36,7") << QStringLiteral("36.7");
        // A whole number keeps its decimal mark with nothing after it, hence "20," and not "20".
        QTest::newRow("whole") << 11340.0 << QStringLiteral("20,") << QStringLiteral("20.");
        QTest::newRow("hundredths rounded") << 20000.0 << QStringLiteral("35,27") << QStringLiteral("35.27");
        // 5670.5 / 567 is about 10.0009. The two decimals round to 00 and go, and the mark stays
        // as for a whole number.
        QTest::newRow("rounded to whole") << 5670.5 << QStringLiteral("10,") << QStringLiteral("10.");
        // Below one there is no leading zero: 283.5 / 567 = 0.5 is written ",5".
        QTest::newRow("below one centimetre") << 283.5 << QStringLiteral(",5") << QStringLiteral(".5");
    }
    void centimetres()
    {
        QFETCH(double, twips);
        QFETCH(QString, italian);
        QFETCH(QString, english);
        QCOMPARE(centimetresText(twips), italian);
        // Only the locale changes here and the language stays Italian, so the decimal mark is
        // shown to come from the default locale.
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(centimetresText(twips), english);
    }

    // The first field below the page ends the check: those before it stay printed.
    void aFieldBelowThePageEndsTheCheckThere()
    {
        ScriptedPrompt prompt;
        prompt.expectMessage(Expected::beyondSheet(1, QStringLiteral("15,")), TitleMain, MsgIcon::Exclamation);
        PrintLayout layout = sampleLayout();
        layout.checksPerSheet = 1;
        // One check of 50 mm and no header make a page of 50 + 100 = 150 mm, the "15," of the
        // warning.
        layout.checkHeight = 50;
        layout.headerHeight = 0;
        for (FieldPosition &f : layout.fields)
            f.y = 20;
        // One millimetre below the end of the page. The fields that come after it are at Y 20 and
        // would fit, yet they are not printed either, because the check ends at the first field
        // that does not.
        layout.fields[int(LayoutField::ImportoLettere)].y = 151;
        PrintCheck(*device, layout, SheetPlace{}, labelled(1));
        const PdfContent pdf = finishPdf();
        QStringList printed;
        for (const PdfWord &w : pdf.words)
            printed.append(w.text);
        // Sorted because the order in which the words are read back from the page is not what is
        // tested.
        printed.sort();
        QCOMPARE(printed, (QStringList{QStringLiteral("F0P1"), QStringLiteral("F1P1"), QStringLiteral("F2P1"),
                                       QStringLiteral("F3P1")}));
    }

    void fitText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("fitted");
        QTest::newRow("fits exactly") << QStringLiteral("Bologna") << QStringLiteral("Bologna");
        QTest::newRow("cut from the right") << QStringLiteral("Reggio nell'Emilia") << QStringLiteral("Reggio nell");
        QTest::newRow("not one character fits") << QStringLiteral("Wolfsburg") << QString();
        QTest::newRow("empty") << QString() << QString();
    }
    // Measured at 8 points whatever size the device had.
    void fitText()
    {
        QFETCH(QString, text);
        QFETCH(QString, fitted);
        device->setFontSize(8);
        const double kept = device->textWidth(fitted);
        // For a text that is kept whole the width is exactly its own, so equality has to count as
        // fitting. For a cut text it lies halfway between the part kept and one character more, so
        // only one answer is right whatever font is used. For "Wolfsburg" that is half a W, and
        // nothing is kept.
        const double width = fitted == text ? kept : (kept + device->textWidth(text.left(fitted.size() + 1))) / 2;
        // Leaves the device at another size on purpose: FitText() has to measure at 8 points by
        // itself, or the cut would fall earlier.
        device->setFontSize(10);
        QCOMPARE(FitText(*device, text, width), fitted);
    }

    // The same result as dropping one character at a time until the text
    // fits, never cutting between the halves of a character.
    void fitTextAsDroppingOneCharacterAtATime()
    {
        const QStringList texts{QStringLiteral("Reggio nell'Emilia, via dei Mille 12"),
                                QStringLiteral("Città di Castello - Società Cooperativa"),
                                QStringLiteral("\U0001D400\U0001D401a\U0001D402bc\U0001D403\U0001D404\U0001D405d")};
        // The expected text is measured with the device directly, so it needs the 8 points that
        // FitText() uses.
        device->setFontSize(8);
        for (const QString &text : texts) {
            // Starts below zero, where nothing fits, and ends past the full width, where the whole
            // text does. The small step makes the cut fall at many different places in between.
            for (double width = -1; width <= device->textWidth(text) + 1; width += 0.37) {
                QString expected = text;
                // The characters given as \U in the third text take two QChars each. When the last
                // one is a low surrogate both halves go together, so half a character is never
                // left over.
                while (!expected.isEmpty() && device->textWidth(expected) > width)
                    expected.chop(expected.size() > 1 && expected.back().isLowSurrogate() ? 2 : 1);
                QCOMPARE(FitText(*device, text, width), expected);
            }
        }
    }

    // A beginning cut from a longer text is drawn from the glyphs the text
    // was measured with: it reads back as the beginning kept, at its place,
    // within the width, and as wide as the same text printed on its own.
    void aCutTextPrintsAsTheBeginningKept()
    {
        // Kerned pairs at the cuts, accents, a blank before the cut.
        const QStringList texts{QStringLiteral("AVAVAVAVAVAVAVAVAVAVAVAVAVAVAV"),
                                QStringLiteral("Tyrol Tyrol Tyrol Tyrol Tyrol Tyrol"),
                                QStringLiteral("Società Cooperativa Agricola di Forlì"),
                                QStringLiteral("Wolfsburg - Wolfsburg - Wolfsburg")};
        const double width = 30;
        QStringList kept;
        for (int i = 0; i < texts.size(); ++i) {
            // The width is less than any of the texts needs, so each one is really cut. The next
            // line makes sure of that, or the test would compare uncut texts.
            const QString fitted = FitText(*device, texts[i], width);
            QVERIFY(fitted.size() < texts[i].size() && texts[i].startsWith(fitted));
            // A cut can fall right after a blank, and blanks at the ends do not show in the text
            // read back, so they are left out of the comparison.
            kept.append(fitted.trimmed());
            device->setCurrentX(10);
            // The texts stand 10 mm apart down the page and the two printings 90 mm apart across
            // it. With a width of 30 mm, reading one of them back does not pick up another.
            device->setCurrentY(10 + 10 * i);
            device->printText(fitted);
            // The same text alone, not cut from anything.
            device->setCurrentX(100);
            device->setCurrentY(10 + 10 * i);
            device->printText(QString(fitted));
        }
        const PdfContent pdf = finishPdf();
        for (int i = 0; i < texts.size(); ++i) {
            const QString cut = pdf.textIn(0, 10, 10 + 10 * i, width);
            QCOMPARE(cut, kept[i]);
            QCOMPARE(pdf.textIn(0, 100, 10 + 10 * i, width), kept[i]);
        }
        // Each text twice, at the same width.
        QHash<QString, QList<double>> widths;
        // Gathers the widths by the words read back, wherever they stand. Both printings give the
        // same words, so each word is there an even number of times, even one that is repeated
        // within a text.
        for (const PdfWord &w : pdf.words)
            widths[w.text].append(w.width);
        for (auto it = widths.cbegin(); it != widths.cend(); ++it) {
            QCOMPARE(it.value().size() % 2, 0);
            for (double w : it.value()) {
                // The 0.01 mm allows for rounding in the file. The check after it compares the
                // widths of the same word with the first one found, to 0.1 mm.
                QVERIFY2(w <= width + 0.01, qPrintable(it.key()));
                QVERIFY2(qAbs(w - it.value().first()) <= 0.1, qPrintable(it.key()));
            }
        }
    }

    // A text thousands of characters long costs about as many characters
    // measured as it has, not one measurement per dropped character.
    void fitTextMeasuresInTimeLinearInTheText()
    {
        CountingDevice counting(dir.filePath(QStringLiteral("counting.pdf")));
        QString text;
        // Adds whole phrases until 5000 characters are reached, so the text ends up a little
        // longer than that, while a field of 45 mm holds only a small part of it.
        while (text.size() < 5000)
            text += QStringLiteral("Società Cooperativa Agricola ");
        const QString fitted = FitText(counting, text, 45);
        QVERIFY(text.startsWith(fitted));
        QVERIFY(counting.textWidth(fitted) <= 45);
        // One character more would not fit, so the fast search still finds the longest beginning
        // and not just one that fits.
        QVERIFY(counting.textWidth(text.left(fitted.size() + 1)) > 45);
        // The first call and the two measurements above have been counted too. The limit is meant
        // for a single call of FitText().
        counting.characters = 0;
        FitText(counting, text, 45);
        // For about 5000 characters this allows some 15000. Measuring again after each dropped
        // character would add up to more than 12 million.
        QVERIFY2(counting.characters <= 3 * text.size(), qPrintable(QString::number(counting.characters)));
    }

    void fitAmountInWords_data()
    {
        QTest::addColumn<qint16>("language");
        QTest::addColumn<qint64>("amount");        // ten-thousandths
        // Names the form that must just fail to fit, so that the row gets the next shorter one.
        QTest::addColumn<QString>("narrowerThan"); // empty: the width of the result itself
        QTest::addColumn<QString>("words");
        const QString full = QStringLiteral("unmilioneduecentotrentaquattromilacinquecentosessantasette");
        const QString hundreds = QStringLiteral("unmilioneduecentotrentaquattromilacinquecento67");
        const QString thousands = QStringLiteral("unmilioneduecentotrentaquattromila567");
        const QString tenThousands = QStringLiteral("unmilioneduecentotrentamila4567");
        const QString none = QStringLiteral("/00"); // a whole amount's cents, so that nothing follows the words
        // Amounts are held in ten-thousandths, so this is 1234567. The forms above turn its last
        // two, three and four digits into figures: 67, then 567, then 4567.
        const qint64 million = 12345670000;
        QTest::newRow("fits exactly") << AppState::Italian << million << QString() << full + none;
        QTest::newRow("hundreds") << AppState::Italian << million << full + none << hundreds + none;
        QTest::newRow("thousands") << AppState::Italian << million << hundreds + none << thousands + none;
        QTest::newRow("ten thousands") << AppState::Italian << million << thousands + none << tenThousands + none;
        // There is no form shorter than the one with four figures, so it is returned even though
        // it is wider than the field.
        QTest::newRow("still too wide") << AppState::Italian << million << tenThousands + none << tenThousands + none;
        // 1234000 has nothing after its thousands, so figures for the last two or three digits
        // would only add zeros. The first form that shortens it is the one with 4000.
        QTest::newRow("no figures for a zero rest")
            << AppState::Italian << qint64(12340000000) << QStringLiteral("unmilioneduecentotrentaquattromila/00")
            << QStringLiteral("unmilioneduecentotrentamila4000/00");
        QTest::newRow("italian, twelve thousand")
            << AppState::Italian << qint64(120000000) << QString() << QStringLiteral("dodicimila/00");
        // 1234.50: the figures 34 take the place of the last words, and the tail with the cents
        // stays behind them.
        QTest::newRow("english tail follows")
            << AppState::English << qint64(12345000) << QStringLiteral("  One Thousand Two Hundred Thirty Four AND 50")
            << QStringLiteral("  One Thousand Two Hundred34 AND 50");
        QTest::newRow("spanish tail follows")
            << AppState::Spanish << qint64(12345000) << QStringLiteral(" mil doscientos treinta y cuatro ,50")
            << QStringLiteral(" mil doscientos34 ,50");
        // Italian words carry the cents, as the figures show them and at least two digits.
        QTest::newRow("italian cents") << AppState::Italian << qint64(2345600) << QString()
                                       << QStringLiteral("duecentotrentaquattro/56");
        QTest::newRow("italian cents of one digit")
            << AppState::Italian << qint64(10005000) << QString() << QStringLiteral("mille/50");
        QTest::newRow("italian, below one")
            << AppState::Italian << qint64(5000) << QString() << QStringLiteral("zero/50");
        QTest::newRow("italian, four decimals")
            << AppState::Italian << qint64(21234) << QString() << QStringLiteral("due/1234");
        // 1.125 is 11250 ten-thousandths. The last zero is dropped and three digits remain,
        // whereas 1000.5 above is filled up to two.
        QTest::newRow("italian, trailing zeros as the figures drop them")
            << AppState::Italian << qint64(11250) << QString() << QStringLiteral("uno/125");
        QTest::newRow("italian, no decimals")
            << AppState::Italian << qint64(2340000) << QString() << QStringLiteral("duecentotrentaquattro/00");
        QTest::newRow("italian cents stay at the end")
            << AppState::Italian << qint64(12345678900) << full + QStringLiteral("/89")
            << hundreds + QStringLiteral("/89");
        QTest::newRow("italian cents, ten thousands")
            << AppState::Italian << qint64(12345678900) << thousands + QStringLiteral("/89")
            << tenThousands + QStringLiteral("/89");
        // There are no whole units to put into figures, so the text stays as it is although the
        // field is too narrow.
        QTest::newRow("italian, below one and too wide")
            << AppState::Italian << qint64(5000) << QStringLiteral("zero/50") << QStringLiteral("zero/50");
        // For 56.05 the last two digits are the whole number, so all the words give way to
        // figures, and the cents keep their leading zero.
        QTest::newRow("italian, under a hundred and too wide")
            << AppState::Italian << qint64(560500) << QStringLiteral("cinquantasei/05") << QStringLiteral("56/05");
    }
    void fitAmountInWords()
    {
        QFETCH(qint16, language);
        QFETCH(qint64, amount);
        QFETCH(QString, narrowerThan);
        QFETCH(QString, words);
        AppState::linguaCorrente = language;
        device->setFontSize(8);
        // With no form named, the width is exactly that of the result, which has to count as
        // fitting. Otherwise it is 0.01 less than the form named, just enough to rule that form
        // out.
        const double width = narrowerThan.isEmpty() ? device->textWidth(words) : device->textWidth(narrowerThan) - 0.01;
        device->setFontSize(10);
        QCOMPARE(FitAmountInWords(*device, amount, width), words);
    }

    void amountsWithoutWordsStayEmpty_data()
    {
        QTest::addColumn<qint16>("language");
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<double>("width");
        QTest::addColumn<QString>("overflow"); // empty: no message
        // 2147483648 in ten-thousandths, one more than the largest qint32.
        const qint64 beyond = 21474836480000;
        const QString italian = QStringLiteral("Overflow in NumeroInLettere");
        // With a negative width no form fits, which would drive the shortening to its last form.
        // An amount without words has to stay empty there too.
        QTest::newRow("beyond, negative width") << AppState::Italian << beyond << -5.0 << italian;
        QTest::newRow("beyond, no width") << AppState::Italian << beyond << 0.0 << italian;
        QTest::newRow("beyond, wide") << AppState::Italian << beyond << 200.0 << italian;
        // 2147483647.0001: the whole part still fits a qint32, but the fraction takes the amount
        // past the largest one allowed.
        QTest::newRow("the largest with a cent") << AppState::Italian << beyond - 9999 << -5.0 << italian;
        QTest::newRow("beyond, english") << AppState::English << beyond << -5.0
                                         << QStringLiteral("Overflow - number too big");
        QTest::newRow("beyond, spanish") << AppState::Spanish << beyond << -5.0
                                         << QStringLiteral("Overflow in NUmeroInLettere");
        // A negative amount gives an empty text as well, but without a message.
        QTest::newRow("negative, negative width") << AppState::Italian << qint64(-12345670000) << -5.0 << QString();
        QTest::newRow("negative, english") << AppState::English << qint64(-12345670000) << -5.0 << QString();
    }
    // No shortened form may print the figures of another amount.
    void amountsWithoutWordsStayEmpty()
    {
        QFETCH(qint16, language);
        QFETCH(qint64, amount);
        QFETCH(double, width);
        QFETCH(QString, overflow);
        AppState::linguaCorrente = language;
        ScriptedPrompt prompt;
        // The message is expected only for amounts that are too large, and its wording depends on
        // the language.
        if (!overflow.isEmpty())
            prompt.expectMessage(overflow, QString(), MsgIcon::Exclamation);
        QCOMPARE(FitAmountInWords(*device, amount, width), QString());
    }

    void wordsBeforeTail_data()
    {
        QTest::addColumn<qint16>("language");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QString>("words");
        QTest::newRow("italian whole") << AppState::Italian << 21.0 << QStringLiteral("ventuno");
        // The cut falls right before AND, so the blank in front of it stays with the words. The
        // Spanish row keeps the one before the comma in the same way.
        QTest::newRow("english before AND") << AppState::English << 1000.0 << QStringLiteral("  One Thousand ");
        QTest::newRow("spanish before comma") << AppState::Spanish << 1000.0 << QStringLiteral(" mil ");
        // The amount is a plain number here, not ten-thousandths. The same size makes
        // FitAmountInWords() show an overflow message, while this call only returns an empty text.
        QTest::newRow("too large, no overflow message") << AppState::English << 2147483648.0 << QString();
        QTest::newRow("another language base") << qint16(2000) << 21.0 << QString();
    }
    void wordsBeforeTail()
    {
        QFETCH(qint16, language);
        QFETCH(double, amount);
        QFETCH(QString, words);
        // No message is scripted, since none of the rows should bring one up.
        ScriptedPrompt prompt;
        AppState::linguaCorrente = language;
        QCOMPARE(WordsBeforeTail(amount), words);
    }

    void placeholderRun_data()
    {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("limit"); // the width the run is measured against
        QTest::newRow("zero") << 0.0 << 0.0;
        // Not even one x fits into 1 mm at 10 points, so the run is empty, and the check with one
        // x more still holds.
        QTest::newRow("narrower than one x") << 1.0 << 1.0;
        QTest::newRow("a field") << 45.0 << 45.0;
        QTest::newRow("a wide field") << 120.3 << 120.3;
        // The run stops at the 300 mm of the sheet's width, however wide the field is said to be.
        QTest::newRow("wider than the sheet") << 5000.0 << 300.0;
    }
    // The longest run of "x" not wider than the field, at the device's size.
    void placeholderRun()
    {
        QFETCH(double, width);
        QFETCH(double, limit);
        // The run is measured at the size the device has, unlike the fitting of texts, which sets
        // 8 points itself.
        device->setFontSize(10);
        const QString run = PlaceholderRun(*device, width);
        // Compares with a run of the same length, so it checks that there is nothing but "x" in
        // it. The two lines after it settle the length: this run fits, and one x more does not.
        QCOMPARE(run, QString(run.size(), u'x'));
        QVERIFY(device->textWidth(run) <= limit);
        QVERIFY(device->textWidth(run + u'x') > limit);
    }
};

// As the class with Q_OBJECT is declared in this source file, its moc output has to be included
// here, after the class.
ASSEGNI_TEST_MAIN(TestPrintCheck)
#include "tst_printcheck.moc"
