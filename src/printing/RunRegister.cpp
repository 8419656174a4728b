#include "printing/RunRegister.h"

#include "shell/Prompt.h"
#include "shell/TextForms.h"
#include "shell/Texts.h"

#include <QLocale>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

// The checks named one by one in the question; the rest are counted.
constexpr qsizetype NamedInQuestion = 5;

QString shownTime(const QDateTime &utc)
{
    return QLocale().toString(utc.toLocalTime(), TextForms::shortDateFormat() + u" HH:mm"_s);
}

// One check printed before: as it stands now, when and on which number it
// went, and what has changed in it since.
QString printedLine(const EntryRecord &now, const RegisterRow &then)
{
    QString line = u"n. %1 %2 %3: %4 %5"_s.arg(now.ordinale)
                       .arg(now.intestazione, TextForms::moneyText(now.importo), Texts::get(Text::StampatoIl),
                            shownTime(then.stampatoIl));
    if (then.numero)
        line += u", "_s + Texts::get(Text::AssegnoN) + u' ' + QString::number(*then.numero);
    if (then.importo != now.importo)
        line += u" ("_s + Texts::get(Text::ImportoAllora) + u' ' + TextForms::moneyText(then.importo) + u')';
    if (then.intestazione != now.intestazione)
        line += u" ("_s + Texts::get(Text::BeneficiarioAllora) + u' ' + then.intestazione + u')';
    return line;
}

} // namespace

RunRegister::Start RunRegister::begin(const QString &archive, qint32 layout, const QList<EntryRecord> &entries,
                                      const QString &destination, bool reprint, bool printAgain,
                                      const QString &firstNumber, BusyPointer &busy)
{
    archive_ = archive;
    destination_ = destination;
    layout_ = layout;
    entries_ = entries;
    run_ = QUuid::createUuid().toString(QUuid::WithoutBraces);
    workstation_ = CheckRegister::workstation();
    user_ = CheckRegister::userName();
    const auto failed = [] {
        showMessage(Texts::get(Text::ErroreAccessoDati), MsgTitle::None, MsgIcon::Exclamation);
        return Start::Stopped;
    };

    ArchiveConnection connection(archive_);
    if (!entries_.isEmpty()) {
        const qint32 list = entries_.constFirst().elenco;
        // Marks that cannot be read stop no run: they only tell.
        const StoreResult<QList<PrintingMarkRow>> elsewhere = PrintingMarks::othersUnderWay(connection, list);
        if (elsewhere.isDone() && !elsewhere.value().isEmpty() && !printAgain) {
            const MsgAnswer answer = showMessage(
                Texts::get(Text::ElencoInStampaStamparlo).arg(list).arg(elsewhere.value().constFirst().postazione),
                MsgTitle::Program, MsgIcon::Exclamation, MsgButtons::YesNoDefaultNo);
            if (answer != MsgAnswer::Yes)
                return Start::Declined;
        }
        mark_ = PrintingMark::take(archive_, list, workstation_);
    }
    // A list's printed rows are few beside its checks: they are read whole, once.
    QHash<qint32, RegisterRow> printed;
    // A run told to print again reads them only to void the spoiled ones of a reprint.
    if (!entries_.isEmpty() && (reprint || !printAgain)) {
        StoreResult<QList<RegisterRow>> rows = CheckRegister::printedOfList(connection, entries_.constFirst().elenco);
        if (!rows.isDone())
            return failed();
        for (RegisterRow &r : std::move(rows).value())
            printed.insert(r.assegno, std::move(r));
    }
    QStringList lines;
    qsizetype again = 0;
    for (const EntryRecord &e : entries_) {
        const auto found = printed.constFind(e.indice);
        if (found == printed.cend())
            continue;
        ++again;
        if (lines.size() < NamedInQuestion)
            lines << printedLine(e, *found);
        if (reprint)
            replaces_.insert(e.indice, found->indice);
    }
    if (again > 0) {
        QString question =
            Texts::get(Text::AssegniGiaStampati).arg(again).arg(entries_.size()) + u'\n' + lines.join(u'\n');
        if (again > lines.size())
            question += u'\n' + Texts::get(Text::EAltri).arg(again - lines.size());
        question += u"\n\n"_s + Texts::get(reprint ? Text::EranoRovinati : Text::StamparliDiNuovo);
        // The command line answers No: it prints again only when told to.
        if (!printAgain) {
            const MsgAnswer answer =
                showMessage(question, MsgTitle::Program, MsgIcon::Exclamation, MsgButtons::YesNoDefaultNo);
            if (answer != MsgAnswer::Yes)
                return Start::Declined;
        }
    }

    const StoreResult<LayoutNumbering> numbering = LayoutNumberingStore::load(connection, layout_);
    if (!numbering.isDone())
        return failed();
    if (!numbering.value().numbered && firstNumber.trimmed().isEmpty())
        return Start::Go;
    QString typed = firstNumber;
    const QString proposed = QString::number(numbering.value().next);
    if (typed.trimmed().isEmpty()) {
        busy.release();
        const std::optional<QString> answer =
            prompt().askText(Texts::get(Text::NumeroPrimoAssegno), Texts::get(MsgTitle::Program), proposed);
        busy.hold();
        if (!answer)
            return Start::Declined;
        typed = *answer;
    }
    const std::optional<qint64> first = CheckRegister::numberFromText(typed);
    if (!first) {
        showMessage(Texts::get(Text::FormatoErrato), MsgTitle::Program, MsgIcon::Exclamation);
        return Start::Stopped;
    }
    // The proposal taken as it stood: the layout's next number when the
    // numbers are taken, should another desk have moved it since.
    const bool proposalTaken = firstNumber.trimmed().isEmpty() && typed.trimmed() == proposed;
    const StoreResult<qint64> taken = CheckRegister::takeNumbers(
        connection, layout_, entries_.size(), proposalTaken ? std::nullopt : std::optional<qint64>(*first));
    if (taken.isFailed() && taken.failure() == StoreFailure::BadValue) {
        showMessage(Texts::get(Text::NumeriOltre12Cifre), MsgTitle::Program, MsgIcon::Exclamation);
        return Start::Stopped;
    }
    if (!taken.isDone())
        return failed();
    firstNumber_ = taken.value();
    numbersTaken_ = entries_.size();
    return Start::Go;
}

