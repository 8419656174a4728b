#include "app/ui/frmAssegni.h"
#include "archive/ArchiveConnection.h"
#include "archive/Schema.h"
#include "layouts/LayoutStore.h"
#include "shell/AppState.h"
#include "shell/Texts.h"
#include "support/Controls.h"
#include "support/MainWindowOnArchive.h"
#include "support/Messages.h"
#include "support/TestMain.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSqlQuery>

namespace {

// A second archive with its own layouts.
QString makeOtherArchive(const TempArchive &a, const QStringList &layouts)
{
    const QString path = a.filePath(QStringLiteral("altro.mdb"));
    ArchiveConnection archive(path, ArchiveConnection::Mode::Create);
    for (const QString &t : {Archive::LayoutTable, Archive::ListTable, Archive::EntryTable}) {
        QSqlQuery q = archive.query();
        if (!archive.exec(q, Schema::createStatement(t)))
            qFatal("cannot create %s", qPrintable(t));
    }
    for (const QString &d : layouts)
        if (!LayoutStore::insert(archive, TempArchive::sampleLayout(d)).isDone())
            qFatal("cannot add layout");
    return path;
}

} // namespace

// The File menu's Setup commands, through the real main window.
class TestFrmAssegniArchive : public QObject {
    Q_OBJECT

    std::unique_ptr<MainWindowOnArchive> c;

private Q_SLOTS:
    void init()
    {
        c = std::make_unique<MainWindowOnArchive>();
        c->archive.addLayout(TempArchive::sampleLayout(QStringLiteral("Banca A")));
        c->main.load();
        QCOMPARE(selectorItems(c->main), QStringList{QStringLiteral("Banca A")});
        QCOMPARE(archiveShown(c->main), Expected::ArchivioInUso + QStringLiteral(" ") + c->archive.path());
        control<QLineEdit>(&c->main, "txtElencoAssegni")->setText(QStringLiteral("7"));
        control<QLabel>(&c->main, "lblDecodElenco")->setText(QStringLiteral("Stipendi"));
    }
    void cleanup() { c.reset(); }

    void createLeavesTheSelectorEmpty()
    {
        const QString path = c->archive.filePath(QStringLiteral("nuovo.mdb"));
        c->prompt.expectSaveFile(path);
        choose(c->main, "mnuFileCrea");
        QCOMPARE(AppState::databasePath, path);
        QCOMPARE(archiveShown(c->main), Expected::ArchivioInUso + QStringLiteral(" ") + path);
        QCOMPARE(layoutSelector(c->main)->count(), 0);
        QCOMPARE(layoutSelector(c->main)->currentText(), QString());
        QCOMPARE(control<QLineEdit>(&c->main, "txtElencoAssegni")->text(), QStringLiteral("7"));
        QCOMPARE(control<QLabel>(&c->main, "lblDecodElenco")->text(), QStringLiteral("Stipendi"));
    }

    // After a link the selector lists the linked archive's layouts; the create
    // dialog that follows starts with the linked file's name.
    void linkListsTheLinkedLayouts()
    {
        const QString other = makeOtherArchive(c->archive, {QStringLiteral("Banca B"), QStringLiteral("Cassa C")});
        c->prompt.expectOpenFile(other);
        choose(c->main, "mnuFileCollega");
        QCOMPARE(AppState::databasePath, other);
        QCOMPARE(archiveShown(c->main), Expected::ArchivioInUso + QStringLiteral(" ") + other);
        QCOMPARE(selectorItems(c->main), (QStringList{QStringLiteral("Banca B"), QStringLiteral("Cassa C")}));
        QCOMPARE(control<QLineEdit>(&c->main, "txtElencoAssegni")->text(), QStringLiteral("7"));
        QCOMPARE(control<QLabel>(&c->main, "lblDecodElenco")->text(), QStringLiteral("Stipendi"));

        c->prompt.expectSaveFile(std::nullopt);
        choose(c->main, "mnuFileCrea");
        QCOMPARE(c->prompt.fileRequests().last().fileName, other);
    }

    // A linked archive chooses its layout as a start does: the one chosen
    // last while it has it (the only layout at start, chosen there), else its
    // only one, else none.
    void linkChoosesTheUsualLayout_data()
    {
        QTest::addColumn<QStringList>("layouts");
        QTest::addColumn<QString>("selected");
        QTest::newRow("the last one among others")
            << QStringList{QStringLiteral("Cassa C"), QStringLiteral("Banca A")} << QStringLiteral("Banca A");
        QTest::newRow("its only one") << QStringList{QStringLiteral("Cassa C")} << QStringLiteral("Cassa C");
        QTest::newRow("two others") << QStringList{QStringLiteral("Banca B"), QStringLiteral("Cassa C")} << QString();
    }
    void linkChoosesTheUsualLayout()
    {
        QFETCH(QStringList, layouts);
        QFETCH(QString, selected);
        QCOMPARE(layoutSelector(c->main)->currentText(), QStringLiteral("Banca A"));
        const QString other = makeOtherArchive(c->archive, layouts);
        c->prompt.expectOpenFile(other);
        choose(c->main, "mnuFileCollega");
        QCOMPARE(AppState::databasePath, other);
        QCOMPARE(layoutSelector(c->main)->currentText(), selected);
    }

    // The linked archive stays in use even when its layouts cannot be read.
    void aLinkedArchiveWhoseLayoutsCannotBeRead()
    {
        const QString other = c->archive.filePath(QStringLiteral("strano.mdb"));
        {
            ArchiveConnection archive(other, ArchiveConnection::Mode::Create);
            for (const QString &sql :
                 {Schema::createStatement(Archive::ListTable), Schema::createStatement(Archive::EntryTable),
                  QStringLiteral("CREATE TABLE TipiAssegni (Codice INTEGER)")}) {
                QSqlQuery q = archive.query();
                QVERIFY(archive.exec(q, sql));
            }
        }
        c->prompt.expectOpenFile(other);
        c->prompt.expectMessage(Texts::get(Text::RicercaImpossibile), QStringLiteral("Marvolt - Stampa assegni"),
                                MsgIcon::Critical);
        choose(c->main, "mnuFileCollega");
        QCOMPARE(AppState::databasePath, other);
        QCOMPARE(layoutSelector(c->main)->count(), 0);
        QCOMPARE(layoutSelector(c->main)->currentText(), QString());
    }

    void aRefusedLinkKeepsTheSelector()
    {
        const QString other = c->archive.filePath(QStringLiteral("vuoto.mdb"));
        {
            ArchiveConnection archive(other, ArchiveConnection::Mode::Create);
            QSqlQuery q = archive.query();
            QVERIFY(archive.exec(q, Schema::createStatement(Archive::ListTable)));
        }
        c->prompt.expectOpenFile(other);
        c->prompt.expectMessage(Texts::get(Text::DatabaseSenzaTabella) + QStringLiteral(" 'TipiAssegni'.\n") +
                                    Texts::get(Text::ImpossibileSelezionareDatabase) + QStringLiteral(" (") + other +
                                    QStringLiteral(")."),
                                QStringLiteral("Stampa assegni"), MsgIcon::Critical);
        choose(c->main, "mnuFileCollega");
        QCOMPARE(AppState::databasePath, c->archive.path());
        QCOMPARE(selectorItems(c->main), QStringList{QStringLiteral("Banca A")});
        QCOMPARE(archiveShown(c->main), Expected::ArchivioInUso + QStringLiteral(" ") + c->archive.path());
    }
};

ASSEGNI_TEST_MAIN(TestFrmAssegniArchive)
#include "tst_frmassegniarchive.moc"
