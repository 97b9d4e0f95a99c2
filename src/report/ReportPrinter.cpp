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

bool ReportPrinter::PrintPages(QPrinter& printer, const ReportBook& book) {
    // A preview renders through a picture engine; anything else is paper (or its file).
    const bool real =
        printer.paintEngine() && printer.paintEngine()->type() != QPaintEngine::Picture;
    return PaintReportPages(printer, book) && real;
}

void ReportPrinter::Print(ReportSettings& settings, const ReportBook& book) {
    QPrinter printer(QPrinter::HighResolution);
    Configure(printer);
    if (!prompter_.PrintSetup(printer, parent_)) return;
    if (PrintPages(printer, book)) settings.ClearPrintList();
}

void ReportPrinter::Preview(ReportSettings& settings, const ReportBook& book) {
    QPrinter printer(QPrinter::HighResolution);
    Configure(printer);
    bool printed = false;
    prompter_.PrintPreview(printer, parent_, [&](QPrinter* p) { printed |= PrintPages(*p, book); });
    if (printed) settings.ClearPrintList();
}

bool ReportPrinter::ExportPdf(const ReportBook& book, const QString& path) {
    const QString reason = WriteReportPdf(book, path);
    if (reason.isEmpty()) return true;
    prompter_.Message(parent_, reason, MessageCaption(), Prompter::Icon::Warning);
    return false;
}

}  // namespace ankora
