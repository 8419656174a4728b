#pragma once

#include "layouts/LayoutNumbering.h"
#include "layouts/LayoutRecord.h"

#include <QList>
#include <QWidget>
#include <array>
#include <optional>
#include <utility>

class QCheckBox;
class QColor;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QRadioButton;

// Sets the colour a caption or a label's text is drawn in.
void paintText(QWidget *w, const QColor &colour);

// The layout editor's boxes: the general data (checks a sheet, a check's
// height, the space above the first), the X, Y and width of every printed
// field and of the check number's places, the year's digits and whether the
// checks are numbered; with the reading of what is typed in them. The boxes
// take lengths in the editor's unit and know nothing of it but the rescaling.
class LayoutFieldBoxes : public QWidget {
    Q_OBJECT
public:
    enum Coordinate { X, Y, Width };

    // `drawing` stands left of the general data, at the top.
    LayoutFieldBoxes(QWidget *drawing, QWidget *parent);

    void localise();

    QLineEdit *box(LayoutField field, Coordinate coordinate) const;
    QLineEdit *numberBox(NumberField field, Coordinate coordinate) const;
    // The boxes in the order their messages come: the general data, the
    // fields X, Y, width each, then the places of the check number.
    QList<QLineEdit *> boxesInOrder() const;
    // The field whose boxes hold `box`, if any.
    std::optional<LayoutField> fieldOf(const QObject *box) const;
    // The place of the number whose boxes hold `box`, if any.
    std::optional<NumberField> numberPlaceOf(const QObject *box) const;
    // The year option and the numbered tick, which follow their boxes when tabbing.
    QRadioButton *twoDigits() const { return optDue; }
    QRadioButton *fourDigits() const { return optQuattro; }
    QCheckBox *numbered() const { return chkNumerati; }

    // Fills the boxes from a stored layout and its numbering.
    void showLayout(const LayoutRecord &layout);
    void showNumbering(const LayoutNumbering &numbering);
    // What a drag on the sheet changed: a field's start, or its width.
    void showMoved(LayoutField field, qint32 x, qint32 y);
    void showWidened(LayoutField field, qint32 width);
    void showNumberMoved(NumberField place, qint32 x, qint32 y);
    void showNumberWidened(NumberField place, qint32 width);

    // True when every required box holds something; otherwise names the first
    // empty one and moves the focus there.
    bool checkRequired();
    // The values as typed; false after the message, the focus on the box,
    // when a box holds no length or one its column cannot hold.
    bool readLayout(LayoutRecord &layout);
    // `numbering` with the places and the tick as typed; false as readLayout.
    bool readNumbering(LayoutNumbering &numbering);
    // Multiplies every length by `factor` (the count of checks is no length).
    void rescale(double factor);

    // What the sheet draws: a field's place, none while it is not placed or
    // not a length; the general data, 0 for what is no length.
    std::optional<FieldPosition> drawnField(LayoutField field) const;
    // A place of the number where a run prints it: none unless the checks
    // are numbered and the place is neither 0, 0 nor left empty.
    std::optional<FieldPosition> drawnNumber(NumberField place) const;
    qint32 drawnSkip() const;
    qint32 drawnHeight() const;
    qint32 drawnCount() const;

    // Everything typed and ticked, to tell whether anything changed.
    QStringList values() const;

Q_SIGNALS:
    void fieldChanged(LayoutField field);
    // A box of the place, or the numbered tick, changed.
    void numberChanged(NumberField place);
    void sheetChanged();

private:
    struct FieldFrame {
        QGroupBox *frame = nullptr;
        std::array<QLineEdit *, 3> boxes{};
        std::array<QLabel *, 3> labels{};
    };

    // A frame of one field: its X, Y and width boxes, named from `boxPrefix`.
    FieldFrame fieldFrame(const QString &name, const QString &boxPrefix, bool counterfoil);
    static std::optional<FieldPosition> drawnPlace(const FieldFrame &frame);
    QHBoxLayout *buildNumberFrames();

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
    std::array<FieldFrame, LayoutFieldCount> fields_{};
    std::array<FieldFrame, NumberFieldCount> numberFrames_{};
    QList<std::pair<QLineEdit *, QString>> required_; // in the order they are asked for
};
