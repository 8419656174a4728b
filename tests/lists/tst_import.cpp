/*
 * Imports lists of checks from delimited text into a temporary archive, then compares the rows
 * stored, the outcome, the count and the failing line. init() opens a new archive for a test or
 * data row; import() writes bytes to a file and runs ImportRun::run() over it; expectList() reads
 * the list back. Other tests call ImportFormat directly and store nothing. The helper classes
 * disturb a run: one stops it, one alters the file under it, one makes reads fail. The members
 * archive and list are shared, so a second import in the same test adds to the first one's rows.
 */
#include "lists/EntryStore.h"
#include "lists/ImportFormat.h"
#include "lists/ImportRun.h"
#include "support/ImportArchive.h"
#include "support/ImportPositions.h"
#include "support/Messages.h"
#include "support/ScriptedPrompt.h"
#include "support/TempArchive.h"
#include "support/TestMain.h"

#include <QDir>
#include <QFile>
#include <QProcess>

using namespace Qt::StringLiterals;
using ImportFormat::Field;

namespace {

// Stops the run after a number of lines; notes the gauge's values.
class Stopper : public ImportRun::Observer {
public:
    // The default of -1 never asks for a stop, so the object then just records the gauge.
    explicit Stopper(int afterCalls = -1)
        : left_(afterCalls)
    {}
    void gauge(int value) override { values.append(value); }
    // The count drops only while it is not negative. With 3, three calls answer no and leave 2, 1
    // and 0, and the fourth answers yes. Calls after that answer no again, so the run has to act
    // on the first yes.
    bool stopRequested() override { return left_ >= 0 && --left_ < 0; }
    QList<int> values;

private:
    int left_;
};

// Changes the file being imported once the run has read a number of lines,
// as another program writing to it would.
class FileChanger : public ImportRun::Observer {
public:
    // The change gets the file already open for reading and writing, with its bytes still in
    // place. It may resize it, write from the start or seek first.
    FileChanger(QString path, int afterLines, std::function<void(QFile &)> change)
        : path_(std::move(path))
        , left_(afterLines)
        , change_(std::move(change))
    {}
    void gauge(int) override {}
    bool stopRequested() override
    {
        // The comparison comes before the decrement, so with 10 the change is made on the eleventh
        // call, and once only, since the count is negative from then on.
        if (left_-- == 0) {
            QFile file(path_);
            // A file that could not be changed would let the test run on an untouched one, so the
            // whole program is ended here.
            if (!file.open(QIODevice::ReadWrite))
                qFatal("cannot open the file being imported");
            change_(file);
        }
        // The run is never asked to stop: the test wants it to notice the change by itself.
        return false;
    }

private:
    QString path_;
    int left_;
    std::function<void(QFile &)> change_;
};

// A file on a share that drops: the bytes of a file, from any position, until
// `limit` bytes in all have been given (over every reading from the start);
// then every read fails, the end of the bytes included.
class DroppingDevice : public QIODevice {
public:
    DroppingDevice(QByteArray bytes, qint64 limit)
        : bytes_(std::move(bytes))
        , limit_(limit)
    {
        // Unbuffered, because QIODevice would otherwise read ahead into its own buffer, and given_
        // would count bytes the import had not asked for yet.
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    // The device is not sequential, so it can be taken back to the start for a second reading, and
    // its size is known beforehand.
    qint64 size() const override { return bytes_.size(); }

protected:
    qint64 readData(char *data, qint64 maxSize) override
    {
        // Tested before the end of the bytes is considered: once the limit is reached, even a read
        // at the end gives -1, an error, and not 0, the plain end.
        if (given_ >= limit_)
            return -1;
        // The smallest of the room in the buffer, the bytes left in the file and the bytes left
        // before the drop. The read that meets the limit is therefore short and succeeds, and the
        // one after it fails.
        const qint64 n = std::min({maxSize, bytes_.size() - pos(), limit_ - given_});
        std::memcpy(data, bytes_.constData() + pos(), size_t(n));
        given_ += n;
        return n;
    }
    qint64 writeData(const char *, qint64) override { return -1; }

private:
    QByteArray bytes_;
    qint64 limit_;
    // Not reset when the position goes back to the start, so the limit runs through both readings.
    // With 64 bytes and a limit of 65, the second reading gets one byte.
    qint64 given_ = 0;
};

} // namespace

// A test slot that stores rows works on the list opened by init(), and a slot ending in _data
// supplies the rows for the slot of the same name.
class TestImport : public QObject {
    Q_OBJECT
    std::unique_ptr<TempArchive> archive;
    // The code of the list to import into. It is set when init() opens the archive, so it is not
    // yet known while a _data slot builds its rows.
    qint32 list = 0;

    // Returns the path of the file written, for the request. The name is the same at each call.
    QString write(const QByteArray &bytes) const { return archive->writeFile(u"elenco.txt"_s, bytes); }

    // The defaults suit lines such as "A,1,01/01/2026", payee, amount and date cut at commas. The
    // observer may be left null. A test that needs the path before the run, or a device in place
    // of a file, builds its own request.
    ImportRun::Result import(const QByteArray &bytes, const ImportFormat::Positions &p = PayeeAmountDate,
                             QChar separator = u',', ImportRun::Observer *observer = nullptr) const
    {
        ImportRun::Request r;
        r.path = write(bytes);
        r.list = list;
        r.separator = separator;
        r.positions = p;
        return ImportRun::run(r, observer);
    }

    QStringList payees() const { return archive->payees(list); }

    // Three checks, the last line without its end, the first and the last of 1.332,00.
    static QByteArray fileOfThree() { return "A;1.332,00;01/01/2026\r\nB;22,00;02/01/2026\r\nC;1.332,00;03/01/2026"; }

    // The list holds exactly these payees, numbered 1, 2, ... and the archive is sound.
    void expectList(const QStringList &expected) const
    {
        // A comparison that fails in here returns from this helper alone. Qt Test marks the test
        // as failed, but the caller goes on with its next line.
        QCOMPARE(payees(), expected);
        // Three payees need the order numbers 1, 2, 3: a gap, a repeated number or a start other
        // than 1 fails, even when the payees themselves are right.
        QVariantList ordinals;
        for (int i = 1; i <= expected.size(); ++i)
            ordinals.append(i);
        QCOMPARE(archive->column(u"SELECT Ordinale FROM DettaglioElenco WHERE Elenco = ? ORDER BY Ordinale"_s, {list}),
                 ordinals);
        QVERIFY(archive->intact());
    }

private Q_SLOTS:
    // Qt Test calls this before each data row as well as before each test without data, so no row
    // sees the checks stored by another.
    void init() { archive = openImportArchive(list); }
    // The archive is let go before the next init() opens another.
    void cleanup() { archive.reset(); }

