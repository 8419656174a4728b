#pragma once

#include "lookup/Lookup.h"

#include <QAbstractTableModel>

// The lookup grid's rows held in memory: column 0 numbers the rows found,
// the others show the selected columns; the headings head them.
class LookupModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit LookupModel(QStringList headings, QObject *parent = nullptr);

    // Replaces every row at once (one reset, whatever their number).
    void setRows(Lookup::Rows rows);
    // The code of a row: its first selected column.
    QString code(int row) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QStringList headings_;
    Lookup::Rows rows_;
};
