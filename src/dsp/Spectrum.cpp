#include "dsp/Spectrum.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <mutex>
#include <numbers>
#include <utility>
#include <vector>

#include "dsp/Numeric.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ankora {

namespace {

// Everything the transform of one size needs: the twiddles of each stage side
// by side (the stage whose butterflies are half apart at [half, 2 * half)),
// the index pairs the bit reversal exchanges, and the bit-reversed indices.
struct FftPlan {
    std::vector<float> wr;
    std::vector<float> wi;
    std::vector<uint32_t> swaps;
    std::vector<uint32_t> reversed;
};

void BuildPlan(FftPlan& plan, int n) {
    std::vector<float> cosTable(static_cast<size_t>(n)), sinTable(static_cast<size_t>(n));
    const auto step = static_cast<float>(2.0 * std::numbers::pi / n);
    for (int d = 0; d < n; ++d) {
        const float angle = static_cast<float>(d) * step;
        cosTable[static_cast<size_t>(d)] = static_cast<float>(std::cos(static_cast<double>(angle)));
        sinTable[static_cast<size_t>(d)] =
            -static_cast<float>(std::sin(static_cast<double>(angle)));
    }
    plan.wr.assign(static_cast<size_t>(n), 0.0f);
    plan.wi.assign(static_cast<size_t>(n), 0.0f);
    for (int half = 1; half < n; half *= 2) {
        const int stride = n / (2 * half);
        for (int j = 0; j < half; ++j) {
            plan.wr[static_cast<size_t>(half + j)] = cosTable[static_cast<size_t>(j * stride)];
            plan.wi[static_cast<size_t>(half + j)] = sinTable[static_cast<size_t>(j * stride)];
        }
    }
    // The swaps of the classic running counter are disjoint, so they can be
    // replayed in any order; after them, entry i holds what was at reversed[i].
    plan.swaps.clear();
    plan.reversed.assign(static_cast<size_t>(n), static_cast<uint32_t>(n - 1));
    int j = 0;
    for (int i = 0; i < n - 1; ++i) {
        plan.reversed[static_cast<size_t>(i)] = static_cast<uint32_t>(j);
        if (i < j) {
            plan.swaps.push_back(static_cast<uint32_t>(i));
            plan.swaps.push_back(static_cast<uint32_t>(j));
        }
        int k = n / 2;
        while (k <= j) {
            j -= k;
            k /= 2;
        }
        j += k;
    }
}

// Plans depend only on n, so they are built once per size and shared between
// threads; sizes beyond the cache are built per call.
constexpr int kCachedLog2 = 16;

const FftPlan& PlanFor(int n, FftPlan& local) {
    static std::once_flag flags[kCachedLog2 + 1];
    static FftPlan plans[kCachedLog2 + 1];
    int log2n = 0;
    for (int v = n; v > 1; v /= 2) ++log2n;
    if (log2n > kCachedLog2) {
        BuildPlan(local, n);
        return local;
    }
    std::call_once(flags[log2n], [log2n] { BuildPlan(plans[log2n], 1 << log2n); });
    return plans[log2n];
}

// The butterfly with the factor 1: no multiplication, which keeps the sign of
// zeros that a product with (1, -0) would change.
inline void PlainButterfly(float& ar, float& ai, float& br, float& bi) {
    const float tr = br;
    const float ti = bi;
    br = ar - tr;
    bi = ai - ti;
    ar = ar + tr;
    ai = ai + ti;
}

inline void Butterfly(float& ar, float& ai, float& br, float& bi, float wr, float wi) {
    const float tr = wr * br - wi * bi;
    const float ti = wi * br + wr * bi;
    br = ar - tr;
    bi = ai - ti;
    ar = ar + tr;
    ai = ai + ti;
}

// count butterflies of one stage with consecutive factors; the pointers never
// overlap, which lets the compiler vectorise the loop.
void StageSpan(float* __restrict ar, float* __restrict ai, float* __restrict br,
               float* __restrict bi, const float* __restrict wr, const float* __restrict wi,
               int count) {
    for (int j = 0; j < count; ++j) Butterfly(ar[j], ai[j], br[j], bi[j], wr[j], wi[j]);
}

// Two stages in one pass over a block of 4 * half: the first stage pairs
// (0, 1) and (2, 3) quarters with the factors w1, the second pairs (0, 2) with
// w2 and (1, 3) with w3. Each value goes through the same operations as with
// one stage at a time.
void TwoStageSpan(float* __restrict r0, float* __restrict i0, float* __restrict r1,
                  float* __restrict i1, float* __restrict r2, float* __restrict i2,
                  float* __restrict r3, float* __restrict i3, const float* __restrict w1r,
                  const float* __restrict w1i, const float* __restrict w2r,
                  const float* __restrict w2i, const float* __restrict w3r,
                  const float* __restrict w3i, int count) {
    for (int j = 0; j < count; ++j) {
        float a0r = r0[j], a0i = i0[j], a1r = r1[j], a1i = i1[j];
        float a2r = r2[j], a2i = i2[j], a3r = r3[j], a3i = i3[j];
        Butterfly(a0r, a0i, a1r, a1i, w1r[j], w1i[j]);
        Butterfly(a2r, a2i, a3r, a3i, w1r[j], w1i[j]);
        Butterfly(a0r, a0i, a2r, a2i, w2r[j], w2i[j]);
        Butterfly(a1r, a1i, a3r, a3i, w3r[j], w3i[j]);
        r0[j] = a0r;
        i0[j] = a0i;
        r1[j] = a1r;
        i1[j] = a1i;
        r2[j] = a2r;
        i2[j] = a2i;
        r3[j] = a3r;
        i3[j] = a3i;
    }
}

// Stages 1 and 2 together, in registers, on blocks of four.
void FirstTwoStages(float* __restrict re, float* __restrict im, int n, float qr, float qi) {
    for (int b = 0; b < n; b += 4) {
        float a0r = re[b], a0i = im[b], a1r = re[b + 1], a1i = im[b + 1];
        float a2r = re[b + 2], a2i = im[b + 2], a3r = re[b + 3], a3i = im[b + 3];
        PlainButterfly(a0r, a0i, a1r, a1i);
        PlainButterfly(a2r, a2i, a3r, a3i);
        PlainButterfly(a0r, a0i, a2r, a2i);
        Butterfly(a1r, a1i, a3r, a3i, qr, qi);
        re[b] = a0r;
        im[b] = a0i;
        re[b + 1] = a1r;
        im[b + 1] = a1i;
        re[b + 2] = a2r;
        im[b + 2] = a2i;
        re[b + 3] = a3r;
        im[b + 3] = a3i;
    }
}

void Permute(float* re, float* im, const FftPlan& plan) {
    const uint32_t* swaps = plan.swaps.data();
    for (size_t k = 0; k < plan.swaps.size(); k += 2) {
        std::swap(re[swaps[k]], re[swaps[k + 1]]);
        std::swap(im[swaps[k]], im[swaps[k + 1]]);
    }
}

// Every stage, on data already in bit-reversed order. The butterflies of one
// stage touch disjoint pairs, so running them in another order, or two stages
// per pass, gives every value the same operations in the same order.
void RunStages(float* re, float* im, int n, const FftPlan& plan) {
    const float* wr = plan.wr.data();
    const float* wi = plan.wi.data();

    if (n == 2) {
        PlainButterfly(re[0], im[0], re[1], im[1]);
        return;
    }
    FirstTwoStages(re, im, n, wr[3], wi[3]);

    // The spans run over every j, j = 0 included, so that they are whole
    // vectors; the j = 0 butterflies are then redone from their saved inputs
    // the way they must be computed.
    int half = 4;
    for (; half <= n / 4; half *= 4) {
        const int h = half;
        const float cr = wr[3 * h], ci = wi[3 * h];
        for (int b = 0; b < n; b += 4 * h) {
            float* r = re + b;
            float* i = im + b;
            float a0r = r[0], a0i = i[0], a1r = r[h], a1i = i[h];
            float a2r = r[2 * h], a2i = i[2 * h], a3r = r[3 * h], a3i = i[3 * h];
            TwoStageSpan(r, i, r + h, i + h, r + 2 * h, i + 2 * h, r + 3 * h, i + 3 * h, wr + h,
                         wi + h, wr + 2 * h, wi + 2 * h, wr + 3 * h, wi + 3 * h, h);
            PlainButterfly(a0r, a0i, a1r, a1i);
            PlainButterfly(a2r, a2i, a3r, a3i);
            PlainButterfly(a0r, a0i, a2r, a2i);
            Butterfly(a1r, a1i, a3r, a3i, cr, ci);
            r[0] = a0r;
            i[0] = a0i;
            r[h] = a1r;
            i[h] = a1i;
            r[2 * h] = a2r;
            i[2 * h] = a2i;
            r[3 * h] = a3r;
            i[3 * h] = a3i;
        }
    }
    if (half < n) {  // an odd number of stages after the first two: the last one alone
        float a0r = re[0], a0i = im[0], a1r = re[half], a1i = im[half];
        StageSpan(re, im, re + half, im + half, wr + half, wi + half, half);
        PlainButterfly(a0r, a0i, a1r, a1i);
        re[0] = a0r;
        im[0] = a0i;
        re[half] = a1r;
        im[half] = a1i;
    }
}

}  // namespace

