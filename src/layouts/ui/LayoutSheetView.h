#pragma once

#include "layouts/LayoutImageStore.h"
#include "layouts/ui/LayoutSheetCanvas.h"

#include <QImage>
#include <QWidget>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

// The editor's sheet: the canvas in a scrolling frame, its zoom buttons, and
// the choice of the scan with its real width. The scan chosen is only held
// here; the editor stores it on confirmation.
class LayoutSheetView : public QWidget {
    Q_OBJECT
public:
    explicit LayoutSheetView(QWidget *parent = nullptr);

    void localise();
    LayoutSheetCanvas *canvas() const { return picFoglio; }

    // The scan the layout had when the editor opened (none: an empty optional).
    void showStoredScan(const std::optional<LayoutImage> &image);
    // Whether the user chose or removed a scan since.
    bool scanChanged() const { return changed_; }
    // The width box as typed, for telling whether anything changed.
    QString typedWidthText() const;
    // The scan in force, with the width typed; empty when there is none.
    std::optional<LayoutImage> scan() const;
    // True when there is no scan or its width box holds a width a sheet can
    // have; otherwise says so and puts the focus in the box.
    bool checkScanWidth();

    // Asks for a file and takes it as the scan (the file dialog of the prompt).
    void chooseScan();
    void removeScan();

private:
    void showScan();
    std::optional<double> typedWidth() const;

    QScrollArea *scrFoglio;
    LayoutSheetCanvas *picFoglio;
    QPushButton *cmdImmagineFoglio;
    QPushButton *cmdTogliImmagine;
    QPushButton *cmdIngrandisci;
    QPushButton *cmdRiduci;
    QLabel *lblLarghezzaFoglio;
    QLineEdit *txtLarghezzaFoglio;
    QLabel *lblSpostaCampi;

    std::optional<LayoutImage> image_;
    QImage picture_;
    bool changed_ = false;
};
