#include "lists/ui/EntryGridModel.h"

#include "shell/Texts.h"

EntryGridModel::EntryGridModel(QObject *parent)
    : QAbstractTableModel(parent)
{}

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
    beginRemoveRows({}, row, row);
    rows_.removeAt(row);
    endRemoveRows();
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
    return rows_.isEmpty() ? QString() : text(rows_.last(), column);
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
