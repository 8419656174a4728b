#include "support/TestServer.h"

#include "archive/Schema.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QUrl>
#include <QUrlQuery>

using namespace Qt::StringLiterals;

namespace {

QString serverDir()
{
    return qEnvironmentVariable("ASSEGNI_TEST_SERVER");
}

// A file the server's script wrote, first line; the run stops when it is missing:
// the server did not start.
QString serverFile(const QString &name)
{
    QFile f(QDir(serverDir()).filePath(name));
    if (!f.open(QIODevice::ReadOnly))
        qFatal("no %s in the test server's folder %s: did scripts/pg-server start it?", qPrintable(name),
               qPrintable(serverDir()));
    return QString::fromUtf8(f.readLine()).trimmed();
}

// One connection of the tests' own to the maintenance database, for what the
// program never does: making and dropping whole databases.
class AdminConnection {
public:
    AdminConnection()
        : name_(u"assegni-test-admin-%1"_s.arg(counter().fetchAndAddRelaxed(1)))
    {
        const QUrl uri(TestServer::adminUri());
        db_ = QSqlDatabase::addDatabase(u"QPSQL"_s, name_);
        db_.setHostName(uri.host());
        db_.setPort(uri.port(5432));
        db_.setUserName(uri.userName());
        db_.setDatabaseName(uri.path().mid(1));
        QStringList options;
        for (const auto &[key, value] : QUrlQuery(uri).queryItems(QUrl::FullyDecoded))
            options.append(key + u'=' + value);
        db_.setConnectOptions(options.join(u';'));
        if (!db_.open())
            qFatal("cannot reach the test server: %s", qPrintable(db_.lastError().text()));
        run(u"SET client_min_messages TO warning"_s); // no notice of a database not there to drop
    }
    ~AdminConnection()
    {
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
    AdminConnection(const AdminConnection &) = delete;
    AdminConnection &operator=(const AdminConnection &) = delete;

    // Statements about whole databases cannot be prepared: run as they are.
    void run(const QString &sql)
    {
        QSqlQuery q(db_);
        if (!q.exec(sql))
            qFatal("the test server refused %s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    }

private:
    static QAtomicInt &counter()
    {
        static QAtomicInt c;
        return c;
    }
    QString name_;
    QSqlDatabase db_;
};

// The archive's own names: those of the three tables, of the scans' table, and
// of their columns.
const QSet<QString> &archiveNames()
{
    static const QSet<QString> names = [] {
        QSet<QString> out;
        for (const QString &table : {u"TipiAssegni"_s, u"Elenchi"_s, u"DettaglioElenco"_s}) {
            out.insert(table);
            for (const QString &c : Schema::columns(table))
                out.insert(c);
        }
        out.insert(u"ImmaginiModuli"_s);
        for (const char *c : {"Modulo", "Immagine", "Formato", "LarghezzaMm"})
            out.insert(QString::fromLatin1(c));
        out.insert(u"FileImportati"_s);
        for (const char *c : {"NomeFile", "Dimensione", "Impronta", "Righe", "ImportatoIl"})
            out.insert(QString::fromLatin1(c));
        return out;
    }();
    return names;
}

bool isWordStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isWordPart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

} // namespace

namespace TestServer {

bool active()
{
    return !serverDir().isEmpty();
}

void prepareProcess()
{
    if (!active())
        return;
    // The folder as given may be relative to where ctest started the test.
    const QString dir = QDir(serverDir()).absolutePath();
    qputenv("ASSEGNI_TEST_SERVER", QFile::encodeName(dir));
    qputenv("PGPASSFILE", QFile::encodeName(QDir(dir).filePath(u"pgpass"_s)));
    // Nothing of the machine's own libpq settings reaches the tests.
    for (const char *name : {"PGPASSWORD", "PGSERVICE", "PGSERVICEFILE", "PGHOST", "PGPORT", "PGUSER", "PGDATABASE"})
        qunsetenv(name);
}

QString adminUri()
{
    return serverFile(u"uri"_s);
}

QString uriOf(const QString &database)
{
    QUrl uri(adminUri());
    uri.setPath(u'/' + database);
    return uri.toString();
}

QString createDatabase()
{
    static QAtomicInt counter;
    const QString name =
        u"assegni_test_%1_%2"_s.arg(QCoreApplication::applicationPid()).arg(counter.fetchAndAddRelaxed(1));
    AdminConnection admin;
    // A database left by an earlier process of the same number goes first.
    admin.run(u"DROP DATABASE IF EXISTS %1 WITH (FORCE)"_s.arg(name));
    admin.run(u"CREATE DATABASE %1 ENCODING 'UTF8'"_s.arg(name));
    return name;
}

void dropDatabase(const QString &database)
{
    AdminConnection admin;
    admin.run(u"DROP DATABASE IF EXISTS %1 WITH (FORCE)"_s.arg(database));
}

QString askUser()
{
    return serverFile(u"ask-user"_s);
}

QString askPassword()
{
    return serverFile(u"ask-password"_s);
}

QString forArchive(const QString &sql)
{
    return active() ? quoteArchiveNames(sql) : sql;
}

QString quoteArchiveNames(const QString &sql)
{
    QString out;
    out.reserve(sql.size() + 32);
    const qsizetype n = sql.size();
    // Literals and quoted names are copied whole.
    for (qsizetype i = 0; i < n;) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) { // a doubled quote stands for itself
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            j = qMin(j + 1, n);
            out += QStringView(sql).sliced(i, j - i);
            i = j;
        } else if (isWordStart(c) || c.isDigit()) {
            qsizetype j = i + 1;
            while (j < n && isWordPart(sql[j]))
                ++j;
            const QString word = sql.sliced(i, j - i);
            if (isWordStart(c) && archiveNames().contains(word))
                out += u'"' + word + u'"';
            else if (word == u"quote"_s && j < n && sql[j] == u'(')
                out += u"quote_nullable"_s; // SQLite's literal of a value, NULL as the word
            else
                out += word;
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

} // namespace TestServer
