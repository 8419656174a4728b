/*
 * Draws the button pictures in code on a 64-pixel transparent square and lays them over push
 * buttons. Each drawing function returns a finished pixmap; place() scales one down into a label
 * on the button, and an event filter keeps that label centred vertically. The label and the filter
 * are children of the button, which deletes them with itself.
 */
#include "app/ui/ButtonPictures.h"

#include <QEvent>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>

namespace {

constexpr int Size = 64;
// A picture on a button, in pixels of the picture itself: it is drawn, not text.
constexpr int PictureSide = 36;

QPixmap canvas()
{
    // A new pixmap's pixels are undefined until filled; the transparent fill lets the button's
    // face show around the drawing.
    QPixmap pix(Size, Size);
    pix.fill(Qt::transparent);
    return pix;
}

// Leaves its own pen and white brush set on the painter, so callers choose their pen again before
// drawing on the sheet.
void sheet(QPainter &p, const QRectF &r)
{
    p.setPen(QPen(QColor(0x40, 0x40, 0x40), 2));
    p.setBrush(Qt::white);
    p.drawRect(r);
}

} // namespace

namespace ButtonPictures {

QPixmap mask()
{
    QPixmap pix = canvas();
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    sheet(p, QRectF(10, 4, 44, 56));
    p.setPen(QPen(QColor(0x00, 0x00, 0x80), 3, Qt::DotLine));
    for (int y : {16, 28, 40})
        p.drawLine(16, y, 48, y);
    p.drawLine(16, 52, 34, 52);
    return pix;
}

QPixmap list()
{
    QPixmap pix = canvas();
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    sheet(p, QRectF(10, 4, 44, 56));
    p.setPen(QPen(QColor(0x00, 0x80, 0x00), 3));
    // Five rows, at 14, 23, 32, 41 and 50, each a short mark followed by a longer line.
    for (int y = 14; y <= 50; y += 9) {
        p.drawLine(16, y, 20, y);
        p.drawLine(24, y, 48, y);
    }
    return pix;
}

QPixmap checks()
{
    QPixmap pix = canvas();
    QPainter p(&pix);
    p.setRenderHint(QPainter::Antialiasing);
    // the check leaving the printer
    p.setPen(QPen(QColor(0x60, 0x50, 0x20), 2));
    p.setBrush(QColor(0xff, 0xf6, 0xc8));
    // Drawn before the printer, whose body starts at 28 and covers the check's lower edge at 30,
    // so the check seems to come out of it.
    p.drawRect(QRectF(14, 4, 36, 26));
    p.setPen(QPen(QColor(0x00, 0x00, 0x80), 2));
    p.drawLine(18, 12, 44, 12);
    p.drawLine(18, 19, 36, 19);
    // the printer
    p.setPen(QPen(QColor(0x30, 0x30, 0x30), 2));
    p.setBrush(QColor(0xb8, 0xb8, 0xc0));
    p.drawRoundedRect(QRectF(4, 28, 56, 26), 4, 4);
    p.setBrush(QColor(0x50, 0x50, 0x58));
    p.drawRect(QRectF(14, 46, 36, 10));
    p.setBrush(QColor(0x20, 0xc0, 0x20));
    p.drawEllipse(QPointF(52, 35), 2.5, 2.5);
    return pix;
}

namespace {

// Keeps the picture centred on the left part as the button changes size.
class PictureKeeper : public QObject {
public:
    PictureKeeper(QPushButton *button, QLabel *label)
        : QObject(button)
        , label_(label)
    {
        button->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Resize || event->type() == QEvent::Show) {
            // The cast holds because the filter is installed on the button alone.
            auto *button = static_cast<QWidget *>(watched);
            // A button 50 high puts the 36-high label at 7.
            label_->move(10, (button->height() - label_->height()) / 2);
        }
        // False passes the event on, so the button still handles its own resizing and showing.
        return false;
    }

private:
    QLabel *label_;
};

} // namespace

void place(QPushButton *button, const QPixmap &picture)
{
    auto *label = new QLabel(button);
    label->setPixmap(picture.scaled(PictureSide, PictureSide, Qt::KeepAspectRatio, Qt::SmoothTransformation));
    label->setFixedSize(PictureSide, PictureSide);
    // Clicks on the picture go through to the button beneath.
    label->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Not leaked: the button owns it as its parent.
    new PictureKeeper(button, label);
}

} // namespace ButtonPictures
