#pragma once

#include "layouts/LayoutNumbering.h"
#include "layouts/LayoutRecord.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <array>
#include <optional>

// The sheet at true scale with every field of its first check as a box, at
// the position and width the editor's boxes hold, and the places of the
// check's number as two more such boxes. A box is moved by dragging
// it or with the arrow keys (Shift: ten units), widened by dragging its right
// edge or with Ctrl and the arrow keys; every change is a whole number of the
// layout's units, reported at once. Under the boxes lies the scan of the empty
// sheet when there is one, otherwise a plain drawing of the sheet's checks.
class LayoutSheetCanvas : public QWidget {
    Q_OBJECT
public:
    explicit LayoutSheetCanvas(QWidget *parent = nullptr);

    // The sheet drawn when there is no scan: as wide as the printed page.
    static constexpr double PlainSheetWidthMm = 300;

    // Lengths of the layout in its unit: 1 mm, or lines of 2.12 mm.
    void setUnitMillimetres(double mmPerUnit);
    // A field's values; an empty optional leaves it out of the drawing.
    void setField(LayoutField field, std::optional<FieldPosition> position);
    // A place of the check's number, likewise.
    void setNumberPlace(NumberField place, std::optional<FieldPosition> position);
    // Where the first check starts, how tall one is, how many a sheet holds.
    void setSheet(qint32 header, qint32 checkHeight, qint32 checks);
    // The picture under the boxes, `widthMm` wide; a null picture: none.
    void setScan(const QImage &picture, double widthMm);
    void setSelectedField(std::optional<LayoutField> field);
    void setSelectedNumberPlace(NumberField place);
    // The field chosen; none while a place of the number is.
    std::optional<LayoutField> selectedField() const;
    std::optional<NumberField> selectedNumberPlace() const;

    // Pixels to the millimetre at the current zoom.
    double zoom() const { return zoom_; }
    void zoomIn();
    void zoomOut();

    // Where a point of the sheet (millimetres from its top left corner) is drawn.
    QPointF toPixels(QPointF mm) const;
    // The box of a field or of a place of the number as drawn, in pixels;
    // empty when it is not drawn.
    QRectF fieldRect(LayoutField field) const;
    QRectF numberRect(NumberField place) const;

    QSize sizeHint() const override;

Q_SIGNALS:
    // The user moved the field to this X and Y (in the layout's unit).
    void fieldMoved(LayoutField field, qint32 x, qint32 y);
    // The user gave the field this width (in the layout's unit).
    void fieldWidened(LayoutField field, qint32 width);
    void fieldSelected(LayoutField field);
    // The same for a place of the number.
    void numberMoved(NumberField place, qint32 x, qint32 y);
    void numberWidened(NumberField place, qint32 width);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    enum class Drag { None, Move, Widen };
    // The boxes: the eleven fields in LayoutField order, then the number's
    // places in NumberField order.
    static constexpr int BoxCount = LayoutFieldCount + NumberFieldCount;
    QSizeF sheetMm() const;
    QRectF fieldMm(int index) const;
    QRectF boxRect(int index) const;
    std::optional<int> fieldAt(QPointF pixel, bool *onRightEdge) const;
    void resizeToSheet();
    void moveBy(int index, qint32 dx, qint32 dy);
    void widenBy(int index, qint32 dw);
    void reportMoved(int index);
    void reportWidened(int index);

    double mmPerUnit_ = 1;
    double zoom_ = 2;
    std::array<std::optional<FieldPosition>, BoxCount> fields_{};
    qint32 header_ = 0;
    qint32 checkHeight_ = 0;
    qint32 checks_ = 0;
    QImage scan_;
    double scanWidthMm_ = 0;
    QPixmap scaled_; // the scan at the current zoom, made once per zoom
    std::optional<int> selected_;
    Drag drag_ = Drag::None;
    QPointF pressMm_;
    FieldPosition pressed_{};
};
