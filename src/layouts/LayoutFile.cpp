/*
 * Turns a layout, with its numbering and scan, into JSON and back, and carries it between such a
 * file and the archive in use. An export runs through loadLayout, write and a QSaveFile; an import
 * through a capped read of the file, read and LayoutOperations::storeLayout. read stops at the
 * first value it cannot take and names its key, so nothing is stored until the whole document has
 * passed. write and read have to agree on keys, units and versions, so a change to one needs the
 * same change in the other.
 */
#include "layouts/LayoutFile.h"

#include "archive/StoredValue.h"
#include "layouts/LayoutLookup.h"
#include "layouts/LayoutOperations.h"
#include "shell/AppState.h"
#include "shell/Prompt.h"
#include "shell/Texts.h"
#include "shell/WriteGuard.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>

#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

using namespace Qt::StringLiterals;

namespace {

// write puts this in every file and read compares it before any other key; with another value,
// files already exported would be refused.
const QString FormatName = u"assegni-layout"_s;

// A whole number within [low, high]; empty optional for anything else (a
// fraction, a text, a number beyond the range).
std::optional<qint64> wholeNumber(const QJsonValue &v, qint64 low, qint64 high)
{
    // A missing key is not a double either, so every number read through here is required.
    if (!v.isDouble())
        return std::nullopt;
    const double d = v.toDouble();
    // 12.0 passes; 12.5 does not, since its floor is 12. The range is tested before the cast
    // because casting a double that qint64 cannot hold is undefined.
    if (!std::isfinite(d) || d != std::floor(d) || d < double(low) || d > double(high))
        return std::nullopt;
    return static_cast<qint64>(d);
}

// The counterpart of readPlace, which looks for the same three keys.
QJsonObject placeObject(const FieldPosition &p)
{
    return QJsonObject{{u"x"_s, p.x}, {u"y"_s, p.y}, {u"width"_s, p.width}};
}

// The place under `key` of `places`, each length as the editor's boxes take
// it; the problem's key ("fields.Città.x") when one is not.
QString readPlace(const QJsonObject &places, const QString &path, const QString &key, FieldPosition &out)
{
    // A place that is missing or not an object becomes an empty object here, so it is reported by
    // its first part, such as "fields.Città.x".
    const QJsonObject position = places.value(key).toObject();
    // The pointers lead into out, which may be half filled when a later part fails; read then
    // discards the whole contents.
    const std::pair<const char *, qint32 *> parts[] = {{"x", &out.x}, {"y", &out.y}, {"width", &out.width}};
    for (const auto &[part, value] : parts) {
        const std::optional<qint64> n = wholeNumber(position.value(QLatin1StringView(part)), 0, StoredValue::LongMax);
        if (!n)
            return path + key + u'.' + QLatin1StringView(part);
        *value = static_cast<qint32>(*n);
    }
    // An empty string means the place was read.
    return QString();
}

} // namespace

