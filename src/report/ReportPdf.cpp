#include "report/ReportPdf.h"

#include <QPainter>
#include <QPdfWriter>

#include "record/SafeWrite.h"
#include "report/ResultTexts.h"

namespace ankora {

bool PaintReportPages(QPagedPaintDevice& device, const ReportBook& book) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const int pages = book.PageCount();
    for (int page = 0; page < pages; ++page) {
        if (page > 0 && !device.newPage()) return false;
        DrawReportPage(painter, QSize(device.width(), device.height()), device.logicalDpiY(), page,
                       book);
    }
    return painter.end();
}

QString WriteReportPdf(const ReportBook& book, const QString& path) {
    AtomicFile out(path);
    if (!out.Open()) return CannotCreateFileMessage();
    bool ok = false;
    {
        QPdfWriter writer(out.Device());
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageOrientation(QPageLayout::Portrait);
        writer.setPageMargins(QMarginsF(0, 0, 0, 0));
        writer.setResolution(600);
        writer.setCreator(QStringLiteral("Ankora"));
        ok = PaintReportPages(writer, book);
    }
    if (!ok || !out.Commit()) {
        out.Cancel();
        return CannotCreateFileMessage();
    }
    return QString();
}

}  // namespace ankora
