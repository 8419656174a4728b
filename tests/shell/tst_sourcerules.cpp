#include "support/TestMain.h"

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

// Rules that keep every dialog answerable by the tests and the command line.
class TestSourceRules : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void dialogsGoThroughThePrompt()
    {
        const QRegularExpression direct(
            QStringLiteral(R"(QMessageBox::(information|warning|critical|question|about)|QFileDialog::get|)"
                           R"(new QPrintDialog|QPrintDialog\s+[a-z]|QApplication::setOverrideCursor\(Qt::WaitCursor)"));
        QDirIterator it(QStringLiteral(ASSEGNI_SOURCE_DIR "/src"), {QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                        QDir::Files, QDirIterator::Subdirectories);
        int scanned = 0;
        while (it.hasNext()) {
            const QString path = it.next();
            ++scanned;
            if (path.endsWith(QStringLiteral("/shell/ui/GuiPrompt.cpp")))
                continue;
            QFile f(path);
            QVERIFY(f.open(QIODevice::ReadOnly));
            const QString source = QString::fromUtf8(f.readAll());
            const auto m = direct.match(source);
            QVERIFY2(!m.hasMatch(),
                     qPrintable(QStringLiteral("%1 calls %2 outside the prompt").arg(path, m.captured())));
        }
        QVERIFY(scanned > 20);
    }
};

ASSEGNI_TEST_MAIN(TestSourceRules)
#include "tst_sourcerules.moc"
