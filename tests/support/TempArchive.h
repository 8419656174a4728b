#pragma once

#include "layouts/LayoutRecord.h"
#include "lists/ListRecords.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A temporary folder that stands as the start directory, with an archive file
// in it. The archive holds the tables asked for, made with the program's own
// statements; AppState::databasePath and startDirectory point at it.
// In a run against the tests' server (TestServer) the archive is instead a
// database of its own there, dropped with the object, and path() its URI; the
// statements given to exec, tryExec and column name the archive's tables and
// columns as SQLite takes them, unquoted, and read dates back as ISO text.
class TempArchive {
public:
    explicit TempArchive(const QStringList &tables = {QStringLiteral("TipiAssegni"), QStringLiteral("Elenchi"),
                                                      QStringLiteral("DettaglioElenco")});
    ~TempArchive();

    QString dir() const { return dir_.path(); }
    // The archive's file, or the URI of its database on the server.
    QString path() const { return path_; }
    bool onServer() const { return !database_.isEmpty(); }
    QString filePath(const QString &name) const;

    // On the server: the database takes no more writes from new connections,
    // as a desk whose role may only read finds it.
    void makeReadOnly() const;
    // Takes the archive away, as a desk may find it gone: the file deleted,
    // the database dropped. Whether it went.
    bool remove() const;

    // Writes Assegni.ini holding exactly these bytes.
    void writeIni(const QByteArray &content) const;

    // Runs a statement on the archive; fails the test when refused.
    void exec(const QString &sql, const QVariantList &values = {}) const;
    // Runs it and reports whether the archive accepted it.
    bool tryExec(const QString &sql, const QVariantList &values = {}) const;
    // The first column of every row of a query.
    QVariantList column(const QString &sql, const QVariantList &values = {}) const;

    // Whether a table of exactly this name exists, as the archive's own
    // catalogue says (not as the program reads it).
    bool hasTable(const QString &name) const;
    // Whether the archive as a whole is sound: every page of the file, every
    // one of the three tables on the server, can be read.
    bool intact() const;
    // Makes the archive refuse every row of `table` at `event` ("BEFORE INSERT",
    // "BEFORE DELETE", "BEFORE UPDATE"), or only those meeting `when` (a
    // condition on NEW or OLD), as a rule another program added would.
    void refuseRows(const QString &name, const QString &event, const QString &table, const QString &when = {}) const;
    // On the server: the connection that reaches such a row is lost there, in
    // the middle of its statement, as a desk's network or the server may fail.
    void loseConnectionAt(const QString &name, const QString &event, const QString &table,
                          const QString &when = {}) const;

    // Writes a file of exactly these bytes in the folder; its full path.
    QString writeFile(const QString &name, const QByteArray &bytes) const;
    // The payees of a list's checks in Ordinale order.
    QStringList payees(qint32 list) const;
    // Replaces a table by one with the same columns and rows but no types or
    // constraints, as another program may have written it. On the server,
    // whose columns always have a type, the same table keeps its columns'
    // kinds, widened: whole numbers to 64 bits, texts and dates to texts of
    // any length, and no constraint but the key.
    void loosenTable(const QString &table) const;
    // Overwrites one page of the file (counted from 1) with bytes no page has,
    // as a damaged disk would leave it. File archives only.
    void damagePage(int page) const;
    // How many pages the file holds. File archives only.
    int pageCount() const;

    qint32 addLayout(const LayoutRecord &layout) const;
    qint32 addList(const QString &description, const QList<EntryRecord> &entries = {}) const;

    // A plausible layout in millimetres: three checks a sheet, 85 mm each.
    static LayoutRecord sampleLayout(const QString &description);
    static EntryRecord entry(qint64 tenThousandths, const QDate &date, const QString &payee,
                             const QString &city = QStringLiteral("Bologna"));
    // Checks told apart by payee and city: "Payee1" in "C1" for 100 euros,
    // "Payee2" in "C2" for 200, ..., all of 5 March 1997.
    static QList<EntryRecord> numberedEntries(int count);

private:
    // The columns of a table in their order.
    QStringList columnNames(const QString &table) const;
    // A row trigger on the server running `body` (PL/pgSQL) for each row.
    void serverTrigger(const QString &name, const QString &event, const QString &table, const QString &when,
                       const QString &body) const;
    // The statement as the archive's engine is to read it.
    QString forEngine(const QString &sql) const;

    QTemporaryDir dir_;
    QString path_;
    QString database_; // on the server only
    QString previousCwd_;
};
