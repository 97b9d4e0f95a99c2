#pragma once

#include <cstdint>
#include <span>

namespace ankora {

// [0] peak frequency in Hz, [1] frequency resolution in Hz per bin.
struct SpectrumResult {
    float peakHz = 0.0f;
    float resolutionHz = 0.0f;
};

// In-place forward radix-2 FFT, unnormalised; n a power of two, at least 2.
void CalcFFT(float* real, float* imag, int n);

// Transform size used for a sample count: 256..4096.
int SpectrumSize(int count);

// Amplitude spectrum of count samples, scaled for display into samples (which
// must hold max(N, count) entries), phases in degrees into phase (N entries).
// An empty phase skips the phase table, a third of the time; CalcPhase gives
// it when it is needed. Returns the peak frequency and the resolution; the
// resolution is 0 when the interval is not positive. Buffers that are too
// small, or count below 1, leave everything untouched and give a zero result.
SpectrumResult CalcSpectrum(std::span<int16_t> samples, std::span<int32_t> phase, float interval_us,
                            SpectrumResult& result, int count);

// The phase table CalcSpectrum gives for the same samples and count, from the
// samples as they were before CalcSpectrum replaced them with the display (it
// transforms them again). Reads min(N, count) samples and writes N phases;
// with fewer samples or phases, or count below 1, it writes nothing.
void CalcPhase(std::span<const int16_t> samples, std::span<int32_t> phase, int count);

// The phase of one bin as CalcSpectrum reports it: atan(re / im) in degrees,
// truncated toward zero, 0 when im is 0.
int32_t BinPhase(float re, float im);

float GetMaxSample(const int16_t* values, int count);
float GetMinSample(const int16_t* values, int count);

// dst[i] = src[i]^2 * factor in 32-bit arithmetic that wraps; returns count (0 if count <= 0).
int CalcEnergy(const int16_t* src, int32_t* dst, uint32_t factor, int count);

int32_t GetMaxInt(const int32_t* values, int count);
int32_t GetMinInt(const int32_t* values, int count);

}  // namespace ankora
