#pragma once

#include <QString>

#include "report/ReportPainter.h"

class QPagedPaintDevice;

namespace ankora {

// Every page of a job on a paged device (a printer, a PDF writer), one after
// the other; false when the device refused.
bool PaintReportPages(QPagedPaintDevice& device, const ReportBook& book);

// The subject a report's document carries: its number and how many tests.
QString ReportSubject(const ReportBook& book);

// The report as a PDF file at 600 dpi, A4, the page being the whole sheet,
// with its title, author and subject: complete or not at all. The reason of a
// failure, or empty.
QString WriteReportPdf(const ReportBook& book, const QString& path);

}  // namespace ankora
