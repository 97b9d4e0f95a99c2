#include "dsp/Spectrum.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <mutex>
#include <numbers>
#include <vector>

#include "dsp/Numeric.h"

namespace ankora {

namespace {

struct Twiddles {
    std::vector<float> cosTable;
    std::vector<float> sinTable;
};

void BuildTwiddles(Twiddles& t, int n) {
    t.cosTable.resize(static_cast<size_t>(n));
    t.sinTable.resize(static_cast<size_t>(n));
    const auto step = static_cast<float>(2.0 * std::numbers::pi / n);
    for (int d = 0; d < n; ++d) {
        const float angle = static_cast<float>(d) * step;
        t.cosTable[static_cast<size_t>(d)] =
            static_cast<float>(std::cos(static_cast<double>(angle)));
        t.sinTable[static_cast<size_t>(d)] =
            -static_cast<float>(std::sin(static_cast<double>(angle)));
    }
}

// Tables depend only on n, so they are built once per size and shared between
// threads; sizes beyond the cache are built per call.
constexpr int kCachedLog2 = 16;

const Twiddles* CachedTwiddles(int log2n) {
    static std::once_flag flags[kCachedLog2 + 1];
    static Twiddles tables[kCachedLog2 + 1];
    if (log2n < 1 || log2n > kCachedLog2) return nullptr;
    std::call_once(flags[log2n], [log2n] { BuildTwiddles(tables[log2n], 1 << log2n); });
    return &tables[log2n];
}

}  // namespace

void CalcFFT(float* re, float* im, int n) {
    if (n < 2 || (n & (n - 1)) != 0) return;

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
    for (int v = n; v > 1; v /= 2) ++m;

    Twiddles local;
    const Twiddles* tw = CachedTwiddles(m);
    if (tw == nullptr) {
        BuildTwiddles(local, n);
        tw = &local;
    }
    const float* cosT = tw->cosTable.data();
    const float* sinT = tw->sinTable.data();

    for (int s = 1; s <= m; ++s) {
        const int le = 1 << s;
        const int half = le / 2;
        const int stride = n / le;
        for (int i = 0; i < n; i += le) {  // j = 0: the factor is 1, no multiplication
            const int p = i + half;
            const float tr = re[p];
            const float ti = im[p];
            re[p] = re[i] - tr;
            im[p] = im[i] - ti;
            re[i] = re[i] + tr;
            im[i] = im[i] + ti;
        }
        for (int jj = 1; jj < half; ++jj) {
            const float wr = cosT[jj * stride];
            const float wi = sinT[jj * stride];
            for (int i = jj; i < n; i += le) {
                const int p = i + half;
                const float tr = wr * re[p] - wi * im[p];
                const float ti = wi * re[p] + wr * im[p];
                re[p] = re[i] - tr;
                im[p] = im[i] - ti;
                re[i] = re[i] + tr;
                im[i] = im[i] + ti;
            }
        }
    }
}

int SpectrumSize(int count) {
    if (count < 1) return 256;
    const auto lnCount = static_cast<float>(std::log(static_cast<double>(count)));
    int e = static_cast<int>(std::floor(static_cast<double>(lnCount) / std::log(2.0) + 0.1));
    e = std::clamp(e, 8, 12);
    return 1 << e;
}

SpectrumResult CalcSpectrum(std::span<int16_t> samples, std::span<int32_t> phase, float interval_us,
                            SpectrumResult& result, int count) {
    result = {};
    const int n = SpectrumSize(count);
    if (count < 1 || samples.size() < static_cast<size_t>(std::max(n, count)) ||
        phase.size() < static_cast<size_t>(n)) {
        return result;
    }

    std::vector<float> re(static_cast<size_t>(n), 0.0f);
    std::vector<float> im(static_cast<size_t>(n), 0.0f);
    float m = 0.0f;
    if (count < n) {
        for (int i = 0; i < count; ++i)
            re[static_cast<size_t>(i)] = samples[static_cast<size_t>(i)];
        m = 2.0f / static_cast<float>(count);
    } else {
        for (int i = 0; i < n; ++i) re[static_cast<size_t>(i)] = samples[static_cast<size_t>(i)];
        m = 2.0f / static_cast<float>(n);
    }

    CalcFFT(re.data(), im.data(), n);

    for (int i = 0; i < n; ++i) {
        const float r = re[static_cast<size_t>(i)];
        const float q = im[static_cast<size_t>(i)];
        if (q == 0.0f) {
            phase[static_cast<size_t>(i)] = 0;
        } else {
            const double degrees = std::atan(static_cast<double>(r / q)) * 180.0 / std::numbers::pi;
            phase[static_cast<size_t>(i)] = static_cast<int32_t>(degrees);  // |degrees| <= 90
        }
    }

    const int halfN = n / 2;
    {
        const float r = re[0], q = im[0];
        re[0] = static_cast<float>(std::sqrt(static_cast<double>(r * r + q * q)) * m);
    }
    for (int k = 1; k < halfN; ++k) {
        const size_t a = static_cast<size_t>(k), b = static_cast<size_t>(n - k);
        const float sum = re[a] * re[a] + im[a] * im[a] + re[b] * re[b] + im[b] * im[b];
        re[a] = static_cast<float>(std::sqrt(static_cast<double>(sum)) * m);
    }

    float peak = std::fabs(re[0]);
    int peakIndex = 0;
    for (int k = 1; k < halfN; ++k) {
        if (re[static_cast<size_t>(k)] > peak) {
            peak = re[static_cast<size_t>(k)];
            peakIndex = k;
        }
    }

    if (interval_us > 0.0f && std::isfinite(interval_us)) {
        result.resolutionHz = static_cast<float>(1000000.0 / n / static_cast<double>(interval_us));
        result.peakHz = static_cast<float>(peakIndex) * result.resolutionHz;
    }

    if (peak == 0.0f) peak = 1.0f;
    const float scale = peak / 65535.0f;
    for (int k = 0; k < halfN; ++k) {
        const int32_t q = TruncToInt32(re[static_cast<size_t>(k)] / scale - 32767.0f);
        samples[static_cast<size_t>(k)] = Low16(q / 2);
    }
    const int16_t last = samples[static_cast<size_t>(halfN - 1)];
    const int end = std::max(n, count);
    for (int k = halfN; k < end; ++k) samples[static_cast<size_t>(k)] = last;
    return result;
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
