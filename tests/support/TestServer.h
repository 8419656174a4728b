#pragma once

#include <QString>
#include <QTest>

// The tests' PostgreSQL server (scripts/pg-server), when ASSEGNI_TEST_SERVER
// names its folder: the archive tests then run with every TempArchive a
// database of its own on that server instead of a file.
namespace TestServer {

// Whether this run is against the server.
bool active();

// At the start of a test executable: libpq is to find the password in the
// server's password file, as a desk's program finds its own.
void prepareProcess();

// The URI of the server's maintenance database, without password.
QString adminUri();
// The URI of `database` on the server, without password.
QString uriOf(const QString &database);

// Makes an empty database of a new name; its name. Drops one, closing every
// connection to it.
QString createDatabase();
void dropDatabase(const QString &database);

// A role that no password file knows, and its password.
QString askUser();
QString askPassword();

// The statement as PostgreSQL is to read what SQLite reads in it: the
// archive's tables and columns, written unquoted, keep their letter case, and
// SQLite's quote() is PostgreSQL's quote_nullable().
QString quoteArchiveNames(const QString &sql);
// The same, in a run against the server only: a test's own statement on the
// archive in use.
QString forArchive(const QString &sql);

} // namespace TestServer

// For a case about a server's connection: skipped on an archive file.
// For a case about the archive file itself (its bytes, pages, SQLite's own
// catalogue and functions): skipped in a run against the server.
#define SERVER_ARCHIVE_ONLY(why)                                                                                       \
    do {                                                                                                               \
        if (!TestServer::active())                                                                                     \
            QSKIP("server archive only: " why);                                                                        \
    } while (false)

#define FILE_ARCHIVE_ONLY(why)                                                                                         \
    do {                                                                                                               \
        if (TestServer::active())                                                                                      \
            QSKIP("file archive only: " why);                                                                          \
    } while (false)
