#include "cli/Commands.h"

#include <QFileInfo>
#include <algorithm>
#include <memory>

#include "analysis/ChannelLoad.h"
#include "analysis/Evaluation.h"
#include "cli/CliSupport.h"
#include "cli/JsonWriter.h"
#include "dsp/Compactness.h"
#include "dsp/Filter.h"
#include "dsp/Spectrum.h"
#include "record/TestDate.h"
#include "record/TestFile.h"

namespace ankora::cli {

int RunRender(const QStringList& args, Output& io);
int RunSetInfo(const QStringList& args, Output& io);
int RunReport(const QStringList& args, Output& io);
int RunSummary(const QStringList& args, Output& io);
int RunWord(const QStringList& args, Output& io);
int RunPick(const QStringList& args, Output& io);
int RunAnalyse(const QStringList& args, Output& io);

namespace {

QByteArray DefectJson(const PerChannel<std::array<int32_t, kDefectSlots>>& table) {
    return JsonArray(table, [](const std::array<int32_t, kDefectSlots>& row) {
        return JsonArray(row, [](int32_t v) { return QByteArray::number(v); });
    });
}

QByteArray SampleJson(const std::array<SampleArray, kChannels>& channels) {
    return JsonArray(channels, [](const SampleArray& s) {
        return JsonArray(std::span<const int16_t>(s.data(), kMaxSamples),
                         [](int16_t v) { return QByteArray::number(v); });
    });
}

QByteArray InfoLine(const TestFile& file, const QString& path, bool withSamples) {
    const TestRecord& d = file.data;
    JsonObject o;
    o.Int("highPassHz", d.highPassHz)
        .Int("lowPassHz", d.lowPassHz)
        .Int("sampleIntervalUs", d.sampleIntervalUs)
        .Int("sampleCount", d.sampleCount)
        .Int("instrSystemSpeed", d.instrSystemSpeed)
        .Int("instrBodySpeed", d.instrBodySpeed)
        .Ints("filterHz", Each(d, &ChannelAnalysis::filterHz))
        .Int("testDate", d.testDate)
        .Str("testDateText", FormatTestDate(d.testDate))
        .Float("designDiameterMm", d.designDiameterMm)
        .Float("testDiameterMm", d.testDiameterMm)
        .Int("boltType", d.boltType)
        .Int("rockGrade", d.rockGrade)
        .Ints("headPos", Each(d, &ChannelAnalysis::headPos))
        .Ints("freeEndPos", Each(d, &ChannelAnalysis::freeEndPos))
        .Ints("bottomPos", Each(d, &ChannelAnalysis::bottomPos))
        .Raw("defectStart", DefectJson(Each(d, &ChannelAnalysis::defectStart)))
        .Raw("defectEnd", DefectJson(Each(d, &ChannelAnalysis::defectEnd)))
        .Ints("compactnessPct", Each(d, &ChannelAnalysis::compactnessPct))
        .Ints("qualityGrade", Each(d, &ChannelAnalysis::qualityGrade))
        .Ints("compactnessGrade", Each(d, &ChannelAnalysis::compactnessGrade))
        .Floats("panelAnchorLength", Each(d, &ChannelAnalysis::panelAnchorLength))
        .Floats("exposedLength", Each(d, &ChannelAnalysis::exposedLength))
        .Floats("totalLength", Each(d, &ChannelAnalysis::totalLength))
        .Int("currentChannel", d.currentChannel)
        .Int("analysisSaved", d.analysisSaved)
        .Int("infoBlockPos", d.infoBlockPos)
        .Str("projectName", d.projectName)
        .Str("fileNumber", d.fileNumber)
        .Float("instrBoltLength", d.instrBoltLength)
        .Float("instrExposedLength", d.instrExposedLength)
        .Ints("maxAmplitude", Each(d, &ChannelAnalysis::maxAmplitude))
        .Ints("incidentEnd", Each(d, &ChannelAnalysis::incidentEnd))
        .Ints("reflectedEnd", Each(d, &ChannelAnalysis::reflectedEnd));
    if (withSamples) {
        o.Raw("rawSamples", SampleJson(d.rawSamples))
            .Raw("filteredSamples", SampleJson(d.filteredSamples));
    }
    o.Int("infoValid", d.infoValid)
        .Int("bodySpeed", d.bodySpeed)
        .Int("systemSpeed", d.systemSpeed)
        .Strs("info", file.info)
        .Float("designLength", file.designLength)
        .Str("path", path);
    return o.Line();
}

int RunInfo(QStringList args, Output& io) {
    const bool withSamples = args.removeAll(QStringLiteral("--samples")) > 0;
    if (args.isEmpty()) {
        io.Err(UsageText());
        return kUsage;
    }
    int code = kOk;
    for (const QString& path : args) {
        // The filter runs only when its result is printed.
        auto file = Load(path, io, withSamples);
        if (!file) {
            code = kUnreadable;
            continue;
        }
        io.Out(InfoLine(*file, path, withSamples));
    }
    return code;
}

// [--channel C] FILE...: the channel, -1 for each file's current one.
bool ParseChannelFiles(QStringList args, int& channel, QStringList& files) {
    channel = -1;
    QString value;
    bool given = false;
    if (!TakeOption(args, QStringLiteral("--channel"), value, given)) return false;
    if (given) {
        bool ok = false;
        channel = value.toInt(&ok);
        if (!ok || channel < 0 || channel >= kChannels) return false;
    }
    for (const QString& a : args) {
        if (a.startsWith(QStringLiteral("--"))) return false;
    }
    files = args;
    return !files.isEmpty();
}

// Runs body for each readable file with its channel; unreadable files give
// their error line and exit code 2, the others are still done.
template <typename Body>
int ForEachChannelFile(const QStringList& args, Output& io, Body body) {
    int channel = -1;
    QStringList files;
    if (!ParseChannelFiles(args, channel, files)) {
        io.Err(UsageText());
        return kUsage;
    }
    int code = kOk;
    for (const QString& path : files) {
        auto file = Load(path, io);
        if (!file) {
            code = kUnreadable;
            continue;
        }
        body(path, *file, channel >= 0 ? channel : BoundedChannel(file->data.currentChannel));
    }
    return code;
}

int RunSpectrum(const QStringList& args, Output& io) {
    return ForEachChannelFile(args, io, [&](const QString& path, TestFile& file, int channel) {
        const TestRecord& d = file.data;
        std::vector<int16_t> buffer(kMaxSamples, 0);
        std::copy_n(d.filteredSamples[channel].begin(), kMaxSamples, buffer.begin());
        std::vector<int32_t> phase(kMaxSamples, 0);
        SpectrumResult result;
        CalcSpectrum(buffer, phase, static_cast<float>(d.sampleIntervalUs), result, d.sampleCount);
        const int n = SpectrumSize(d.sampleCount);
        const int shown = d.sampleCount > 0 ? std::max(n, d.sampleCount) : 0;
        io.Out(JsonObject()
                   .Str("path", path)
                   .Int("channel", channel)
                   .Int("N", d.sampleCount > 0 ? n : 0)
                   .Float("peakHz", result.peakHz)
                   .Float("resolutionHz", result.resolutionHz)
                   .Ints16("display",
                           std::span<const int16_t>(buffer.data(), static_cast<size_t>(shown)))
                   .Ints("phase", std::span<const int32_t>(
                                      phase.data(), d.sampleCount > 0 ? static_cast<size_t>(n) : 0))
                   .Line());
    });
}

// The compactness as the evaluation panel computes it, by each method, from the
// saved analysis of the channel (null where the panel shows no result).
int RunEvaluate(const QStringList& args, Output& io) {
    auto state = std::make_unique<ChannelState>();
    auto work = std::make_unique<ChannelState>();
    return ForEachChannelFile(args, io, [&](const QString& path, TestFile& file, int channel) {
        TestRecord& d = file.data;
        state->channel = channel;
        int32_t starts = 0, ends = 0;
        LoadChannel(*state, d, channel, AnchorRule::TotalMinusExposed, starts, ends, false);
        const auto method = [&](int32_t m) -> QByteArray {
            *work = *state;
            const EvaluationAction a = ComputeEvaluation(*work, m, d);
            return a.kind == EvaluationAction::Show ? QByteArray::number(a.percent)
                                                    : QByteArrayLiteral("null");
        };
        io.Out(JsonObject()
                   .Str("path", path)
                   .Int("channel", channel)
                   .Raw("window", method(0))
                   .Raw("length", method(1))
                   .Raw("segments", method(2))
                   .Line());
    });
}

// Into the stream as soon as it is made, or kept when there is no stream.
void Emit(const QByteArray& bytes, std::FILE* stream, QByteArray& kept) {
    if (!stream) {
        kept += bytes;
        return;
    }
    std::fwrite(bytes.constData(), 1, static_cast<size_t>(bytes.size()), stream);
    std::fflush(stream);
}

}  // namespace

void Output::Out(const QByteArray& bytes) { Emit(bytes, outStream, out); }

void Output::Err(const QByteArray& bytes) { Emit(bytes, errStream, err); }

int Run(const QStringList& args, Output& io) {
    if (args.isEmpty()) {
        io.Err(UsageText());
        return kUsage;
    }
    const QString command = args.first();
    const QStringList rest = args.mid(1);
    if (command == QStringLiteral("info")) return RunInfo(rest, io);
    if (command == QStringLiteral("spectrum")) return RunSpectrum(rest, io);
    if (command == QStringLiteral("evaluate")) return RunEvaluate(rest, io);
    if (command == QStringLiteral("render")) return RunRender(rest, io);
    if (command == QStringLiteral("set-info")) return RunSetInfo(rest, io);
    if (command == QStringLiteral("report")) return RunReport(rest, io);
    if (command == QStringLiteral("summary")) return RunSummary(rest, io);
    if (command == QStringLiteral("word")) return RunWord(rest, io);
    if (command == QStringLiteral("pick")) return RunPick(rest, io);
    if (command == QStringLiteral("analyse")) return RunAnalyse(rest, io);
    io.Err(UsageText());
    return kUsage;
}

}  // namespace ankora::cli
