#include "shell/ArchiveLocation.h"
#include "support/TestMain.h"

using namespace Qt::StringLiterals;
using ArchiveLocation::ServerAddress;

class TestArchiveLocation : public QObject {
    Q_OBJECT
private Q_SLOTS:
    // What is shown and stored never carries a password, wherever the URI put it.
    void shownWithoutPassword_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("shown");
        QTest::newRow("file") << u"/home/ufficio/Assegni.mdb"_s << u"/home/ufficio/Assegni.mdb"_s;
        QTest::newRow("file like a URI") << u"postgresql.mdb"_s << u"postgresql.mdb"_s;
        QTest::newRow("no password") << u"postgresql://ufficio@db:5432/assegni"_s
                                     << u"postgresql://ufficio@db:5432/assegni"_s;
        QTest::newRow("in the user part")
            << u"postgresql://ufficio:segreta@db:5432/assegni"_s << u"postgresql://ufficio@db:5432/assegni"_s;
        QTest::newRow("with an @ of its own")
            << u"postgres://ufficio:se@greta@db/assegni"_s << u"postgres://ufficio@db/assegni"_s;
        QTest::newRow("empty") << u"postgresql://ufficio:@db/assegni"_s << u"postgresql://ufficio@db/assegni"_s;
        QTest::newRow("as a parameter") << u"postgresql://db/assegni?sslmode=require&password=x&connect_timeout=5"_s
                                        << u"postgresql://db/assegni?sslmode=require&connect_timeout=5"_s;
        QTest::newRow("only parameter") << u"postgresql://db/assegni?password=x"_s << u"postgresql://db/assegni"_s;
        QTest::newRow("encoded key") << u"postgresql://db/a?pass%77ord=x"_s << u"postgresql://db/a"_s;
        QTest::newRow("scheme in capitals") << u"PostgreSQL://u:p@db"_s << u"PostgreSQL://u@db"_s;
        // Every form libpq's URI parser takes a password in.
        QTest::newRow("a slash in it") << u"postgresql://assegni:Se/cret1@db:5432/assegni"_s
                                       << u"postgresql://assegni@db:5432/assegni"_s;
        QTest::newRow("a question mark in it")
            << u"postgresql://assegni:Se?cret1@db/assegni"_s << u"postgresql://assegni@db/assegni"_s;
        QTest::newRow("a slash and a question mark") << u"postgresql://assegni:S/e?c=1@db/assegni?sslmode=require"_s
                                                     << u"postgresql://assegni@db/assegni?sslmode=require"_s;
        QTest::newRow("percent-encoded") << u"postgresql://assegni:Se%2Fcr%40t@db/assegni"_s
                                         << u"postgresql://assegni@db/assegni"_s;
        QTest::newRow("a colon in it") << u"postgresql://assegni:a:b@db/assegni"_s
                                       << u"postgresql://assegni@db/assegni"_s;
        QTest::newRow("no user") << u"postgresql://:segreta@db/assegni"_s << u"postgresql://@db/assegni"_s;
        QTest::newRow("several hosts") << u"postgresql://u:segreta@db1:5432,db2:5433/assegni"_s
                                       << u"postgresql://u@db1:5432,db2:5433/assegni"_s;
        QTest::newRow("several hosts, a slash in it")
            << u"postgresql://u:se/greta@db1,[::1]:5433/assegni"_s << u"postgresql://u@db1,[::1]:5433/assegni"_s;
        QTest::newRow("key in capitals") << u"postgresql://db/assegni?PASSWORD=segreta"_s
                                         << u"postgresql://db/assegni"_s;
        QTest::newRow("key in mixed case, encoded")
            << u"postgresql://db/a?sslmode=require&PassWor%64=x"_s << u"postgresql://db/a?sslmode=require"_s;
        QTest::newRow("the key's password")
            << u"postgresql://db/a?sslpassword=x&sslmode=verify-full"_s << u"postgresql://db/a?sslmode=verify-full"_s;
        QTest::newRow("value with an ampersand, encoded")
            << u"postgresql://db/a?password=a%26b&connect_timeout=5"_s << u"postgresql://db/a?connect_timeout=5"_s;
        QTest::newRow("both places") << u"postgresql://u:uno@db/a?password=due"_s << u"postgresql://u@db/a"_s;
    }
    void shownWithoutPassword()
    {
        QFETCH(QString, location);
        QFETCH(QString, shown);
        QCOMPARE(ArchiveLocation::shown(location), shown);
        QCOMPARE(ArchiveLocation::isServer(location), shown.contains(u"://"_s));
    }

    void partsAndConnectionString_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<QString>("password"); // "-" for none
        QTest::addColumn<QString>("connection");
        QTest::newRow("all parts") << u"postgresql://ufficio:s%20x@db.example:5433/cassa"_s << u"s x"_s
                                   << u"host='db.example' port='5433' dbname='cassa' user='ufficio'"_s;
        QTest::newRow("defaults") << u"postgresql://"_s << u"-"_s << QString();
        QTest::newRow("IPv6") << u"postgresql://[::1]:5432/a"_s << u"-"_s << u"host='::1' port='5432' dbname='a'"_s;
        QTest::newRow("several hosts") << u"postgresql://a:1,b/x"_s << u"-"_s << u"host='a,b' port='1,' dbname='x'"_s;
        QTest::newRow("socket folder") << u"postgresql://%2Fvar%2Frun%2Fpostgresql/x"_s << u"-"_s
                                       << u"host='/var/run/postgresql' dbname='x'"_s;
        QTest::newRow("parameters") << u"postgresql:///x?host=/tmp&sslmode=require&password=p"_s << u"p"_s
                                    << u"dbname='x' host='/tmp' sslmode='require'"_s;
        // Quotes and backslashes in a value cannot end it early.
        QTest::newRow("quoted") << u"postgresql://h/it%27s%5C?application_name=a%27%20b"_s << u"-"_s
                                << u"host='h' dbname='it\\'s\\\\' application_name='a\\' b'"_s;
        QTest::newRow("accents") << u"postgresql://h/cass%C3%A0"_s << u"-"_s << u"host='h' dbname='cassà'"_s;
        // The password where libpq reads it, and never among the parameters.
        QTest::newRow("a question mark and an @ in the password")
            << u"postgresql://u:Se?c@t@db/a"_s << u"Se?c@t"_s << u"host='db' dbname='a' user='u'"_s;
        QTest::newRow("password key in capitals") << u"postgresql://db/a?PASSWORD=segreta&sslmode=require"_s
                                                  << u"segreta"_s << u"host='db' dbname='a' sslmode='require'"_s;
    }
    void partsAndConnectionString()
    {
        QFETCH(QString, location);
        QFETCH(QString, password);
        QFETCH(QString, connection);
        const std::optional<ServerAddress> a = ArchiveLocation::parseServer(location);
        QVERIFY(a);
        QCOMPARE(a->password.value_or(u"-"_s), password);
        QCOMPARE(a->connectionString(), std::optional<QString>(connection));
    }

    // What libpq would not read as meant, or the driver would not pass whole, is refused.
    void refused_data()
    {
        QTest::addColumn<QString>("location");
        QTest::addColumn<bool>("parsed");
        QTest::newRow("a file") << u"/tmp/a.mdb"_s << false;
        QTest::newRow("port not a number") << u"postgresql://h:54x/a"_s << false;
        QTest::newRow("open bracket") << u"postgresql://[::1/a"_s << false;
        QTest::newRow("text after bracket") << u"postgresql://[::1]x/a"_s << false;
        QTest::newRow("parameter without value") << u"postgresql://h/a?sslmode"_s << false;
        QTest::newRow("semicolon") << u"postgresql://h/a%3Bb"_s << true;
        QTest::newRow("keyword with a blank") << u"postgresql://h/a?ssl%20mode=x"_s << true;
        QTest::newRow("keyword smuggling a second") << u"postgresql://h/a?x%3D1%20sslmode=disable"_s << true;
    }
    void refused()
    {
        QFETCH(QString, location);
        QFETCH(bool, parsed);
        const std::optional<ServerAddress> a = ArchiveLocation::parseServer(location);
        QCOMPARE(a.has_value(), parsed);
        if (a)
            QVERIFY(!a->connectionString());
    }
};

ASSEGNI_TEST_MAIN(TestArchiveLocation)
#include "tst_archivelocation.moc"
