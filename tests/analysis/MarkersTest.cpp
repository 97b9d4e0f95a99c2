#include <gtest/gtest.h>

#include "analysis/ChannelLoad.h"
#include "analysis/Markers.h"
#include "record/TestFile.h"

namespace ankora {
namespace {

// A 2048-sample record at 10 us shown 2048 pixels wide: one pixel per sample.
class MarkerTest : public ::testing::Test {
protected:
    void SetUp() override {
        rec.sampleCount = 2048;
        rec.sampleIntervalUs = 10;
        env.intervalUs = 10;
        env.sampleCount = 2048;
        env.scale = MakeTimeScale(2048, 2048, 1.0f);
        env.ribbon = {0.5f, 2.5f, 5000, 4000};
        env.defectStartCount = &starts;
        env.defectEndCount = &ends;
    }
    MarkerOutcome At(int x, MarkerKind kind) {
        c.cursorX = x;
        PlaceCursor(c, env.scale, 10);
        return PlaceMarker(c, kind, env);
    }
    void Standard() {  // head 100, free end 120, bottom 245
        c.headPos = 100, c.freeEndPos = 120, c.bottomPos = 245;
        c.headSet = c.freeEndSet = c.bottomSet = 1;
    }
    TestRecord rec;
    ChannelState c;
    MarkerEnv env;
    int32_t starts = 0, ends = 0;
};

TEST_F(MarkerTest, HeadPlacesFreeEndAndBottomFromTheRibbon) {
    const MarkerOutcome out = At(100, MarkerKind::Head);
    EXPECT_TRUE(out.error.isEmpty());
    EXPECT_EQ(c.headPos, 100);
    EXPECT_EQ(c.freeEndPos, 120);
    EXPECT_EQ(c.bottomPos, 245);
    EXPECT_EQ(c.freeEndSet + c.bottomSet, 2);
    EXPECT_EQ(c.cursorSet, 0);
    EXPECT_EQ(c.cursorPos, -1);
    // Fixed speeds: the lengths follow and go to the ribbon.
    EXPECT_TRUE(out.lengthsToRibbon);
    EXPECT_FLOAT_EQ(c.exposedLength, 0.5f);
    EXPECT_FLOAT_EQ(c.anchorLength, 2.5f);
    EXPECT_FLOAT_EQ(c.totalLength, 3.0f);
}

TEST_F(MarkerTest, AutomaticPlacementNeedsASpeedAndRoom) {
    env.ribbon.bodySpeed = 0;
    At(100, MarkerKind::Head);
    EXPECT_EQ(c.headSet, 1);
    EXPECT_EQ(c.freeEndSet + c.bottomSet, 0);

    ChannelState fresh;
    c = fresh;
    env.ribbon = {0.5f, 250.0f, 5000, 4000};  // bottom far beyond the record
    At(100, MarkerKind::Head);
    EXPECT_EQ(c.freeEndSet + c.bottomSet, 0);
    EXPECT_EQ(c.bottomPos, 0);
}

TEST_F(MarkerTest, FixedLengthGivesTheSpeeds) {
    Standard();
    env.fixedSpeed = false;
    env.fixedLength = true;
    c.cursorSet = 0;  // no cursor: nothing moves, the update still runs
    const MarkerOutcome out = PlaceMarker(c, MarkerKind::Bottom, env);
    EXPECT_TRUE(out.speedsToRibbon);
    EXPECT_EQ(c.bodySpeed, 5000);
    EXPECT_EQ(c.systemSpeed, 4000);
    EXPECT_FLOAT_EQ(c.totalLength, 3.0f);
    // A zero span gives speed 0.
    c.freeEndPos = 100;
    PlaceMarker(c, MarkerKind::Bottom, env);
    EXPECT_EQ(c.bodySpeed, 0);
}

TEST_F(MarkerTest, CursorDistanceIsCutToMillimetres) {
    Standard();
    c.bodySpeed = 5000;
    c.systemSpeed = 4000;
    c.cursorX = 200;
    PlaceCursor(c, env.scale, 10);
    EXPECT_EQ(c.cursorPos, 200);
    EXPECT_FLOAT_EQ(c.cursorDistance, 2.1f);
    c.cursorX = 110;
    PlaceCursor(c, env.scale, 10);
    EXPECT_FLOAT_EQ(c.cursorDistance, 0.25f);
}

TEST_F(MarkerTest, RefusalsKeepThePositions) {
    const struct {
        MarkerKind kind;
        int x;
        const char16_t* message;
    } cases[] = {
        {MarkerKind::Head, 130, u"定义的桩顶位置需小于外露和桩底！"},
        {MarkerKind::FreeEnd, 90, u"定义的外露位置不在桩顶和桩底范围之内！"},
        {MarkerKind::FreeEnd, 250, u"定义的外露位置不在桩顶和桩底范围之内！"},
        {MarkerKind::Bottom, 110, u"定义的桩底位置不得小于桩顶和外露！"},
        {MarkerKind::DefectStart, 115, u"定义的缺陷起点位置不在桩顶自由端和桩底范围之内！"},
        {MarkerKind::DefectEnd, 300, u"定义的缺陷终点位置不在桩顶和桩底范围之内！"},
    };
    for (const auto& tc : cases) {
        c = ChannelState{};
        Standard();
        const MarkerOutcome out = At(tc.x, tc.kind);
        EXPECT_EQ(out.error, QString::fromUtf16(tc.message)) << tc.x;
        EXPECT_EQ(c.headPos, 100);
        EXPECT_EQ(c.freeEndPos, 120);
        EXPECT_EQ(c.bottomPos, 245);
        EXPECT_EQ(c.defectStart[0], 0);
        EXPECT_EQ(c.cursorSet, 1);  // a refusal does not take the cursor
        EXPECT_FALSE(out.ended);
    }
}

TEST_F(MarkerTest, HeadWithOnlyTheBottomPlacedIsRefused) {
    c.bottomPos = 245;
    c.bottomSet = 1;
    EXPECT_EQ(At(50, MarkerKind::Head).error, QStringLiteral("定义的桩顶位置需小于外露和桩底！"));
    EXPECT_EQ(c.headSet, 0);
}

TEST_F(MarkerTest, FreeEndAfterADefectEndsTheCommand) {
    Standard();
    c.defectStart[0] = 150;
    c.defectEnd[0] = 160;
    c.exposedLength = 9.0f;
    const MarkerOutcome out = At(155, MarkerKind::FreeEnd);
    EXPECT_EQ(out.error, QStringLiteral("定义的外露位置不得大于缺陷位置！"));
    EXPECT_TRUE(out.ended);
    EXPECT_EQ(c.freeEndPos, 120);
    EXPECT_FLOAT_EQ(c.exposedLength, 9.0f);  // no ribbon read after this refusal
    EXPECT_TRUE(At(140, MarkerKind::FreeEnd).error.isEmpty());
    EXPECT_EQ(c.freeEndPos, 140);
}

TEST_F(MarkerTest, FourthDefectStartReplacesTheFirst) {
    Standard();
    for (int x : {150, 160, 170}) EXPECT_TRUE(At(x, MarkerKind::DefectStart).error.isEmpty());
    At(155, MarkerKind::DefectEnd);
    At(180, MarkerKind::DefectStart);
    EXPECT_EQ(c.defectStart, (std::array<int32_t, 3>{180, 160, 170}));
    EXPECT_EQ(c.defectEnd[0], 155);
    EXPECT_EQ(starts, 4);
    EXPECT_EQ(ends, 1);
    // An end before its start is accepted.
    At(130, MarkerKind::DefectEnd);
    EXPECT_EQ(c.defectEnd[1], 130);
}

TEST_F(MarkerTest, ClearingResetsTheAnalysisAndTheDisplay) {
    Standard();
    rec.bodySpeed = 5100;
    rec.systemSpeed = 3333;
    rec.instrSystemSpeed = 3900;
    rec.Channel(0).filterHz = 0;
    rec.Channel(0).maxAmplitude = 800;
    rec.rawSamples[0][5] = 1234;
    c.incidentEnd = 5;
    c.totalLength = 3.0f;
    c.ampFactor = 1.5f;
    c.zoom = 2.0f;
    starts = 2;
    ClearMarkers(c, rec, true, starts, ends);
    EXPECT_EQ(c.headSet + c.freeEndSet + c.bottomSet, 0);
    EXPECT_EQ(c.headPos + c.incidentEnd + starts, 0);
    EXPECT_EQ(c.totalLength, 0.0f);
    EXPECT_EQ(c.bodySpeed, 5100);
    EXPECT_EQ(c.systemSpeed, 3900);  // no saved analysis: the instrument's
    EXPECT_EQ(c.timeBuffer[5], 1234);
    EXPECT_EQ(c.filterHz, 0);
    EXPECT_EQ(c.maxAmplitude, 800);
    EXPECT_EQ(c.ampFactor, 1.0f);
    EXPECT_EQ(c.zoom, 1.0f);

    Standard();
    ClearMarkers(c, rec, false, starts, ends);  // other modes: the markers stay
    EXPECT_EQ(c.headPos, 100);
}

TEST(ApplyRibbonValues, FixedSpeedsAndFixedLengths) {
    ChannelState c;
    c.headPos = 100;
    c.freeEndPos = 299;  // 199 samples: 4.975 m, just below as a float
    c.bottomPos = 424;
    MarkerOutcome out = ApplyRibbonValues(c, {0, 0, 5000, 4000}, true, false, 10);
    EXPECT_TRUE(out.lengthsToRibbon);
    EXPECT_FLOAT_EQ(c.exposedLength, 4.974f);
    EXPECT_FLOAT_EQ(c.anchorLength, 2.5f);
    c.freeEndPos = 300;
    ApplyRibbonValues(c, {0, 0, 5000, 4000}, true, false, 10);
    EXPECT_FLOAT_EQ(c.exposedLength, 5.0f);

    c.freeEndPos = 120;
    c.bottomPos = 245;
    out = ApplyRibbonValues(c, {0.5f, 2.5f, 0, 0}, false, true, 10);
    EXPECT_TRUE(out.speedsToRibbon);
    EXPECT_EQ(c.bodySpeed, 5000);
    EXPECT_EQ(c.systemSpeed, 4000);
    EXPECT_FLOAT_EQ(c.totalLength, 3.0f);
    c.freeEndPos = 100;  // equal markers
    ApplyRibbonValues(c, {0.5f, 2.5f, 0, 0}, false, true, 10);
    EXPECT_EQ(c.bodySpeed, 0);
}

TEST(LoadChannel, CopiesTheSavedAnalysisAndConditionsTheSamples) {
    TestRecord rec;
    rec.sampleCount = 1024;
    rec.sampleIntervalUs = 10;
    rec.analysisSaved = 1;
    rec.currentChannel = 1;
    rec.Channel(0).filterHz = 0;
    rec.Channel(1).filterHz = 2500;
    rec.Channel(2).filterHz = 0;
    rec.Channel(1).headPos = 40;
    rec.Channel(1).bottomPos = 200;
    rec.Channel(1).defectStart = {0, 150, 0};
    rec.Channel(1).totalLength = 3.0f;
    rec.Channel(1).exposedLength = 0.5f;
    rec.Channel(1).panelAnchorLength = 2.25f;
    rec.Channel(1).systemSpeed = 3900;  // as the reader hands it on
    for (int k = 0; k < 1024; ++k)
        rec.rawSamples[1][static_cast<size_t>(k)] = static_cast<int16_t>(k % 50);
    rec.filteredSamples[1][1500] = 77;  // left over beyond the count: not shown

    ChannelState c;
    c.channel = 1;
    c.cursorPos = 12;
    int32_t starts = 9, ends = 9;
    LoadChannel(c, rec, 1, AnchorRule::PanelAnchorLength, starts, ends);
    EXPECT_FLOAT_EQ(c.spectrum.resolutionHz, 97.65625f);
    EXPECT_EQ(c.filterHz, 2500);
    EXPECT_NE(c.timeBuffer[10], 10);  // filtered
    EXPECT_EQ(c.timeBuffer[10], rec.filteredSamples[1][10]);
    EXPECT_EQ(c.timeBuffer[1500], 0);
    EXPECT_EQ(c.panelAnchorLength, 2.5f);  // the panel grades total minus exposed
    EXPECT_EQ(c.headSet, 1);
    EXPECT_EQ(c.freeEndSet, 0);
    EXPECT_EQ(c.anchorLength, 2.25f);
    EXPECT_EQ(c.systemSpeed, 3900);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 0);
    EXPECT_EQ(c.defectStartSet, 1);
    EXPECT_EQ(c.traceWidth, 2);
    EXPECT_EQ(c.cursorPos, -1);
    EXPECT_EQ(c.phaseTable[2000], 0);

    LoadChannel(c, rec, 1, AnchorRule::TotalMinusExposed, starts, ends);
    EXPECT_EQ(c.anchorLength, 2.5f);
    rec.currentChannel = 7;  // out of range: no channel gets the wide pen
    LoadChannel(c, rec, 1, AnchorRule::TotalMinusExposed, starts, ends);
    EXPECT_EQ(c.traceWidth, 1);
}

}  // namespace
}  // namespace ankora
