/*
 * Runs a private CUPS scheduler for print tests, with its settings, spool, logs and socket in a
 * temporary folder. start() lays out the folders, writes the configuration, launches cupsd, waits
 * for its socket and adds the queues with lpadmin. The queues print through a small backend script
 * that puts each job's data, title and options into files under out/, where jobs() and
 * waitForJobs() pick them up. The socket's address() ties it together: the server listens there,
 * and run() and useInThisProcess() point CUPS clients to it.
 */
#include "support/CupsServer.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>
#include <csignal>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

using namespace Qt::StringLiterals;

namespace {

const QStringList SystemFolders{u"/usr/sbin"_s, u"/usr/bin"_s, u"/sbin"_s, u"/bin"_s};

// The search path comes first, then the system folders: cupsd and lpadmin often live in an sbin
// folder that an ordinary user's path leaves out. Empty when neither has it.
QString program(const QString &name)
{
    QString found = QStandardPaths::findExecutable(name);
    if (found.isEmpty())
        found = QStandardPaths::findExecutable(name, SystemFolders);
    return found;
}

// Where CUPS keeps its filters and helper programs.
QString cupsServerBin()
{
    for (const QString &dir : {u"/usr/lib/cups"_s, u"/usr/libexec/cups"_s})
        if (QFileInfo(dir + u"/filter"_s).isDir())
            return dir;
    return {};
}

// Whether a server takes connections on the local socket.
bool answers(const QString &socketPath)
{
    const QByteArray path = socketPath.toLocal8Bit();
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The path must leave room for a closing zero, which the zeroed address supplies. One that is
    // too long counts as no answer instead of being cut to another name.
    if (path.size() >= qsizetype(sizeof address.sun_path))
        return false;
    std::copy(path.cbegin(), path.cend(), address.sun_path);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
    if (fd < 0)
        return false;
    // The connection is a mere probe and is closed at once; it is refused as long as nobody
    // listens.
    const bool connected = ::connect(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address) == 0;
    ::close(fd);
    return connected;
}

const QString VirtualPdfPpd = u"/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd"_s;

// start() makes an output folder for each name here, and forgetJobs() empties them: a queue added
// with lpadmin needs its entry too.
const QList<QLatin1StringView> Queues{QLatin1StringView(CupsServer::Generic), QLatin1StringView(CupsServer::VirtualPdf),
                                      QLatin1StringView(CupsServer::LimitedCustom),
                                      QLatin1StringView(CupsServer::UnsaidLargest)};

// The virtual PDF printer's driver with other limits on its custom sizes:
// `largest` replaces the lines of its largest size ("" drops them), and the
// widths and heights a custom size may have go up to the two given ("0":
// unsaid).
bool writeVirtualPdfPpd(const QString &path, const QString &largest, const QString &customWidth,
                        const QString &customHeight)
{
    QFile source(VirtualPdfPpd);
    if (!source.open(QIODevice::ReadOnly))
        return false;
    // Latin-1 turns each byte into one character and back, so the parts of the driver left alone
    // come out unchanged.
    QString ppd = QString::fromLatin1(source.readAll());
    // The width line is dropped and `largest` takes the place of the height line, so it has to
    // bring both lines itself if a largest size is to be stated. The texts must match the driver's
    // to the letter: replace() leaves the file as it was where they do not occur.
    ppd.replace(u"*MaxMediaWidth: 100000\n"_s, QString())
        .replace(u"*MaxMediaHeight: 100000\n"_s, largest)
        .replace(u"Width: 1 points 36 100000"_s, u"Width: 1 points 36 "_s + customWidth)
        .replace(u"Height: 2 points 36 100000"_s, u"Height: 2 points 36 "_s + customHeight);
    QFile target(path);
    return target.open(QIODevice::WriteOnly) && target.write(ppd.toLatin1()) > 0;
}

// Empty permissions leave the file with those the system gave it.
bool writeFile(const QString &path, const QString &text, QFileDevice::Permissions permissions = {})
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(text.toUtf8()) < 0)
        return false;
    file.close();
    return !permissions || file.setPermissions(permissions);
}

