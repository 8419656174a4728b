#include "layouts/LayoutStore.h"

#include "archive/ArchiveConnection.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace {

// The columns written by insert and update, in table order (Indice and Descrizione aside).
QStringList valueColumns()
{
    QStringList cols{QStringLiteral("NumeroAssegni"), QStringLiteral("AltezzaAssegno"), QStringLiteral("Pretestata"),
                     QStringLiteral("UnitàMisura")};
    const auto add = [&cols](LayoutField f) {
        const QString p = LayoutRecord::columnPrefix(f);
        cols << p + u'X' << p + u'Y' << p + QStringLiteral("Larghezza");
    };
    add(LayoutField::Firma);
    add(LayoutField::Citta);
    add(LayoutField::Data);
    add(LayoutField::Anno);
    cols << QStringLiteral("TipoAnno");
    for (LayoutField f :
         {LayoutField::Importo, LayoutField::ImportoLettere, LayoutField::Intestazione, LayoutField::BisData,
          LayoutField::BisIntestazione, LayoutField::BisImporto, LayoutField::BisCausa})
        add(f);
    return cols;
}

QVariantList values(const LayoutRecord &l)
{
    QVariantList v{l.numeroAssegni, l.altezzaAssegno, l.pretestata, l.unitaMisura};
    const auto add = [&v, &l](LayoutField f) {
        const FieldPosition &p = l.field(f);
        v << p.x << p.y << p.width;
    };
    add(LayoutField::Firma);
    add(LayoutField::Citta);
    add(LayoutField::Data);
    add(LayoutField::Anno);
    v << l.tipoAnno;
    for (LayoutField f :
         {LayoutField::Importo, LayoutField::ImportoLettere, LayoutField::Intestazione, LayoutField::BisData,
          LayoutField::BisIntestazione, LayoutField::BisImporto, LayoutField::BisCausa})
        add(f);
    return v;
}

QString quotedList(const QStringList &cols, const QString &suffix = {})
{
    QStringList q;
    for (const QString &c : cols)
        q.append(u'"' + c + u'"' + suffix);
    return q.join(QStringLiteral(", "));
}

} // namespace

namespace LayoutStore {

bool load(ArchiveConnection &archive, qint32 key, LayoutRecord &layout, bool &found)
{
    found = false;
    QSqlQuery q = archive.query();
    if (!archive.exec(q, QStringLiteral("SELECT * FROM TipiAssegni WHERE Indice = ?"), {key}))
        return false;
    if (!q.next())
        return true;
    const QSqlRecord r = q.record();
    const auto num = [&](const QString &col) { return r.value(col).toLongLong(); };
    LayoutRecord l;
    l.indice = static_cast<qint32>(num(QStringLiteral("Indice")));
    l.descrizione = r.value(QStringLiteral("Descrizione")).toString();
    l.numeroAssegni = static_cast<qint16>(num(QStringLiteral("NumeroAssegni")));
    l.altezzaAssegno = static_cast<qint16>(num(QStringLiteral("AltezzaAssegno")));
    l.pretestata = static_cast<qint16>(num(QStringLiteral("Pretestata")));
    l.unitaMisura = r.value(QStringLiteral("UnitàMisura")).toString();
    l.tipoAnno = static_cast<qint16>(num(QStringLiteral("TipoAnno")));
    for (int i = 0; i < LayoutFieldCount; ++i) {
        const QString p = LayoutRecord::columnPrefix(static_cast<LayoutField>(i));
        l.fields[i] = {static_cast<qint32>(num(p + u'X')), static_cast<qint32>(num(p + u'Y')),
                       static_cast<qint32>(num(p + QStringLiteral("Larghezza")))};
    }
    layout = l;
    found = true;
    return true;
}

bool descriptions(ArchiveConnection &archive, QStringList &out)
{
    out.clear();
    QSqlQuery q = archive.query();
    if (!archive.exec(q, QStringLiteral("SELECT Descrizione FROM TipiAssegni ORDER BY Indice")))
        return false;
    while (q.next())
        out.append(q.value(0).toString());
    return true;
}

bool findByDescription(ArchiveConnection &archive, const QString &description, QList<qint32> &keys)
{
    keys.clear();
    // Layouts are few; comparing here keeps the case rule for every letter.
    QSqlQuery q = archive.query();
    if (!archive.exec(q, QStringLiteral("SELECT Indice, Descrizione FROM TipiAssegni ORDER BY Indice")))
        return false;
    while (q.next())
        if (Archive::sameText(q.value(1).toString(), description))
            keys.append(q.value(0).toInt());
    return true;
}

bool insert(ArchiveConnection &archive, const LayoutRecord &layout, qint32 &newKey)
{
    const QStringList cols = QStringList{QStringLiteral("Descrizione")} + valueColumns();
    QStringList marks;
    for (qsizetype i = 0; i < cols.size(); ++i)
        marks.append(QStringLiteral("?"));
    QSqlQuery q = archive.query();
    const QString sql = QStringLiteral("INSERT INTO TipiAssegni (%1) VALUES (%2)")
                            .arg(quotedList(cols), marks.join(QStringLiteral(", ")));
    if (!archive.exec(q, sql, QVariantList{layout.descrizione.trimmed()} + values(layout)))
        return false;
    newKey = q.lastInsertId().toInt();
    return true;
}

bool update(ArchiveConnection &archive, const LayoutRecord &layout, bool &found)
{
    found = false;
    QSqlQuery q = archive.query();
    const QString sql = QStringLiteral("UPDATE TipiAssegni SET %1 WHERE Indice = ?")
                            .arg(quotedList(valueColumns(), QStringLiteral(" = ?")));
    if (!archive.exec(q, sql, values(layout) + QVariantList{layout.indice}))
        return false;
    found = q.numRowsAffected() > 0;
    return true;
}

bool rename(ArchiveConnection &archive, qint32 key, const QString &description)
{
    QSqlQuery q = archive.query();
    return archive.exec(q, QStringLiteral("UPDATE TipiAssegni SET Descrizione = ? WHERE Indice = ?"),
                        {description.trimmed(), key});
}

bool removeByDescription(ArchiveConnection &archive, const QString &description, int &removed)
{
    removed = 0;
    QList<qint32> keys;
    if (!findByDescription(archive, description, keys))
        return false;
    ArchiveTransaction transaction(archive);
    if (!transaction.isActive())
        return false;
    QSqlQuery q = archive.query();
    for (qint32 key : keys)
        if (!archive.exec(q, QStringLiteral("DELETE FROM TipiAssegni WHERE Indice = ?"), {key}))
            return false;
    if (!transaction.commit())
        return false;
    removed = static_cast<int>(keys.size());
    return true;
}

} // namespace LayoutStore
