#pragma once

#include <QList>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

// A CUPS server of the test's own: configuration, spool and output in a
// temporary folder, listening on a local socket there, stopped when the object
// goes (or the test process dies). Two queues, both writing every job to a
// file of its own:
// - "Generico": the generic PostScript driver of CUPS, no custom sizes,
//   margins of 12 points (4.23 mm), Letter by default;
// - "PdfVirtuale": the virtual PDF printer's driver, custom sizes, no margins;
// - "Limitata": the same driver taking custom sizes up to 216 x 356 mm only;
// - "SenzaMassimo": the same driver saying nothing of its largest custom size.
class CupsServer {
public:
    static constexpr const char *Generic = "Generico";
    static constexpr const char *VirtualPdf = "PdfVirtuale";
    static constexpr const char *LimitedCustom = "Limitata";
    static constexpr const char *UnsaidLargest = "SenzaMassimo";

    // Whether the machine has a CUPS scheduler at all (else the tests skip).
    static bool installed();

    // Starts the server and its queues; `defaultQueue` becomes the system default.
    explicit CupsServer(const QString &defaultQueue = QString::fromLatin1(Generic));
    ~CupsServer();
    CupsServer(const CupsServer &) = delete;
    CupsServer &operator=(const CupsServer &) = delete;

    bool ok() const { return error_.isEmpty(); }
    QString error() const { return error_; }
    // The value of CUPS_SERVER that reaches this server.
    QString address() const;
    // Makes this process's printing (and the programs it starts) use this server.
    void useInThisProcess() const;

    struct Job {
        int id = 0;
        QString title;   // the job's name
        QString options; // as the print system passed them to the printer
        QString data;    // path of what reached the printer (PostScript)
    };
    // Waits until `count` jobs have reached the queue's printer, at most
    // `timeoutMs`; the jobs in the order they were printed (fewer on timeout).
    QList<Job> waitForJobs(const QString &queue, int count, int timeoutMs = 30000) const;
    // Jobs that reached the queue so far.
    QList<Job> jobs(const QString &queue) const;
    // Removes the jobs written so far (between cases of a test).
    void forgetJobs() const;
    // The job converted to PDF with Ghostscript; empty on failure.
    QString toPdf(const Job &job) const;

private:
    bool start(const QString &defaultQueue);
    bool run(const QString &program, const QStringList &args, int timeoutMs = 20000);

    QTemporaryDir dir_;
    std::unique_ptr<QProcess> cupsd_;
    QString error_;
};
