#include "lookup/Lookup.h"

#include "archive/ArchiveConnection.h"
#include "shell/Texts.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace Qt::StringLiterals;

namespace {

struct Definition {
    QStringList columns;
    QStringList textColumns;
};

// The table's columns as defined; empty optional when the definition cannot be read.
std::optional<Definition> definitionOf(ArchiveConnection &archive, const QString &table)
{
    const std::optional<QList<ArchiveConnection::Column>> columns = archive.columns(table);
    if (!columns)
        return std::nullopt;
    Definition d;
    for (const ArchiveConnection::Column &c : *columns) {
        d.columns.append(c.name);
        if (c.isText)
            d.textColumns.append(c.name);
    }
    return d;
}

// The column's name as the table spells it (a server compares quoted names exactly).
std::optional<QString> columnNamed(const QStringList &columns, const QString &name)
{
    for (const QString &c : columns)
        if (c.compare(name, Qt::CaseInsensitive) == 0)
            return c;
    return std::nullopt;
}

} // namespace

namespace Lookup {

QStringList SplitList(const QString &text, QChar separator)
{
    QStringList parts = text.split(separator);
    // A separator at the very end adds no empty part (nor does an empty text).
    if (!parts.isEmpty() && parts.last().isEmpty())
        parts.removeLast();
    return parts;
}

StoreResult<Rows> search(const Query &query)
{
    ArchiveConnection archive(query.archivePath);
    if (!archive.isOpen() || query.fields.isEmpty())
        return StoreResult<Rows>::failed();
    const std::optional<Definition> definition = definitionOf(archive, query.table);
    if (!definition)
        return StoreResult<Rows>::failed();

    QStringList selected;
    QList<int> searched; // positions of the selected columns that are text
    for (qsizetype i = 0; i < query.fields.size(); ++i) {
        // A quoted name that is no column would be read as a text constant: only columns pass.
        const std::optional<QString> column = columnNamed(definition->columns, query.fields[i]);
        if (!column)
            return StoreResult<Rows>::failed();
        selected.append(Archive::quoted(*column));
        if (definition->textColumns.contains(query.fields[i], Qt::CaseInsensitive))
            searched.append(static_cast<int>(i));
    }
    QString sql = u"SELECT "_s + selected.join(u", "_s) + u" FROM "_s + Archive::quoted(query.table);
    if (!query.extraCondition.isEmpty())
        sql += u" WHERE ("_s + query.extraCondition + u')';

    // The archive's own pattern match folds only unaccented letters and gives
    // "%" and "_" a meaning: the root is compared here instead, literally and
    // with every letter folded. With no text column every row is found.
    const bool filter = !query.root.isEmpty() && !searched.isEmpty();
    const QString root = query.root.toCaseFolded();

    QSqlQuery q = archive.query();
    if (!archive.exec(q, sql))
        return StoreResult<Rows>::failed();
    Rows rows;
    while (q.next()) {
        QStringList row;
        row.reserve(query.fields.size());
        for (int i = 0; i < query.fields.size(); ++i)
            row.append(q.value(i).toString());
        if (filter && std::none_of(searched.cbegin(), searched.cend(),
                                   [&](int i) { return row[i].toCaseFolded().contains(root); }))
            continue;
        rows.append(std::move(row));
    }
    if (q.lastError().isValid())
        return StoreResult<Rows>::failed();
    if (rows.isEmpty())
        return StoreResult<Rows>::notFound();
    return StoreResult<Rows>::done(std::move(rows));
}

QString countText(qsizetype rows)
{
    if (rows == 1)
        return Texts::get(Text::SelezionataUnaRiga);
    return Texts::get(Text::Selezionate) + u"  "_s + QString::number(rows) + u' ' + Texts::get(Text::Righe);
}

} // namespace Lookup