namespace LayoutFile {

// The file's keys are the archive's column prefixes, so renaming a prefix would also change the
// file format.
QString fieldKey(LayoutField field)
{
    return LayoutRecord::columnPrefix(field);
}

QByteArray write(const Contents &c, bool scanData)
{
    const LayoutRecord &l = c.layout;
    QJsonObject fields;
    for (int i = 0; i < LayoutFieldCount; ++i) {
        const auto f = static_cast<LayoutField>(i);
        fields.insert(fieldKey(f), placeObject(l.field(f)));
    }
    // Any difference from the default counts: a layout that is not numbered but has a number place
    // set still goes out as version 2, so that the place is kept.
    const bool numbering = c.numbering != Numbering{};
    // Only the unit "1" is written as lines; any other value goes out as mm, which read turns into
    // "0".
    QJsonObject root{
        {u"format"_s, FormatName},
        {u"version"_s, numbering ? Version : UnnumberedVersion},
        {u"description"_s, l.descrizione},
        {u"unit"_s, l.unitaMisura == u"1" ? u"lines"_s : u"mm"_s},
        {u"checksPerSheet"_s, l.numeroAssegni},
        {u"checkHeight"_s, l.altezzaAssegno},
        {u"headerHeight"_s, l.pretestata},
        {u"yearDigits"_s, l.tipoAnno},
        {u"fields"_s, fields},
    };
    if (numbering) {
        QJsonObject places;
        for (NumberField f : {NumberField::Check, NumberField::Counterfoil})
            places.insert(LayoutNumberingStore::columnPrefix(f), placeObject(c.numbering.places[static_cast<int>(f)]));
        root.insert(u"numbering"_s, QJsonObject{{u"numbered"_s, c.numbering.numbered}, {u"places"_s, places}});
    }
    // Without scanData the scan carries only its size under "bytes". Such a document is for
    // looking at: read refuses it at "scan.data".
    if (c.scan)
        root.insert(u"scan"_s,
                    QJsonObject{{u"format"_s, c.scan->format},
                                {u"widthMm"_s, c.scan->widthMm},
                                scanData
                                    ? std::pair(u"data"_s, QJsonValue(QString::fromLatin1(c.scan->bytes.toBase64())))
                                    : std::pair(u"bytes"_s, QJsonValue(qint64(c.scan->bytes.size())))});
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

// The checks run in the order below and the first failure returns, so a file with several bad
// values is reported by one key only.
Read read(const QByteArray &bytes)
{
    // importLayout reads at most one byte beyond MaxBytes, and that extra byte is what makes a
    // larger file fail here.
    if (bytes.size() > MaxBytes)
        return {std::nullopt, QString()};
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(bytes, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject())
        return {std::nullopt, QString()};
    const QJsonObject root = doc.object();
    if (root.value(u"format"_s).toString() != FormatName)
        return {std::nullopt, u"format"_s};
    // A later version may mean other things by the same keys.
    const std::optional<qint64> version = wholeNumber(root.value(u"version"_s), 1, Version);
    if (!version)
        return {std::nullopt, u"version"_s};

    Contents c;
    // l refers into c, so filling it fills the contents returned at the end.
    LayoutRecord &l = c.layout;
    const QJsonValue description = root.value(u"description"_s);
    // Trimmed before the checks, so a description of spaces is refused as empty and the limit of
    // 100 counts only what is kept.
    l.descrizione = description.toString().trimmed();
    if (!description.isString() || l.descrizione.isEmpty() || l.descrizione.size() > 100)
        return {std::nullopt, u"description"_s};
    const QString unit = root.value(u"unit"_s).toString();
    if (unit != u"mm" && unit != u"lines")
        return {std::nullopt, u"unit"_s};
    l.unitaMisura = unit == u"lines" ? u"1"_s : u"0"_s;
    const std::pair<const char *, qint16 *> counts[] = {
        {"checksPerSheet", &l.numeroAssegni}, {"checkHeight", &l.altezzaAssegno}, {"headerHeight", &l.pretestata}};
    for (const auto &[key, out] : counts) {
        // The upper bound is tested before the value is narrowed to qint16.
        const std::optional<qint64> n = wholeNumber(root.value(QLatin1StringView(key)), 0, StoredValue::IntegerMax);
        if (!n)
            return {std::nullopt, QString::fromLatin1(key)};
        *out = static_cast<qint16>(*n);
    }
    const std::optional<qint64> year = wholeNumber(root.value(u"yearDigits"_s), 2, 4);
    // The range above lets 3 through, so it is refused here. An empty optional equals neither
    // number, so a missing value fails the same test.
    if (year != 2 && year != 4)
        return {std::nullopt, u"yearDigits"_s};
    l.tipoAnno = static_cast<qint16>(*year);
    const QJsonObject fields = root.value(u"fields"_s).toObject();
    for (int i = 0; i < LayoutFieldCount; ++i) {
        const auto f = static_cast<LayoutField>(i);
        if (QString problem = readPlace(fields, u"fields."_s, fieldKey(f), l.field(f)); !problem.isEmpty())
            return {std::nullopt, problem};
    }
    // Written only with version 2, and always with it.
    if (*version >= 2) {
        // In a version 1 file a "numbering" key is passed over and c.numbering keeps its default.
        const QJsonValue numbering = root.value(u"numbering"_s);
        if (!numbering.isObject())
            return {std::nullopt, u"numbering"_s};
        const QJsonValue numbered = numbering.toObject().value(u"numbered"_s);
        // Only a JSON true or false will do; 1 or "true" is refused.
        if (!numbered.isBool())
            return {std::nullopt, u"numbering.numbered"_s};
        c.numbering.numbered = numbered.toBool();
        const QJsonObject places = numbering.toObject().value(u"places"_s).toObject();
        for (NumberField f : {NumberField::Check, NumberField::Counterfoil})
            if (QString problem = readPlace(places, u"numbering.places."_s, LayoutNumberingStore::columnPrefix(f),
                                            c.numbering.places[static_cast<int>(f)]);
                !problem.isEmpty())
                return {std::nullopt, problem};
    }

    if (root.contains(u"scan"_s)) {
        // A "scan" that is not an object becomes an empty one and fails at its data, rather than
        // being taken for a layout without a scan.
        const QJsonObject scan = root.value(u"scan"_s).toObject();
        LayoutImage image;
        image.format = scan.value(u"format"_s).toString();
        const QJsonValue data = scan.value(u"data"_s);
        // With this option a stray character makes the decoding fail; by default Qt skips it and
        // would give altered bytes.
        const auto decoded =
            QByteArray::fromBase64Encoding(data.toString().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        image.bytes = decoded.decoded;
        if (!data.isString() || !decoded || image.bytes.isEmpty() || image.bytes.size() > LayoutImageStore::MaxBytes)
            return {std::nullopt, u"scan.data"_s};
        // The bytes must be what the file says they are.
        if (image.format.isEmpty() || SheetScan::formatOf(image.bytes) != image.format)
            return {std::nullopt, u"scan.format"_s};
        const QJsonValue width = scan.value(u"widthMm"_s);
        image.widthMm = width.toDouble();
        if (!width.isDouble() || !SheetScan::isSheetWidth(image.widthMm))
            return {std::nullopt, u"scan.widthMm"_s};
        c.scan = std::move(image);
    }
    return {std::move(c), QString()};
}

std::optional<Contents> loadLayout(const QString &description)
{
    const std::optional<qint32> key = findLayoutKey(description);
    if (!key)
        return std::nullopt;
    // The leading :: is needed: inside this namespace the plain name finds only the function
    // taking a description.
    const StoreResult<LayoutRecord> layout = ::loadLayout(*key);
    if (layout.isNotFound())
        showMessage(Texts::get(Text::ModelloInesistente), MsgTitle::Program, MsgIcon::Exclamation);
    // For a missing layout the message was shown just above; any other failure returns with none
    // added here.
    if (!layout.isDone())
        return std::nullopt;
    Contents contents{layout.value(), std::nullopt, {}};
    // The key means something only in this archive, so it does not leave with the contents.
    contents.layout.indice = 0;
    ArchiveConnection archive(AppState::databasePath);
    const StoreResult<LayoutImage> scan = LayoutImageStore::load(archive, *key);
    const StoreResult<LayoutNumbering> numbering = LayoutNumberingStore::load(archive, *key);
    // A scan not found is normal and leaves contents.scan empty, so only a failed load stops here.
    // The numbering has to load in every case.
    if (scan.isFailed() || !numbering.isDone()) {
        showMessage(Texts::get(Text::RicercaImpossibile), MsgTitle::Main, MsgIcon::Critical);
        return std::nullopt;
    }
    if (scan.isDone())
        contents.scan = scan.value();
    contents.numbering = {numbering.value().numbered, numbering.value().places};
    return contents;
}

bool exportLayout(const QString &description, const QString &path)
{
    const std::optional<Contents> contents = loadLayout(description);
    if (!contents)
        return false;
    // Asked before the file is opened, so a refusal leaves the path untouched.
    if (!WriteGuard::mayWrite(path))
        return false;
    const QByteArray bytes = write(*contents);
    QSaveFile out(path);
    // QSaveFile writes to a temporary file and replaces the target only in commit, so a short
    // write or a failed commit leaves an earlier file as it was.
    if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
        showMessage(Texts::get(Text::ImpossibileScrivereFile) + u' ' + QDir::toNativeSeparators(path),
                    MsgTitle::Program, MsgIcon::Critical);
        return false;
    }
    return true;
}

std::optional<QString> importLayout(const QString &path, const QString &description)
{
    QFile file(path);
    const bool opened = file.open(QIODevice::ReadOnly);
    // Never more than a layout file can hold: a larger file is refused unread.
    const QByteArray bytes = opened ? file.read(MaxBytes + 1) : QByteArray();
    // The error is looked at after the read too, since a read that breaks off halfway would
    // otherwise pass for a short file.
    if (!opened || file.error() != QFileDevice::NoError) {
        showMessage(Texts::get(Text::ImpossibileLeggereFile) + u' ' + QDir::toNativeSeparators(path), MsgTitle::Program,
                    MsgIcon::Critical);
        return std::nullopt;
    }
    Read got = read(bytes);
    if (!got.contents) {
        showMessage(Texts::get(Text::FileNonModulo) + (got.problem.isEmpty() ? QString() : u' ' + got.problem),
                    MsgTitle::Program, MsgIcon::Exclamation);
        return std::nullopt;
    }
    // An empty or blank description keeps the file's own, which read has already trimmed.
    if (!description.trimmed().isEmpty())
        got.contents->layout.descrizione = description.trimmed();
    // The editor's own write: the description checked free, the scan and the
    // numbering written, in the same transaction.
    const Contents &c = *got.contents;
    // The scan is flagged only when the file has one, while the numbering is always handed over,
    // as its default for a version 1 file.
    const LayoutOperations::Result stored = LayoutOperations::storeLayout(
        c.layout, {c.scan.has_value(), c.scan}, {true, c.numbering.numbered, c.numbering.places});
    if (stored.outcome != LayoutOperations::Outcome::Done)
        return std::nullopt;
    return got.contents->layout.descrizione;
}

} // namespace LayoutFile
