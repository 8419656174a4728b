// Saves pictures of the program's windows, as a user sees them, in Italian and
// in English: scripts/screenshots runs it under Xvfb in a demo folder, with a
// window manager when one is installed. A picture is what the screen shows
// where the window stands, title bar and frame included.

#include "app/ui/GuiPrompt.h"
#include "app/ui/frmAssegni.h"
#include "archive/ArchiveConnection.h"
#include "layouts/LayoutImageStore.h"
#include "layouts/LayoutStore.h"
#include "layouts/ui/frmImpostazioneModuli.h"
#include "layouts/ui/frmModificaModello.h"
#include "layouts/ui/frmNuovoModello.h"
#include "lists/ui/DescriptionBox.h"
#include "lists/ui/ListReportRun.h"
#include "lists/ui/StmElencoAssegni.h"
#include "lists/ui/frmCompilaElenco.h"
#include "lists/ui/frmCopiaElenco.h"
#include "lists/ui/frmImportaElenco.h"
#include "lists/ui/frmModificaElencoAssegni.h"
#include "lists/ui/frmNuovoElencoAssegni.h"
#include "lookup/ui/frmHelp.h"
#include "printing/CheckRun.h"
#include "printing/ui/frmAllineamentoStampante.h"
#include "printing/ui/frmAnteprimaAssegni.h"
#include "printing/ui/frmRistampaAssegni.h"
#include "shell/AppState.h"
#include "shell/HelpFiles.h"
#include "shell/LanguageSetting.h"
#include "shell/Texts.h"
#include "shell/ui/frmInformazioniSu.h"
#include "shell/ui/frmSelezionaLingua.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>
#include <QThread>
#include <QTimer>

namespace {

QString outDir;
QStringList saved;

void settle()
{
    // A window manager takes a moment to frame a new window.
    for (int i = 0; i < 15; ++i) {
        QCoreApplication::processEvents();
        QThread::msleep(20);
    }
}

void save(QWidget *window, const QString &name)
{
    settle();
    const QString path = QDir(outDir).filePath(name + QStringLiteral(".png"));
    const QRect frame = window->frameGeometry();
    const QPixmap picture = window->screen()->grabWindow(0, frame.x(), frame.y(), frame.width(), frame.height());
    if (picture.save(path))
        saved.append(path);
}

// Saves the modal dialog that the prompt opens next, then closes it.
void saveNextDialog(const QString &name)
{
    QTimer::singleShot(300, [name] {
        if (QWidget *dialog = QApplication::activeModalWidget()) {
            save(dialog, name);
            dialog->close();
        }
    });
}

template <typename T> T *named(const QWidget &window, const char *name)
{
    T *found = window.findChild<T *>(QString::fromLatin1(name));
    if (!found)
        qFatal("no control %s", name);
    return found;
}

void mainWindowPictures(const QString &suffix)
{
    frmAssegni w;
    w.load();
    w.show();
    auto *selector = named<QComboBox>(w, "cmbModuloAssegno");
    auto *listCode = named<QLineEdit>(w, "txtElencoAssegni");
    if (selector->count() > 0)
        w.setLayoutSelectorText(selector->itemText(0));
    // No window manager runs under Xvfb: the window is made active by hand, so
    // that leaving the list code box looks the list up as it does for a user.
    w.activateWindow();
    QApplication::setActiveWindow(&w);
    settle();
    listCode->setText(QStringLiteral("1"));
    listCode->setFocus();
    selector->setFocus(Qt::TabFocusReason);
    save(&w, QStringLiteral("main-") + suffix);

    frmSelezionaLingua language(&w);
    language.show();
    save(&language, QStringLiteral("language-") + suffix);
    language.hide();

    frmNuovoModello newLayout(&w);
    newLayout.setDescription(QStringLiteral("Banca dell'Adriatico, fogli da 3"));
    newLayout.show();
    save(&newLayout, QStringLiteral("layout-new-") + suffix);
    newLayout.hide();

    const QString stored = selector->itemText(0);
    frmModificaModello rename(w.selectedLayoutKey(), &w);
    rename.setDescription(stored);
    rename.show();
    save(&rename, QStringLiteral("layout-rename-") + suffix);
    rename.hide();

    frmImpostazioneModuli editorNew(0, QStringLiteral("Banca dell'Adriatico, fogli da 3"), &w);
    editorNew.show();
    save(&editorNew, QStringLiteral("editor-new-") + suffix);
    editorNew.hide();

    frmImpostazioneModuli editorLoaded(w.selectedLayoutKey(), stored, &w);
    editorLoaded.show();
    save(&editorLoaded, QStringLiteral("editor-loaded-") + suffix);
    editorLoaded.hide();

    StmElencoAssegni report(1, &w);
    report.show();
    save(&report, QStringLiteral("list-report-") + suffix);
    report.hide();

    // The preview is modal: pictured once it is open, then closed.
    QTimer::singleShot(300, [suffix] {
        if (auto *preview = qobject_cast<QPrintPreviewDialog *>(QApplication::activeModalWidget())) {
            save(preview, QStringLiteral("list-report-preview-") + suffix);
            preview->reject();
        }
    });
    RunListReport(1, Texts::get(218), ReportDestination::Window);

    frmInformazioniSu about(&w);
    about.show();
    save(&about, QStringLiteral("about-") + suffix);
    about.hide();

    // Qt's own dialogs, in the program's language.
    saveNextDialog(QStringLiteral("question-") + suffix);
    showMessage(Texts::get(58), MsgTitle::Program, MsgIcon::None, MsgButtons::YesNoDefaultNo);
    saveNextDialog(QStringLiteral("file-dialog-") + suffix);
    prompt().saveFile({Texts::get(29), Texts::get(19), 0, QString()});

    prompt().showHelp(HelpFiles::forCurrentLanguage(), HelpFiles::Contents, 0);
    settle();
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->inherits("HelpWindow")) {
            save(top, QStringLiteral("help-") + suffix);
            top->close();
        }
}