    void fieldsAreCutAtEverySeparatorAndCleaned_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QStringList>("fields");
        QTest::newRow("blanks and quotes") << u"  Rossi , 1.000 "_s << QStringList{u"Rossi"_s, u"1.000"_s};
        // Quotes do not protect a separator. The line is cut at the comma inside them, and each
        // half then loses its blanks and the one quote it has.
        QTest::newRow("no quoting") << u"\"Bianchi, Luigi\""_s << QStringList{u"Bianchi"_s, u"Luigi"_s};
        // Three separators make four fields, the empty ones before the first and after the last
        // included.
        QTest::newRow("empty fields count") << u",a,,"_s << QStringList{u""_s, u"a"_s, u""_s, u""_s};
        // The cut leaves a lone quote and a pair of quotes, and both clean to the empty text.
        QTest::newRow("one quote alone") << u"\",\"\""_s << QStringList{u""_s, u""_s};
        // An opening quote goes without a closing one, and the reverse: after the trim, the first
        // field has a quote in front only and the second at its end only.
        QTest::newRow("quote each end independently") << u"\"Verdi ,Neri\""_s << QStringList{u"Verdi"_s, u"Neri"_s};
        // The blanks outside go first, then the quotes, and there is no second trim, so the blanks
        // that stood within the quotes are kept.
        QTest::newRow("blanks inside quotes stay") << u" \" Gialli \" "_s << QStringList{u" Gialli "_s};
    }
    void fieldsAreCutAtEverySeparatorAndCleaned()
    {
        QFETCH(QString, line);
        QFETCH(QStringList, fields);
        const std::optional<QList<QStringView>> split = ImportFormat::splitLine(line, u',');
        // No value means the line was refused. The check has to come before the loop, which reads
        // the list inside.
        QVERIFY(split);
        QStringList cleaned;
        // The fields are views that own no text, so they are copied into strings while the line is
        // still alive.
        for (const QStringView f : *split)
            cleaned.append(ImportFormat::fieldValue(f).toString());
        QCOMPARE(cleaned, fields);
    }

    void aLineHoldsAtMostTwentyFields()
    {
        // A line has one field more than it has separators: 19 of them make 20 fields, the most
        // taken, and 20 make 21.
        const QString twenty(19, u'|'), twentyOne(20, u'|');
        QCOMPARE(ImportFormat::splitLine(twenty, u'|')->size(), 20);
        QVERIFY(!ImportFormat::splitLine(twentyOne, u'|'));
    }

    void positionBoxesRefuse_data()
    {
        QTest::addColumn<QString>("typed");
        // An optional in the column lets a row say that the text is taken, which none of the
        // refusals could express.
        QTest::addColumn<std::optional<Text>>("refusal"); // none: taken
        const std::optional<Text> taken;
        const std::optional<Text> noNumber = Text::InserireNumero, belowOne = Text::PosizioneMinoreUno;
        QTest::newRow("empty") << u""_s << taken;
        // Blanks alone pass as an empty box does. Whether a chosen field may go without a position
        // is decided later, by ImportRun::validate().
        QTest::newRow("blanks only") << u"  "_s << taken;
        QTest::newRow("one") << u"1"_s << taken;
        QTest::newRow("zero") << u"0"_s << belowOne;
        QTest::newRow("letter after digit") << u"2a"_s << noNumber;
        // A number with a blank before it is refused although blanks alone are taken: what is
        // typed is not trimmed before it is read.
        QTest::newRow("blank before, as typed") << u" 3"_s << noNumber;
        // The limit of twenty fields is not applied to the box. The same position makes the first
        // line fail in positionOf21FailsTheFirstLine().
        QTest::newRow("21: refused only when a line is read") << u"21"_s << taken;
        QTest::newRow("16-bit limit") << u"32767"_s << taken;
        // One above the largest signed 16-bit number is refused as no number, the same answer as
        // for letters, and does not wrap round to a negative one that would count as below one.
        QTest::newRow("beyond 16 bits") << u"32768"_s << noNumber;
        QTest::newRow("far beyond") << u"99999999999999999999"_s << noNumber;
    }
    void positionBoxesRefuse()
    {
        QFETCH(QString, typed);
        QFETCH(std::optional<Text>, refusal);
        QCOMPARE(ImportFormat::positionRefusal(typed), refusal);
    }

    // Amounts and dates by the regional settings, exactly; the other regional
    // separators are no amount.
    void valuesConvert_data()
    {
        QTest::addColumn<QString>("region");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QString>("date");
        // Amounts are whole numbers of ten-thousandths: 1.234,56 is 1234.56 × 10000 = 12345600. No
        // valid amount is negative, so -1 is free to mean failure.
        QTest::addColumn<qint64>("tenThousandths"); // -1: the line fails
        QTest::addColumn<QDate>("day");
        QTest::newRow("Italian grouping")
            << u"it_IT"_s << u"1.000"_s << u"05/03/2026"_s << qint64(10000000) << QDate(2026, 3, 5);
        // Day and month may have one digit and the year two: 5/3/26 is 5 March 2026.
        QTest::newRow("Italian decimals")
            << u"it_IT"_s << u"1.234,56"_s << u"5/3/26"_s << qint64(12345600) << QDate(2026, 3, 5);
        QTest::newRow("English separators under Italian")
            << u"it_IT"_s << u"1,000.50"_s << u"05/03/2026"_s << qint64(-1) << QDate();
        // Under the American settings the month comes first, so 3/5/2026 is the same 5 March that
        // the Italian rows write as 05/03/2026.
        QTest::newRow("English") << u"en_US"_s << u"1,000.50"_s << u"3/5/2026"_s << qint64(10005000)
                                 << QDate(2026, 3, 5);
        QTest::newRow("no such day") << u"it_IT"_s << u"10"_s << u"31/02/2026"_s << qint64(-1) << QDate();
        QTest::newRow("empty amount") << u"it_IT"_s << u""_s << u"05/03/2026"_s << qint64(-1) << QDate();
        QTest::newRow("empty date") << u"it_IT"_s << u"10"_s << u""_s << qint64(-1) << QDate();
        // The quotes are taken off before the number is read: 12,5 gives 125000.
        QTest::newRow("amount in quotes")
            << u"it_IT"_s << u"\"12,5\""_s << u"05/03/2026"_s << qint64(125000) << QDate(2026, 3, 5);
        // No check: not above zero, or beyond the cents (12,345 was meant as 12.345).
        for (const QString &amount : {u"0"_s, u"0,00"_s, u"-50"_s, u"12,345"_s, u"0,001"_s})
            QTest::newRow(qPrintable(u"no check of "_s + amount))
                << u"it_IT"_s << amount << u"05/03/2026"_s << qint64(-1) << QDate();
        // The smallest amount that makes a check: 0.01 × 10000 = 100. The row 0,001 above would be
        // 10, part of a cent, and fails.
        QTest::newRow("a cent") << u"it_IT"_s << u"0,01"_s << u"05/03/2026"_s << qint64(100) << QDate(2026, 3, 5);
    }
    void valuesConvert()
    {
        QFETCH(QString, region);
        QFETCH(QString, amount);
        QFETCH(QString, date);
        QFETCH(qint64, tenThousandths);
        QFETCH(QDate, day);
        // The default locale belongs to the whole process and outlasts the row, so each row sets
        // its own. The last row leaves it Italian, the form in which later tests write amounts
        // such as 1.332,00.
        QLocale::setDefault(QLocale(region));
        const std::optional<EntryRecord> e = ImportFormat::entryOf({u"Rossi"_s, amount, date}, PayeeAmountDate);
        // An expected amount of zero or more means that a record must come back, and -1 that none
        // may.
        QCOMPARE(e.has_value(), tenThousandths >= 0);
        if (e) {
            QCOMPARE(e->importo, tenThousandths);
            QCOMPARE(e->data, day);
        }
    }

    void fieldsNotChosenTakeTheirDefaults()
    {
        // Two fields, of which only the second is chosen, as the payee: the first is passed over,
        // whatever it holds.
        const std::optional<EntryRecord> e =
            ImportFormat::entryOf({u"a"_s, u"Rossi"_s}, positions({{Field::Intestazione, 2}}));
        QVERIFY(e);
        // Zero is refused as an amount only when the line supplies it. A field that was not chosen
        // is not checked.
        QCOMPARE(e->importo, 0);
        // The date is this fixed day, not today's and not an invalid QDate.
        QCOMPARE(e->data, QDate(1899, 12, 30));
        // QString compares a null and an empty text as equal, so this accepts either.
        QCOMPARE(e->citta, QString());
        QCOMPARE(e->intestazione, u"Rossi"_s);
        // No value, as opposed to an empty text: a signature or cause that was not chosen stays
        // apart from one that was chosen and found empty, as in positionsBeyondTheLine().
        QVERIFY(!e->firma);
        QVERIFY(!e->causa);
    }

