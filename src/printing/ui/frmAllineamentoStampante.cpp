/*
 * Lets the user type, or measure from a scan, where the calibration cross fell on one printer's
 * paper, and stores it. The boxes hold whole tenths of a millimetre, and they are the meeting
 * point of all the routes: both scan buttons go through showMeasure(), which at most fills the
 * boxes. Storing happens in confirm() alone, which parses what the boxes hold at that moment,
 * typed or proposed. A scan therefore changes nothing for the printer until the user confirms.
 */
#include "printing/ui/frmAllineamentoStampante.h"

#include "printing/PrinterAlignment.h"
#include "printing/SaneScanner.h"
#include "printing/ScanAlignment.h"
#include "printing/ui/ScannerChoice.h"
#include "shell/Prompt.h"
#include "shell/Texts.h"
#include "shell/ui/CentreWindow.h"
#include "shell/ui/ConfirmRow.h"
#include "shell/ui/FontSizes.h"
#include "shell/ui/Mnemonics.h"
#include "shell/ui/Named.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

QString alignmentInForceText(const QString &printerName)
{
    // Read from PrinterAlignment at each call, so confirm() can call this again to show what it
    // has just stored. A cross measured at (12, -5) tenths is shown as a correction of -12 and 5
    // tenths, written in millimetres.
    const QPoint measured = PrinterAlignment::measured(printerName);
    // The correction is the opposite of where the cross fell.
    return Texts::get(Text::CorrezioneInUso) + u' ' + PrinterAlignment::millimetresText(-measured.x()) + u" / "_s +
           PrinterAlignment::millimetresText(-measured.y());
}

frmAllineamentoStampante::frmAllineamentoStampante(const QString &printerName, const QPointF &marginsMm,
                                                   QWidget *parent)
    : QDialog(parent)
    , printerName_(printerName)
    , marginsMm_(marginsMm)
{
    setObjectName(QStringLiteral("frmAllineamentoStampante"));
    setWindowTitle(Texts::get(Text::AllineamentoStampante));
    const QPoint measured = PrinterAlignment::measured(printerName);
    lblStampante = named(new QLabel(printerName, this), "lblStampante");
    QFont bold = lblStampante->font();
    bold.setBold(true);
    lblStampante->setFont(bold);
    lblInUso = named(new QLabel(alignmentInForceText(printerName), this), "lblInUso");
    lblOrizzontale = named(new QLabel(Texts::get(Text::CroceOrizzontale), this), "lblOrizzontale");
    txtOrizzontale = named(new QLineEdit(QString::number(measured.x()), this), "txtOrizzontale");
    lblVerticale = named(new QLabel(Texts::get(Text::CroceVerticale), this), "lblVerticale");
    txtVerticale = named(new QLineEdit(QString::number(measured.y()), this), "txtVerticale");
    for (QLineEdit *box : {txtOrizzontale, txtVerticale}) {
        // Four characters take a sign and three digits, such as -125. QLineEdit cuts longer text
        // at this limit even when code sets it, so a stored or proposed value has to fit too.
        // Whether the number is acceptable is decided by parseTenths() in confirm().
        box->setMaxLength(4);
        box->setFixedWidth(FontSizes::digitBoxWidth(box, 4));
    }
    lblOrizzontale->setBuddy(txtOrizzontale);
    lblVerticale->setBuddy(txtVerticale);
    cmdMisura = named(new QPushButton(Texts::get(Text::MisuraScansione), this), "cmdMisura");
    cmdScanner = named(new QPushButton(Texts::get(Text::MisuraScanner), this), "cmdScanner");
    lblScanner = named(new QLabel(Texts::get(Text::Scanner), this), "lblScanner");
    cmbScanner = named(new QComboBox(this), "cmbScanner");
    lblScanner->setBuddy(cmbScanner);
    // The scanner list stays out of sight until chooseScanner() has found a device and shows both
    // widgets.
    lblScanner->hide();
    cmbScanner->hide();
    lblMisura = named(new QLabel(this), "lblMisura");
    lblMisura->setWordWrap(true);
    lblMisura->hide();
    auto *buttons = new ConfirmRow(this);
    cmdConferma = buttons->conferma();
    cmdAnnulla = buttons->annulla();
    cmdConferma->setDefault(true);

    auto *boxes = new QGridLayout;
    boxes->addWidget(lblOrizzontale, 0, 0);
    boxes->addWidget(txtOrizzontale, 0, 1);
    boxes->addWidget(lblVerticale, 1, 0);
    boxes->addWidget(txtVerticale, 1, 1);
    auto *outer = new QVBoxLayout(this);
    outer->addWidget(lblStampante);
    outer->addWidget(lblInUso);
    outer->addSpacing(8);
    outer->addLayout(boxes);
    auto *scan = new QHBoxLayout;
    scan->addWidget(cmdMisura);
    scan->addWidget(cmdScanner);
    scan->addWidget(lblScanner);
    scan->addWidget(cmbScanner, 1);
    scan->addStretch();
    outer->addLayout(scan);
    outer->addWidget(lblMisura);
    outer->addSpacing(8);
    outer->addLayout(buttons);

    connect(cmdAnnulla, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdConferma, &QPushButton::clicked, this, &frmAllineamentoStampante::confirm);
    connect(cmdMisura, &QPushButton::clicked, this, &frmAllineamentoStampante::measureScan);
    connect(cmdScanner, &QPushButton::clicked, this, &frmAllineamentoStampante::measureFromScanner);
    // Two numbers typed and Tab reach Conferma; the scan comes after.
    setTabOrder(txtOrizzontale, txtVerticale);
    setTabOrder(txtVerticale, cmdConferma);
    setTabOrder(cmdConferma, cmdAnnulla);
    setTabOrder(cmdAnnulla, cmdMisura);
    setTabOrder(cmdMisura, cmdScanner);
    setTabOrder(cmdScanner, cmbScanner);
    txtOrizzontale->setFocus();
    txtOrizzontale->selectAll();
    Mnemonics::assign(this);
    CentreWindow(this);
}