// The printer of both queues: each job's data, name and options into files
// of its own, named after the job (the data last, whole, by a rename).
const char *Backend = R"sh(#!/bin/sh
if [ $# -eq 0 ]; then echo 'file tofile "Unknown" "Each job to a file of its own"'; exit 0; fi
out="${DEVICE_URI#tofile:}/job-$(printf %06d "$1")"
printf '%s\n' "$3" > "$out.title"
printf '%s\n' "$5" > "$out.options"
if [ -n "$6" ]; then cat "$6" > "$out.part"; else cat > "$out.part"; fi || exit 1
chmod 644 "$out.title" "$out.options" "$out.part"
mv "$out.part" "$out.ps"
)sh";

} // namespace

// Looks for the scheduler alone; whether its filters and the virtual PDF driver are there is found
// out by start().
bool CupsServer::installed()
{
    return !program(u"cupsd"_s).isEmpty();
}

CupsServer::CupsServer(const QString &defaultQueue)
    // A short path: the socket's name must fit the system's limit.
    : dir_(u"/tmp/assegni-cups-XXXXXX"_s)
{
    // Failure does not throw: it shows in error_. The general text is for steps that return false
    // without a reason, such as a configuration file that cannot be written.
    if (!start(defaultQueue) && error_.isEmpty())
        error_ = u"the print server did not start"_s;
}

CupsServer::~CupsServer()
{
    if (cupsd_ && cupsd_->state() != QProcess::NotRunning) {
        // Asked to end first, so that the scheduler can stop its own children; killed if it is
        // still there after five seconds.
        cupsd_->terminate();
        if (!cupsd_->waitForFinished(5000)) {
            cupsd_->kill();
            cupsd_->waitForFinished(5000);
        }
    }
}

QString CupsServer::address() const
{
    return dir_.filePath(u"cups.sock"_s);
}

void CupsServer::useInThisProcess() const
{
    // Changes the environment of the whole process, and of children started later. run() sets its
    // own, so start() does not depend on this call.
    qputenv("CUPS_SERVER", address().toUtf8());
    // Nothing of the user's own print settings.
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
}

bool CupsServer::run(const QString &name, const QStringList &args, int timeoutMs)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(u"CUPS_SERVER"_s, address());
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program(name), args);
    // Also true when the program could not be started, as nothing then finishes. Killing a process
    // that has already ended does nothing, so one path serves a timeout, a crash and an error
    // code.
    if (!p.waitForFinished(timeoutMs) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        p.kill();
        p.waitForFinished(1000);
        error_ = name + u' ' + args.join(u' ') + u": "_s + QString::fromLocal8Bit(p.readAll());
        return false;
    }
    return true;
}

