#pragma once

#include "layouts/LayoutNumbering.h"
#include "layouts/LayoutRecord.h"

#include <QDialog>
#include <QList>
#include <array>
#include <utility>

class LayoutDescriptionDialog;
class LayoutSampleDrawing;
class LayoutSheetView;
class QAction;
class QCheckBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

// The layout editor: how many checks a sheet holds, how tall one is, the space
// above the first, and where every printed field starts and how wide it is,
// in millimetres or in lines of 2.12 mm. Confirming writes one TipiAssegni row.
class frmImpostazioneModuli : public QDialog {
    Q_OBJECT
public:
    enum Coordinate { X, Y, Width };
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
    QGroupBox *fraDatiGenerali;
    QLabel *lblNumeroAssegni;
    QLabel *lblAltezzaAssegno;
    QLabel *lblRigheIniziali;
    QLineEdit *txtNumeroAssegni;
    QLineEdit *txtaltezzaAssegno;
    QLineEdit *txtRigheIniziali;
    QRadioButton *optDue;
    QRadioButton *optQuattro;
    QCheckBox *chkNumerati;
    QLabel *lblUnitaMisura;
    QPushButton *cmdConferma;
    QPushButton *cmdAnnulla;

    QAction *mnuFile;
    QAction *mnuFileMisura;
    QAction *mnuFileMisuraMM;
    QAction *mnuFileMisuraLine;
    QAction *mnuFileFine;
    QAction *mnuManuale;

    struct FieldFrame {
        QGroupBox *frame = nullptr;
        std::array<QLineEdit *, 3> boxes{};
        std::array<QLabel *, 3> labels{};
    };

    // A frame of one field: its X, Y and width boxes, named from `boxPrefix`.
    FieldFrame fieldFrame(const QString &name, const QString &boxPrefix, bool counterfoil);
    QLineEdit *box(LayoutField field, Coordinate coordinate) const;
    QLineEdit *numberBox(NumberField field, Coordinate coordinate) const;
    QHBoxLayout *buildNumberFrames();
    void loadNumbering();
    // The numbering as the window shows it; false after the message when a
    // box of the number's places holds no length.
    bool readNumbering(LayoutNumbering &numbering);
    void buildWindow();
    void buildMenus();
    void localise();
    void loadLayout();
    void showUnit();
    void pickUnit(Unit unit);
    void confirm();
    void showHelp();
    void leaveBox(QLineEdit *box);
    // The boxes in the order their messages come: the general data, the
    // fields X, Y, width each, then the places of the check number.
    QList<QLineEdit *> boxesInOrder() const;
    bool readValues(LayoutRecord &layout);
    // The sheet follows the boxes: a field's three, or the general data.
    void showFieldOnSheet(LayoutField field);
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
    std::array<FieldFrame, LayoutFieldCount> fields_{};
    std::array<FieldFrame, NumberFieldCount> numberFrames_{};
    LayoutNumbering numbering_;                       // as stored when the window opened
    QList<std::pair<QLineEdit *, QString>> required_; // in the order they are asked for
};

// The editor's entry: fills it for the layout `key` (0: a new layout of that
// description), shows it modally over `caller` and returns when it has closed.
// A layout it stores is reported through the caller's layoutStored.
void OpenLayoutEditor(qint32 key, const QString &description, LayoutDescriptionDialog &caller);
