#include "analysis/ReflectionPicker.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <numeric>

#include "dsp/Filter.h"
#include "dsp/Spectrum.h"
#include "record/TestFile.h"

namespace ankora {

namespace {

// Measured on simulated grouted bolts (bench/PickBench.cpp, make bench-pick).
constexpr double kMinPulseToNoise = 8.0;  // an incident pulse stands this far out of the record
constexpr double kOnsetShare = 0.3;       // of the largest excursion: the pulse has begun
constexpr double kLobeEdge = 0.1;         // of the lobe's peak: where the lobe ends
constexpr int kMinQuiet = 8;              // samples before the blow needed to measure the noise
constexpr double kRinging = 4.0;          // exposed-bar round trips of ringing kept with the pulse
constexpr double kReference = 0.45;       // at most this share of the designed round trip
constexpr double kWaterLevel = 0.01;      // of the pulse's peak power, against dividing by noise
constexpr double kSlowCut = 0.1;          // per lobe width: slower motion is no echo
constexpr double kSearchFrom = 0.3;       // of the designed round trip
constexpr double kSearchTo = 1.5;
constexpr double kNear = 0.08;  // within this share of the design: as designed
constexpr double kNearEdge = 0.12;
constexpr double kShortWeight = 0.35;  // an echo well before the design, against one at it
constexpr double kLongWeight = 0.25;   // and well after it
constexpr double kVoidSpanM = 0.8;     // the longest void looked for behind an echo
constexpr double kVoidLike = 0.55;     // a drop behind an echo, of its size: a void's top
constexpr double kVoidWeight = 0.3;
constexpr double kVoidClear = 0.45;  // confidence in an echo away from the design falls
constexpr double kVoidSure = 0.6;    // from the first drop to nothing at the second
constexpr double kCrowdClear = 0.6;  // neighbours of the echo, of its size: confidence falls
constexpr double kCrowdSure = 1.0;
constexpr double kDetectZ = 6.0;        // an echo stands this far out of the noise
constexpr double kNearDetectZ = 4.0;    // or this far where the design puts the bottom
constexpr double kStrengthSpan = 6.0;   // and is fully believed this much further
constexpr double kMarginSpan = 0.5;     // a rival this much weaker leaves no doubt
constexpr double kNoDesignTrust = 0.6;  // without a design length to compare with

double Median(std::vector<double> v) {
    if (v.empty()) return 0.0;
    const auto mid = v.begin() + static_cast<std::ptrdiff_t>(v.size() / 2);
    std::nth_element(v.begin(), mid, v.end());
    return *mid;
}

// Standard deviation of mostly-noise values, from their median absolute deviation.
double RobustSigma(const std::vector<double>& v) {
    const double m = Median(v);
    std::vector<double> dev(v.size());
    std::transform(v.begin(), v.end(), dev.begin(), [m](double x) { return std::abs(x - m); });
    return 1.4826 * Median(std::move(dev));
}

// 1 at or below clear, 0 at or above sure, linear between.
double FallingRamp(double value, double clear, double sure) {
    return std::clamp((sure - value) / (sure - clear), 0.0, 1.0);
}

// The record made ready: conditioned as the window shows it, its baseline
// removed, the incident pulse found and turned positive.
struct Trace {
    std::vector<double> y;
    int head = 0;  // the peak of the incident pulse's first lobe
    int from = 0;  // that lobe
    int to = 0;
    double expected = 0.0;  // round trip to the designed bottom, samples; 0 unknown
    double exposedTrip = 0.0;

