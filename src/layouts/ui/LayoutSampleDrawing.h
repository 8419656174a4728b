#pragma once

#include <QWidget>

class QLabel;

// The picture of a check sheet in the layout editor: the check body with its
// pre-printed words and lines, the counterfoil beside it and the X and Y axes,
// so that the user can tell the fields apart. Nothing in it follows the values.
class LayoutSampleDrawing : public QWidget {
    Q_OBJECT
public:
    explicit LayoutSampleDrawing(QWidget *parent = nullptr);

    // Sets the captions from the text table in the current language.
    void localise();

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QLabel *lblDisegnoCitta;
    QLabel *lblDisegnoData;
    QLabel *lblDisegnoAnno;
    QLabel *lblDisegnoImporto;
    QLabel *lblDisegnoImportoLettere;
    QLabel *lblDisegnoIntestazione;
    QLabel *lblDisegnoFirma;
    QLabel *lblDisegnoDataM;
    QLabel *lblDisegnoImportoM;
    QLabel *lblDisegnoIntestazioneM;
    QLabel *lblDisegnoCausale;
    QLabel *lblDisegnoIL;
    QLabel *lblDisegnoLit;
    QLabel *lblDisegnoLire;
    QLabel *lblDisegnoA;
    QLabel *lblDisegnoFirma2;
    QLabel *lblDisegno19;
};
