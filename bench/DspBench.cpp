// Speed of the signal processing against FFTW, the reference for what a
// transform of this size can cost, and of reading one test file.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <QTemporaryDir>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <numbers>
#include <random>
#include <span>
#include <vector>

#include "dsp/Filter.h"
#include "dsp/Numeric.h"
#include "dsp/Spectrum.h"
#include "mgsynth/SynthTest.h"
#include "record/TestFile.h"

namespace {

std::vector<int16_t> Noise(int n) {
    std::mt19937 rng(1);
    std::uniform_int_distribution<int> v(-3000, 3000);
    std::vector<int16_t> x(static_cast<size_t>(n));
    for (auto& s : x) s = static_cast<int16_t>(v(rng));
    return x;
}

// The transform and the spectrum as they were before the planned transform
// and the optional phase (an empty phase skips only the phase loop), to
// measure before and after in the same run.
namespace as_written {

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

ankora::SpectrumResult CalcSpectrum(std::span<int16_t> samples, std::span<int32_t> phase,
                                    float interval_us, ankora::SpectrumResult& result, int count) {
    result = {};
    const int n = ankora::SpectrumSize(count);
    if (count < 1 || samples.size() < static_cast<size_t>(std::max(n, count)) ||
        (!phase.empty() && phase.size() < static_cast<size_t>(n))) {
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

    for (int i = 0; i < (phase.empty() ? 0 : n); ++i) {  // the only change: phases optional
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
        const int32_t q = ankora::TruncToInt32(re[static_cast<size_t>(k)] / scale - 32767.0f);
        samples[static_cast<size_t>(k)] = ankora::Low16(q / 2);
    }
    const int16_t last = samples[static_cast<size_t>(halfN - 1)];
    const int end = std::max(n, count);
    for (int k = halfN; k < end; ++k) samples[static_cast<size_t>(k)] = last;
    return result;
}

}  // namespace as_written

using SpectrumFunction = ankora::SpectrumResult (*)(std::span<int16_t>, std::span<int32_t>, float,
                                                    ankora::SpectrumResult&, int);

// Arg: N; second arg: 1 with the phase table, 0 without.
void SpectrumBench(benchmark::State& state, SpectrumFunction spectrum) {
    const int n = static_cast<int>(state.range(0));
    const auto input = Noise(n);
    std::vector<int16_t> buffer(static_cast<size_t>(n));
    std::vector<int32_t> phase(static_cast<size_t>(n));
    const std::span<int32_t> phaseOut =
        state.range(1) != 0 ? std::span<int32_t>(phase) : std::span<int32_t>();
    ankora::SpectrumResult r;
    for (auto _ : state) {
        buffer = input;
        spectrum(buffer, phaseOut, 10.0f, r, n);
        benchmark::DoNotOptimize(buffer.data());
    }
}

void BM_CalcSpectrumAsWritten(benchmark::State& state) {
    SpectrumBench(state, as_written::CalcSpectrum);
}
BENCHMARK(BM_CalcSpectrumAsWritten)->ArgsProduct({{1024, 2048, 4096}, {1, 0}});

void BM_CalcSpectrum(benchmark::State& state) { SpectrumBench(state, ankora::CalcSpectrum); }
BENCHMARK(BM_CalcSpectrum)->ArgsProduct({{1024, 2048, 4096}, {1, 0}});

void BM_CalcPhase(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto input = Noise(n);
    std::vector<int32_t> phase(static_cast<size_t>(n));
    for (auto _ : state) {
        ankora::CalcPhase(input, phase, n);
        benchmark::DoNotOptimize(phase.data());
    }
}
BENCHMARK(BM_CalcPhase)->Arg(1024)->Arg(2048)->Arg(4096);

void FftBench(benchmark::State& state, void (*fft)(float*, float*, int)) {
    const int n = static_cast<int>(state.range(0));
    const auto input = Noise(n);
    std::vector<float> re(static_cast<size_t>(n)), im(static_cast<size_t>(n));
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) re[static_cast<size_t>(i)] = input[static_cast<size_t>(i)];
        std::fill(im.begin(), im.end(), 0.0f);
        fft(re.data(), im.data(), n);
        benchmark::DoNotOptimize(re.data());
    }
}

void BM_CalcFFTAsWritten(benchmark::State& state) { FftBench(state, as_written::CalcFFT); }
BENCHMARK(BM_CalcFFTAsWritten)->Arg(1024)->Arg(2048)->Arg(4096);

void BM_CalcFFT(benchmark::State& state) { FftBench(state, ankora::CalcFFT); }
BENCHMARK(BM_CalcFFT)->Arg(1024)->Arg(2048)->Arg(4096);

void BM_FftwR2C(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto input = Noise(n);
    float* in = fftwf_alloc_real(static_cast<size_t>(n));
    fftwf_complex* out = fftwf_alloc_complex(static_cast<size_t>(n / 2 + 1));
    fftwf_plan plan = fftwf_plan_dft_r2c_1d(n, in, out, FFTW_MEASURE);
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) in[i] = input[static_cast<size_t>(i)];
        fftwf_execute(plan);
        benchmark::DoNotOptimize(out);
    }
    fftwf_destroy_plan(plan);
    fftwf_free(in);
    fftwf_free(out);
}
BENCHMARK(BM_FftwR2C)->Arg(1024)->Arg(2048)->Arg(4096);

void BM_LowPassFilter(benchmark::State& state) {
    const auto input = Noise(2048);
    std::vector<int16_t> out(2048);
    for (auto _ : state) {
        ankora::LowPassFilter(input.data(), out.data(), 3000, 2048, 10);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_LowPassFilter);

void BM_TestFileRead(benchmark::State& state) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bench.mg"));
    ankora::synth::SynthOptions o;
    o.withAnalysis = true;
    o.withInfoBlock = true;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(ankora::synth::SynthesiseFile(o));
    f.close();
    ankora::TestFile file;
    for (auto _ : state) {
        auto r = file.Read(path);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_TestFileRead);

}  // namespace

BENCHMARK_MAIN();
