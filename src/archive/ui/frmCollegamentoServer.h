#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// File > Setup > link to a server: the URI of a database on a PostgreSQL
// server is typed or edited and tried as the link command tries a file.
// Collega closes the dialog once the archive in use is the server's; after a
// refusal or failure the dialog stays, the text as typed. Annulla and Escape
// change nothing.
class frmCollegamentoServer : public QDialog {
    Q_OBJECT
public:
    explicit frmCollegamentoServer(QWidget *parent = nullptr);

    // Where the dialog's help is, in the help file of the current language.
    static constexpr int HelpContext = 990;

Q_SIGNALS:
    // The server database is the archive in use now, and Assegni.ini names it.
    void archiveLinked();

private:
    void link();

    QLabel *lblIndirizzo;
    QLineEdit *txtIndirizzo;
    QLabel *lblPassword;
    QPushButton *cmdCollega;
    QPushButton *cmdAnnulla;
};
