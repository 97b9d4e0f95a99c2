#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "analysis/ChannelAverage.h"
#include "analysis/ExpGain.h"

namespace ankora {
namespace {

TEST(ExpGain, FactorCountsFromTheHeadInMilliseconds) {
    const struct {
        int64_t sample;
        int32_t from, intervalUs;
        float perMs;
        double expected;
    } cases[] = {
        {99, 100, 10, 1.0f, 1.0},               // before the head: as recorded
        {100, 100, 10, 1.0f, 1.0},              // at it
        {200, 100, 10, 1.0f, std::exp(1.0)},    // 100 samples of 10 us: 1 ms
        {200, 100, 20, 0.5f, std::exp(1.0)},    // 2 ms at half the rate
        {50, 0, 10, 2.0f, std::exp(1.0)},       // without a head: from the first sample
        {2047, 0, 1000, 5.0f, std::exp(60.0)},  // bounded: finite however long
        {500, 100, 10, 0.0f, 1.0},              // a = 0: off
        {500, 100, 0, 1.0f, 1.0},               // no interval to count time by
        {500, 100, -10, 1.0f, 1.0},
    };
    for (const auto& c : cases) {
        const float f = ExpGainFactor(c.sample, c.from, c.intervalUs, c.perMs);
        EXPECT_NEAR(f, c.expected, c.expected * 1e-6) << c.sample << " a=" << c.perMs;
        EXPECT_TRUE(std::isfinite(f));
    }
    EXPECT_EQ(BoundedExpGain(7.0), 5.0f);
    EXPECT_EQ(BoundedExpGain(-1.0), 0.0f);
    EXPECT_EQ(BoundedExpGain(1.04), 1.0f);
    EXPECT_EQ(BoundedExpGain(std::nan("")), 0.0f);
}

TEST(ExpGain, AppliesSampleBySample) {
    const std::vector<int16_t> in{100, 100, -100, 100};
    std::vector<float> out(4);
    ApplyExpGain(std::span<const int16_t>(in), 1, 500, 2.0f, out);  // a sample is 0.5 ms
    EXPECT_FLOAT_EQ(out[0], 100.0f);
    EXPECT_FLOAT_EQ(out[1], 100.0f);
    EXPECT_NEAR(out[2], -100.0 * std::exp(1.0), 1e-3);
    EXPECT_NEAR(out[3], 100.0 * std::exp(2.0), 1e-3);
}

// Three channels carrying the same pulse at different places, and noise that
// differs: aligned at their heads, the pulse adds up and the noise averages out.
TEST(ChannelAverage, AlignsEachChannelAtItsHead) {
    const int n = 40;
    std::array<std::vector<int16_t>, 3> ch;
    const int heads[3] = {10, 14, 7};
    for (int k = 0; k < 3; ++k) {
        ch[static_cast<size_t>(k)].assign(n, 0);
        for (int d = 0; d < 3; ++d) ch[static_cast<size_t>(k)][heads[k] + d] = 300;  // the pulse
        ch[static_cast<size_t>(k)][heads[k] + 10] = static_cast<int16_t>(k == 0 ? 90 : -45);
    }
    ch[1][2] = 60;  // early, where the others have no aligned sample
    ch[0][1] = 30;
    const std::array<std::span<const int16_t>, 3> spans{ch[0], ch[1], ch[2]};
    const ChannelMean m = AverageChannels(spans, {10, 14, 7}, 1);
    ASSERT_EQ(m.reference, 1);
    ASSERT_EQ(m.values.size(), static_cast<size_t>(n));
    EXPECT_EQ(m.Included(), 3);
    for (int d = 0; d < 3; ++d) EXPECT_FLOAT_EQ(m.values[14 + d], 300.0f);  // on channel 2's head
    EXPECT_FLOAT_EQ(m.values[13], 0.0f);
    EXPECT_FLOAT_EQ(m.values[24], 0.0f);  // +90 - 45 - 45
    // Early on, channels 1 and 3 (4 and 7 samples earlier) have no aligned
    // sample yet: the mean is over those that have one.
    EXPECT_FLOAT_EQ(m.values[2], 60.0f);  // channel 2 alone
    EXPECT_FLOAT_EQ(m.values[5], 15.0f);  // channels 1 and 2: (30 + 0) / 2
    const ChannelMean early = AverageChannels(spans, {10, 14, 7}, 2);
    EXPECT_FLOAT_EQ(early.values[7], 300.0f);
    EXPECT_FLOAT_EQ(early.values[17], 0.0f);
}

TEST(ChannelAverage, ChannelsWithoutAHeadAreLeftOut) {
    const std::vector<int16_t> a{0, 0, 100, 0, 0, 0}, b{0, 0, 0, 200, 0, 0}, c{7, 7, 7, 7, 7, 7};
    const std::array<std::span<const int16_t>, 3> spans{a, b, c};
    const struct {
        const char* name;
        std::array<std::optional<int32_t>, 3> heads;
        int preferred;
        int reference;
        std::array<bool, 3> included;
        float atReferenceHead;
        QString label;
    } cases[] = {
        {"third left out",
         {2, 3, std::nullopt},
         0,
         0,
         {true, true, false},
         150.0f,
         QStringLiteral("通道平均：信号1、2，按桩顶对齐；信号3 未找到桩顶，未计入")},
        {"preferred has none: the first found",
         {std::nullopt, 3, std::nullopt},
         0,
         1,
         {false, true, false},
         200.0f,
         QStringLiteral("通道平均：信号2，按桩顶对齐；信号1、3 未找到桩顶，未计入")},
        {"all three",
         {2, 3, 0},
         2,
         2,
         {true, true, true},
         (100.0f + 200.0f + 7.0f) / 3.0f,
         QStringLiteral("通道平均：信号1、2、3，按桩顶对齐")},
    };
    for (const auto& t : cases) {
        SCOPED_TRACE(t.name);
        const ChannelMean m = AverageChannels(spans, t.heads, t.preferred);
        EXPECT_EQ(m.reference, t.reference);
        EXPECT_EQ(m.included, t.included);
        const int32_t head = *t.heads[static_cast<size_t>(t.reference)];
        EXPECT_FLOAT_EQ(m.values[static_cast<size_t>(head)], t.atReferenceHead);
        EXPECT_EQ(ChannelMeanLabel(m), t.label);
    }
    const ChannelMean none = AverageChannels(spans, {}, 0);
    EXPECT_TRUE(none.values.empty());
    EXPECT_EQ(none.reference, -1);
    EXPECT_EQ(ChannelMeanLabel(none), QStringLiteral("通道平均：未找到桩顶，显示本通道波形"));
}

}  // namespace
}  // namespace ankora
