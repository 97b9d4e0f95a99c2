// Accuracy of the reflection picker on simulated grouted bolts: per
// signal-to-noise ratio and case, the share of bolts whose total length from
// the picks lies within max(0.10 m, 3 %) of the truth, and how sure the picker
// was of the misses. Every bolt goes through a .mg file as the program reads it.
#include <QBuffer>
#include <QCoreApplication>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

#include "analysis/Markers.h"
#include "analysis/ReflectionPicker.h"
#include "boltsim/GroutedBolt.h"
#include "record/TestFile.h"
#include "session/Session.h"

namespace {

using namespace ankora;
using boltsim::BoltCase;

struct Trial {
    bool within = false;
    float confidence = 0.0f;
};

struct Options {
    int bolts = 200;
    std::vector<double> snrs = {10.0, 20.0, 30.0, 40.0};
    bool listMisses = false;
    uint32_t firstSeed = 100001;  // bolts the picker was not tuned on
};

bool Parse(const QStringList& args, Options& o) {
    for (qsizetype i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == QStringLiteral("--bolts") && hasValue) {
            o.bolts = args[++i].toInt();
        } else if (a == QStringLiteral("--seed") && hasValue) {
            o.firstSeed = args[++i].toUInt();
        } else if (a == QStringLiteral("--snr") && hasValue) {
            o.snrs.clear();
            for (const QString& s : args[++i].split(QLatin1Char(','))) {
                o.snrs.push_back(s == QStringLiteral("inf")
                                     ? std::numeric_limits<double>::infinity()
                                     : s.toDouble());
            }
        } else if (a == QStringLiteral("--misses")) {
            o.listMisses = true;
        } else {
            return false;
        }
    }
    return o.bolts > 0 && !o.snrs.empty();
}

Trial Run(const boltsim::Bolt& b, const std::array<std::vector<double>, 3>& clean, double snr,
          bool listMisses, BoltCase kind) {
    const QByteArray bytes = boltsim::MgFile(b, boltsim::Record(b, clean, snr, b.seed));
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    TestFile file;
    Trial t;
    if (!file.ReadDevice(device, bytes.size())) return t;
    const TestRecord& rec = file.data;
    const PickResult p = PickReflections(
        PickInputFor(file, 0, rec.Channel(0).filterHz, rec.bodySpeed, rec.systemSpeed));
    const double truth = b.TrueTotalM();
    const double tolerance = std::max(0.10, 0.03 * truth);
    if (p.head && p.freeEnd && p.bottom) {
        const MarkerLengths l = LengthsAtFixedSpeeds(*p.head, *p.freeEnd, *p.bottom, rec.bodySpeed,
                                                     rec.systemSpeed, rec.sampleIntervalUs);
        t.within = std::abs(l.total - truth) <= tolerance;
    }
    t.confidence = p.bottom ? p.confidence : 0.0f;
    if (listMisses && !t.within) {
        const double trip = boltsim::RoundTripSamples(b);
        std::printf(
            "  miss %-5s snr %5.1f seed %4u dt %2d pulse %3.0f us  true %.2f m design %.2f m  "
            "trip %6.1f  picked %s  conf %.2f  voids %zu  att %.2f\n",
            boltsim::CaseName(kind), snr, b.seed, b.intervalUs, b.pulseUs[0], truth,
            b.designLengthM, trip,
            p.bottom && p.head ? QByteArray::number(*p.bottom - *p.head).constData() : "none",
            static_cast<double>(t.confidence), b.voids.size(), b.attenuationNpPerM);
    }
    return t;
}

void Report(double snr, BoltCase kind, const std::vector<Trial>& trials) {
    std::vector<float> missed;
    int within = 0, sure = 0, sureWithin = 0;
    for (const Trial& t : trials) {
        if (t.within)
            ++within;
        else
            missed.push_back(t.confidence);
        if (t.confidence >= kAutoPickMinConfidence) {
            ++sure;
            if (t.within) ++sureWithin;
        }
    }
    std::sort(missed.begin(), missed.end());
    const auto at = [&](double q) {
        return missed.empty()
                   ? 0.0
                   : static_cast<double>(
                         missed[static_cast<size_t>(q * static_cast<double>(missed.size() - 1))]);
    };
    const auto share = [](int k, int n) { return n > 0 ? 100.0 * k / n : 0.0; };
    std::printf("%6.0f  %-6s %5zu  %6.1f %%  %5zu  %5.2f  %5.2f  %5.2f   %6.1f %%  %6.1f %%\n", snr,
                boltsim::CaseName(kind), trials.size(),
                share(within, static_cast<int>(trials.size())), missed.size(), at(0.5), at(0.9),
                missed.empty() ? 0.0 : double(missed.back()),
                share(sure, static_cast<int>(trials.size())), share(sureWithin, sure));
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    Options o;
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    if (!Parse(args, o)) {
        std::fprintf(stderr,
                     "usage: ankora_pick_bench [--bolts N] [--seed S] [--snr 10,20,inf] "
                     "[--misses]\n");
        return 1;
    }
    const BoltCase cases[] = {BoltCase::Sound, BoltCase::Voids, BoltCase::Short};
    // results[snr][case]
    std::vector<std::array<std::vector<Trial>, 3>> results(o.snrs.size());
    for (size_t c = 0; c < 3; ++c) {
        for (int i = 0; i < o.bolts; ++i) {
            const boltsim::Bolt b =
                boltsim::RandomBolt(cases[c], o.firstSeed + static_cast<uint32_t>(i));
            const auto clean = boltsim::CleanChannels(b);
            for (size_t s = 0; s < o.snrs.size(); ++s)
                results[s][c].push_back(Run(b, clean, o.snrs[s], o.listMisses, cases[c]));
        }
    }
    std::printf(
        "\nTotal length from the picks within max(0.10 m, 3 %%) of the truth; channel 1 of %d "
        "bolts per case.\nMisses: their confidence (median, 90th percentile, largest; 0 when "
        "nothing was picked).\nPlaced: confidence at least %.2f, as AutoPick places markers; "
        "and the share of those within.\n\n",
        o.bolts, static_cast<double>(kAutoPickMinConfidence));
    std::printf("SNR dB  case   bolts   within  misses  med    p90    max     placed   within\n");
    for (size_t s = 0; s < o.snrs.size(); ++s) {
        for (size_t c = 0; c < 3; ++c) Report(o.snrs[s], cases[c], results[s][c]);
    }
    return 0;
}