    // A position beyond the line's last field gives the empty text: a cause
    // that is empty, a city that is missing, which fails the line as the
    // compilation window refuses a check without one; one above 20 fails
    // every line; the same position may serve two fields.
    void positionsBeyondTheLine()
    {
        // The line has one field. Position 5 lies beyond it and gives an empty cause, while
        // position 1 serves both payee and signature.
        const auto e = ImportFormat::entryOf(
            {u"Rossi"_s}, positions({{Field::Intestazione, 1}, {Field::Causa, 5}, {Field::Firma, 1}}));
        QVERIFY(e);
        QCOMPARE(e->causa, std::optional<QString>(u""_s));
        QCOMPARE(e->firma, std::optional<QString>(u"Rossi"_s));
        QVERIFY(!ImportFormat::entryOf({u"Rossi"_s}, positions({{Field::Intestazione, 1}, {Field::Citta, 5}})));
        // An amount beyond the line's end reads as an empty text, which is no number, so the line
        // fails. An empty cause did not fail it.
        QVERIFY(!ImportFormat::entryOf({u"Rossi"_s}, positions({{Field::Importo, 2}})));
        QVERIFY(!ImportFormat::entryOf({u"Rossi"_s}, positions({{Field::Intestazione, 21}})));
    }

    void gaugeMovesInSteps()
    {
        ImportRun::GaugeSteps gauge;
        // The gauge shows 5 before any line is read, so the first move, to 10, is a half step and
        // those after it are steps of ten.
        QCOMPARE(gauge.value(), 5);
        QList<int> moves;
        // One call per line; shares jump ahead, the gauge only one step a call.
        for (int share : {0, 5, 6, 7, 50, 50, 50, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100})
            if (const auto v = gauge.advance(share))
                moves.append(*v);
        QCOMPARE(moves, (QList<int>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
    }

    void blankLinesAreSkippedAndNumberNothing()
    {
        // Empty lines and lines of blanks or tabs are passed over before any field is read;
        // otherwise they would fail for want of a payee. expectList() then finds the numbers 1, 2,
        // 3 without gaps.
        const ImportRun::Result r = import("Rossi,1,05/03/2026\n\n   \nBianchi,2,05/03/2026\n \t \nVerdi,3,05/03/2026");
        QCOMPARE(r.outcome, ImportRun::Outcome::Completed);
        QCOMPARE(r.imported, 3);
        expectList({u"Rossi"_s, u"Bianchi"_s, u"Verdi"_s});
    }

    void fileOfOnlyBlankLinesImportsNothing()
    {
        // A file without checks is a completed import of none, not a failure.
        const ImportRun::Result r = import("\r\n   \r\n\n\r");
        QCOMPARE(r.outcome, ImportRun::Outcome::Completed);
        QCOMPARE(r.imported, 0);
        expectList({});
    }

    void everyLineEndEndsALine_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("line feed") << QByteArray("A,1,01/01/2026\nB,1,01/01/2026\n");
        QTest::newRow("carriage return") << QByteArray("A,1,01/01/2026\rB,1,01/01/2026\r");
        QTest::newRow("both") << QByteArray("A,1,01/01/2026\r\nB,1,01/01/2026\r\n");
        // The last line needs no end of its own: the end of the file closes it.
        QTest::newRow("mixed, no end") << QByteArray("A,1,01/01/2026\r\n\nB,1,01/01/2026");
        // Only a return followed by a feed is one line end. In the reverse order they are two,
        // with an empty line between them that is skipped.
        QTest::newRow("line feed then return: a blank line between") << QByteArray("A,1,01/01/2026\n\rB,1,01/01/2026");
    }
    void everyLineEndEndsALine()
    {
        QFETCH(QByteArray, bytes);
        QCOMPARE(import(bytes).outcome, ImportRun::Outcome::Completed);
        expectList({u"A"_s, u"B"_s});
    }

    // The file is read in blocks of 64 KiB: a line end split between two
    // blocks is still one line end.
    void lineEndAcrossABlock()
    {
        QByteArray bytes = "A,1,01/01/2026,";
        // The first 15 bytes and 65520 more make 65535, so the return is the last byte of the
        // first block and the feed, at index 65536, the first of the second. The filler is a
        // fourth field, which is not chosen.
        bytes += QByteArray(65536 - bytes.size() - 1, 'x');
        bytes += "\r\nB,1,01/01/2026";
        QCOMPARE(bytes.indexOf('\n'), 65536);
        QCOMPARE(import(bytes).outcome, ImportRun::Outcome::Completed);
        expectList({u"A"_s, u"B"_s});
    }

    void encodings_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        // The bytes e0 and f9 are à and ù here. Followed by a comma they are no UTF-8, which
        // settles the encoding.
        QTest::newRow("Windows-1252") << QByteArray("Citt\xe0,1,01/01/2026\r\nPer\xf9,2,01/01/2026\r\n");
        QTest::newRow("UTF-8") << QByteArray("Citt\xc3\xa0,1,01/01/2026\nPer\xc3\xb9,2,01/01/2026\n");
        // The mark must not become part of the first payee. It is a literal of its own because a
        // hex escape runs on over any hex digit: joined to the name, \xbf would swallow the C of
        // Citt.
        QTest::newRow("UTF-8 with mark") << QByteArray("\xef\xbb\xbf"
                                                       "Citt\xc3\xa0,1,01/01/2026\nPer\xc3\xb9,2,01/01/2026");
        // Valid UTF-8 up to the last line: the whole file is Windows-1252.
        QTest::newRow("Windows-1252 late") << QByteArray("Citt\xc3,1,01/01/2026\nPer\xf9,2,01/01/2026");
        // The mark does not decide the encoding. It is dropped, and the text after it, being no
        // valid UTF-8, is still read as Windows-1252.
        QTest::newRow("mark, then Windows-1252") << QByteArray("\xef\xbb\xbf"
                                                               "Citt\xe0,1,01/01/2026\nPer\xf9,2,01/01/2026");
        // Valid UTF-8 but for a sequence cut short at a line's end.
        QTest::newRow("UTF-8 cut short") << QByteArray("Citt\xc3,1,01/01/2026\nPer\xc3\xb9,2,01/01/2026,\xc3");
    }
    void encodings()
    {
        QFETCH(QByteArray, bytes);
        QCOMPARE(import(bytes).outcome, ImportRun::Outcome::Completed);
        // Read as Windows-1252, the byte c3 is Ã and b9 is ¹, so the sequence that would be one ù
        // in UTF-8 comes out as two characters in the last line of the other special row.
        if (QByteArray(QTest::currentDataTag()) == "Windows-1252 late")
            expectList({u"Citt\u00c3"_s, u"Per\u00f9"_s});
        else if (QByteArray(QTest::currentDataTag()) == "UTF-8 cut short")
            expectList({u"Citt\u00c3"_s, u"Per\u00c3\u00b9"_s});
        else
            expectList({u"Citt\u00e0"_s, u"Per\u00f9"_s});
    }

