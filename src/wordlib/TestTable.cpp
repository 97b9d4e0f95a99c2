#include "TestTable.h"

#include <QStringList>
#include <array>
#include <set>

#include "PageLayout.h"
#include "TestRecordTexts.h"

namespace ankora::wordlib {

namespace {

struct Column {
    const char16_t* heading;
    int width;  // twips
};

constexpr int kNumberWidth = 454;
constexpr const char* kHeadingFill = "D9D9D9";
constexpr const char* kNamesFill = "F2F2F2";

// The first row of a test, after 序号.
constexpr std::array<Column, 8> kNameColumns = {{
    {u"工程名称", 1500},
    {u"项目名称", 1250},
    {u"文件编号", 1150},
    {u"检测日期", 1100},
    {u"安装日期", 1100},
    {u"合同标段", 1150},
    {u"锚杆位置", 1150},
    {u"施工单位", 1350},
}};

// The second row, below 序号.
constexpr std::array<Column, 15> kValueColumns = {{
    {u"设计Φ\n(mm)", 560},
    {u"设计L\n(m)", 640},
    {u"设计LO\n(m)", 640},
    {u"设计Lr\n(m)", 640},
    {u"检测Φ\n(mm)", 560},
    {u"检测L\n(m)", 640},
    {u"检测LO\n(m)", 640},
    {u"检测Lr\n(m)", 640},
    {u"缺陷范围\n(m)", 1010},
    {u"密实度\n(%)", 600},
    {u"密实度\n等级", 560},
    {u"锚固质量\n等级", 600},
    {u"锚杆类型", 780},
    {u"围岩\n等级", 560},
    {u"评定", 680},
}};

template <size_t N>
constexpr int RowWidth(const std::array<Column, N>& columns) {
    int width = kNumberWidth;
    for (const Column& c : columns) width += c.width;
    return width;
}
static_assert(RowWidth(kNameColumns) == kTextWidth);
static_assert(RowWidth(kValueColumns) == kTextWidth);

template <size_t N>
void AddEdges(const std::array<Column, N>& columns, std::set<int>& edges) {
    int x = kNumberWidth;
    edges.insert(x);
    for (const Column& c : columns) edges.insert(x += c.width);
}

// The grid columns a cell from left to right covers.
int Span(const std::vector<int>& grid, int left, int right) {
    int x = 0;
    int span = 0;
    for (const int w : grid) {
        if (x >= left && x + w <= right) ++span;
        x += w;
    }
    return span;
}

// One row of cells: 序号 (merged down over both rows of the test) and the texts.
template <size_t N>
void Row(BodyWriter& body, const std::vector<int>& grid, const std::array<Column, N>& columns,
         const QStringList& texts, const QString& number, bool first, bool heading,
         CellFormat format) {
    body.StartRow(heading);
    CellFormat numberCell = format;
    numberCell.width = kNumberWidth;
    numberCell.vMerge = first ? VMerge::Restart : VMerge::Continue;
    body.Cell(numberCell, number);
    int x = kNumberWidth;
    for (size_t i = 0; i < N; ++i) {
        format.width = columns[i].width;
        format.gridSpan = Span(grid, x, x + columns[i].width);
        body.Cell(format, i < static_cast<size_t>(texts.size()) ? texts[i] : QString());
        x += columns[i].width;
    }
    body.EndRow();
}

template <size_t N>
QStringList Headings(const std::array<Column, N>& columns) {
    QStringList texts;
    for (const Column& c : columns) texts << QString::fromUtf16(c.heading);
    return texts;
}

}  // namespace

TestTable::TestTable(BodyWriter& body) : body_(body) {
    std::set<int> edges{0};
    AddEdges(kNameColumns, edges);
    AddEdges(kValueColumns, edges);
    int previous = 0;
    for (const int edge : edges) {
        if (edge == 0) continue;
        grid_.push_back(edge - previous);
        previous = edge;
    }
}

void TestTable::Heading() {
    body_.StartTable(grid_);
    const CellFormat heading{.style = style::kTableHeading, .fill = kHeadingFill};
    const QString number = QStringLiteral("序号");
    Row(body_, grid_, kNameColumns, Headings(kNameColumns), number, true, true, heading);
    Row(body_, grid_, kValueColumns, Headings(kValueColumns), number, false, true, heading);
}

void TestTable::Add(const MultiTestInfo& info, const MultiTestExtra* extra) {
    if (finished_) return;
    if (count_ == 0) Heading();
    ++count_;
    const TestRecordTexts texts = RecordTexts(info, extra);
    const QString number = QString::number(count_);
    // The names row keeps with its values row across a page end.
    const CellFormat names{.style = style::kTableText, .fill = kNamesFill, .keepNext = true};
    Row(body_, grid_, kNameColumns, texts.names, number, true, false, names);
    Row(body_, grid_, kValueColumns, texts.values, number, false, false,
        CellFormat{.style = style::kTableText});
}

void TestTable::Finish() {
    if (finished_) return;
    finished_ = true;
    if (count_ > 0) body_.EndTable();
}

}  // namespace ankora::wordlib
