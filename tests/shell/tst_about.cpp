#include "app/ui/frmAssegni.h"
#include "shell/AppState.h"
#include "shell/ui/frmInformazioniSu.h"
#include "support/Controls.h"
#include "support/Keyboard.h"
#include "support/MainWindowOnArchive.h"
#include "support/TestMain.h"

#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSysInfo>

using namespace Qt::StringLiterals;

class TestAbout : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        QSettings(QStringLiteral("Assegni"), QStringLiteral("Assegni"))
            .setValue(QStringLiteral("Parametri/LinguaCorrente"), QStringLiteral(" 0"));
        AppState::linguaCorrente = AppState::Italian;
    }

    void okHasAMnemonic()
    {
        frmInformazioniSu about;
        QCOMPARE(keyboardFaults(&about), QStringList());
    }

    void textNamesVersionAndArchive_data()
    {
        QTest::addColumn<int>("language");
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("archive");
        QTest::addColumn<QString>("versionLine");
        QTest::addColumn<QString>("lastLine");
        QTest::newRow("Italian, comma, no archive")
            << int(AppState::Italian) << QLocale(QLocale::Italian, QLocale::Italy) << QString()
            << "Stampa assegni. Versione 1,23  {platform}"
            << "Attuale database in uso: ";
        QTest::newRow("Italian texts, point")
            << int(AppState::Italian) << QLocale(QLocale::English, QLocale::UnitedStates) << "/dati/a.mdb"
            << "Stampa assegni. Versione 1.23  {platform}"
            << "Attuale database in uso: /dati/a.mdb";
        QTest::newRow("English texts, comma")
            << int(AppState::English) << QLocale(QLocale::German, QLocale::Germany) << "/dati/a.mdb"
            << "Checks management. Version 1,23  {platform}"
            << "Current database is: /dati/a.mdb";
        // A password never stands in Assegni.ini; were one there, it is not shown.
        QTest::newRow("a server")
            << int(AppState::Spanish) << QLocale(QLocale::Spanish, QLocale::Spain)
            << "postgresql://ufficio:segreta@db.ufficio:5432/assegni?sslmode=require&password=altra"
            << "Impresión de cheques. Versión 1,23  {platform}"
            << "Base de datos en uso: postgresql://ufficio@db.ufficio:5432/assegni?sslmode=require";
    }
    void textNamesVersionAndArchive()
    {
        QFETCH(int, language);
        QFETCH(QLocale, locale);
        QFETCH(QString, archive);
        QFETCH(QString, versionLine);
        QFETCH(QString, lastLine);
        AppState::linguaCorrente = static_cast<qint16>(language);
        AppState::databasePath = archive;
        QLocale::setDefault(locale);
        // The platform it runs on, and its word size, not the one of 1997.
        versionLine.replace(u"{platform}"_s,
                            u"(%1 bit - %2)"_s.arg(sizeof(void *) * 8).arg(QSysInfo::prettyProductName()));
        const QStringList lines = frmInformazioniSu::aboutText().split(u'\n');
        QLocale::setDefault(QLocale(QLocale::Italian, QLocale::Italy));
        QCOMPARE(lines.size(), 8);
        QVERIFY(!lines[0].isEmpty() && !lines[3].isEmpty());
        QCOMPARE(lines[4], QString());
        QCOMPARE(lines[5], versionLine);
        QCOMPARE(lines[6], QString());
        QCOMPARE(lines[7], lastLine);
    }

    void menuEntriesOfTheMainWindow()
    {
        MainWindowOnArchive c;
        c.main.load();
        c.main.show();
        bool opened = false;
        whenDialogOpens("frmInformazioniSu", [&](QWidget *d) {
            opened = true;
            QCOMPARE(d->windowTitle(), QStringLiteral("Informazioni su"));
            QVERIFY(control<QLabel>(d, "lblInformazioni")->text().endsWith(c.archive.path()));
            control<QPushButton>(d, "cmdOK")->click();
        });
        choose(c.main, "mnuAbout");
        QVERIFY(opened);

        c.prompt.expectHelp(QStringLiteral("marvo_it.hlp"), 3, 0);
        choose(c.main, "mnuManuale");
        c.prompt.expectSetupPrinter();
        choose(c.main, "mnuFileImpostaStampante");
        AppState::linguaCorrente = AppState::Spanish;
        c.prompt.expectHelp(QStringLiteral("marvo_es.hlp"), 3, 0);
        choose(c.main, "mnuManuale");
    }
};

ASSEGNI_TEST_MAIN(TestAbout)
#include "tst_about.moc"
