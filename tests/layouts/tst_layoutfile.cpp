// A layout and its scan written to a JSON file and read into another archive;
// every value of a file read checked as outside input, a refused file
// changing nothing.

#include "archive/ArchiveConnection.h"
#include "layouts/LayoutFile.h"
#include "layouts/LayoutImageStore.h"
#include "layouts/LayoutNumbering.h"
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

// The caption that goes with each message expected in these tests, whichever refusal is being
// checked.
const QString Title39 = u"Stampa assegni"_s;

// A layout whose every value differs from every other, in lines.
LayoutRecord measured(const QString &description)
{
    // The sample layout supplies a complete record, and the lines below overwrite the values that
    // matter here, so a value lost on the way cannot pass as a default.
    LayoutRecord l = TempArchive::sampleLayout(description);
    l.unitaMisura = u"1"_s;
    l.tipoAnno = 2;
    l.numeroAssegni = 4;
    l.altezzaAssegno = 40;
    l.pretestata = 7;
    // Each field gets its own x, y and width: field 0 is {10, 20, 2147483647}, field 1 is {11, 22,
    // 2147483646}. Two fields exchanged, or x and y swapped, show up in the comparison. The widths
    // count down from the largest 32-bit value, so storing them in anything narrower would show as
    // well.
    for (int i = 0; i < LayoutFieldCount; ++i)
        l.fields[i] = {10 + i, 20 + 2 * i, 2147483647 - i};
    return l;
}

// Numbered, both places given: on the check and on the counterfoil.
LayoutFile::Numbering numbered()
{
    // The counterfoil's place sits on both edges of what a file may hold, x at the 32-bit maximum
    // and y at zero. The refusal rows start from this value, so it has to be acceptable as it
    // stands.
    return {true, {FieldPosition{150, 5, 40}, FieldPosition{2147483647, 0, 25}}};
}

// Built anew on each call and compared with what an archive gives back, so two calls must yield
// equal images.
LayoutImage scan()
{
    return {sheetScan("png", {50.8, 25.4}, 200), u"png"_s, 203.2};
}

// A file that cannot be opened reads as empty bytes, the same as an empty file. A check that
// something is absent from the result therefore needs another check beside it that the file was
// really written.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A valid file's JSON with one value set (or removed, for an undefined value) by a dotted path.
QByteArray changed(const QByteArray &valid, const QString &path, const QJsonValue &value)
{
    // The path is split at dots, so a key that itself contains a dot cannot be reached.
    QJsonObject root = QJsonDocument::fromJson(valid).object();
    const QStringList keys = path.split(u'.');
    // Held in a std::function with a name because the lambda calls itself, which it does through
    // the reference capture.
    const std::function<void(QJsonObject &, qsizetype)> set = [&](QJsonObject &o, qsizetype i) {
        if (i + 1 == keys.size()) {
            if (value.isUndefined())
                o.remove(keys[i]);
            else
                o.insert(keys[i], value);
            return;
        }
        // QJsonObject is a value, so this is a copy and the change must be put back into the
        // parent below, or it would be lost. For "fields.Città.y" the calls go down through fields
        // and Città, set y, then reinsert Città into fields and fields into the root. A missing
        // step on the way counts as an empty object and is created.
        QJsonObject inner = o.value(keys[i]).toObject();
        set(inner, i + 1);
        o.insert(keys[i], inner);
    };
    set(root, 0);
    return QJsonDocument(root).toJson();
}

} // namespace

// Two archives stand for two offices: from holds one layout with its scan, to starts without
// layouts. Qt Test runs init and cleanup around each data row too, so no row sees what another
// imported. Export and import take their archive from the global AppState::databasePath, which a
// test must set before each switch of side.
class TestLayoutFile : public QObject {
    Q_OBJECT
    std::unique_ptr<TempArchive> from;
    std::unique_ptr<TempArchive> to;
    // The key of the layout that init puts into the writing archive; valid only for the current
    // row.
    qint32 key = 0;

    // Reads through a connection of its own, so it sees what was committed. Layouts come in the
    // order in which the store lists descriptions, and for each description the first key is
    // loaded; an archive without layouts gives an empty list.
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

    // Carries a scan and a numbering, so each part of the format is there for a refusal row to
    // damage. It touches neither archive, which lets a _data function call it: those run before
    // init has created them.
    QByteArray validFile() const { return LayoutFile::write({measured(u"Banca del Monte"_s), scan(), numbered()}); }

