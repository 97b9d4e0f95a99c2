// The spectrum exactly as the algorithm is written, plainly: tables built per
// call, every butterfly in (stage, j, i) order, one std::atan per phase.
// CalcFFT, CalcSpectrum and CalcPhase must match it bit for bit.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>
#include <utility>
#include <vector>

#include "dsp/Numeric.h"
#include "dsp/Spectrum.h"

namespace ankora::reference {

// Performs an in-place radix-2 transform whose index arithmetic assumes n is a power of two. This
// first loop applies the bit-reversal permutation by updating j incrementally: k walks down from
// n/2, clearing the high set bits of j, then sets the next bit. For n = 8, j runs 0,4,2,6,1,5,3,7.
// The swap happens only when i < j, so each pair is exchanged once.
inline void ReferenceFft(float* re, float* im, int n) {
    int j = 0;
    for (int i = 0; i < n - 1; ++i) {
        if (i < j) {
            std::swap(re[i], re[j]);
            std::swap(im[i], im[j]);
        }
        int k = n / 2;
        while (k <= j) {
            j -= k;
            k /= 2;
        }
        j += k;
    }
    int m = 0;
    // m is log2(n); for example, n = 8 gives m = 3.
    for (int v = n; v != 1; v /= 2) ++m;
    // The tables are rebuilt on every call with c[d] = cos(2πd/n) and s[d] = -sin(2πd/n).
    // Multiplying the float angle by 1.0 makes std::cos and std::sin take their double overloads
    // on the already rounded float angle.
    std::vector<float> c(static_cast<size_t>(n)), s(static_cast<size_t>(n));
    const float step = static_cast<float>(2.0 * std::numbers::pi / n);
    for (int d = 0; d < n; ++d) {
        const float angle = static_cast<float>(d) * step;
        c[static_cast<size_t>(d)] = static_cast<float>(std::cos(angle * 1.0));
        s[static_cast<size_t>(d)] = -static_cast<float>(std::sin(angle * 1.0));
    }
    for (int st = 1; st <= m; ++st) {
        const int le = 1 << st, half = le / 2;
        for (int jj = 0; jj < half; ++jj) {
            // jj * n / le steps through the table in strides of n/le. For example, with n = 8 and
            // stage 2 (le = 4), jj = 1 picks entry 2, the angle π/2.
            const float wr = c[static_cast<size_t>(jj * n / le)],
                        wi = s[static_cast<size_t>(jj * n / le)];
            for (int i = jj; i < n; i += le) {
                const int p = i + half;
                float tr, ti;
                // The first butterfly of each group has a unit twiddle, so the multiply is skipped
                // and the values pass through unchanged.
                if (jj == 0) {
                    tr = re[p];
                    ti = im[p];
                } else {
                    tr = wr * re[p] - wi * im[p];
                    ti = wi * re[p] + wr * im[p];
                }
                // The p slot is written first because both outputs need the old re[i] and im[i].
                re[p] = re[i] - tr;
                im[p] = im[i] - ti;
                re[i] = re[i] + tr;
                im[i] = im[i] + ti;
            }
        }
    }
}

// Returns the angle of atan(r/q) in degrees, truncated toward zero by the cast, so results lie in
// -90..90. The ratio is formed in float before widening; for example, r = 1 and q = 1 gives 45.
// When q is zero the function returns 0 instead of dividing.
inline int32_t ReferencePhase(float r, float q) {
    if (q == 0.0f) return 0;
    return static_cast<int32_t>(std::atan(static_cast<double>(r / q)) * 180.0 / std::numbers::pi);
}

// Same contract as CalcSpectrum with a phase table.
inline SpectrumResult ReferenceSpectrum(std::vector<int16_t>& samples, std::vector<int32_t>& phase,
                                        float interval_us, SpectrumResult& result, int count) {
    // The result is cleared first so that every early return yields zeros.
    result = {};
    const int n = SpectrumSize(count);
    if (count < 1 || samples.size() < static_cast<size_t>(std::max(n, count)) ||
        phase.size() < static_cast<size_t>(n)) {
        return result;
    }
    // Only the first min(count, n) samples enter the transform and the rest are zero-padded; m =
    // 2/used normalises the amplitudes.
    const int used = std::min(count, n);
    std::vector<float> re(static_cast<size_t>(n), 0.0f), im(static_cast<size_t>(n), 0.0f);
    for (int i = 0; i < used; ++i) re[static_cast<size_t>(i)] = samples[static_cast<size_t>(i)];
    const float m = 2.0f / static_cast<float>(used);
    ReferenceFft(re.data(), im.data(), n);

    // Phase is computed for all n bins from the raw transform output.
    for (int i = 0; i < n; ++i)
        phase[static_cast<size_t>(i)] =
            ReferencePhase(re[static_cast<size_t>(i)], im[static_cast<size_t>(i)]);

    const int halfN = n / 2;
    std::vector<float> amplitude(static_cast<size_t>(halfN));
    amplitude[0] =
        static_cast<float>(std::sqrt(static_cast<double>(re[0] * re[0] + im[0] * im[0])) * m);
    // Each bin k is combined with its mirror n-k into one amplitude; the DC bin has no partner.
    for (int k = 1; k < halfN; ++k) {
        const auto a = static_cast<size_t>(k), b = static_cast<size_t>(n - k);
        const float sum = re[a] * re[a] + im[a] * im[a] + re[b] * re[b] + im[b] * im[b];
        amplitude[a] = static_cast<float>(std::sqrt(static_cast<double>(sum)) * m);
    }

    float peak = std::fabs(amplitude[0]);
    int peakIndex = 0;
    // The strict > keeps the first bin when several share the peak value.
    for (int k = 1; k < halfN; ++k) {
        if (amplitude[static_cast<size_t>(k)] > peak) {
            peak = amplitude[static_cast<size_t>(k)];
            peakIndex = k;
        }
    }
    // resolutionHz = 1e6 / (n · interval_us); for example, n = 1024 and 10 µs give 97.65625 Hz. A
    // zero, negative or non-finite interval leaves both frequencies at 0.
    if (interval_us > 0.0f && std::isfinite(interval_us)) {
        result.resolutionHz = static_cast<float>(1000000.0 / n / static_cast<double>(interval_us));
        result.peakHz = static_cast<float>(peakIndex) * result.resolutionHz;
    }

    // Silent input would otherwise divide by zero below.
    if (peak == 0.0f) peak = 1.0f;
    const float scale = peak / 65535.0f;
    for (int k = 0; k < halfN; ++k) {
        // The peak maps to 32768 and zero maps to -32767; halving then gives 16384 and -16383,
        // since integer division truncates toward zero.
        const int32_t q = TruncToInt32(amplitude[static_cast<size_t>(k)] / scale - 32767.0f);
        samples[static_cast<size_t>(k)] = Low16(q / 2);
    }
    // Every slot from halfN up to max(n, count) repeats the last displayed bin.
    for (int k = halfN; k < std::max(n, count); ++k)
        samples[static_cast<size_t>(k)] = samples[static_cast<size_t>(halfN - 1)];
    return result;
}

}  // namespace ankora::reference