void CalcFFT(float* re, float* im, int n) {
    if (n < 2 || (n & (n - 1)) != 0) return;
    FftPlan local;
    const FftPlan& plan = PlanFor(n, local);
    Permute(re, im, plan);
    RunStages(re, im, n, plan);
}

int SpectrumSize(int count) {
    if (count < 1) return 256;
    const auto lnCount = static_cast<float>(std::log(static_cast<double>(count)));
    int e = static_cast<int>(std::floor(static_cast<double>(lnCount) / std::log(2.0) + 0.1));
    e = std::clamp(e, 8, 12);
    return 1 << e;
}

namespace {

// The transform CalcSpectrum analyses: the first min(count, n) samples, zero
// padded to n. Returns the amplitude factor 2 / min(count, n).
float TransformRecord(std::span<const int16_t> samples, int count, int n, float* re, float* im) {
    const int used = std::min(count, n);
    FftPlan local;
    const FftPlan& plan = PlanFor(n, local);
    // Loading in bit-reversed order is the permutation CalcFFT starts with.
    const uint32_t* reversed = plan.reversed.data();
    for (int i = 0; i < n; ++i) {
        const uint32_t from = reversed[i];
        re[i] = from < static_cast<uint32_t>(used) ? samples[from] : 0.0f;
    }
    std::fill(im, im + n, 0.0f);
    RunStages(re, im, n, plan);
    return 2.0f / static_cast<float>(used);
}

// The phase of a bin: atan(re / im) in degrees, truncated, 0 where im is 0.
// std::atan costs as much as the rest of the spectrum, so an approximation
// decides instead wherever it is at least kMargin away from an integer:
// std::atan is far closer than that to the true angle, so both truncate to the
// same degree. Near an integer, and for infinite ratios, std::atan decides.
//
// The approximation, in single precision: one division maps |ratio| into
// [-tan(pi/8), tan(pi/8)], where the Taylor series of atan up to v^15 leaves
// out less than 0.4143^17 / 17 < 2e-8 radians; with the roundings it stays
// within 1.3e-5 degrees over all floats, a fifteenth of the margin. The
// result equals the exact expression for every float ratio, checked
// exhaustively by tools/spectrum-identity.
constexpr float kMargin = 2e-4f;
constexpr float kLow = 0.41421356f;  // tan(pi/8)
constexpr float kHigh = 2.4142137f;  // tan(3pi/8)
constexpr float kQuarterPi = std::numbers::pi_v<float> / 4;
constexpr float kHalfPi = std::numbers::pi_v<float> / 2;
constexpr float kTerms[] = {-1.0f / 15, 1.0f / 13, -1.0f / 11, 1.0f / 9,
                            -1.0f / 7,  1.0f / 5,  -1.0f / 3,  1.0f};
constexpr float kDegrees = 180.0f / std::numbers::pi_v<float>;

int32_t ExactDegrees(float ratio) {
    const double degrees = std::atan(static_cast<double>(ratio)) * 180.0 / std::numbers::pi;
    return static_cast<int32_t>(degrees);  // |degrees| <= 90
}

#if defined(__SSE2__)

inline __m128 Select(__m128 mask, __m128 yes, __m128 no) {
    return _mm_or_ps(_mm_and_ps(mask, yes), _mm_andnot_ps(mask, no));
}

// Phases of count bins, count a multiple of 4. Branch-free but for the rare
// exact cases: the range of consecutive bins is random.
void PhaseOfBins(const float* re, const float* im, int32_t* phase, int count) {
    const __m128 zero = _mm_setzero_ps();
    const __m128 one = _mm_set1_ps(1.0f);
    for (int k = 0; k < count; k += 4) {
        const __m128 q = _mm_loadu_ps(im + k);
        const __m128 ratio = _mm_div_ps(_mm_loadu_ps(re + k), q);  // unused where q is 0
        const __m128 t = _mm_andnot_ps(_mm_set1_ps(-0.0f), ratio);
        const __m128 low = _mm_cmple_ps(t, _mm_set1_ps(kLow));
        const __m128 high = _mm_cmpgt_ps(t, _mm_set1_ps(kHigh));
        const __m128 num = Select(low, t, Select(high, _mm_set1_ps(-1.0f), _mm_sub_ps(t, one)));
        const __m128 den = Select(low, one, Select(high, t, _mm_add_ps(t, one)));
        const __m128 base =
            Select(low, zero, Select(high, _mm_set1_ps(kHalfPi), _mm_set1_ps(kQuarterPi)));
        const __m128 v = _mm_div_ps(num, den);
        const __m128 v2 = _mm_mul_ps(v, v);
        __m128 p = _mm_set1_ps(kTerms[0]);
        for (size_t i = 1; i < std::size(kTerms); ++i)
            p = _mm_add_ps(_mm_mul_ps(p, v2), _mm_set1_ps(kTerms[i]));
        const __m128 approx = _mm_mul_ps(_mm_add_ps(base, _mm_mul_ps(v, p)), _mm_set1_ps(kDegrees));

        const __m128i whole = _mm_cvttps_epi32(approx);
        const __m128 wholeF = _mm_cvtepi32_ps(whole);
        const __m128 frac = _mm_sub_ps(approx, wholeF);
        const __m128 finite = _mm_cmplt_ps(t, _mm_set1_ps(INFINITY));
        const __m128 settled = _mm_and_ps(
            _mm_and_ps(finite, _mm_cmple_ps(frac, _mm_set1_ps(1.0f - kMargin))),
            _mm_or_ps(_mm_cmpge_ps(frac, _mm_set1_ps(kMargin)), _mm_cmpeq_ps(wholeF, zero)));
        const __m128i negative = _mm_castps_si128(_mm_cmplt_ps(ratio, zero));
        const __m128i signedWhole = _mm_sub_epi32(_mm_xor_si128(whole, negative), negative);
        const __m128 zeroIm = _mm_cmpeq_ps(q, zero);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(phase + k),
                         _mm_andnot_si128(_mm_castps_si128(zeroIm), signedWhole));
        int open = _mm_movemask_ps(_mm_or_ps(settled, zeroIm)) ^ 0xF;
        if (open != 0) {
            float ratios[4];
            _mm_storeu_ps(ratios, ratio);
            for (int l = 0; l < 4; ++l, open >>= 1)
                if (open & 1) phase[k + l] = ExactDegrees(ratios[l]);
        }
    }
}