// The list dialogs and the compilation window on the demo list (code 1): idle
// with a row picked by the keyboard, and adding a check.
void listPictures(const QString &suffix)
{
    frmNuovoElencoAssegni newList(frmNuovoElencoAssegni::Then::Compile);
    named<DescriptionBox>(newList, "txtDescri")->setText(QStringLiteral("Pagamenti di gennaio, sede di Bologna"));
    newList.show();
    save(&newList, QStringLiteral("list-new-") + suffix);
    newList.hide();

    frmModificaElencoAssegni rename(1, QStringLiteral("Pagamenti di dicembre"));
    rename.show();
    save(&rename, QStringLiteral("list-rename-") + suffix);
    rename.hide();

    frmCopiaElenco copy(1);
    named<DescriptionBox>(copy, "txtDescri")->setText(QStringLiteral("Pagamenti di dicembre (copia)"));
    copy.show();
    save(&copy, QStringLiteral("list-copy-") + suffix);
    copy.hide();

    frmCompilaElenco compilation;
    if (!compilation.load(1))
        return;
    compilation.show();
    compilation.activateWindow();
    QApplication::setActiveWindow(&compilation);
    settle();
    auto *grid = named<QTableView>(compilation, "Grid1");
    grid->setFocus();
    for (int i = 0; i < 2; ++i) { // down to the second check
        QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
        QCoreApplication::sendEvent(grid, &down);
    }
    save(&compilation, QStringLiteral("compilation-") + suffix);
    named<QPushButton>(compilation, "cmdAggiungi")->click();
    save(&compilation, QStringLiteral("compilation-adding-") + suffix);
    named<QPushButton>(compilation, "cmdAnnulla")->click();
    named<QPushButton>(compilation, "cmdEsci")->click();
}

// The list lookup after a search over the demo lists, and the import window
// filled in for a file of payees and amounts.
void importPictures(const QString &suffix)
{
    frmHelp lookup({AppState::databasePath,
                    QStringLiteral("Elenchi"),
                    {QStringLiteral("Indice"), QStringLiteral("Descrizione")},
                    Texts::get(70).split(u','),
                    {}});
    lookup.show();
    named<QLineEdit>(lookup, "txtRadice")->setText(QStringLiteral("e"));
    named<QPushButton>(lookup, "cmdAvvia")->click();
    save(&lookup, QStringLiteral("lookup-") + suffix);
    lookup.hide();

    frmImportaElenco import;
    named<QLineEdit>(import, "txtPercorso")->setText(QDir::current().filePath(QStringLiteral("pagamenti.txt")));
    named<QLineEdit>(import, "txtelenco")->setText(QStringLiteral("1"));
    named<QCheckBox>(import, "chkIntestazione")->setChecked(true);
    named<QLineEdit>(import, "txtIntestazione")->setText(QStringLiteral("1"));
    named<QCheckBox>(import, "chkImporto")->setChecked(true);
    named<QLineEdit>(import, "txtImporto")->setText(QStringLiteral("2"));
    named<QCheckBox>(import, "chkData")->setChecked(true);
    named<QLineEdit>(import, "txtData")->setText(QStringLiteral("3"));
    import.show();
    save(&import, QStringLiteral("import-") + suffix);
    // As the run shows it, part way.
    named<QProgressBar>(import, "Gauge1")->setValue(40);
    named<QProgressBar>(import, "Gauge1")->show();
    named<QLabel>(import, "lblStato")->show();
    save(&import, QStringLiteral("import-running-") + suffix);
    import.hide();
}

