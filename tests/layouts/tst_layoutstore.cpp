#include "archive/ArchiveConnection.h"
#include "layouts/LayoutStore.h"
#include "support/TempArchive.h"
#include "support/TestMain.h"

// The three outcomes of every layout operation, read from a real archive.
class TestLayoutStore : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // A row that is not there is NotFound for a read and for both rewrites, and
    // nothing is written.
    void aMissingRowIsNotFound()
    {
        TempArchive a;
        const qint32 key = a.addLayout(TempArchive::sampleLayout(QStringLiteral("Primo")));
        ArchiveConnection archive(a.path());
        QCOMPARE(LayoutStore::load(archive, key + 1).status(), StoreStatus::NotFound);
        LayoutRecord other = TempArchive::sampleLayout(QStringLiteral("Altro"));
        other.indice = key + 1;
        QCOMPARE(LayoutStore::update(archive, other).status(), StoreStatus::NotFound);
        QCOMPARE(LayoutStore::rename(archive, key + 1, QStringLiteral("Altro")).status(), StoreStatus::NotFound);
        const StoreResult<int> removed = LayoutStore::removeByDescription(archive, QStringLiteral("Altro"));
        QVERIFY(removed.isDone());
        QCOMPARE(removed.value(), 0);
        QCOMPARE(a.column(QStringLiteral("SELECT Descrizione FROM TipiAssegni")),
                 QVariantList{QStringLiteral("Primo")});
    }

    // What insert stores, load gives back column for column.
    void aStoredLayoutReadsBackWhole()
    {
        TempArchive a;
        LayoutRecord layout = TempArchive::sampleLayout(QStringLiteral("Banca dell'Adriatico"));
        layout.unitaMisura = QStringLiteral("1");
        layout.tipoAnno = 2;
        // Every column a value of its own, at the ends of the 16- and 32-bit ranges.
        layout.numeroAssegni = 32767;
        layout.altezzaAssegno = -32768;
        for (int i = 0; i < LayoutFieldCount; ++i)
            layout.fields[i] = {2147483647 - i, -2147483647 - 1 + i, i};
        ArchiveConnection archive(a.path());
        const StoreResult<qint32> key = LayoutStore::insert(archive, layout);
        QVERIFY(key.isDone());
        layout.indice = key.value();
        const StoreResult<LayoutRecord> read = LayoutStore::load(archive, key.value());
        QVERIFY(read.isDone());
        QCOMPARE(read.value(), layout);
    }

    // A damaged page is a failure of reading, not the end of the layouts.
    void aDamagedPageIsAFailureOfReading()
    {
        FILE_ARCHIVE_ONLY("a damaged page of the file");
        TempArchive a;
        const int before = a.pageCount();
        for (int i = 1; i <= 300; ++i)
            a.addLayout(TempArchive::sampleLayout(QStringLiteral("Modulo %1").arg(i)));
        a.damagePage(before + (a.pageCount() - before) * 2 / 3);
        ArchiveConnection archive(a.path());
        const StoreResult<QStringList> all = LayoutStore::descriptions(archive);
        QVERIFY(all.isFailed());
        QCOMPARE(all.failure(), StoreFailure::Reading);
        const StoreResult<QList<qint32>> keys = LayoutStore::findByDescription(archive, QStringLiteral("Modulo 300"));
        QVERIFY(keys.isFailed());
        QCOMPARE(keys.failure(), StoreFailure::Reading);
    }

    // Another program's description that no column of Text(100) holds.
    void aDescriptionTooLongIsABadValue()
    {
        TempArchive a;
        a.addLayout(TempArchive::sampleLayout(QStringLiteral("Primo")));
        a.loosenTable(QStringLiteral("TipiAssegni"));
        a.exec(QStringLiteral("UPDATE TipiAssegni SET Descrizione = ?"), {QString(101, u'x')});
        ArchiveConnection archive(a.path());
        const StoreResult<QStringList> all = LayoutStore::descriptions(archive);
        QVERIFY(all.isFailed());
        QCOMPARE(all.failure(), StoreFailure::BadValue);
    }
};

ASSEGNI_TEST_MAIN(TestLayoutStore)
#include "tst_layoutstore.moc"