#else

// The same operations, one bin at a time.
void PhaseOfBins(const float* re, const float* im, int32_t* phase, int count) {
    for (int k = 0; k < count; ++k) {
        if (im[k] == 0.0f) {
            phase[k] = 0;
            continue;
        }
        const float ratio = re[k] / im[k];
        const float t = std::fabs(ratio);
        if (!(t < INFINITY)) {
            phase[k] = ExactDegrees(ratio);
            continue;
        }
        const bool low = t <= kLow;
        const bool high = t > kHigh;
        const float num = low ? t : high ? -1.0f : t - 1.0f;
        const float den = low ? 1.0f : high ? t : t + 1.0f;
        const float base = low ? 0.0f : high ? kHalfPi : kQuarterPi;
        const float v = num / den;
        const float v2 = v * v;
        float p = kTerms[0];
        for (size_t i = 1; i < std::size(kTerms); ++i) p = p * v2 + kTerms[i];
        const float approx = (base + v * p) * kDegrees;
        const auto whole = static_cast<int32_t>(approx);
        const float frac = approx - static_cast<float>(whole);
        const bool settled =
            frac <= 1.0f - kMargin && (frac >= kMargin || static_cast<float>(whole) == 0.0f);
        phase[k] = !settled ? ExactDegrees(ratio) : ratio < 0.0f ? -whole : whole;
    }
}

