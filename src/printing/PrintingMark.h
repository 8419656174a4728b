#pragma once

#include "shell/StoreResult.h"

#include <QDateTime>
#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>
#include <memory>

class ArchiveConnection;

// A check run under way at a desk, as the other desks see it.
struct PrintingMarkRow {
    qint32 indice = 0;
    qint32 elenco = 0;
    QString postazione;
    QDateTime inizio; // UTC
};

namespace PrintingMarks {

// Not one of the three tables: the runs under way, made with the first.
inline const QString Table = QStringLiteral("StampeInCorso");

// On a file the mark of a run is renewed this often, and one not renewed for
// ExpirySeconds belongs to a run ended by force. On a server a mark lives
// with the connection of its program.
inline constexpr int RenewSeconds = 10;
inline constexpr int ExpirySeconds = 30;

// The runs other programs have under way, `list`'s alone unless it is 0,
// oldest first; a mark of a run ended by force is left out.
StoreResult<QList<PrintingMarkRow>> othersUnderWay(ArchiveConnection &archive, qint32 list = 0);

// "Elenco 7 in stampa da UFFICIO-2", one for each run, in the language in use.
QString shownLine(const QList<PrintingMarkRow> &marks);

} // namespace PrintingMarks

// Marks a list as printed by this program, for the other desks to see, as
// long as the object lives.
class PrintingMark : public QObject {
public:
    // Empty when the mark could not be written: the run goes on without it.
    static std::unique_ptr<PrintingMark> take(const QString &archive, qint32 list, const QString &workstation);
    ~PrintingMark() override;

    // Renews a file's mark when it is due: called as the run goes on, for a
    // program whose events do not run meanwhile (assegni-cli).
    void keepAlive();

private:
    PrintingMark(const QString &archive, qint32 list, qint32 indice, std::unique_ptr<ArchiveConnection> held);
    void renew();

    QString archive_;
    qint32 list_ = 0;
    qint32 indice_ = 0;
    std::unique_ptr<ArchiveConnection> held_; // a server's: the mark ends with it
    QTimer renewal_;
    QDateTime renewed_;
};
