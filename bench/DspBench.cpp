// Speed of the signal processing against FFTW, the reference for what a
// transform of this size can cost, and of reading one test file.
#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <QTemporaryDir>
#include <algorithm>
#include <random>
#include <span>
#include <vector>

#include "dsp/Filter.h"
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

// Arg: N; second arg: 1 with the phase table, 0 without.
void BM_CalcSpectrum(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto input = Noise(n);
    std::vector<int16_t> buffer(static_cast<size_t>(n));
    std::vector<int32_t> phase(static_cast<size_t>(n));
    const std::span<int32_t> phaseOut =
        state.range(1) != 0 ? std::span<int32_t>(phase) : std::span<int32_t>();
    ankora::SpectrumResult r;
    for (auto _ : state) {
        buffer = input;
        ankora::CalcSpectrum(buffer, phaseOut, 10.0f, r, n);
        benchmark::DoNotOptimize(buffer.data());
    }
}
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

void BM_CalcFFT(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const auto input = Noise(n);
    std::vector<float> re(static_cast<size_t>(n)), im(static_cast<size_t>(n));
    for (auto _ : state) {
        for (int i = 0; i < n; ++i) re[static_cast<size_t>(i)] = input[static_cast<size_t>(i)];
        std::fill(im.begin(), im.end(), 0.0f);
        ankora::CalcFFT(re.data(), im.data(), n);
        benchmark::DoNotOptimize(re.data());
    }
}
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
