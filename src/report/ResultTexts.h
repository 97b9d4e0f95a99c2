#pragma once

#include <QRect>
#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "analysis/Grading.h"
#include "record/TestFile.h"

namespace ankora {

struct ReportSettings;

// --- grades and the verdict

// The verdict: for 预应力锚杆 (type 2) only grades I and II pass; for every other
// type, "none" included, only grade IV fails.
bool IsQualified(int32_t boltType, int32_t qualityGrade);

// A file without a project block has no bolt type, rock grade or diameters of
// its own: the report treats them as not set.
int32_t ReportBoltType(const TestFile& file);
int32_t ReportRockGrade(const TestFile& file);
// The channel a report shows: the record's current channel, bounded.
int ReportChannel(const TestFile& file);

// --- the sentences of channel c

QString LongSentence(const TestFile& file, int c);         // single-test page, with its "\r\n"
QString LengthSentence(const TestFile& file, int c);       // compact cells
QString CompactnessSentence(const TestFile& file, int c);  // compact cells

// The distance of sample position p from the bolt head, in the two forms.
float DefectDistanceCm(const TestRecord& d, int c, int32_t p);  // whole cm / 100 + 0.001
float DefectDistanceMm(const TestRecord& d, int c, int32_t p);  // whole mm / 1000
// "缺陷(%d)范围: %0.3fm - %0.3fm;" of each defect with both ends above 0, joined.
QString DefectTextsCm(const TestFile& file, int c);
QString DefectTextsMm(const TestFile& file, int c);

// --- the page

QString StandardName(int32_t standardIndex);
// "检测设备:%s 检测依据:%s    检测单位:%s", the testing unit only with a block.
QString HeaderText(const ReportSettings& settings, const TestFile* file);
// The title of a single-test page: info 0 with a block, else empty.
QString PageTitle(const TestFile& file);
int PageCount(int entries, int testsPerPage);

struct PageFrame {
    int pl = 0, pt = 0, pr = 0, pb = 0;
};
PageFrame MakePageFrame(int horzres, int vertres);
// The rectangle of cell k (1-based) of a page of n tests; right() + 1 and
// bottom() + 1 are the edges the layout computes.
QRect CellRect(const PageFrame& f, int n, int k);
// The body of a single-test page and its title position's reference.
QRect SingleTestBodyRect(const PageFrame& f);

// The five value texts of the design and the test rows of a single-test page.
std::array<QString, 5> DesignValues(const TestFile& file, int32_t designCompactness);
std::array<QString, 5> TestValues(const TestFile& file);
// The basic-information rows: label, value, right label, right value.
struct InfoRow {
    QString label, value, rightLabel, rightValue;
};
std::array<InfoRow, 5> BasicInfoRows(const TestFile& file);

// --- the compact cell

using InfoItem = std::pair<QString, QString>;
std::vector<InfoItem> BuildInfoItems(const TestFile& file, const ReportSettings& settings);
QString BuildResultText(const TestFile& file, const ReportSettings& settings);

// Point sizes: the compact cells by tests per page, and the page fonts by the
// screen height and the printer's resolution.
double CellFontPoints(int testsPerPage);
double HeaderFontPoints(int screenHeight);
double TitleFontPoints(int screenHeight);
double BodyFontPoints(int printerDpiY);

}  // namespace ankora
