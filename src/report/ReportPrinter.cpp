#include "report/ReportPrinter.h"

#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>

#include "dialogs/Prompter.h"
#include "report/ReportPdf.h"

namespace ankora {

void ReportPrinter::Configure(QPrinter& printer) {
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(QPageLayout::Portrait);
    printer.setResolution(600);
    printer.setFullPage(true);
}

bool ReportPrinter::PrintPages(QPrinter& printer, const ReportJob& job) {
    // A preview renders through a picture engine; anything else is paper (or its file).
    const bool real =
        printer.paintEngine() && printer.paintEngine()->type() != QPaintEngine::Picture;
    return PaintReportPages(printer, job) && real;
}

void ReportPrinter::Print(ReportSettings& settings, const ReportJob& job) {
    QPrinter printer(QPrinter::HighResolution);
    Configure(printer);
    if (!prompter_.PrintSetup(printer, parent_)) return;
    if (PrintPages(printer, job)) settings.ClearPrintList();
}

void ReportPrinter::Preview(ReportSettings& settings, const ReportJob& job) {
    QPrinter printer(QPrinter::HighResolution);
    Configure(printer);
    bool printed = false;
    prompter_.PrintPreview(printer, parent_, [&](QPrinter* p) { printed |= PrintPages(*p, job); });
    if (printed) settings.ClearPrintList();
}

bool ReportPrinter::ExportPdf(const ReportJob& job, const QString& path) {
    const QString reason = WriteReportPdf(job, path);
    if (reason.isEmpty()) return true;
    prompter_.Message(parent_, reason, MessageCaption(), Prompter::Icon::Warning);
    return false;
}

}  // namespace ankora
