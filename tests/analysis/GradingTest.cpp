#include <gtest/gtest.h>

#include "analysis/Evaluation.h"
#include "analysis/EvaluationModel.h"
#include "analysis/Grading.h"
#include "record/TestRecord.h"
#include "text/NumberText.h"

namespace ankora {
namespace {

TEST(CompactnessGrade, Boundaries) {
    const std::pair<int, const char*> cases[] = {{100, "A"}, {90, "A"}, {89, "B"},
                                                 {80, "B"},  {79, "C"}, {75, "C"},
                                                 {74, "D"},  {0, "D"},  {-5, "D"}};
    for (const auto& [p, name] : cases)
        EXPECT_EQ(CompactnessGradeName(CompactnessGrade(p)), QString::fromLatin1(name)) << p;
    EXPECT_EQ(QualityGradeName(3), QStringLiteral("IV"));
    EXPECT_EQ(QualityGradeName(-1), QString());
}

TEST(LengthCriterion, SingleAndDoublePrecision) {
    const struct {
        float d, l;
        bool holds;
    } cases[] = {
        {10.0f, 9.6f, true},  {10.0f, 9.4f, false}, {10.0f, 9.5f, false},  // 0.95f lies below 0.95
        {10.0f, 12.0f, true}, {0.0f, 3.0f, true},   {0.0f, 0.0f, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LengthCriterionHolds(c.d, c.l), c.holds) << c.d << " " << c.l;
}

TEST(EvaluationModel, ShowResultGradesAndStoresIntoTheChannelsAnalysis) {
    EvaluationModel m;
    std::array<ChannelAnalysis, 3> a{};
    m.ShowResult(a[1], 85, 9.6f, 3.5f, 10.0f);
    EXPECT_EQ(m.shown.gradeIndex, 1);
    EXPECT_EQ(m.shown.qualityIndex, 1);
    EXPECT_EQ(m.shown.percentText, QStringLiteral("85"));
    EXPECT_EQ(m.shown.anchorText, QStringLiteral("3.500"));
    EXPECT_EQ(a[1].compactnessPct, 85);
    EXPECT_EQ(a[1].compactnessGrade, 1);
    EXPECT_EQ(a[1].panelAnchorLength, 3.5f);

    m.ShowResult(a[2], 95, 9.4f, 3.5f, 10.0f);  // length criterion fails
    EXPECT_EQ(m.shown.gradeIndex, 0);           // the list still shows the percentage's grade
    EXPECT_EQ(m.shown.qualityIndex, 3);
    EXPECT_EQ(a[2].qualityGrade, 3);
    EXPECT_EQ(a[2].compactnessGrade, 3);

    m.ClearResult();
    EXPECT_EQ(m.shown.gradeIndex, -1);
    EXPECT_TRUE(m.shown.percentText.isEmpty());
    EXPECT_EQ(a[1].compactnessPct, 85);  // stored values stay

    m.PercentEdited(&a[1], QStringLiteral("77abc"));
    m.GradePicked(&a[1], 2);
    m.QualityPicked(&a[1], 0);
    m.ShowStoredResult(a[1], 2.0f);
    EXPECT_EQ(m.shown.percentText, QStringLiteral("77"));
    EXPECT_EQ(m.shown.gradeIndex, 2);
    EXPECT_EQ(m.shown.qualityIndex, 0);
    EXPECT_EQ(m.shown.anchorText, QStringLiteral("2.000"));
    m.PercentEdited(nullptr, QStringLiteral("5"));  // no channel: shown only
    EXPECT_EQ(a[1].compactnessPct, 77);
}

class EvaluationTest : public ::testing::Test {
protected:
    void SetUp() override {
        rec.sampleCount = 2048;
        rec.sampleIntervalUs = 10;
        c.headPos = 100, c.freeEndPos = 120, c.bottomPos = 245;
        c.headSet = c.freeEndSet = c.bottomSet = 1;
        c.anchorLength = 3.5f;
        c.systemSpeed = 3500;
    }
    TestRecord rec;
    ChannelState c;
};

TEST_F(EvaluationTest, LengthMethodWithAndWithoutDefects) {
    EXPECT_EQ(ComputeEvaluation(c, 1, rec).percent, 100);
    c.defectStart[0] = 150;
    c.defectEnd[0] = 190;  // 40 samples: 0.7 m at 3500 m/s
    c.defectStartSet = c.defectEndSet = 1;
    const EvaluationAction a = ComputeEvaluation(c, 1, rec);
    EXPECT_EQ(a.kind, EvaluationAction::Show);
    EXPECT_EQ(a.percent, 80);
    EXPECT_NEAR(c.defectTotal, 0.7f, 1e-6);
    c.anchorLength = 0.0f;  // no anchored length: no result
    EXPECT_EQ(ComputeEvaluation(c, 1, rec).kind, EvaluationAction::Clear);
    c.bottomSet = 0;
    EXPECT_EQ(ComputeEvaluation(c, 1, rec).kind, EvaluationAction::Clear);
}

TEST_F(EvaluationTest, WindowAndCombinedMethodsWithoutTheirMarkers) {
    c.bottomSet = 0;
    EXPECT_EQ(ComputeEvaluation(c, 0, rec).kind, EvaluationAction::Unchanged);
    EXPECT_EQ(ComputeEvaluation(c, 2, rec).kind, EvaluationAction::Clear);
    c.bottomSet = 1;
    EXPECT_EQ(ComputeEvaluation(c, 0, rec).kind, EvaluationAction::Show);
    EXPECT_EQ(ComputeEvaluation(c, 2, rec).kind, EvaluationAction::ShowStored);
    c.incidentEnd = 50;
    c.reflectedEnd = 300;
    EXPECT_EQ(ComputeEvaluation(c, 2, rec).kind, EvaluationAction::Show);
}

}  // namespace
}  // namespace ankora

namespace ankora {
namespace {

TEST(ResultSources, ThePanelSaysWhichResultsWereTyped) {
    ResultSources s;
    EXPECT_EQ(ResultSourcesText(s), QString());
    EXPECT_FALSE(s.Kept());
    s.SetAll(ResultSource::Computed);
    EXPECT_EQ(ResultSourcesText(s), QStringLiteral("计算：密实度%、密实度等级、质量等级"));
    EXPECT_FALSE(s.Kept());
    s.quality = ResultSource::Typed;
    EXPECT_EQ(ResultSourcesText(s),
              QStringLiteral("计算：密实度%、密实度等级；手动输入：质量等级"));
    EXPECT_TRUE(s.Kept());
    s.SetAll(ResultSource::Saved);
    EXPECT_EQ(ResultSourcesText(s), QStringLiteral("文件中保存：密实度%、密实度等级、质量等级"));
    EXPECT_TRUE(s.Kept());
}

}  // namespace
}  // namespace ankora
