/*
 * Serves the found rows to the grid, with a column of row numbers put before the data, so model
 * column n shows value n - 1 of a row. The headings, fixed at construction, decide the number of
 * columns.
 */
#include "lookup/ui/LookupModel.h"

LookupModel::LookupModel(QStringList headings, QObject *parent)
    : QAbstractTableModel(parent)
    , headings_(std::move(headings))
{}

void LookupModel::setRows(Lookup::Rows rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    endResetModel();
}

// A row out of range, such as -1 for no selection, gives an empty string.
QString LookupModel::code(int row) const
{
    return row >= 0 && row < rows_.size() ? rows_[row].value(0) : QString();
}

int LookupModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int LookupModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(headings_.size()) + 1;
}

QVariant LookupModel::data(const QModelIndex &index, int role) const
{
    if (role != Qt::DisplayRole || !index.isValid())
        return {};
    if (index.column() == 0)
        return QString::number(index.row() + 1);
    // value() gives an empty string where a row is shorter than the headings.
    return rows_[index.row()].value(index.column() - 1);
}

QVariant LookupModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section == 0)
        return {};
    return headings_.value(section - 1);
}