bool CupsServer::start(const QString &defaultQueue)
{
    if (!dir_.isValid())
        return false;
    const QString root = dir_.path();
    const QString serverBin = cupsServerBin();
    if (serverBin.isEmpty() || !QFileInfo::exists(VirtualPdfPpd)) {
        error_ = u"cups is installed without its filters or printer-driver-cups-pdf"_s;
        return false;
    }
    // The scheduler runs filters as its own user when started as root: the
    // folders they use must be open to it.
    for (const QString &sub : {u"etc"_s, u"spool"_s, u"cache"_s, u"state"_s, u"tmp"_s, u"log"_s, u"bin/backend"_s})
        QDir(root).mkpath(sub);
    for (const QLatin1StringView queue : Queues)
        QDir(root).mkpath(u"out/"_s + queue);
    // Qt's permissions are hexadecimal digits for owner, current user, group and others: 0x7755 is
    // Unix 755 and 0x7777 is 777. A temporary folder starts out open to its owner alone, which
    // would shut the scheduler's user out of everything below.
    QFile::setPermissions(root, QFileDevice::Permissions(0x7755));
    QFile::setPermissions(root + u"/tmp"_s, QFileDevice::Permissions(0x7777));
    for (const QLatin1StringView queue : Queues)
        QFile::setPermissions(root + u"/out/"_s + queue, QFileDevice::Permissions(0x7777));
    // CUPS's own filters and helpers, and one printer of ours.
    const QStringList parts = QDir(serverBin).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // bin/ mirrors the system's helpers by links, except for the backends: that folder is a real
    // one, made above, to hold our script.
    for (const QString &part : parts)
        if (part != u"backend")
            QFile::link(serverBin + u'/' + part, root + u"/bin/"_s + part);
    // Owner only: the scheduler then runs it as the user it runs as itself.
    if (!writeFile(root + u"/bin/backend/tofile"_s, QString::fromLatin1(Backend),
                   QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
        return false;

    // The paths lie under the temporary folder, and the server listens on the local socket alone,
    // so it needs no rights over the system's own CUPS and does not clash with it. The policy lets
    // operations through without a password, which lpadmin needs in order to add queues
    // unattended.
    const bool written =
        writeFile(root + u"/etc/cups-files.conf"_s,
                  u"ServerRoot %1/etc\nRequestRoot %1/spool\nCacheDir %1/cache\nStateDir %1/state\n"
                  "TempDir %1/tmp\nServerBin %1/bin\nErrorLog %1/log/error_log\nAccessLog %1/log/access_log\n"
                  "PageLog %1/log/page_log\nPrintcap %1/state/printcap\n"_s.arg(root)) &&
        writeFile(root + u"/etc/cupsd.conf"_s,
                  u"Listen %1\nLogLevel info\nBrowsing Off\nBrowseLocalProtocols none\nWebInterface No\n"
                  "DefaultAuthType None\nJobRetryLimit 0\n"
                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                  "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n</Policy>\n"_s.arg(address()));
    if (!written)
        return false;

    cupsd_ = std::make_unique<QProcess>();
    cupsd_->setProcessChannelMode(QProcess::MergedChannels);
    // The server goes with the test, however the test ends.
    cupsd_->setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGTERM); });
    // -f keeps cupsd in the foreground, so the process held here is the server itself: its state,
    // terminate() and the signal on the parent's death would otherwise concern a launcher that is
    // soon gone. That signal follows the thread that started the server, so the thread must live
    // as long as the server is needed.
    cupsd_->start(program(u"cupsd"_s),
                  {u"-f"_s, u"-c"_s, root + u"/etc/cupsd.conf"_s, u"-s"_s, root + u"/etc/cups-files.conf"_s});
    // This says that the program runs, not that it listens; the loop below waits for that.
    if (!cupsd_->waitForStarted(10000)) {
        error_ = u"cupsd did not start: "_s + cupsd_->errorString();
        return false;
    }
    // Ready once its socket takes a connection.
    const QDeadlineTimer deadline(20000);
    for (;;) {
        if (answers(address()))
            break;
        // A server that has ended, say over its configuration, is reported at once rather than
        // after the full 20 seconds, with its output and its log.
        if (cupsd_->state() == QProcess::NotRunning || deadline.hasExpired()) {
            QFile log(root + u"/log/error_log"_s);
            log.open(QIODevice::ReadOnly);
            error_ = u"cupsd did not come up: "_s + QString::fromLocal8Bit(cupsd_->readAll() + log.readAll());
            return false;
        }
        QThread::msleep(50);
    }
    // A job the printer fails is dropped at once, never held for a retry.
    const QStringList common{u"-E"_s, u"-o"_s, u"printer-error-policy=abort-job"_s};
    // The first step that fails ends the chain, and a failing lpadmin leaves its reason in error_.
    // -E must come after -p, where it means enabling the queue and accepting jobs; before it,
    // lpadmin reads it as a wish for encryption. That is why the common options are appended last.
    // The default queue is set at the end, when it exists.
    return run(u"lpadmin"_s, QStringList{u"-p"_s, QLatin1StringView(Generic), u"-v"_s,
                                         u"tofile:%1/out/%2"_s.arg(root, QLatin1StringView(Generic)), u"-m"_s,
                                         u"drv:///sample.drv/generic.ppd"_s} +
                                 common) &&
           run(u"lpadmin"_s,
               QStringList{u"-p"_s, QLatin1StringView(VirtualPdf), u"-v"_s,
                           u"tofile:%1/out/%2"_s.arg(root, QLatin1StringView(VirtualPdf)), u"-P"_s, VirtualPdfPpd} +
                   common) &&
           // Custom sizes up to 612 x 1009 points (216 x 356 mm), as many
           // office lasers take them.
           writeVirtualPdfPpd(root + u"/limited.ppd"_s, u"*MaxMediaWidth: 612\n*MaxMediaHeight: 1009\n"_s, u"612"_s,
                              u"1009"_s) &&
           run(u"lpadmin"_s, QStringList{u"-p"_s, QLatin1StringView(LimitedCustom), u"-v"_s,
                                         u"tofile:%1/out/%2"_s.arg(root, QLatin1StringView(LimitedCustom)), u"-P"_s,
                                         root + u"/limited.ppd"_s} +
                                 common) &&
           writeVirtualPdfPpd(root + u"/unsaid.ppd"_s, QString(), u"0"_s, u"0"_s) &&
           run(u"lpadmin"_s, QStringList{u"-p"_s, QLatin1StringView(UnsaidLargest), u"-v"_s,
                                         u"tofile:%1/out/%2"_s.arg(root, QLatin1StringView(UnsaidLargest)), u"-P"_s,
                                         root + u"/unsaid.ppd"_s} +
                                 common) &&
           run(u"lpadmin"_s, {u"-d"_s, defaultQueue});
}

