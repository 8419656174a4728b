#pragma once

#include "lists/ListReport.h"

class QPagedPaintDevice;

// The report laid out on a device a page at a time and drawn there: the
// template's blocks as small documents of their own, a row measured and drawn
// from its own texts, so that every page costs the same.
namespace ListReportPages {

// Every page drawn; false when the template cannot be drawn on the device.
bool draw(QPagedPaintDevice &device, const ListReportTemplate &layout, const ListReportContent &content);

// The pages the report takes on the device.
int pageCount(QPagedPaintDevice &device, const ListReportTemplate &layout, const ListReportContent &content);

} // namespace ListReportPages
