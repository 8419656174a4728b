// Saves pictures of the program's windows, as a user sees them, in Italian and
// in English: scripts/screenshots runs it under Xvfb in a demo folder, with a
// window manager when one is installed. A picture is what the screen shows
// where the window stands, title bar and frame included.

#include "app/ui/GuiPrompt.h"
#include "app/ui/frmAssegni.h"
#include "archive/ArchiveConnection.h"
#include "archive/ui/frmCollegamentoServer.h"
#include "layouts/LayoutImageStore.h"
#include "layouts/LayoutStore.h"
#include "layouts/ui/frmImpostazioneModuli.h"
#include "layouts/ui/frmModificaModello.h"
#include "layouts/ui/frmNuovoModello.h"
#include "lists/EntryStore.h"
#include "lists/ui/DescriptionBox.h"
#include "lists/ui/ListReportRun.h"
#include "lists/ui/StmElencoAssegni.h"
#include "lists/ui/frmCompilaElenco.h"
#include "lists/ui/frmCopiaElenco.h"
#include "lists/ui/frmImportaElenco.h"
#include "lists/ui/frmModificaElencoAssegni.h"
#include "lists/ui/frmNuovoElencoAssegni.h"
#include "lookup/ui/frmHelp.h"
#include "printing/CheckRegister.h"
#include "printing/CheckRun.h"
#include "printing/ui/frmAllineamentoStampante.h"
#include "printing/ui/frmAnteprimaAssegni.h"
#include "printing/ui/frmControlloMaschera.h"
#include "printing/ui/frmRegistroAssegni.h"
#include "printing/ui/frmRistampaAssegni.h"
#include "shell/AppState.h"
#include "shell/HelpFiles.h"
#include "shell/LanguageSetting.h"
#include "shell/ProgramIdentity.h"
#include "shell/Texts.h"
#include "shell/ui/frmInformazioniSu.h"
#include "shell/ui/frmSelezionaLingua.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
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

