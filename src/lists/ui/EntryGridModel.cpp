#include "lists/ui/EntryGridModel.h"

#include "shell/Texts.h"

#include <QFont>
#include <QHash>
#include <QSet>

using namespace Qt::StringLiterals;

namespace {

// The archive's column each column of the grid shows.
QString archiveColumn(int column)
{
    switch (column) {
    case EntryGridModel::Ordinale: return u"Ordinale"_s;
    case EntryGridModel::Citta: return u"Città"_s;
    case EntryGridModel::Data: return u"Data"_s;
    case EntryGridModel::Intestazione: return u"Intestazione"_s;
    case EntryGridModel::Importo: return u"Importo"_s;
    case EntryGridModel::Causa: return u"Causa"_s;
    case EntryGridModel::Firma: return u"Firma"_s;
    case EntryGridModel::Indice: return u"Indice"_s;
    default: return {};
    }
}

} // namespace

EntryGridModel::EntryGridModel(QObject *parent)
    : QAbstractTableModel(parent)
{}

EntryGridModel::Row EntryGridModel::rowOf(const UnreadableEntry &entry)
{
    Row row{entry.readable.indice, entry.readable.ordinale, EntryTexts::of(entry.readable), entry.columns};
    for (auto [column, cell] : {std::pair{Citta, &row.cells.citta},
                                {Data, &row.cells.data},
                                {Intestazione, &row.cells.intestazione},
                                {Importo, &row.cells.importo},
                                {Causa, &row.cells.causa},
                                {Firma, &row.cells.firma}})
        if (!entry.canRead(archiveColumn(column)))
            cell->clear(); // not the value a missing one reads as (an amount of 0, no date)
    return row;
}

