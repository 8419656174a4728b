// A layout and its scan written to a JSON file and read into another archive;
// every value of a file read checked as outside input, a refused file
// changing nothing.

#include "archive/ArchiveConnection.h"
#include "layouts/LayoutFile.h"
#include "layouts/LayoutImageStore.h"
#include "layouts/LayoutStore.h"
#include "shell/AppState.h"
#include "support/Messages.h"
#include "support/ScriptedPrompt.h"
#include "support/SheetScans.h"
#include "support/TempArchive.h"
#include "support/TestMain.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

const QString Title39 = u"Stampa assegni"_s;

// A layout whose every value differs from every other, in lines.
LayoutRecord measured(const QString &description)
{
    LayoutRecord l = TempArchive::sampleLayout(description);
    l.unitaMisura = u"1"_s;
    l.tipoAnno = 2;
    l.numeroAssegni = 4;
    l.altezzaAssegno = 40;
    l.pretestata = 7;
    for (int i = 0; i < LayoutFieldCount; ++i)
        l.fields[i] = {10 + i, 20 + 2 * i, 2147483647 - i};
    return l;
}

LayoutImage scan()
{
    return {sheetScan("png", {50.8, 25.4}, 200), u"png"_s, 203.2};
}

QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A valid file's JSON with one value set (or removed, for an undefined value) by a dotted path.
QByteArray changed(const QByteArray &valid, const QString &path, const QJsonValue &value)
{
    QJsonObject root = QJsonDocument::fromJson(valid).object();
    const QStringList keys = path.split(u'.');
    const std::function<void(QJsonObject &, qsizetype)> set = [&](QJsonObject &o, qsizetype i) {
        if (i + 1 == keys.size()) {
            if (value.isUndefined())
                o.remove(keys[i]);
            else
                o.insert(keys[i], value);
            return;
        }
        QJsonObject inner = o.value(keys[i]).toObject();
        set(inner, i + 1);
        o.insert(keys[i], inner);
    };
    set(root, 0);
    return QJsonDocument(root).toJson();
}

} // namespace

class TestLayoutFile : public QObject {
    Q_OBJECT
    std::unique_ptr<TempArchive> from;
    std::unique_ptr<TempArchive> to;
    qint32 key = 0;

    QList<LayoutRecord> layoutsOf(const TempArchive &a) const
    {
        ArchiveConnection archive(a.path());
        QList<LayoutRecord> out;
        const StoreResult<QStringList> all = LayoutStore::descriptions(archive);
        for (const QString &d : all.value()) {
            const StoreResult<QList<qint32>> keys = LayoutStore::findByDescription(archive, d);
            out.append(LayoutStore::load(archive, keys.value().first()).value());
        }
        return out;
    }

    QByteArray validFile() const { return LayoutFile::write({measured(u"Banca del Monte"_s), scan()}); }

private Q_SLOTS:
    void init()
    {
        from = std::make_unique<TempArchive>();
        key = from->addLayout(measured(u"Banca del Monte"_s));
        ArchiveConnection archive(from->path());
        QVERIFY(LayoutImageStore::store(archive, key, scan()).isDone());
        to = std::make_unique<TempArchive>();
    }
    void cleanup()
    {
        to.reset();
        from.reset();
    }

    // Written from one archive and read into another, the layout is the same in
    // every value and so is its scan; read again under another description it
    // is a second layout.
    void aLayoutTravelsWithItsScan()
    {
        ScriptedPrompt prompt;
        const QString file = from->filePath(u"modulo.json"_s);
        AppState::databasePath = from->path();
        QVERIFY(LayoutFile::exportLayout(u"banca del monte"_s, file));
        AppState::databasePath = to->path();
        QCOMPARE(LayoutFile::importLayout(file), std::optional<QString>(u"Banca del Monte"_s));
        QCOMPARE(LayoutFile::importLayout(file, u"  Seconda copia "_s), std::optional<QString>(u"Seconda copia"_s));
        const QList<LayoutRecord> got = layoutsOf(*to);
        QCOMPARE(got.size(), 2);
        LayoutRecord expected = measured(u"Banca del Monte"_s);
        expected.indice = got[0].indice;
        QCOMPARE(got[0], expected);
        expected.indice = got[1].indice;
        expected.descrizione = u"Seconda copia"_s;
        QCOMPARE(got[1], expected);
        ArchiveConnection archive(to->path());
        for (const LayoutRecord &l : got)
            QCOMPARE(LayoutImageStore::load(archive, l.indice).value(), scan());
    }

    // A layout without a scan gives a file without one, and an archive that
    // reads it makes no table of scans.
    void aLayoutWithoutAScan()
    {
        ScriptedPrompt prompt;
        from->addLayout(TempArchive::sampleLayout(u"Senza immagine"_s));
        const QString file = from->filePath(u"semplice.json"_s);
        AppState::databasePath = from->path();
        QVERIFY(LayoutFile::exportLayout(u"Senza immagine"_s, file));
        QVERIFY(!QJsonDocument::fromJson(bytesOf(file)).object().contains(u"scan"_s));
        AppState::databasePath = to->path();
        QVERIFY(LayoutFile::importLayout(file));
        ArchiveConnection archive(to->path());
        QVERIFY(!archive.hasTable(LayoutImageStore::Table));
    }

