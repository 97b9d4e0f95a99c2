#pragma once

#include <QString>

#include "report/ReportPainter.h"

class QPrinter;
class QWidget;

namespace ankora {

class Prompter;

// Print, print preview and the PDF export of the report: the same pages drawn
// on a printer, a preview or a PDF file.
class ReportPrinter {
public:
    ReportPrinter(Prompter& prompter, QWidget* parent) : prompter_(prompter), parent_(parent) {}

    // A4 portrait at 600 dpi, the device being the whole sheet.
    static void Configure(QPrinter& printer);
    // Draws every page of the job on printer; true when it was a real print
    // (not a preview's rendering) and reached its last page.
    static bool PrintPages(QPrinter& printer, const ReportBook& book);

    // The print dialog, then the pages; a real print consumes the print list.
    void Print(ReportSettings& settings, const ReportBook& book);
    // The preview; the list stays, unless the preview's own print button prints.
    void Preview(ReportSettings& settings, const ReportBook& book);
    // The pages into a PDF file at 600 dpi, complete or not at all; false with
    // the reason shown.
    bool ExportPdf(const ReportBook& book, const QString& path);

private:
    Prompter& prompter_;
    QWidget* parent_;
};

}  // namespace ankora