std::optional<qint64> RunRegister::numberOf(qsizetype index) const
{
    if (!firstNumber_)
        return std::nullopt;
    return *firstNumber_ + index;
}

void RunRegister::placed(qsizetype index, qint32 sheet, qint16 position)
{
    // A check was printed when its sheet (or its file) was drawn.
    if (sheet != sheet_ || !sheetTime_.isValid()) {
        sheet_ = sheet;
        sheetTime_ = QDateTime::currentDateTimeUtc();
    }
    const EntryRecord &e = entries_.at(index);
    RegisterRow r = CheckRegister::rowOf(e);
    r.numero = numberOf(index);
    r.modulo = layout_;
    r.destinazione = destination_;
    r.foglio = sheet;
    r.posizione = position;
    r.stampatoIl = sheetTime_;
    r.stampa = run_;
    r.postazione = workstation_;
    r.utente = user_;
    if (const auto old = replaces_.constFind(e.indice); old != replaces_.cend())
        pendingReplaces_.append({*old, pendingCount_});
    ++pendingCount_;
    if (!writer_)
        writer_ = std::make_unique<RegisterWriter>(archive_);
    if (writer_->isOpen())
        writer_->add(std::move(r));
    else
        pending_.append(std::move(r));
}

void RunRegister::drawn()
{
    if (pendingCount_ > 0 && writer_ && writer_->isOpen())
        writer_->writeAhead();
}

bool RunRegister::wentOut(qint32 sheet)
{
    if (pendingCount_ > 0) {
        StoreResult<QList<qint32>> written =
            writer_->isOpen() ? writer_->commit(pendingReplaces_, Texts::get(Text::MotivoRistampato)) : [&] {
                ArchiveConnection connection(archive_);
                return CheckRegister::record(connection, pending_, pendingReplaces_,
                                             Texts::get(Text::MotivoRistampato));
            }();
        numbersUsed_ += pendingCount_;
        pendingCount_ = 0;
        pending_.clear();
        pendingReplaces_.clear();
        if (!written.isDone()) {
            showMessage(sheet > 0 ? Texts::get(Text::FoglioStampatoNonRegistrato).arg(sheet)
                                  : Texts::get(Text::PdfScrittoNonRegistrato),
                        MsgTitle::Program, MsgIcon::Exclamation);
            return false;
        }
    }
    // After the commit: the register's thread holds a file archive's write
    // lock until then.
    if (mark_)
        mark_->keepAlive();
    return true;
}

void RunRegister::end()
{
    // Rows of checks that never went out are rolled back first: the thread
    // would otherwise hold a file archive's write lock against what follows.
    writer_.reset();
    pending_.clear();
    pendingReplaces_.clear();
    pendingCount_ = 0;
    mark_.reset();
    if (!firstNumber_ || numbersUsed_ >= numbersTaken_)
        return;
    ArchiveConnection connection(archive_);
    static_cast<void>(CheckRegister::giveBackNumbers(connection, layout_, *firstNumber_ + numbersUsed_,
                                                     *firstNumber_ + numbersTaken_));
    numbersTaken_ = numbersUsed_;
}