#endif

// sqrt(power) * m in double. The square roots never set errno, but the compiler
// cannot know that and keeps them scalar; the SSE2 instruction gives the same
// correctly rounded root.
void Amplitudes(float* v, int count, float m) {
    int k = 0;
#if defined(__SSE2__)
    const __m128d factor = _mm_set1_pd(static_cast<double>(m));
    for (; k + 4 <= count; k += 4) {
        const __m128 x = _mm_loadu_ps(v + k);
        const __m128d lo = _mm_mul_pd(_mm_sqrt_pd(_mm_cvtps_pd(x)), factor);
        const __m128d hi = _mm_mul_pd(_mm_sqrt_pd(_mm_cvtps_pd(_mm_movehl_ps(x, x))), factor);
        _mm_storeu_ps(v + k, _mm_movelh_ps(_mm_cvtpd_ps(lo), _mm_cvtpd_ps(hi)));
    }
#endif
    for (; k < count; ++k) v[k] = static_cast<float>(std::sqrt(static_cast<double>(v[k])) * m);
}

// The scan "peak = |v[0]|, index 0; take every later v[k] > peak", in four
// interleaved scans that do not wait on each other. Each keeps the first
// index of its largest value; the lowest index among the scans holding the
// overall largest value is the one the single scan finds (values are never NaN).
std::pair<float, int> Peak(const float* v, int count) {
    constexpr int kLanes = 4;
    float best[kLanes];
    int index[kLanes];
    for (int l = 0; l < kLanes; ++l) {
        best[l] = std::fabs(v[0]);
        index[l] = 0;
    }
    int k = 1;
    for (; k + kLanes <= count; k += kLanes) {
        for (int l = 0; l < kLanes; ++l) {
            if (v[k + l] > best[l]) {
                best[l] = v[k + l];
                index[l] = k + l;
            }
        }
    }
    for (int l = 0; k < count; ++k, ++l) {
        if (v[k] > best[l]) {
            best[l] = v[k];
            index[l] = k;
        }
    }
    float peak = best[0];
    int at = index[0];
    for (int l = 1; l < kLanes; ++l) {
        if (best[l] > peak || (best[l] == peak && index[l] < at)) {
            peak = best[l];
            at = index[l];
        }
    }
    return {peak, at};
}

}  // namespace

