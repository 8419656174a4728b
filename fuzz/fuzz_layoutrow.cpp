// A layout row as another program may have left it: the input makes a real
// row of a loose TipiAssegni (no types, no constraints) in an SQLite file, and
// loading it either refuses it or gives every value as stored, each within
// its column's type and range.
#include "FuzzSupport.h"

#include "archive/ArchiveConnection.h"
#include "archive/Schema.h"
#include "archive/StoredValue.h"
#include "layouts/LayoutStore.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstring>

namespace {

// What one column of the row holds, and whether a column of that kind takes it.
struct Stored {
    QVariant value;
    bool isInteger = false;
    bool isReal = false;
    qint64 integer = 0;
    double real = 0;
};

Stored storedValue(FuzzInput &in)
{
    Stored s;
    const uint8_t kind = in.byte();
    switch (kind % 8) {
    case 0: s.value = QVariant(QMetaType(QMetaType::LongLong)); break; // NULL
    case 1: s.integer = static_cast<int16_t>(in.u32() & 0xffff); break;
    case 2: s.integer = static_cast<int32_t>(in.u32()); break;
    case 3: s.integer = static_cast<qint64>(static_cast<quint64>(in.u32()) << 32 | in.u32()); break;
    case 4: {
        const quint64 bits = static_cast<quint64>(in.u32()) << 32 | in.u32();
        double d;
        std::memcpy(&d, &bits, sizeof d);
        // SQLite stores no NaN: it becomes NULL.
        if (d != d)
            d = 0.5;
        s.isReal = true;
        s.real = kind & 0x80 ? static_cast<double>(static_cast<int16_t>(bits & 0xffff)) : d;
        s.value = s.real;
        break;
    }
    case 5:
    case 6: {
        // A text of 0 to 127 characters taken from the input.
        const int length = in.byte() % 128;
        QString t;
        for (int i = 0; i < length; ++i)
            t += QChar(kind % 8 == 5 ? char16_t(u'0' + in.byte() % 10) : char16_t(0x20 + in.byte() % 0x60));
        s.value = t;
        break;
    }
    case 7: {
        QByteArray blob;
        const int length = in.byte() % 16;
        for (int i = 0; i < length; ++i)
            blob += static_cast<char>(in.byte());
        s.value = blob;
        break;
    }
    }
    if (kind % 8 >= 1 && kind % 8 <= 3) {
        s.isInteger = true;
        s.value = s.integer;
    }
    return s;
}

bool isText(const Stored &s, int maxLength, bool zeroLengthAllowed)
{
    return s.value.typeId() == QMetaType::QString && s.value.toString().size() <= maxLength &&
           (zeroLengthAllowed || !s.value.toString().isEmpty());
}

bool isWithin(const Stored &s, qint64 min, qint64 max)
{
    return s.isInteger && s.integer >= min && s.integer <= max;
}

// The archive the rows go to: one file, its table made once with every
// column of the real one but no types or constraints.
const QString &archivePath()
{
    static QTemporaryDir folder;
    static const QString path = folder.filePath(QStringLiteral("loose.sqlite"));
    static bool made = false;
    if (!made) {
        made = true;
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("fuzz-setup"));
        db.setDatabaseName(path);
        FUZZ_REQUIRE(db.open());
        QStringList cols;
        for (const QString &c : Schema::columns(Archive::LayoutTable))
            cols << u'"' + c + u'"';
        QSqlQuery q(db);
        FUZZ_REQUIRE(q.exec(QStringLiteral("CREATE TABLE TipiAssegni (%1)").arg(cols.join(u','))));
        FUZZ_REQUIRE(q.exec(QStringLiteral("PRAGMA journal_mode=WAL")));
        q = QSqlQuery();
        db.close();
    }
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzzSetUp();
    FuzzInput in(data, size);
    const QString &path = archivePath();
    const QStringList columns = Schema::columns(Archive::LayoutTable);
    const qint32 key = static_cast<int32_t>(in.u32());
    // Thirty-eight columns: a fixed cost per input.
    QList<Stored> row;
    for (qsizetype i = 0; i < columns.size(); ++i)
        row.append(storedValue(in));
    {
        ArchiveConnection archive(path);
        FUZZ_REQUIRE(archive.isOpen());
        QSqlQuery q = archive.query();
        // A scratch file: nothing to keep safe across a crash.
        FUZZ_REQUIRE(archive.exec(q, QStringLiteral("PRAGMA synchronous=OFF")));
        FUZZ_REQUIRE(archive.exec(q, QStringLiteral("DELETE FROM TipiAssegni")));
        QStringList marks;
        QVariantList values;
        for (const Stored &s : row) {
            marks << QStringLiteral("?");
            values << s.value;
        }
        FUZZ_REQUIRE(archive.exec(q, QStringLiteral("INSERT INTO TipiAssegni VALUES (%1)").arg(marks.join(u',')),
                                  values));
    }

