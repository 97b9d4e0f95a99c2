#include <gtest/gtest.h>

#include "record/TestDate.h"
#include "report/ReportSettings.h"
#include "report/ResultTexts.h"

namespace ankora {
namespace {

// Head, free end and defect at 100, 300 and 500, 10 us, 5000 and 4000 m/s.
TestFile DefectTest() {
    TestFile f;
    TestRecord& d = f.data;
    d.sampleIntervalUs = 10;
    d.bodySpeed = 5000;
    d.systemSpeed = 4000;
    ChannelAnalysis& a = d.Channel(0);
    a.headPos = 100;
    a.freeEndPos = 300;
    a.defectStart = {500, 0, 0};
    a.defectEnd = {600, 0, 0};
    return f;
}

TEST(DefectRanges, TheTwoFormsOfTheDistance) {
    const TestFile f = DefectTest();
    EXPECT_FLOAT_EQ(DefectDistanceCm(f.data, 0, 500), 9.001f);
    EXPECT_FLOAT_EQ(DefectDistanceMm(f.data, 0, 500), 9.0f);
    EXPECT_EQ(DefectTextsCm(f, 0), QStringLiteral("缺陷(1)范围: 9.001m - 11.001m;"));
    EXPECT_EQ(DefectTextsMm(f, 0), QStringLiteral("缺陷(1)范围: 9.000m - 11.000m;"));
    // A defect without an end is not listed.
    TestFile open = f;
    open.data.Channel(0).defectEnd = {0, 0, 0};
    EXPECT_TRUE(DefectTextsCm(open, 0).isEmpty());
    // 2048 samples x 6000 m/s x 175 us leaves 32 bits behind.
    TestFile big = f;
    big.data.sampleIntervalUs = 175;
    big.data.systemSpeed = 6000;
    big.data.Channel(0).headPos = 1;
    big.data.Channel(0).freeEndPos = 1;
    EXPECT_NEAR(DefectDistanceMm(big.data, 0, 2049), 1075.2f, 0.002);
    // Any values a file may hold: no overflow, whatever the texts then say.
    TestFile hostile = f;
    hostile.data.sampleIntervalUs = INT32_MAX;
    hostile.data.bodySpeed = INT32_MIN;
    hostile.data.systemSpeed = INT32_MAX;
    hostile.data.Channel(0).headPos = INT32_MIN;
    hostile.data.Channel(0).freeEndPos = INT32_MAX;
    hostile.data.Channel(0).defectStart = {INT32_MAX, 1, 1};
    hostile.data.Channel(0).defectEnd = {INT32_MAX, INT32_MAX, 1};
    EXPECT_FALSE(DefectTextsMm(hostile, 0).isEmpty());
    EXPECT_FALSE(DefectTextsCm(hostile, 0).isEmpty());
}

TEST(IsQualified, PrestressedBoltsNeedGradeTwoOrBetter) {
    const struct {
        int32_t type, grade;
        bool qualified;
    } cases[] = {{1, 2, true},  {2, 2, false}, {2, 1, true},   {2, 0, true},  {0, 3, false},
                 {2, 3, false}, {1, -1, true}, {2, -1, false}, {-1, 2, true}, {-1, 3, false}};
    for (const auto& c : cases)
        EXPECT_EQ(IsQualified(c.type, c.grade), c.qualified) << c.type << " " << c.grade;
}

TEST(Sentences, AsTheReportPrintsThem) {
    TestFile f = DefectTest();
    ChannelAnalysis& a = f.data.Channel(0);
    a.exposedLength = 0.2f;
    a.panelAnchorLength = 2.8f;
    a.compactnessPct = 87;
    a.compactnessGrade = 1;
    a.qualityGrade = 2;
    f.data.infoValid = 1;
    f.data.boltType = 2;
    f.data.designDiameterMm = 25.0f;
    EXPECT_EQ(LongSentence(f, 0),
              QStringLiteral("自由端长:0.200m, 锚固长度:2.800m, 密实度:87%, 密实度等级:B, "
                             "锚固质量等级:III类\r\n评定不合格"));
    EXPECT_EQ(LengthSentence(f, 0),
              QStringLiteral("自由端长:0.200m,锚固长度:2.800m,设计直径:25mm;"));
    EXPECT_EQ(CompactnessSentence(f, 0),
              QStringLiteral("密实度:87%,密实度等级:B,锚固质量等级:III类,评定不合格;"));
    // Without a block the bolt type is not set (III passes) and the diameter is 0.
    f.data.infoValid = 0;
    EXPECT_TRUE(LongSentence(f, 0).endsWith(QStringLiteral("评定合格")));
    EXPECT_EQ(LengthSentence(f, 0),
              QStringLiteral("自由端长:0.200m,锚固长度:2.800m,设计直径:0mm;"));
    a.compactnessGrade = 7;  // out of range: an empty name
    a.qualityGrade = -1;
    EXPECT_EQ(CompactnessSentence(f, 0),
              QStringLiteral("密实度:87%,密实度等级:,锚固质量等级:类,评定合格;"));
}

TEST(PageGeometry, FramesCellsAndPageCounts) {
    const PageFrame f = MakePageFrame(4958, 7016);
    EXPECT_EQ(f.pt, 467);
    EXPECT_EQ(f.pb, 6549);
    const QRect c1 = CellRect(f, 16, 1), c2 = CellRect(f, 16, 2), c3 = CellRect(f, 16, 3);
    EXPECT_EQ(c3.top() - c1.top(), 760);  // the row pitch
    EXPECT_EQ(c1.height(), 710);
    EXPECT_EQ(c1.left(), f.pl);
    EXPECT_EQ(c1.right() + 1, f.pl + (f.pr - f.pl) / 2 - 25);
    EXPECT_EQ(c2.left(), f.pl + (f.pr - f.pl) / 2 + 25);
    EXPECT_EQ(c2.right() + 1, f.pr);
    EXPECT_EQ(PageCount(9, 8), 2);
    EXPECT_EQ(PageCount(16, 8), 2);
    EXPECT_EQ(PageCount(0, 8), 0);
    EXPECT_EQ(PageCount(3, 1), 3);
    EXPECT_EQ(CellFontPoints(16), 4.5);
    EXPECT_EQ(CellFontPoints(4), 9.5);
}

TEST(CellTexts, ItemsFollowTheOptionsAndAFileWithoutABlockShowsNothingOfAnother) {
    ReportSettings s;
    TestFile f;
    f.data.projectName = QStringLiteral("青石岭");
    f.data.fileNumber = QStringLiteral("A07");
    LocalMidnight(2026, 11, 20, f.data.testDate);
    f.info[1] = QStringLiteral("left by another file");
    f.data.boltType = 1;
    auto items = BuildInfoItems(f, s);
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0], (InfoItem{QStringLiteral("工程名称"), QString()}));
    EXPECT_EQ(items[1].second, QStringLiteral("青石岭"));
    EXPECT_EQ(items[2].second, QStringLiteral("A07"));
    EXPECT_EQ(items[3], (InfoItem{QStringLiteral("检测时间"), QStringLiteral("2026-11-20")}));
    s.showBoltPosition = s.showRockGrade = s.showBoltType = 1;
    items = BuildInfoItems(f, s);
    EXPECT_EQ(items[4].first, QStringLiteral("锚固位置"));
    EXPECT_EQ(items[5], (InfoItem{QStringLiteral("锚杆类型"), QString()}));
    EXPECT_EQ(items[6].first, QStringLiteral("岩石等级"));

    s.showLengths = s.showCompactness = 0;
    s.showDefects = 1;
    EXPECT_TRUE(BuildResultText(f, s).isEmpty());  // no defect: no result row
    EXPECT_EQ(DesignValues(f, 0)[0], QString());
    EXPECT_EQ(HeaderText(s, &f),
              QStringLiteral("检测设备:KX-7DB 检测依据:JGJ/T 182-2009    检测单位:"));
}

}  // namespace
}  // namespace ankora
