#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dsp/Compactness.h"

namespace ankora {
namespace {

TEST(CompactnessPercent, FormulaAndBounds) {
    const struct {
        double e1, e2;
        int expected;
    } cases[] = {
        {4.0, 4.0, 100}, {4.0, 9.0, 0},   {4.0, 20.0, 0},         {4.0, 6.0, 60},
        {4.0, 5.0, 80},  {4.0, 2.0, 100},  // more energy before than after: bounded to 100
        {0.0, 1.0, 0},   {0.0, 0.0, 0},   {1.0, std::nan(""), 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(CompactnessPercent(c.e1, c.e2), c.expected) << c.e1 << " " << c.e2;
}

// A pulse of alternating samples: zero mean, and the integral returns to 0
// after every pair, so the energy sits exactly where the pairs are.
std::vector<int16_t> Pairs(std::initializer_list<std::pair<int, int16_t>> at, int n = 2048) {
    std::vector<int16_t> x(static_cast<size_t>(n), 0);
    for (const auto& [i, a] : at) {
        x[static_cast<size_t>(i)] = a;
        x[static_cast<size_t>(i + 1)] = static_cast<int16_t>(-a);
    }
    return x;
}

TEST(IntegrateSignal, RemovesTheMeanAndAccumulates) {
    const std::vector<int16_t> x{100, 300, 200};
    std::vector<float> v(3);
    IntegrateSignal(x.data(), 3, 10, v.data());
    // x/100 = 1, 3, 2; mean 2; deviations -1, 1, 0; each step x 10 / 1e6.
    EXPECT_FLOAT_EQ(v[0], -1e-5f);
    EXPECT_FLOAT_EQ(v[1], 0.0f);
    EXPECT_FLOAT_EQ(v[2], 0.0f);
}

TEST(CalcCompactnessBySegments, SumsUpToEachEnd) {
    const auto x = Pairs({{10, 200}, {500, 300}});
    EXPECT_EQ(CalcCompactnessBySegments(x.data(), 2048, 10, 100, 3000),
              0);  // reflected 2.25 x incident
    EXPECT_EQ(CalcCompactnessBySegments(x.data(), 2048, 10, 100, 400), 100);  // nothing reflected
    EXPECT_EQ(CalcCompactnessBySegments(x.data(), 2048, 10, 400, 400), 0);    // equal ends
    EXPECT_EQ(CalcCompactnessBySegments(x.data(), 2048, 10, 600, 100), 0);    // reversed ends
    EXPECT_EQ(CalcCompactnessBySegments(x.data(), 2048, 0, 100, 3000), 0);    // no interval
    const auto y = Pairs({{10, 200}, {500, 100}});
    const int p =
        CalcCompactnessBySegments(y.data(), 2048, 10, 100, 600);  // 0.25 reflected: about 80
    EXPECT_GE(p, 79);
    EXPECT_LE(p, 80);
}

TEST(CalcCompactnessByWindow, WindowStartsSixHundredMicrosecondsAfterTheFreeEnd) {
    // 10 us: w = 60 samples; 7 us: w = 85. A pair just inside E1's window
    // counts as incident; one sample later it counts as reflected.
    for (const auto& [interval, w] : {std::pair{10, 60}, std::pair{7, 85}}) {
        const int freeEnd = 100;
        const auto inside = Pairs({{5, 200}, {freeEnd + w - 1, 200}});
        EXPECT_EQ(CalcCompactnessByWindow(inside.data(), 2048, interval, 300, freeEnd), 100)
            << interval;
        const auto outside = Pairs({{5, 200}, {freeEnd + w + 1, 200}});
        const int p = CalcCompactnessByWindow(outside.data(), 2048, interval, 300, freeEnd);
        EXPECT_GE(p, 19) << interval;
        EXPECT_LE(p, 20) << interval;
        // The reflected window ends at freeEnd + w + bottom.
        const auto late = Pairs({{5, 200}, {freeEnd + w + 301, 200}});
        EXPECT_EQ(CalcCompactnessByWindow(late.data(), 2048, interval, 300, freeEnd), 100)
            << interval;
    }
    const auto x = Pairs({{5, 200}});
    EXPECT_EQ(CalcCompactnessByWindow(x.data(), 2048, 10, 100, 100),
              0);  // free end not before bottom
    EXPECT_EQ(CalcCompactnessByWindow(x.data(), 2048, 0, 300, 100), 0);
    EXPECT_EQ(CalcCompactnessByWindow(x.data(), 2048, -10, 300, 100), 0);
    const std::vector<int16_t> flat(2048, 100);  // integral 0 after the mean: no incident energy
    EXPECT_EQ(CalcCompactnessByWindow(flat.data(), 2048, 10, 300, 100), 0);
}

}  // namespace
}  // namespace ankora
