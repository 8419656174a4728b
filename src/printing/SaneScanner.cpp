/*
 * Finds the scanners SANE knows of and takes one picture from a chosen one, handed on as a QImage
 * with its scale in pixels a millimetre. A scan takes a single path: library, device, mode,
 * resolution, start, parameters, bytes, picture. Options are set before sane_start, and the
 * parameters are asked for after it, when SANE no longer estimates them. The device is declared
 * after the session in acquire(), so it closes before sane_exit. A scan that fails gives a message
 * in place of the picture; a listing that fails gives an empty list.
 */
#include "printing/SaneScanner.h"

#include "shell/Texts.h"

#include <QByteArray>
#include <QImage>
#include <QLocale>
#include <cstring>
#include <sane/sane.h>
#include <sane/saneopts.h>

using namespace Qt::StringLiterals;

namespace {

// The largest picture taken from a scanner: an A4 glass at 600 dpi in colour.
constexpr qint64 MostBytes = 200LL * 1024 * 1024;

// The library, started for one operation and ended with it.
class Session {
public:
    Session() { ok_ = sane_init(nullptr, nullptr) == SANE_STATUS_GOOD; }
    ~Session()
    {
        if (ok_)
            sane_exit();
    }
    // A copy would call sane_exit a second time for one sane_init.
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;
    bool ok() const { return ok_; }

private:
    bool ok_ = false;
};

// An open device, closed (its scan cancelled) when done.
class OpenDevice {
public:
    explicit OpenDevice(const QString &name) { status_ = sane_open(name.toUtf8().constData(), &handle_); }
    ~OpenDevice()
    {
        // Only a handle that sane_open filled in may be closed. SANE wants the cancel even after a
        // frame read to its end, and it also stops a scan that acquire() left early.
        if (status_ == SANE_STATUS_GOOD) {
            sane_cancel(handle_);
            sane_close(handle_);
        }
    }
    OpenDevice(const OpenDevice &) = delete;
    OpenDevice &operator=(const OpenDevice &) = delete;
    SANE_Status status() const { return status_; }
    SANE_Handle handle() const { return handle_; }

private:
    SANE_Handle handle_ = nullptr;
    SANE_Status status_ = SANE_STATUS_INVAL;
};

QString failure(SANE_Status status)
{
    return Texts::get(Text::ScannerNonHaAcquisito) + u' ' + QString::fromUtf8(sane_strstatus(status));
}

// The option of this name that can be set now; -1 when there is none.
SANE_Int optionNamed(SANE_Handle handle, const char *name)
{
    // Option 0 holds the number of options, itself included: a count of 3 means options 1 and 2
    // are left to look at.
    SANE_Int count = 0;
    if (sane_control_option(handle, 0, SANE_ACTION_GET_VALUE, &count, nullptr) != SANE_STATUS_GOOD)
        return -1;
    // A scanner has a few dozen options.
    for (SANE_Int i = 1; i < count; ++i) {
        const SANE_Option_Descriptor *option = sane_get_option_descriptor(handle, i);
        if (option && option->name && std::strcmp(option->name, name) == 0 && SANE_OPTION_IS_ACTIVE(option->cap) &&
            SANE_OPTION_IS_SETTABLE(option->cap))
            return i;
    }
    return -1;
}

// Grey where the scanner offers it; else its own mode stands.
void chooseGrey(SANE_Handle handle)
{
    const SANE_Int mode = optionNamed(handle, SANE_NAME_SCAN_MODE);
    if (mode < 0)
        return;
    const SANE_Option_Descriptor *option = sane_get_option_descriptor(handle, mode);
    // The constraint is a union: its string list may be read only when the type says so.
    if (option->type != SANE_TYPE_STRING || option->constraint_type != SANE_CONSTRAINT_STRING_LIST)
        return;
    for (const SANE_String_Const *value = option->constraint.string_list; value && *value; ++value) {
        // The option's size includes the closing zero, hence the strict comparison: "Gray" needs a
        // size of at least 5.
        if (std::strcmp(*value, SANE_VALUE_SCAN_MODE_GRAY) == 0 && std::strlen(*value) < size_t(option->size)) {
            QByteArray text(option->size, '\0');
            std::memcpy(text.data(), *value, std::strlen(*value));
            (void)sane_control_option(handle, mode, SANE_ACTION_SET_VALUE, text.data(), nullptr);
            return;
        }
    }
}

// Asks for `dpi` and gives the resolution the scanner took; 0 when it says none.
double chooseResolution(SANE_Handle handle, int dpi)
{
    const SANE_Int resolution = optionNamed(handle, SANE_NAME_SCAN_RESOLUTION);
    if (resolution < 0)
        return 0;
    const SANE_Option_Descriptor *option = sane_get_option_descriptor(handle, resolution);
    // The value is passed as a single word; an option holding several would overrun it.
    if (option->size != sizeof(SANE_Word))
        return 0;
    SANE_Word value = 0;
    if (option->type == SANE_TYPE_INT)
        value = dpi;
    else if (option->type == SANE_TYPE_FIXED)
        value = SANE_FIX(dpi);
    else
        return 0;
    (void)sane_control_option(handle, resolution, SANE_ACTION_SET_VALUE, &value, nullptr);
    // The scanner may round what it was asked for, so the value is read back: the picture's scale
    // rests on it.
    if (sane_control_option(handle, resolution, SANE_ACTION_GET_VALUE, &value, nullptr) != SANE_STATUS_GOOD)
        return 0;
    return option->type == SANE_TYPE_INT ? double(value) : SANE_UNFIX(value);
}

// The bytes of one frame as the scanner sends them, up to its end.
std::optional<QByteArray> readFrame(SANE_Handle handle, const SANE_Parameters &p, SANE_Status &status)
{
    // SANE gives -1 lines when the height is not known beforehand; then only the check inside the
    // loop limits the size.
    const qint64 expected = p.lines > 0 ? qint64(p.lines) * p.bytes_per_line : -1;
    // The status is still good here, so acquire() shows its own message about the picture's form
    // instead of a SANE error.
    if (expected > MostBytes)
        return std::nullopt;
    QByteArray bytes;
    if (expected > 0)
        bytes.reserve(expected);
    QByteArray chunk(64 * 1024, '\0');
    for (;;) {
        SANE_Int length = 0;
        // A read may bring fewer bytes than the chunk holds; only `length` of them count.
        status = sane_read(handle, reinterpret_cast<SANE_Byte *>(chunk.data()), SANE_Int(chunk.size()), &length);
        if (status == SANE_STATUS_EOF)
            break;
        if (status != SANE_STATUS_GOOD)
            return std::nullopt;
        if (length < 0 || length > chunk.size() || bytes.size() + length > MostBytes)
            return std::nullopt;
        bytes.append(chunk.constData(), length);
    }
    status = SANE_STATUS_GOOD;
    return bytes;
}

// The frame as a picture: grey or colour, 1, 8 or 16 bits a sample (16-bit
// samples in this computer's byte order, as SANE sends them).
QImage pictureOf(const QByteArray &bytes, const SANE_Parameters &p)
{
    const bool grey = p.format == SANE_FRAME_GRAY;
    const int samples = grey ? 1 : 3;
    // Colours sent as separate frames are refused, because only one frame is read.
    if ((!grey && p.format != SANE_FRAME_RGB) || !p.last_frame || p.pixels_per_line <= 0 || p.bytes_per_line <= 0)
        return {};
    if (p.depth != 8 && p.depth != 16 && !(grey && p.depth == 1))
        return {};
    // Bits are rounded up to whole bytes: 2481 pixels at 1 bit need 311. In 16-bit colour 2480
    // pixels need 14880.
    const qint64 needed =
        p.depth == 1 ? (qint64(p.pixels_per_line) + 7) / 8 : qint64(p.pixels_per_line) * samples * (p.depth / 8);
    // A line may be longer than its pixels need, but a shorter one would send the loop below past
    // its end.
    if (needed > p.bytes_per_line)
        return {};
    // The height comes from the bytes received, so an unknown height works and a broken last line
    // is dropped: 2500 bytes at 1000 a line give 2 lines.
    const int lines = int(bytes.size() / p.bytes_per_line);
    if (lines <= 0)
        return {};
    QImage picture(p.pixels_per_line, lines, grey ? QImage::Format_Grayscale8 : QImage::Format_RGB888);
    if (picture.isNull())
        return {};
    for (int y = 0; y < lines; ++y) {
        // Both sides may pad their lines, each in its own way, so each line's start is found anew.
        const auto *in = reinterpret_cast<const uchar *>(bytes.constData()) + qint64(y) * p.bytes_per_line;
        uchar *out = picture.scanLine(y);
        const int count = p.pixels_per_line * samples;
        for (int i = 0; i < count; ++i) {
            // The leftmost pixel is the highest bit: pixel 10 is in byte 1 under mask 0x20.
            if (p.depth == 1) {
                // A set bit is black.
                out[i] = (in[i / 8] & (0x80 >> (i % 8))) ? 0 : 255;
            } else if (p.depth == 8) {
                out[i] = in[i];
            } else {
                // Copied because the address may not be aligned for 16 bits; the high byte is
                // kept, so 0xABCD becomes 0xAB.
                quint16 sample = 0;
                std::memcpy(&sample, in + 2 * i, 2);
                out[i] = uchar(sample >> 8);
            }
        }
    }
    return picture;
}

} // namespace

