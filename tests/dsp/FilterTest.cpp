#include <gtest/gtest.h>

#include <vector>

#include "dsp/Filter.h"

namespace ankora {
namespace {

std::vector<int16_t> Step(int16_t level, int n) {
    std::vector<int16_t> x(static_cast<size_t>(n), level);
    x[0] = 0;
    return x;
}

std::vector<int16_t> Filter(const std::vector<int16_t>& x, int hz, int us) {
    std::vector<int16_t> y(x.size(), 0);
    LowPassFilter(x.data(), y.data(), hz, static_cast<int>(x.size()), us);
    return y;
}

TEST(LowPassFilter, StepSettlesAt985) {
    const auto up = Filter(Step(1000, 400), 1000, 10);
    EXPECT_EQ((std::vector<int16_t>(up.begin(), up.begin() + 5)),
              (std::vector<int16_t>{0, 62, 120, 175, 226}));
    EXPECT_EQ(up.back(), 985);
    EXPECT_EQ(Filter(Step(-1000, 400), 1000, 10).back(), -985);
}

TEST(LowPassFilter, OvershootWrapsTo16BitsWithoutClamping) {
    const auto y = Filter(Step(30000, 3), 10000, 20);  // alpha 1.256
    EXPECT_EQ(y[1], -27856);                           // 37680 kept in 16 bits

    // A diverging recursion leaves the 32-bit range: the smallest 32-bit integer, low bits 0.
    // A product beyond the 32-bit range gives the smallest 32-bit integer, low bits 0.
    EXPECT_EQ(Filter(Step(30000, 2), 1000000000, 20)[1], 0);  // 30000 x 125600
    EXPECT_EQ(Filter(Step(-30000, 2), 1000000000, 20)[1], 0);
}

TEST(LowPassFilter, SingleSampleIsCopied) {
    const std::vector<int16_t> x{-123};
    EXPECT_EQ(Filter(x, 1000, 10), x);
}

TEST(ConditionSamples, SettingBelowOneCopiesTheCountOnly) {
    std::vector<int16_t> x{5, -6, 7, 8};
    for (int setting : {0, -5}) {
        std::vector<int16_t> y(4, 99);
        ConditionSamples(x.data(), y.data(), setting, 3, 10);
        EXPECT_EQ(y, (std::vector<int16_t>{5, -6, 7, 99}));
    }
    std::vector<int16_t> y(4, 99);
    ConditionSamples(x.data(), y.data(), 1000, 3, 10);
    EXPECT_EQ(y[3], 99);
    EXPECT_EQ(y[0], 5);
}

}  // namespace
}  // namespace ankora
