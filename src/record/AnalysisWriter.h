#pragma once

#include <QByteArray>
#include <QString>
#include <array>
#include <cstdint>

#include "record/FileData.h"

namespace ankora {

// The analysis of one channel as saving writes it.
struct SavedChannel {
    int32_t headPos = 0, freeEndPos = 0, bottomPos = 0;
    int32_t headSet = 0, freeEndSet = 0, bottomSet = 0;
    std::array<int32_t, 3> defectStart{};
    std::array<int32_t, 3> defectEnd{};
    float exposedLength = 0.0f;
    float totalLength = 0.0f;
    int32_t filterHz = 0;
    int32_t maxAmplitude = 0;
    int32_t incidentEnd = 0;
    int32_t reflectedEnd = 0;
};

// The analysis of a test: the three views, the panel's results, and the speeds
// of the current channel's view.
struct SavedAnalysis {
    std::array<SavedChannel, 3> channels{};
    std::array<int32_t, 3> compactnessPct{};
    std::array<int32_t, 3> qualityGrade{};
    std::array<int32_t, 3> compactnessGrade{};
    std::array<float, 3> panelAnchorLength{};
    int32_t currentChannel = 0;
    int32_t instrSystemSpeed = 0;
    int32_t bodySpeed = 0;
    int32_t systemSpeed = 0;
};

// Writes the analysis fields into a file image (the header is extended with
// zero bytes when the image is shorter); everything else stays as it was.
void WriteAnalysis(QByteArray& image, const SavedAnalysis& analysis);

enum class SaveStatus { Ok, CannotRead, CannotCreate, ChangedOnDisk };

// The text shown when the file on disk no longer holds the wave on screen.
QString ChangedOnDiskMessage();

// Copies the file at source to target with the analysis written into it. The
// whole source is read first, so target may be the source itself; target is
// replaced only once the new contents are complete. onScreen are the samples
// the analysis was made on: when the source no longer holds them (replaced by
// another test, cut short) nothing is written.
SaveStatus SaveAnalysisCopy(const QString& source, const QString& target,
                            const SavedAnalysis& analysis,
                            const std::array<SampleArray, kChannels>& onScreen);

// True when the samples of a file image (read as the reader does: missing
// bytes as 0) are the given ones.
bool HoldsSamples(const QByteArray& image, const std::array<SampleArray, kChannels>& samples);

}  // namespace ankora
