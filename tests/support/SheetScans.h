#pragma once

#include <QByteArray>
#include <QList>
#include <QRectF>
#include <QSizeF>

// Scans of an empty sheet as a scanner writes them: a white sheet of `sheetMm`
// at `dpi`, with black marks at the given places (millimetres from the top
// left corner), saved as "png" or "jpeg" carrying that resolution, or as a
// "pdf" page of the sheet's size.
QByteArray sheetScan(const char *format, QSizeF sheetMm, int dpi, const QList<QRectF> &marksMm = {});

// The same PNG without the chunk that tells its resolution.
QByteArray withoutResolution(const QByteArray &png);
