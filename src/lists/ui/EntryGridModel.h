#pragma once

#include "lists/EntryTexts.h"

#include <QAbstractTableModel>
#include <QList>

// The rows of the compilation window's grid, held in memory: eight columns
// (order number, city, date, payee, amount, cause, signature, and the check's
// key kept out of sight). With no checks the grid shows one blank row. Adding,
// changing or removing a check touches that row alone.
class EntryGridModel : public QAbstractTableModel {
    Q_OBJECT
public:
    enum Column { Ordinale, Citta, Data, Intestazione, Importo, Causa, Firma, Indice, ColumnCount };

    struct Row {
        qint32 key = 0;
        qint32 ordinale = 0;
        EntryTexts::Cells cells;
        // The archive's columns whose value could not be read: such a row is
        // shown, marked, and can be deleted, never changed.
        QStringList unreadable;

        bool readable() const { return unreadable.isEmpty(); }
    };

    explicit EntryGridModel(QObject *parent = nullptr);

    // A row that cannot be read: its cells hold what could be read, empty
    // texts for the rest, which the grid shows marked as such.
    static Row rowOf(const UnreadableEntry &entry);

    // Replaces every row (the list as opened), in order.
    void setRows(QList<Row> rows);
    void append(const Row &row);
    void replaceCells(int row, const EntryTexts::Cells &cells);
    // Removes the row; the later rows whose order number was above its own
    // move down by one, as the archive's do (none when its own could not be read).
    void removeRenumbering(int row);

    // Whether the grid holds only the blank row.
    bool isBlank() const { return rows_.isEmpty(); }
    int checkCount() const { return static_cast<int>(rows_.size()); }
    const Row &at(int row) const { return rows_.at(row); }
    // The text of a column of the last row that can be read (the blank row
    // when there is none).
    QString lastRowText(Column column) const;

    int rowCount(const QModelIndex &parent = {}) const override;
    int columnCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

private:
    QString text(const Row &row, int column) const;

    QList<Row> rows_;
};
