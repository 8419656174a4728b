#pragma once

#include "printing/PaintPrintDevice.h"

#include <QPageLayout>
#include <QString>
#include <memory>

class QPrinter;

// The print device on a printer queue: each sheet its own job, named, on the
// paper chosen for the printer (or a custom page where the printer takes one
// that holds the sheet), at 1:1 with the print system's scaling off, moved by
// the correction of the printer's alignment.
class PrinterPrintDevice : public PaintPrintDevice {
public:
    // On the printer as its dialog left it. Not owned; it must outlive this
    // object, and gets its chosen page back when this object is gone.
    explicit PrinterPrintDevice(QPrinter *printer);
    ~PrinterPrintDevice() override;

    // What the printer offers: its chosen paper and its custom size limits.
    static PrinterPaper paperOf(const QPrinter &printer);

    QString printerName() const;
    QString destinationName() const override { return printerName(); }
    // The printable area's top-left corner on the paper, in millimetres.
    QPointF marginsMm() const;

protected:
    // Each job is named as the queue will list it.
    bool beginOutput() override;

private:
    QPrinter *printer_;
    QPageLayout chosenLayout_;
};

// A printer on the named queue, at its default paper or the paper named
// ("A4", "Letter", ...), as `assegni-cli --printer` uses it.
struct QueuePrinter {
    enum class Problem { None, NoSuchQueue, NoSuchPaper } problem = Problem::None;
    std::unique_ptr<QPrinter> printer; // null unless problem is None
};
QueuePrinter printerOnQueue(const QString &queue, const QString &paperName = QString());
