#include "app/ui/frmAssegni.h"
#include "archive/ArchiveConnection.h"
#include "archive/Schema.h"
#include "layouts/LayoutStore.h"
#include "shell/AppState.h"
#include "shell/Texts.h"
#include "shell/ui/ElidedLabel.h"
#include "support/Controls.h"
#include "support/ScriptedPrompt.h"
#include "support/TempArchive.h"
#include "support/TestMain.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QSqlQuery>

namespace {

QStringList selectorItems(const frmAssegni &w)
{
    return itemTexts(control<QComboBox>(&w, "cmbModuloAssegno"));
}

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

QString archiveShown(const frmAssegni &w)
{
    return control<ElidedLabel>(&w, "lblArchivio")->text();
}

} // namespace

// The File menu's Setup commands, through the real main window.
class TestFrmAssegniArchive : public QObject {
    Q_OBJECT

    std::unique_ptr<TempArchive> a;
    std::unique_ptr<ScriptedPrompt> prompt;
    std::unique_ptr<frmAssegni> w;

private Q_SLOTS:
    void init()
    {
        QSettings(QStringLiteral("Assegni"), QStringLiteral("Assegni"))
            .setValue(QStringLiteral("Parametri/LinguaCorrente"), QStringLiteral(" 0"));
        a = std::make_unique<TempArchive>();
        a->addLayout(TempArchive::sampleLayout(QStringLiteral("Banca A")));
        a->writeIni(a->path().toUtf8() + "\r\n");
        prompt = std::make_unique<ScriptedPrompt>();
        w = std::make_unique<frmAssegni>();
        w->load();
        QCOMPARE(selectorItems(*w), QStringList{QStringLiteral("Banca A")});
        QCOMPARE(archiveShown(*w), QStringLiteral("Archivio in uso: ") + a->path());
        control<QLineEdit>(w.get(), "txtElencoAssegni")->setText(QStringLiteral("7"));
        control<QLabel>(w.get(), "lblDecodElenco")->setText(QStringLiteral("Stipendi"));
    }
    void cleanup()
    {
        w.reset();
        prompt.reset();
        a.reset();
    }

    void createLeavesTheSelectorEmpty()
    {
        const QString path = a->filePath(QStringLiteral("nuovo.mdb"));
        prompt->expectSaveFile(path);
        control<QAction>(w.get(), "mnuFileCrea")->trigger();
        QCOMPARE(AppState::databasePath, path);
        QCOMPARE(archiveShown(*w), QStringLiteral("Archivio in uso: ") + path);
        QCOMPARE(control<QComboBox>(w.get(), "cmbModuloAssegno")->count(), 0);
        QCOMPARE(control<QComboBox>(w.get(), "cmbModuloAssegno")->currentText(), QString());
        QCOMPARE(control<QLineEdit>(w.get(), "txtElencoAssegni")->text(), QStringLiteral("7"));
        QCOMPARE(control<QLabel>(w.get(), "lblDecodElenco")->text(), QStringLiteral("Stipendi"));
    }

    // After a link the selector lists the linked archive's layouts; the create
    // dialog that follows starts with the linked file's name.
    void linkListsTheLinkedLayouts()
    {
        const QString other = makeOtherArchive(*a, {QStringLiteral("Banca B"), QStringLiteral("Cassa C")});
        prompt->expectOpenFile(other);
        control<QAction>(w.get(), "mnuFileCollega")->trigger();
        QCOMPARE(AppState::databasePath, other);
        QCOMPARE(archiveShown(*w), QStringLiteral("Archivio in uso: ") + other);
        QCOMPARE(selectorItems(*w), (QStringList{QStringLiteral("Banca B"), QStringLiteral("Cassa C")}));
        QCOMPARE(control<QLineEdit>(w.get(), "txtElencoAssegni")->text(), QStringLiteral("7"));
        QCOMPARE(control<QLabel>(w.get(), "lblDecodElenco")->text(), QStringLiteral("Stipendi"));

        prompt->expectSaveFile(std::nullopt);
        control<QAction>(w.get(), "mnuFileCrea")->trigger();
        QCOMPARE(prompt->fileRequests().last().fileName, other);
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
        QCOMPARE(control<QComboBox>(w.get(), "cmbModuloAssegno")->currentText(), QStringLiteral("Banca A"));
        const QString other = makeOtherArchive(*a, layouts);
        prompt->expectOpenFile(other);
        control<QAction>(w.get(), "mnuFileCollega")->trigger();
        QCOMPARE(AppState::databasePath, other);
        QCOMPARE(control<QComboBox>(w.get(), "cmbModuloAssegno")->currentText(), selected);
    }

    // The linked archive stays in use even when its layouts cannot be read.
    void aLinkedArchiveWhoseLayoutsCannotBeRead()
    {
        const QString other = a->filePath(QStringLiteral("strano.mdb"));
        {
            ArchiveConnection archive(other, ArchiveConnection::Mode::Create);
            for (const QString &sql :
                 {Schema::createStatement(Archive::ListTable), Schema::createStatement(Archive::EntryTable),
                  QStringLiteral("CREATE TABLE TipiAssegni (Codice INTEGER)")}) {
                QSqlQuery q = archive.query();
                QVERIFY(archive.exec(q, sql));
            }
        }
        prompt->expectOpenFile(other);
        prompt->expectMessage(Texts::get(Text::RicercaImpossibile), QStringLiteral("Marvolt - Stampa assegni"),
                              MsgIcon::Critical);
        control<QAction>(w.get(), "mnuFileCollega")->trigger();
        QCOMPARE(AppState::databasePath, other);
        QCOMPARE(control<QComboBox>(w.get(), "cmbModuloAssegno")->count(), 0);
        QCOMPARE(control<QComboBox>(w.get(), "cmbModuloAssegno")->currentText(), QString());
    }

    void aRefusedLinkKeepsTheSelector()
    {
        const QString other = a->filePath(QStringLiteral("vuoto.mdb"));
        {
            ArchiveConnection archive(other, ArchiveConnection::Mode::Create);
            QSqlQuery q = archive.query();
            QVERIFY(archive.exec(q, Schema::createStatement(Archive::ListTable)));
        }
        prompt->expectOpenFile(other);
        prompt->expectMessage(Texts::get(Text::DatabaseSenzaTabella) + QStringLiteral(" 'TipiAssegni'.\n") +
                                  Texts::get(Text::ImpossibileSelezionareDatabase) + QStringLiteral(" (") + other +
                                  QStringLiteral(")."),
                              QStringLiteral("Stampa assegni"), MsgIcon::Critical);
        control<QAction>(w.get(), "mnuFileCollega")->trigger();
        QCOMPARE(AppState::databasePath, a->path());
        QCOMPARE(selectorItems(*w), QStringList{QStringLiteral("Banca A")});
        QCOMPARE(archiveShown(*w), QStringLiteral("Archivio in uso: ") + a->path());
    }
};

ASSEGNI_TEST_MAIN(TestFrmAssegniArchive)
#include "tst_frmassegniarchive.moc"
