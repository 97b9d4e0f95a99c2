#include "boltsim/GroutedBolt.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <random>

#include "mgsynth/MgBuilder.h"
#include "record/MgLayout.h"

namespace ankora::boltsim {

namespace {

int CellsPerSample(const Bolt& b) {
    return std::max(1, static_cast<int>(std::lround(b.intervalUs / kCellUs)));
}

double CellMetres(int32_t speed) { return speed * kCellUs * 1e-6; }

// One cell of the medium: its impedance and the amplitude left after one pass.
struct Cell {
    double impedance;
    double pass;
};

std::vector<Cell> Cells(const Bolt& b) {
    std::vector<Cell> cells(static_cast<size_t>(b.ExposedCells()), Cell{1.0, 1.0});
    std::mt19937 rng(b.seed ^ 0x9e3779b9u);
    std::normal_distribution<double> scatter(0.0, b.groutScatter);
    const double cellM = CellMetres(b.systemSpeed);
    const int segmentCells = std::max(1, static_cast<int>(0.3 / cellM));
    double grout = b.groutImpedance;
    for (int k = 0; k < b.AnchorCells(); ++k) {
        if (k % segmentCells == 0)
            grout = b.groutImpedance * std::clamp(1.0 + scatter(rng), 0.7, 1.3);
        const double depth = (k + 0.5) * cellM;
        Cell c{grout, std::exp(-b.attenuationNpPerM * cellM)};
        for (const Void& v : b.voids) {
            if (depth >= v.depthM && depth < v.depthM + v.lengthM) {
                // Less grout: less impedance, and less energy lost into the rock.
                c.impedance = v.impedance;
                c.pass = std::exp(-0.3 * b.attenuationNpPerM * cellM);
            }
        }
        cells.push_back(c);
    }
    return cells;
}

// Head velocity for a unit force impulse at the free head, one value per cell time.
std::vector<double> ImpulseResponse(const Bolt& b, int steps) {
    const std::vector<Cell> cells = Cells(b);
    const size_t n = cells.size();
    std::vector<double> r(n);  // reflection of a down-going velocity wave under cell k
    for (size_t k = 0; k + 1 < n; ++k) {
        r[k] = (cells[k].impedance - cells[k + 1].impedance) /
               (cells[k].impedance + cells[k + 1].impedance);
    }
    r[n - 1] =
        (cells[n - 1].impedance - b.toeImpedance) / (cells[n - 1].impedance + b.toeImpedance);

    // d[k]: down-going wave arriving at the bottom of cell k; u[k]: up-going at its top.
    std::vector<double> d(n, 0.0), u(n, 0.0), nd(n, 0.0), nu(n, 0.0);
    std::vector<double> h(static_cast<size_t>(steps), 0.0);
    for (int t = 0; t < steps; ++t) {
        const double force = t == 0 ? 1.0 : 0.0;
        h[static_cast<size_t>(t)] = 2.0 * u[0] + force / cells[0].impedance;
        nd[0] = cells[0].pass * (u[0] + force / cells[0].impedance);
        for (size_t k = 0; k + 1 < n; ++k) {
            nu[k] = cells[k].pass * (r[k] * d[k] + (1.0 - r[k]) * u[k + 1]);
            nd[k + 1] = cells[k + 1].pass * ((1.0 + r[k]) * d[k] - r[k] * u[k + 1]);
        }
        nu[n - 1] = cells[n - 1].pass * r[n - 1] * d[n - 1];  // the rest goes on into the rock
        std::swap(d, nd);
        std::swap(u, nu);
    }
    return h;
}

}  // namespace

int Bolt::ExposedCells() const {
    return std::max(1, static_cast<int>(std::lround(exposedM / CellMetres(bodySpeed))));
}

int Bolt::AnchorCells() const {
    return std::max(1, static_cast<int>(std::lround(anchorM / CellMetres(systemSpeed))));
}

double Bolt::TrueExposedM() const { return ExposedCells() * CellMetres(bodySpeed); }

double Bolt::TrueAnchorM() const { return AnchorCells() * CellMetres(systemSpeed); }

const char* CaseName(BoltCase c) {
    switch (c) {
        case BoltCase::Sound:
            return "sound";
        case BoltCase::Voids:
            return "voids";
        case BoltCase::Short:
            return "short";
    }
    return "";
}

Bolt RandomBolt(BoltCase kind, uint32_t seed) {
    std::mt19937 rng(seed * 2654435761u + static_cast<uint32_t>(kind));
    const auto uniform = [&](double lo, double hi) {
        return std::uniform_real_distribution<double>(lo, hi)(rng);
    };
    Bolt b;
    b.seed = seed;
    b.designLengthM = uniform(2.0, 6.0);
    b.exposedM = uniform(0.05, 0.4);
    b.bodySpeed = static_cast<int32_t>(uniform(5000, 5200));
    b.systemSpeed = static_cast<int32_t>(uniform(3600, 4800));
    b.groutImpedance = uniform(1.5, 3.0);
    b.attenuationNpPerM = uniform(0.05, 0.25);
    b.toeImpedance = b.groutImpedance * uniform(0.15, 0.6);
    b.groutScatter = uniform(0.01, 0.05);
    const double total = kind == BoltCase::Short ? 0.7 * b.designLengthM * uniform(0.97, 1.03)
                                                 : b.designLengthM * uniform(0.95, 1.05);
    b.anchorM = std::max(0.5, total - b.exposedM);
    if (kind == BoltCase::Voids) {
        const int count = uniform(0, 1) < 0.5 ? 1 : 2;
        for (int i = 0; i < count; ++i) {
            Void v;
            v.lengthM = uniform(0.2, 0.8);
            v.impedance = 1.0 + (b.groutImpedance - 1.0) * uniform(0.0, 0.6);
            v.depthM = uniform(0.3, std::max(0.3, b.anchorM - v.lengthM - 0.3));
            b.voids.push_back(v);
        }
    }
    const int intervals[] = {5, 10, 20};
    b.intervalUs = intervals[std::uniform_int_distribution<int>(0, 2)(rng)];
    const double pulse = uniform(80.0, 300.0);
    const int m = CellsPerSample(b);
    for (size_t ch = 0; ch < 3; ++ch) {
        b.pulseUs[ch] = std::clamp(pulse * uniform(0.9, 1.1), 80.0, 300.0);
        b.onsetCells[ch] = static_cast<int32_t>(uniform(10, 60)) * m +
                           std::uniform_int_distribution<int>(0, m - 1)(rng);
    }
    b.drift = uniform(0.0, 0.02);
    b.peakCounts = uniform(1500.0, 6000.0);
    b.designExposedM = std::round(b.TrueExposedM() * 100.0) / 100.0;
    return b;
}

double OnsetSample(const Bolt& b, int ch) {
    return b.onsetCells[static_cast<size_t>(ch)] / static_cast<double>(CellsPerSample(b));
}

double RoundTripSamples(const Bolt& b) {
    return 2.0 * (b.ExposedCells() + b.AnchorCells()) / CellsPerSample(b);
}

std::array<std::vector<double>, 3> CleanChannels(const Bolt& b) {
    const int m = CellsPerSample(b);
    const int n = std::clamp(b.sampleCount, 0, 2048);
    const int steps = n * m + 1;
    const std::vector<double> h = ImpulseResponse(b, steps);
    std::array<std::vector<double>, 3> out;
    std::mt19937 rng(b.seed ^ 0x5bd1e995u);
    for (size_t ch = 0; ch < 3; ++ch) {
        const double widthCells = b.pulseUs[ch] / kCellUs;
        std::vector<double> force;
        for (int k = 0; (k + 0.5) < widthCells; ++k)
            force.push_back(std::sin(std::numbers::pi * (k + 0.5) / widthCells));
        // Scaled so that the force alone would give a head velocity of 1 at its peak.
        std::vector<double> v(static_cast<size_t>(steps), 0.0);
        for (size_t j = 0; j < force.size(); ++j) {
            for (size_t t = j; t < v.size(); ++t) v[t] += force[j] * h[t - j];
        }
        const double driftHz = std::uniform_real_distribution<double>(100.0, 300.0)(rng);
        const double driftMs = std::uniform_real_distribution<double>(3.0, 10.0)(rng);
        const double phase = std::uniform_real_distribution<double>(0.0, 6.28)(rng);
        std::vector<double>& s = out[ch];
        s.assign(2048, 0.0);
        for (int i = 0; i < n; ++i) {
            const int t = i * m - b.onsetCells[ch];
            if (t < 0) continue;
            const double ms = t * kCellUs / 1000.0;
            const double slow =
                b.drift * std::exp(-ms / driftMs) *
                (std::sin(2 * std::numbers::pi * driftHz * ms / 1000.0 + phase) - std::sin(phase));
            s[static_cast<size_t>(i)] = b.peakCounts * (v[static_cast<size_t>(t)] + slow);
        }
    }
    return out;
}

std::array<std::vector<int16_t>, 3> Record(const Bolt& b,
                                           const std::array<std::vector<double>, 3>& clean,
                                           double snrDb, uint32_t seed) {
    std::array<std::vector<int16_t>, 3> out;
    std::mt19937 rng(seed * 747796405u + 2891336453u);
    for (size_t ch = 0; ch < 3; ++ch) {
        const std::vector<double>& s = clean[ch];
        const int from = static_cast<int>(OnsetSample(b, static_cast<int>(ch)));
        const int to = std::min<int>(
            static_cast<int>(s.size()),
            from + static_cast<int>(RoundTripSamples(b) + b.pulseUs[ch] / b.intervalUs) + 1);
        double power = 0.0;
        for (int i = from; i < to; ++i)
            power += s[static_cast<size_t>(i)] * s[static_cast<size_t>(i)];
        power /= std::max(1, to - from);
        const double sigma =
            std::isfinite(snrDb) ? std::sqrt(power / std::pow(10.0, snrDb / 10.0)) : 0.0;
        std::normal_distribution<double> noise(0.0, 1.0);
        out[ch].assign(2048, 0);
        for (size_t i = 0; i < s.size(); ++i) {
            const double v = s[i] + sigma * noise(rng);
            out[ch][i] = static_cast<int16_t>(std::clamp(std::lround(v), -32768L, 32767L));
        }
    }
    return out;
}

QByteArray MgFile(const Bolt& b, const std::array<std::vector<int16_t>, 3>& channels) {
    synth::MgBuilder mg;
    mg.I32(mg::kHighPassHz, 10)
        .I32(mg::kLowPassHz, 20000)
        .I32(mg::kSampleIntervalUs, b.intervalUs)
        .I32(mg::kSampleCount, b.sampleCount)
        .I32(mg::kInstrBodySpeed, b.bodySpeed)
        .I32(mg::kInstrSystemSpeed, b.systemSpeed)
        .F32(mg::kInstrBoltLength, static_cast<float>(b.designLengthM))
        .F32(mg::kInstrExposedLength, static_cast<float>(b.designExposedM));
    for (int ch = 0; ch < 3; ++ch) mg.Samples(ch, channels[static_cast<size_t>(ch)]);
    return mg.Bytes();
}

}  // namespace ankora::boltsim