    // Every value is checked; the message names what was wrong, and the
    // archive is left without a layout.
    void aFileRefusedChangesNothing_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonValue>("value"); // undefined: the key taken out
        QTest::addColumn<QString>("problem");
        const QJsonValue gone(QJsonValue::Undefined);
        QTest::newRow("another format") << u"format"_s << QJsonValue(u"assegni-list"_s) << u"format"_s;
        QTest::newRow("a later version") << u"version"_s << QJsonValue(2) << u"version"_s;
        QTest::newRow("no version") << u"version"_s << gone << u"version"_s;
        QTest::newRow("version as text") << u"version"_s << QJsonValue(u"1"_s) << u"version"_s;
        QTest::newRow("empty description") << u"description"_s << QJsonValue(u"   "_s) << u"description"_s;
        QTest::newRow("description too long") << u"description"_s << QJsonValue(QString(101, u'x')) << u"description"_s;
        QTest::newRow("unknown unit") << u"unit"_s << QJsonValue(u"cm"_s) << u"unit"_s;
        QTest::newRow("negative count") << u"checksPerSheet"_s << QJsonValue(-1) << u"checksPerSheet"_s;
        QTest::newRow("a fraction") << u"checkHeight"_s << QJsonValue(85.5) << u"checkHeight"_s;
        QTest::newRow("beyond 16 bits") << u"headerHeight"_s << QJsonValue(32768) << u"headerHeight"_s;
        QTest::newRow("count as text") << u"checksPerSheet"_s << QJsonValue(u"3"_s) << u"checksPerSheet"_s;
        QTest::newRow("three year digits") << u"yearDigits"_s << QJsonValue(3) << u"yearDigits"_s;
        QTest::newRow("a field missing") << u"fields.BisCausa"_s << gone << u"fields.BisCausa.x"_s;
        QTest::newRow("negative position") << u"fields.Città.y"_s << QJsonValue(-2) << u"fields.Città.y"_s;
        QTest::newRow("width beyond 32 bits")
            << u"fields.Importo.width"_s << QJsonValue(2147483648.0) << u"fields.Importo.width"_s;
        QTest::newRow("scan not base64") << u"scan.data"_s << QJsonValue(u"**"_s) << u"scan.data"_s;
        QTest::newRow("scan empty") << u"scan.data"_s << QJsonValue(u""_s) << u"scan.data"_s;
        QTest::newRow("scan of another format") << u"scan.format"_s << QJsonValue(u"jpeg"_s) << u"scan.format"_s;
        QTest::newRow("scan narrower than a sheet") << u"scan.widthMm"_s << QJsonValue(5) << u"scan.widthMm"_s;
        QTest::newRow("scan without a width") << u"scan.widthMm"_s << gone << u"scan.widthMm"_s;
    }
    void aFileRefusedChangesNothing()
    {
        QFETCH(QString, path);
        QFETCH(QJsonValue, value);
        QFETCH(QString, problem);
        const QString file = to->writeFile(u"rifiutato.json"_s, changed(validFile(), path, value));
        ScriptedPrompt prompt;
        prompt.expectMessage(Expected::ModuloNonValido + u" "_s + problem, Title39, MsgIcon::Exclamation);
        AppState::databasePath = to->path();
        QVERIFY(!LayoutFile::importLayout(file));
        QCOMPARE(prompt.pendingCount(), 0);
        QVERIFY(layoutsOf(*to).isEmpty());
        QVERIFY(to->intact());
    }

    void notALayoutFileAtAll_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("not JSON") << QByteArray("Banca del Monte;1;2");
        QTest::newRow("a JSON array") << QByteArray("[1, 2]");
        QTest::newRow("cut short") << validFile().left(200);
    }
    void notALayoutFileAtAll()
    {
        QFETCH(QByteArray, bytes);
        const QString file = to->writeFile(u"rifiutato.json"_s, bytes);
        ScriptedPrompt prompt;
        prompt.expectMessage(Expected::ModuloNonValido, Title39, MsgIcon::Exclamation);
        AppState::databasePath = to->path();
        QVERIFY(!LayoutFile::importLayout(file));
        QVERIFY(layoutsOf(*to).isEmpty());
    }

    // The description is the archive's to check: one in use is refused with
    // the editor's message, in the same transaction as the write.
    void aDescriptionInUseIsRefused()
    {
        const QString file = to->writeFile(u"modulo.json"_s, validFile());
        to->addLayout(TempArchive::sampleLayout(u"BANCA DEL MONTE"_s));
        ScriptedPrompt prompt;
        prompt.expectMessage(Expected::DescrizioneModuloUsata, Title39, MsgIcon::Exclamation);
        AppState::databasePath = to->path();
        QVERIFY(!LayoutFile::importLayout(file));
        QCOMPARE(layoutsOf(*to).size(), 1);
    }

    void exportRefuses()
    {
        ScriptedPrompt prompt;
        AppState::databasePath = from->path();
        prompt.expectMessage(Expected::ModelloInesistente, Title39, MsgIcon::Exclamation);
        QVERIFY(!LayoutFile::exportLayout(u"Nessuno"_s, from->filePath(u"x.json"_s)));
        const QString earlier = from->writeFile(u"prima.json"_s, "earlier");
        prompt.expectMessage(Expected::ImpossibileScrivereFile + u" "_s + from->filePath(u"manca/x.json"_s), Title39,
                             MsgIcon::Critical);
        QVERIFY(!LayoutFile::exportLayout(u"Banca del Monte"_s, from->filePath(u"manca/x.json"_s)));
        QCOMPARE(prompt.pendingCount(), 0);
        QCOMPARE(bytesOf(earlier), QByteArray("earlier"));
        QVERIFY(!QFile::exists(from->filePath(u"x.json"_s)));
    }
};

ASSEGNI_TEST_MAIN(TestLayoutFile)
#include "tst_layoutfile.moc"