void EntryGridModel::setRows(QList<Row> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

void EntryGridModel::append(const Row &row)
{
    if (rows_.isEmpty()) {
        // The blank row takes the first check.
        rows_.append(row);
        Q_EMIT dataChanged(index(0, 0), index(0, ColumnCount - 1));
        return;
    }
    const int at = static_cast<int>(rows_.size());
    beginInsertRows({}, at, at);
    rows_.append(row);
    endInsertRows();
}

void EntryGridModel::replaceCells(int row, const EntryTexts::Cells &cells)
{
    rows_[row].cells = cells;
    Q_EMIT dataChanged(index(row, Citta), index(row, Firma));
}

void EntryGridModel::removeRenumbering(int row)
{
    if (rows_.size() == 1) {
        // The last check leaves the blank row.
        rows_.clear();
        Q_EMIT dataChanged(index(0, 0), index(0, ColumnCount - 1));
        return;
    }
    const qint32 removed = rows_.at(row).ordinale;
    const bool numbered = !rows_.at(row).unreadable.contains(archiveColumn(Ordinale));
    beginRemoveRows({}, row, row);
    rows_.removeAt(row);
    endRemoveRows();
    if (!numbered)
        return;
    // The later rows' numbers in memory, one integer each; the view repaints
    // only the rows it shows.
    for (qsizetype i = row; i < rows_.size(); ++i)
        if (rows_[i].ordinale > removed)
            --rows_[i].ordinale;
    if (row < rows_.size())
        Q_EMIT dataChanged(index(row, Ordinale), index(static_cast<int>(rows_.size()) - 1, Ordinale));
}

void EntryGridModel::refresh(QList<Row> fresh)
{
    // Between no checks and some, nothing chosen can be kept.
    if (rows_.isEmpty() || fresh.isEmpty()) {
        if (!rows_.isEmpty() || !fresh.isEmpty())
            setRows(std::move(fresh));
        return;
    }
    QHash<qint32, qsizetype> place;
    place.reserve(fresh.size());
    // Rows are told apart by their keys: one another program repeated (or
    // one that cannot be read) leaves nothing to follow, and all are set anew.
    for (qsizetype i = 0; i < fresh.size(); ++i) {
        if (place.contains(fresh[i].key)) {
            setRows(std::move(fresh));
            return;
        }
        place.insert(fresh[i].key, i);
    }
    QSet<qint32> held;
    held.reserve(rows_.size());
    // Each removal or insertion of a run of rows moves the rows after it: a
    // few runs are cheap, many would cost the square of a long list.
    constexpr int MostRuns = 8;
    int runs = 0;
    qsizetype lastPlace = -1;
    bool inRun = false;
    for (const Row &r : std::as_const(rows_)) {
        if (held.contains(r.key)) {
            setRows(std::move(fresh));
            return;
        }
        held.insert(r.key);
        const auto found = place.constFind(r.key);
        if (found == place.cend()) {
            runs += inRun ? 0 : 1;
            inRun = true;
            continue;
        }
        inRun = false;
        if (*found <= lastPlace) { // reordered: no insertions and removals say that
            setRows(std::move(fresh));
            return;
        }
        lastPlace = *found;
    }
    inRun = false;
    for (const Row &r : std::as_const(fresh)) {
        const bool added = !held.contains(r.key);
        runs += added && !inRun ? 1 : 0;
        inRun = added;
    }
    if (runs > MostRuns) {
        setRows(std::move(fresh));
        return;
    }
    // Removals from the end, so that the rows before keep their numbers.
    for (qsizetype end = rows_.size(); end > 0;) {
        if (place.contains(rows_[end - 1].key)) {
            --end;
            continue;
        }
        qsizetype begin = end - 1;
        while (begin > 0 && !place.contains(rows_[begin - 1].key))
            --begin;
        beginRemoveRows({}, static_cast<int>(begin), static_cast<int>(end - 1));
        rows_.remove(begin, end - begin);
        endRemoveRows();
        end = begin;
    }
    // What is left stands in `fresh` in the same order: the rows between are new.
    qsizetype firstChanged = -1;
    qsizetype lastChanged = -1;
    qsizetype j = 0;
    for (qsizetype i = 0; i < fresh.size();) {
        if (j < rows_.size() && rows_[j].key == fresh[i].key) {
            Row &r = rows_[j];
            if (r.ordinale != fresh[i].ordinale || r.cells != fresh[i].cells || r.unreadable != fresh[i].unreadable) {
                r = std::move(fresh[i]);
                firstChanged = firstChanged < 0 ? j : firstChanged;
                lastChanged = j;
            }
            ++i;
            ++j;
            continue;
        }
        const qsizetype start = i;
        while (i < fresh.size() && !(j < rows_.size() && rows_[j].key == fresh[i].key))
            ++i;
        const qsizetype n = i - start;
        beginInsertRows({}, static_cast<int>(j), static_cast<int>(j + n - 1));
        rows_.insert(j, n, Row{});
        for (qsizetype k = 0; k < n; ++k)
            rows_[j + k] = std::move(fresh[start + k]);
        endInsertRows();
        j += n;
    }
    if (firstChanged >= 0)
        Q_EMIT dataChanged(index(static_cast<int>(firstChanged), 0),
                           index(static_cast<int>(lastChanged), ColumnCount - 1));
}

int EntryGridModel::rowOf(qint32 key) const
{
    for (qsizetype i = 0; i < rows_.size(); ++i)
        if (rows_[i].key == key)
            return static_cast<int>(i);
    return -1;
}

QString EntryGridModel::lastRowText(Column column) const
{
    // From the end: rows that cannot be read are few.
    for (auto row = rows_.crbegin(); row != rows_.crend(); ++row)
        if (row->readable())
            return text(*row, column);
    return {};
}

int EntryGridModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : std::max(1, static_cast<int>(rows_.size()));
}

int EntryGridModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QString EntryGridModel::text(const Row &row, int column) const
{
    if (!row.readable() && row.unreadable.contains(archiveColumn(column)))
        return Texts::get(Text::Illeggibile);
    switch (column) {
    case Ordinale: return QString::number(row.ordinale);
    case Citta: return row.cells.citta;
    case Data: return row.cells.data;
    case Intestazione: return row.cells.intestazione;
    case Importo: return row.cells.importo;
    case Causa: return row.cells.causa;
    case Firma: return row.cells.firma;
    case Indice: return QString::number(row.key);
    default: return {};
    }
}

QVariant EntryGridModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || rows_.isEmpty() || index.row() >= rows_.size())
        return {};
    if (role == Qt::DisplayRole)
        return text(rows_.at(index.row()), index.column());
    if (role == Qt::TextAlignmentRole && (index.column() == Ordinale || index.column() == Importo))
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    // A row that cannot be read stands apart from the checks.
    if (role == Qt::FontRole && !rows_.at(index.row()).readable()) {
        QFont marked;
        marked.setItalic(true);
        return marked;
    }
    return {};
}

QVariant EntryGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    switch (section) {
    case Ordinale: return Texts::get(Text::Ordinale);
    case Citta: return Texts::get(Text::Citta);
    case Data: return Texts::get(Text::Data);
    case Intestazione: return Texts::get(Text::AFavoreDi);
    case Importo: return Texts::get(Text::Importo);
    case Causa: return Texts::get(Text::Causale);
    case Firma: return Texts::get(Text::Firma);
    default: return {};
    }
}