    // Windows-1252 letters at the very end of their lines are also the first
    // bytes of longer UTF-8 sequences (two, three, four bytes): none may be
    // dropped, nor the file taken for UTF-8.
    void windows1252LettersEndingTheLines_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("expected");
        // The byte c9 is É in Windows-1252, and in UTF-8 it announces one more byte; here a line
        // feed follows it.
        QTest::newRow("lead of two") << QByteArray("1,01/01/2026,Jos\xc9\n") << QStringList{u"Jos\u00c9"_s};
        // The second line has no end, so its last letter is also the last byte of the file, with
        // nothing after it to show that the sequence is incomplete.
        QTest::newRow("lead of three") << QByteArray("1,01/01/2026,Citt\xe0\r\n2,01/01/2026,Forl\xec")
                                       << QStringList{u"Citt\u00e0"_s, u"Forl\u00ec"_s};
        QTest::newRow("lead of four") << QByteArray("1,01/01/2026,Espa\xf1\n") << QStringList{u"Espa\u00f1"_s};
    }
    void windows1252LettersEndingTheLines()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, expected);
        // The payee is put last so that its final letter touches the line end. In the usual order
        // a comma would follow it.
        const ImportFormat::Positions amountDatePayee =
            positions({{Field::Importo, 1}, {Field::Data, 2}, {Field::Intestazione, 3}});
        QCOMPARE(import(bytes, amountDatePayee).outcome, ImportRun::Outcome::Completed);
        expectList(expected);
    }

    // Each failing line keeps exactly the rows of the lines before it.
    void failingLineKeepsTheRowsBefore_data()
    {
        QTest::addColumn<QByteArray>("bad");
        QTest::addColumn<ImportFormat::Positions>("chosen");
        const auto withCity =
            positions({{Field::Intestazione, 1}, {Field::Importo, 2}, {Field::Data, 3}, {Field::Citta, 4}});
        // Three fields and 18 further separators make 21 fields, one above the limit, though the
        // three that are chosen are good.
        QTest::newRow("21 fields") << QByteArray("C,1,01/01/2026") + QByteArray(18, ',') << PayeeAmountDate;
        QTest::newRow("no such day") << QByteArray("C,1,31/02/2026") << PayeeAmountDate;
        QTest::newRow("payee of 51") << QByteArray(51, 'C') + ",1,01/01/2026" << PayeeAmountDate;
        // A city is measured only when its field is chosen, so this row needs the positions with a
        // city.
        QTest::newRow("city of 31") << QByteArray("C,1,01/01/2026,") + QByteArray(31, 'c') << withCity;
        // The length is given because the literal would otherwise end at the NUL: 14 characters,
        // the NUL and the x make 16.
        QTest::newRow("a NUL byte") << QByteArray("C,1,01/01/2026\0x", 16) << PayeeAmountDate;
        QTest::newRow("Windows-1252's unassigned byte") << QByteArray("C\x81,1,01/01/2026") << PayeeAmountDate;
        // Fewer fields than the positions chosen: no payee, no city.
        QTest::newRow("an amount alone") << QByteArray("5.00") << PayeeAmountDate;
        // The payee is a blank, which cleaning reduces to nothing, so it counts as missing.
        QTest::newRow("no payee") << QByteArray(" ,1,01/01/2026") << PayeeAmountDate;
        QTest::newRow("no city") << QByteArray("C,1,01/01/2026") << withCity;
        // The field is there, but cleaning takes its two quotes off and leaves it as empty as a
        // missing one.
        QTest::newRow("an empty city") << QByteArray("C,1,01/01/2026,\"\"") << withCity;
        QTest::newRow("a tab inside the payee") << QByteArray("C\tD,1,01/01/2026") << PayeeAmountDate;
        QTest::newRow("a tab inside the city") << QByteArray("C,1,01/01/2026,Ro\tma") << withCity;
        // Each of these characters is four bytes in UTF-8. The limit is on characters, so 51 are
        // one too many; twentyFieldsAndTheLongestTextsAreTaken() shows that 50 pass.
        QTest::newRow("payee of 51 emoji")
            << QByteArray("\xf0\x9f\x98\x80").repeated(51) + ",1,01/01/2026" << PayeeAmountDate;
        QTest::newRow("amount missing") << QByteArray("C") << PayeeAmountDate;
        QTest::newRow("other regional separators") << QByteArray("C,1.5.0,01/01/2026") << PayeeAmountDate;
        QTest::newRow("amount zero") << QByteArray("C,0,01/01/2026") << PayeeAmountDate;
        QTest::newRow("amount below zero") << QByteArray("C,-50,01/01/2026") << PayeeAmountDate;
        QTest::newRow("amount beyond the cents") << QByteArray("C,\"12,345\",01/01/2026") << PayeeAmountDate;
    }
    void failingLineKeepsTheRowsBefore()
    {
        QFETCH(QByteArray, bad);
        // The good line D after the bad one shows that the run ends at the failure: were the bad
        // line merely skipped, D would be in the list and the count would be 3.
        QFETCH(ImportFormat::Positions, chosen);
        // The good lines have a city, for the cases that choose one.
        const QByteArray bytes = "A,1,01/01/2026,Roma\r\nB,2,01/01/2026,Roma\r\n" + bad + "\r\nD,4,01/01/2026,Roma\r\n";
        const ImportRun::Result r = import(bytes, chosen);
        QCOMPARE(r.outcome, ImportRun::Outcome::Failed);
        QCOMPARE(r.imported, 2);
        expectList({u"A"_s, u"B"_s});
    }

    // A file that changes while it is read fails the import there: the lines
    // read before are kept, whole and in order, and never a piece of a line.
    void aFileThatChangesWhileReadFails_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("cut short") << u"cut"_s;
        QTest::newRow("written over in place") << u"overwritten"_s;
        QTest::newRow("grown") << u"grown"_s;
    }
    void aFileThatChangesWhileReadFails()
    {
        QFETCH(QString, how);
        // Three blocks of the reading and more.
        QByteArray bytes;
        QStringList all;
        // Each line is 20 bytes, so the file has 160000 and the run needs more than two of its 64
        // KiB blocks. Most of the file is still unread when the change comes.
        for (int i = 0; i < 8000; ++i) {
            all << u"P%1"_s.arg(i, 5, 10, QChar(u'0'));
            bytes += all.constLast().toLatin1() + ",1,01/01/2026\n";
        }
        // The request is built here and not by import(), because the changer needs the path before
        // the run starts.
        ImportRun::Request r;
        r.path = write(bytes);
        r.list = list;
        r.separator = u',';
        r.positions = PayeeAmountDate;
        // The cut leaves 80007 bytes: 4000 whole lines and the first seven bytes of the next, a
        // piece that must not be stored. Overwriting keeps the size and changes only the contents.
        // Growing adds a line that would be valid by itself, yet must not turn up in the list.
        FileChanger changer(r.path, 10, [&how, &bytes](QFile &file) {
            if (how == u"cut")
                file.resize(bytes.size() / 2 + 7);
            else if (how == u"overwritten")
                file.write(QByteArray(bytes.size(), 'X'));
            else
                file.seek(bytes.size()), file.write("Z,1,01/01/2026\n");
        });
        const ImportRun::Result result = ImportRun::run(r, &changer);
        QCOMPARE(result.outcome, ImportRun::Outcome::Failed);
        // Ten lines have been taken before the change is made, and the failure must come before
        // the last line, so the count lies between the two.
        QVERIFY2(result.imported >= 10 && result.imported < all.size(), qPrintable(QString::number(result.imported)));
        // The number of rows kept may vary, but they are the first ones of the file, in its order.
        expectList(all.mid(0, result.imported));
    }

    // A line beyond 64 KiB fails at once, the lines before it kept: a longer
    // line, or bytes that never end a line, are never held whole.
    void anOverlongLineFailsAtOnce_data()
    {
        QTest::addColumn<QByteArray>("bad");
        // 15 bytes and 65536 - 14 more make 65537, one beyond 64 KiB. The fields chosen are all
        // good, so only the length can fail the line.
        QTest::newRow("one byte over") << QByteArray("C,1,01/01/2026,") + QByteArray(64 * 1024 - 14, 'x');
        // Three mebibytes without a line end: the run has to give up at the limit and not gather
        // bytes until an end turns up.
        QTest::newRow("NUL bytes without end") << QByteArray(3 * 1024 * 1024, '\0');
    }
    void anOverlongLineFailsAtOnce()
    {
        QFETCH(QByteArray, bad);
        const ImportRun::Result r = import("A,1,01/01/2026\nB,2,01/01/2026\n" + bad + "\nD,4,01/01/2026\n");
        QCOMPARE(r.outcome, ImportRun::Outcome::Failed);
        QCOMPARE(r.imported, 2);
        expectList({u"A"_s, u"B"_s});
    }

    // A device that never ends: the first line is too long.
    void anEndlessDeviceFails()
    {
        ImportRun::Request r;
        // /dev/zero gives NUL bytes without end, so a reader waiting for a line end or the end of
        // the file would never return.
        r.path = u"/dev/zero"_s;
        r.list = list;
        r.separator = u',';
        r.positions = PayeeAmountDate;
        QCOMPARE(ImportRun::run(r).outcome, ImportRun::Outcome::Failed);
        expectList({});
    }

    // A read that fails part way never stores the line it was in, nor any
    // after it: a line is taken only once its end, or the file's end, was
    // read. The failure names that line and the checks kept.
    void aReadFailingInMidLine_data()
    {
        // The file is read twice, first to find its encoding and then for its lines, and the limit
        // counts both. With 64 bytes and the third line starting at 43, a limit of 64 + 43 + 4
        // fails the second reading after "C;1.".
        QTest::addColumn<qint64>("limit"); // the bytes given before the reading fails
        QTest::addColumn<int>("failedLine");
        QTest::addColumn<QStringList>("kept");
        const QByteArray file = fileOfThree();
        const qint64 size = file.size();
        const qint64 third = file.indexOf("C;");
        // The first reading, for the encoding, goes through; the second fails.
        QTest::newRow("in the amount of the third") << size + third + 4 << 3 << QStringList{u"A"_s, u"B"_s};
        QTest::newRow("right after the second's end") << size + third << 3 << QStringList{u"A"_s, u"B"_s};
        // The return has been read and closes the second line by itself, so B is kept and the
        // failure falls on the third line, although the feed never came.
        QTest::newRow("between the second's CR and LF") << size + third - 1 << 3 << QStringList{u"A"_s, u"B"_s};
        // All the fields of the second line have arrived but not its end. More text could have
        // followed, so B is not kept.
        QTest::newRow("before the second's line end") << size + third - 2 << 2 << QStringList{u"A"_s};
        QTest::newRow("after the first byte") << size + 1 << 1 << QStringList{};
        // All 64 bytes have come twice, but the read that should report the end of the file fails.
        // The third line has no line end, so nothing confirms that it is whole.
        QTest::newRow("at the file's end") << 2 * size << 3 << QStringList{u"A"_s, u"B"_s};
        // The first reading fails: nothing is written before the encoding is known.
        QTest::newRow("in the third, reading for the encoding") << third + 4 << 3 << QStringList{};
        // The first reading got all the bytes and failed only at the end of the file. The line
        // named is the third, and nothing has been stored.
        QTest::newRow("at the file's end, reading for the encoding") << size << 3 << QStringList{};
        QTest::newRow("at the first byte, reading for the encoding") << qint64(0) << 1 << QStringList{};
    }
    void aReadFailingInMidLine()
    {
        QFETCH(qint64, limit);
        QFETCH(int, failedLine);
        QFETCH(QStringList, kept);
        // This run takes an open device in place of a path, so the request's path stays empty. The
        // row's limit is used up as the device is read, and each row needs a new one.
        DroppingDevice device(fileOfThree(), limit);
        ImportRun::Request request;
        request.list = list;
        request.separator = u';';
        request.positions = PayeeAmountDate;
        const ImportRun::Result r = ImportRun::run(request, device);
        QCOMPARE(r.outcome, ImportRun::Outcome::Failed);
        QCOMPARE(r.failedLine, failedLine);
        QCOMPARE(r.fault, ImportFormat::LineFault::Unreadable);
        QCOMPARE(r.imported, kept.size());
        expectList(kept);
        // The amounts show that no shortened number was stored: 1.332,00 is 13320000 and 22,00 is
        // 220000. The expected list is cut to as many rows as were kept.
        QCOMPARE(archive->column(u"SELECT Importo FROM DettaglioElenco WHERE Elenco = ? ORDER BY Ordinale"_s, {list}),
                 (QVariantList{qint64(13320000), qint64(220000)}.mid(0, kept.size())));
        // The message has to be announced before it is shown. The count of zero pending at the end
        // proves that showFailure() did show it.
        ScriptedPrompt prompt;
        prompt.expectMessage((Expected::ErroreLetturaTrascrizione +
                              u"\nRiga %1: la riga non può essere letta.\nAssegni importati e conservati: %2"_s)
                                 .arg(failedLine)
                                 .arg(kept.size()),
                             u"Stampa assegni"_s, MsgIcon::Critical);
        ImportRun::showFailure(r);
        QCOMPARE(prompt.pendingCount(), 0);
    }

    void aFailureNamesItsLineAndWhy_data()
    {
        using ImportFormat::LineFault;
        QTest::addColumn<QByteArray>("bad");
        QTest::addColumn<int>("fault");
        QTest::addColumn<QString>("why"); // as the message says it
        QTest::newRow("amount") << QByteArray("C,1x,01/01/2026") << int(LineFault::Amount)
                                << u"l'importo non è leggibile"_s;
        QTest::newRow("amount of no check") << QByteArray("C,0,01/01/2026") << int(LineFault::NotACheckAmount)
                                            << u"l'importo non è quello di un assegno: deve essere maggiore di zero, "
                                               "con al più due decimali"_s;
        QTest::newRow("date") << QByteArray("C,1,31/02/2026") << int(LineFault::Date) << u"la data non è leggibile"_s;
        // The wording covers two cases, a line of more than 20 fields and a position past the last
        // one, because they share one fault.
        QTest::newRow("too many fields") << QByteArray("C,1,01/01/2026") + QByteArray(18, ',')
                                         << int(LineFault::TooManyFields)
                                         << u"la riga ha più di 20 campi, o la posizione indicata va oltre l'ultimo"_s;
        QTest::newRow("no payee") << QByteArray(" ,1,01/01/2026") << int(LineFault::MissingText)
                                  << u"l'intestazione o la città indicata è vuota"_s;
        QTest::newRow("tab in the payee") << QByteArray("C\tX,1,01/01/2026") << int(LineFault::ControlCharacter)
                                          << u"un testo contiene un carattere di controllo"_s;
        // One C and 50 further letters are 51 characters, one beyond what the column takes.
        QTest::newRow("payee beyond its 50 characters")
            << QByteArray("C") + QByteArray(50, 'x') + ",1,01/01/2026" << int(LineFault::TextTooLong)
            << u"un testo è più lungo di quanto la sua colonna ammetta"_s;
        // Byte 81 has no letter in Windows-1252. It is reported as a control character and not as
        // an error of the encoding.
        QTest::newRow("a byte Windows-1252 leaves unassigned")
            << QByteArray("C\x81,1,01/01/2026") << int(LineFault::ControlCharacter)
            << u"un testo contiene un carattere di controllo"_s;
    }
    // The failing line is named by its number in the file, blank lines
    // counted, with what could not be read and the checks kept.
    void aFailureNamesItsLineAndWhy()
    {
        QFETCH(QByteArray, bad);
        QFETCH(int, fault);
        QFETCH(QString, why);
        const ImportRun::Result r = import("A,1,01/01/2026\r\n\r\nB,2,01/01/2026\r\n" + bad + "\r\nD,4,01/01/2026\r\n");
        QCOMPARE(r.outcome, ImportRun::Outcome::Failed);
        QCOMPARE(r.failedLine, 4);
        QCOMPARE(int(r.fault), fault);
        QCOMPARE(r.imported, 2);
        ScriptedPrompt prompt;
        prompt.expectMessage(Expected::ErroreLetturaTrascrizione + u"\nRiga 4: "_s + why +
                                 u".\nAssegni importati e conservati: 2"_s,
                             u"Stampa assegni"_s, MsgIcon::Critical);
        ImportRun::showFailure(r);
        QCOMPARE(prompt.pendingCount(), 0);
    }

    // The files pair a control character with its place: in a chosen field, in one that is not
    // chosen, or at the very end.
    void controlCharacters_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("kept");
        QTest::addColumn<int>("failedLine"); // 0: the import completes
        const QByteArray two = "A,1,01/01/2026,x\r\nB,2,01/01/2026,y\r\n";
        // The form feed begins a fourth field. Only the first three are chosen, so it does no
        // harm.
        QTest::newRow("form feed in a field not chosen")
            << QByteArray("A,1,01/01/2026,\fpagina\r\nB,2,01/01/2026,y\r\n") << QStringList{u"A"_s, u"B"_s} << 0;
        QTest::newRow("NUL in a field not chosen")
            << QByteArray("A,1,01/01/2026,x\0y\r\nB,2,01/01/2026,y\r\n", 36) << QStringList{u"A"_s, u"B"_s} << 0;
        QTest::newRow("form feed in the payee")
            << QByteArray("A,1,01/01/2026\r\nB\fC,2,01/01/2026\r\n") << QStringList{u"A"_s} << 2;
        QTest::newRow("Ctrl-Z alone closing the file") << two + "\x1A" << QStringList{u"A"_s, u"B"_s} << 0;
        // The mark follows directly on the date, which is a chosen field, so it has to be dropped
        // before the date is read.
        QTest::newRow("Ctrl-Z closing the last line")
            << QByteArray("A,1,01/01/2026,x\r\nB,2,01/01/2026\x1A") << QStringList{u"A"_s, u"B"_s} << 0;
        // A line end after the mark does not change its meaning: nothing else follows, so it still
        // closes the file.
        QTest::newRow("Ctrl-Z on a line of its own, then its end") << two + "\x1A\r\n"
                                                                   << QStringList{u"A"_s, u"B"_s} << 0;
        // More lines follow, so this is not the end mark but a character of the payee. The line
        // fails, and B after it is not reached.
        QTest::newRow("Ctrl-Z before more lines")
            << QByteArray("A,1,01/01/2026\r\n\x1A,3,01/01/2026\r\nB,2,01/01/2026\r\n") << QStringList{u"A"_s} << 2;
    }
    // A control character refuses a line only in a text that is imported; a
    // Ctrl-Z ending the file is the end mark of older programs.
    void controlCharacters()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, kept);
        QFETCH(int, failedLine);
        const ImportRun::Result r = import(bytes);
        // Zero serves twice: as the row's sign that the import completes, and as the failing line
        // that a completed result reports.
        QCOMPARE(r.outcome, failedLine ? ImportRun::Outcome::Failed : ImportRun::Outcome::Completed);
        QCOMPARE(r.failedLine, failedLine);
        if (failedLine)
            QCOMPARE(r.fault, ImportFormat::LineFault::ControlCharacter);
        expectList(kept);
    }

    // A quoted field over several lines: a failing record is named by the line it begins on.
    void aFailingRecordIsNamedByItsFirstLine()
    {
        const ImportRun::Result r = import("A,1,01/01/2026\n\n\"B\nC\",2,01/01/2026\nD,3,01/01/2026\n");
        QCOMPARE(r.outcome, ImportRun::Outcome::Failed);
        QCOMPARE(r.failedLine, 3);
        QCOMPARE(r.fault, ImportFormat::LineFault::ControlCharacter);
        QCOMPARE(r.imported, 1);
    }

    void twentyFieldsAndTheLongestTextsAreTaken()
    {
        // Three fields and 17 separators make exactly 20 fields, and the payee has exactly 50
        // characters, so both limits are met at once.
        const QByteArray bytes = QByteArray(50, 'P') + ",1,01/01/2026" + QByteArray(17, ',');
        QCOMPARE(import(bytes).outcome, ImportRun::Outcome::Completed);
        expectList({QString(50, u'P')});
        // Counted in characters, as the archive counts them: fifty emoji are fifty.
        const QString emoji = u"\U0001F600"_s;
        QCOMPARE(import(emoji.repeated(50).toUtf8() + ",1,01/01/2026").outcome, ImportRun::Outcome::Completed);
        // The second import went into the same list, so its payee is number 2, after the first
        // one's.
        expectList({QString(50, u'P'), emoji.repeated(50)});
    }

    void positionOf21FailsTheFirstLine()
    {
        const ImportRun::Result r = import("A,1,01/01/2026\n", positions({{Field::Intestazione, 21}}));
        QCOMPARE(r.outcome, ImportRun::Outcome::Failed);
        expectList({});
    }

    void appendsAfterTheChecksTheListHolds()
    {
        // The payees are the digits 1 to 5, to be told from the two names imported after them.
        const QList<EntryRecord> five{
            TempArchive::entry(1, QDate(2026, 1, 1), u"1"_s), TempArchive::entry(1, QDate(2026, 1, 1), u"2"_s),
            TempArchive::entry(1, QDate(2026, 1, 1), u"3"_s), TempArchive::entry(1, QDate(2026, 1, 1), u"4"_s),
            TempArchive::entry(1, QDate(2026, 1, 1), u"5"_s)};
        // The archive from init() is given up before a new one is made, and list is then set to
        // the code of the second list there.
        archive.reset();
        archive = std::make_unique<TempArchive>();
        // The other list holds five checks too. Were the next number taken over the whole archive,
        // Sei would get 11 in place of 6, and expectList() would fail.
        archive->addList(u"Altro"_s, five);
        list = archive->addList(u"Pieno"_s, five);
        QCOMPARE(ImportRun::checkList(QString::number(list)), ImportRun::ListCheck::Holding);
        QCOMPARE(import("Sei,6,01/01/2026\nSette,7,01/01/2026").outcome, ImportRun::Outcome::Completed);
        expectList({u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"5"_s, u"Sei"_s, u"Sette"_s});
    }

    // Order numbers are 16-bit: the line that would be number 32768 fails.
    void aFullListTakesNoMore()
    {
        // The rows are written by SQL, past the import's own rules, which would refuse their zero
        // amounts and empty cities. They take up the numbers 1 to 32767.
        archive->exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 32767) "
                      u"INSERT INTO DettaglioElenco (Elenco, Ordinale, Importo, Data, \"Città\", Intestazione) "
                      u"SELECT ?, i, 0, '2026-01-01', '', 'x' FROM n"_s,
                      {list});
        const ImportRun::Result r = import("A,1,01/01/2026\n");
        QCOMPARE(r.outcome, ImportRun::Outcome::Failed);
        QCOMPARE(r.imported, 0);
        QCOMPARE(archive->column(u"SELECT count(*), max(Ordinale) FROM DettaglioElenco"_s), QVariantList{32767});
        QVERIFY(archive->intact());
    }

    void fileGoneOrUnreadableWritesNothing()
    {
        ImportRun::Request r;
        r.path = archive->filePath(u"sparito.txt"_s);
        r.list = list;
        r.positions = PayeeAmountDate;
        QCOMPARE(ImportRun::run(r).outcome, ImportRun::Outcome::Failed);
        // A directory has a path that exists, so this is another failure than the missing file
        // before it: there is something there, but no text to read.
        QVERIFY(QDir(archive->dir()).mkdir(u"cartella.txt"_s));
        r.path = archive->filePath(u"cartella.txt"_s);
        QCOMPARE(ImportRun::run(r).outcome, ImportRun::Outcome::Failed);
        expectList({});
    }

    // An archive that refuses rows part way: those before stay, nothing after.
    // A connection lost there takes with it what it had not committed: none
    // of the rows, and none is counted.
    void archiveThatRefusesARowKeepsTheOnesBefore_data()
    {
        QTest::addColumn<bool>("lost"); // the server's connection lost rather than a refusal
        QTest::addColumn<QStringList>("kept");
        QTest::newRow("refused") << false << QStringList{u"A"_s, u"B"_s};
        QTest::newRow("connection lost") << true << QStringList{};
    }
    void archiveThatRefusesARowKeepsTheOnesBefore()
    {
        QFETCH(bool, lost);
        if (lost) {
            SERVER_ARCHIVE_ONLY("only a server's connection can be lost");
            // The condition is the same as in the other branch, the third row and those after it.
            // Only what the archive does then differs, and that decides whether A and B survive.
            archive->loseConnectionAt(u"perde"_s, u"BEFORE INSERT"_s, u"DettaglioElenco"_s, u"NEW.Ordinale > 2"_s);
        } else {
            archive->refuseRows(u"rifiuta"_s, u"BEFORE INSERT"_s, u"DettaglioElenco"_s, u"NEW.Ordinale > 2"_s);
        }
        const ImportRun::Result r = import("A,1,01/01/2026\nB,1,01/01/2026\nC,1,01/01/2026\nD,1,01/01/2026\n");
        QFETCH(QStringList, kept);
        // Both rows fail the import. The count has to agree with what the list really holds: 2
        // after a refusal and 0 after a lost connection.
        QCOMPARE(r.outcome, ImportRun::Outcome::Failed);
        QCOMPARE(r.imported, kept.size());
        expectList(kept);
    }

    // Checks go to the archive several to a statement: wherever the refused
    // one stands among them, the failure names its line, and exactly the
    // checks before it are kept, whatever the archive would take after it.
    void aRefusedCheckAmongThoseWrittenTogether_data()
    {
        QTest::addColumn<int>("refused"); // the order number the archive refuses
        // The rows below are placed by this constant and not by fixed numbers, so they stay at the
        // edges of a statement if its size changes.
        constexpr int k = EntryStore::EntryAppender::RowsPerStatement;
        QTest::newRow("the first") << 1;
        QTest::newRow("the last of a statement") << k;
        QTest::newRow("the first of the next") << k + 1;
        QTest::newRow("inside a statement") << k + k / 2;
        // The file has 3 * k + 5 checks, so the last five do not fill a statement. This one stands
        // second among them.
        QTest::newRow("among the last, fewer than a statement") << 3 * k + 2;
        QTest::newRow("the last line") << 3 * k + 5;
    }
    void aRefusedCheckAmongThoseWrittenTogether()
    {
        QFETCH(int, refused);
        // Three full statements and five checks over, in step with the numbers in the data rows:
        // the largest there is the last check here.
        constexpr int count = 3 * EntryStore::EntryAppender::RowsPerStatement + 5;
        // A header, and a blank line after every tenth check: lines and order numbers differ.
        QByteArray bytes = "Intestazione,Importo,Data\n";
        int line = 1;
        int refusedLine = 0;
        QStringList all;
        for (int i = 1; i <= count; ++i) {
            all << u"P%1"_s.arg(i);
            bytes += all.constLast().toLatin1() + ",1,01/01/2026\n";
            if (++line; i == refused)
                refusedLine = line;
            if (i % 10 == 0)
                bytes += "\n", ++line;
        }
        // Exactly one number is refused, so the archive would take the checks after it. None of
        // them may be stored all the same.
        archive->refuseRows(u"rifiuta"_s, u"BEFORE INSERT"_s, u"DettaglioElenco"_s,
                            u"NEW.Ordinale = %1"_s.arg(refused));
        // The separator stays at the request's default, which has to be the comma these lines are
        // written with.
        ImportRun::Request r;
        r.path = write(bytes);
        r.list = list;
        r.positions = PayeeAmountDate;
        r.header = true;
        const ImportRun::Result result = ImportRun::run(r);
        QCOMPARE(result.outcome, ImportRun::Outcome::Failed);
        QCOMPARE(result.failedLine, refusedLine);
        QCOMPARE(result.fault, ImportFormat::LineFault::Refused);
        // Order numbers start at 1, so the checks before the refused one are one fewer than its
        // number.
        QCOMPARE(result.imported, refused - 1);
        expectList(all.mid(0, refused - 1));
    }

    // A list that fills up part way through the checks written together keeps
    // those that fit; the first beyond is the failing line.
    void aListFillingUpKeepsTheChecksThatFit_data()
    {
        QTest::addColumn<int>("room");
        constexpr int k = EntryStore::EntryAppender::RowsPerStatement;
        QTest::newRow("one") << 1;
        QTest::newRow("one short of a statement") << k - 1;
        QTest::newRow("a statement") << k;
        QTest::newRow("a statement and some") << k + 6;
    }
    void aListFillingUpKeepsTheChecksThatFit()
    {
        QFETCH(int, room);
        // The numbers 1 to 32767 - room are used up beforehand. The first mark in the SQL is that
        // limit and the second the list, in the order of the values below.
        archive->exec(u"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                      u"INSERT INTO DettaglioElenco (Elenco, Ordinale, Importo, Data, \"Città\", Intestazione) "
                      u"SELECT ?, i, 10000, '2026-01-01', '', 'x' FROM n"_s,
                      {32767 - room, list});
        QByteArray bytes;
        QVariantList fit;
        // The file must hold more checks than there is room for, or nothing would fail. The
        // largest room is k + 6, so 2 * k + 3 is enough while a statement takes more than three
        // rows.
        for (int i = 1; i <= 2 * EntryStore::EntryAppender::RowsPerStatement + 3; ++i) {
            bytes += "P" + QByteArray::number(i) + ",1,01/01/2026\n";
            if (i <= room)
                fit << u"P%1"_s.arg(i);
        }
        const ImportRun::Result r = import(bytes);
        QCOMPARE(r.outcome, ImportRun::Outcome::Failed);
        // There is no header and no blank line, so check and line numbers agree, and the first
        // check without a place is on line room + 1.
        QCOMPARE(r.failedLine, room + 1);
        QCOMPARE(r.imported, room);
        QCOMPARE(archive->column(u"SELECT count(*) FROM DettaglioElenco"_s), QVariantList{32767});
        QCOMPARE(archive->column(u"SELECT max(Ordinale) FROM DettaglioElenco"_s), QVariantList{32767});
        // Only the numbers above the rows put there beforehand are read, which leaves the payees
        // imported by this run.
        QCOMPARE(archive->column(u"SELECT Intestazione FROM DettaglioElenco WHERE Ordinale > ? ORDER BY Ordinale"_s,
                                 {32767 - room}),
                 fit);
        QVERIFY(archive->intact());
    }

    void readOnlyArchiveRefusesEveryRow()
    {
        const QString path = archive->path();
        // The file to import is written while nothing has been made read-only yet.
        const QString file = write("A,1,01/01/2026\n");
        ImportRun::Request r;
        r.path = file;
        r.list = list;
        r.positions = PayeeAmountDate;
        if (archive->onServer()) {
            archive->makeReadOnly();
            QCOMPARE(ImportRun::run(r).outcome, ImportRun::Outcome::Failed);
            expectList({});
            return;
        }
        // The owner of a file may write it whatever its mode when it is root:
        // then the file is made immutable instead.
        const bool immutable = QProcess::execute(u"chattr"_s, {u"+i"_s, path}) == 0;
        if (!immutable)
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::ReadGroup | QFileDevice::ReadOther);
        // QSKIP and a failed comparison return from the function, and the guard still runs, before
        // cleanup() removes the archive. The flag has to go first, since an immutable file refuses
        // a change of its permissions too.
        const auto restore = qScopeGuard([&] {
            if (immutable)
                QProcess::execute(u"chattr"_s, {u"-i"_s, path});
            QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        });
        {
            // Neither way is certain to work, for root above all, so the file is tried before the
            // import. The block closes it again before the run opens the archive.
            QFile probe(path);
            if (probe.open(QIODevice::ReadWrite))
                QSKIP("this machine lets the file be written whatever its mode");
        }
        QCOMPARE(ImportRun::run(r).outcome, ImportRun::Outcome::Failed);
        expectList({});
    }

    // Asked to stop, the run ends after the current line and keeps the lines read.
    void stopKeepsTheLinesBefore_data()
    {
        QTest::addColumn<int>("linesBeforeTheStop");
        QTest::addColumn<QStringList>("kept");
        // With 0 the very first question is answered yes and nothing is stored, so the run has to
        // ask before it takes a line, not after.
        QTest::newRow("before the first line") << 0 << QStringList{};
        QTest::newRow("after the third") << 3 << QStringList{u"A"_s, u"B"_s, u"C"_s};
    }
    void stopKeepsTheLinesBefore()
    {
        QFETCH(int, linesBeforeTheStop);
        QFETCH(QStringList, kept);
        // With 3 the run is told no before A, B and C and yes before D. The three checks are kept,
        // and the outcome is a stop and not a failure.
        Stopper stopper(linesBeforeTheStop);
        const ImportRun::Result r =
            import("A,1,01/01/2026\nB,1,01/01/2026\nC,1,01/01/2026\nD,1,01/01/2026\n", PayeeAmountDate, u',', &stopper);
        QCOMPARE(r.outcome, ImportRun::Outcome::Stopped);
        QCOMPARE(r.imported, int(kept.size()));
        expectList(kept);
    }

    void gaugeStartsAtFiveAndReachesTheEnd()
    {
        QByteArray bytes;
        // With 200 lines there are many more calls than steps, so the gauge has time to reach its
        // end.
        for (int i = 0; i < 200; ++i)
            bytes += "Rossi," + QByteArray::number(i + 1) + ",01/01/2026\n";
        Stopper watcher;
        QCOMPARE(import(bytes, PayeeAmountDate, u',', &watcher).outcome, ImportRun::Outcome::Completed);
        // value(0) gives 0 for an empty list, so a gauge that never moved fails here and last() is
        // not reached without an element.
        QCOMPARE(watcher.values.value(0), 5);
        QCOMPARE(watcher.values.last(), 100);
        QVERIFY(std::is_sorted(watcher.values.cbegin(), watcher.values.cend()));
    }

    void separators_data()
    {
        QTest::addColumn<QChar>("separator");
        QTest::newRow("tab") << QChar(u'\t');
        QTest::newRow("pipe") << QChar(u'|');
        QTest::newRow("semicolon") << QChar(u';');
    }
    void separators()
    {
        QFETCH(QChar, separator);
        // The payee and the amount both contain a comma, which has to remain part of the text when
        // another separator is chosen.
        const QString line = QStringList{u"Rossi, Mario"_s, u"1.000,50"_s, u"01/01/2026"_s}.join(separator);
        QCOMPARE(import(line.toUtf8(), PayeeAmountDate, separator).outcome, ImportRun::Outcome::Completed);
        expectList({u"Rossi, Mario"_s});
        QCOMPARE(archive->column(u"SELECT Importo FROM DettaglioElenco"_s), QVariantList{qint64(10005000)});
    }

    void listCodeCheck_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("check");
        // Qt Test calls this slot before init(), so the code of the list is not known yet. The
        // word stands in its place until listCodeCheck() replaces it.
        QTest::newRow("empty list") << u"LIST"_s << int(ImportRun::ListCheck::Empty);
        QTest::newRow("no such list") << u"999"_s << int(ImportRun::ListCheck::NoList);
        QTest::newRow("not a number") << u"1a"_s << int(ImportRun::ListCheck::NoList);
        // The number does not fit in the 32 bits of a list code. It must be answered as a list
        // that does not exist, not cut down to a code that might.
        QTest::newRow("beyond 32 bits") << u"99999999999"_s << int(ImportRun::ListCheck::NoList);
    }
    void listCodeCheck()
    {
        QFETCH(QString, typed);
        QFETCH(int, check);
        typed.replace(u"LIST"_s, QString::number(list));
        QCOMPARE(int(ImportRun::checkList(typed)), check);
    }

    // Conferma's checks, in their order: each case fails only its own.
    void validationInItsOrder()
    {
        ImportRun::Typed typed;
        // The lambda holds typed by reference, so each call judges the form as it stands then. It
        // returns the text alone, or nothing when the form is accepted.
        const auto refusal = [&]() -> std::optional<Text> {
            const std::optional<ImportRun::Refusal> r = ImportRun::validate(typed);
            return r ? std::optional(r->text) : std::nullopt;
        };
        // On the empty form the list and the fields are missing as well, but the file is asked for
        // first.
        QCOMPARE(refusal(), std::optional(Text::IndicareFileSorgente));
        typed.path = u"f.txt"_s;
        QCOMPARE(refusal(), std::optional(Text::IndicareElencoDestinazione));
        typed.list = u"1"_s;
        // A text that is set, even an empty one, means that the field is chosen. City and cause
        // both lack a position here, and the city is named first.
        typed.positions[static_cast<int>(Field::Citta)] = u" "_s;
        typed.positions[static_cast<int>(Field::Causa)] = QString();
        QCOMPARE(refusal(), std::optional(Text::InserirePosizioneCitta));
        QCOMPARE(ImportRun::validate(typed)->field, Field::Citta);
        // The number is judged before the next field is looked at: the cause still has no
        // position, yet the refusal is about the city.
        typed.positions[static_cast<int>(Field::Citta)] = u"0"_s;
        QCOMPARE(refusal(), std::optional(Text::PosizioneMinoreUno));
        typed.positions[static_cast<int>(Field::Citta)] = u"3"_s;
        QCOMPARE(refusal(), std::optional(Text::InserirePosizioneCausale));
        typed.positions[static_cast<int>(Field::Causa)] = u"4"_s;
        typed.otherSeparator = true;
        // A blank does not count as a separator typed by the user, so the choice of another one is
        // still without its character.
        typed.otherCharacter = u" "_s;
        QCOMPARE(refusal(), std::optional(Text::IndicareCarattereSeparazione));
        typed.otherCharacter = u";"_s;
        QCOMPARE(refusal(), std::nullopt);
        // With everything else in order, no field chosen at all is what remains to be refused.
        typed.positions = {};
        QCOMPARE(refusal(), std::optional(Text::IndicareCampi));
    }
};

// The class with Q_OBJECT is declared in this source and not in a header, so the code moc
// generates for it has to be included below.
ASSEGNI_TEST_MAIN(TestImport)
#include "tst_import.moc"
