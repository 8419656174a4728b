#pragma once

#include <QByteArray>
#include <QStringList>
#include <QTemporaryDir>

// SANE's test backend as the one scanner attached, for as long as the object
// lives: a configuration folder of the test's own (SANE_CONFIG_DIR) holding
// the backend's settings, one "name value" a line; with `attached` false, no
// backend at all.
class SaneTestScanner {
public:
    explicit SaneTestScanner(const QStringList &settings, bool attached = true);
    ~SaneTestScanner();
    SaneTestScanner(const SaneTestScanner &) = delete;
    SaneTestScanner &operator=(const SaneTestScanner &) = delete;

    bool ok() const { return ok_; }

    // SANE reads its backends' settings once in a process: a case that sets
    // its own runs in a process of its own. True in that process; in the
    // test's own, false once the case has run there (failed when it failed).
    static bool inProcessOfItsOwn();

private:
    QTemporaryDir folder_;
    QByteArray before_;
    bool hadBefore_ = false;
    bool ok_ = false;
};