    int Width() const { return to - from + 1; }
};

std::optional<Trace> Prepare(const PickInput& in) {
    const int n = static_cast<int>(std::min<size_t>(in.samples.size(), 2048));
    if (n < 32 || in.intervalUs <= 0) return std::nullopt;
    std::vector<int16_t> conditioned(static_cast<size_t>(n));
    ConditionSamples(in.samples.data(), conditioned.data(), in.filterHz, n, in.intervalUs);
    Trace t;
    std::vector<double>& y = t.y;
    y.assign(conditioned.begin(), conditioned.end());
    const double base = Median(y);
    for (double& v : y) v -= base;
    const auto at = [&y](int i) -> double& { return y[static_cast<size_t>(i)]; };

    // The first lobe that reaches a good part of the largest excursion: the
    // exposed bar's echo right behind it can be as large, with either sign.
    int largest = 0;
    for (int i = 1; i < n; ++i) {
        if (std::abs(at(i)) > std::abs(at(largest))) largest = i;
    }
    const double size = std::abs(at(largest));
    if (!(size > 0.0) || size < kMinPulseToNoise * RobustSigma(y)) return std::nullopt;
    int onset = 0;
    while (std::abs(at(onset)) < kOnsetShare * size) ++onset;
    if (at(onset) < 0) {
        for (double& v : y) v = -v;
    }
    int peak = onset;
    while (peak + 1 < n && at(peak + 1) >= at(peak)) ++peak;
    const double top = at(peak);
    t.head = t.from = t.to = peak;
    while (t.from > 0 && at(t.from - 1) > kLobeEdge * top) --t.from;
    while (t.to < n - 1 && at(t.to + 1) > kLobeEdge * top) ++t.to;

    const double dt = in.intervalUs * 1e-6;
    if (in.bodySpeed > 0 && in.systemSpeed > 0) {
        t.exposedTrip = 2.0 * std::max(0.0f, in.exposedLength) / (in.bodySpeed * dt);
        const double anchored = std::max(0.0f, in.totalLength - in.exposedLength);
        if (in.totalLength > 0.0f)
            t.expected = t.exposedTrip + 2.0 * anchored / (in.systemSpeed * dt);
    }
    // Lengths from a file are outside input: a bottom far beyond the record is
    // as good as one just beyond it.
    t.exposedTrip =
        std::isfinite(t.exposedTrip) ? std::min(t.exposedTrip, static_cast<double>(n)) : 0.0;
    t.expected = std::isfinite(t.expected) ? std::min(t.expected, 4.0 * n) : 0.0;
    return t;
}

// Autocorrelation of the noise before the blow (the samples before quietEnd),
// tapered; empty when there are too few of them.
std::vector<double> QuietAutocorrelation(const std::vector<double>& y, int quietEnd) {
    if (quietEnd < kMinQuiet) return {};
    const auto q = static_cast<size_t>(quietEnd);
    const double mean = std::accumulate(y.begin(), y.begin() + quietEnd, 0.0) / quietEnd;
    const size_t lags = q / 2;
    std::vector<double> r(lags + 1, 0.0);
    for (size_t d = 0; d <= lags; ++d) {
        for (size_t i = 0; i + d < q; ++i) r[d] += (y[i] - mean) * (y[i + d] - mean);
        r[d] = r[d] / static_cast<double>(q) * (1.0 - static_cast<double>(d) / (lags + 1));
    }
    return r;
}

struct Deconvolved {
    std::vector<double> value;  // by lag from the incident lobe
    double noise = 0.0;         // spread of a value on the noise before the blow; 0 unknown
};

// The record divided by the incident wave (its pulse and the ringing of the
// exposed bar that follows it, `length` samples from the lobe) and shaped
// back to a pulse as narrow as the lobe, so that each echo is one lobe at its
// lag, whatever the ringing; the head's slow motion is taken out. A value of 1
// is an echo as large as the incident pulse.
Deconvolved Deconvolve(const Trace& t, int length) {
    const int n = static_cast<int>(t.y.size());
    const int width = t.Width();
    length = std::clamp(length, width, n - t.from);
    int size = 256;
    while (size < n + length) size *= 2;
    const auto transform = [size](auto value, int count) {
        std::vector<float> re(static_cast<size_t>(size), 0.0f), im(static_cast<size_t>(size), 0.0f);
        for (int i = 0; i < count; ++i) re[static_cast<size_t>(i)] = static_cast<float>(value(i));
        CalcFFT(re.data(), im.data(), size);
        return std::pair{std::move(re), std::move(im)};
    };
    auto [yr, yi] = transform([&](int i) { return t.y[static_cast<size_t>(i)]; }, n);
    const int taper = std::max(1, length / 5);
    const auto [wr, wi] = transform(
        [&](int i) {
            const double v = t.y[static_cast<size_t>(t.from + i)];
            const int left = length - 1 - i;
            return left >= taper ? v : v * 0.5 * (1.0 - std::cos(std::numbers::pi * left / taper));
        },
        length);
    const auto [lr, li] =
        transform([&](int i) { return t.y[static_cast<size_t>(t.from + i)]; }, width);

    std::vector<double> power(static_cast<size_t>(size)), gain(static_cast<size_t>(size));
    double peakPower = 0.0;
    for (size_t i = 0; i < power.size(); ++i) {
        power[i] = double(wr[i]) * wr[i] + double(wi[i]) * wi[i];
        peakPower = std::max(peakPower, power[i]);
    }
    // gain: the lobe's amplitude spectrum without its slowest part, over the
    // incident's power held off the floor.
    const double floor = kWaterLevel * peakPower;
    const double cut = kSlowCut / width;  // cycles per sample
    double unit = 0.0;                    // what an echo as large as the pulse gives
    for (int k = 0; k < size; ++k) {
        const auto i = static_cast<size_t>(k);
        const double f = std::min(k, size - k) / static_cast<double>(size) / cut;
        const double shaped =
            std::sqrt(double(lr[i]) * lr[i] + double(li[i]) * li[i]) * (1.0 - std::exp(-f * f));
        gain[i] = shaped / (power[i] + floor);
        unit += shaped * power[i] / (power[i] + floor);
    }
    unit /= size;
    Deconvolved out;
    if (!(unit > 0.0)) return out;
    // Y conj(W) gain, back in time by conjugating in and out.
    for (size_t i = 0; i < gain.size(); ++i) {
        const double re = (double(yr[i]) * wr[i] + double(yi[i]) * wi[i]) * gain[i];
        const double im = (double(yi[i]) * wr[i] - double(yr[i]) * wi[i]) * gain[i];
        yr[i] = static_cast<float>(re);
        yi[i] = static_cast<float>(-im);
    }
    CalcFFT(yr.data(), yi.data(), size);
    out.value.resize(static_cast<size_t>(n - t.from));
    for (size_t lag = 0; lag < out.value.size(); ++lag)
        out.value[lag] = yr[static_cast<size_t>(t.from) + lag] / (size * unit);

    // The same filter on the noise before the blow: the autocorrelation of
    // its impulse response (its power response back in time) against that of
    // the noise.
    const std::vector<double> r = QuietAutocorrelation(t.y, t.from - 2);
    if (!r.empty()) {
        std::vector<float> pr(static_cast<size_t>(size)), pi(static_cast<size_t>(size), 0.0f);
        for (size_t i = 0; i < pr.size(); ++i)
            pr[i] = static_cast<float>(power[i] * gain[i] * gain[i]);
        CalcFFT(pr.data(), pi.data(), size);
        double variance = 0.0;
        for (size_t lag = 0; lag < r.size(); ++lag)
            variance += (lag == 0 ? 1.0 : 2.0) * r[lag] * pr[lag] / size;
        if (variance > 0.0) out.noise = std::sqrt(variance) / unit;
    }
    return out;
}

struct Peak {
    int lag;
    double amplitude;
};

}  // namespace

PickResult PickReflections(const PickInput& in) {
    PickResult out;
    const std::optional<Trace> prepared = Prepare(in);
    if (!prepared) return out;
    const Trace& t = *prepared;
    out.head = t.head;
    const int width = t.Width();
    const double expected = t.expected;
    const int ringing = width + static_cast<int>(kRinging * t.exposedTrip);
    const Deconvolved dec = Deconvolve(
        t, expected > 0 ? std::min(ringing, static_cast<int>(kReference * expected)) : ringing);
    const std::vector<double>& d = dec.value;
    const int last = static_cast<int>(d.size()) - 2;
    const int low = std::max(width + 1, static_cast<int>(kSearchFrom * expected));
    const int high = expected > 0 ? std::min(last, static_cast<int>(kSearchTo * expected)) : last;
    if (high <= low + 2) return out;
    // The noise before the blow when there is enough of it; else all of the
    // search counts as noise, which asks more of an echo.
    const double noise = std::max(
        dec.noise > 0.0 ? dec.noise
                        : RobustSigma(std::vector<double>(d.begin() + low, d.begin() + high + 1)),
        1e-12);
    const auto value = [&d](int lag) {
        return lag >= 0 && lag < static_cast<int>(d.size()) ? d[static_cast<size_t>(lag)] : 0.0;
    };

    // The echoes: peaks of the incident's polarity (the bottom, a drop in
    // impedance, reflects with it) that stand out of the noise.
    const bool design = expected > 0;
    const auto nearDesign = [&](const Peak& p) {
        return design && std::abs(p.lag / expected - 1.0) <= kNearEdge;
    };
    std::vector<Peak> peaks;
    for (int lag = low; lag <= high; ++lag) {
        const double v = value(lag);
        if (v <= value(lag - 1) || v < value(lag + 1)) continue;
        // Where the design puts the bottom, a weaker echo is still a better
        // guess than one elsewhere (it is given no confidence below kDetectZ).
        const Peak p{lag, v};
        if (v >= kDetectZ * noise || (nearDesign(p) && v >= kNearDetectZ * noise))
            peaks.push_back(p);
    }
    if (peaks.empty()) return out;

    // The top of a void: a drop in impedance that ends again soon after, as a
    // share of the echo (1: an equal rise).
    const int voidSpan = in.systemSpeed > 0
                             ? static_cast<int>(std::min(
                                   2.0 * kVoidSpanM / (in.systemSpeed * (in.intervalUs * 1e-6)),
                                   static_cast<double>(d.size())))
                             : 0;
    const auto voidness = [&](const Peak& p) {
        double drop = 0.0;
        for (int lag = p.lag + width; lag <= p.lag + width + voidSpan; ++lag)
            drop = std::min(drop, value(lag));
        return -drop / p.amplitude;
    };
    const auto score = [&](const Peak& p) {
        double weight = 1.0;
        if (design) {
            const double ratio = p.lag / expected;
            const double off = std::abs(ratio - 1.0);
            const double far = ratio < 1.0 ? kShortWeight : kLongWeight;
            weight = 1.0 + (far - 1.0) * (1.0 - FallingRamp(off, kNear, kNearEdge));
            // Away from the design, an echo that looks like a void is taken for one.
            if (!nearDesign(p) && voidness(p) > kVoidLike) weight *= kVoidWeight;
        }
        return p.amplitude * weight;
    };
    const auto best =
        std::max_element(peaks.begin(), peaks.end(),
                         [&](const Peak& a, const Peak& b) { return score(a) < score(b); });
    const double bestScore = score(*best);
    double rival = 0.0;
    for (const Peak& p : peaks) {
        if (std::abs(p.lag - best->lag) > width / 4) rival = std::max(rival, score(p));
    }
    // Echoes right beside it (overlapping ones move its peak).
    double crowd = 0.0;
    for (int lag = best->lag - 3 * width / 2; lag <= best->lag + 3 * width / 2; ++lag) {
        if (std::abs(lag - best->lag) >= width / 2) crowd = std::max(crowd, std::abs(value(lag)));
    }

    const double strength =
        std::clamp((best->amplitude / noise - kDetectZ) / kStrengthSpan, 0.0, 1.0);
    const double margin = std::clamp((1.0 - rival / bestScore) / kMarginSpan, 0.0, 1.0);
    double confidence =
        strength * margin * FallingRamp(crowd / best->amplitude, kCrowdClear, kCrowdSure);
    if (!design)
        confidence *= kNoDesignTrust;
    else if (!nearDesign(*best))
        confidence *= FallingRamp(voidness(*best), kVoidClear, kVoidSure);

    out.bottom = t.head + best->lag;
    const int freeEnd = t.head + std::max(1, static_cast<int>(std::lround(t.exposedTrip)));
    out.freeEnd = std::min(freeEnd, *out.bottom - 1);
    out.confidence = static_cast<float>(confidence);
    for (const Peak& p : peaks) {
        if (p.lag < best->lag - width && t.head + p.lag > *out.freeEnd + width / 2)
            out.defects.push_back({t.head + p.lag, static_cast<float>(p.amplitude)});
    }
    return out;
}

PickInput PickInputFor(const TestFile& file, int ch, int32_t filterHz, int32_t bodySpeed,
                       int32_t systemSpeed) {
    const TestRecord& rec = file.data;
    PickInput in;
    const auto c = static_cast<size_t>(BoundedChannel(ch));
    in.samples = std::span<const int16_t>(rec.rawSamples[c].data(),
                                          static_cast<size_t>(BoundedCount(rec.sampleCount)));
    in.intervalUs = rec.sampleIntervalUs;
    in.filterHz = filterHz;
    in.bodySpeed = bodySpeed;
    in.systemSpeed = systemSpeed;
    in.exposedLength = rec.instrExposedLength;
    const bool blockLength = rec.infoValid == 1 && file.designLength > 0.0f;
    in.totalLength =
        rec.instrBoltLength > 0.0f || !blockLength ? rec.instrBoltLength : file.designLength;
    return in;
}

}  // namespace ankora
