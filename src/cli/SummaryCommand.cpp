// ankora-cli summary: the results table of many tests, as a spreadsheet or as
// JSON Lines.
#include <QDir>
#include <QFileInfo>

#include "browser/FolderListing.h"
#include "cli/CliSupport.h"
#include "cli/JsonWriter.h"
#include "record/SafeWrite.h"
#include "report/SummaryTable.h"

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
        "序号,文件,锚杆编号,锚杆位置,信号,设计L(m),实测L(m),Lo(m),Lr(m),杆体波速(m/s),"
        "杆系波速(m/s),密实度(%),密实度等级,锚固质量等级,评定,缺陷,文件状态\r\n");
    int code = kOk;
    const ReportSettings settings;
    int number = 0;
    for (const QString& path : Expand(args)) {
        const TestReport test = BuildTestReport(path, settings, number);
        const SummaryRow row = MakeSummaryRow(test, ++number);
        if (!test.readable) {
            ErrorLine(io, path, test.unreadableReason);
            code = kUnreadable;
        } else if (!test.missing.isEmpty()) {
            DamagedLine(io, path, test.DamageText());
            code = kUnreadable;
        }
        if (csv) {
            QStringList fields{QString::number(row.number),
                               row.file,
                               row.boltNumber,
                               row.position,
                               row.channel,
                               row.designLength,
                               row.totalLength,
                               row.exposedLength,
                               row.anchorLength,
                               row.bodySpeed,
                               row.systemSpeed,
                               row.compactness,
                               row.compactnessGrade,
                               row.qualityGrade,
                               row.verdict,
                               row.defects,
                               row.state};
            for (QString& f : fields) f = Csv(f);
            table += fields.join(QLatin1Char(',')) + QStringLiteral("\r\n");
            continue;
        }
        if (!test.readable) continue;
        const ReportNumbers& n = test.numbers;
        JsonObject o;
        o.Str("path", path).Int("channel", test.channel);
        o.Str("boltNumber", row.boltNumber).Str("position", row.position);
        o.Raw("designLength", JsonObject::Number(n.designLength))
            .Raw("totalLength", JsonObject::Number(n.totalLength))
            .Raw("exposedLength", JsonObject::Number(n.exposedLength))
            .Raw("anchorLength", JsonObject::Number(n.anchorLength));
        o.Raw("bodySpeed", test.analysed && n.bodySpeed >= 0 ? QByteArray::number(n.bodySpeed)
                                                             : QByteArrayLiteral("null"))
            .Raw("systemSpeed", test.analysed && n.systemSpeed >= 0
                                    ? QByteArray::number(n.systemSpeed)
                                    : QByteArrayLiteral("null"))
            .Raw("compactnessPct", n.compactnessPct >= 0 ? QByteArray::number(n.compactnessPct)
                                                         : QByteArrayLiteral("null"))
            .Raw("compactnessGrade", n.compactnessGradeIndex >= 0
                                         ? JsonObject::Quote(row.compactnessGrade)
                                         : QByteArrayLiteral("null"))
            .Raw("qualityGrade", n.qualityGrade >= 0 ? JsonObject::Quote(row.qualityGrade)
                                                     : QByteArrayLiteral("null"));
        o.Str("verdict", row.verdict).Str("defects", row.defects);
        o.Str("status", StatusName(test.Status()));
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