namespace SaneScanner {

QList<Device> devices()
{
    const Session session;
    if (!session.ok())
        return {};
    const SANE_Device **list = nullptr;
    if (sane_get_devices(&list, SANE_TRUE) != SANE_STATUS_GOOD || !list)
        return {};
    // The list belongs to SANE and ends with the session, so its texts are copied into QStrings.
    QList<Device> found;
    for (const SANE_Device **d = list; *d; ++d) {
        const QString label = (QString::fromUtf8((*d)->vendor) + u' ' + QString::fromUtf8((*d)->model)).trimmed();
        found.append({QString::fromUtf8((*d)->name), label});
    }
    return found;
}

ScanAlignment::ScanResult acquire(const QString &deviceName, int dpi)
{
    const Session session;
    if (!session.ok())
        return {std::nullopt, failure(SANE_STATUS_INVAL)};
    const OpenDevice device(deviceName);
    if (device.status() != SANE_STATUS_GOOD)
        return {std::nullopt, failure(device.status())};
    chooseGrey(device.handle());
    // Set after the mode, since setting one SANE option may change others.
    const double resolution = chooseResolution(device.handle(), dpi);
    SANE_Status status = sane_start(device.handle());
    if (status != SANE_STATUS_GOOD)
        return {std::nullopt, failure(status)};
    SANE_Parameters parameters{};
    status = sane_get_parameters(device.handle(), &parameters);
    if (status != SANE_STATUS_GOOD)
        return {std::nullopt, failure(status)};
    const std::optional<QByteArray> bytes = readFrame(device.handle(), parameters, status);
    if (!bytes)
        return {std::nullopt,
                status != SANE_STATUS_GOOD ? failure(status) : Texts::get(Text::FormaImmagineScannerIgnota)};
    const QImage picture = pictureOf(*bytes, parameters);
    if (picture.isNull())
        return {std::nullopt, Texts::get(Text::FormaImmagineScannerIgnota)};
    if (!(resolution > 0))
        return {std::nullopt, Texts::get(Text::ScansioneSenzaRisoluzione)};
    if (resolution < ScanAlignment::LeastDpi - 1)
        return {std::nullopt, Texts::get(Text::ScansioneDpiInsufficienti).arg(QLocale().toString(resolution, 'f', 0))};
    // An inch is 25.4 mm: 300 dpi gives about 11.81 pixels a millimetre.
    return {ScanAlignment::Scan{picture, resolution / 25.4}, QString()};
}

} // namespace SaneScanner
