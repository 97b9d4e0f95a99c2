#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>
#include <vector>

namespace ankora::synth {

struct Defect {
    float depthM = 0.0f;  // from the free end along the anchored part
    float lengthM = 0.3f;
};

// A simulated test: what the instrument would record for a bolt.
struct SynthOptions {
    float totalLengthM = 3.0f;
    float exposedLengthM = 0.2f;
    int32_t bodySpeed = 5000;    // m/s, steel bar between head and free end
    int32_t systemSpeed = 4000;  // m/s, bar with grout
    int32_t intervalUs = 10;
    int32_t sampleCount = 2048;
    int32_t highPassHz = 10;
    int32_t lowPassHz = 20000;
    float grouting = 0.9f;  // 0 = no grout, 1 = fully grouted: damps the bottom echo
    std::vector<Defect> defects;
    float noise = 6.0f;  // standard deviation in sample units
    uint32_t seed = 1;
    int32_t year = 2026, month = 11, day = 20;
    QString projectName = QStringLiteral("0001");
    QString fileNumber = QStringLiteral("0001");
    bool withAnalysis = false;
    int32_t analysisChannel = 0;
    bool withInfoBlock = false;
    float designLength = 3.0f;
};

// Marker positions a careful analyst would place on the simulated wave.
struct SynthMarkers {
    int32_t head = 0;
    int32_t freeEnd = 0;
    int32_t bottom = 0;
};

SynthMarkers MarkersFor(const SynthOptions& o);

// The three channels of samples (sampleCount valid, 2048 entries each).
std::array<std::vector<int16_t>, 3> SynthesiseChannels(const SynthOptions& o);

// The complete .mg file.
QByteArray SynthesiseFile(const SynthOptions& o);

}  // namespace ankora::synth
