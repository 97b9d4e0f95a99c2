#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <span>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

#include "SpectrumReference.h"
#include "dsp/Spectrum.h"

namespace ankora {
namespace {

using reference::ReferenceFft;

TEST(CalcFFT, BitIdenticalToTheAlgorithmAsWritten) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> value(-32768.0f, 32767.0f);
    for (int n = 2; n <= 8192; n *= 2) {
        for (int round = 0; round < 3; ++round) {
            std::vector<float> re(static_cast<size_t>(n)), im(static_cast<size_t>(n));
            for (auto& v : re) v = value(rng);
            for (auto& v : im) v = round == 0 ? 0.0f : value(rng);
            auto re2 = re, im2 = im;
            CalcFFT(re.data(), im.data(), n);
            ReferenceFft(re2.data(), im2.data(), n);
            ASSERT_EQ(0, std::memcmp(re.data(), re2.data(), re.size() * sizeof(float))) << n;
            ASSERT_EQ(0, std::memcmp(im.data(), im2.data(), im.size() * sizeof(float))) << n;
        }
    }
}

TEST(CalcFFT, KeepsTheSignOfZerosAsWritten) {
    // Butterflies with the factor 1 must not multiply: (1, -0) turns -0 into
    // +0. Inputs full of signed zeros and small integers show that.
    std::mt19937 rng(3);
    const float values[] = {0.0f, -0.0f, 1.0f, -1.0f, 0.0f, -0.0f, 3.0f};
    std::uniform_int_distribution<size_t> pick(0, std::size(values) - 1);
    for (int n = 2; n <= 4096; n *= 2) {
        for (int pattern = 0; pattern < 4; ++pattern) {  // -0s, mixed zeros, impulse, random
            std::vector<float> re(static_cast<size_t>(n)), im(static_cast<size_t>(n));
            for (size_t i = 0; i < re.size(); ++i) {
                const std::pair<float, float> patterns[] = {
                    {-0.0f, -0.0f},
                    {i % 2 ? -0.0f : 0.0f, i % 3 ? 0.0f : -0.0f},
                    {i == 1 ? 1.0f : -0.0f, -0.0f},
                    {values[pick(rng)], values[pick(rng)]}};
                std::tie(re[i], im[i]) = patterns[pattern];
            }
            auto re2 = re, im2 = im;
            CalcFFT(re.data(), im.data(), n);
            ReferenceFft(re2.data(), im2.data(), n);
            ASSERT_EQ(0, std::memcmp(re.data(), re2.data(), re.size() * sizeof(float)))
                << n << " " << pattern;
            ASSERT_EQ(0, std::memcmp(im.data(), im2.data(), im.size() * sizeof(float)))
                << n << " " << pattern;
        }
    }
}

TEST(CalcFFT, SharedTablesGiveTheSameResultOnEveryThread) {
    // The first calls race to build the tables of a size; every thread must
    // still get the single-threaded result.
    std::vector<float> input(2048);
    for (size_t i = 0; i < input.size(); ++i)
        input[i] = static_cast<float>((i * 7919) % 2000) - 1000.0f;
    auto once = [&](int n) {
        std::vector<float> re(input.begin(), input.begin() + n), im(static_cast<size_t>(n), 0.0f);
        CalcFFT(re.data(), im.data(), n);
        return re;
    };
    std::vector<std::vector<float>> results(8);
    std::vector<std::thread> threads;
    for (size_t t = 0; t < results.size(); ++t)
        threads.emplace_back([&, t] { results[t] = once(t % 2 ? 2048 : 512); });
    for (auto& th : threads) th.join();
    std::vector<float> expected512(512), expected2048(2048), im512(512, 0.0f), im2048(2048, 0.0f);
    std::copy_n(input.begin(), 512, expected512.begin());
    std::copy_n(input.begin(), 2048, expected2048.begin());
    ReferenceFft(expected512.data(), im512.data(), 512);
    ReferenceFft(expected2048.data(), im2048.data(), 2048);
    for (size_t t = 0; t < results.size(); ++t)
        EXPECT_EQ(results[t], t % 2 ? expected2048 : expected512) << t;
}

TEST(CalcFFT, AgreesWithADirectTransform) {
    const int n = 64;
    std::vector<float> re(n), im(n, 0.0f);
    for (int i = 0; i < n; ++i)
        re[static_cast<size_t>(i)] = static_cast<float>(std::sin(i * 0.7) * 100 + i);
    const auto input = re;
    CalcFFT(re.data(), im.data(), n);
    for (int k = 0; k < n; ++k) {
        double sr = 0, si = 0;
        for (int t = 0; t < n; ++t) {
            sr += input[static_cast<size_t>(t)] * std::cos(2 * std::numbers::pi * k * t / n);
            si -= input[static_cast<size_t>(t)] * std::sin(2 * std::numbers::pi * k * t / n);
        }
        EXPECT_NEAR(re[static_cast<size_t>(k)], sr, 1e-2) << k;
        EXPECT_NEAR(im[static_cast<size_t>(k)], si, 1e-2) << k;
    }
}

TEST(SpectrumSize, FollowsTheSampleCount) {
    const std::pair<int, int> cases[] = {
        {2, 256},     {100, 256},   {256, 256},   {477, 256},   {478, 512},    {512, 512},
        {955, 512},   {956, 1024},  {1000, 1024}, {1500, 1024}, {1910, 1024},  {1911, 2048},
        {2048, 2048}, {3821, 2048}, {3822, 4096}, {4096, 4096}, {100000, 4096}};
    for (const auto& [count, n] : cases) EXPECT_EQ(SpectrumSize(count), n) << count;
}

struct Spectrum {
    std::vector<int16_t> display;
    std::vector<int32_t> phase;
    SpectrumResult result;
};

Spectrum Compute(std::vector<int16_t> samples, int count, float interval = 10.0f) {
    Spectrum s;
    s.display = std::move(samples);
    s.display.resize(std::max<size_t>(s.display.size(), 4096), 0);
    s.phase.assign(4096, 12345);
    CalcSpectrum(s.display, s.phase, interval, s.result, count);
    return s;
}

TEST(CalcSpectrum, ToneOnABinPeaksThereAtFullScale) {
    for (int k : {5, 100, 300}) {
        std::vector<int16_t> x(1024);
        for (int i = 0; i < 1024; ++i)
            x[static_cast<size_t>(i)] = static_cast<int16_t>(
                std::lround(8000 * std::cos(2 * std::numbers::pi * k * i / 1024)));
        const Spectrum s = Compute(x, 1024);
        EXPECT_FLOAT_EQ(s.result.resolutionHz, 97.65625f);
        EXPECT_FLOAT_EQ(s.result.peakHz, k * 97.65625f);
        EXPECT_GE(s.display[static_cast<size_t>(k)], 16383);
        EXPECT_LE(s.display[static_cast<size_t>(k)], 16384);
        EXPECT_LT(s.display[static_cast<size_t>(k + 3)], 0);
    }
}

TEST(CalcSpectrum, SilenceAndConstantInput) {
    const Spectrum zero = Compute(std::vector<int16_t>(2048, 0), 2048);
    EXPECT_EQ(zero.result.peakHz, 0.0f);
    for (int k = 0; k < 2048; ++k) ASSERT_EQ(zero.display[static_cast<size_t>(k)], -16383) << k;

    const Spectrum dc = Compute(std::vector<int16_t>(2048, 500), 2048);
    EXPECT_EQ(dc.result.peakHz, 0.0f);  // bin 0 takes part in the peak search
    EXPECT_GE(dc.display[0], 16383);
    EXPECT_EQ(dc.display[2047], dc.display[1023]);  // the part beyond N/2 repeats the last bin
}

TEST(CalcSpectrum, EqualBinsReportTheLowestAndZeroImaginaryGivesZeroPhase) {
    // An impulse has the same magnitude in every bin above 0, and real bins.
    std::vector<int16_t> x(256, 0);
    x[0] = 1000;
    const Spectrum s = Compute(x, 256);
    EXPECT_FLOAT_EQ(s.result.peakHz, s.result.resolutionHz);  // bin 1
    for (int i = 0; i < 256; ++i) ASSERT_EQ(s.phase[static_cast<size_t>(i)], 0);
    EXPECT_EQ(s.phase[256], 12345);  // only N phase entries are written
}

TEST(CalcSpectrum, PadsShortRecordsAndIgnoresSamplesPastN) {
    std::mt19937 rng(3);
    std::uniform_int_distribution<int> v(-2000, 2000);
    std::vector<int16_t> x(2048);
    for (auto& s : x) s = static_cast<int16_t>(v(rng));
    // 1000 samples: N 1024, entries 1000.. are zeros, whatever the buffer held.
    auto a = Compute(x, 1000);
    auto padded = x;
    std::fill(padded.begin() + 1000, padded.end(), 0);
    auto b = Compute(padded, 1000);
    EXPECT_EQ(std::vector<int16_t>(a.display.begin(), a.display.begin() + 1024),
              std::vector<int16_t>(b.display.begin(), b.display.begin() + 1024));
    // 1500 samples: N 1024, later samples are not used; the display runs to 1500.
    auto c = Compute(x, 1500);
    auto changed = x;
    changed[1200] = 31000;
    auto d = Compute(changed, 1500);
    EXPECT_EQ(std::vector<int16_t>(c.display.begin(), c.display.begin() + 1500),
              std::vector<int16_t>(d.display.begin(), d.display.begin() + 1500));
    EXPECT_EQ(c.display[1499], c.display[511]);
    EXPECT_EQ(c.display[1500], changed[1500]);  // beyond max(N, count): untouched
}

TEST(CalcSpectrum, NoResultWithoutAPositiveIntervalOrTooSmallBuffers) {
    std::vector<int16_t> x(1024, 0);
    x[3] = 100;
    EXPECT_EQ(Compute(x, 1024, 0.0f).result.resolutionHz, 0.0f);
    EXPECT_EQ(Compute(x, 1024, -10.0f).result.peakHz, 0.0f);

    std::vector<int16_t> small(100, 7);
    std::vector<int32_t> phase(256);
    SpectrumResult r{1, 1};
    CalcSpectrum(small, phase, 10.0f, r, 100);  // needs 256 entries
    EXPECT_EQ(r.resolutionHz, 0.0f);
    EXPECT_EQ(small[0], 7);
}

// Records of every shape the spectrum meets, sample i of size.
struct Shape {
    const char* name;
    int (*sample)(int i, int size, std::mt19937& rng);
};
const Shape kShapes[] = {
    {"full-scale noise",
     [](int, int, std::mt19937& rng) { return std::uniform_int_distribution(-32768, 32767)(rng); }},
    {"faint noise",
     [](int, int, std::mt19937& rng) { return std::uniform_int_distribution(-3, 3)(rng); }},
    {"tone",
     [](int i, int, std::mt19937&) {
         return static_cast<int>(
             std::lround(9000 * std::sin(2 * std::numbers::pi * i * 37 / 1024)));
     }},
    {"two tones between bins",
     [](int i, int, std::mt19937&) {
         return static_cast<int>(
             std::lround(12000 * std::cos(0.3137 * i) + 300 * std::sin(2.71 * i)));
     }},
    {"impulse", [](int i, int size, std::mt19937&) { return i == size / 3 ? 25000 : 0; }},
    {"step", [](int i, int size, std::mt19937&) { return i < size / 2 ? -700 : 1900; }},
    {"constant", [](int, int, std::mt19937&) { return 123; }},
    {"silence", [](int, int, std::mt19937&) { return 0; }},
    {"int16 extremes", [](int i, int, std::mt19937&) { return i % 2 ? 32767 : -32768; }},
};

TEST(CalcSpectrum, WithAndWithoutPhaseBitIdenticalToTheAlgorithmAsWritten) {
    // Buffers are larger than needed and prefilled, so that writing past
    // max(N, count) or N phases shows up as a difference too.
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> anyCount(1, 6000);
    std::uniform_real_distribution<float> anyInterval(0.5f, 500.0f);
    struct Case {
        int count;
        float interval;
    };
    std::vector<Case> cases;
    for (int count : {2, 100, 255, 256, 257, 1000, 1500, 2048})
        for (float interval : {10.0f, 0.0f}) cases.push_back({count, interval});
    for (int i = 0; i < 16; ++i) cases.push_back({anyCount(rng), anyInterval(rng)});
    cases.push_back({3000, -4.0f});
    cases.push_back({4096, NAN});

    size_t next = 0;
    for (const Case& c : cases) {
        for (int repeat = 0; repeat < 3; ++repeat) {  // three shapes per case, all shapes in turn
            const Shape& shape = kShapes[next++ % std::size(kShapes)];
            const int n = SpectrumSize(c.count);
            const int size = std::max(n, c.count) + 7;
            std::vector<int16_t> record(static_cast<size_t>(size));
            for (int i = 0; i < size; ++i)
                record[static_cast<size_t>(i)] = static_cast<int16_t>(shape.sample(i, size, rng));
            SCOPED_TRACE(testing::Message()
                         << shape.name << ", count " << c.count << ", interval " << c.interval);

            auto expectedDisplay = record;
            std::vector<int32_t> expectedPhase(static_cast<size_t>(n) + 5, -7);
            SpectrumResult expected{-1, -1};
            reference::ReferenceSpectrum(expectedDisplay, expectedPhase, c.interval, expected,
                                         c.count);

            auto display = record;
            std::vector<int32_t> phase(expectedPhase.size(), -7);
            SpectrumResult result{-1, -1};
            const SpectrumResult returned =
                CalcSpectrum(display, phase, c.interval, result, c.count);

            auto displayOnly = record;
            SpectrumResult resultOnly{-1, -1};
            CalcSpectrum(displayOnly, {}, c.interval, resultOnly, c.count);
            std::vector<int32_t> phaseLater(expectedPhase.size(), -7);
            // Only the samples it transforms: min(N, count) of them.
            CalcPhase(
                std::span<const int16_t>(record).first(static_cast<size_t>(std::min(n, c.count))),
                phaseLater, c.count);

            EXPECT_EQ(display, expectedDisplay);
            EXPECT_EQ(displayOnly, expectedDisplay);
            EXPECT_EQ(phase, expectedPhase);
            EXPECT_EQ(phaseLater, expectedPhase);
            for (const SpectrumResult& r : {result, returned, resultOnly}) {
                EXPECT_EQ(0, std::memcmp(&r, &expected, sizeof r));
            }
        }
    }
}

TEST(CalcPhase, WritesNothingWithTooFewSamplesOrPhasesOrNoCount) {
    const std::vector<int16_t> record(1500, 9);
    struct Case {
        size_t samples, phases;
        int count;
    };
    // N is 1024 for 1000 and 1500 samples, 256 for 100.
    const Case cases[] = {{999, 1024, 1000}, {1023, 1024, 1500}, {1500, 1023, 1500},
                          {1500, 255, 100},  {1500, 1024, 0},    {1500, 1024, -5}};
    for (const Case& c : cases) {
        std::vector<int32_t> phase(c.phases, 77);
        CalcPhase(std::span<const int16_t>(record).first(c.samples), phase, c.count);
        EXPECT_EQ(phase, std::vector<int32_t>(c.phases, 77)) << c.samples << " " << c.count;
    }
    // A phase table too small for CalcSpectrum still refuses everything.
    std::vector<int16_t> samples(1024, 5);
    std::vector<int32_t> phase(1023, 77);
    SpectrumResult r{1, 1};
    CalcSpectrum(samples, phase, 10.0f, r, 1024);
    EXPECT_EQ(r.resolutionHz, 0.0f);
    EXPECT_EQ(samples, std::vector<int16_t>(1024, 5));
    EXPECT_EQ(phase, std::vector<int32_t>(1023, 77));
}

int32_t ExactPhase(float ratio) { return reference::ReferencePhase(ratio, 1.0f); }

float FromBits(uint32_t bits) {
    float f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

TEST(BinPhase, MatchesTheExactExpressionWhereTheDegreeChanges) {
    // The shortcut only decides away from integer degrees, so the values that
    // matter are the floats around each step of the exact result: found by
    // bisecting the positive floats, checked 200 floats either side, both signs.
    std::vector<float> ratios = {0.0f,     -0.0f,   INFINITY, -INFINITY,   FLT_MAX,
                                 -FLT_MAX, FLT_MIN, -FLT_MIN, FromBits(1), FromBits(0x80000001u)};
    for (int degree = 1; degree <= 90; ++degree) {
        uint32_t lo = 0, hi = 0x7F800000u;  // exact(lo) < degree <= exact(hi)
        if (ExactPhase(FromBits(hi)) < degree) continue;
        while (hi - lo > 1) {
            const uint32_t mid = lo + (hi - lo) / 2;
            (ExactPhase(FromBits(mid)) < degree ? lo : hi) = mid;
        }
        for (uint32_t b = hi - std::min(hi, 200u); b <= hi + 200 && b <= 0x7F800000u; ++b) {
            ratios.push_back(FromBits(b));
            ratios.push_back(-FromBits(b));
        }
    }
    // And a sweep over the whole range of floats.
    for (uint64_t b = 0; b <= 0xFFFFFFFFu; b += 65521) {
        const float f = FromBits(static_cast<uint32_t>(b));
        if (!std::isnan(f)) ratios.push_back(f);
    }
    for (const float ratio : ratios) {
        ASSERT_EQ(BinPhase(ratio, 1.0f), ExactPhase(ratio)) << std::hexfloat << ratio;
    }
    // A bin with a zero imaginary part has phase 0, whatever its real part.
    for (const float re : {0.0f, -0.0f, 5.0f, -1e30f, INFINITY}) {
        EXPECT_EQ(BinPhase(re, 0.0f), 0);
        EXPECT_EQ(BinPhase(re, -0.0f), 0);
    }
}

TEST(Helpers, ExtremesScanFromTheFirstEntry) {
    const int16_t neg[] = {-5, -3, -9};
    EXPECT_EQ(GetMaxSample(neg, 3), -3.0f);
    EXPECT_EQ(GetMinSample(neg, 3), -9.0f);
    EXPECT_EQ(GetMaxSample(neg, 0), -5.0f);
    const int32_t ints[] = {4, -8, 16};
    EXPECT_EQ(GetMaxInt(ints, 3), 16);
    EXPECT_EQ(GetMinInt(ints, 3), -8);
    EXPECT_EQ(GetMinInt(ints, -1), 4);
}

TEST(Helpers, EnergyWrapsIn32Bits) {
    const int16_t src[] = {1000, -1000, 32767, -32768, 0};
    int32_t dst[5] = {};
    EXPECT_EQ(CalcEnergy(src, dst, 10, 5), 5);
    EXPECT_EQ(dst[0], 10000000);
    EXPECT_EQ(dst[1], 10000000);
    EXPECT_EQ(dst[2], static_cast<int32_t>(static_cast<uint32_t>(32767 * 32767) * 10u));
    EXPECT_EQ(dst[3], static_cast<int32_t>(1073741824u * 10u));  // 2^30 x 10 mod 2^32
    EXPECT_EQ(dst[4], 0);
    EXPECT_EQ(CalcEnergy(src, dst, 10, 0), 0);
}

}  // namespace
}  // namespace ankora
