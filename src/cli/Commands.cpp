#include "cli/Commands.h"

#include <QFileInfo>
#include <algorithm>
#include <memory>

#include "analysis/ChannelLoad.h"
#include "analysis/Evaluation.h"
#include "cli/JsonWriter.h"
#include "dsp/Compactness.h"
#include "dsp/Filter.h"
#include "dsp/Spectrum.h"
#include "record/TestDate.h"
#include "record/TestFile.h"

namespace ankora::cli {

namespace {

const char* const kUsageText =
    "usage: ankora-cli info [--samples] FILE...\n"
    "       ankora-cli spectrum FILE [--channel C]\n"
    "       ankora-cli evaluate FILE [--channel C]\n";

// Channel samples conditioned as the GUI does when it opens a file.
void Condition(CFileData& d) {
    for (int ch = 0; ch < kChannels; ++ch) {
        ConditionSamples(d.rawSamples[ch].data(), d.filteredSamples[ch].data(),
                         d.Channel(ch).filterHz, d.sampleCount, d.sampleIntervalUs);
    }
}

// Reads path into a fresh record; on failure writes the error line.
std::unique_ptr<TestFile> Load(const QString& path, Output& io) {
    auto file = std::make_unique<TestFile>();
    const TestFile::ReadResult r = file->Read(path);
    if (!r) {
        io.out += JsonObject().Str("path", path).Str("error", r.message).Line();
        io.err += (path + QStringLiteral(": ") + r.message + QLatin1Char('\n')).toUtf8();
        return nullptr;
    }
    Condition(file->data);
    return file;
}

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
    const CFileData& d = file.data;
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
        io.err += kUsageText;
        return kUsage;
    }
    int code = kOk;
    for (const QString& path : args) {
        auto file = Load(path, io);
        if (!file) {
            code = kUnreadable;
            continue;
        }
        io.out += InfoLine(*file, path, withSamples);
    }
    return code;
}

// FILE [--channel C]; the default channel is the file's current one.
bool ParseFileAndChannel(const QStringList& args, QString& path, int& channel, bool& channelGiven) {
    channelGiven = false;
    for (int i = 0; i < args.size(); ++i) {
        if (args[i] == QStringLiteral("--channel")) {
            if (i + 1 >= args.size()) return false;
            bool ok = false;
            channel = args[++i].toInt(&ok);
            if (!ok || channel < 0 || channel >= kChannels) return false;
            channelGiven = true;
        } else if (path.isEmpty() && !args[i].startsWith(QStringLiteral("--"))) {
            path = args[i];
        } else {
            return false;
        }
    }
    return !path.isEmpty();
}

// FILE [--channel C] read and conditioned; the channel defaults to the file's
// current one. Null (with code set) on wrong usage or an unreadable file.
std::unique_ptr<TestFile> LoadChannelArgs(const QStringList& args, Output& io, int& channel,
                                          int& code) {
    QString path;
    bool given = false;
    if (!ParseFileAndChannel(args, path, channel, given)) {
        io.err += kUsageText;
        code = kUsage;
        return nullptr;
    }
    auto file = Load(path, io);
    if (!file) {
        code = kUnreadable;
        return nullptr;
    }
    if (!given) channel = BoundedChannel(file->data.currentChannel);
    return file;
}

int RunSpectrum(const QStringList& args, Output& io) {
    int channel = 0;
    int code = kOk;
    auto file = LoadChannelArgs(args, io, channel, code);
    if (!file) return code;
    const CFileData& d = file->data;

    std::vector<int16_t> buffer(kMaxSamples, 0);
    std::copy_n(d.filteredSamples[channel].begin(), kMaxSamples, buffer.begin());
    std::vector<int32_t> phase(kMaxSamples, 0);
    SpectrumResult result;
    CalcSpectrum(buffer, phase, static_cast<float>(d.sampleIntervalUs), result, d.sampleCount);
    const int n = SpectrumSize(d.sampleCount);
    const int shown = d.sampleCount > 0 ? std::max(n, d.sampleCount) : 0;
    io.out +=
        JsonObject()
            .Int("N", d.sampleCount > 0 ? n : 0)
            .Float("peakHz", result.peakHz)
            .Float("resolutionHz", result.resolutionHz)
            .Ints16("display", std::span<const int16_t>(buffer.data(), static_cast<size_t>(shown)))
            .Ints("phase", std::span<const int32_t>(phase.data(),
                                                    d.sampleCount > 0 ? static_cast<size_t>(n) : 0))
            .Line();
    return kOk;
}

// The compactness as the evaluation panel computes it, by each method, from the
// saved analysis of the channel (null where the panel shows no result).
int RunEvaluate(const QStringList& args, Output& io) {
    int channel = 0;
    int code = kOk;
    auto file = LoadChannelArgs(args, io, channel, code);
    if (!file) return code;
    CFileData& d = file->data;
    auto state = std::make_unique<ChannelState>();
    state->channel = channel;
    int32_t starts = 0, ends = 0;
    LoadChannel(*state, d, channel, AnchorRule::TotalMinusExposed, starts, ends);
    const auto method = [&](int32_t m) -> QByteArray {
        ChannelState c = *state;
        const EvaluationAction a = ComputeEvaluation(c, m, d);
        return a.kind == EvaluationAction::Show ? QByteArray::number(a.percent)
                                                : QByteArrayLiteral("null");
    };
    io.out += JsonObject()
                  .Int("channel", channel)
                  .Raw("window", method(0))
                  .Raw("length", method(1))
                  .Raw("segments", method(2))
                  .Line();
    return kOk;
}

}  // namespace

int Run(const QStringList& args, Output& io) {
    if (args.isEmpty()) {
        io.err += kUsageText;
        return kUsage;
    }
    const QString command = args.first();
    const QStringList rest = args.mid(1);
    if (command == QStringLiteral("info")) return RunInfo(rest, io);
    if (command == QStringLiteral("spectrum")) return RunSpectrum(rest, io);
    if (command == QStringLiteral("evaluate")) return RunEvaluate(rest, io);
    io.err += kUsageText;
    return kUsage;
}

}  // namespace ankora::cli
