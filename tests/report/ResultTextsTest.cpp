#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>
#include <cmath>
#include <functional>
#include <limits>

#include "common/TempFiles.h"
#include "mgsynth/SynthTest.h"
#include "record/ByteBuffer.h"
#include "record/MgLayout.h"
#include "record/TestDate.h"
#include "record/TestFile.h"
#include "report/ReportIssue.h"
#include "report/ReportSettings.h"
#include "report/ResultTexts.h"
#include "report/SummaryTable.h"
#include "report/TestReport.h"

namespace ankora {
namespace {

const QString kNone = QStringLiteral("—");

// Head, free end and defect at 100, 300 and 500, 10 us, 5000 and 4000 m/s.
TestFile DefectTest() {
    TestFile f;
    TestRecord& d = f.data;
    d.analysisSaved = 1;
    d.sampleCount = 2048;
    d.sampleIntervalUs = 10;
    d.bodySpeed = 5000;
    d.systemSpeed = 4000;
    ChannelAnalysis& a = d.Channel(0);
    a.headPos = 100;
    a.freeEndPos = 300;
    a.bottomPos = 900;
    a.defectStart = {500, 0, 0};
    a.defectEnd = {600, 0, 0};
    a.totalLength = 3.0f;
    return f;
}

TestReport Report(const TestFile& f, const ReportSettings& s = {}) {
    return BuildTestReport(f, QStringLiteral("/tmp/A01.mg"), {}, s);
}

TEST(DefectRanges, TheTwoFormsOfTheDistance) {
    const TestFile f = DefectTest();
    EXPECT_FLOAT_EQ(DefectDistanceCm(f.data, 0, 500), 9.001f);
    EXPECT_FLOAT_EQ(DefectDistanceMm(f.data, 0, 500), 9.0f);
    EXPECT_EQ(Report(f).defectsCm, QStringLiteral("缺陷(1)范围: 9.001m - 11.001m;"));
    EXPECT_EQ(Report(f).defectsMm, QStringLiteral("缺陷(1)范围: 9.000m - 11.000m;"));
    // A defect without an end is not listed.
    TestFile open = f;
    open.data.Channel(0).defectEnd = {0, 0, 0};
    EXPECT_TRUE(Report(open).defectsCm.isEmpty());
    // 2048 samples x 6000 m/s x 175 us leaves 32 bits behind.
    TestFile big = f;
    big.data.sampleIntervalUs = 175;
    big.data.systemSpeed = 6000;
    big.data.Channel(0).headPos = 1;
    big.data.Channel(0).freeEndPos = 1;
    EXPECT_NEAR(DefectDistanceMm(big.data, 0, 2049), 1075.2f, 0.002);
    // Any values a file may hold: no overflow, and no absurd distance printed.
    TestFile hostile = f;
    hostile.data.sampleIntervalUs = INT32_MAX;
    hostile.data.bodySpeed = INT32_MIN;
    hostile.data.systemSpeed = INT32_MAX;
    hostile.data.Channel(0).headPos = 1;
    hostile.data.Channel(0).freeEndPos = INT32_MAX;
    hostile.data.Channel(0).bottomPos = INT32_MAX;
    hostile.data.Channel(0).defectStart = {INT32_MAX, 1, 1};
    hostile.data.Channel(0).defectEnd = {INT32_MAX, INT32_MAX, 1};
    const TestReport h = Report(hostile);
    EXPECT_EQ(h.defectsMm, QStringLiteral("缺陷(1)范围: —;缺陷(2)范围: —;缺陷(3)范围: —;"));
    EXPECT_TRUE(std::isnan(h.numbers.defectStartM[0]));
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
    TestReport t = Report(f);
    EXPECT_EQ(t.longSentence,
              QStringLiteral("自由端长:0.200m, 锚固长度:2.800m, 密实度:87%, 密实度等级:B, "
                             "锚固质量等级:III类\r\n评定不合格"));
    EXPECT_EQ(t.lengthSentence, QStringLiteral("自由端长:0.200m,锚固长度:2.800m,设计直径:25mm;"));
    EXPECT_EQ(t.compactnessSentence,
              QStringLiteral("密实度:87%,密实度等级:B,锚固质量等级:III类,评定不合格;"));
    // A test diameter of 0 was never given: no value rather than "0".
    EXPECT_EQ(t.test,
              (std::array<QString, 5>{kNone, QStringLiteral("3.000"), QStringLiteral("0.200"),
                                      QStringLiteral("2.800"), QStringLiteral("87")}));
    // Without a block the bolt type is not set (III passes) and there is no diameter.
    f.data.infoValid = 0;
    t = Report(f);
    EXPECT_TRUE(t.longSentence.endsWith(QStringLiteral("评定合格")));
    EXPECT_EQ(t.lengthSentence, QStringLiteral("自由端长:0.200m,锚固长度:2.800m,设计直径:—;"));
    EXPECT_EQ(t.design[0], kNone);
    EXPECT_EQ(t.test[0], kNone);
}

// The states a real project's files are in, and what every output must say.
struct FileState {
    const char* name;
    std::function<void(QByteArray&)> change;  // applied to an analysed file with a block
    const char* verdict;                      // 合格 / 不合格 / 未分析 / 未评定
    bool damaged;
    std::function<void(const TestReport&)> check;
};

void PutF(QByteArray& b, int offset, float v) { PutF32(b, offset, v); }

TEST(TestReport, StatusIsNeverInvented) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const FileState states[] = {
        {"whole and analysed", [](QByteArray&) {}, "合格", false,
         [](const TestReport& t) {
             EXPECT_EQ(t.Status(), TestStatus::Analysed);
             EXPECT_EQ(t.design[0], QStringLiteral("25"));
         }},
        {"never analysed", [](QByteArray& b) { PutI32(b, mg::kAnalysisSaved, 0); }, "未分析", false,
         [](const TestReport& t) {
             EXPECT_EQ(t.Status(), TestStatus::NotAnalysed);
             EXPECT_EQ(t.test[1], kNone);
             EXPECT_EQ(t.test[4], kNone);
             EXPECT_FALSE(t.longSentence.contains(QStringLiteral("合格")));
             EXPECT_FALSE(t.longSentence.contains(QStringLiteral("0.000")));
             EXPECT_EQ(t.qualityGrade, kNone);
             EXPECT_TRUE(std::isnan(t.numbers.totalLength));
         }},
        {"analysed without a bottom", [](QByteArray& b) { PutI32(b, mg::BottomPos(0), 0); },
         "未分析", false,
         [](const TestReport& t) { EXPECT_FALSE(t.compactnessSentence.contains(u"合格")); }},
        {"no quality grade", [](QByteArray& b) { PutI32(b, mg::QualityGrade(0), -1); }, "未评定",
         false,
         [](const TestReport& t) {
             EXPECT_TRUE(t.longSentence.contains(QStringLiteral("锚固质量等级:—\r\n未评定")));
         }},
        {"grades out of range",
         [](QByteArray& b) {
             PutI32(b, mg::QualityGrade(0), 9);
             PutI32(b, mg::CompactnessGrade(0), -7);
             PutI32(b, mg::CompactnessPct(0), INT32_MIN);
         },
         "未评定", false,
         [](const TestReport& t) {
             EXPECT_EQ(t.compactnessSentence,
                       QStringLiteral("密实度:—,密实度等级:—,锚固质量等级:—,未评定;"));
         }},
        {"no project block", [](QByteArray& b) { b.truncate(mg::kCompleteFileSize); }, "合格",
         false,
         [](const TestReport& t) {
             EXPECT_EQ(t.design[0], kNone);
             EXPECT_EQ(t.test[0], kNone);
             EXPECT_TRUE(std::isnan(t.numbers.designDiameterMm));
             EXPECT_EQ(t.numbers.boltType, -1);
         }},
        {"non-finite and absurd lengths",
         [&](QByteArray& b) {
             PutF(b, mg::TotalLength(0), nan);
             PutF(b, mg::ExposedLength(0), inf);
             PutF(b, mg::PanelAnchorLength(0), 1.2e28f);
         },
         "合格", false,
         [](const TestReport& t) {
             EXPECT_EQ(t.test[1], kNone);
             EXPECT_EQ(t.test[2], kNone);
             EXPECT_EQ(t.test[3], kNone);
             EXPECT_TRUE(t.longSentence.startsWith(QStringLiteral("自由端长:—, 锚固长度:—,")));
             for (const QString& s : {t.longSentence, t.lengthSentence})
                 EXPECT_FALSE(s.contains(u"nan") || s.contains(u"inf") || s.contains(u"e+"));
         }},
        {"sample count 0", [](QByteArray& b) { PutI32(b, mg::kSampleCount, 0); }, "合格", true,
         [](const TestReport& t) {
             EXPECT_EQ(t.figure.Count(), 0);
             EXPECT_TRUE(t.DamageText().contains(QStringLiteral("采样点数为0")));
         }},
        {"samples cut short", [](QByteArray& b) { b.truncate(6000); }, "合格", true,
         [](const TestReport& t) {
             EXPECT_TRUE(t.DamageText().startsWith(QStringLiteral("文件不完整")));
         }},
        {"project block cut",
         [](QByteArray& b) { b.truncate(mg::kCompleteFileSize + mg::kBlockGap + 30); }, "合格",
         true,
         [](const TestReport& t) {
             EXPECT_TRUE(t.DamageText().contains(QStringLiteral("项目信息不完整")));
             // The rock grade was never read: not 一级.
             EXPECT_EQ(t.numbers.rockGrade, -1);
             EXPECT_EQ(t.numbers.boltType, 1);
         }},
    };
    QTemporaryDir dir;
    ReportSettings s;
    s.showRockGrade = 1;
    for (const FileState& state : states) {
        SCOPED_TRACE(state.name);
        synth::SynthOptions o;
        o.withAnalysis = true;
        o.withInfoBlock = true;
        QByteArray bytes = synth::SynthesiseFile(o);
        PutI32(bytes, mg::QualityGrade(0), 1);
        PutI32(bytes, mg::CompactnessGrade(0), 1);
        PutI32(bytes, mg::CompactnessPct(0), 85);
        state.change(bytes);
        const QString path = dir.filePath(QStringLiteral("t.mg"));
        ASSERT_TRUE(test::WriteFile(path, bytes));
        const TestReport t = BuildTestReport(path, s);
        ASSERT_TRUE(t.readable);
        EXPECT_EQ(VerdictText(t.verdict), QString::fromUtf8(state.verdict));
        EXPECT_EQ(t.Status() == TestStatus::Damaged, state.damaged);
        for (const InfoItem& item : t.items) {
            if (item.first == QStringLiteral("岩石等级") && t.numbers.rockGrade < 0) {
                EXPECT_EQ(item.second, kNone);
            }
        }
        state.check(t);
        // The summary row says the same as the page.
        const SummaryRow row = MakeSummaryRow(t, 1);
        EXPECT_EQ(row.verdict, VerdictText(t.verdict));
        EXPECT_EQ(row.totalLength, t.test[1]);
    }
    // A file that cannot be read at all.
    const TestReport missing = BuildTestReport(dir.filePath(QStringLiteral("gone.mg")), s);
    EXPECT_EQ(missing.Status(), TestStatus::Unreadable);
    EXPECT_EQ(missing.unreadableReason, QStringLiteral("无法读取文件"));
    EXPECT_EQ(MakeSummaryRow(missing, 2).verdict, QStringLiteral("无法读取"));
}

TEST(SummaryCounts, CountsEachVerdictOnce) {
    std::vector<TestReport> tests(5);
    for (TestReport& t : tests) t.readable = true;
    tests[0].verdict = tests[1].verdict = Verdict::Qualified;
    tests[2].verdict = Verdict::NotQualified;
    tests[3].verdict = Verdict::NoGrade;
    tests[4].readable = false;
    const SummaryCounts c = CountResults(tests);
    EXPECT_EQ(c.tested, 5);
    EXPECT_EQ(c.qualified, 2);
    EXPECT_EQ(c.notQualified, 1);
    EXPECT_EQ(c.notAnalysed, 2);
    EXPECT_EQ(c.PassRateText(), QStringLiteral("66.7%"));
    EXPECT_EQ(c.Text(),
              QStringLiteral("检测 5 根，合格 2 根，不合格 1 根，未分析 2 根，合格率 66.7%"));
    EXPECT_EQ(CountResults({}).Text(),
              QStringLiteral("检测 0 根，合格 0 根，不合格 0 根，未分析 0 根，合格率 —"));
}

TEST(ReportIssue, SignOffTextsAndPageNumbers) {
    ReportSettings s;
    s.issueDate = QStringLiteral("2026-12-15");
    s.signers[0] = {QStringLiteral("张三"), QString()};
    s.signers[2] = {QStringLiteral("王五"), QStringLiteral("2026-12-16")};
    const std::array<QString, 3> lines = SignOffTexts(s);
    EXPECT_EQ(lines[0], QStringLiteral("检测：张三　日期：2026-12-15"));
    EXPECT_EQ(lines[1], QStringLiteral("审核：　日期：2026-12-15"));  // left to sign by hand
    EXPECT_EQ(lines[2], QStringLiteral("批准：王五　日期：2026-12-16"));
    EXPECT_EQ(PageNumberText(2, 5), QStringLiteral("第 2 页 共 5 页"));
}

// The report number, date and signers come back for the same folder only, and
// the options stay as they are (they live in memory).
TEST(ReportIssue, RememberedPerFolder) {
    QTemporaryDir dir;
    QSettings store(dir.filePath(QStringLiteral("s.ini")), QSettings::IniFormat);
    ReportSettings typed;
    typed.reportNumber = QStringLiteral("R-2026-118");
    typed.issueDate = QStringLiteral("2026-12-15");
    typed.signers[1] = {QStringLiteral("李四"), QStringLiteral("2026-12-16")};
    typed.summaryPage = 0;
    SaveReportIssue(store, QStringLiteral("/data/site A"), typed);

    ReportSettings same;
    LoadReportIssue(store, QStringLiteral("/data/site A/"), same);
    EXPECT_EQ(same.reportNumber, typed.reportNumber);
    EXPECT_EQ(same.issueDate, typed.issueDate);
    EXPECT_EQ(same.signers[1].name, QStringLiteral("李四"));
    EXPECT_EQ(same.signers[1].date, QStringLiteral("2026-12-16"));
    EXPECT_EQ(same.summaryPage, 1);

    ReportSettings other;
    other.reportNumber = QStringLiteral("kept");
    LoadReportIssue(store, QStringLiteral("/data/site B"), other);
    EXPECT_EQ(other.reportNumber, QStringLiteral("kept"));
}

TEST(FigureWindow, TheBoltWithALittleOnEitherSide) {
    const struct {
        int count;
        int32_t head, bottom, range;
        int first, last;
    } cases[] = {
        {2048, 100, 500, ReportSettings::kWaveBolt, 20, 580},   // a fifth of the span
        {2048, 100, 150, ReportSettings::kWaveBolt, 80, 170},   // at least 20 samples
        {2048, 10, 500, ReportSettings::kWaveBolt, 0, 598},     // not before the record
        {600, 100, 550, ReportSettings::kWaveBolt, 10, 600},    // nor after it
        {2048, 100, 500, ReportSettings::kWaveWhole, 0, 2048},  // the whole record, asked for
        {2048, 100, 0, ReportSettings::kWaveBolt, 0, 2048},     // no bottom: the whole record
        {2048, 0, 500, ReportSettings::kWaveBolt, 0, 2048},     // no head
        {2048, 600, 500, ReportSettings::kWaveBolt, 0, 2048},   // markers the wrong way round
    };
    for (const auto& c : cases) {
        const SampleWindow w = FigureWindow(c.count, c.head, c.bottom, c.range);
        EXPECT_EQ(w.first, c.first) << c.head << " " << c.bottom;
        EXPECT_EQ(w.last, c.last) << c.head << " " << c.bottom;
    }
}

TEST(FigureWindow, DepthFollowsTheSpeedsOfTheLengths) {
    WaveFigureData f;
    f.intervalUs = 10;
    f.bodySpeed = 5000;
    f.systemSpeed = 4000;
    f.marks.headPos = 100;
    f.marks.freeEndPos = 140;
    EXPECT_DOUBLE_EQ(f.DepthAt(100), 0.0);
    EXPECT_DOUBLE_EQ(f.DepthAt(140), 1.0);  // 40 samples x 10 us x 5000 m/s / 2
    EXPECT_DOUBLE_EQ(f.DepthAt(240), 3.0);  // then 100 samples at 4000 m/s
    EXPECT_DOUBLE_EQ(f.PositionAt(3.0), 240.0);
    EXPECT_DOUBLE_EQ(f.PositionAt(0.5), 120.0);
    f.marks.freeEndPos = 0;  // no free end: the system speed from the head
    EXPECT_DOUBLE_EQ(f.DepthAt(200), 2.0);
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
    auto items = Report(f, s).items;
    ASSERT_EQ(items.size(), 4u);
    EXPECT_EQ(items[0], (InfoItem{QStringLiteral("工程名称"), QString()}));
    EXPECT_EQ(items[1].second, QStringLiteral("青石岭"));
    EXPECT_EQ(items[2].second, QStringLiteral("A07"));
    EXPECT_EQ(items[3], (InfoItem{QStringLiteral("检测时间"), QStringLiteral("2026-11-20")}));
    s.showBoltPosition = s.showRockGrade = s.showBoltType = 1;
    items = Report(f, s).items;
    EXPECT_EQ(items[4].first, QStringLiteral("锚固位置"));
    EXPECT_EQ(items[5], (InfoItem{QStringLiteral("锚杆类型"), kNone}));
    EXPECT_EQ(items[6].first, QStringLiteral("岩石等级"));

    s.showLengths = s.showCompactness = 0;
    s.showDefects = 1;
    const TestReport t = Report(f, s);
    EXPECT_TRUE(t.resultDescription.isEmpty());  // no defect: no result row
    EXPECT_EQ(t.design[0], kNone);
    EXPECT_EQ(HeaderText(s, t.testingUnit),
              QStringLiteral("检测设备:KX-7DB 检测依据:JGJ/T 182-2009    检测单位:"));
}

}  // namespace
}  // namespace ankora