    static void writeNumbering(const TempArchive &a, qint32 layout, const LayoutNumbering &n)
    {
        // The connection is declared before the transaction so that it outlives it, locals being
        // destroyed in reverse order.
        ArchiveConnection archive(a.path());
        ArchiveTransaction transaction(archive);
        // The commit runs only if the write succeeded. QVERIFY returns from this helper alone: a
        // failure is recorded, but the calling test goes on.
        QVERIFY(LayoutNumberingStore::write(archive, layout, n) && transaction.commit());
    }

    static LayoutNumbering numberingOf(const TempArchive &a, const QString &description)
    {
        ArchiveConnection archive(a.path());
        const StoreResult<QList<qint32>> keys = LayoutStore::findByDescription(archive, description);
        // value(0) gives key 0 for an empty list where first() would assert, so the check below
        // gets to report the description that was not found.
        const StoreResult<LayoutNumbering> n = LayoutNumberingStore::load(archive, keys.value().value(0));
        // QVERIFY expands to a plain return, which a function with a result cannot use, hence
        // qFatal. More than one layout under the description also stops the run, since it would be
        // unclear whose numbering was read.
        if (keys.value().size() != 1 || !n.isDone())
            qFatal("no numbering read for %s", qPrintable(description));
        return n.value();
    }

private Q_SLOTS:
    void init()
    {
        from = std::make_unique<TempArchive>();
        // The key is needed before the scan can be stored, as the scan is filed under it.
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
        // Asked for in lower case although stored as "Banca del Monte": the lookup ignores case,
        // and the file carries the stored spelling, as the import below returns it.
        QVERIFY(LayoutFile::exportLayout(u"banca del monte"_s, file));
        AppState::databasePath = to->path();
        QCOMPARE(LayoutFile::importLayout(file), std::optional<QString>(u"Banca del Monte"_s));
        // The second argument replaces the description in the file, with the blanks around it
        // trimmed. Without it this import would meet the description the first one has just taken.
        QCOMPARE(LayoutFile::importLayout(file, u"  Seconda copia "_s), std::optional<QString>(u"Seconda copia"_s));
        const QList<LayoutRecord> got = layoutsOf(*to);
        QCOMPARE(got.size(), 2);
        LayoutRecord expected = measured(u"Banca del Monte"_s);
        // The key belongs to the archive that reads, so it is taken over from the result before
        // the records are compared whole.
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
        // The layout with a scan stays in the same archive, so a scan turning up in this file
        // would have come from the wrong layout.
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

    // Whether the checks are numbered and where the number prints travel with
    // the layout, on a version of the file an older reader refuses rather than
    // drop them; the next number stays with the checkbook of the office that
    // printed, and the layout read starts at 1. A layout without numbering
    // gives the file as it was before numbering, and the archive reading it
    // makes no table of the numbering.
    void theNumberingTravelsButNotTheNextNumber_data()
    {
        QTest::addColumn<bool>("isNumbered");
        QTest::addColumn<FieldPosition>("onCheck");
        QTest::addColumn<FieldPosition>("onCounterfoil");
        QTest::addColumn<int>("version");
        // The version follows from what there is to say: 2 as soon as the checks are numbered or a
        // place is given, 1 when neither holds. The last row still has a numbering record in the
        // archive, yet its file is of version 1.
        QTest::newRow("numbered, both places") << true << FieldPosition{150, 5, 40} << FieldPosition{20, 30, 25} << 2;
        QTest::newRow("numbered, printed on the check only")
            << true << FieldPosition{150, 5, 40} << FieldPosition{} << 2;
        QTest::newRow("places kept, not numbered now")
            << false << FieldPosition{150, 5, 40} << FieldPosition{20, 30, 25} << 2;
        QTest::newRow("numbered once, no longer") << false << FieldPosition{} << FieldPosition{} << 1;
    }
    void theNumberingTravelsButNotTheNextNumber()
    {
        QFETCH(bool, isNumbered);
        QFETCH(FieldPosition, onCheck);
        QFETCH(FieldPosition, onCounterfoil);
        QFETCH(int, version);
        LayoutNumbering n;
        n.numbered = isNumbered;
        // An unmistakable number, because the file's raw bytes are searched for it further down.
        // That search also covers the scan's base64 text, so a replacement must not occur there
        // either.
        n.next = 4711;
        n.places = {onCheck, onCounterfoil};
        writeNumbering(*from, key, n);
        ScriptedPrompt prompt;
        const QString file = from->filePath(u"modulo.json"_s);
        AppState::databasePath = from->path();
        QVERIFY(LayoutFile::exportLayout(u"Banca del Monte"_s, file));
        const QByteArray bytes = bytesOf(file);
        const QJsonObject root = QJsonDocument::fromJson(bytes).object();
        QCOMPARE(root.value(u"version"_s).toInt(), version);
        QCOMPARE(root.contains(u"numbering"_s), version == 2);
        QVERIFY(!bytes.contains("4711"));

        AppState::databasePath = to->path();
        QVERIFY(LayoutFile::importLayout(file));
        QCOMPARE(prompt.pendingCount(), 0);
        ArchiveConnection archive(to->path());
        QCOMPARE(archive.hasTable(LayoutNumberingStore::Table), version == 2);
        // In the version 1 row the table does not exist, and loading must still succeed, giving no
        // numbering, empty places and 1 as the next number.
        const LayoutNumbering got = numberingOf(*to, u"Banca del Monte"_s);
        QCOMPARE(got.numbered, isNumbered);
        QCOMPARE(got.next, qint64(1));
        QCOMPARE(got.places[0], onCheck);
        QCOMPARE(got.places[1], onCounterfoil);
        LayoutRecord expected = measured(u"Banca del Monte"_s);
        expected.indice = layoutsOf(*to).value(0).indice;
        QCOMPARE(layoutsOf(*to).value(0), expected);
        QCOMPARE(LayoutImageStore::load(archive, expected.indice).value(), scan());
    }

    // A file written before numbering travelled still reads, its layout not
    // numbered; one that names a numbering it could not have meant is read
    // by what its version knows.
    void aFileOfTheFirstVersion_data()
    {
        QTest::addColumn<QByteArray>("extra");
        // The text is spliced in between the version and the description, so a row that is not
        // empty must end with a comma to keep the JSON valid.
        QTest::newRow("as it was written") << QByteArray();
        QTest::newRow("a numbering its version does not know")
            << QByteArray(R"("numbering": {"numbered": true, "places": {}},)");
    }
    void aFileOfTheFirstVersion()
    {
        QFETCH(QByteArray, extra);
        // Spelled out by hand instead of produced by LayoutFile::write, so it stays a version 1
        // file whatever the writer does later. Firma is all zeros, which is a valid place and not
        // a missing one.
        const QByteArray older = R"({"format": "assegni-layout", "version": 1,)" + extra + R"(
 "description": "Modulo di prima", "unit": "mm",
 "checksPerSheet": 3, "checkHeight": 85, "headerHeight": 12, "yearDigits": 4,
 "fields": {"Città": {"x": 70, "y": 12, "width": 40}, "Data": {"x": 112, "y": 12, "width": 14},
            "Anno": {"x": 128, "y": 12, "width": 10}, "Importo": {"x": 160, "y": 12, "width": 34},
            "ImportoLettere": {"x": 78, "y": 26, "width": 120}, "Intestazione": {"x": 70, "y": 38, "width": 110},
            "Firma": {"x": 0, "y": 0, "width": 0}, "BisData": {"x": 8, "y": 10, "width": 20},
            "BisImporto": {"x": 8, "y": 20, "width": 30}, "BisIntestazione": {"x": 8, "y": 30, "width": 40},
            "BisCausa": {"x": 8, "y": 40, "width": 45}}})";
        const QString file = to->writeFile(u"prima.json"_s, older);
        ScriptedPrompt prompt;
        AppState::databasePath = to->path();
        QCOMPARE(LayoutFile::importLayout(file), std::optional<QString>(u"Modulo di prima"_s));
        QCOMPARE(prompt.pendingCount(), 0);
        const QList<LayoutRecord> got = layoutsOf(*to);
        QCOMPARE(got.size(), 1);
        // The extra parentheses keep the commas inside the braces from being read as further macro
        // arguments.
        QCOMPARE(got[0].field(LayoutField::Importo), (FieldPosition{160, 12, 34}));
        QCOMPARE(got[0].field(LayoutField::BisCausa), (FieldPosition{8, 40, 45}));
        QCOMPARE(got[0].numeroAssegni, qint16(3));
        ArchiveConnection archive(to->path());
        // With the second row's block present this shows that it was passed over: nothing of it
        // reached the archive.
        QVERIFY(!archive.hasTable(LayoutNumberingStore::Table));
        QVERIFY(!archive.hasTable(LayoutImageStore::Table));
    }

    // Every value is checked; the message names what was wrong, and the
    // archive is left without a layout.
    void aFileRefusedChangesNothing_data()
    {
        // path says what is altered in a valid file, problem what the message must name. They
        // differ where a whole object is removed, because the reader then reports the first value
        // it misses inside it.
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonValue>("value"); // undefined: the key taken out
        QTest::addColumn<QString>("problem");
        const QJsonValue gone(QJsonValue::Undefined);
        QTest::newRow("another format") << u"format"_s << QJsonValue(u"assegni-list"_s) << u"format"_s;
        // Derived from the current version, so the row still means a later one after the format
        // moves on.
        QTest::newRow("a later version") << u"version"_s << QJsonValue(LayoutFile::Version + 1) << u"version"_s;
        QTest::newRow("no version") << u"version"_s << gone << u"version"_s;
        QTest::newRow("version as text") << u"version"_s << QJsonValue(u"1"_s) << u"version"_s;
        QTest::newRow("empty description") << u"description"_s << QJsonValue(u"   "_s) << u"description"_s;
        QTest::newRow("description too long") << u"description"_s << QJsonValue(QString(101, u'x')) << u"description"_s;
        QTest::newRow("unknown unit") << u"unit"_s << QJsonValue(u"cm"_s) << u"unit"_s;
        QTest::newRow("negative count") << u"checksPerSheet"_s << QJsonValue(-1) << u"checksPerSheet"_s;
        QTest::newRow("a fraction") << u"checkHeight"_s << QJsonValue(85.5) << u"checkHeight"_s;
        // One more than 32767, the largest value a signed 16-bit number holds.
        QTest::newRow("beyond 16 bits") << u"headerHeight"_s << QJsonValue(32768) << u"headerHeight"_s;
        QTest::newRow("count as text") << u"checksPerSheet"_s << QJsonValue(u"3"_s) << u"checksPerSheet"_s;
        QTest::newRow("three year digits") << u"yearDigits"_s << QJsonValue(3) << u"yearDigits"_s;
        // With the whole field gone, x is the first value looked for, so the message names
        // fields.BisCausa.x.
        QTest::newRow("a field missing") << u"fields.BisCausa"_s << gone << u"fields.BisCausa.x"_s;
        QTest::newRow("negative position") << u"fields.Città.y"_s << QJsonValue(-2) << u"fields.Città.y"_s;
        // One more than 2147483647, which measured() uses as a width that is accepted.
        QTest::newRow("width beyond 32 bits")
            << u"fields.Importo.width"_s << QJsonValue(2147483648.0) << u"fields.Importo.width"_s;
        // Version 2 promises a numbering, so its absence is an error and is not read as a layout
        // without numbers.
        QTest::newRow("no numbering in a numbered version") << u"numbering"_s << gone << u"numbering"_s;
        QTest::newRow("numbering not an object") << u"numbering"_s << QJsonValue(true) << u"numbering"_s;
        // Only a JSON true or false will do; 1 is not taken for true.
        QTest::newRow("numbered as a number") << u"numbering.numbered"_s << QJsonValue(1) << u"numbering.numbered"_s;
        QTest::newRow("a number's place missing")
            << u"numbering.places.BisNumero"_s << gone << u"numbering.places.BisNumero.x"_s;
        QTest::newRow("a number's place negative")
            << u"numbering.places.Numero.y"_s << QJsonValue(-1) << u"numbering.places.Numero.y"_s;
        QTest::newRow("a number's width a fraction")
            << u"numbering.places.Numero.width"_s << QJsonValue(40.5) << u"numbering.places.Numero.width"_s;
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
        // Exactly one value differs from a file that would be accepted, so the refusal can only be
        // due to that value.
        const QString file = to->writeFile(u"rifiutato.json"_s, changed(validFile(), path, value));
        ScriptedPrompt prompt;
        prompt.expectMessage(Expected::ModuloNonValido + u" "_s + problem, Title39, MsgIcon::Exclamation);
        AppState::databasePath = to->path();
        QVERIFY(!LayoutFile::importLayout(file));
        // Zero means the expected message was used up; a refusal that said nothing would leave it
        // waiting.
        QCOMPARE(prompt.pendingCount(), 0);
        QVERIFY(layoutsOf(*to).isEmpty());
        QVERIFY(to->intact());
    }

    // Input that fails before any single value can be looked at, so the message expected is the
    // bare one, with no path after it. The array is valid JSON but not an object, and the first
    // 200 bytes of a valid file end before its closing brace.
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
        // Differs from the file's description only in case, which is enough to count as in use.
        to->addLayout(TempArchive::sampleLayout(u"BANCA DEL MONTE"_s));
        ScriptedPrompt prompt;
        prompt.expectMessage(Expected::DescrizioneModuloUsata, Title39, MsgIcon::Exclamation);
        AppState::databasePath = to->path();
        QVERIFY(!LayoutFile::importLayout(file));
        QCOMPARE(layoutsOf(*to).size(), 1);
    }

    // Two refusals in turn, each message announced just before the call that should show it: a
    // layout that does not exist, then a target in a folder that does not exist. The first must
    // not leave an empty file behind, and the second names the full path it could not write.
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

// The class with Q_OBJECT is defined in this .cpp and not in a header, so its moc output has to be
// included here, after the class.
ASSEGNI_TEST_MAIN(TestLayoutFile)
#include "tst_layoutfile.moc"
