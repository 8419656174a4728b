#pragma once

#include "printing/CheckRegister.h"

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>
#include <optional>

// The register's rows for the grid of "Registro assegni": read from the
// archive a page at a time as the grid scrolls, so that a register of any
// length opens at once. reload() reads it afresh, for a new filter or after
// a write (this desk's or another's).
class RegisterModel : public QAbstractTableModel {
    Q_OBJECT
public:
    static constexpr int PageSize = 500;

    explicit RegisterModel(QObject *parent = nullptr);

    // Reads the first page of the rows the filter takes; false when the
    // archive could not be read (the grid is then empty).
    bool reload(const RegisterFilter &filter);
    const RegisterFilter &filter() const { return filter_; }
    // The row shown at `row` (the grid's row number).
    const RegisterRow &registerRow(int row) const { return rows_.at(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    bool canFetchMore(const QModelIndex &parent) const override;
    void fetchMore(const QModelIndex &parent) override;

Q_SIGNALS:
    // A page could not be read: the rows shown stop there.
    void readFailed();

private:
    // The page after the rows held; empty optional when it cannot be read.
    std::optional<QList<RegisterRow>> nextPage();

    RegisterFilter filter_;
    QList<RegisterRow> rows_;
    QStringList headings_;
    bool atEnd_ = true;
};
