#include "shell/ui/CharacterLimit.h"

#include "shell/TextRules.h"

#include <QLineEdit>
#include <QValidator>

namespace {

// Works out what an edit inserted (the text before it is the box's) and keeps
// only as much of the insertion as the limit leaves room for, as QLineEdit's
// own limit does with units. Linear in the text's length.
class CharacterValidator : public QValidator {
public:
    CharacterValidator(QLineEdit *box, int limit)
        : QValidator(box)
        , before_(box->text())
        , limit_(limit)
    {
        // The box holds the edited text already while it is validated: the
        // text before the edit is kept here, set as well by setText().
        connect(box, &QLineEdit::textChanged, this, [this](const QString &text) { before_ = text; });
    }

    State validate(QString &input, int &pos) const override
    {
        if (TextRules::characters(input) <= limit_)
            return Acceptable;
        const QString &before = before_;
        qsizetype head = 0;
        while (head < before.size() && head < input.size() && before[head] == input[head])
            ++head;
        // Never inside a surrogate pair.
        if (head > 0 && input[head - 1].isHighSurrogate())
            --head;
        qsizetype tail = 0;
        while (tail < before.size() - head && tail < input.size() - head &&
               before[before.size() - 1 - tail] == input[input.size() - 1 - tail])
            ++tail;
        if (tail > 0 && input[input.size() - tail].isLowSurrogate())
            --tail;
        const QString kept = input.left(head) + input.right(tail);
        const qsizetype room = std::max<qsizetype>(0, limit_ - TextRules::characters(kept));
        const QString inserted = TextRules::cutToCharacters(input.mid(head, input.size() - head - tail), room);
        input = TextRules::cutToCharacters(input.left(head) + inserted + input.right(tail), limit_);
        pos = static_cast<int>(std::min<qsizetype>(head + inserted.size(), input.size()));
        return Acceptable;
    }

private:
    QString before_;
    int limit_;
};

} // namespace

void limitToCharacters(QLineEdit *box, int limit)
{
    box->setMaxLength(32767);
    box->setValidator(new CharacterValidator(box, limit));
}
