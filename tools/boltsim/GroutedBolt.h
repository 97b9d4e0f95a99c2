#pragma once

#include <QByteArray>
#include <array>
#include <cstdint>
#include <vector>

// A simulator of grouted rock bolts, for measuring the reflection picker: a
// one-dimensional layered medium of cells with equal travel time, struck at
// the head by a half-sine hammer force, the head's particle velocity recorded.
namespace ankora::boltsim {

// Travel time of one cell; every sampling interval is a whole number of cells.
inline constexpr double kCellUs = 2.5;

// A stretch of the grouted length with poorer grout: lower impedance.
struct Void {
    double depthM = 0.0;  // from the free end
    double lengthM = 0.3;
    double impedance = 1.2;  // relative to the bare bar
};

// The bolt and the test. Impedances are relative to the bare bar; the
// grouted length carries the system speed, the exposed bar the body speed.
struct Bolt {
    double exposedM = 0.2;
    double anchorM = 3.0;
    int32_t bodySpeed = 5100;
    int32_t systemSpeed = 4200;
    double groutImpedance = 2.0;
    double attenuationNpPerM = 0.12;  // one way, amplitude, in the grouted length
    double toeImpedance = 0.6;        // what lies beyond the bar's end
    double groutScatter = 0.03;       // relative spread of the grout impedance, per 0.3 m
    std::vector<Void> voids;

    int32_t intervalUs = 10;
    int32_t sampleCount = 2048;
    std::array<double, 3> pulseUs{200.0, 200.0, 200.0};  // one hammer blow per channel
    std::array<int32_t, 3> onsetCells{160, 160, 160};    // blow starts, in cells
    double drift = 0.01;          // slow motion of the head after the blow, of the peak
    double peakCounts = 3000.0;   // the incident pulse in sample units
    double designLengthM = 3.2;   // written as the instrument's bolt length
    double designExposedM = 0.2;  // and exposed length
    uint32_t seed = 1;

    // The lengths the cells really have.
    double TrueExposedM() const;
    double TrueAnchorM() const;
    double TrueTotalM() const { return TrueExposedM() + TrueAnchorM(); }
    int ExposedCells() const;
    int AnchorCells() const;
};

enum class BoltCase { Sound, Voids, Short };
const char* CaseName(BoltCase c);

// A bolt drawn at random for a case: design length 2..6 m, the true length a
// few percent off it (30 % shorter for the short case), one or two voids for
// the voided case, and random grout, attenuation, toe, hammer and sampling.
Bolt RandomBolt(BoltCase c, uint32_t seed);

// The head's velocity for each channel without noise, in sample units.
std::array<std::vector<double>, 3> CleanChannels(const Bolt& b);

// Noise at snrDb: white, its power that of the clean signal from the blow to
// the end of the first bottom echo divided by 10^(snr/10). Infinity: none.
std::array<std::vector<int16_t>, 3> Record(const Bolt& b,
                                           const std::array<std::vector<double>, 3>& clean,
                                           double snrDb, uint32_t seed);

// The .mg file of a test: true speeds, the design lengths, no analysis.
QByteArray MgFile(const Bolt& b, const std::array<std::vector<int16_t>, 3>& channels);

// Sample index of the blow's start and the round trip to the toe, in samples.
double OnsetSample(const Bolt& b, int ch);
double RoundTripSamples(const Bolt& b);

}  // namespace ankora::boltsim
