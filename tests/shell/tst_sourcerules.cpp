#include "support/TestMain.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <functional>

namespace {

struct Source {
    QString path;
    QString text;
};

// Every source file of a window: those under a ui/ folder of src/.
QList<Source> windowSources()
{
    const QString root = QStringLiteral(ASSEGNI_SOURCE_DIR "/src/");
    QList<Source> out;
    QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        if (!path.mid(root.size()).contains(QStringLiteral("/ui/")))
            continue;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            qFatal("%s cannot be read", qPrintable(path));
        out.append({path, QString::fromUtf8(f.readAll())});
    }
    return out;
}

} // namespace

// Rules of the source tree: every dialog answerable by the tests and the
// command line, and includes that follow the rooms of the tree.
class TestSourceRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dialogsGoThroughThePrompt()
    {
        const QRegularExpression direct(
            QStringLiteral(R"(QMessageBox::(information|warning|critical|question|about)|QFileDialog::get|)"
                           R"(new QPrintDialog|QPrintDialog\s+[a-z]|QApplication::setOverrideCursor\(Qt::WaitCursor)"));
        QDirIterator it(QStringLiteral(ASSEGNI_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        int scanned = 0;
        while (it.hasNext()) {
            const QString path = it.next();
            ++scanned;
            if (path.endsWith(QStringLiteral("/app/ui/GuiPrompt.cpp")))
                continue;
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString source = QString::fromUtf8(f.readAll());
            const auto m = direct.match(source);
            QVERIFY2(!m.hasMatch(),
                     qPrintable(QStringLiteral("%1 calls %2 outside the prompt").arg(path, m.captured())));
        }
        QVERIFY(scanned > 20);
    }

    // A window writes to the archive only through its subsystem's operations,
    // each one transaction in core: no window opens a transaction of its own or
    // calls a store's write.
    void windowsWriteThroughOperations()
    {
        const QRegularExpression write(
            QStringLiteral(R"(\bArchiveTransaction\b|\b\w+Store::(insert|update|rename|remove|write|store|copy|)"
                           R"(append|close|delete|replace|set)\w*\s*\()"));
        const QList<Source> windows = windowSources();
        QVERIFY(windows.size() > 20);
        for (const Source &w : windows) {
            const auto m = write.match(w.text);
            QVERIFY2(!m.hasMatch(), qPrintable(QStringLiteral("%1 writes with %2").arg(w.path, m.captured())));
        }
    }

    // A window takes its widths from the font (FontSizes, a size hint), never a
    // number of pixels: a larger font or a longer caption would not fit in it.
    void widthsComeFromTheFont()
    {
        const QRegularExpression fixed(QStringLiteral(
            R"(\b(setFixedWidth|setMinimumWidth|setMaximumWidth|setFixedSize|setMinimumSize|resize)\(\s*\d+\s*[,)])"));
        const QList<Source> windows = windowSources();
        QVERIFY(windows.size() > 20);
        for (const Source &w : windows) {
            const auto m = fixed.match(w.text);
            QVERIFY2(!m.hasMatch(), qPrintable(QStringLiteral("%1 gives pixels: %2").arg(w.path, m.captured())));
        }
    }

    // A text is asked for by its name, so that a reader sees what the message
    // says: Texts::get(Text::CodiceInesistente), never the bare number of its row.
    void textsAreReadByName()
    {
        const QRegularExpression byNumber(QStringLiteral(R"(Texts::get\(\s*\d)"));
        int scanned = 0;
        for (const char *folder : {"src", "tests", "bench", "fuzz"}) {
            QDirIterator it(QStringLiteral(ASSEGNI_SOURCE_DIR "/") + QLatin1String(folder),
                            {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                            QDirIterator::Subdirectories);
            while (it.hasNext()) {
                const QString path = it.next();
                ++scanned;
                QFile f(path);
                QVERIFY(f.open(QIODevice::ReadOnly));
                const auto m = byNumber.match(QString::fromUtf8(f.readAll()));
                QVERIFY2(!m.hasMatch(),
                         qPrintable(QStringLiteral("%1 reads a text by its number: %2").arg(path, m.captured())));
            }
        }
        QVERIFY(scanned > 100);
    }

    // The shell is the foundation and includes no other subsystem; the core of
    // a subsystem includes no window; the subsystems include each other
    // without a cycle, so that each can be understood from the ones below it.
    void includesRunDownward()
    {
        const QString root = QStringLiteral(ASSEGNI_SOURCE_DIR "/src/");
        const QRegularExpression include(QStringLiteral("^#include \"(\\w+)/(ui/)?"),
                                         QRegularExpression::MultilineOption);
        QMap<QString, QSet<QString>> uses; // subsystem -> the subsystems it includes
        QDirIterator it(root, {QStringLiteral("*.cpp"), QStringLiteral("*.h")}, QDir::Files,
                        QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            const QString relative = path.mid(root.size());
            const QString room = relative.section(u'/', 0, 0);
            const bool isWindow = relative.section(u'/', 1, 1) == QStringLiteral("ui");
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString source = QString::fromUtf8(f.readAll());
            for (auto m = include.globalMatch(source); m.hasNext();) { // each include line of the file
                const auto match = m.next();
                const QString used = match.captured(1);
                const bool usesWindow = !match.captured(2).isEmpty();
                const QString where = QStringLiteral("%1 includes %2").arg(relative, match.captured(0));
                if (room == QStringLiteral("shell"))
                    QVERIFY2(used == QStringLiteral("shell"), qPrintable(where));
                // The command line prints on printer queues through Qt's printer
                // support, which lives beside the windows; it includes no window.
                const QString header =
                    source.mid(match.capturedEnd(), source.indexOf(u'"', match.capturedEnd()) - match.capturedEnd());
                const bool printerSupport = room == QStringLiteral("cli") && used == QStringLiteral("printing") &&
                                            header == QStringLiteral("PrinterPrintDevice.h");
                if (!isWindow && room != QStringLiteral("app") && !printerSupport)
                    QVERIFY2(!usesWindow, qPrintable(where));
                if (used != room)
                    uses[room].insert(used);
            }
        }
        QVERIFY(uses.contains(QStringLiteral("app")));

        // Depth-first search for a cycle over the few subsystems; gives the
        // first cycle found, or nothing.
        QMap<QString, int> state; // 1 on the current path, 2 done
        QStringList path;
        std::function<QString(const QString &)> cycleFrom = [&](const QString &room) -> QString {
            state[room] = 1;
            path.append(room);
            for (const QString &next : uses.value(room)) {
                if (state.value(next) == 1)
                    return path.join(QStringLiteral(" -> ")) + QStringLiteral(" -> ") + next;
                if (state.value(next) == 0)
                    if (const QString cycle = cycleFrom(next); !cycle.isEmpty())
                        return cycle;
            }
            path.removeLast();
            state[room] = 2;
            return {};
        };
        for (auto r = uses.cbegin(); r != uses.cend(); ++r)
            if (state.value(r.key()) == 0)
                QCOMPARE(cycleFrom(r.key()), QString());
    }
};

ASSEGNI_TEST_MAIN(TestSourceRules)
#include "tst_sourcerules.moc"
