// ankora-cli word: the Word document of a list of files through the
// report-writing library, or the records it would be given.
#include <QCoreApplication>
#include <QDir>

#include "cli/CliSupport.h"
#include "cli/InterruptGuard.h"
#include "cli/JsonWriter.h"
#include "word/BitmapFile.h"
#include "word/WordExport.h"
#include "word/WordRecords.h"

namespace ankora::cli {

namespace {

QString& LibraryOverride() {
    static QString path;
    return path;
}

// Beside the executable, as the window looks for it.
QString WordLibraryPath() {
    if (!LibraryOverride().isEmpty()) return LibraryOverride();
    return QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("WordLibrary"));
}

bool Parse(QStringList args, WordExportJob& job, bool& records, QStringList& files) {
    ReportSettings& s = job.report.settings;
    QString v;
    bool given = false;
    const auto option = [&](const char* name) {
        return TakeOption(args, QString::fromLatin1(name), v, given);
    };
    if (!option("--template")) return false;
    if (given) {
        if (v != QStringLiteral("1") && v != QStringLiteral("2")) return false;
        s.reportTemplate = v == QStringLiteral("2") ? 1 : 0;
    }
    if (!TakePageOptions(args, job.report)) return false;
    if (!option("--out")) return false;
    if (given) job.outputPath = v;
    records = TakeFlag(args, QStringLiteral("--records"));
    for (const QString& a : args) {
        if (a.startsWith(QStringLiteral("--"))) return false;
    }
    files = args;
    // Exactly one of the document and the records.
    if (files.isEmpty() || records == !job.outputPath.isEmpty()) return false;
    s.SetPrintList(QString(), files);
    return true;
}

}  // namespace

void SetWordLibraryPathForTesting(const QString& path) { LibraryOverride() = path; }

int RunWord(const QStringList& args, Output& io) {
    WordExportJob job;
    job.report.settings.testsPerPage = 8;
    bool records = false;
    QStringList files;
    if (!Parse(args, job, records, files)) {
        io.Err(UsageText());
        return kUsage;
    }
    WordExportResult r;
    if (records) {
        const bool two = job.report.settings.reportTemplate == 1;
        r = ForEachWordTest(job, [&](const TestReport& test) {
            JsonObject o;
            o.Str("path", test.path);
            if (two) {
                o.Strs("templateTwo", BuildTemplateTwoRecord(test).texts);
            } else {
                o.Raw("multi", BuildMultiRecord(test).Json());
            }
            io.Out(o.Line());
        });
    } else {
        job.libraryPath = WordLibraryPath();
        // Ctrl+C or a kill stops the export cleanly: no half document, no temporary files.
        const InterruptGuard interrupts;
        r = RunWordExport(
            job,
            [&](int done, int total) {
                io.Err(QStringLiteral("%1/%2\n").arg(done).arg(total).toUtf8());
            },
            &InterruptGuard::Flag());
        if (r.libraryMissing) {
            ErrorLine(io, job.libraryPath, MissingLibraryMessage());
            return kUnreadable;
        }
        if (!r.written) {
            ErrorLine(io, job.outputPath, r.failure);
            return kUnreadable;
        }
    }
    for (const QString& left : r.leftOut)
        io.Err((left + QStringLiteral(": 未写入（无法读取或没有保存的分析）\n")).toUtf8());
    for (const QString& problem : r.problems) {
        io.Err(JsonObject().Str("error", problem).Line());
    }
    if (!records) {
        io.Out(JsonObject()
                   .Str("out", job.outputPath)
                   .Int("tests", r.tests)
                   .Int("pagePictures", r.pagePictures)
                   .Line());
    }
    return r.unreadable || !r.problems.isEmpty() ? kUnreadable : kOk;
}

}  // namespace ankora::cli