// A scan of the demo layout's empty sheet, as a scanner at 100 dpi would give
// it: the pre-printed lines of each check a little below where its fields
// print, the counterfoil at the left. Stored as the layout's scan.
void storeDemoScan(qint32 key)
{
    ArchiveConnection archive(AppState::databasePath);
    const StoreResult<LayoutRecord> loaded = LayoutStore::load(archive, key);
    if (!loaded.isDone())
        qFatal("no demo layout");
    const LayoutRecord &l = loaded.value();
    constexpr double WidthMm = 210;
    const double heightMm = l.pretestata + 3.0 * l.altezzaAssegno + 4;
    constexpr double PerMm = 100 / 25.4;
    QImage scan(qRound(WidthMm * PerMm), qRound(heightMm * PerMm), QImage::Format_RGB32);
    scan.fill(QColor(0xfb, 0xfa, 0xf4));
    QPainter p(&scan);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(PerMm, PerMm);
    const QColor ink(0x3a, 0x5a, 0x7a);
    for (int n = 0; n < l.numeroAssegni; ++n) {
        const double top = l.pretestata + n * double(l.altezzaAssegno);
        p.setPen(QPen(ink, 0.3));
        p.setBrush(QColor(0xe4, 0xef, 0xe6));
        p.drawRect(QRectF(56, top + 2, 150, l.altezzaAssegno - 4));
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, 0.3, Qt::DashLine));
        p.drawLine(QPointF(53, top + 2), QPointF(53, top + l.altezzaAssegno - 2));
        p.setPen(QPen(ink, 0.25));
        // Each field's line, 4 mm below its top, as long as its room.
        for (const FieldPosition &f : l.fields)
            p.drawLine(QPointF(f.x, top + f.y + 4), QPointF(f.x + f.width, top + f.y + 4));
        p.setBrush(ink);
        p.drawEllipse(QRectF(60, top + 5, 7, 7));
    }
    p.end();
    LayoutImage image;
    QBuffer buffer(&image.bytes);
    buffer.open(QIODevice::WriteOnly);
    scan.save(&buffer, "png");
    image.format = QStringLiteral("png");
    image.widthMm = WidthMm;
    if (!LayoutImageStore::store(archive, key, image).isDone())
        qFatal("the demo scan was not stored");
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

    storeDemoScan(w.selectedLayoutKey());
    frmImpostazioneModuli editorScan(w.selectedLayoutKey(), stored, &w);
    editorScan.show();
    save(&editorScan, QStringLiteral("editor-scan-") + suffix);
    editorScan.hide();
    {
        // The next language's pictures start from the sheet without its scan.
        ArchiveConnection archive(AppState::databasePath);
        if (!LayoutImageStore::remove(archive, w.selectedLayoutKey()).isDone())
            qFatal("the demo scan was not removed");
    }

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

    // The server link: empty over a file archive, and filled in with the
    // server's address when that is the archive in use; then the password
    // dialog a connection opens when libpq finds no password.
    frmCollegamentoServer serverEmpty(&w);
    serverEmpty.show();
    save(&serverEmpty, QStringLiteral("server-link-empty-") + suffix);
    serverEmpty.hide();
    const QString server = QStringLiteral("postgresql://ufficio@db.ufficio.local:5432/assegni");
    const QString inUse = AppState::databasePath;
    AppState::databasePath = server;
    frmCollegamentoServer serverInUse(&w);
    AppState::databasePath = inUse;
    serverInUse.show();
    save(&serverInUse, QStringLiteral("server-link-") + suffix);
    serverInUse.hide();
    saveNextDialog(QStringLiteral("server-password-") + suffix);
    prompt().askPassword(server);

    // Qt's own dialogs, in the program's language.
    saveNextDialog(QStringLiteral("question-") + suffix);
    showMessage(Texts::get(58), MsgTitle::Program, MsgIcon::None, MsgButtons::YesNoDefaultNo);
    // A short message under the program's long title.
    saveNextDialog(QStringLiteral("message-") + suffix);
    showMessage(Texts::get(13), MsgTitle::Main, MsgIcon::Critical);
    saveNextDialog(QStringLiteral("printer-setup-") + suffix);
    prompt().setupPrinter();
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
    save(&lookup, QStringLiteral("lookup-empty-") + suffix);
    named<QLineEdit>(lookup, "txtRadice")->setText(QStringLiteral("e"));
    named<QPushButton>(lookup, "cmdAvvia")->click();
    save(&lookup, QStringLiteral("lookup-") + suffix);
    lookup.hide();

    // A spreadsheet's export, its first lines in the preview: a payee in
    // quotes holding the separator, and a line whose amount cannot be read.
    const QString exported = QDir::current().filePath(QStringLiteral("pagamenti.csv"));
    {
        QFile file(exported);
        if (file.open(QIODevice::WriteOnly))
            file.write("Beneficiario;Importo;Data\r\n\"Ferramenta \"\"Da Pippo\"\"\";1.234,50;05/03/2026\r\n"
                       "\"Rossi; Mario\";\xe2\x82\xac 250,00;2026-03-06 10:30\r\nBianchi;dodici;07/03/2026\r\n"
                       "Verdi & C. S.n.c.;75;08/03/2026\r\n");
    }
    frmImportaElenco import;
    named<QLineEdit>(import, "txtPercorso")->setText(exported);
    named<QRadioButton>(import, "optAltro")->setChecked(true);
    named<QLineEdit>(import, "txtAltro")->setText(QStringLiteral(";"));
    named<QCheckBox>(import, "chkNomiColonne")->setChecked(true);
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
    storeDemoScan(key);
    CheckRunRequest request;
    request.listCode = QStringLiteral("1");
    request.layoutText = selector->currentText();
    request.layoutKey = key;
    request.printDate = true;
    const CheckPreview preview = previewChecks(request);
    frmAnteprimaAssegni previewWindow(preview.sheets);
    previewWindow.show();
    save(&previewWindow, QStringLiteral("check-preview-") + suffix);
    previewWindow.hide();

    frmRistampaAssegni reprint(QStringLiteral("1"));
    reprint.show();
    save(&reprint, QStringLiteral("reprint-") + suffix);
    reprint.hide();

    // The register after the demo list went out once on numbered checks, its
    // second check voided.
    {
        ArchiveConnection archive(AppState::databasePath);
        // Recorded once, for the pictures in both languages.
        const StoreResult<EntryStore::ListEntries> entries = archive.hasTable(Archive::RegisterTable)
                                                                 ? StoreResult<EntryStore::ListEntries>::notFound()
                                                                 : EntryStore::entriesOfList(archive, 1);
        QList<RegisterRow> rows;
        for (const EntryRecord &e : entries.isDone() ? entries.value().entries : QList<EntryRecord>{}) {
            RegisterRow r = CheckRegister::rowOf(e);
            r.numero = 1000400 + e.ordinale;
            r.modulo = key;
            r.destinazione = QStringLiteral("Ufficio-Laser");
            r.foglio = (e.ordinale - 1) / 3 + 1;
            r.posizione = qint16((e.ordinale - 1) % 3 + 1);
            r.stampatoIl = QDateTime(QDate(2026, 12, 21), QTime(9, 30), Qt::UTC);
            r.stampa = QStringLiteral("demo");
            r.postazione = QStringLiteral("ufficio-1");
            r.utente = QStringLiteral("anna");
            rows.append(r);
        }
        const StoreResult<QList<qint32>> keys = CheckRegister::record(archive, rows);
        if (keys.isDone() && keys.value().size() > 1)
            (void)CheckRegister::voidRow(archive, keys.value()[1], QStringLiteral("inceppato"));
    }
    frmRegistroAssegni registerWindow;
    registerWindow.show();
    save(&registerWindow, QStringLiteral("register-") + suffix);
    registerWindow.hide();

    frmAllineamentoStampante alignment(QStringLiteral("Ufficio-Laser"));
    alignment.show();
    save(&alignment, QStringLiteral("alignment-") + suffix);
    alignment.hide();

    // The mask checked from a scan at 150 dpi in which every run landed a
    // little off, and the amount's a millimetre and a half further.
    {
        const std::optional<PrintLayout> layout = loadMaskLayout(key);
        if (!layout)
            qFatal("no demo layout");
        constexpr double PerMm = 150 / 25.4;
        QImage scan(qRound(216 * PerMm), qRound(280 * PerMm), QImage::Format_Grayscale8);
        scan.fill(Qt::white);
        scan.setDotsPerMeterX(qRound(PerMm * 1000));
        scan.setDotsPerMeterY(qRound(PerMm * 1000));
        {
            QPainter p(&scan);
            p.scale(PerMm, PerMm);
            for (const MaskScan::FieldCheck &run : MaskScan::expectedRuns(*layout, MaskChecks::First)) {
                const QPointF moved = run.field == LayoutField::Importo ? QPointF(1.5, -0.9) : QPointF(0.2, 0.1);
                p.fillRect(run.runMm.translated(moved), Qt::black);
            }
        }
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        scan.save(&buffer, "png");
        frmControlloMaschera maskCheck(selector->currentText(), key, MaskChecks::First, QPointF());
        maskCheck.show();
        maskCheck.checkScan(ScanAlignment::scanOf(bytes));
        save(&maskCheck, QStringLiteral("mask-check-") + suffix);
        maskCheck.hide();
    }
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
    // The program's names, icon and desktop entry, so that title bars show them.
    ProgramIdentity::apply();
    ProgramIdentity::joinDesktop();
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
         {std::pair{AppState::Italian, QStringLiteral("it")}, std::pair{AppState::English, QStringLiteral("en")},
          std::pair{AppState::Spanish, QStringLiteral("es")}}) {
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
