#pragma once

#include <QString>

class QIODevice;

#include <array>
#include <cstdint>

namespace ankora {

inline constexpr int kChannels = 3;
inline constexpr int kMaxSamples = 2048;       // samples per channel a file holds
inline constexpr int kSampleArraySize = 3072;  // entries per channel in the record
inline constexpr int kDefectSlots = 3;
inline constexpr int kInfoTexts = 10;

using SampleArray = std::array<int16_t, kSampleArraySize>;
template <typename T>
using PerChannel = std::array<T, kChannels>;
using DefectTable = std::array<std::array<int32_t, kDefectSlots>, kChannels>;

// One anchor-bolt test as read from a .mg file. Field order follows the file's
// record; the GUI copies the analysis out of it when a file is opened.
class CFileData {
public:
    int32_t highPassHz = 0;
    int32_t lowPassHz = 0;
    int32_t sampleIntervalUs = 0;
    int32_t sampleCount = 0;
    int32_t instrSystemSpeed = 0;
    int32_t instrBodySpeed = 0;
    PerChannel<int32_t> filterHz{10000, 10000, 10000};
    int64_t testDate = 0;  // seconds since 1970-01-01 UTC of local midnight of the test day
    float designDiameterMm = 0.0f;
    float testDiameterMm = 0.0f;
    int32_t boltType = 0;
    int32_t rockGrade = 0;
    PerChannel<int32_t> headPos{};
    PerChannel<int32_t> freeEndPos{};
    PerChannel<int32_t> bottomPos{};
    DefectTable defectStart{};
    DefectTable defectEnd{};
    PerChannel<int32_t> compactnessPct{};
    PerChannel<int32_t> qualityGrade{};
    PerChannel<int32_t> compactnessGrade{};
    PerChannel<float> panelAnchorLength{};
    PerChannel<float> exposedLength{};
    PerChannel<float> totalLength{};
    int32_t currentChannel = 0;  // as stored; bound it with BoundedChannel() before indexing
    int32_t analysisSaved = 0;
    int32_t infoBlockPos = 0;
    QString projectName = QStringLiteral("Project");
    QString fileNumber = QStringLiteral("File");
    float instrBoltLength = 0.0f;
    float instrExposedLength = 0.0f;
    PerChannel<int32_t> maxAmplitude{1700, 1700, 1700};
    PerChannel<int32_t> incidentEnd{};
    PerChannel<int32_t> reflectedEnd{};
    std::array<SampleArray, kChannels> rawSamples{};
    std::array<SampleArray, kChannels> filteredSamples{};
    int32_t infoValid = 0;
    int32_t bodySpeed = 0;
    int32_t systemSpeed = 0;
};

// A .mg file in memory: the record plus the project information the report edits.
class TestFile {
public:
    enum class ReadStatus { Ok, CannotOpen, BadDate };
    struct ReadResult {
        ReadStatus status = ReadStatus::Ok;
        QString message;  // readable reason when status is not Ok
        explicit operator bool() const { return status == ReadStatus::Ok; }
    };

    CFileData data;
    std::array<QString, kInfoTexts> info{};
    float designLength = 0.0f;

    // Reads the file at path into this value. Fields the file does not reach keep
    // their values; see TestFileReader.cpp for the order and the defaults.
    ReadResult Read(const QString& path);
    // The same from an open device of the given size (more than 0).
    ReadResult ReadDevice(QIODevice& device, int64_t size);
};

// A channel index from the file, bounded to 0..2 (out-of-range values read as 0).
inline int BoundedChannel(int32_t channel) {
    return channel >= 0 && channel < kChannels ? channel : 0;
}

// The sample count bounded to what the arrays hold.
inline int BoundedCount(int32_t count) {
    return count < 0 ? 0 : (count > kMaxSamples ? kMaxSamples : count);
}

}  // namespace ankora
