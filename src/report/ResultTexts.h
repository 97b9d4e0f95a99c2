#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "analysis/Grading.h"
#include "record/TestRecord.h"

namespace ankora {

struct ReportSettings;

// --- grades and the verdict

// The verdict: for 预应力锚杆 (type 2) only grades I and II pass; for every other
// type, "none" included, only grade IV fails.
bool IsQualified(int32_t boltType, int32_t qualityGrade);

// The distance of sample position p from the bolt head, in the two forms.
float DefectDistanceCm(const TestRecord& d, int c, int32_t p);  // whole cm / 100 + 0.001
float DefectDistanceMm(const TestRecord& d, int c, int32_t p);  // whole mm / 1000

// --- the page

QString StandardName(int32_t standardIndex);
// "检测设备:%s 检测依据:%s    检测单位:%s".
QString HeaderText(const ReportSettings& settings, const QString& testingUnit);
int PageCount(int entries, int testsPerPage);

struct PageFrame {
    int pl = 0, pt = 0, pr = 0, pb = 0;
};
PageFrame MakePageFrame(int horzres, int vertres);
// The rectangle of cell k (1-based) of a page of n tests; right() + 1 and
// bottom() + 1 are the edges the layout computes.
QRect CellRect(const PageFrame& f, int n, int k);
// The same with the rows starting at top instead of the frame's top (pages
// that carry a title above their cells).
QRect CellRect(const PageFrame& f, int n, int k, int top);
// The body of a single-test page and its title position's reference.
QRect SingleTestBodyRect(const PageFrame& f);
// The band under the title of any page: PT + PB / 20.
int BelowTitle(const PageFrame& f);

// The sign-off lines of a report: "检测：name  日期：date" for 检测, 审核 and
// 批准, a signer's own date or else the issue date.
std::array<QString, 3> SignOffTexts(const ReportSettings& settings);
// "第 x 页 共 y 页".
QString PageNumberText(int page, int pages);

// Point sizes: the compact cells by tests per page, and the page fonts by the
// screen height and the printer's resolution.
double CellFontPoints(int testsPerPage);
double HeaderFontPoints(int screenHeight);
double TitleFontPoints(int screenHeight);
double BodyFontPoints(int printerDpiY);

}  // namespace ankora
