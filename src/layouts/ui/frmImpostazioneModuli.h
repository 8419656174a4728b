#pragma once

#include "layouts/LayoutNumbering.h"
#include "layouts/LayoutRecord.h"

#include <QDialog>
#include <QList>

class ConfirmRow;
class LayoutDescriptionDialog;
class LayoutFieldBoxes;
class LayoutSampleDrawing;
class LayoutSheetView;
class QAction;
class QLabel;
class QLineEdit;
class QPushButton;

// The layout editor: how many checks a sheet holds, how tall one is, the space
// above the first, and where every printed field starts and how wide it is,
// in millimetres or in lines of 2.12 mm. Confirming writes one TipiAssegni row.
class frmImpostazioneModuli : public QDialog {
    Q_OBJECT
public:
    enum Unit { Millimetres = 0, Lines = 1 };

    // `key` 0 defines a new layout of that description; otherwise the stored row
    // is loaded.
    frmImpostazioneModuli(qint32 key, const QString &description, QWidget *parent = nullptr);
    ~frmImpostazioneModuli() override;

    // True when every required box holds something; otherwise names the first
    // empty one and moves the focus there.
    bool CheckRequiredFields();

    // Rescales every length box after the current unit has changed.
    void ConvertUnits();

    void done(int result) override;

    // Escape and the window's close button: with values changed since the
    // window opened, asks first whether to throw them away.
    void reject() override;

    Unit currentUnit() const { return unit_; }

Q_SIGNALS:
    // Confirmation wrote the layout, of this description; `isNew` when it is a
    // new row.
    void layoutStored(const QString &description, bool isNew);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    QLabel *lblTitolo;
    LayoutSampleDrawing *picDisegno;
    LayoutSheetView *fraFoglio;
    LayoutFieldBoxes *boxes_;
    QLabel *lblUnitaMisura;
    QPushButton *cmdConferma;
    QPushButton *cmdAnnulla;
    ConfirmRow *buttons_;

    QAction *mnuFile;
    QAction *mnuFileMisura;
    QAction *mnuFileMisuraMM;
    QAction *mnuFileMisuraLine;
    QAction *mnuFileFine;
    QAction *mnuManuale;

    void loadNumbering();
    void buildWindow();
    void buildMenus();
    void localise();
    void loadLayout();
    void showUnit();
    void pickUnit(Unit unit);
    void confirm();
    void showHelp();
    void leaveBox(QLineEdit *box);
    // The sheet follows the boxes: a field's three, or the general data.
    void showFieldOnSheet(LayoutField field);
    void showNumberOnSheet(NumberField place);
    void showSheetSize();
    void connectSheet();
    void loadScan();
    // Writes the layout and, when it changed, its scan, in one transaction.
    bool store(LayoutRecord &layout, const LayoutNumbering &numbering);
    // Everything the user can change: the boxes, the year option, the unit.
    QStringList values() const;

    qint32 key_;
    QStringList opened_; // values() once the window was filled
    Unit unit_ = Millimetres;
    bool checkingBox_ = false;
    bool closing_ = false;
    bool sized_ = false;
    LayoutNumbering numbering_; // as stored when the window opened
};

// The editor's entry: fills it for the layout `key` (0: a new layout of that
// description), shows it modally over `caller` and returns when it has closed.
// A layout it stores is reported through the caller's layoutStored.
void OpenLayoutEditor(qint32 key, const QString &description, LayoutDescriptionDialog &caller);
