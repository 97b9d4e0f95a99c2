#include <gtest/gtest.h>

#include <QBuffer>
#include <algorithm>
#include <cmath>
#include <limits>
#include <random>

#include "analysis/Markers.h"
#include "analysis/ReflectionPicker.h"
#include "boltsim/GroutedBolt.h"
#include "record/TestFile.h"
#include "session/Session.h"

namespace ankora {
namespace {

// A simulated test as the program reads it, and the picks on channel 1.
struct Picked {
    TestFile file;
    PickResult pick;
};

Picked PickSimulated(const boltsim::Bolt& b, double snrDb) {
    const QByteArray bytes =
        boltsim::MgFile(b, boltsim::Record(b, boltsim::CleanChannels(b), snrDb, b.seed));
    QBuffer device;
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
    Picked p;
    EXPECT_TRUE(p.file.ReadDevice(device, bytes.size()));
    const ChannelAnalysis& a = p.file.data.Channel(0);
    p.pick = PickReflections(PickInputFor(p.file, 0, a.filterHz, a.bodySpeed, a.systemSpeed));
    return p;
}

boltsim::Bolt Bolt(int32_t intervalUs, double pulseUs, double exposedM, double anchorM,
                   double designM) {
    boltsim::Bolt b;
    b.intervalUs = intervalUs;
    b.pulseUs = {pulseUs, pulseUs, pulseUs};
    const int cells = static_cast<int>(std::lround(intervalUs / boltsim::kCellUs));
    b.onsetCells = {30 * cells, 30 * cells, 30 * cells};
    b.exposedM = exposedM;
    b.anchorM = anchorM;
    b.designLengthM = designM;
    b.designExposedM = std::round(b.TrueExposedM() * 100.0) / 100.0;
    return b;
}

struct KnownBolt {
    const char* name;
    boltsim::Bolt bolt;
};

// Total length from the picks with the file's speeds, as the markers give it.
float PickedTotal(const Picked& p) {
    const TestRecord& rec = p.file.data;
    return LengthsAtFixedSpeeds(*p.pick.head, *p.pick.freeEnd, *p.pick.bottom,
                                rec.Channel(0).bodySpeed, rec.Channel(0).systemSpeed,
                                rec.sampleIntervalUs)
        .total;
}

TEST(ReflectionPicker, FindsTheBottomOfSimulatedBolts) {
    boltsim::Bolt voided = Bolt(10, 160, 0.15, 3.3, 3.5);
    voided.voids = {{1.2, 0.5, 1.2}};
    const KnownBolt cases[] = {
        {"sound 3 m, 10 us", Bolt(10, 200, 0.2, 2.8, 3.1)},
        {"sound 5 m, 20 us, short pulse", Bolt(20, 100, 0.3, 4.7, 4.9)},
        {"sound 2 m, 5 us, long pulse", Bolt(5, 280, 0.1, 1.9, 2.05)},
        {"a void halfway", voided},
        {"30 % shorter than designed", Bolt(10, 180, 0.2, 2.6, 4.0)},
    };
    for (const KnownBolt& k : cases) {
        SCOPED_TRACE(k.name);
        const Picked p = PickSimulated(k.bolt, 30.0);
        ASSERT_TRUE(p.pick.head && p.pick.freeEnd && p.pick.bottom);
        // The head is on the incident pulse: within its first half-width of the blow.
        const double onset = boltsim::OnsetSample(k.bolt, 0);
        EXPECT_GT(*p.pick.head, onset);
        EXPECT_LE(*p.pick.head, onset + k.bolt.pulseUs[0] / k.bolt.intervalUs);
        EXPECT_GT(*p.pick.freeEnd, *p.pick.head);
        EXPECT_LT(*p.pick.freeEnd, *p.pick.bottom);
        const double truth = k.bolt.TrueTotalM();
        EXPECT_NEAR(PickedTotal(p), truth, std::max(0.10, 0.03 * truth));
        EXPECT_GE(p.pick.confidence, kAutoPickMinConfidence);
    }
}

// Without a reflecting bottom the picker must not answer with confidence.
TEST(ReflectionPicker, ARecordWithoutAnEchoGivesNoConfidentBottom) {
    boltsim::Bolt endless = Bolt(10, 200, 0.2, 2.8, 3.0);
    endless.toeImpedance = endless.groutImpedance;  // the grout goes on: nothing reflects
    endless.groutScatter = 0.0;
    for (const double snr : {20.0, 40.0}) {
        SCOPED_TRACE(snr);
        const Picked p = PickSimulated(endless, snr);
        ASSERT_TRUE(p.pick.head);
        EXPECT_TRUE(!p.pick.bottom || p.pick.confidence < kAutoPickMinConfidence)
            << *p.pick.bottom << " at confidence " << p.pick.confidence;
    }
}

TEST(ReflectionPicker, NoiseAloneOrNothingUsableGivesNothing) {
    std::mt19937 rng(7);
    std::normal_distribution<double> noise(0.0, 40.0);
    std::vector<int16_t> noisy(2048);
    for (int16_t& v : noisy) v = static_cast<int16_t>(std::lround(noise(rng)));
    const std::vector<int16_t> flat(2048, 12);
    const std::vector<int16_t> few(20, 500);
    struct Case {
        const char* name;
        std::span<const int16_t> samples;
        int32_t intervalUs;
    } cases[] = {
        {"noise only", noisy, 10}, {"constant", flat, 10},    {"too few samples", few, 10},
        {"no samples", {}, 10},    {"no interval", noisy, 0}, {"negative interval", noisy, -10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickInput in;
        in.samples = c.samples;
        in.intervalUs = c.intervalUs;
        in.bodySpeed = 5000;
        in.systemSpeed = 4000;
        in.exposedLength = 0.2f;
        in.totalLength = 3.0f;
        const PickResult p = PickReflections(in);
        EXPECT_FALSE(p.head);
        EXPECT_FALSE(p.bottom);
        EXPECT_EQ(p.confidence, 0.0f);
    }
}

// Whatever the record and the values beside it, the picks are samples that
// exist, in order, and the confidence is a share.
TEST(ReflectionPicker, HostileValuesKeepPicksInsideTheRecord) {
    const boltsim::Bolt b = Bolt(10, 200, 0.2, 2.8, 3.1);
    const auto samples = boltsim::Record(b, boltsim::CleanChannels(b), 30.0, 3)[0];
    struct Case {
        const char* name;
        int32_t count, intervalUs, filterHz, bodySpeed, systemSpeed;
        float exposed, total;
    } cases[] = {
        {"unstable filter", 2048, 40, 10000, 5000, 4000, 0.2f, 3.1f},
        {"no speeds", 2048, 10, 10000, 0, 0, 0.2f, 3.1f},
        {"negative speeds", 2048, 10, 10000, -5000, -4000, 0.2f, 3.1f},
        {"no lengths", 2048, 10, 10000, 5000, 4000, 0.0f, 0.0f},
        {"huge lengths", 2048, 10, 10000, 5000, 4000, 1e30f, 1e30f},
        {"not-a-number lengths", 2048, 10, 10000, 5000, 4000,
         std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::quiet_NaN()},
        {"exposed beyond total", 2048, 10, 10000, 5000, 4000, 5.0f, 3.0f},
        {"short record", 300, 10, 0, 5000, 4000, 0.2f, 3.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PickInput in;
        in.samples = std::span<const int16_t>(samples.data(), static_cast<size_t>(c.count));
        in.intervalUs = c.intervalUs;
        in.filterHz = c.filterHz;
        in.bodySpeed = c.bodySpeed;
        in.systemSpeed = c.systemSpeed;
        in.exposedLength = c.exposed;
        in.totalLength = c.total;
        const PickResult p = PickReflections(in);
        EXPECT_GE(p.confidence, 0.0f);
        EXPECT_LE(p.confidence, 1.0f);
        for (const std::optional<int32_t>& at : {p.head, p.freeEnd, p.bottom}) {
            if (at) {
                EXPECT_GE(*at, 0);
                EXPECT_LT(*at, c.count);
            }
        }
        if (p.bottom) {
            ASSERT_TRUE(p.head && p.freeEnd);
            EXPECT_LT(*p.head, *p.freeEnd);
            EXPECT_LT(*p.freeEnd, *p.bottom);
        }
    }
}

TEST(ReflectionPicker, DesignLengthFromTheProjectBlockWhenTheInstrumentHasNone) {
    TestFile file;
    file.data.sampleCount = 2048;
    file.designLength = 4.5f;
    file.data.instrExposedLength = 0.3f;
    struct Case {
        float instrument;
        int32_t infoValid;
        float expected;
    } cases[] = {{3.2f, 1, 3.2f}, {0.0f, 1, 4.5f}, {0.0f, 0, 0.0f}};
    for (const Case& c : cases) {
        file.data.instrBoltLength = c.instrument;
        file.data.infoValid = c.infoValid;
        const PickInput in = PickInputFor(file, 1, 3000, 5100, 4200);
        EXPECT_EQ(in.totalLength, c.expected);
        EXPECT_EQ(in.exposedLength, 0.3f);
        EXPECT_EQ(in.filterHz, 3000);
        EXPECT_EQ(in.samples.data(), file.data.rawSamples[1].data());
        EXPECT_EQ(in.samples.size(), 2048u);
    }
}

}  // namespace
}  // namespace ankora
