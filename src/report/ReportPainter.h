#pragma once

#include <QFont>
#include <QImage>
#include <QRect>
#include <QSize>
#include <QString>
#include <vector>

#include "report/ReportSettings.h"
#include "report/TestReport.h"
#include "report/TextFit.h"
#include "report/WaveFigure.h"

class QPainter;

namespace ankora {

// What a report job draws with, copied when the job starts: the settings with
// the print list, the window's fill flags, and the screen height the fonts
// follow (read once, on the thread that owns the screen).
struct ReportJob {
    ReportSettings settings;
    Fills fills;
    int screenHeight = 1080;
};

// A job with its tests, each file read once when the book is built: every
// page, preview and export of the job draws from these.
struct ReportBook {
    ReportJob job;
    std::vector<TestReport> tests;
    // The pages of the tests, then those of the summary table (汇总表), which
    // a report of more than one test has when the settings ask for it.
    int TestPages() const;
    int SummaryPages() const;
    int PageCount() const;
    // The report's title: the settings', else the first readable test's from index on.
    QString Title(int index = 0) const;
    // The tests that are not whole: damaged or unreadable, with the reason.
    QStringList Problems() const;
};
// Rows of the summary table on a page, and on the page that also carries the
// counts and the sign-off block.
inline constexpr int kSummaryRows = 30;
inline constexpr int kSummaryRowsWithSignOff = 22;
ReportBook BuildReportBook(const ReportJob& job);

// The report's font: "宋体" or the serif installed in its place.
QFont ReportFont(double points);

// A white picture to draw pages on, at dpi dots per inch: the point sizes of
// the report's fonts follow it.
QImage BlankPicture(QSize size, int dpi);

// Page pageIndex (0-based) of the report on a device of the given size.
// printerDpiY chooses the single-test body font.
void DrawReportPage(QPainter& p, QSize device, int printerDpiY, int pageIndex,
                    const ReportBook& book);
// The table of a single-test page in (L, T, R, B), R and B being edges.
void DrawSingleTestBody(QPainter& p, QRect rect, const TestReport& test, const ReportJob& job);
// One compact cell of a page with several tests.
void DrawTestCell(QPainter& p, QRect rect, const TestReport& test, Fills fills);
// What a test that cannot be read shows in its place: a frame, its name, the reason.
void DrawUnreadableTest(QPainter& p, QRect rect, const TestReport& test);
// 检测 / 审核 / 批准 with names and dates, and a space for the lab's seal.
void DrawSignOff(QPainter& p, QRect rect, const ReportSettings& settings);
// The page number centred in the band under the page's frame.
void DrawPageNumber(QPainter& p, QSize device, int page, int pages);

// The edges of a rectangle given as left, top, right edge, bottom edge.
inline QRect Edges(int l, int t, int r, int b) { return QRect(QPoint(l, t), QPoint(r - 1, b - 1)); }

}  // namespace ankora
