// One-off check that the spectrum, built with the release options, gives the
// bytes of the algorithm as written, and that BinPhase equals the exact
// expression for every float ratio (all 2^32 bit patterns but NaN, a few
// minutes). Usage: spectrum-identity [--quick]  (--quick skips the sweep).
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <span>
#include <vector>

#include "SpectrumReference.h"
#include "dsp/Spectrum.h"

namespace {

using namespace ankora;

// Feeds identical random inputs to CalcFFT and the reference for each power of two from 2 to
// 65536, with eight rounds each. Odd rounds use whole-number real parts, and rounds 0 to 3 have an
// all-zero imaginary part.
long CompareTransforms(std::mt19937& rng) {
    long bad = 0;
    std::uniform_real_distribution<float> value(-32768.0f, 32767.0f);
    for (int n = 2; n <= 65536; n *= 2) {  // the reference's index jj * n overflows beyond
        for (int round = 0; round < 8; ++round) {
            std::vector<float> re(static_cast<size_t>(n)), im(static_cast<size_t>(n));
            for (auto& v : re) v = round % 2 ? std::round(value(rng)) : value(rng);
            for (auto& v : im) v = round < 4 ? 0.0f : value(rng);
            auto re2 = re, im2 = im;
            CalcFFT(re.data(), im.data(), n);
            reference::ReferenceFft(re2.data(), im2.data(), n);
            // memcmp compares bit patterns, so a +0/-0 difference also counts as a mismatch.
            if (std::memcmp(re.data(), re2.data(), re.size() * sizeof(float)) != 0 ||
                std::memcmp(im.data(), im2.data(), im.size() * sizeof(float)) != 0) {
                std::printf("CalcFFT differs: n %d round %d\n", n, round);
                ++bad;
            }
        }
    }
    return bad;
}

// Each case draws a count from 1 to 6000 and shifts the samples right by 0 to 14 bits.
long CompareSpectra(std::mt19937& rng, int cases) {
    long bad = 0;
    std::uniform_int_distribution<int> anyCount(1, 6000), sample(-32768, 32767), level(0, 14);
    for (int c = 0; c < cases; ++c) {
        const int count = anyCount(rng);
        const int n = SpectrumSize(count);
        const int bits = level(rng);  // from near-silence to full scale
        std::vector<int16_t> record(static_cast<size_t>(std::max(n, count)));
        for (auto& s : record) s = static_cast<int16_t>(sample(rng) >> bits);
        // Every tenth case uses interval 0 to exercise the path with no frequency; the others use
        // (1..97) · 0.5, so 0.5 to 48.5 µs.
        const float interval = c % 10 == 0 ? 0.0f : static_cast<float>(1 + c % 97) * 0.5f;

        auto expectedDisplay = record;
        std::vector<int32_t> expectedPhase(static_cast<size_t>(n));
        SpectrumResult expected;
        reference::ReferenceSpectrum(expectedDisplay, expectedPhase, interval, expected, count);

        // CalcSpectrum runs once with a phase table and once with an empty one, and CalcPhase runs
        // on the untouched record. All three must match the reference.
        auto display = record, displayOnly = record;
        std::vector<int32_t> phase(static_cast<size_t>(n)), phaseLater(static_cast<size_t>(n));
        SpectrumResult result, resultOnly;
        CalcSpectrum(display, phase, interval, result, count);
        CalcSpectrum(displayOnly, {}, interval, resultOnly, count);
        CalcPhase(record, phaseLater, count);
        // The results are compared byte-for-byte, so their float fields must be bit-identical.
        if (display != expectedDisplay || displayOnly != expectedDisplay ||
            phase != expectedPhase || phaseLater != expectedPhase ||
            std::memcmp(&result, &expected, sizeof expected) != 0 ||
            std::memcmp(&resultOnly, &expected, sizeof expected) != 0) {
            std::printf("CalcSpectrum differs: count %d\n", count);
            ++bad;
        }
    }
    return bad;
}

// Tests every non-NaN float bit pattern as the ratio, including infinities, subnormals and -0. q =
// 1 keeps r/q equal to the ratio exactly. At most 20 mismatches are printed.
long SweepPhases() {
    long bad = 0;
    uint64_t checked = 0;
    // The counter is 64-bit so the loop can reach 0xFFFFFFFF and still end; a 32-bit counter would
    // wrap to 0.
    for (uint64_t b = 0; b <= 0xFFFFFFFFu; ++b) {
        const auto bits = static_cast<uint32_t>(b);
        float ratio;
        std::memcpy(&ratio, &bits, sizeof ratio);
        if (std::isnan(ratio)) continue;
        ++checked;
        if (BinPhase(ratio, 1.0f) != reference::ReferencePhase(ratio, 1.0f)) {
            if (++bad <= 20)
                std::printf("BinPhase differs: ratio %a\n", static_cast<double>(ratio));
        }
    }
    std::printf("phases of %llu float ratios checked\n", static_cast<unsigned long long>(checked));
    return bad;
}

}  // namespace

// The fixed seed makes runs repeatable. Because the generator is shared, the order of calls
// decides which cases each check sees. The exit code is 1 if any difference is found.
int main(int argc, char** argv) {
    const bool quick = argc > 1 && std::strcmp(argv[1], "--quick") == 0;
    std::mt19937 rng(2024);
    long bad = CompareTransforms(rng);
    bad += CompareSpectra(rng, quick ? 500 : 20000);
    if (!quick) bad += SweepPhases();
    std::printf(bad == 0 ? "identical\n" : "%ld differences\n", bad);
    return bad == 0 ? 0 : 1;
}