// The backend renames a job's data to .ps as its last step, so a job found here is complete, its
// title and options included.
QList<CupsServer::Job> CupsServer::jobs(const QString &queue) const
{
    const QDir out(dir_.filePath(u"out/"_s + queue));
    QList<Job> found;
    // Sorted by name, which is the job number with leading zeros.
    const QStringList names = out.entryList({u"job-*.ps"_s}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        // For "job-000012.ps" the base is ".../job-000012" and the number, six digits from the
        // fifth character on, is 12.
        const QString base = out.filePath(name.chopped(3));
        // A file that cannot be read gives an empty text. Trimming drops the newline the backend
        // adds.
        const auto read = [](const QString &path) {
            QFile f(path);
            f.open(QIODevice::ReadOnly);
            return QString::fromUtf8(f.readAll()).trimmed();
        };
        found.append(
            {name.mid(4, 6).toInt(), read(base + u".title"_s), read(base + u".options"_s), out.filePath(name)});
    }
    return found;
}

// On a timeout it returns what has arrived, perhaps fewer than `count`, so the caller has to check
// the size. Jobs printed earlier count as well, until forgetJobs() is called.
QList<CupsServer::Job> CupsServer::waitForJobs(const QString &queue, int count, int timeoutMs) const
{
    const QDeadlineTimer deadline(timeoutMs);
    QList<Job> found = jobs(queue);
    while (found.size() < count && !deadline.hasExpired()) {
        QThread::msleep(50);
        found = jobs(queue);
    }
    return found;
}

// Removes titles, options, converted PDFs and half-written data too. Call it with no job under
// way: a backend whose .part file vanishes cannot rename it, and that job is lost.
void CupsServer::forgetJobs() const
{
    for (const QLatin1StringView queue : Queues) {
        QDir out(dir_.filePath(u"out/"_s + queue));
        const QStringList names = out.entryList(QDir::Files);
        for (const QString &name : names)
            out.remove(name);
    }
}

// job-000012.ps becomes job-000012.pdf beside it, which jobs() passes over, as it lists .ps files.
// An empty path means that the conversion failed or took over 30 seconds; error_ is not set.
QString CupsServer::toPdf(const Job &job) const
{
    const QString pdf = job.data.chopped(3) + u".pdf"_s;
    QProcess gs;
    gs.start(program(u"ps2pdf"_s), {job.data, pdf});
    if (!gs.waitForFinished(30000) || gs.exitStatus() != QProcess::NormalExit || gs.exitCode() != 0) {
        gs.kill();
        gs.waitForFinished(1000);
        return {};
    }
    return pdf;
}
