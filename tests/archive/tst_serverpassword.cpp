#include "archive/ArchiveConnection.h"
#include "support/ScriptedPrompt.h"
#include "support/TempArchive.h"
#include "support/TestMain.h"
#include "support/TestServer.h"

#include <QSqlQuery>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace {

// The archive's URI for the role that no password file knows.
QString asAskUser(const TempArchive &a)
{
    QUrl uri(a.path());
    uri.setUserName(TestServer::askUser());
    return uri.toString();
}

bool opens(const QString &uri)
{
    ArchiveConnection archive(uri);
    return archive.isOpen();
}

} // namespace

// A server archive whose password libpq finds nowhere: the program asks for it,
// once a session while it works, and keeps it nowhere but in memory.
class TestServerPassword : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init() { Archive::forgetPasswords(); }
    void cleanup() { Archive::forgetPasswords(); }

    void aKnownPasswordIsNeverAsked()
    {
        TempArchive a;
        ScriptedPrompt prompt; // any question fails
        QVERIFY(opens(a.path()));
    }

    void theRightPasswordIsAskedOnceASession()
    {
        TempArchive a;
        const QString uri = asAskUser(a);
        ScriptedPrompt prompt;
        prompt.expectPassword(uri, TestServer::askPassword());
        QVERIFY(opens(uri));
        QCOMPARE(prompt.pendingCount(), 0);
        QVERIFY(opens(uri)); // no second question
        {
            ArchiveConnection archive(uri);
            QSqlQuery q = archive.query();
            QVERIFY(archive.exec(q, u"SELECT current_user"_s) && q.next());
            QCOMPARE(q.value(0).toString(), TestServer::askUser());
        }
        Archive::forgetPasswords();
        prompt.expectPassword(uri, TestServer::askPassword());
        QVERIFY(opens(uri));
    }

    // A wrong password opens nothing, is not kept, and is not in the message.
    void aWrongPasswordIsNotKept()
    {
        TempArchive a;
        const QString uri = asAskUser(a);
        const QString wrong = u"sbagliata-%1"_s.arg(TestServer::askPassword());
        ScriptedPrompt prompt;
        prompt.expectPassword(uri, wrong);
        {
            ArchiveConnection archive(uri);
            QVERIFY(!archive.isOpen());
            QVERIFY(!archive.errorText().isEmpty());
            QVERIFY(!archive.errorText().contains(wrong));
        }
        prompt.expectPassword(uri, TestServer::askPassword());
        QVERIFY(opens(uri));
        QCOMPARE(prompt.pendingCount(), 0);
    }

    void noPasswordGivenOpensNothing()
    {
        TempArchive a;
        const QString uri = asAskUser(a);
        ScriptedPrompt prompt;
        prompt.expectPassword(uri, std::nullopt);
        QVERIFY(!opens(uri));
        prompt.expectPassword(uri, std::nullopt); // asked again next time
        QVERIFY(!opens(uri));
    }

    // Each role has its own password: the one typed for one is not tried for another.
    void thePasswordBelongsToItsArchive()
    {
        TempArchive a;
        TempArchive b;
        ScriptedPrompt prompt;
        prompt.expectPassword(asAskUser(a), TestServer::askPassword());
        QVERIFY(opens(asAskUser(a)));
        prompt.expectPassword(asAskUser(b), std::nullopt);
        QVERIFY(!opens(asAskUser(b)));
    }
};

ASSEGNI_TEST_MAIN(TestServerPassword)
#include "tst_serverpassword.moc"
