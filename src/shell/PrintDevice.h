#pragma once

#include <QString>
#include <functional>
#include <optional>

class QPagedPaintDevice;

// Page sizes are in twips: 56.7 to the millimetre, 567 to the centimetre.
namespace Twips {

constexpr double PerMm = 56.7;

// A length in millimetres as twips. It goes through the twips of a centimetre
// (PerMm * 10 is exactly 567), so whole millimetres give the twips a sheet's
// arithmetic expects, to the last digit.
constexpr double fromMm(double mm)
{
    return mm * (PerMm * 10) / 10;
}
static_assert(PerMm * 10 == 567);

} // namespace Twips

// The printer operations a check sheet needs. Positions are millimetres from
// the top-left corner of the printable area; page sizes are twips (56.7 to the
// millimetre). A document is one sheet: it opens with its first output and is
// sent by endDocument(); the next output starts a new one.
class PrintDevice {
public:
    virtual ~PrintDevice() = default;

    virtual void setScaleMillimetres() = 0;
    virtual void setFontSize(double points) = 0;
    // Printed width of the text at the current font, in millimetres.
    virtual double textWidth(const QString &text) = 0;
    // How many characters of the text's beginning fit the width at the
    // current font, never half a character; empty when the device cannot
    // tell from one measurement (the caller then measures beginnings).
    virtual std::optional<qsizetype> fittingLength(const QString &, double) { return std::nullopt; }
    virtual void setCurrentX(double mm) = 0;
    virtual void setCurrentY(double mm) = 0;
    // Prints with the text's top-left corner at the current position, then moves
    // to the start of the next line.
    virtual void printText(const QString &text) = 0;
    virtual void setPageHeightTwips(double twips) = 0;
    virtual void setPageWidthTwips(double twips) = 0;
    // The page height the printer will use, which may differ from the one asked.
    virtual double pageHeightTwips() = 0;
    virtual void endDocument() = 0;
    // The name of the documents that begin from now on (the print job's, on paper).
    virtual void setDocumentName(const QString &name) = 0;
    // Ends the output for good: a file is whole and in its place afterwards,
    // or (after a failure) left as it was.
    virtual void finish() = 0;
    // True once the printer has refused an operation or a write has failed.
    virtual bool failed() const = 0;
    // The file the output goes to; empty for paper.
    virtual QString outputFile() const { return {}; }
    // Where the output goes as the register names it: the file, or the printer queue.
    virtual QString destinationName() const { return outputFile(); }
    // The tallest page the device makes, in twips.
    virtual double longestPageTwips() const = 0;
    // Draws pages of its own on the paper or file underneath (the list
    // report), before anything else is printed on this device: `draw` gets
    // the page device ready for a painter of its own and says whether it
    // drew. False when the device cannot or `draw` failed; finish() then
    // completes the output.
    virtual bool drawPages(const std::function<bool(QPagedPaintDevice &)> &draw)
    {
        Q_UNUSED(draw);
        return false;
    }
};