SpectrumResult CalcSpectrum(std::span<int16_t> samples, std::span<int32_t> phase, float interval_us,
                            SpectrumResult& result, int count) {
    result = {};
    const int n = SpectrumSize(count);
    if (count < 1 || samples.size() < static_cast<size_t>(std::max(n, count)) ||
        (!phase.empty() && phase.size() < static_cast<size_t>(n))) {
        return result;
    }

    std::vector<float> work(2 * static_cast<size_t>(n));
    float* re = work.data();
    float* im = re + n;
    const float m = TransformRecord(samples, count, n, re, im);
    if (!phase.empty()) PhaseOfBins(re, im, phase.data(), n);

    const int halfN = n / 2;
    re[0] = re[0] * re[0] + im[0] * im[0];
    for (int k = 1; k < halfN; ++k) {
        const int b = n - k;
        re[k] = re[k] * re[k] + im[k] * im[k] + re[b] * re[b] + im[b] * im[b];
    }
    Amplitudes(re, halfN, m);

    const auto [peak0, peakIndex] = Peak(re, halfN);
    float peak = peak0;

    if (interval_us > 0.0f && std::isfinite(interval_us)) {
        result.resolutionHz = static_cast<float>(1000000.0 / n / static_cast<double>(interval_us));
        result.peakHz = static_cast<float>(peakIndex) * result.resolutionHz;
    }

    if (peak == 0.0f) peak = 1.0f;
    const float scale = peak / 65535.0f;
    for (int k = 0; k < halfN; ++k) {
        const int32_t q = TruncToInt32(re[k] / scale - 32767.0f);
        samples[static_cast<size_t>(k)] = Low16(q / 2);
    }
    const int16_t last = samples[static_cast<size_t>(halfN - 1)];
    const int end = std::max(n, count);
    for (int k = halfN; k < end; ++k) samples[static_cast<size_t>(k)] = last;
    return result;
}

