#pragma once

#include "lists/ImportFormat.h"
#include "shell/Prompt.h"

#include <QIODevice>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// The import of a delimited text file into a check list, as the import window
// and `assegni-cli import` run it.
namespace ImportRun {

struct Request {
    QString path;
    qint32 list = 0;
    QChar separator = u',';
    ImportFormat::Positions positions;
    // Fields in double quotes as spreadsheets write them; off, a quote is a
    // character like any other (one at either end of a field dropped).
    bool quotes = true;
    // The first line names the columns and is no check.
    bool header = false;
};

// The first lines of a file as text (blank ones included), at most `count`;
// empty optional when the file cannot be read.
std::optional<QStringList> firstLines(const QString &path, int count);

// The lines a separator and a header are proposed from.
constexpr int ProposalLines = 20;

// What the first lines of a file suggest: the separator (empty optional when
// no candidate cuts them alike), whether the first looks like a header, and
// the positions its headings give, cut by the separator given, else the one
// proposed, else the regional default.
struct Proposal {
    std::optional<QChar> separator;
    bool header = false;
    ImportFormat::Positions positions;
};
Proposal propose(const QStringList &lines, std::optional<QChar> separator, bool quotes);

// What the run came to: every line imported, a line that failed (the lines
// before it kept), or stopped at the user's request after a line.
enum class Outcome { Completed, Failed, Stopped };

struct Result {
    Outcome outcome = Outcome::Failed;
    int imported = 0;   // checks written and kept
    int failedLine = 0; // the failing line, counted from 1 as an editor numbers them; 0: none
    ImportFormat::LineFault fault = ImportFormat::LineFault::None;
};

// What the caller sees of a run: the gauge moving, and whether to stop.
class Observer {
public:
    virtual ~Observer() = default;
    // The gauge's new value, 5 to 100 in steps.
    virtual void gauge(int value) = 0;
    // Asked before each line.
    virtual bool stopRequested() = 0;
};

// Reads the file line by line and appends one check to the list for each line
// that is not blank, all in one transaction: a failing line (unreadable, more
// than 20 fields, a value that does not convert or that the archive refuses)
// ends the run with the checks of the lines before it committed and nothing of
// it or after it. A run that keeps checks is remembered with them
// (ImportMemory), or keeps none. The archive is that of AppState::databasePath.
Result run(const Request &request, Observer *observer = nullptr);
// The same run over a device open for reading instead of the file at
// request.path: it is read from its start twice (the first time for its
// encoding), so it must be able to seek back. The checks of a file that
// changes while it is read are made when the device is a file. A read that
// fails before the encoding is known names its line and writes nothing.
Result run(const Request &request, QIODevice &device, Observer *observer = nullptr);

// One record of a file as the import reads it (a line, or the lines a quoted
// field spans), blank ones left out.
struct PreviewLine {
    enum class Kind {
        Check,  // it becomes `entry`
        Header, // the column names, no check
        Fault,  // the import stops here, for `fault`
    };
    Kind kind = Kind::Fault;
    int line = 0;       // the line it begins on, counted as a failure names it
    QStringList fields; // its values as split
    std::optional<EntryRecord> entry;
    ImportFormat::LineFault fault = ImportFormat::LineFault::None;
};

// What a preview of the whole file found.
struct PreviewSummary {
    int checks = 0; // lines that become checks
    int faults = 0; // lines that would stop the import, the file's end unread among them
};

// The lines the import window shows.
constexpr int PreviewLines = 20;

// Reads the file as run() reads it and writes nothing: each record that is
// not blank goes to `each` in turn, at most `limit` of them (0: all). A file
// that cannot be opened or read through ends with a Fault line of
// LineFault::Unreadable (numbered 0 when not even its start could be read).
PreviewSummary preview(const Request &request, int limit, const std::function<void(const PreviewLine &)> &each);

// What could not be read in a failing line, as the failure message says it.
QString faultText(ImportFormat::LineFault fault);

// The check a line becomes, as it will be stored: the payee, the amount, the
// date, the city, the signature and the cause, those chosen, in this order.
QString checkText(const EntryRecord &entry, const ImportFormat::Positions &positions);

// Before a run: whether the same bytes were imported into the list before
// (whatever the file is called now). Go when they were not, or the user
// answers Yes to the question (default No) that names when they were;
// Declined at No; Failed after the archive's message when it cannot be read.
enum class Again { Go, Declined, Failed };
Again mayImport(const QString &path, qint32 list);

// The message of a run that failed: Text::ErroreLetturaTrascrizione, then the failing line and what
// could not be read in it, and how many checks were kept.
void showFailure(const Result &result);

// The progress gauge: it starts at 5, and whenever the share of the file read
// (0 to 100) passes the threshold (5, then 15, 25, ...) it moves to the
// threshold plus 5: 10, 20, ... 100, at most one step a call.
class GaugeSteps {
public:
    static constexpr int Maximum = 100;
    int value() const { return value_; }
    // The new value when the gauge moves.
    std::optional<int> advance(int share);

private:
    int value_ = 5;
    int threshold_ = 5;
};

// The check of the list code box and of the list at Conferma.
enum class ListCheck {
    Empty,   // the list holds no checks: numbering starts at 1
    Holding, // the list holds checks already (Text::ElencoContieneGiaRecord): the import appends
    NoList,  // no whole number, or no list of that code (Text::CodiceInesistente)
    Failed,  // the archive could not be read
};
ListCheck checkList(const QString &typedCode);
// The list check's message, when it has one: Text::CodiceInesistente for no
// such list, Text::RicercaImpossibile when the archive cannot be read,
// Text::ElencoContieneGiaRecord (only when `warnHolding`) for a list that holds
// checks. True when the import may write to the list.
bool showListCheck(ListCheck check, bool warnHolding);

// The first failure of the checks before a run, in the order of the window's
// Conferma: the text to show and the field it concerns. The boxes are
// taken as typed (trimmed here).
struct Typed {
    QString path;
    QString list;
    std::array<std::optional<QString>, ImportFormat::FieldCount> positions; // empty optional: field not chosen
    bool otherSeparator = false;
    QString otherCharacter;
};
enum class Box { Path, List, Position, Separator, None };
struct Refusal {
    Text text;
    Box box = Box::None;
    ImportFormat::Field field = ImportFormat::Field::Importo; // for Box::Position
};
std::optional<Refusal> validate(const Typed &typed);
// Shows a refusal's message: title MsgTitle::Program, the exclamation icon, except that a
// refused position shows its field's icon (stop for all but amount and payee).
void showRefusal(const Refusal &refusal);
// The icon with which a position box of this field refuses what was typed.
MsgIcon positionIcon(ImportFormat::Field field);

} // namespace ImportRun
