#pragma once

#include <QDialog>
#include <QImage>
#include <QList>

class QLabel;
class QPushButton;
class QScrollArea;

// "Anteprima assegni": the sheets of a printing run as they will come out,
// one at a time. "Stampa assegni" asks the caller to print the same run.
class frmAnteprimaAssegni : public QDialog {
    Q_OBJECT
public:
    explicit frmAnteprimaAssegni(const QList<QImage> &sheets, QWidget *parent = nullptr);

    // The sheet shown, from 0.
    int currentSheet() const { return current_; }

Q_SIGNALS:
    // The user wants the run printed as previewed; the window has closed.
    void printRequested();

private:
    void showSheet(int index);

    QList<QImage> sheets_;
    int current_ = 0;
    QLabel *lblFoglio;
    QScrollArea *scrFoglio;
    QLabel *imgFoglio;
    QPushButton *cmdPrecedente;
    QPushButton *cmdSeguente;
    QPushButton *cmdStampa;
    QPushButton *cmdChiudi;
};