void CalcPhase(std::span<const int16_t> samples, std::span<int32_t> phase, int count) {
    const int n = SpectrumSize(count);
    if (count < 1 || samples.size() < static_cast<size_t>(std::min(n, count)) ||
        phase.size() < static_cast<size_t>(n)) {
        return;
    }
    std::vector<float> work(2 * static_cast<size_t>(n));
    TransformRecord(samples, count, n, work.data(), work.data() + n);
    PhaseOfBins(work.data(), work.data() + n, phase.data(), n);
}

int32_t BinPhase(float re, float im) {
    const float r[4] = {re, re, re, re}, q[4] = {im, im, im, im};
    int32_t phase[4];
    PhaseOfBins(r, q, phase, 4);
    return phase[0];
}

float GetMaxSample(const int16_t* values, int count) {
    float best = values[0];
    for (int i = 1; i < count; ++i) best = std::max(best, static_cast<float>(values[i]));
    return best;
}

float GetMinSample(const int16_t* values, int count) {
    float best = values[0];
    for (int i = 1; i < count; ++i) best = std::min(best, static_cast<float>(values[i]));
    return best;
}

int CalcEnergy(const int16_t* src, int32_t* dst, uint32_t factor, int count) {
    if (count <= 0) return 0;
    for (int i = 0; i < count; ++i) {
        const auto square = static_cast<uint32_t>(static_cast<int32_t>(src[i]) * src[i]);
        dst[i] = static_cast<int32_t>(square * factor);  // wraps modulo 2^32
    }
    return count;
}

int32_t GetMaxInt(const int32_t* values, int count) {
    int32_t best = values[0];
    for (int i = 1; i < count; ++i) best = std::max(best, values[i]);
    return best;
}

int32_t GetMinInt(const int32_t* values, int count) {
    int32_t best = values[0];
    for (int i = 1; i < count; ++i) best = std::min(best, values[i]);
    return best;
}

}  // namespace ankora
