// ankora-cli set-info: the project-information block of many files, written by
// the same code as the report settings dialog's saves.
#include <functional>
#include <optional>

#include "cli/CliSupport.h"
#include "cli/JsonWriter.h"
#include "record/PlatformFile.h"
#include "record/SafeWrite.h"
#include "report/ProjectInfo.h"
#include "text/NumberText.h"

namespace ankora::cli {

namespace {

// The texts in info order.
const char* const kTextOptions[kInfoTexts] = {
    "--title",   "--works",        "--item",      "--number",  "--position",
    "--section", "--install-date", "--test-date", "--builder", "--tester"};

struct Overrides {
    std::array<std::optional<QString>, kInfoTexts> texts;
    std::optional<int32_t> boltType, rockGrade;
    std::optional<QString> designDiameter, designLength, testDiameter;
    bool batch = false;
};

bool ParseIndex(const QString& text, std::optional<int32_t>& out) {
    int32_t v = 0;
    if (!ParseWholeInt(text, v) || v < -1 || v > 5) return false;
    out = v;
    return true;
}

bool ParseNumber(const QString& text, std::optional<QString>& out) {
    double v = 0.0;
    if (!ParseWholeDouble(text, v)) return false;
    out = text.trimmed();
    return true;
}

bool Parse(QStringList& args, Overrides& o) {
    o.batch = TakeFlag(args, QStringLiteral("--batch"));
    QString value;
    bool given = false;
    for (int i = 0; i < kInfoTexts; ++i) {
        if (!TakeOption(args, QString::fromLatin1(kTextOptions[i]), value, given)) return false;
        if (given) o.texts[static_cast<size_t>(i)] = value;
    }
    const struct {
        const char* name;
        std::function<bool(const QString&)> parse;
    } numeric[] = {
        {"--bolt-type", [&](const QString& t) { return ParseIndex(t, o.boltType); }},
        {"--rock-grade", [&](const QString& t) { return ParseIndex(t, o.rockGrade); }},
        {"--design-diameter", [&](const QString& t) { return ParseNumber(t, o.designDiameter); }},
        {"--design-length", [&](const QString& t) { return ParseNumber(t, o.designLength); }},
        {"--test-diameter", [&](const QString& t) { return ParseNumber(t, o.testDiameter); }},
    };
    for (const auto& n : numeric) {
        if (!TakeOption(args, QString::fromLatin1(n.name), value, given)) return false;
        if (given && !n.parse(value)) return false;
    }
    for (const QString& a : args) {
        if (a.startsWith(QStringLiteral("--"))) return false;
    }
    return !args.isEmpty();
}

}  // namespace

int RunSetInfo(const QStringList& given, Output& io) {
    QStringList files = given;
    Overrides o;
    if (!Parse(files, o)) {
        io.Err(UsageText());
        return kUsage;
    }
    int code = kOk;
    for (const QString& path : files) {
        // Locked from the read to the write, so that a second writer's update
        // is neither lost nor lost to.
        FileLock lock;
        if (LockForWriting(lock, path) == LockStatus::Busy) {
            ErrorLine(io, path, FileBusyMessage());
            code = kUnreadable;
            continue;
        }
        // A fresh record per file: nothing of another file reaches this one.
        TestFile file;
        const TestFile::ReadResult read = file.Read(path);
        if (!read) {
            ErrorLine(io, path, read.message);
            code = kUnreadable;
            continue;
        }
        ProjectFields fields = FreshProjectFields(file);
        for (int i = 0; i < kInfoTexts; ++i) {
            if (o.texts[static_cast<size_t>(i)])
                fields.texts[static_cast<size_t>(i)] = *o.texts[static_cast<size_t>(i)];
        }
        if (o.boltType) fields.boltType = *o.boltType;
        if (o.rockGrade) fields.rockGrade = *o.rockGrade;
        if (o.designDiameter) fields.designDiameter = *o.designDiameter;
        if (o.designLength) fields.designLength = *o.designLength;
        if (o.testDiameter) fields.testDiameter = *o.testDiameter;
        const InfoBlock block = o.batch ? BatchSaveBlock(fields, file) : SingleSaveBlock(fields);
        QString reason;
        if (!WriteInfoBlock(path, file.data.infoBlockPos, block, &reason, &lock)) {
            ErrorLine(io, path, reason);
            code = kUnreadable;
            continue;
        }
        io.Out(JsonObject().Str("path", path).Raw("written", "true").Line());
    }
    return code;
}

}  // namespace ankora::cli
