// ankora-cli summary: the results table of many tests, as a spreadsheet or as
// JSON Lines.
#include <QDir>
#include <QFileInfo>

#include "browser/FolderListing.h"
#include "cli/CliSupport.h"
#include "cli/JsonWriter.h"
#include "record/SafeWrite.h"
#include "report/ResultTexts.h"

namespace ankora::cli {

namespace {

QString Csv(const QString& field) {
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"')) &&
        !field.contains(QLatin1Char('\n')) && !field.contains(QLatin1Char('\r')))
        return field;
    QString quoted = field;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

QString F3(float v) { return QString::asprintf("%.3f", static_cast<double>(v)); }

// The files named, folders giving their test files in name order.
QStringList Expand(const QStringList& args) {
    QStringList files;
    for (const QString& a : args) {
        if (QFileInfo(a).isDir()) {
            const QString folder = QDir(a).absolutePath();
            for (const FolderEntry& e : ListTestFiles(folder)) files << JoinPath(folder, e.name);
        } else {
            files << a;
        }
    }
    return files;
}

}  // namespace

int RunSummary(const QStringList& given, Output& io) {
    QStringList args = given;
    QString csvPath;
    bool csv = false;
    if (!TakeOption(args, QStringLiteral("--csv"), csvPath, csv) || (csv && csvPath.isEmpty())) {
        io.Err(UsageText());
        return kUsage;
    }
    for (const QString& a : args) {
        if (a.startsWith(QStringLiteral("--"))) {
            io.Err(UsageText());
            return kUsage;
        }
    }
    if (args.isEmpty()) {
        io.Err(UsageText());
        return kUsage;
    }
    QString table = QStringLiteral(
        "文件,信号,L(m),Lo(m),Lr(m),杆体波速(m/s),杆系波速(m/s),密实度(%),密实度等级,"
        "锚固质量等级,评定,缺陷\r\n");
    int code = kOk;
    for (const QString& path : Expand(args)) {
        TestFile file;
        const TestFile::ReadResult read = file.Read(path);
        if (!read) {
            ErrorLine(io, path, read.message);
            table += Csv(QFileInfo(path).fileName()) + QStringLiteral(",,,,,,,,,,") +
                     Csv(read.message) + QStringLiteral(",\r\n");
            code = kUnreadable;
            continue;
        }
        const TestRecord& d = file.data;
        const int c = ReportChannel(file);
        const ChannelAnalysis& a = d.Channel(c);
        const bool analysed = d.analysisSaved == 1;
        const QString verdict = !analysed ? QStringLiteral("未分析")
                                : IsQualified(ReportBoltType(file), a.qualityGrade)
                                    ? QStringLiteral("合格")
                                    : QStringLiteral("不合格");
        if (csv) {
            QStringList row{QFileInfo(path).fileName(), QString::number(c + 1)};
            if (analysed) {
                row << F3(a.totalLength) << F3(a.exposedLength) << F3(a.panelAnchorLength)
                    << QString::number(d.bodySpeed) << QString::number(d.systemSpeed)
                    << QString::number(a.compactnessPct) << CompactnessGradeName(a.compactnessGrade)
                    << QualityGradeName(a.qualityGrade) << verdict << DefectTextsCm(file, c);
            } else {
                row << QString() << QString() << QString() << QString() << QString() << QString()
                    << QString() << QString() << verdict << QString();
            }
            for (QString& f : row) f = Csv(f);
            table += row.join(QLatin1Char(',')) + QStringLiteral("\r\n");
            continue;
        }
        JsonObject o;
        o.Str("path", path).Int("channel", c);
        if (analysed) {
            o.Float("totalLength", a.totalLength)
                .Float("exposedLength", a.exposedLength)
                .Float("anchorLength", a.panelAnchorLength)
                .Int("bodySpeed", d.bodySpeed)
                .Int("systemSpeed", d.systemSpeed)
                .Int("compactnessPct", a.compactnessPct)
                .Str("compactnessGrade", CompactnessGradeName(a.compactnessGrade))
                .Str("qualityGrade", QualityGradeName(a.qualityGrade));
        } else {
            for (const char* key :
                 {"totalLength", "exposedLength", "anchorLength", "bodySpeed", "systemSpeed",
                  "compactnessPct", "compactnessGrade", "qualityGrade"})
                o.Raw(key, "null");
        }
        o.Str("verdict", verdict).Str("defects", analysed ? DefectTextsCm(file, c) : QString());
        io.Out(o.Line());
    }
    if (csv) {
        // A byte-order mark, so that spreadsheet programs take the file as UTF-8.
        if (!ReplaceFile(csvPath, "\xEF\xBB\xBF" + table.toUtf8())) {
            ErrorLine(io, csvPath, CannotCreateFileMessage());
            return kUnreadable;
        }
    }
    return code;
}

}  // namespace ankora::cli
