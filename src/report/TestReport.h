#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>
#include <limits>
#include <utility>
#include <vector>

#include "record/ChannelAnalysis.h"
#include "report/ReportSettings.h"

namespace ankora {

class TestFile;

// What the report's wave figure needs of a test: one channel's conditioned
// samples, its scale and its markers, and the speeds its lengths were measured with.
struct WaveFigureData {
    int channel = 0;               // 0..2
    std::vector<int16_t> samples;  // the valid, filtered samples
    int32_t intervalUs = 0;
    int32_t maxAmplitude = 0;
    int32_t bodySpeed = 0;
    int32_t systemSpeed = 0;
    ChannelAnalysis marks;  // positions only: head, free end, bottom, defects
    // The samples the figure spans, [first, last): the whole record, or the bolt.
    int first = 0;
    int last = 0;
    bool depthScale = false;  // metres from the head under the time axis
    float expGainPerMs =
        0.0f;  // 指数放大 from the head on (from the first sample without one); 0: none
    int Count() const { return static_cast<int>(samples.size()); }
    int Shown() const { return last - first; }
    // Distance from the head of sample position p, m: the body speed up to the
    // free end, the system speed beyond it, as the lengths are measured.
    double DepthAt(double p) const;
    // The sample position at a depth; the inverse of DepthAt.
    double PositionAt(double depth) const;
};

// The samples a figure spans: the whole record, or for kWaveBolt with head and
// bottom placed, from a fifth of the bolt's span (at least 20 samples) before
// the head to as much after the bottom, within the record.
struct SampleWindow {
    int first = 0, last = 0;
};
SampleWindow FigureWindow(int count, int32_t head, int32_t bottom, int32_t waveRange);

// The numbers of a test for the Word records and JSON: NaN or -1 = no value.
struct ReportNumbers {
    static constexpr float kNone = std::numeric_limits<float>::quiet_NaN();
    float designDiameterMm = kNone, designLength = kNone, designExposedLength = kNone,
          designAnchorLength = kNone;
    float testDiameterMm = kNone, totalLength = kNone, exposedLength = kNone, anchorLength = kNone;
    std::array<float, kDefectSlots> defectStartM{kNone, kNone, kNone};  // centimetre form, m
    std::array<float, kDefectSlots> defectEndM{kNone, kNone, kNone};
    int32_t compactnessPct = -1;
    int32_t qualityGrade = -1;
    int32_t compactnessGradeIndex = -1;
    int32_t boltType = -1;
    int32_t rockGrade = -1;
    int32_t bodySpeed = -1, systemSpeed = -1;
};

enum class TestStatus {
    Analysed,     // the channel holds a saved analysis with head and bottom
    NotAnalysed,  // readable, but nothing to certify
    Damaged,      // read, but parts of the file are missing
    Unreadable,   // could not be read at all
};

// The verdict of a test: only a known quality grade of an analysed channel
// gives 合格 or 不合格.
enum class Verdict { Qualified, NotQualified, NotAnalysed, NoGrade };
QString VerdictText(Verdict v);  // "合格", "不合格", "未分析", "未评定"

// The rows of the basic-information band of a single-test page.
struct InfoRow {
    QString label, value, rightLabel, rightValue;
};
using InfoItem = std::pair<QString, QString>;

// One test of a report, as every output shows it: built once per test and job
// from one read of its file. Values the file does not really hold (never
// analysed, no grade, not finite, no project block, cut off) are "—" or
// 未分析, never 0, -1, nan or a grade. Pages, cells, the Word records and
// pictures, `report --texts` and `summary` draw from this alone.
struct TestReport {
    QString path;
    QString name;   // the file name, as listed
    int index = 0;  // 0-based position in the job's list

    bool readable = false;
    QString unreadableReason;  // when not readable: why
    QStringList missing;       // what a readable file lacks (文件不完整 when not empty)
    bool analysed = false;
    bool hasBlock = false;
    int channel = 0;  // the channel shown, 0..2

    TestStatus Status() const;
    // "文件不完整" and what is missing, or empty.
    QString DamageText() const;

    // Texts as shown.
    QString title;         // the single page's title: info 0 with a block
    QString testingUnit;   // info 9 with a block
    QString boltNumber;    // info 3 with a block, else the instrument's number
    QString boltPosition;  // info 4 with a block
    std::array<InfoRow, 5> basicRows;
    std::vector<InfoItem> items;             // the compact cell's, by the settings
    std::array<QString, 5> design;           // Φ, L, LO, Lr, D of the design row
    std::array<QString, 5> test;             // the same measured
    QString longSentence;                    // single page, with its "\r\n"
    QString lengthSentence;                  // compact cells
    QString compactnessSentence;             // compact cells
    QString resultDescription;               // the cell's result row, by the settings
    QString defectsCm, defectsMm;            // the defect ranges in the two forms
    QString compactnessGrade, qualityGrade;  // "A".."D", "I".."IV" or "—"
    Verdict verdict = Verdict::NotAnalysed;

    // Numbers for the Word records and JSON.
    ReportNumbers numbers;
    bool savedAnalysis = false;  // the file holds a saved analysis (the Word export's choice)

    WaveFigureData figure;
};

// Reads the file at path once and builds its report. Never fails: a file that
// cannot be read gives an unreadable report with the reason.
TestReport BuildTestReport(const QString& path, const ReportSettings& settings, int index = 0);
// The same from a record already read (the file's read result given).
TestReport BuildTestReport(const TestFile& file, const QString& path, const QStringList& missing,
                           const ReportSettings& settings, int index = 0);

// Every test of a job's print list, in order.
std::vector<TestReport> BuildTestReports(const ReportSettings& settings);

}  // namespace ankora
