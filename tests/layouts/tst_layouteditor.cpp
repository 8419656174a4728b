/*
 * Drives the layout editor window frmImpostazioneModuli as a user would, by typing, keys, mouse
 * and menu entries, and compares the outcome with the rows of a temporary archive, the sheet's
 * drawing and a print preview. A typical test builds an archive and a ScriptedPrompt, opens the
 * editor on key 0 for a new layout or on a stored row's key, acts on it and reads the archive
 * back. Order counts: messages and dialog steps are queued before the action that brings them up,
 * and language and date are set before the editor is constructed. The tests share AppState and
 * Clock, which init() resets. The helpers at the top find controls by object name, fill the
 * required boxes and turn drawings into values that can be compared.
 */
#include "app/ui/frmAssegni.h"
#include "archive/ArchiveConnection.h"
#include "layouts/LayoutImageStore.h"
#include "layouts/LayoutNumbering.h"
#include "layouts/LayoutStore.h"
#include "layouts/ui/LayoutSheetView.h"
#include "layouts/ui/frmImpostazioneModuli.h"
#include "printing/CheckRun.h"
#include "printing/PreviewPrintDevice.h"
#include "shell/AppState.h"
#include "shell/Clock.h"
#include "shell/Texts.h"
#include "support/Controls.h"
#include "support/DialogSteps.h"
#include "support/Keyboard.h"
#include "support/Languages.h"
#include "support/MainWindowOnArchive.h"
#include "support/Messages.h"
#include "support/ScriptedPrompt.h"
#include "support/SheetScans.h"
#include "support/TempArchive.h"
#include "support/TestMain.h"
#include "support/Titles.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

const QString FormatError = Expected::FormatoErrato;

// Both strings are UTF-8 bytes. Names such as txtCittàX hold a letter outside ASCII, so they are
// read with QString::fromUtf8; fromLatin1 would turn the à into two characters and the name would
// match no box.
struct Typed {
    const char *box;
    const char *text;
};

// The required boxes with plausible millimetres, in the order they are asked for.
const Typed Required[] = {
    {"txtNumeroAssegni", "3"},    {"txtaltezzaAssegno", "85"},  {"txtRigheIniziali", "12"},
    {"txtCittàX", "70"},          {"txtCittàY", "12"},          {"txtCittàLarghezza", "40"},
    {"txtDataX", "112"},          {"txtDataY", "12"},           {"txtDataLarghezza", "14"},
    {"txtAnnoX", "128"},          {"txtAnnoY", "12"},           {"txtAnnoLarghezza", "10"},
    {"txtImportoX", "160"},       {"txtImportoY", "12"},        {"txtImportoLarghezza", "34"},
    {"txtImportoLettereX", "78"}, {"txtImportoLettereY", "26"}, {"txtImportoLettereLarghezza", "120"},
    {"txtIntestazioneX", "70"},   {"txtIntestazioneY", "38"},   {"txtIntestazioneLarghezza", "110"},
};

// Looks the name up below the given widget, which may be the whole editor or a single frame;
// passing a frame therefore also checks that the box sits in it. Callers use the pointer straight
// away, so the name has to be that of an existing box.
QLineEdit *box(QWidget *editor, const QString &name)
{
    const QByteArray n = name.toUtf8();
    return control<QLineEdit>(editor, n.constData());
}

// The letter Alt presses a button with, from its caption.
char mnemonicOf(const QAbstractButton *button)
{
    const QString text = button->text();
    // The ampersand marks the letter: a caption "&Conferma" has it at 0, so the letter is read at
    // 1 and the result is 'c'.
    const qsizetype at = text.indexOf(u'&');
    // indexOf() gives -1 without an ampersand, and one at the very end has no letter after it.
    // Both end the run with the button's name, since a made-up letter would press nothing and the
    // test would fail later with no hint why.
    if (at < 0 || at + 1 >= text.size())
        qFatal("%s has no mnemonic", qPrintable(button->objectName()));
    return text.at(at + 1).toLower().toLatin1();
}

// Uses setText(), which moves no focus, so it works on an editor that was not shown and sets off
// no check made on leaving a box. The optional fields stay as they are. The 12 in txtRigheIniziali
// matters to tests on the sheet: the drawing adds it to a field's Y, as in the 12 + 10 of
// theNumbersBoxMovesByTheKeys.
void typeRequired(QWidget *editor)
{
    for (const Typed &t : Required)
        box(editor, QString::fromUtf8(t.box))->setText(QString::fromUtf8(t.text));
}

// Every column of a TipiAssegni row by name; empty when there is none.
QVariantMap storedRow(qint32 key)
{
    // Reads over a connection of its own to AppState::databasePath, so it sees what reached the
    // archive and not what the editor holds. A failed query and a missing row both return the
    // empty map, where a lookup followed by toInt() gives 0; check contains() first where 0 is the
    // value expected.
    QVariantMap row;
    ArchiveConnection archive(AppState::databasePath);
    QSqlQuery q = archive.query();
    if (archive.exec(q, TestServer::forArchive(QStringLiteral("SELECT * FROM TipiAssegni WHERE Indice = ?")), {key}) &&
        q.next())
        for (int i = 0; i < q.record().count(); ++i)
            row.insert(q.record().fieldName(i), q.value(i));
    return row;
}

// Loads the record with LayoutStore::load so that a test can compare it whole, indice included. A
// record that cannot be loaded ends the run, because the function has to return a value and cannot
// fail just the calling test.
LayoutRecord storedLayout(qint32 key)
{
    ArchiveConnection archive(AppState::databasePath);
    const StoreResult<LayoutRecord> layout = LayoutStore::load(archive, key);
    if (!layout.isDone())
        qFatal("layout %d is not stored", key);
    return layout.value();
}

// Counts through the given archive and not through AppState::databasePath as storedRow does. Tests
// compare it with 0 to show that a refused or cancelled confirmation wrote nothing, and with 1 to
// show that a row was updated and not added.
int layoutCount(const TempArchive &a)
{
    return a.column(QStringLiteral("SELECT count(*) FROM TipiAssegni")).value(0).toInt();
}

// Shows the editor modally with its report going to the main window, as the
// main window connects it when a layout dialog opens it.
void openEditorReportingTo(frmAssegni &main, qint32 key, const QString &description)
{
    // exec() returns once the editor is closed, so the steps that fill and close it have to be
    // registered with actInDialog before this function is called. The connection ends with the
    // editor, which lives on the stack.
    frmImpostazioneModuli editor(key, description, &main);
    QObject::connect(&editor, &frmImpostazioneModuli::layoutStored, &main, &frmAssegni::showStoredLayout);
    editor.exec();
}

// A new layout's editor, shown and active so that the focus really moves.
struct ShownEditor {
    // A widget reports hasFocus() only in the active window, so the constructor waits for
    // activation. It uses qFatal because a QVERIFY here would merely return from the constructor
    // and let the test run on without focus.
    ShownEditor()
    {
        editor.show();
        if (!QTest::qWaitForWindowActive(&editor))
            qFatal("the editor never became the active window");
    }
    // Members are built in the order written and destroyed in reverse, so the archive and the
    // prompt exist before the editor is constructed and outlive it. Moving the editor up would
    // break that.
    TempArchive archive;
    ScriptedPrompt prompt;
    frmImpostazioneModuli editor{0, QStringLiteral("Nuovo"), nullptr};
};

// The texts of the 36 boxes by name.
QMap<QString, QString> boxTexts(QWidget *editor)
{
    QMap<QString, QString> texts;
    auto *sheet = control<QWidget>(editor, "fraFoglio");
    // Leaves out the text box inside fraFoglio, which holds the scan's width and no value of the
    // layout. With the texts in a map, a test can change the entries it expects to differ and
    // compare the whole form at once, so a box changed by mistake shows up too.
    for (QLineEdit *b : editor->findChildren<QLineEdit *>())
        if (!sheet->isAncestorOf(b))
            texts.insert(b->objectName(), b->text());
    return texts;
}

// Whether the picture has a pixel of exactly this colour inside the
// rectangle or on its edge: one look at each pixel of it.
bool hasColour(const QImage &picture, const QRectF &rect, const QColor &colour)
{
    // toAlignedRect() rounds outwards to whole pixels and one more is added on each side, so that
    // a line drawn on the border counts. The intersection keeps the loops inside the picture.
    // bottom() and right() of a QRect are the last pixels inside it, hence the <= below.
    const QRect px = rect.toAlignedRect().adjusted(-1, -1, 1, 1) & picture.rect();
    for (int y = px.top(); y <= px.bottom(); ++y)
        for (int x = px.left(); x <= px.right(); ++x)
            if (picture.pixelColor(x, y) == colour)
                return true;
    return false;
}

// The top-left corner of the dark pixels of a preview's sheet inside the
// rectangle (millimetres), or an empty optional when it holds none.
std::optional<QPointF> previewInk(const QImage &sheet, const QRectF &mm)
{
    // Dots per inch divided by the 25.4 mm of an inch gives pixels per millimetre. The same factor
    // takes the corner back to millimetres at the end.
    const double perMm = PreviewPrintDevice::Dpi / 25.4;
    const QRect px = QRectF(mm.topLeft() * perMm, mm.size() * perMm).toAlignedRect() & sheet.rect();
    std::optional<QPoint> corner;
    // Rows are read from the top, so the first dark pixel settles y, and later ones can only lower
    // x. Dark pixels at (12, 5) and (9, 7) give (9, 5), the corner of the area they span, which
    // need not be dark itself. A grey below 128 counts as ink, so the pale rim of smoothed letters
    // does not.
    for (int y = px.top(); y <= px.bottom(); ++y)
        for (int x = px.left(); x <= px.right(); ++x)
            if (qGray(sheet.pixel(x, y)) < 128)
                corner = QPoint(std::min(x, corner ? corner->x() : x), corner ? corner->y() : y);
    if (!corner)
        return std::nullopt;
    return QPointF(*corner) / perMm;
}

