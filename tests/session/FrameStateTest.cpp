#include <gtest/gtest.h>

#include "app/RibbonText.h"
#include "session/FrameState.h"

namespace ankora {
namespace {

TEST(FrameState, ZoomStepsAndTheirLimits) {
    FrameState f;
    EXPECT_TRUE(f.CanCompress());
    EXPECT_TRUE(f.CanExpand());
    EXPECT_TRUE(f.Compress());
    EXPECT_EQ(f.Zoom(), 0.5f);
    EXPECT_FALSE(f.CanCompress());
    EXPECT_FALSE(f.Compress());
    for (int i = 0; i < 4; ++i) f.Expand();
    EXPECT_EQ(f.Zoom(), 4.0f);
    EXPECT_FALSE(f.CanExpand());
}

TEST(FrameState, FillsAreExclusiveAndModesDisableThemselves) {
    FrameState f;
    f.ToggleFillUpper();
    f.ToggleFillLower();
    EXPECT_EQ(f.fillUpper, 0);
    EXPECT_EQ(f.fillLower, 1);
    f.ToggleFillLower();
    EXPECT_EQ(f.fillLower, 0);
    EXPECT_FALSE(f.ModeEnabled(ID_VIEW_TIME));
    EXPECT_TRUE(f.ModeEnabled(ID_VIEW_SPECTRUM));
    EXPECT_EQ(f.SetViewMode(ID_VIEW_ENERGY), 1);
    EXPECT_EQ(f.SetViewMode(ID_VIEW_TIME), 0);
}

TEST(RibbonState, CheckBoxesStayExclusive) {
    RibbonState r;
    EXPECT_EQ(r.fixedSpeed, 1);
    EXPECT_EQ(r.lengthEditsEnabled, 0);
    r.ToggleFixedLength();
    EXPECT_EQ(r.fixedSpeed, 0);
    EXPECT_EQ(r.fixedLength, 1);
    EXPECT_EQ(r.speedEditsEnabled, 0);
    EXPECT_EQ(r.lengthEditsEnabled, 1);
    r.ToggleFixedLength();
    EXPECT_EQ(r.fixedSpeed, 1);
    EXPECT_EQ(r.speedEditsEnabled, 1);
    r.ToggleFixedSpeed();
    EXPECT_EQ(r.fixedLength, 1);
}

TEST(RibbonText, LeadingNumbersLikeTheCLibrary) {
    EXPECT_FLOAT_EQ(ReadLengthText(QStringLiteral(" 2.5m")), 2.5f);
    EXPECT_FLOAT_EQ(ReadLengthText(QStringLiteral("abc")), 0.0f);
    EXPECT_FLOAT_EQ(ReadLengthText(QString()), 0.0f);
    EXPECT_EQ(ReadSpeedText(QStringLiteral("5000.7")), 5000);
    EXPECT_EQ(ReadSpeedText(QStringLiteral("  -12x")), -12);
    EXPECT_EQ(ReadSpeedText(QStringLiteral("m/s")), 0);
    EXPECT_EQ(FormatLength(4.974f), QStringLiteral("4.974"));
    EXPECT_EQ(FormatSpeed(5000), QStringLiteral("5000"));
}

}  // namespace
}  // namespace ankora