// Both boxes must parse before anything is stored. On a failure the dialog stays open with the
// typed text, and when both boxes are wrong the horizontal one gets the focus, to be put right
// first.
void frmAllineamentoStampante::confirm()
{
    const std::optional<int> across = PrinterAlignment::parseTenths(txtOrizzontale->text());
    const std::optional<int> down = PrinterAlignment::parseTenths(txtVerticale->text());
    if (!across || !down) {
        showMessage(Texts::get(Text::ScostamentoFuoriLimiti), MsgTitle::Program, MsgIcon::Exclamation);
        QLineEdit *wrong = across ? txtVerticale : txtOrizzontale;
        wrong->setFocus();
        wrong->selectAll();
        return;
    }
    const QPoint tenths(*across, *down);
    // The label and the signal come after a successful store: a failed write leaves the old
    // correction on show, tells no listener and keeps the dialog open for another try.
    if (!PrinterAlignment::store(printerName_, tenths)) {
        showMessage(Texts::get(Text::ErroreAccessoDati), MsgTitle::None, MsgIcon::Exclamation);
        return;
    }
    lblInUso->setText(alignmentInForceText(printerName_));
    Q_EMIT alignmentStored(printerName_, tenths);
    accept();
}

void frmAllineamentoStampante::measureScan()
{
    const std::optional<QString> path =
        ScanAlignment::chooseScanFile(Texts::get(Text::MisuraScansione), Texts::get(Text::ScansioniPaginaCalibrazione));
    if (!path)
        return;
    // The lambda holds `path` by reference, which works because showMeasure() calls it before
    // returning. If the call were ever put off, the lambda would need its own copy.
    showMeasure([&path] { return ScanAlignment::readScan(*path); });
}

// When several scanners are found, the first click just lists them and ends here; the next click
// scans with the one picked.
void frmAllineamentoStampante::measureFromScanner()
{
    const std::optional<QString> device = chooseScanner(lblScanner, cmbScanner);
    if (device)
        showMeasure([&device] { return SaneScanner::acquire(*device); });
}

// The scan comes as a function, not as a result, so that the slow reading runs under the same busy
// pointer as the measuring, and file and scanner share one handling of failures.
void frmAllineamentoStampante::showMeasure(const std::function<ScanAlignment::ScanResult()> &scan)
{
    std::optional<ScanAlignment::Finding> found;
    QString problem;
    {
        // The block ends the busy pointer before a message can open.
        BusyPointer busy;
        const ScanAlignment::ScanResult read = scan();
        if (read.scan)
            found = ScanAlignment::measure(*read.scan, marginsMm_);
        // When a scan was read the problem is the one measuring met, otherwise the one reading
        // met. `found` is dereferenced just on the branch where it was assigned.
        problem = read.scan ? found->problem : read.problem;
    }
    // A scan that gives no measure changes nothing in the window.
    if (!found || !found->measure) {
        showMessage(problem, MsgTitle::Program, MsgIcon::Exclamation);
        return;
    }
    const ScanAlignment::Measure &measure = *found->measure;
    lblMisura->setText(ScanAlignment::measureText(measure));
    lblMisura->show();
    const std::optional<QPoint> tenths = ScanAlignment::proposedTenths(measure);
    // A measure can come without a proposal: its text is then shown, but the boxes keep their
    // values. With a proposal both boxes are overwritten and the focus goes to Conferma, so that
    // one key accepts it.
    if (tenths) {
        txtOrizzontale->setText(QString::number(tenths->x()));
        txtVerticale->setText(QString::number(tenths->y()));
        lblMisura->setText(lblMisura->text() + u'\n' + Texts::get(Text::CorrezionePropostaScansione));
        cmdConferma->setFocus();
    }
    // The remarks come last, in a single message over a window that already shows the measure.
    // They do not hold the user back from confirming.
    const QStringList remarks = ScanAlignment::remarks(measure);
    if (!remarks.isEmpty())
        showMessage(remarks.join(u"\n\n"_s), MsgTitle::Program, MsgIcon::Exclamation);
}
