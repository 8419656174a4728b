#include "lists/ui/EntryGridModel.h"

#include "shell/Texts.h"

#include <QFont>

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
        return Texts::get(605);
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
    case Ordinale: return Texts::get(71);
    case Citta: return Texts::get(72);
    case Data: return Texts::get(73);
    case Intestazione: return Texts::get(74);
    case Importo: return Texts::get(75);
    case Causa: return Texts::get(76);
    case Firma: return Texts::get(77);
    default: return {};
    }
}