    const StoreResult<LayoutRecord> loaded = [&] {
        ArchiveConnection archive(path);
        FUZZ_REQUIRE(archive.isOpen());
        return LayoutStore::load(archive, key);
    }();
    FUZZ_REQUIRE(!loaded.isFailed() || loaded.failure() == StoreFailure::BadValue);
    // The row answers the key when its Indice is that number, whole or real.
    const Stored &indice = row[0];
    const bool found = (indice.isInteger && indice.integer == key) || (indice.isReal && indice.real == key);
    FUZZ_REQUIRE(loaded.isNotFound() == !found);
    if (!found)
        return 0;

    // Taken exactly when every value is of its column's type and range.
    bool valid = isWithin(indice, StoredValue::LongMin, StoredValue::LongMax) && isText(row[1], 100, false);
    for (qsizetype i = 2; i < columns.size(); ++i) {
        const QString &name = columns[i];
        if (name == u"UnitàMisura")
            valid = valid && isText(row[i], 1, false);
        else if (name.endsWith(u'X') || name.endsWith(u'Y') || name.endsWith(QLatin1String("Larghezza")))
            valid = valid && isWithin(row[i], StoredValue::LongMin, StoredValue::LongMax);
        else
            valid = valid && isWithin(row[i], StoredValue::IntegerMin, StoredValue::IntegerMax);
    }
    FUZZ_REQUIRE(loaded.isDone() == valid);
    if (!loaded.isDone())
        return 0;

    // And each value is the one stored.
    const LayoutRecord &l = loaded.value();
    FUZZ_REQUIRE(l.indice == key && l.descrizione == row[1].value.toString());
    qsizetype at = 2;
    const auto next = [&] { return row[at++].integer; };
    FUZZ_REQUIRE(l.numeroAssegni == next());
    FUZZ_REQUIRE(l.altezzaAssegno == next());
    FUZZ_REQUIRE(l.pretestata == next());
    FUZZ_REQUIRE(l.unitaMisura == row[at++].value.toString());
    const auto fieldIs = [&](LayoutField f) {
        const FieldPosition &p = l.field(f);
        FUZZ_REQUIRE(p.x == next());
        FUZZ_REQUIRE(p.y == next());
        FUZZ_REQUIRE(p.width == next());
    };
    for (LayoutField f : {LayoutField::Firma, LayoutField::Citta, LayoutField::Data, LayoutField::Anno})
        fieldIs(f);
    FUZZ_REQUIRE(l.tipoAnno == next());
    for (LayoutField f :
         {LayoutField::Importo, LayoutField::ImportoLettere, LayoutField::Intestazione, LayoutField::BisData,
          LayoutField::BisIntestazione, LayoutField::BisImporto, LayoutField::BisCausa})
        fieldIs(f);
    FUZZ_REQUIRE(at == columns.size());
    return 0;
}
