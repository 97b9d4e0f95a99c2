// ankora-cli pick and analyse --auto: the reflections found automatically, and
// a whole analysis made from them through the session, as the window makes it.
#include <QFileInfo>
#include <memory>
#include <optional>
#include <tuple>
#include <vector>

#include "analysis/Grading.h"
#include "analysis/Markers.h"
#include "analysis/ReflectionPicker.h"
#include "cli/CliSupport.h"
#include "cli/InterruptGuard.h"
#include "cli/JsonWriter.h"
#include "record/SafeWrite.h"
#include "session/Session.h"

namespace ankora::cli {

namespace {

QByteArray Nullable(const std::optional<int32_t>& v) {
    return v ? QByteArray::number(*v) : QByteArrayLiteral("null");
}

QByteArray Nullable(const std::optional<float>& v) {
    return v ? JsonObject::Number(*v) : QByteArrayLiteral("null");
}

QByteArray GradeJson(const QString& name) {
    return name.isEmpty() ? QByteArrayLiteral("null") : JsonObject::Quote(name);
}

// [--channel 1|2|3|all]: the channels, all when not given.
bool TakeChannels(QStringList& args, std::vector<int>& channels) {
    QString value;
    bool given = false;
    if (!TakeOption(args, QStringLiteral("--channel"), value, given)) return false;
    channels.clear();
    if (!given || value == QStringLiteral("all")) {
        channels = {0, 1, 2};
    } else {
        bool ok = false;
        const int c = value.toInt(&ok);
        if (!ok || c < 1 || c > kChannels) return false;
        channels = {c - 1};
    }
    return true;
}

bool OnlyFiles(const QStringList& args) {
    for (const QString& a : args) {
        if (a.startsWith(QStringLiteral("--"))) return false;
    }
    return !args.isEmpty();
}

QByteArray PickLine(const QString& path, int ch, const TestRecord& rec, const PickResult& p) {
    const ChannelAnalysis& a = rec.Channel(ch);
    std::optional<float> exposed, anchored, total;
    if (p.head && p.freeEnd) {
        const MarkerLengths l =
            LengthsAtFixedSpeeds(*p.head, *p.freeEnd, p.bottom.value_or(*p.freeEnd), a.bodySpeed,
                                 a.systemSpeed, rec.sampleIntervalUs);
        exposed = l.exposed;
        if (p.bottom) {
            anchored = l.anchored;
            total = l.total;
        }
    }
    return JsonObject()
        .Str("path", path)
        .Int("channel", ch + 1)
        .Raw("head", Nullable(p.head))
        .Raw("freeEnd", Nullable(p.freeEnd))
        .Raw("bottom", Nullable(p.bottom))
        .Float("confidence", p.bottom ? p.confidence : 0.0f)
        .Raw("exposedLength", Nullable(exposed))
        .Raw("anchorLength", Nullable(anchored))
        .Raw("totalLength", Nullable(total))
        .Line();
}

QByteArray ChannelJson(const ChannelState& c, int ch, std::optional<float> confidence,
                       bool placed) {
    const auto marker = [](int32_t set, int32_t pos) {
        return set == 1 ? QByteArray::number(pos) : QByteArrayLiteral("null");
    };
    // Results only where head and bottom are placed, as the panel grades them.
    const bool measured = c.headSet == 1 && c.bottomSet == 1;
    const auto length = [measured](float v) {
        return measured ? JsonObject::Number(v) : QByteArrayLiteral("null");
    };
    const auto grade = [measured](const QString& name) {
        return measured ? GradeJson(name) : QByteArrayLiteral("null");
    };
    QByteArray json = JsonObject()
                          .Int("channel", ch + 1)
                          .Raw("confidence", Nullable(confidence))
                          .Raw("placed", placed ? "true" : "false")
                          .Raw("head", marker(c.headSet, c.headPos))
                          .Raw("freeEnd", marker(c.freeEndSet, c.freeEndPos))
                          .Raw("bottom", marker(c.bottomSet, c.bottomPos))
                          .Raw("exposedLength", length(c.exposedLength))
                          .Raw("anchorLength", length(c.anchorLength))
                          .Raw("totalLength", length(c.totalLength))
                          .Raw("compactnessPct", measured && c.compactnessPct >= 0
                                                     ? QByteArray::number(c.compactnessPct)
                                                     : QByteArrayLiteral("null"))
                          .Raw("compactnessGrade", grade(CompactnessGradeName(c.compactnessGrade)))
                          .Raw("qualityGrade", grade(QualityGradeName(c.qualityGrade)))
                          .Line();
    json.chop(1);  // an element of the file's line, not a line
    return json;
}

QString SaveMessage(SaveStatus status) {
    switch (status) {
        case SaveStatus::CannotRead:
            return QStringLiteral("无法读取文件");
        case SaveStatus::CannotCreate:
            return CannotCreateFileMessage();
        case SaveStatus::ChangedOnDisk:
            return ChangedOnDiskMessage();
        case SaveStatus::Busy:
            return FileBusyMessage();
        case SaveStatus::Ok:
            break;
    }
    return {};
}

}  // namespace

int RunPick(const QStringList& given, Output& io) {
    QStringList files = given;
    std::vector<int> channels;
    if (!TakeChannels(files, channels) || !OnlyFiles(files)) {
        io.Err(UsageText());
        return kUsage;
    }
    int code = kOk;
    for (const QString& path : files) {
        // The picker conditions the samples with the channel's filter itself.
        const auto file = Load(path, io, false);
        if (!file) {
            code = kUnreadable;
            continue;
        }
        const TestRecord& rec = file->data;
        for (const int ch : channels) {
            const ChannelAnalysis& a = rec.Channel(ch);
            const PickResult p =
                PickReflections(PickInputFor(*file, ch, a.filterHz, a.bodySpeed, a.systemSpeed));
            io.Out(PickLine(path, ch, rec, p));
        }
    }
    return code;
}

// Opens each file in a session, picks all three channels and places what is
// sure enough with the marker commands; the panel (its reflected-energy
// method) grades them. With --write the analysis is saved into the file as 保存
// saves it, the channel picked best becoming the current one unless the
// file's current channel was picked.
int RunAnalyse(const QStringList& given, Output& io) {
    QStringList files = given;
    const bool automatic = TakeFlag(files, QStringLiteral("--auto"));
    const bool write = TakeFlag(files, QStringLiteral("--write"));
    if (!automatic || !OnlyFiles(files)) {
        io.Err(UsageText());
        return kUsage;
    }
    // Ctrl+C or a kill stops between files: each file is written whole or not at all.
    const InterruptGuard interrupts;
    int code = kOk;
    for (const QString& path : files) {
        if (InterruptGuard::Flag().load()) {
            io.Err(QByteArrayLiteral("interrupted: the files left were not analysed\n"));
            return kUnreadable;
        }
        // A fresh session per file (on the heap: it holds every view's buffers).
        const auto owner = std::make_unique<Session>();
        Session& session = *owner;
        const Session::OpenResult opened =
            session.Open(path, QFileInfo(path).absolutePath(), AnchorRule::TotalMinusExposed);
        if (!opened.ok) {
            ErrorLine(io, path, opened.message);
            code = kUnreadable;
            continue;
        }
        // The boxes as opening the file fills them.
        RibbonValues typed;
        if (opened.outcome.speeds)
            std::tie(typed.bodySpeed, typed.systemSpeed) = *opened.outcome.speeds;
        if (opened.outcome.lengths)
            std::tie(typed.exposedLength, typed.anchorLength) = *opened.outcome.lengths;
        const Session::AutoPickResult picked = session.AutoPick(-1, typed);

        int current = -1;
        const int fileChannel = BoundedChannel(session.Current().data.currentChannel);
        for (int ch = 0; ch < kChannels; ++ch) {
            const auto i = static_cast<size_t>(ch);
            if (!picked.placed[i]) continue;
            if (current < 0 || ch == fileChannel ||
                (current != fileChannel &&
                 picked.confidence[i] > picked.confidence[static_cast<size_t>(current)]))
                current = ch;
        }
        QString error;
        bool written = false;
        if (current < 0) {
            error = QStringLiteral("自动判读没有可靠的结果");
        } else {
            session.Press(current);  // as the analyst selects the channel to save
            if (write) {
                const SaveStatus status = session.SaveAs(path);
                written = status == SaveStatus::Ok;
                error = SaveMessage(status);
            }
        }
        QByteArray channels = "[";
        for (int ch = 0; ch < kChannels; ++ch) {
            if (ch > 0) channels += ',';
            channels +=
                ChannelJson(session.Channel(ch), ch, picked.confidence[static_cast<size_t>(ch)],
                            picked.placed[static_cast<size_t>(ch)]);
        }
        channels += ']';
        JsonObject line;
        line.Str("path", path)
            .Raw("analysed", current >= 0 ? "true" : "false")
            .Raw("currentChannel",
                 current >= 0 ? QByteArray::number(current + 1) : QByteArrayLiteral("null"))
            .Raw("channels", channels)
            .Raw("written", written ? "true" : "false");
        if (!error.isEmpty()) {
            line.Str("error", error);
            io.Err((path + QStringLiteral(": ") + error + QLatin1Char('\n')).toUtf8());
            code = kUnreadable;
        }
        io.Out(line.Line());
    }
    return code;
}

}  // namespace ankora::cli
