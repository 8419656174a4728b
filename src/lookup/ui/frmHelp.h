#pragma once

#include <QDialog>
#include <optional>

class LookupModel;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// The code lookup, not the manual (that is shell/ui/HelpWindow), though its
// name says help: the user types part of a row's text, starts the search,
// and chooses one of the rows found; the window then tells its caller the
// row's code and closes. Cancelling tells nothing.
class frmHelp : public QDialog {
    Q_OBJECT
public:
    struct Request {
        QString archivePath; // the caller's archive; empty when none is in use
        QString table;
        QStringList fields;   // the columns to select; the first is the code
        QStringList headings; // one per column shown; their number decides the columns
        QString extraCondition;
    };

    explicit frmHelp(Request request, QWidget *parent = nullptr);

Q_SIGNALS:
    void codeChosen(const QString &code);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void search();
    void choose();
    void layOut();
    void layoutGrid();

    Request request_;
    LookupModel *model_;
    QLabel *lblRadice;
    QLineEdit *txtRadice;
    QPushButton *cmdAvvia;
    QLabel *lblResoconto;
    QTableView *Griglia;
    QPushButton *cmdOk;
    QPushButton *cmdAnnulla;
};

// Opens the lookup window modally over `table` of the archive in use by the
// caller (`sourceArchive`, replaced by `archivePath` when that is given), with
// the columns of `fieldList` and the headings of `headingList` (both separated
// by ","). The code chosen goes to `target`: the text of a text box, the
// caption of a label, nothing for another kind of control. Returns the code,
// or an empty optional when the window was cancelled.
std::optional<QString> OpenLookup(QWidget *parent, const QString &sourceArchive, const QString &table,
                                  const QString &fieldList, const QString &headingList, QWidget *target,
                                  const QString &archivePath = {}, const QString &extraCondition = {});
