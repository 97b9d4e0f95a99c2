#include "mgsynth/SynthTest.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "dsp/Compactness.h"
#include "mgsynth/MgBuilder.h"
#include "record/MgLayout.h"

namespace ankora::synth {

namespace {

constexpr double kPulseAmplitude = 1250.0;
constexpr double kPulseUs = 240.0;  // width of the hammer pulse
constexpr int kHeadSample = 40;

// One cycle of a sine starting at startUs: the accelerometer's view of a
// half-sine velocity pulse, so each echo integrates back to rest.
double Pulse(double tUs, double startUs, double widthUs) {
    const double x = (tUs - startUs) / widthUs;
    if (x <= 0.0 || x >= 1.0) return 0.0;
    return std::sin(2.0 * std::numbers::pi * x);
}

}  // namespace

SynthMarkers MarkersFor(const SynthOptions& o) {
    SynthMarkers m;
    const double dt = std::max(o.intervalUs, 1) * 1e-6;
    const double lr = std::max(0.0f, o.totalLengthM - o.exposedLengthM);
    m.head = kHeadSample;
    m.freeEnd = m.head + static_cast<int32_t>(
                             std::lround(2.0 * o.exposedLengthM / std::max(o.bodySpeed, 1) / dt));
    m.bottom =
        m.freeEnd + static_cast<int32_t>(std::lround(2.0 * lr / std::max(o.systemSpeed, 1) / dt));
    return m;
}

std::array<std::vector<int16_t>, 3> SynthesiseChannels(const SynthOptions& o) {
    std::array<std::vector<int16_t>, 3> out;
    const int n = std::clamp(o.sampleCount, 0, 2048);
    const double dtUs = std::max(o.intervalUs, 1);
    const double lr = std::max(0.0f, o.totalLengthM - o.exposedLengthM);
    const double g = std::clamp(static_cast<double>(o.grouting), 0.0, 1.0);
    const double alpha = 0.05 + 0.25 * g;  // attenuation per metre of anchored bar
    const double headUs = kHeadSample * dtUs;
    const double freeEndUs = headUs + 2e6 * o.exposedLengthM / std::max(o.bodySpeed, 1);
    const double bottomUs = freeEndUs + 2e6 * lr / std::max(o.systemSpeed, 1);

    std::mt19937 rng(o.seed);
    for (int ch = 0; ch < 3; ++ch) {
        std::normal_distribution<double> noise(0.0, std::max(0.0f, o.noise));
        const double gain = 1.0 + 0.05 * (ch == 1 ? -1.5 : ch);
        const double shiftUs = ch * 0.4 * dtUs;
        std::vector<int16_t> s(2048, 0);
        for (int k = 0; k < n; ++k) {
            const double t = k * dtUs - shiftUs;
            double v = kPulseAmplitude * Pulse(t, headUs, kPulseUs);
            v -= 0.1 * kPulseAmplitude *
                 Pulse(t, headUs + kPulseUs, 1.6 * kPulseUs);  // hammer rebound
            // The grouted part is stiffer: the free end echoes with the opposite sign.
            v -= (0.12 + 0.25 * g) * kPulseAmplitude * Pulse(t, freeEndUs, kPulseUs * 1.1);
            const double spread = 1.0 + 0.12 * lr;
            // Good grout lets the energy leak into the rock: a weak bottom echo.
            const double bottomAmp =
                (0.12 + 0.6 * (1.0 - g)) * kPulseAmplitude * std::exp(-0.05 * lr);
            v += bottomAmp * Pulse(t, bottomUs, kPulseUs * spread);
            v += 0.5 * bottomAmp * (1.0 - 0.6 * g) *
                 Pulse(t, 2 * bottomUs - headUs, kPulseUs * spread * 1.3);
            for (const Defect& d : o.defects) {
                const double depth = std::clamp(static_cast<double>(d.depthM), 0.0, lr);
                const double atUs = freeEndUs + 2e6 * depth / std::max(o.systemSpeed, 1);
                const double amp = 0.4 * kPulseAmplitude * std::exp(-alpha * depth) *
                                   std::min(1.0, d.lengthM / 0.5 + 0.3);
                v += amp * Pulse(t, atUs, kPulseUs * (1.0 + 0.1 * depth));
                v -= 0.6 * amp *
                     Pulse(t, atUs + 2e6 * d.lengthM / std::max(o.systemSpeed, 1), kPulseUs);
            }
            // Low-frequency ringing of the bar in the rock, dying away.
            if (t > headUs) {
                const double tau = 600.0 + 1500.0 * (1.0 - g);
                v += 25.0 * std::exp(-(t - headUs) / tau) *
                     std::sin(2 * std::numbers::pi * (t - headUs) / 900.0);
            }
            v = v * gain + noise(rng);
            s[static_cast<size_t>(k)] =
                static_cast<int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
        }
        out[static_cast<size_t>(ch)] = std::move(s);
    }
    return out;
}

QByteArray SynthesiseFile(const SynthOptions& o) {
    MgBuilder b;
    b.I32(mg::kHighPassHz, o.highPassHz)
        .I32(mg::kLowPassHz, o.lowPassHz)
        .I32(mg::kSampleIntervalUs, o.intervalUs)
        .I32(mg::kSampleCount, o.sampleCount)
        .I32(mg::kInstrBodySpeed, o.bodySpeed)
        .I32(mg::kInstrSystemSpeed, o.systemSpeed)
        .F32(mg::kInstrBoltLength, o.totalLengthM)
        .F32(mg::kInstrExposedLength, o.exposedLengthM)
        .NamesAndDate(o.projectName, o.fileNumber, o.year, o.month, o.day);
    const auto channels = SynthesiseChannels(o);
    for (int ch = 0; ch < 3; ++ch) b.Samples(ch, channels[static_cast<size_t>(ch)]);

    if (o.withAnalysis) {
        const SynthMarkers m = MarkersFor(o);
        const float lo = o.exposedLengthM;
        const float lr = o.totalLengthM - o.exposedLengthM;
        const int32_t pulseSamples = static_cast<int32_t>(kPulseUs / std::max(o.intervalUs, 1)) + 2;
        for (int ch = 0; ch < 3; ++ch) {
            const auto& s = channels[static_cast<size_t>(ch)];
            const int pct =
                CalcCompactnessByWindow(s.data(), o.sampleCount, o.intervalUs, m.bottom, m.freeEnd);
            const int grade = pct >= 90 ? 0 : pct >= 80 ? 1 : pct >= 75 ? 2 : 3;
            b.I32(mg::HeadPos(ch), m.head)
                .I32(mg::FreeEndPos(ch), m.freeEnd)
                .I32(mg::BottomPos(ch), m.bottom)
                .I32(mg::CompactnessPct(ch), pct)
                .I32(mg::QualityGrade(ch), grade)
                .I32(mg::CompactnessGrade(ch), grade)
                .F32(mg::PanelAnchorLength(ch), lr)
                .F32(mg::ExposedLength(ch), lo)
                .F32(mg::TotalLength(ch), o.totalLengthM)
                .I32(mg::FilterHz(ch), 3000)
                .I32(mg::MaxAmplitude(ch), 1500)
                .I32(mg::IncidentEnd(ch), std::max(m.freeEnd, m.head + pulseSamples))
                .I32(mg::ReflectedEnd(ch), std::min(m.bottom + pulseSamples, o.sampleCount - 1));
            if (!o.defects.empty()) {
                const Defect& d = o.defects.front();
                const int32_t start =
                    m.freeEnd + static_cast<int32_t>(2e6 * d.depthM / std::max(o.systemSpeed, 1) /
                                                     std::max(o.intervalUs, 1));
                const int32_t end =
                    start + static_cast<int32_t>(2e6 * d.lengthM / std::max(o.systemSpeed, 1) /
                                                 std::max(o.intervalUs, 1));
                b.I32(mg::DefectStart0(ch), start).I32(mg::DefectEnd0(ch), end);
            }
        }
        b.I32(mg::kCurrentChannel, o.analysisChannel)
            .I32(mg::kSavedSystemSpeed, o.systemSpeed)
            .I32(mg::kAnalysisSaved, 1)
            .I32(mg::kBodySpeed, o.bodySpeed)
            .I32(mg::kSystemSpeed, o.systemSpeed);
    }

    if (o.withInfoBlock) {
        InfoBlock block;
        block.boltType = 1;
        block.designDiameterMm = 25.0f;
        block.designLength = o.designLength;
        block.testDiameterMm = 25.0f;
        const QString date = QStringLiteral("%1-%2-%3")
                                 .arg(o.year)
                                 .arg(o.month, 2, 10, QLatin1Char('0'))
                                 .arg(o.day, 2, 10, QLatin1Char('0'));
        block.info = {QStringLiteral("锚杆锚固质量无损检测报告"),
                      QStringLiteral("青石岭隧道工程"),
                      QStringLiteral("系统锚杆检测"),
                      o.fileNumber,
                      QStringLiteral("K12+350 左侧拱腰"),
                      QStringLiteral("TJ-3标段"),
                      QStringLiteral("2026-10-28"),
                      date,
                      QStringLiteral("华岳隧道工程有限公司"),
                      QStringLiteral("山城工程检测中心")};
        block.rockGrade = 2;
        b.InfoBlock(block);
    }
    return b.Bytes();
}

}  // namespace ankora::synth
