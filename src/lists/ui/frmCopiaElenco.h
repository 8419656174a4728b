#pragma once

#include "lists/ui/ListDescriptionDialog.h"

#include <optional>

class QGroupBox;
class QLabel;

// A copy of a list, with all its checks, under a new description.
class frmCopiaElenco : public ListDescriptionDialog {
    Q_OBJECT
public:
    explicit frmCopiaElenco(qint32 source, QWidget *parent = nullptr);

Q_SIGNALS:
    void listCopied(qint32 source, qint32 copy);

protected:
    void confirm() override;

private:
    qint32 source_;
    QGroupBox *Frame1_;
    QLabel *lblIstruzioni;
    QLabel *lblTitolo;
    QLabel *lblDescri;
};

// Shows the copy dialog for the list modally, its description box empty;
// gives the code of the copy when one was made.
std::optional<qint32> OpenCopyList(qint32 source, QWidget *parent);