// A made-up scan of the demo layout's empty sheet: a pale check with a box
// under each field, as a bank's pre-printed sheet has them.
QImage demoSheetScan(const LayoutRecord &layout)
{
    constexpr double dpmm = 100 / 25.4;
    const double heightMm = double(layout.numeroAssegni) * layout.altezzaAssegno + layout.pretestata;
    QImage scan(qRound(300 * dpmm), qRound(heightMm * dpmm), QImage::Format_RGB32);
    scan.fill(Qt::white);
    QPainter painter(&scan);
    painter.scale(dpmm, dpmm);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(3);
    painter.setFont(font);
    // A few checks, a handful of fields each.
    for (int check = 0; check < layout.numeroAssegni; ++check) {
        const double top = layout.pretestata + check * double(layout.altezzaAssegno);
        painter.setPen(QPen(QColor(120, 150, 190), 0.4));
        painter.setBrush(QColor(232, 240, 250));
        painter.drawRect(QRectF(3, top + 3, 294, layout.altezzaAssegno - 6));
        painter.drawLine(QPointF(62, top + 3), QPointF(62, top + layout.altezzaAssegno - 3));
        painter.setPen(QColor(90, 110, 150));
        painter.drawText(QPointF(66, top + 8), QStringLiteral("BANCA DELL'ADRIATICO"));
        for (const FieldPosition &field : layout.fields) {
            if (field.x == 0 && field.y == 0)
                continue;
            painter.setPen(QPen(QColor(150, 170, 200), 0.3));
            painter.setBrush(Qt::white);
            painter.drawRect(QRectF(field.x - 1, top + field.y - 1, field.width + 2, 5.5));
        }
    }
    return scan;
}

// The check preview over the scan of the sheet, the reprint dialog and the
// printer alignment, on the demo list.
void printPictures(const QString &suffix)
{
    frmAssegni w;
    w.load();
    auto *selector = named<QComboBox>(w, "cmbModuloAssegno");
    if (selector->count() > 0)
        w.setLayoutSelectorText(selector->itemText(0));
    const qint32 key = w.selectedLayoutKey();
    {
        ArchiveConnection archive(AppState::databasePath);
        const StoreResult<LayoutRecord> layout = LayoutStore::load(archive, key);
        if (layout.isDone()) {
            QByteArray png;
            QBuffer buffer(&png);
            buffer.open(QIODevice::WriteOnly);
            demoSheetScan(layout.value()).save(&buffer, "PNG");
            (void)LayoutImageStore::store(archive, key, LayoutImage{png, QStringLiteral("png"), 300});
        }
    }
    CheckRunRequest request;
    request.listCode = QStringLiteral("1");
    request.layoutText = selector->currentText();
    request.layoutKey = key;
    request.printDate = true;
    const CheckPreview preview = PreviewChecks(request);
    frmAnteprimaAssegni previewWindow(preview.sheets);
    previewWindow.show();
    save(&previewWindow, QStringLiteral("check-preview-") + suffix);
    previewWindow.hide();

    frmRistampaAssegni reprint(QStringLiteral("1"));
    reprint.show();
    save(&reprint, QStringLiteral("reprint-") + suffix);
    reprint.hide();

    frmAllineamentoStampante alignment(QStringLiteral("Ufficio-Laser"));
    alignment.show();
    save(&alignment, QStringLiteral("alignment-") + suffix);
    alignment.hide();
    {
        ArchiveConnection archive(AppState::databasePath);
        (void)LayoutImageStore::remove(archive, key);
    }
}

} // namespace

int main(int argc, char *argv[])
{
    // The user's own language setting is not touched.
    QTemporaryDir settingsHome;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settingsHome.path());
    QApplication app(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("Assegni"));
    QApplication::setApplicationName(QStringLiteral("Assegni"));
    QTextStream err(stderr);
    if (argc != 2) {
        err << "usage: assegni-screenshots OUTPUT-FOLDER (run in a folder with Assegni.ini)\n";
        return 2;
    }
    outDir = QString::fromLocal8Bit(argv[1]);
    QDir().mkpath(outDir);
    GuiPrompt prompt;
    setPrompt(&prompt);

    for (const auto &[base, suffix] :
         {std::pair{AppState::Italian, QStringLiteral("it")}, std::pair{AppState::English, QStringLiteral("en")}}) {
        LanguageSetting::write(base);
        AppState::linguaCorrente = base;
        mainWindowPictures(suffix);
        listPictures(suffix);
        importPictures(suffix);
        printPictures(suffix);
    }
    QTextStream out(stdout);
    for (const QString &path : saved)
        out << path << "\n";
    return saved.isEmpty() ? 1 : 0;
}
