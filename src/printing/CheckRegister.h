#pragma once

#include "archive/ArchiveConnection.h"
#include "layouts/LayoutNumbering.h"
#include "lists/ListRecords.h"
#include "shell/StoreResult.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QtGlobal>
#include <functional>
#include <memory>
#include <optional>

class RowInserter;

// What became of a check that went to a printer or into a PDF.
enum class RegisterState : qint16 {
    Printed = 0,
    Void = 1,     // voided by the user, with the reason typed
    Replaced = 2, // spoiled and printed again: points to the new row
};

// One row of the register: a copy of the check as it was printed (the list
// may change afterwards), where and when it went, and what became of it.
struct RegisterRow {
    qint32 indice = 0;
    qint32 elenco = 0;
    qint32 assegno = 0; // the check's own key in DettaglioElenco
    qint16 ordinale = 0;
    std::optional<qint64> numero; // in the checkbook; empty when the layout's checks are not numbered
    QString intestazione;
    qint64 importo = 0;
    QDate data; // null when the check had none
    QString citta;
    std::optional<QString> causa;
    qint32 modulo = 0;
    QString destinazione; // the printer queue or the PDF file
    qint32 foglio = 0;
    qint16 posizione = 0;
    QDateTime stampatoIl; // UTC
    QString stampa;       // the run it belongs to
    QString postazione;
    QString utente;
    RegisterState stato = RegisterState::Printed;
    std::optional<QString> motivo;
    std::optional<qint32> sostituitoDa;
};

// Which rows a look at the register takes; an empty member takes every row.
struct RegisterFilter {
    std::optional<qint32> list;
    std::optional<QDate> fromDate; // of printing, in local time
    std::optional<QDate> toDate;
    std::optional<qint64> number;
    QString payee; // a part of it, letter case ignored
    std::optional<RegisterState> state;
};

// The register of printed checks. Archives without its tables are whole
// archives: every read takes a missing table as an empty register, and the
// tables are made with the first row written.
namespace CheckRegister {

inline const QString &Table = Archive::RegisterTable;
inline const QString &NumberingTable = Archive::NumberingTable;

inline constexpr qint64 LargestNumber = LayoutNumberingStore::LargestNumber;

// Texts as long as these columns take.
inline constexpr int DestinationLength = 1024;
inline constexpr int ReasonLength = 100;

QString createStatement(ArchiveConnection::Kind kind = ArchiveConnection::Kind::File);

// The rows of one sheet or one file, in one transaction: each gets its key,
// and every row in `replaces` (old key, index into `rows`) becomes Replaced,
// pointing to the new one, with `reason`. The table is made when missing.
struct Replacement {
    qint32 oldRow = 0;
    qsizetype newRow = 0;
};
[[nodiscard]] StoreResult<QList<qint32>> record(ArchiveConnection &archive, const QList<RegisterRow> &rows,
                                                const QList<Replacement> &replaces = {},
                                                const QString &reason = QString());

// The same, a row at a time: the transaction begins with the object (the
// table made when missing) and ends with commit(), or rolls back when the
// object goes first. A row refused fails every later add() and the commit.
class Recording {
public:
    explicit Recording(ArchiveConnection &archive);
    ~Recording();
    Recording(const Recording &) = delete;
    Recording &operator=(const Recording &) = delete;

    bool add(const RegisterRow &row);
    // The last row is in: see ArchiveConnection::writeAhead.
    void writeAhead() { archive_.writeAhead(); }
    // `replaces` index the rows in the order they were added.
    [[nodiscard]] StoreResult<QList<qint32>> commit(const QList<Replacement> &replaces = {},
                                                    const QString &reason = QString());

private:
    ArchiveConnection &archive_;
    std::unique_ptr<ArchiveTransaction> transaction_;
    std::unique_ptr<RowInserter> insert_;
    qint32 list_ = 0;
    // What the last row shared with its sheet, as given, and as written.
    struct Shared {
        QDateTime stampatoIl;
        QString destinazione, postazione, utente;
    };
    std::optional<Shared> shared_;
    QString time_, destination_, workstation_, user_;
};

// The rows of the list still standing as printed, in key order.
[[nodiscard]] StoreResult<QList<RegisterRow>> printedOfList(ArchiveConnection &archive, qint32 list);

// One row by its key; NotFound when there is none.
[[nodiscard]] StoreResult<RegisterRow> row(ArchiveConnection &archive, qint32 key);

// Up to `limit` rows the filter takes whose key is above `afterKey`, in key
// order: pages of a register of any length, each read at the cost of its own rows.
[[nodiscard]] StoreResult<QList<RegisterRow>> rows(ArchiveConnection &archive, const RegisterFilter &filter,
                                                   qint32 afterKey = 0, int limit = 500);

// Every row the filter takes, in key order, a page at a time: the register
// is never held whole. Stops with the failure of the first page that cannot be read.
[[nodiscard]] StoreOutcome forEachRow(ArchiveConnection &archive, const RegisterFilter &filter,
                                      const std::function<void(const RegisterRow &)> &each);

// How many rows the filter takes.
[[nodiscard]] StoreResult<qint64> count(ArchiveConnection &archive, const RegisterFilter &filter);

// Voids a printed row with the reason typed. Done(true) when voided,
// Done(false) when the row was no longer printed; NotFound when there is no such row.
[[nodiscard]] StoreResult<bool> voidRow(ArchiveConnection &archive, qint32 key, const QString &reason);

// Stores the layout's numbering, replacing what it had. One transaction.
[[nodiscard]] StoreOutcome setNumbering(ArchiveConnection &archive, qint32 layout, const LayoutNumbering &numbering);

// Takes `count` numbers for a run, with the layout's row held, so that two
// desks never get the same ones: from `typed` when the user gave another first
// number than the one proposed, else from the layout's next number as it
// stands now. Marks the layout numbered and moves its next number past them.
// Failed(BadValue) when they would pass twelve digits.
[[nodiscard]] StoreResult<qint64> takeNumbers(ArchiveConnection &archive, qint32 layout, qint64 count,
                                              std::optional<qint64> typed);

// A run that stopped before its last check gives back the numbers it did not
// print on, unless another run has taken numbers since.
[[nodiscard]] StoreOutcome giveBackNumbers(ArchiveConnection &archive, qint32 layout, qint64 firstUnused,
                                           qint64 takenEnd);

// A row holding the check's own values as it stands now: list, key, order
// number, payee, amount, date, city and cause.
RegisterRow rowOf(const EntryRecord &check);

// A number as the user types it: digits only, 1 to LargestNumber.
std::optional<qint64> numberFromText(const QString &text);

// The name of the workstation and of the system's user, as rows record them.
QString workstation();
QString userName();

} // namespace CheckRegister
