#pragma once

#include <QWidget>

class QTextBrowser;

// The manual of the program, one page per language (the code lookup is
// frmHelp); it stays open beside the windows, as a help viewer does.
class HelpWindow : public QWidget {
    Q_OBJECT
public:
    explicit HelpWindow(QWidget *parent = nullptr);

    // The page for a help file name (marvo_it.hlp ...): command 3 opens its
    // contents, command 1 the section of the context number. False when the
    // program has no such help.
    bool showPage(const QString &helpFile, int command, int context);

    // The resource path of a help file, or empty when there is none.
    static QString pageFor(const QString &helpFile);
    // The page a help file name stands for, as it is looked for among the
    // program's data files ("help/marvo_it.html").
    static QString pageName(const QString &helpFile);

private:
    QTextBrowser *browser_;
};
