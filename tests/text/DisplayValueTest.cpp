#include <gtest/gtest.h>

#include <QString>
#include <cmath>
#include <limits>

#include "text/DisplayValue.h"

namespace ankora {
namespace {

TEST(DisplayValue, NonsenseFromAFileShowsAsNoValue) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const QString none = QStringLiteral("—");
    struct {
        QString shown, expected;
    } const cases[] = {
        {LengthText(3.1049f), QStringLiteral("3.105")},
        {LengthText(0.0f), QStringLiteral("0.000")},
        {LengthText(nan), none},
        {LengthText(inf), none},
        {LengthText(1.2e28f), none},
        {LengthText(-0.5f), none},
        {DiameterText(25.0f), QStringLiteral("25")},
        {DiameterText(0.0f), none},
        {DiameterText(-inf), none},
        {SpeedText(5200), QStringLiteral("5200")},
        {SpeedText(0), QStringLiteral("0")},
        {SpeedText(-1), none},
        {SpeedText(2000000000), none},
        {PercentText(86), QStringLiteral("86")},
        {PercentText(100), QStringLiteral("100")},
        {PercentText(-1), none},
        {PercentText(INT32_MIN), none},
        {PercentText(101), none},
    };
    for (const auto& c : cases) EXPECT_EQ(c.shown, c.expected);
    EXPECT_TRUE(PlausibleGrade(0));
    EXPECT_TRUE(PlausibleGrade(3));
    EXPECT_FALSE(PlausibleGrade(-1));
    EXPECT_FALSE(PlausibleGrade(4));
}

}  // namespace
}  // namespace ankora
