// Makes the demo folder that scripts/run starts the program in: Assegni.ini
// and an archive holding one sample layout and one list of a few checks.
// An existing demo archive is left as it is, with whatever the user did to it.

#include "archive/ArchiveConnection.h"
#include "archive/Schema.h"
#include "layouts/LayoutStore.h"
#include "lists/EntryStore.h"
#include "shell/AppState.h"
#include "shell/SettingsFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTextStream>

namespace {

LayoutRecord sampleLayout()
{
    // A sheet of three checks 85 mm apart below a 12 mm strip; the counterfoil
    // is the 50 mm on the left.
    LayoutRecord l;
    l.descrizione = QStringLiteral("Foglio da tre assegni");
    l.numeroAssegni = 3;
    l.altezzaAssegno = 85;
    l.pretestata = 12;
    l.unitaMisura = QStringLiteral("0");
    l.tipoAnno = 4;
    // Each triple is x, y and width in millimetres, with y counted from the top of its own check.
    // On the third check the city therefore starts 12 + 2 * 85 + 14 = 196 mm down the sheet.
    l.field(LayoutField::Citta) = {72, 14, 40};
    l.field(LayoutField::Data) = {116, 14, 14};
    l.field(LayoutField::Anno) = {131, 14, 10};
    l.field(LayoutField::Importo) = {165, 14, 34};
    l.field(LayoutField::ImportoLettere) = {80, 28, 118};
    l.field(LayoutField::Intestazione) = {72, 40, 110};
    l.field(LayoutField::Firma) = {150, 62, 45};
    // The Bis fields start at 8 and are 42 wide, so they end at 50, the edge of the counterfoil.
    l.field(LayoutField::BisData) = {8, 16, 42};
    l.field(LayoutField::BisImporto) = {8, 28, 42};
    l.field(LayoutField::BisIntestazione) = {8, 40, 42};
    l.field(LayoutField::BisCausa) = {8, 52, 42};
    return l;
}

QList<EntryRecord> sampleChecks()
{
    struct Row {
        qint64 amount; // ten-thousandths
        int month, day;
        const char16_t *city, *payee, *signature, *cause;
    };
    // Amounts carry four implied decimals: 12500000 is 1250.00 and 2345600 is 234.56. The fourth
    // row leaves signature and cause empty, so the demo also has a check without them.
    const Row rows[] = {
        {12500000, 12, 1, u"Bologna", u"Rossi Mario", u"Marvolt S.r.l.", u"Fattura 118"},
        {2345600, 12, 3, u"Bologna", u"Tipografia dell'Emilia", u"Marvolt S.r.l.", u"Moduli"},
        {1000000000, 12, 5, u"Modena", u"Bianchi & Figli S.p.A.", u"Marvolt S.r.l.", u"Acconto"},
        {7550000, 12, 10, u"Bologna", u"Verdi Anna", u"", u""},
        {123456700, 12, 15, u"Ferrara", u"Condominio Via Emilia 12", u"Marvolt S.r.l.", u"Spese comuni"},
    };
    QList<EntryRecord> out;
    for (const Row &r : rows) {
        EntryRecord e;
        e.importo = r.amount;
        e.data = QDate(2026, r.month, r.day);
        e.citta = QString::fromUtf16(r.city);
        e.intestazione = QString::fromUtf16(r.payee);
        e.firma = QString::fromUtf16(r.signature);
        e.causa = QString::fromUtf16(r.cause);
        out.append(e);
    }
    return out;
}

// Stops at the first step that fails and may leave a partly filled file behind. The connection is
// local, so it is destroyed before the caller deletes that file.
bool makeArchive(const QString &path)
{
    ArchiveConnection archive(path, ArchiveConnection::Mode::Create);
    if (!archive.isOpen())
        return false;
    // A failure removes the whole file, so no transaction is needed here.
    QSqlQuery q = archive.query();
    // The tables must exist before the layout, the list and its checks are inserted below.
    for (const QString &table : {Archive::LayoutTable, Archive::ListTable, Archive::EntryTable})
        if (!archive.exec(q, Schema::createStatement(table)))
            return false;
    if (!LayoutStore::insert(archive, sampleLayout()).isDone())
        return false;
    const StoreResult<qint32> list = EntryStore::insertList(archive, QStringLiteral("Pagamenti di dicembre"));
    // The checks are filed under the key insertList returned; && keeps that key from being read
    // when the insert failed.
    return list.isDone() && EntryStore::appendEntries(archive, list.value(), sampleChecks()).isDone();
}

} // namespace

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream err(stderr);
    // Exactly one folder is accepted. Wrong usage exits with 2, a failure while making the folder
    // with 1.
    if (argc != 2) {
        err << "usage: assegni-demo FOLDER\n";
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    if (!QDir().mkpath(dir.path())) {
        err << "cannot make the folder " << dir.path() << "\n";
        return 1;
    }
    const QString archive = dir.absoluteFilePath(QStringLiteral("demo.mdb"));
    if (!QFile::exists(archive)) {
        if (!makeArchive(archive)) {
            // A partial file left here would pass the exists test on the next run and be kept as
            // the demo archive.
            QFile::remove(archive);
            err << "cannot make the demo archive " << archive << "\n";
            return 1;
        }
    }
    // Set ahead of the SettingsFile calls below, which are given no folder of their own.
    AppState::startDirectory = dir.absolutePath();
    // An existing settings file is kept even when the archive was just made anew; the write is
    // tried only when there is none.
    if (!QFile::exists(SettingsFile::path()) && !SettingsFile::writeArchivePath(archive)) {
        err << "cannot write " << SettingsFile::path() << "\n";
        return 1;
    }
    return 0;
}
