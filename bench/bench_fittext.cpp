// Times FitText on long texts, as a column written by another program may
// hold: the time should grow with the length, not with its square.
// Usage: bench_fittext [LONGEST]

#include "printing/CheckPrinting.h"
#include "printing/PdfPrintDevice.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <cstdio>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const int longest = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 240000;
    if (longest < 1) {
        std::fputs("bench_fittext [LONGEST]: a length of at least 1\n", stderr);
        return 2;
    }
    const QTemporaryDir dir;
    PdfPrintDevice device(dir.filePath(u"fit.pdf"_s));
    // Lengths doubling up to the longest: each a payee field 110 mm wide.
    for (int length = 30000 > longest ? longest : 30000 / 8; length <= longest; length *= 2) {
        QString text;
        while (text.size() < length)
            text += u"Società Cooperativa Agricola "_s;
        text.truncate(length);
        QElapsedTimer timer;
        timer.start();
        const QString fitted = FitText(device, text, 110);
        std::printf("%7d characters: %8.2f ms (%lld kept)\n", length, timer.nsecsElapsed() / 1e6,
                    static_cast<long long>(fitted.size()));
    }
    return 0;
}
