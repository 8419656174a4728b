#pragma once

#include "lists/ui/ListDescriptionDialog.h"

#include <optional>

class QLabel;

// A new description for a list, then the compilation window on its checks;
// the dialog stays open behind the compilation window until that closes.
class frmModificaElencoAssegni : public ListDescriptionDialog {
    Q_OBJECT
public:
    frmModificaElencoAssegni(qint32 code, const QString &description, QWidget *parent = nullptr);

Q_SIGNALS:
    void listRenamed(qint32 code, const QString &description);

protected:
    void confirm() override;

private:
    qint32 code_;
    QLabel *lblElenco;
};

// Reads the list's description into the rename dialog and shows it modally;
// when there is no such list, says so and shows nothing. Gives the new
// description when the list was renamed.
std::optional<QString> OpenRenameList(qint32 code, QWidget *parent);
