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
class TempArchive {
public:
    explicit TempArchive(const QStringList &tables = {QStringLiteral("TipiAssegni"), QStringLiteral("Elenchi"),
                                                      QStringLiteral("DettaglioElenco")});
    ~TempArchive();

    QString dir() const { return dir_.path(); }
    QString path() const { return path_; }
    QString filePath(const QString &name) const;

    // Writes Assegni.ini holding exactly these bytes.
    void writeIni(const QByteArray &content) const;

    // Runs a statement on the archive; fails the test when refused.
    void exec(const QString &sql, const QVariantList &values = {}) const;
    // Runs it and reports whether the archive accepted it.
    bool tryExec(const QString &sql, const QVariantList &values = {}) const;
    // The first column of every row of a query.
    QVariantList column(const QString &sql, const QVariantList &values = {}) const;

    // Writes a file of exactly these bytes in the folder; its full path.
    QString writeFile(const QString &name, const QByteArray &bytes) const;
    // The payees of a list's checks in Ordinale order.
    QStringList payees(qint32 list) const;
    // Replaces a table by one with the same columns and rows but no types or
    // constraints, as another program may have written it.
    void loosenTable(const QString &table) const;
    // Overwrites one page of the file (counted from 1) with bytes no page has,
    // as a damaged disk would leave it.
    void damagePage(int page) const;
    // How many pages the file holds.
    int pageCount() const;

    qint32 addLayout(const LayoutRecord &layout) const;
    qint32 addList(const QString &description, const QList<EntryRecord> &entries = {}) const;

    // A plausible layout in millimetres: three checks a sheet, 85 mm each.
    static LayoutRecord sampleLayout(const QString &description);
    static EntryRecord entry(qint64 tenThousandths, const QDate &date, const QString &payee,
                             const QString &city = QStringLiteral("Bologna"));

private:
    QTemporaryDir dir_;
    QString path_;
    QString previousCwd_;
};