// Drags with the mouse from one point of the sheet by `pixels`.
void drag(QWidget *canvas, QPoint from, QPoint pixels)
{
    // The move comes in two steps on purpose. A canvas that rounded each step to whole units and
    // added them up would turn 10 mm, on a layout in lines, into 2 + 2 = 4 lines instead of the 5
    // that the whole way makes. The press point decides what the drag does: inside a box it moves
    // the field, on the right edge it widens it.
    QTest::mousePress(canvas, Qt::LeftButton, {}, from);
    QTest::mouseMove(canvas, from + pixels / 2);
    QTest::mouseMove(canvas, from + pixels);
    QTest::mouseRelease(canvas, Qt::LeftButton, {}, from + pixels);
}

} // namespace

// Qt Test runs the private slots as tests, and a slot named like a test with _data at the end
// supplies its rows, so a new test needs no registration. A failed QCOMPARE or QVERIFY returns
// from the function it stands in; inside a lambda that is the lambda and not the test.
class TestLayoutEditor : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // Qt Test calls this before a test function and again before each of its data rows, so a
    // language, path or date set by one row does not reach the next. The null QDate takes back a
    // day fixed by drawingShowsTheCentury.
    void init()
    {
        AppState::linguaCorrente = AppState::Italian;
        AppState::databasePath.clear(); // a new layout's editor opens without an archive too
        Clock::setToday(QDate());
    }

    void boxesSitInTheirFramesAndHoldWhatTheirColumnsHold()
    {
        TempArchive a;
        ScriptedPrompt prompt;
        frmImpostazioneModuli editor(0, QStringLiteral("Nuovo"), nullptr);
        // Pairs a frame with the start of its boxes' names. The two cannot be derived from each
        // other: the amount's frame is fraImpo while its boxes begin with txtImporto.
        const std::pair<const char *, const char *> frames[] = {
            {"fraCittà", "txtCittà"},
            {"fraData", "txtData"},
            {"fraAnno", "txtAnno"},
            {"fraImpo", "txtImporto"},
            {"fraImportoLettere", "txtImportoLettere"},
            {"fraIntestazione", "txtIntestazione"},
            {"fraFirma", "txtFirma"},
            {"fraBisData", "txtBisData"},
            {"fraBisIntestazione", "txtBisIntestazione"},
            {"fraBisImporto", "txtBisImporto"},
            {"fraCausale", "txtCausale"},
            {"fraNumero", "txtNumero"},
            {"fraBisNumero", "txtBisNumero"},
        };
        int boxes = 0;
        for (const auto &[frameName, prefix] : frames) {
            auto *frame = control<QGroupBox>(&editor, frameName);
            for (const char *end : {"X", "Y", "Larghezza"}) {
                // Searched below the frame and not below the editor, so a box that was put into
                // another frame is not found here.
                QLineEdit *b = box(frame, QString::fromUtf8(prefix) + QString::fromUtf8(end));
                // Nine digits reach 999999999 at most, which still fits a signed 32-bit number;
                // ten would not always.
                QCOMPARE(b->maxLength(), 9);
                ++boxes;
            }
        }
        auto *general = control<QGroupBox>(&editor, "fraDatiGenerali");
        for (const char *name : {"txtNumeroAssegni", "txtaltezzaAssegno", "txtRigheIniziali"}) {
            // Four digits reach 9999, well inside a signed 16-bit number, whose limit is 32767.
            QCOMPARE(box(general, QString::fromUtf8(name))->maxLength(), 4);
            ++boxes;
        }
        // 13 frames of 3 boxes make 39, and the 3 general boxes bring them to 42.
        QCOMPARE(boxes, 42);
        // The sheet beside them has a box of its own, for the scan's width.
        auto *sheet = control<QWidget>(&editor, "fraFoglio");
        const QList<QLineEdit *> all = editor.findChildren<QLineEdit *>();
        // Counts again from the editor downwards. A box added outside the frames listed above
        // would pass the first count and fail this one.
        QCOMPARE(std::count_if(all.begin(), all.end(), [sheet](QLineEdit *b) { return !sheet->isAncestorOf(b); }), 42);
        auto *year = control<QGroupBox>(&editor, "fraAnno");
        // A new layout opens with neither year option chosen. If it is confirmed like that, it is
        // stored with 4 digits, as newLayoutIsStoredWithTheBoxesValues checks.
        QVERIFY(!control<QRadioButton>(year, "optDue")->isChecked());
        QVERIFY(!control<QRadioButton>(year, "optQuattro")->isChecked());
    }

    // Follows a new layout the whole way: typed boxes, confirmation, the row in TipiAssegni, the
    // layoutStored signal and the main window's selector. Another layout is stored beforehand, so
    // that the new one must get a key and a selector entry of its own.
    void newLayoutIsStoredWithTheBoxesValues()
    {
        MainWindowOnArchive c;
        const qint32 first = c.archive.addLayout(TempArchive::sampleLayout(QStringLiteral("Primo")));
        QVERIFY(c.main.refillLayoutSelector());
        // Registered before the editor exists, since openEditorReportingTo blocks until the editor
        // is closed. The click on cmdConferma at the end of these steps is what lets it return.
        actInDialog("frmImpostazioneModuli", [](QWidget *editor) {
            QCOMPARE(control<QLabel>(editor, "lblTitolo")->text(), QStringLiteral("Banca d'Italia"));
            typeRequired(editor);
            // Blanks around a number are accepted and dropped: " 4 " is stored as 4.
            box(editor, QStringLiteral("txtNumeroAssegni"))->setText(QStringLiteral(" 4 "));
            // A box takes no more digits than its column can hold.
            box(editor, QStringLiteral("txtaltezzaAssegno"))->clear();
            // Typed key by key into an emptied box, because the limit on typing is what is tested:
            // of 99999 the box keeps 9999, and of the eleven nines below it keeps nine.
            QTest::keyClicks(box(editor, QStringLiteral("txtaltezzaAssegno")), QStringLiteral("99999"));
            box(editor, QStringLiteral("txtCittàX"))->clear();
            QTest::keyClicks(box(editor, QStringLiteral("txtCittàX")), QStringLiteral("99999999999"));
            control<QPushButton>(editor, "cmdConferma")->click();
        });
        openEditorReportingTo(c.main, 0, QStringLiteral("Banca d'Italia"));

        // The apostrophe in the description would end an SQL text early if it were pasted into a
        // statement. Finding exactly one row by a bound value shows that it was stored as typed.
        const QVariantList keys = c.archive.column(
            QStringLiteral("SELECT Indice FROM TipiAssegni WHERE Descrizione = ?"), {QStringLiteral("Banca d'Italia")});
        QCOMPARE(keys.size(), 1);
        const qint32 key = keys.first().toInt();
        QVERIFY(key != first);
        const QVariantMap row = storedRow(key);
        QCOMPARE(row.value(QStringLiteral("NumeroAssegni")).toInt(), 4);
        QCOMPARE(row.value(QStringLiteral("AltezzaAssegno")).toInt(), 9999);
        QCOMPARE(row.value(QStringLiteral("CittàX")).toLongLong(), 999999999);
        QCOMPARE(row.value(QStringLiteral("ImportoLettereLarghezza")).toInt(), 120);
        QCOMPARE(row.value(QStringLiteral("IntestazioneY")).toInt(), 38);
        // No year option was chosen and no unit was picked. The 4 digits and the unit 0,
        // millimetres, are what a new layout is stored with in Italian.
        QCOMPARE(row.value(QStringLiteral("TipoAnno")).toInt(), 4);
        QCOMPARE(row.value(QStringLiteral("UnitàMisura")).toString(), QStringLiteral("0"));
        int optional = 0;
        // These are the beginnings of column names. They match the box names after txt except for
        // the last: the columns BisCausa belong to the boxes txtCausale.
        for (const char *prefix : {"Firma", "BisData", "BisIntestazione", "BisImporto", "BisCausa"})
            for (const char *end : {"X", "Y", "Larghezza"}) {
                const QString column = QString::fromUtf8(prefix) + QString::fromUtf8(end);
                // Has to come before the comparison with 0: a column missing from the map gives an
                // empty value, which toInt() also turns into 0, so a misspelt name would pass
                // unnoticed.
                QVERIFY2(row.contains(column), qPrintable(column));
                QCOMPARE(row.value(column).toInt(), 0);
                ++optional;
            }
        // 5 optional fields with 3 columns each.
        QCOMPARE(optional, 15);

        // The stored layout went on to the main window through layoutStored: the selector has
        // gained an entry, shows it, and gives the key of the new row rather than that of the
        // first.
        QCOMPARE(layoutSelector(c.main)->count(), 2);
        QCOMPARE(layoutSelector(c.main)->itemText(1), QStringLiteral("Banca d'Italia"));
        QCOMPARE(layoutSelector(c.main)->currentText(), QStringLiteral("Banca d'Italia"));
        QCOMPARE(c.main.selectedLayoutKey(), key);
    }

    void requiredBoxesAreAskedForInOrder_data()
    {
        QTest::addColumn<QStringList>("emptied");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("focused");
        // With the whole list emptied, the editor has to ask for its first entry. The order of
        // Required and the order of the editor's questions therefore have to stay the same.
        QStringList all;
        for (const Typed &t : Required)
            all.append(QString::fromUtf8(t.box));
        QTest::newRow("all") << all << QStringLiteral("Inserire il numero degli assegni!")
                             << QStringLiteral("txtNumeroAssegni");
        QTest::newRow("height, blanks only")
            << QStringList{QStringLiteral("txtaltezzaAssegno")} << QStringLiteral("Inserire l'altezza dell'assegno!")
            << QStringLiteral("txtaltezzaAssegno");
        // Two boxes are blank and the later one is named first, to show that the editor's order
        // decides: city Y is the fifth entry of Required, the payee's width the last.
        QTest::newRow("city Y before payee width")
            << QStringList{QStringLiteral("txtIntestazioneLarghezza"), QStringLiteral("txtCittàY")}
            << QStringLiteral("Inserire la coordinata Y per la città!") << QStringLiteral("txtCittàY");
        QTest::newRow("amount in words X") << QStringList{QStringLiteral("txtImportoLettereX")}
                                           << QStringLiteral("Inserire la coordinata X per l'importo in lettere!")
                                           << QStringLiteral("txtImportoLettereX");
        QTest::newRow("payee width, the last") << QStringList{QStringLiteral("txtIntestazioneLarghezza")}
                                               << QStringLiteral("Inserire la larghezza per l'intestazione!")
                                               << QStringLiteral("txtIntestazioneLarghezza");
    }
    void requiredBoxesAreAskedForInOrder()
    {
        QFETCH(QStringList, emptied);
        QFETCH(QString, message);
        QFETCH(QString, focused);
        ShownEditor e;
        typeRequired(&e.editor);
        for (const QString &name : emptied)
            box(&e.editor, name)->setText(QStringLiteral("  "));
        // Queued before the click, because the message comes up while the click is still being
        // handled.
        e.prompt.expectMessage(message, TitleProgram, MsgIcon::Exclamation);
        control<QPushButton>(&e.editor, "cmdConferma")->click();
        // click() moves no focus by itself, so a focus that has reached the box asked for is the
        // editor's doing.
        QVERIFY(box(&e.editor, focused)->hasFocus());
        QVERIFY(e.editor.isVisible());
        QCOMPARE(layoutCount(e.archive), 0);
    }

    // Digits pass, also with blanks around them, and so does a box left empty. A sign, a decimal
    // mark, a letter or a blank between digits is refused. An empty required box passes here as
    // well, since it is asked for at confirmation.
    void leavingABoxChecksItsDigits_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("refused");
        QTest::newRow("letter after digits") << QStringLiteral("txtCittàX") << QStringLiteral("12a") << true;
        QTest::newRow("minus sign") << QStringLiteral("txtaltezzaAssegno") << QStringLiteral("-5") << true;
        QTest::newRow("decimal comma") << QStringLiteral("txtFirmaLarghezza") << QStringLiteral("1,5") << true;
        QTest::newRow("decimal point") << QStringLiteral("txtCausaleY") << QStringLiteral("1.5") << true;
        QTest::newRow("inner blank") << QStringLiteral("txtNumeroAssegni") << QStringLiteral("1 2") << true;
        QTest::newRow("empty") << QStringLiteral("txtCittàX") << QString() << false;
        QTest::newRow("blanks only") << QStringLiteral("txtBisDataX") << QStringLiteral("   ") << false;
        QTest::newRow("blanks around digits") << QStringLiteral("txtDataY") << QStringLiteral(" 12 ") << false;
        QTest::newRow("letter in the number's place")
            << QStringLiteral("txtBisNumeroY") << QStringLiteral("3b") << true;
    }
    void leavingABoxChecksItsDigits()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(bool, refused);
        ShownEditor e;
        QLineEdit *b = box(&e.editor, name);
        b->setText(text);
        if (refused)
            e.prompt.expectMessage(FormatError, TitleProgram, MsgIcon::Exclamation);
        leave(b, control<QPushButton>(&e.editor, "cmdConferma"));
        // A refused box has the focus again after the message, so the user can correct it; an
        // accepted one has let it go.
        QCOMPARE(b->hasFocus(), refused);
        // The check does not rewrite the box: " 12 " keeps its blanks, and "12a" is still there to
        // be corrected.
        QCOMPARE(b->text(), text);
        // Shows that the message expected for a refused text did come up; the focus alone would
        // not tell.
        QCOMPARE(e.prompt.pendingCount(), 0);
    }

    // Going from a box straight to the menu is no leaving; confirming still
    // refuses what is not a number.
    void confirmRefusesABoxLeftForTheMenu()
    {
        ShownEditor e;
        typeRequired(&e.editor);
        QLineEdit *signature = box(&e.editor, QStringLiteral("txtFirmaY"));
        // The signature's place is optional and may stay empty, but what is typed into it still
        // has to be a number.
        signature->setText(QStringLiteral("7x"));
        signature->setFocus();
        e.editor.findChild<QMenuBar *>()->setFocus(Qt::MenuBarFocusReason);
        // Lets waiting events run while no message is expected yet, so a check put off to the
        // event loop would come up here and could not pass for the one made at confirmation.
        QCoreApplication::processEvents();
        control<QAction>(&e.editor, "mnuFileMisuraLine")->trigger();
        // The switch to lines has gone through the boxes and left this one as it was, since "7x"
        // is no number to convert.
        QCOMPARE(signature->text(), QStringLiteral("7x"));
        e.prompt.expectMessage(FormatError, TitleProgram, MsgIcon::Exclamation);
        control<QPushButton>(&e.editor, "cmdConferma")->click();
        QVERIFY(signature->hasFocus());
        QVERIFY(e.editor.isVisible());
        QCOMPARE(layoutCount(e.archive), 0);
    }

    // A sign is no digit: confirmation refuses it where the box was not left
    // (a click on Conferma from inside the box), whatever number it would read as.
    void confirmRefusesASign_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        // The rows cover required boxes, optional ones and the number's place. Reading the text
        // with toInt() would not be enough to refuse them: it takes "+7" as 7 and "-0" as 0.
        QTest::newRow("minus, required") << QStringLiteral("txtaltezzaAssegno") << QStringLiteral("-80");
        QTest::newRow("plus, required") << QStringLiteral("txtCittàX") << QStringLiteral("+7");
        QTest::newRow("plus, optional") << QStringLiteral("txtFirmaX") << QStringLiteral("+7");
        QTest::newRow("minus zero, optional") << QStringLiteral("txtCausaleLarghezza") << QStringLiteral("-0");
        QTest::newRow("plus, the number's place") << QStringLiteral("txtNumeroX") << QStringLiteral("+7");
    }
    void confirmRefusesASign()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        ShownEditor e;
        typeRequired(&e.editor);
        QLineEdit *b = box(&e.editor, name);
        b->setText(text);
        // Puts the focus on a box that holds a valid number, so that finding it on the faulty box
        // afterwards shows that confirmation moved it there.
        box(&e.editor, QStringLiteral("txtNumeroAssegni"))->setFocus();
        e.prompt.expectMessage(FormatError, TitleProgram, MsgIcon::Exclamation);
        control<QPushButton>(&e.editor, "cmdConferma")->click();
        QVERIFY(b->hasFocus());
        QVERIFY(e.editor.isVisible());
        QCOMPARE(layoutCount(e.archive), 0);
    }

    // Escape (and the window's close button) asks before it throws away values
    // changed since the window opened; No, the default, keeps the window.
    void escapeAsksBeforeChangesAreLost_data()
    {
        // The value picks a branch in the test below; whatever is neither "box" nor "year"
        // switches the unit.
        QTest::addColumn<QString>("change");
        QTest::newRow("a box typed") << QStringLiteral("box");
        QTest::newRow("the year option") << QStringLiteral("year");
        QTest::newRow("the unit") << QStringLiteral("unit");
    }
    void escapeAsksBeforeChangesAreLost()
    {
        QFETCH(QString, change);
        ShownEditor e;
        QLineEdit *first = box(&e.editor, QStringLiteral("txtNumeroAssegni"));
        // The Escape keys further down are sent to QApplication::focusWidget(), so a control of
        // the editor needs the focus before they are.
        first->setFocus(Qt::TabFocusReason);
        if (change == QStringLiteral("box"))
            QTest::keyClicks(first, QStringLiteral("3"));
        else if (change == QStringLiteral("year"))
            control<QRadioButton>(&e.editor, "optDue")->click();
        else
            control<QAction>(&e.editor, "mnuFileMisuraLine")->trigger();
        const QString question = Texts::get(Text::ValoriNonConfermati);
        // The first Escape is answered No, which keeps the window and the change in it. That is
        // why the second Escape asks the same question again; answered Yes, it closes the window
        // with Rejected.
        e.prompt.expectMessage(question, TitleProgram, MsgIcon::Exclamation, MsgButtons::YesNoDefaultNo, MsgAnswer::No);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(e.editor.isVisible());
        e.prompt.expectMessage(question, TitleProgram, MsgIcon::Exclamation, MsgButtons::YesNoDefaultNo,
                               MsgAnswer::Yes);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!e.editor.isVisible());
        QCOMPARE(e.editor.result(), int(QDialog::Rejected));
        QCOMPARE(layoutCount(e.archive), 0);
    }

    // Nothing changed, nothing to ask: a new layout untouched, or a stored one
    // shown as it is, closes with Escape at once.
    void escapeWithNothingChangedClosesAtOnce()
    {
        TempArchive a;
        const qint32 key = a.addLayout(TempArchive::sampleLayout(QStringLiteral("Primo")));
        ScriptedPrompt prompt;
        // 0 opens a new layout and key the stored one. The second shows that filling the boxes
        // from the row when the editor opens does not count as a change.
        for (const qint32 k : {0, key}) {
            frmImpostazioneModuli editor(k, QStringLiteral("Primo"));
            editor.show();
            QVERIFY(QTest::qWaitForWindowActive(&editor));
            // Going into a box without typing is no change either. No message is queued in this
            // test, so a question is not part of what is expected.
            box(&editor, QStringLiteral("txtCittàX"))->setFocus(Qt::TabFocusReason);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
            QVERIFY(!editor.isVisible());
        }
    }

    // Annulla only leaves: a click on it from a box holding no number neither
    // shows the box's message nor keeps the user in the window.
    void annullaChecksNoBoxOnTheWay()
    {
        ShownEditor e;
        QLineEdit *b = box(&e.editor, QStringLiteral("txtCittàX"));
        b->setFocus(Qt::TabFocusReason);
        QTest::keyClicks(b, QStringLiteral("12a"));
        // A mouse click gives the button the focus on its way, which click() would not do, and
        // losing the focus is what sets off a box's check. The box was also changed, yet no
        // question is expected: Annulla drops changes at once, while Escape asks first.
        QTest::mouseClick(control<QPushButton>(&e.editor, "cmdAnnulla"), Qt::LeftButton);
        QVERIFY(!e.editor.isVisible());
        QCOMPARE(layoutCount(e.archive), 0);
    }

    void everyButtonAndEntryHasAMnemonic_data() { addLanguageRows(); }
    void everyButtonAndEntryHasAMnemonic()
    {
        QFETCH(int, language);
        // Set before the editor is constructed, so that the captions examined are those of the
        // row's language. The language column comes from addLanguageRows().
        AppState::linguaCorrente = qint16(language);
        TempArchive a;
        ScriptedPrompt prompt;
        frmImpostazioneModuli editor(0, QStringLiteral("Nuovo"));
        // The helper returns the faults it found as texts, so an empty list is the pass and a
        // failed comparison names an entry at fault.
        QCOMPARE(keyboardFaults(&editor), QStringList());
    }

    // The frames of the number's places are as wide as they need, as the
    // fields' frames above them are: the counterfoil's as wide as theirs, its
    // boxes where theirs stand, whatever room the window leaves at the right.
    void theNumbersFramesLineUpWithTheFields_data() { addLanguageRows(); }
    void theNumbersFramesLineUpWithTheFields()
    {
        QFETCH(int, language);
        AppState::linguaCorrente = qint16(language);
        ShownEditor shown;
        const auto frame = [&shown](const char *name) { return control<QGroupBox>(&shown.editor, name); };
        // sizeHint() is the width a frame asks for. A frame stretched into the spare room of the
        // window would be wider than that. The widths are settled once the window is shown, hence
        // the ShownEditor.
        for (const char *name : {"fraNumero", "fraBisNumero", "fraBisData"})
            QCOMPARE(frame(name)->width(), frame(name)->sizeHint().width());
        QCOMPARE(frame("fraBisNumero")->width(), frame("fraBisData")->width());
        for (const char *coordinate : {"X", "Y", "Larghezza"}) {
            const QString suffix = QString::fromLatin1(coordinate);
            // x() counts from the parent widget, so equal values mean the same place inside the
            // frames, wherever the frames themselves stand in the window.
            const int field = box(&shown.editor, QStringLiteral("txtBisData") + suffix)->x();
            QCOMPARE(box(&shown.editor, QStringLiteral("txtBisNumero") + suffix)->x(), field);
            QCOMPARE(box(&shown.editor, QStringLiteral("txtNumero") + suffix)->x(), field);
        }
    }

    // A line is 2.12 mm, and a converted value is rounded to a whole number. A switch there and
    // back may therefore not return the first value: 100 mm become 47.17, shown as 47, and 47
    // lines become 99.64, shown as 100; but 10 mm become 4.72, shown as 5, and 5 lines become
    // 10.6, shown as 11.
    void unitsSwitchBackAndForth()
    {
        TempArchive a;
        ScriptedPrompt prompt;
        frmImpostazioneModuli editor(0, QStringLiteral("Nuovo"), nullptr);
        auto *mnuFileMisuraLine = control<QAction>(&editor, "mnuFileMisuraLine");
        auto *mnuFileMisuraMM = control<QAction>(&editor, "mnuFileMisuraMM");
        auto *lblUnitàMisura = control<QLabel>(&editor, "lblUnitàMisura");
        const auto set = [&](const char *name, const char *text) {
            box(&editor, QString::fromUtf8(name))->setText(QString::fromUtf8(text));
        };
        const auto text = [&](const char *name) { return box(&editor, QString::fromUtf8(name))->text(); };
        set("txtNumeroAssegni", "100");
        set("txtaltezzaAssegno", "100");
        set("txtRigheIniziali", "10"); // 5 lines, which are 11 mm
        set("txtBisImportoLarghezza", "0");
        set("txtCittàX", "40000"); // beyond the 16-bit numbers that are converted

        mnuFileMisuraLine->trigger();
        QCOMPARE(text("txtaltezzaAssegno"), QStringLiteral("47"));
        QCOMPARE(text("txtRigheIniziali"), QStringLiteral("5"));
        // The number of checks is a count and not a length, so a switch of unit leaves it alone.
        QCOMPARE(text("txtNumeroAssegni"), QStringLiteral("100"));
        QCOMPARE(text("txtBisImportoLarghezza"), QStringLiteral("0"));
        // 40000 lies above 32767 and is not converted; the same digits are then read in the new
        // unit.
        QCOMPARE(text("txtCittàX"), QStringLiteral("40000"));
        // An empty box stays empty and does not turn into 0, so confirmation can still ask for it.
        QCOMPARE(text("txtCittàY"), QString());
        QVERIFY(mnuFileMisuraLine->isChecked());
        QVERIFY(!mnuFileMisuraMM->isChecked());
        QCOMPARE(lblUnitàMisura->text(), QStringLiteral("L'unità di misura corrente è il line"));

        // The unit already in force changes nothing.
        mnuFileMisuraLine->trigger();
        // Converted a second time, 47 would have become 22.
        QCOMPARE(text("txtaltezzaAssegno"), QStringLiteral("47"));
        QVERIFY(mnuFileMisuraLine->isChecked());

        mnuFileMisuraMM->trigger();
        QCOMPARE(text("txtaltezzaAssegno"), QStringLiteral("100"));
        QCOMPARE(text("txtRigheIniziali"), QStringLiteral("11"));
        QCOMPARE(text("txtNumeroAssegni"), QStringLiteral("100"));
        QCOMPARE(text("txtBisImportoLarghezza"), QStringLiteral("0"));
        QVERIFY(mnuFileMisuraMM->isChecked());
        QVERIFY(!mnuFileMisuraLine->isChecked());

        // 5000 lines are 10600 mm, a digit more than a 16-bit box takes from the
        // keyboard, yet a 16-bit number; 20000 lines would be 42400 mm, which is not.
        mnuFileMisuraLine->trigger();
        set("txtDataX", "5000");
        set("txtRigheIniziali", "5000");
        set("txtDataY", "20000");
        mnuFileMisuraMM->trigger();
        QCOMPARE(text("txtDataX"), QStringLiteral("10600"));
        QCOMPARE(text("txtRigheIniziali"), QStringLiteral("10600"));
        // What cannot be converted is skipped box by box: the other two have changed to
        // millimetres, while this one keeps its digits and now reads as 20000 mm.
        QCOMPARE(text("txtDataY"), QStringLiteral("20000"));
        QCOMPARE(lblUnitàMisura->text(), QStringLiteral("L'unità di misura corrente è il mm"));
    }

    // A new layout takes its unit from the language, lines in English and millimetres in Italian
    // and Spanish, and neither menu entry is ticked. A stored layout shows its own unit and ticks
    // that entry, even where the language would suggest the other one.
    void startingUnit_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("stored"); // empty: a new layout
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("mmTicked");
        QTest::addColumn<bool>("lineTicked");
        QTest::newRow("new, Italian") << int(AppState::Italian) << QString()
                                      << QStringLiteral("L'unità di misura corrente è il mm") << false << false;
        QTest::newRow("new, English") << int(AppState::English) << QString()
                                      << QStringLiteral("Current unit of measure is line") << false << false;
        QTest::newRow("new, Spanish") << int(AppState::Spanish) << QString()
                                      << QStringLiteral("La unidad de medida actual es mm") << false << false;
        QTest::newRow("stored in lines, Italian")
            << int(AppState::Italian) << QStringLiteral("1") << QStringLiteral("L'unità di misura corrente è il line")
            << false << true;
        QTest::newRow("stored in mm, English") << int(AppState::English) << QStringLiteral("0")
                                               << QStringLiteral("Current unit of measure is mm") << true << false;
    }
    void startingUnit()
    {
        QFETCH(int, language);
        QFETCH(QString, stored);
        QFETCH(QString, label);
        QFETCH(bool, mmTicked);
        QFETCH(bool, lineTicked);
        TempArchive a;
        qint32 key = 0;
        if (!stored.isEmpty()) {
            LayoutRecord layout = TempArchive::sampleLayout(QStringLiteral("Salvato"));
            layout.unitaMisura = stored;
            // A key other than 0 makes the editor load the row. The rows for a new layout skip
            // this block and open with 0.
            key = a.addLayout(layout);
        }
        AppState::linguaCorrente = static_cast<qint16>(language);
        ScriptedPrompt prompt;
        frmImpostazioneModuli editor(key, QStringLiteral("Salvato"), nullptr);
        QCOMPARE(control<QLabel>(&editor, "lblUnitàMisura")->text(), label);
        QCOMPARE(control<QAction>(&editor, "mnuFileMisuraMM")->isChecked(), mmTicked);
        QCOMPARE(control<QAction>(&editor, "mnuFileMisuraLine")->isChecked(), lineTicked);
    }

    // Both year lengths are tried, because the option has to come from the row and go back into
    // it. With 4 digits alone, an editor that put in the value of a new layout would pass.
    void storedLayoutConfirmedUntouchedIsStoredAgain_data()
    {
        QTest::addColumn<int>("tipoAnno");
        QTest::newRow("2 digits") << 2;
        QTest::newRow("4 digits") << 4;
    }
    void storedLayoutConfirmedUntouchedIsStoredAgain()
    {
        QFETCH(int, tipoAnno);
        MainWindowOnArchive c;
        // The apostrophe checks that the description survives being read, shown in the selector
        // and stored again.
        LayoutRecord layout = TempArchive::sampleLayout(QStringLiteral("Cassa d'Risparmio"));
        layout.tipoAnno = static_cast<qint16>(tipoAnno);
        const qint32 key = c.archive.addLayout(layout);
        // The key is assigned when the row is added; the copy takes it over so that the whole
        // record can be compared with the stored one.
        layout.indice = key;
        QVERIFY(c.main.refillLayoutSelector());
        frmImpostazioneModuli editor(key, layout.descrizione, &c.main);
        // The spy and the main window are both connected before the click: the spy records what
        // the signal carries, the main window shows that the selector follows it.
        QSignalSpy stored(&editor, &frmImpostazioneModuli::layoutStored);
        QObject::connect(&editor, &frmImpostazioneModuli::layoutStored, &c.main, &frmAssegni::showStoredLayout);
        QCOMPARE(control<QRadioButton>(&editor, "optDue")->isChecked(), tipoAnno == 2);
        QCOMPARE(control<QRadioButton>(&editor, "optQuattro")->isChecked(), tipoAnno == 4);
        QCOMPARE(box(&editor, QStringLiteral("txtCausaleLarghezza"))->text(), QStringLiteral("45"));
        QCOMPARE(box(&editor, QStringLiteral("txtBisDataY"))->text(), QStringLiteral("14"));
        // The editor was not shown and exec() was not called; a click on the button is enough to
        // run the confirmation and set the result read below.
        control<QPushButton>(&editor, "cmdConferma")->click();
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        // Compares the whole record: a confirmation with nothing changed must not round, convert
        // or drop a value.
        QVERIFY(storedLayout(key) == layout);
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first(), (QVariantList{layout.descrizione, false}));
        QCOMPARE(layoutSelector(c.main)->currentText(), layout.descrizione);
        QCOMPARE(c.main.selectedLayoutKey(), key);
        // The row was updated under its old key; a count of 2 would mean that confirmation had
        // added another.
        QCOMPARE(layoutCount(c.archive), 1);
        // A layout never numbered stays without the numbering's table.
        QVERIFY(!c.archive.hasTable(QStringLiteral("NumerazioneModuli")));
    }

    // Whether the checks are numbered and where the number prints are typed
    // in the editor and kept beside the layout; the next number stays as a
    // run on another desk left it meanwhile. A table of the numbering made
    // before the places were kept takes their columns.
    void theCheckNumberIsMarkedAndPlaced_data()
    {
        QTest::addColumn<QString>("before"); // none, numbered, older table
        QTest::newRow("a layout never numbered") << QStringLiteral("none");
        QTest::newRow("a numbered layout") << QStringLiteral("numbered");
        QTest::newRow("a table of the numbering without the places") << QStringLiteral("older table");
    }
    void theCheckNumberIsMarkedAndPlaced()
    {
        QFETCH(QString, before);
        TempArchive a;
        LayoutRecord layout = TempArchive::sampleLayout(QStringLiteral("Numerati"));
        const qint32 key = a.addLayout(layout);
        // This table has no columns for the places, and its row says numbered, with 500 as the
        // next number. The editor has to open on it as it is, and confirmation has to keep that
        // row's data while it adds the places.
        if (before == QStringLiteral("older table")) {
            a.exec(QStringLiteral("CREATE TABLE \"NumerazioneModuli\" (\"Modulo\" INTEGER PRIMARY KEY, \"Numerati\" "
                                  "INTEGER NOT NULL, \"ProssimoNumero\" INTEGER NOT NULL)"));
            a.exec(QStringLiteral("INSERT INTO \"NumerazioneModuli\" VALUES (?, 1, 500)"), {key});
        } else if (before == QStringLiteral("numbered")) {
            ArchiveConnection archive(a.path());
            // The write counts once the transaction is committed, and && skips the commit if the
            // write failed. The block ends the transaction and closes this connection before the
            // editor opens.
            ArchiveTransaction transaction(archive);
            LayoutNumbering n;
            n.numbered = true;
            n.next = 500;
            QVERIFY(LayoutNumberingStore::write(archive, key, n) && transaction.commit());
        }
        const bool numberedBefore = before != QStringLiteral("none");
        ScriptedPrompt prompt;
        {
            frmImpostazioneModuli editor(key, layout.descrizione, nullptr);
            editor.show();
            QVERIFY(QTest::qWaitForWindowActive(&editor));
            auto *numbered = control<QCheckBox>(&editor, "chkNumerati");
            QCOMPARE(numbered->isChecked(), numberedBefore);
            // Focus given with the Tab reason makes a QLineEdit select its text, so the digits
            // typed replace what the box shows. The boxes reached by Tab further down behave the
            // same way.
            box(&editor, QStringLiteral("txtNumeroX"))->setFocus(Qt::TabFocusReason);
            const auto type = [](const char *text) {
                QTest::keyClicks(QApplication::focusWidget(), QString::fromLatin1(text));
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            };
            type("150");
            type("5");
            type("40");
            // The tab order is part of the test: X, Y and width of the number on the check, then
            // the tick, then the counterfoil's three boxes. In another order the digits below
            // would land in the wrong boxes.
            QCOMPARE(QApplication::focusWidget(), numbered);
            // Space flips the tick, so a layout that was numbered is stored as not numbered and
            // the other way round. Both directions are covered by the rows.
            QTest::keyClick(numbered, Qt::Key_Space);
            QTest::keyClick(numbered, Qt::Key_Tab);
            type("20");
            type("30");
            // No Tab follows the last width. Its box still has the focus when the button's letter
            // is pressed, and the 25 must be stored all the same.
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("25"));
            // Meanwhile a run on another desk takes numbers.
            if (numberedBefore)
                a.exec(QStringLiteral("UPDATE \"NumerazioneModuli\" SET \"ProssimoNumero\" = 777"));
            // The letter is read from the button's caption, so the test keeps working when the
            // caption marks another one.
            QTest::keyClick(QApplication::focusWidget(), mnemonicOf(control<QPushButton>(&editor, "cmdConferma")),
                            Qt::AltModifier);
            // A button pressed by its letter clicks once it has shown itself pressed.
            QTRY_COMPARE(editor.result(), int(QDialog::Accepted));
        }
        ArchiveConnection archive(a.path());
        const StoreResult<LayoutNumbering> stored = LayoutNumberingStore::load(archive, key);
        QVERIFY(stored.isDone());
        LayoutNumbering expected;
        expected.numbered = !numberedBefore;
        // 777 shows that the editor did not write back the 500 it found on opening. A layout
        // without a row for its numbering starts at 1.
        expected.next = numberedBefore ? 777 : 1;
        expected.places = {FieldPosition{150, 5, 40}, FieldPosition{20, 30, 25}};
        QCOMPARE(stored.value().numbered, expected.numbered);
        QCOMPARE(stored.value().next, expected.next);
        QCOMPARE(stored.value().places[0], expected.places[0]);
        QCOMPARE(stored.value().places[1], expected.places[1]);
        layout.indice = key;
        // The numbering is kept in a table of its own, so the layout's row must be exactly as it
        // was.
        QVERIFY(storedLayout(key) == layout);
        // Opened again, the editor shows what was stored.
        frmImpostazioneModuli again(key, layout.descrizione, nullptr);
        QCOMPARE(control<QCheckBox>(&again, "chkNumerati")->isChecked(), expected.numbered);
        QCOMPARE(box(&again, QStringLiteral("txtNumeroX"))->text(), QStringLiteral("150"));
        QCOMPARE(box(&again, QStringLiteral("txtBisNumeroLarghezza"))->text(), QStringLiteral("25"));
    }

    // The sheet draws a box for the number where a run prints it: on a
    // numbered layout, at a place given and not 0, 0; the tick shows and
    // hides them at once, and the check preview prints the numbers inside
    // those boxes.
    void theNumberIsDrawnWhereItPrints_data()
    {
        QTest::addColumn<bool>("isNumbered");
        QTest::addColumn<FieldPosition>("onCounterfoil");
        QTest::newRow("numbered, both places") << true << FieldPosition{8, 4, 30};
        // The width of 30 does not make a place: with X and Y both 0, no number is drawn or
        // printed there.
        QTest::newRow("numbered, no number on the counterfoil") << true << FieldPosition{0, 0, 30};
        QTest::newRow("places given, not numbered") << false << FieldPosition{8, 4, 30};
    }
    void theNumberIsDrawnWhereItPrints()
    {
        QFETCH(bool, isNumbered);
        QFETCH(FieldPosition, onCounterfoil);
        TempArchive a;
        const qint32 key = a.addLayout(TempArchive::sampleLayout(QStringLiteral("Numerati")));
        const FieldPosition onCheck{150, 4, 30};
        {
            ArchiveConnection archive(a.path());
            ArchiveTransaction transaction(archive);
            LayoutNumbering n;
            n.numbered = isNumbered;
            n.next = 500;
            n.places = {onCheck, onCounterfoil};
            QVERIFY(LayoutNumberingStore::write(archive, key, n) && transaction.commit());
        }
        ScriptedPrompt prompt;
        frmImpostazioneModuli editor(key, QStringLiteral("Numerati"), nullptr);
        editor.show();
        QVERIFY(QTest::qWaitForWindowActive(&editor));
        auto *canvas = control<LayoutSheetCanvas>(&editor, "picFoglio");
        // Ties a place to its position and to the colour of its box on the sheet. The colours
        // differ, so the box of one place cannot be taken for that of the other, and they are
        // exact because hasColour compares for equality.
        const struct {
            NumberField place;
            FieldPosition at;
            QColor colour;
        } places[] = {{NumberField::Check, onCheck, QColor(0x00, 0x00, 0xff)},
                      {NumberField::Counterfoil, onCounterfoil, QColor(0x80, 0x00, 0x00)}};
        // Below the sample layout's header strip of 12 mm, 3 mm high.
        const auto expectedRect = [canvas](const FieldPosition &p) {
            // A place {8, 4, 30} starts 8 mm from the left and 12 + 4 = 16 mm from the top and
            // measures 30 by 3 mm. toPixels() gives the corner on the canvas, and zoom() is the
            // number of pixels to a millimetre.
            return QRectF(canvas->toPixels(QPointF(p.x, 12 + p.y)), QSizeF(p.width, 3) * canvas->zoom());
        };
        // Holds the rule a place must satisfy to print, a numbered layout and an X or Y other than
        // 0, against two results: the rectangle the canvas reports and the colour in a picture
        // taken of it. A place at 0, 4 would print, one at 0, 0 does not.
        const auto checkDrawn = [&](bool numbered) {
            const QImage drawn = canvas->grab().toImage();
            for (const auto &p : places) {
                const bool prints = numbered && (p.at.x != 0 || p.at.y != 0);
                const QRectF box = canvas->numberRect(p.place);
                QCOMPARE(box.isNull(), !prints);
                QCOMPARE(hasColour(drawn, expectedRect(p.at), p.colour), prints);
                // A place that is not drawn has a null rectangle, whose corner says nothing, so
                // corners are compared for drawn places alone.
                if (prints)
                    QCOMPARE(box.topLeft(), expectedRect(p.at).topLeft());
            }
        };
        checkDrawn(isNumbered);
        // A failed comparison in checkDrawn returns from the lambda only, so the test has to stop
        // itself here. The call at the end of the test needs no such check, as nothing follows it.
        if (QTest::currentTestFailed())
            return;

        // The preview's numbers stand in the boxes the sheet draws for them.
        const qint32 list = a.addList(QStringLiteral("Tre"), TempArchive::numberedEntries(3));
        CheckRunRequest request;
        request.printAgain = true;
        request.listCode = QString::number(list);
        request.layoutText = QStringLiteral("Numerati");
        request.layoutKey = key;
        // The request names the list and the layout but no archive, so the shared path has to
        // point at this test's archive before the preview is made.
        AppState::databasePath = a.path();
        const CheckPreview preview = previewChecks(request);
        QCOMPARE(preview.result.outcome, RunOutcome::Printed);
        QVERIFY(!preview.sheets.isEmpty());
        for (const auto &p : places) {
            const QRectF box = canvas->numberRect(p.place);
            // A drawn box is taken back from pixels to millimetres by subtracting the sheet's
            // corner and dividing by the zoom. A box that is not drawn gives no position, so the
            // search goes to where the place would have been, and there must be no ink there.
            const QRectF mm = box.isNull() ? QRectF(p.at.x, 12 + p.at.y, p.at.width, 3)
                                           : QRectF((box.topLeft() - canvas->toPixels({0, 0})) / canvas->zoom(),
                                                    box.size() / canvas->zoom());
            // One millimetre wider on each side than the box, so that a number starting slightly
            // outside it is still found and then fails the bounds below instead of passing for
            // absent.
            const std::optional<QPointF> ink = previewInk(preview.sheets[0], mm.adjusted(-1, -1, 1, 1));
            QCOMPARE(ink.has_value(), !box.isNull());
            if (ink) {
                // The ink may start up to half a millimetre from the box's left edge, and its top
                // has to lie within the box's 3 mm of height.
                QVERIFY2(qAbs(ink->x() - mm.left()) < 0.5, qPrintable(QString::number(ink->x())));
                QVERIFY2(ink->y() >= mm.top() && ink->y() < mm.bottom(), qPrintable(QString::number(ink->y())));
            }
        }

        // The tick, by the keyboard, shows or hides the boxes at once.
        auto *numbered = control<QCheckBox>(&editor, "chkNumerati");
        numbered->setFocus(Qt::TabFocusReason);
        QTest::keyClick(numbered, Qt::Key_Space);
        // The opposite of the opening state: a numbered layout loses its boxes, and one not
        // numbered shows those of the places it already had.
        checkDrawn(!isNumbered);
    }

    // A numbered place's box moves and widens by the keys as a field's does;
    // its boxes follow, and one moved to 0, 0 leaves the drawing as it
    // leaves the print.
    void theNumbersBoxMovesByTheKeys()
    {
        ShownEditor shown;
        typeRequired(&shown.editor);
        control<QCheckBox>(&shown.editor, "chkNumerati")->setChecked(true);
        box(&shown.editor, QStringLiteral("txtBisNumeroX"))->setText(QStringLiteral("1"));
        box(&shown.editor, QStringLiteral("txtBisNumeroY"))->setText(QStringLiteral("0"));
        box(&shown.editor, QStringLiteral("txtBisNumeroLarghezza"))->setText(QStringLiteral("20"));
        auto *canvas = control<LayoutSheetCanvas>(&shown.editor, "picFoglio");
        // At 1, 0 the counterfoil's number is drawn, since one coordinate other than 0 is enough.
        // The check's own boxes are empty, so its place is not.
        QVERIFY(!canvas->numberRect(NumberField::Counterfoil).isNull());
        QVERIFY(canvas->numberRect(NumberField::Check).isNull());
        box(&shown.editor, QStringLiteral("txtBisNumeroLarghezza"))->setFocus(Qt::TabFocusReason);
        // The focus in a text box also selects its place on the sheet. Either a number's place or
        // a field is selected here, not both, and the arrow keys act on that selection after the
        // focus has gone to the canvas.
        QCOMPARE(canvas->selectedNumberPlace(), NumberField::Counterfoil);
        QCOMPARE(canvas->selectedField(), std::nullopt);
        canvas->setFocus(Qt::TabFocusReason);
        // Shift makes the step ten, so Y goes from 0 to 10. Control widens instead of moving, so
        // the width goes from 20 to 21 while X stays at 1.
        QTest::keyClick(canvas, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(canvas, Qt::Key_Right, Qt::ControlModifier);
        QCOMPARE(box(&shown.editor, QStringLiteral("txtBisNumeroY"))->text(), QStringLiteral("10"));
        QCOMPARE(box(&shown.editor, QStringLiteral("txtBisNumeroLarghezza"))->text(), QStringLiteral("21"));
        // The 12 initial lines from typeRequired and the Y of 10 put the corner at 1 mm from the
        // left and 22 mm from the top.
        QCOMPARE(canvas->numberRect(NumberField::Counterfoil).topLeft(), canvas->toPixels({1, 12 + 10}));
        // Takes Y from 10 back to 0, and the next key takes X from 1 to 0. With both at 0 the
        // place no longer prints, so its box goes.
        QTest::keyClick(canvas, Qt::Key_Up, Qt::ShiftModifier);
        QTest::keyClick(canvas, Qt::Key_Left);
        QCOMPARE(box(&shown.editor, QStringLiteral("txtBisNumeroX"))->text(), QStringLiteral("0"));
        QCOMPARE(box(&shown.editor, QStringLiteral("txtBisNumeroY"))->text(), QStringLiteral("0"));
        QVERIFY(canvas->numberRect(NumberField::Counterfoil).isNull());
        // Nothing left to move: the keys change no box.
        const QMap<QString, QString> before = boxTexts(&shown.editor);
        // Without a box on the sheet the place cannot be moved there, so an arrow key does not
        // bring it back to 1, 0.
        QTest::keyClick(canvas, Qt::Key_Right);
        QCOMPARE(boxTexts(&shown.editor), before);
    }

    void storedLayoutConfirmedInAnotherUnit()
    {
        TempArchive a;
        const LayoutRecord before = TempArchive::sampleLayout(QStringLiteral("Primo"));
        const qint32 key = a.addLayout(before);
        ScriptedPrompt prompt;
        frmImpostazioneModuli editor(key, QStringLiteral("Primo"), nullptr);
        // Switched before the 33 is typed, so the 33 already counts as lines and is stored
        // unchanged. Typed first, it would have been converted: 33 / 2.12 = 15.6, which is 16.
        control<QAction>(&editor, "mnuFileMisuraLine")->trigger();
        box(&editor, QStringLiteral("txtBisDataLarghezza"))->setText(QStringLiteral("33"));
        control<QRadioButton>(&editor, "optDue")->setChecked(true);
        control<QPushButton>(&editor, "cmdConferma")->click();
        const LayoutRecord after = storedLayout(key);
        QCOMPARE(after.descrizione, QStringLiteral("Primo"));
        QCOMPARE(after.unitaMisura, QStringLiteral("1"));
        // The count of checks is the same in both units.
        QCOMPARE(after.numeroAssegni, qint16(3));
        QCOMPARE(after.altezzaAssegno, qint16(40));
        // The values left alone were converted and rounded: the Y of 14 mm makes 6.6 lines, stored
        // as 7, and in the next check the width of 45 mm makes 21.2 lines, stored as 21.
        QCOMPARE(after.field(LayoutField::BisData), (FieldPosition{4, 7, 33}));
        QCOMPARE(after.field(LayoutField::BisCausa), (FieldPosition{4, 24, 21}));
        QCOMPARE(after.tipoAnno, qint16(2));
    }

    void cancelLeavesTheStoredLayout_data()
    {
        QTest::addColumn<bool>("byMenu");
        QTest::newRow("cmdAnnulla") << false;
        QTest::newRow("mnuFileFine") << true;
    }
    // Changes the unit and a box and then leaves by the button or by the menu entry. Neither way
    // is expected to ask about the changes, and neither may write them.
    void cancelLeavesTheStoredLayout()
    {
        QFETCH(bool, byMenu);
        MainWindowOnArchive c;
        LayoutRecord layout = TempArchive::sampleLayout(QStringLiteral("Primo"));
        const qint32 key = c.archive.addLayout(layout);
        layout.indice = key;
        QVERIFY(c.main.refillLayoutSelector());
        actInDialog("frmImpostazioneModuli", [byMenu](QWidget *editor) {
            control<QAction>(editor, "mnuFileMisuraLine")->trigger();
            box(editor, QStringLiteral("txtCittàX"))->setText(QStringLiteral("1"));
            if (byMenu)
                control<QAction>(editor, "mnuFileFine")->trigger();
            else
                control<QPushButton>(editor, "cmdAnnulla")->click();
        });
        openEditorReportingTo(c.main, key, layout.descrizione);
        QVERIFY(storedLayout(key) == layout);
        // Nothing was stored, so no signal went to the main window: the selector still shows no
        // layout and the key is still 0.
        QCOMPARE(layoutSelector(c.main)->currentText(), QString());
        QCOMPARE(c.main.selectedLayoutKey(), 0);
    }

    // A stored row holding a value its column cannot is refused as the run
    // refuses it; the boxes stay empty for the user to fill.
    void aStoredLayoutHoldingAnUnusableValue()
    {
        TempArchive a;
        const qint32 key = a.addLayout(TempArchive::sampleLayout(QStringLiteral("Primo")));
        a.loosenTable(QStringLiteral("TipiAssegni"));
        // Letters where a number belongs; a server column holds only numbers, the
        // largest of them beyond 32 bits there.
        a.exec(QStringLiteral("UPDATE TipiAssegni SET \"CittàX\" = %1")
                   .arg(a.onServer() ? QStringLiteral("2147483648") : QStringLiteral("'abc'")));
        ScriptedPrompt prompt;
        // Queued before the editor is declared, because the row is read and refused while the
        // constructor runs.
        prompt.expectMessage(Expected::ErroreParametriModello, TitleProgram, MsgIcon::Critical);
        frmImpostazioneModuli editor(key, QStringLiteral("Primo"), nullptr);
        // The column of this box still holds a proper number. That the box is empty all the same
        // shows that the row is refused as a whole and not just its faulty value.
        QCOMPARE(control<QLineEdit>(&editor, "txtNumeroAssegni")->text(), QString());
        QCOMPARE(prompt.pendingCount(), 0);
    }

    void confirmingALayoutNoLongerStored()
    {
        TempArchive a;
        const qint32 key = a.addLayout(TempArchive::sampleLayout(QStringLiteral("Primo")));
        ScriptedPrompt prompt;
        frmImpostazioneModuli editor(key, QStringLiteral("Primo"), nullptr);
        // The row goes while the editor is open on it, as when somebody else deletes the layout
        // meanwhile.
        a.exec(QStringLiteral("DELETE FROM TipiAssegni"));
        prompt.expectMessage(QStringLiteral("Errore di accesso alla tabella 'TipiAssegni'"), TitleProgram,
                             MsgIcon::Critical);
        control<QPushButton>(&editor, "cmdConferma")->click();
        // Confirming a stored layout updates the row with its key. When that row is gone, the
        // editor reports the table and does not end as accepted, and it adds no new row in its
        // place.
        QCOMPARE(editor.result(), int(QDialog::Rejected));
        QCOMPARE(layoutCount(a), 0);
    }

    // A drag of a box by 10 mm moves its field by 10 mm, or by the lines that
    // make them, and changes no other box; confirmation stores just that.
    void aDragMovesItsFieldAndNothingElse_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("units");
        QTest::newRow("millimetres") << QStringLiteral("0") << 10;
        // 10 mm are 10 / 2.12 = 4.72 lines, which the drag rounds to 5.
        QTest::newRow("lines") << QStringLiteral("1") << 5;
    }
    void aDragMovesItsFieldAndNothingElse()
    {
        QFETCH(QString, unit);
        QFETCH(int, units);
        TempArchive a;
        LayoutRecord layout = TempArchive::sampleLayout(QStringLiteral("Primo"));
        layout.unitaMisura = unit;
        const qint32 key = a.addLayout(layout);
        layout.indice = key;
        ScriptedPrompt prompt;
        frmImpostazioneModuli editor(key, layout.descrizione, nullptr);
        editor.show();
        auto *canvas = control<LayoutSheetCanvas>(&editor, "picFoglio");
        const QMap<QString, QString> before = boxTexts(&editor);
        const QRectF city = canvas->fieldRect(LayoutField::Citta);
        // The canvas works in millimetres whatever the layout's unit is. In lines, X 70 lies at 70
        // x 2.12 = 148.4 mm, and the 12 initial lines with the Y of 12 lie at 24 x 2.12 = 50.88
        // mm.
        QCOMPARE(city.topLeft(), canvas->toPixels(QPointF(70, 12 + 12) * (unit == u'0' ? 1 : 2.12)));
        const int tenMm = qRound(10 * canvas->zoom());
        // Pressed in the middle of the box, which moves it; a press on the right edge would widen
        // it instead.
        drag(canvas, city.center().toPoint(), {tenMm, 0});

        QMap<QString, QString> expected = before;
        expected[QStringLiteral("txtCittàX")] = QString::number(70 + units);
        QCOMPARE(boxTexts(&editor), expected);
        // The box stands on a whole unit and not where the mouse let go: 75 lines are 159 mm,
        // while 148.4 + 10 would be 158.4.
        QCOMPARE(canvas->fieldRect(LayoutField::Citta).left(),
                 canvas->toPixels({(70 + units) * (unit == u'0' ? 1 : 2.12), 0}).x());
        // Downwards likewise moves the Y alone.
        drag(canvas, canvas->fieldRect(LayoutField::Citta).center().toPoint(), {0, tenMm});
        expected[QStringLiteral("txtCittàY")] = QString::number(12 + units);
        QCOMPARE(boxTexts(&editor), expected);

        control<QPushButton>(&editor, "cmdConferma")->click();
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        // The copy takes the two moves, one along each axis, and must then equal the stored record
        // in all its values.
        layout.field(LayoutField::Citta).x += units;
        layout.field(LayoutField::Citta).y += units;
        QVERIFY(storedLayout(key) == layout);
        // No scan was chosen: the archive keeps no table of scans.
        QVERIFY(!a.hasTable(QStringLiteral("ImmaginiModuli")));
    }

    // The right edge widens the field; the boxes move the drawing.
    void theEdgeWidensAndTheBoxesMoveTheDrawing()
    {
        TempArchive a;
        LayoutRecord layout = TempArchive::sampleLayout(QStringLiteral("Primo"));
        const qint32 key = a.addLayout(layout);
        ScriptedPrompt prompt;
        frmImpostazioneModuli editor(key, layout.descrizione, nullptr);
        editor.show();
        auto *canvas = control<LayoutSheetCanvas>(&editor, "picFoglio");
        const QMap<QString, QString> before = boxTexts(&editor);
        const QRectF amount = canvas->fieldRect(LayoutField::Importo);
        // Pressed on the right edge at half height, which changes the width alone: 34 + 6 = 40 mm.
        drag(canvas, QPoint(qRound(amount.right()), qRound(amount.center().y())), {qRound(6 * canvas->zoom()), 0});
        QMap<QString, QString> expected = before;
        expected[QStringLiteral("txtImportoLarghezza")] = QStringLiteral("40");
        QCOMPARE(boxTexts(&editor), expected);

        box(&editor, QStringLiteral("txtImportoX"))->setText(QStringLiteral("150"));
        box(&editor, QStringLiteral("txtRigheIniziali"))->setText(QStringLiteral("20"));
        // The drawing follows setText() at once: the 20 initial lines and the amount's Y of 12 put
        // its top at 32 mm.
        QCOMPARE(canvas->fieldRect(LayoutField::Importo).topLeft(), canvas->toPixels({150, 20 + 12}));
        QCOMPARE(canvas->fieldRect(LayoutField::Importo).width(), 40 * canvas->zoom());
        // A box that holds no length leaves its field out of the drawing, and
        // so do three empty ones; one empty box of three counts as 0.
        box(&editor, QStringLiteral("txtImportoY"))->setText(QStringLiteral("1a"));
        QVERIFY(canvas->fieldRect(LayoutField::Importo).isNull());
        box(&editor, QStringLiteral("txtImportoY"))->clear();
        // The empty Y counts as 0, so the top lies at 20 + 0 mm.
        QCOMPARE(canvas->fieldRect(LayoutField::Importo).topLeft(), canvas->toPixels({150, 20}));
        box(&editor, QStringLiteral("txtImportoX"))->clear();
        box(&editor, QStringLiteral("txtImportoLarghezza"))->clear();
        // The Y was emptied above, so now the three boxes of the amount are empty, and the field
        // counts as not given instead of standing at 0, 0.
        QVERIFY(canvas->fieldRect(LayoutField::Importo).isNull());
    }

    // The year's two options stand right of its boxes: Tab reaches them after
    // the year's width and goes on to the amount on the row below.
    void tabReachesTheYearOptionsWithTheirRow()
    {
        ShownEditor shown;
        box(&shown.editor, QStringLiteral("txtAnnoLarghezza"))->setFocus(Qt::TabFocusReason);
        QStringList visited;
        for (int i = 0; i < 2; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited.append(QApplication::focusWidget()->objectName());
        }
        // The two year options share one tab stop: the first press reaches optDue and the second
        // goes on to the amount without visiting optQuattro.
        QCOMPARE(visited, (QStringList{QStringLiteral("optDue"), QStringLiteral("txtImportoX")}));
    }

    // From a field's box, Tab reaches the sheet, whose arrow keys move that
    // field: one unit, ten with Shift; the boxes follow.
    void arrowKeysMoveTheFieldOfTheBoxLeft()
    {
        ShownEditor shown;
        typeRequired(&shown.editor);
        auto *causeWidth = box(&shown.editor, QStringLiteral("txtCausaleLarghezza"));
        box(&shown.editor, QStringLiteral("txtCausaleX"))->setText(QStringLiteral("8"));
        box(&shown.editor, QStringLiteral("txtCausaleY"))->setText(QStringLiteral("50"));
        causeWidth->setText(QStringLiteral("45"));
        const QMap<QString, QString> before = boxTexts(&shown.editor);
        causeWidth->setFocus(Qt::TabFocusReason);
        auto *canvas = control<LayoutSheetCanvas>(&shown.editor, "picFoglio");
        // Focus in a box selects its field for the arrow keys, and the selection has to last while
        // Tab passes through controls that belong to no field. The boxes txtCausale stand for the
        // field BisCausa.
        QCOMPARE(canvas->selectedField(), LayoutField::BisCausa);
        // Tab from the counterfoil's last box passes the check number's boxes
        // and the sheet's buttons on its way.
        for (int i = 0; i < 15 && !canvas->hasFocus(); ++i)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // The loop gives up after 15 presses, so a sheet that Tab cannot reach fails here instead
        // of keeping the test running for ever.
        QVERIFY(canvas->hasFocus());
        // The keys add up as follows: X 8 + 1 = 9, Y 50 + 10 - 1 = 59, width 45 + 1 = 46.
        QTest::keyClick(canvas, Qt::Key_Right);
        QTest::keyClick(canvas, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(canvas, Qt::Key_Up);
        QTest::keyClick(canvas, Qt::Key_Right, Qt::ControlModifier);
        QMap<QString, QString> expected = before;
        expected[QStringLiteral("txtCausaleX")] = QStringLiteral("9");
        expected[QStringLiteral("txtCausaleY")] = QStringLiteral("59");
        expected[QStringLiteral("txtCausaleLarghezza")] = QStringLiteral("46");
        QCOMPARE(boxTexts(&shown.editor), expected);
    }

    // A scan chosen in the editor is stored with the layout on confirmation,
    // not before; it opens again with the layout, and goes when removed.
    void aScanIsStoredOnConfirmationOnly()
    {
        TempArchive a;
        LayoutRecord layout = TempArchive::sampleLayout(QStringLiteral("Primo"));
        const qint32 key = a.addLayout(layout);
        const QByteArray bytes = sheetScan("png", {200, 90}, 150, {{40, 20, 50, 3}});
        const QString path = a.filePath(QStringLiteral("foglio.png"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            QCOMPARE(f.write(bytes), bytes.size());
        }
        // Lists the layouts that have a scan. It reads the table of scans, so the test asks
        // hasTable() instead after the cancelled round, when that table does not exist yet.
        const auto scans = [&a] { return a.column(QStringLiteral("SELECT Modulo FROM ImmaginiModuli")); };
        ScriptedPrompt prompt;
        {
            prompt.expectOpenFile(path);
            frmImpostazioneModuli editor(key, layout.descrizione, nullptr);
            control<QPushButton>(&editor, "cmdImmagineFoglio")->click();
            // The width was filled in from the scan itself. A scan that does not state its
            // resolution brings a message instead, as aNewLayoutWithItsScan shows.
            QCOMPARE(control<QLineEdit>(&editor, "txtLarghezzaFoglio")->text(), QStringLiteral("200.0"));
            control<QPushButton>(&editor, "cmdAnnulla")->click();
            QCOMPARE(editor.result(), int(QDialog::Rejected));
        }
        // Cancelling leaves no trace, not even an empty table: that is created when a scan is
        // first stored.
        QVERIFY(!a.hasTable(QStringLiteral("ImmaginiModuli")));
        {
            prompt.expectOpenFile(path);
            frmImpostazioneModuli editor(key, layout.descrizione, nullptr);
            control<QPushButton>(&editor, "cmdImmagineFoglio")->click();
            // The sheet's width takes a fraction, also with a decimal comma, unlike the layout's
            // boxes, which refuse "1,5". It is stored as the number 203.5 and shown with a point
            // when the editor opens again.
            control<QLineEdit>(&editor, "txtLarghezzaFoglio")->setText(QStringLiteral("203,5"));
            control<QPushButton>(&editor, "cmdConferma")->click();
            QCOMPARE(editor.result(), int(QDialog::Accepted));
        }
        QCOMPARE(scans(), QVariantList{key});
        {
            ArchiveConnection archive(a.path());
            const StoreResult<LayoutImage> stored = LayoutImageStore::load(archive, key);
            QVERIFY(stored.isDone());
            // The stored bytes equal those of the file, so the scan is kept as it was read and not
            // encoded anew.
            QCOMPARE(stored.value(), (LayoutImage{bytes, QStringLiteral("png"), 203.5}));
        }
        {
            frmImpostazioneModuli editor(key, layout.descrizione, nullptr);
            QCOMPARE(control<QLineEdit>(&editor, "txtLarghezzaFoglio")->text(), QStringLiteral("203.5"));
            control<QPushButton>(&editor, "cmdTogliImmagine")->click();
            control<QPushButton>(&editor, "cmdConferma")->click();
            QCOMPARE(editor.result(), int(QDialog::Accepted));
        }
        QCOMPARE(scans(), QVariantList());
        // Adding and removing the scan must leave the layout's own row alone. The lambda is called
        // on the spot and gives a copy of the record with its key filled in.
        QVERIFY(storedLayout(key) == [&] {
            LayoutRecord l = layout;
            l.indice = key;
            return l;
        }());
    }

    // A new layout with a scan: both rows or neither. A width no sheet has
    // stops the confirmation before anything is written.
    void aNewLayoutWithItsScan()
    {
        TempArchive a;
        const QString path = a.filePath(QStringLiteral("foglio.png"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(withoutResolution(sheetScan("png", {200, 90}, 100)));
        }
        ScriptedPrompt prompt;
        // The three are expected in this order: the file when the scan is chosen, the note on the
        // missing resolution as it is loaded, and the refusal of the width at the first
        // confirmation.
        prompt.expectOpenFile(path);
        prompt.expectMessage(Expected::RisoluzioneMancante, TitleProgram, MsgIcon::Information);
        prompt.expectMessage(Expected::LarghezzaFoglio, TitleProgram, MsgIcon::Exclamation);
        frmImpostazioneModuli editor(0, QStringLiteral("Nuovo"), nullptr);
        // With the required boxes filled, the missing width is the one thing left that can stop
        // the first confirmation.
        typeRequired(&editor);
        control<QPushButton>(&editor, "cmdImmagineFoglio")->click();
        control<QPushButton>(&editor, "cmdConferma")->click();
        QCOMPARE(layoutCount(a), 0);
        control<QLineEdit>(&editor, "txtLarghezzaFoglio")->setText(QStringLiteral("200"));
        control<QPushButton>(&editor, "cmdConferma")->click();
        QCOMPARE(editor.result(), int(QDialog::Accepted));
        const QVariantList keys = a.column(QStringLiteral("SELECT Indice FROM TipiAssegni"));
        QCOMPARE(keys.size(), 1);
        // The scan's row carries the key that the layout received when it was stored, which did
        // not exist while the editor was open on key 0.
        QCOMPARE(a.column(QStringLiteral("SELECT Modulo FROM ImmaginiModuli")), keys);
        QCOMPARE(a.column(QStringLiteral("SELECT LarghezzaMm FROM ImmaginiModuli")), QVariantList{200.0});
    }

    // The longest description wraps in the title rather than widening the window.
    void aLongDescriptionKeepsTheWindowsWidth()
    {
        ScriptedPrompt prompt;
        frmImpostazioneModuli shortTitle(0, QStringLiteral("Nuovo"), nullptr);
        const QString longest = QStringLiteral("Banca Popolare di Modena ").repeated(4);
        QCOMPARE(longest.size(), 100);
        frmImpostazioneModuli longTitle(0, longest, nullptr);
        // Neither window is shown, so this compares the widths they have after construction. The
        // title must still hold the whole text, so wrapping is no excuse for cutting it.
        QCOMPARE(longTitle.width(), shortTitle.width());
        QCOMPARE(control<QLabel>(&longTitle, "lblTitolo")->text(), longest);
    }

    // The words of the drawing's top line, left to right, stand apart in every
    // language and inside the picture.
    void drawingWordsDoNotOverlap_data() { addLanguageRows(); }
    void drawingWordsDoNotOverlap()
    {
        QFETCH(int, language);
        AppState::linguaCorrente = static_cast<qint16>(language);
        ScriptedPrompt prompt;
        frmImpostazioneModuli editor(0, QStringLiteral("Nuovo"), nullptr);
        QWidget *drawing = control<QWidget>(&editor, "picDisegno");
        QLabel *previous = nullptr;
        // Listed from left to right, because each label is compared with the one before it; a
        // label added to the line belongs at its place in this order.
        for (const char *name : {"lblDisegnoCittà", "lblDisegnoIL", "lblDisegnoData", "lblDisegno19", "lblDisegnoAnno",
                                 "lblDisegnoLit", "lblDisegnoImporto"}) {
            auto *label = control<QLabel>(drawing, name);
            const QRect at = label->geometry();
            QVERIFY2(drawing->rect().contains(at), name);
            // right() is the last pixel inside a rectangle: a label at 10 with a width of 20 ends
            // at 29, so the next one may start at 30. The first label has no neighbour to compare
            // with.
            if (previous)
                QVERIFY2(previous->geometry().right() < at.left(), name);
            previous = label;
        }
    }

    // The drawing names the amount's currency as the amounts are: euro, not lire.
    void drawingNamesTheEuro_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("figures");
        QTest::addColumn<QString>("words");
        QTest::newRow("Italian") << int(AppState::Italian) << QStringLiteral("€") << QStringLiteral("Euro");
        // In English and Spanish the drawing shows the word for the amount where the Italian one
        // shows the currency.
        QTest::newRow("English") << int(AppState::English) << QStringLiteral("amount") << QStringLiteral("Amount");
        QTest::newRow("Spanish") << int(AppState::Spanish) << QStringLiteral("importe") << QStringLiteral("Importe");
    }
    void drawingNamesTheEuro()
    {
        QFETCH(int, language);
        QFETCH(QString, figures);
        QFETCH(QString, words);
        AppState::linguaCorrente = static_cast<qint16>(language);
        ScriptedPrompt prompt;
        frmImpostazioneModuli editor(0, QStringLiteral("Nuovo"), nullptr);
        QWidget *drawing = control<QWidget>(&editor, "picDisegno");
        QCOMPARE(control<QLabel>(drawing, "lblDisegnoLit")->text(), figures);
        QCOMPARE(control<QLabel>(drawing, "lblDisegnoLire")->text(), words);
    }

    // The drawing shows the first two digits of the current year, so 1999 still gives 19 and 2000
    // already gives 20. The rows stand on both sides of that change.
    void drawingShowsTheCentury_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<QString>("century");
        QTest::newRow("1997") << QDate(1997, 3, 5) << QStringLiteral("19");
        QTest::newRow("last day of 1999") << QDate(1999, 12, 31) << QStringLiteral("19");
        QTest::newRow("2000") << QDate(2000, 1, 1) << QStringLiteral("20");
    }
    void drawingShowsTheCentury()
    {
        QFETCH(QDate, today);
        QFETCH(QString, century);
        // Fixed before the editor is constructed, so the label is filled from this day; init()
        // clears it again before the next row.
        Clock::setToday(today);
        ScriptedPrompt prompt;
        frmImpostazioneModuli editor(0, QStringLiteral("Nuovo"), nullptr);
        QCOMPARE(control<QLabel>(&editor, "lblDisegno19")->text(), century);
    }

    void helpOfTheCurrentLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QString>("file");
        QTest::newRow("Italian") << int(AppState::Italian) << QStringLiteral("marvo_it.hlp");
        QTest::newRow("English") << int(AppState::English) << QStringLiteral("marvo_en.hlp");
        QTest::newRow("Spanish") << int(AppState::Spanish) << QStringLiteral("marvo_es.hlp");
    }
    void helpOfTheCurrentLanguage()
    {
        QFETCH(int, language);
        QFETCH(QString, file);
        AppState::linguaCorrente = static_cast<qint16>(language);
        ScriptedPrompt prompt;
        frmImpostazioneModuli editor(0, QStringLiteral("Nuovo"), nullptr);
        // Queued before the entry is triggered. The file name depends on the language set above,
        // while the two numbers are the same in the three languages.
        prompt.expectHelp(file, 1, 5);
        control<QAction>(&editor, "mnuManuale")->trigger();
    }
};

// The class with Q_OBJECT is defined in a .cpp file, so the code moc generates for it has to be
// included here, after the class; without that include the program would not link.
ASSEGNI_TEST_MAIN(TestLayoutEditor)
#include "tst_layouteditor.moc"
