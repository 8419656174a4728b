#pragma once

#include "lists/ListRecords.h"
#include "printing/CheckRegister.h"
#include "printing/PrintingMark.h"
#include "printing/RegisterWriter.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QString>
#include <optional>

class BusyPointer;

// What one check run writes into the register: before it prints, the
// question about checks already printed and the numbers of a numbered
// layout; while it prints, the rows of each sheet once the sheet went out.
class RunRegister {
public:
    RunRegister() = default;
    ~RunRegister() { end(); }
    RunRegister(const RunRegister &) = delete;
    RunRegister &operator=(const RunRegister &) = delete;

    enum class Start {
        Go,       // print
        Declined, // the user (or the command line) would not print again
        Stopped,  // a message said why
    };

    // `entries` are the checks of the run in their order. A list another
    // desk is printing asks first whether to print it here too, unless
    // `printAgain`; the list is then marked as printed here until end(). A reprint asks
    // whether the checks printed before were spoiled; any other run whether
    // to print them again, unless `printAgain`. On a numbered layout (or one
    // given a first number) asks for the first number, proposing the next,
    // and takes the run's numbers. Shows its own messages.
    // The busy pointer is released for the question of the first number.
    // `destination` is where the checks go: the printer queue or the PDF file.
    Start begin(const QString &archive, qint32 layout, const QList<EntryRecord> &entries, const QString &destination,
                bool reprint, bool printAgain, const QString &firstNumber, BusyPointer &busy);

    // The number the check at `index` of the run prints with; empty when not numbered.
    std::optional<qint64> numberOf(qsizetype index) const;

    // The check at `index` of the run was placed on `sheet` at `position`:
    // its row goes into the register's transaction at once, on a thread of
    // its own, so that the run does not wait for it.
    void placed(qsizetype index, qint32 sheet, qint16 position);

    // The checks placed since the last went out are all drawn and their
    // output is being finished: the register readies its commit meanwhile.
    void drawn();

    // The checks placed since the last call went out (a sheet the print
    // system took, or the whole file once in place): their transaction is
    // committed. False after the message when it could not be.
    // `sheet` 0 names the file rather than a sheet in the message.
    bool wentOut(qint32 sheet);

    // The end of the run: numbers taken for checks that never went out are
    // given back, unless another run took numbers since; the list's mark goes.
    void end();

private:
    QString archive_;
    QString destination_;
    qint32 layout_ = 0;
    QList<EntryRecord> entries_;
    QString run_;
    QString workstation_;
    QString user_;
    std::optional<qint64> firstNumber_;
    qint64 numbersTaken_ = 0;
    qint64 numbersUsed_ = 0;
    // Check key to the row it replaces, for the spoiled checks of a reprint.
    QHash<qint32, qint32> replaces_;
    // The checks placed since the last went out; their rows are with the
    // writer, or here when its connection could not open.
    qsizetype pendingCount_ = 0;
    QList<RegisterRow> pending_;
    QList<CheckRegister::Replacement> pendingReplaces_;
    std::unique_ptr<RegisterWriter> writer_;
    qint32 sheet_ = 0;
    QDateTime sheetTime_;
    std::unique_ptr<PrintingMark> mark_;
};
