#pragma once

#include "lists/ui/ListDescriptionDialog.h"

#include <optional>

class QLabel;

// A new list: its description, then (unless the import asked for it) the
// compilation window on the new, empty list. The dialog stays open behind the
// compilation window until that closes.
class frmNuovoElencoAssegni : public ListDescriptionDialog {
    Q_OBJECT
public:
    enum class Then {
        Compile,  // open the compilation window on the new list
        HandBack, // only hand the code back (the import window's new list)
    };
    explicit frmNuovoElencoAssegni(Then then, QWidget *parent = nullptr);

Q_SIGNALS:
    // The list was written; its code.
    void listCreated(qint32 code);

protected:
    void confirm() override;

private:
    Then then_;
    QLabel *lblTitolo;
    QLabel *lblDescri;
};

// The new-list dialog for the import window: the code of the list made, or an
// empty optional when the dialog was cancelled or closed.
std::optional<qint32> NewListForImport(QWidget *parent);
