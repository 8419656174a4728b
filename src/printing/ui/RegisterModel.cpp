/*
 * Serves the check register to a Qt view as a read-only table that grows page by page. reload
 * starts over with a filter, and fetchMore appends when the view asks; both read through nextPage,
 * which continues from the last row held and keeps atEnd_, the flag that stops further fetching.
 */
#include "printing/ui/RegisterModel.h"

#include "printing/RegisterText.h"
#include "shell/AppState.h"
#include "shell/Texts.h"

#include <iterator>

namespace {

// The grid's headings, in the order of RegisterText::fields().
constexpr Text Headings[] = {
    Text::RegistroRiga,          Text::RegistroStato,   Text::RegistroElenco,       Text::RegistroN,
    Text::RegistroNumeroAssegno, Text::RegistroData,    Text::RegistroCitta,        Text::RegistroBeneficiario,
    Text::RegistroImporto,       Text::RegistroCausale, Text::RegistroModulo,       Text::RegistroDestinazione,
    Text::RegistroFoglio,        Text::RegistroPosto,   Text::RegistroStampatoIl,   Text::RegistroPostazione,
    Text::RegistroUtente,        Text::RegistroMotivo,  Text::RegistroSostituitoDa,
};
constexpr int Columns = static_cast<int>(std::size(Headings));

// Columns whose texts are numbers read from the right.
bool alignedRight(int column)
{
    // These positions follow Headings, so a column moved there must be moved here too: 8 is
    // RegistroImporto.
    return column == 0 || column == 2 || column == 3 || column == 4 || column == 8 || column == 12 || column == 13 ||
           column == 18;
}

} // namespace

RegisterModel::RegisterModel(QObject *parent)
    : QAbstractTableModel(parent)
{
    for (Text heading : Headings)
        headings_ << Texts::get(heading);
}

bool RegisterModel::reload(const RegisterFilter &filter)
{
    beginResetModel();
    filter_ = filter;
    // Cleared before nextPage, which would otherwise continue from the old rows' last indice
    // instead of 0.
    rows_.clear();
    atEnd_ = false;
    std::optional<QList<RegisterRow>> first = nextPage();
    if (first)
        rows_ = std::move(*first);
    // Reached on failure too: the view is then left with an empty table, and the caller learns of
    // it from the result.
    endResetModel();
    return first.has_value();
}

std::optional<QList<RegisterRow>> RegisterModel::nextPage()
{
    ArchiveConnection archive(AppState::databasePath);
    StoreResult<QList<RegisterRow>> page =
        CheckRegister::rows(archive, filter_, rows_.isEmpty() ? 0 : rows_.constLast().indice, PageSize);
    if (!page.isDone()) {
        // A failed read also ends the fetching, so a view does not keep retrying; only reload
        // clears the flag.
        atEnd_ = true;
        return std::nullopt;
    }
    QList<RegisterRow> more = std::move(page).value();
    // A short page is the last. When the rows fill the last page exactly, one more read comes back
    // empty and sets the flag.
    atEnd_ = more.size() < PageSize;
    return more;
}

int RegisterModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(rows_.size());
}

int RegisterModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : Columns;
}

QVariant RegisterModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= rows_.size())
        return {};
    if (role == Qt::DisplayRole)
        return RegisterText::fields(rows_.at(index.row())).value(index.column());
    if (role == Qt::TextAlignmentRole)
        return int((alignedRight(index.column()) ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    return {};
}

QVariant RegisterModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return headings_.value(section);
    return QAbstractTableModel::headerData(section, orientation, role);
}

bool RegisterModel::canFetchMore(const QModelIndex &parent) const
{
    return !parent.isValid() && !atEnd_;
}

void RegisterModel::fetchMore(const QModelIndex &parent)
{
    if (parent.isValid() || atEnd_)
        return;
    // Read before beginInsertRows, which must be told the exact range of new rows.
    std::optional<QList<RegisterRow>> more = nextPage();
    if (!more) {
        Q_EMIT readFailed();
        return;
    }
    // An empty page would make the last row of the range fall before its first.
    if (more->isEmpty())
        return;
    const int before = int(rows_.size());
    // The range is inclusive: 30 rows added to 100 are announced as 100 to 129.
    beginInsertRows({}, before, before + int(more->size()) - 1);
    rows_.append(std::move(*more));
    endInsertRows();
}
