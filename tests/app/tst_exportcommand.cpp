// "Esporta elenco" in the main window's File menu: the list in the code box written to the
// file the user names, CSV or XLSX by its name.

#include "app/ui/frmAssegni.h"
#include "support/Controls.h"
#include "support/Keyboard.h"
#include "support/MainWindowOnArchive.h"
#include "support/Messages.h"
#include "support/TestMain.h"

#include <QAction>
#include <QFile>
#include <QLineEdit>
#include <QTest>

using namespace Qt::StringLiterals;

// init builds a new window and archive for each data row, so a file written by one row cannot be
// taken for the result of another. Each test then queues the dialog answers and messages it
// expects, triggers the menu entry, and takes a pendingCount() of 0 as proof that they were all
// used.
class TestExportCommand : public QObject {
    Q_OBJECT
    std::unique_ptr<MainWindowOnArchive> c;
    // Code of the list made by init; the tests type it into the code box.
    qint32 list = 0;

    // A file that cannot be opened reads as empty, which fails the comparison for the rows that
    // name a file, since their expected beginnings are not empty.
    QByteArray bytesOf(const QString &path) const
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

private Q_SLOTS:
    void init()
    {
        c = std::make_unique<MainWindowOnArchive>();
        // Amounts are in ten-thousandths: 15005000 is the 1.500,50 of the CSV row. The semicolon
        // in the first name forces quotes around that field.
        list =
            c->archive.addList(u"Da esportare"_s, {TempArchive::entry(15005000, QDate(1997, 3, 5), u"Rossi; Mario"_s),
                                                   TempArchive::entry(20000, QDate(1997, 3, 6), u"Bianchi"_s)});
    }
    // Qt Test calls this after a failed row too.
    void cleanup() { c.reset(); }

    // The typed code, the file named, the message with the count; by the file's
    // name a workbook or a CSV; a cancelled dialog writes nothing and says nothing.
    void writesTheListToTheFileNamed_data()
    {
        QTest::addColumn<QString>("name"); // empty: the dialog cancelled
        QTest::addColumn<QByteArray>("starts");
        // The literal is split after the byte order mark because the D and a of "Data" are
        // hexadecimal digits and would be read into the last escape. Only the first entry's line
        // is compared; the second is covered by the count in the message.
        QTest::newRow("CSV") << u"elenco.csv"_s
                             << QByteArray("\xef\xbb\xbf"
                                           "Data;Citt\xc3\xa0;Intestazione;Importo;Causale;Firma\r\n"
                                           "05/03/1997;Bologna;\"Rossi; Mario\";1.500,50;;\r\n");
        // The ending is in capitals to show that letter case does not matter. PK opens every ZIP
        // container, which a workbook is.
        QTest::newRow("workbook") << u"elenco.XLSX"_s << QByteArray("PK");
        QTest::newRow("cancelled") << QString() << QByteArray();
    }
    void writesTheListToTheFileNamed()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, starts);
        c->start();
        auto *code = control<QLineEdit>(&c->main, "txtElencoAssegni");
        code->setText(QString::number(list));
        const QString path = name.isEmpty() ? QString() : c->archive.filePath(name);
        // std::nullopt plays the cancelled dialog.
        c->prompt.expectSaveFile(name.isEmpty() ? std::nullopt : std::optional<QString>(path));
        if (!name.isEmpty())
            c->prompt.expectMessage(u"Elenco esportato. Assegni scritti: 2"_s, u"Stampa assegni"_s,
                                    MsgIcon::Information);
        auto *entry = control<QAction>(&c->main, "mnuFileEsportaElenco");
        QCOMPARE(withoutMnemonic(entry->text()), u"Esporta elenco"_s);
        entry->trigger();
        QCOMPARE(c->prompt.pendingCount(), 0);
        // value(0) gives an empty request if no dialog was asked for, so the comparisons fail
        // instead of reading past the list.
        const FileRequest asked = c->prompt.fileRequests().value(0);
        QCOMPARE(asked.title, u"Esportazione elenco"_s);
        QCOMPARE(asked.filter,
                 u"File CSV  *.csv|*.csv|Cartelle di lavoro Excel  *.xlsx|*.xlsx|Tutti i files  *.*|*.*"_s);
        // The suggested name carries the list's code: elenco-1.csv for list 1.
        QCOMPARE(asked.fileName, u"elenco-%1.csv"_s.arg(list));
        if (!name.isEmpty())
            QVERIFY(bytesOf(path).startsWith(starts));
    }

    // No code, or a code of no list: the main window's messages, nothing asked.
    void needsAList_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QString() << Expected::IndicareElenco;
        QTest::newRow("no such list") << u"999"_s << Expected::CodiceInesistente;
    }
    void needsAList()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        c->start();
        control<QLineEdit>(&c->main, "txtElencoAssegni")->setText(typed);
        // A typed code gets as far as the file dialog, even 999, so both the dialog and the
        // message must come before pendingCount() is 0. With an empty box only the message is
        // expected.
        if (!typed.isEmpty())
            c->prompt.expectSaveFile(c->archive.filePath(u"x.csv"_s));
        c->prompt.expectMessage(message, u"Stampa assegni"_s,
                                typed.isEmpty() ? MsgIcon::Exclamation : MsgIcon::Critical);
        choose(c->main, "mnuFileEsportaElenco");
        QCOMPARE(c->prompt.pendingCount(), 0);
        QVERIFY(!QFile::exists(c->archive.filePath(u"x.csv"_s)));
    }
};

ASSEGNI_TEST_MAIN(TestExportCommand)
#include "tst_exportcommand.moc"
