// ankora-cli report: the printed report of a list of files as a PDF, as page
// pictures, or as the texts each test prints.
#include <QDir>
#include <QImage>
#include <QPageSize>
#include <QPainter>

#include "cli/CliSupport.h"
#include "cli/JsonWriter.h"
#include "record/SafeWrite.h"
#include "report/ReportPainter.h"
#include "report/ReportPdf.h"
#include "report/ResultTexts.h"
#include "text/NumberText.h"

namespace ankora::cli {

namespace {

struct ReportOptions {
    ReportJob job;
    QString pdf, pngDir;
    int dpi = 150;
    bool texts = false;
    QStringList files;
};

bool ParseShow(const QString& list, ReportSettings& s) {
    int32_t ReportSettings::*const all[] = {
        &ReportSettings::showWorksName,       &ReportSettings::showItemName,
        &ReportSettings::showFileNumber,      &ReportSettings::showTestDate,
        &ReportSettings::showInstallDate,     &ReportSettings::showBoltPosition,
        &ReportSettings::showContractSection, &ReportSettings::showConstructionUnit,
        &ReportSettings::showBoltType,        &ReportSettings::showRockGrade,
        &ReportSettings::showLengths,         &ReportSettings::showCompactness,
        &ReportSettings::showDefects};
    static const char* const names[] = {"works",    "item",        "number", "date", "install",
                                        "position", "section",     "unit",   "type", "rock",
                                        "lengths",  "compactness", "defects"};
    for (auto m : all) s.*m = 0;
    if (list == QStringLiteral("none")) return true;
    for (const QString& name : list.split(QLatin1Char(','))) {
        bool found = false;
        for (int i = 0; i < 13; ++i) {
            if (name == QLatin1String(names[i])) {
                s.*all[i] = 1;
                found = true;
            }
        }
        if (!found) return false;
    }
    return true;
}

bool Parse(QStringList args, ReportOptions& o) {
    ReportSettings& s = o.job.settings;
    QString v;
    bool given = false;
    const auto option = [&](const char* name) {
        return TakeOption(args, QString::fromLatin1(name), v, given);
    };
    if (!TakePageOptions(args, o.job)) return false;
    if (!option("--standard")) return false;
    if (given) {
        int32_t i = 0;
        if (!ParseWholeInt(v, i) || i < 0 || i > 1) return false;
        s.standardIndex = i;
    }
    if (!option("--design-grade")) return false;
    if (given) {
        const int i = QStringList{"A", "B", "C"}.indexOf(v);
        if (i < 0) return false;
        s.designCompactness = i;
    }
    if (!option("--show")) return false;
    if (given && !ParseShow(v, s)) return false;
    if (!option("--pdf")) return false;
    if (given) o.pdf = v;
    if (!option("--png")) return false;
    if (given) o.pngDir = v;
    if (!option("--dpi")) return false;
    if (given) {
        int32_t d = 0;
        if (!ParseWholeInt(v, d) || d < 30 || d > 600) return false;
        o.dpi = d;
    }
    o.texts = TakeFlag(args, QStringLiteral("--texts"));
    for (const QString& a : args) {
        if (a.startsWith(QStringLiteral("--"))) return false;
    }
    o.files = args;
    if (o.files.isEmpty() || (o.pdf.isEmpty() && o.pngDir.isEmpty() && !o.texts)) return false;
    s.SetPrintList(QString(), o.files);
    return true;
}

QByteArray Strings(std::span<const QString> values) {
    return JsonArray(values, [](const QString& t) { return JsonObject::Quote(t); });
}

QByteArray TextsLine(const TestReport& t, const ReportSettings& s) {
    const int n = s.testsPerPage;
    const QByteArray itemJson = JsonArray(t.items, [](const InfoItem& item) {
        return "[" + JsonObject::Quote(item.first) + "," + JsonObject::Quote(item.second) + "]";
    });
    const QByteArray qualified = t.verdict == Verdict::Qualified      ? QByteArrayLiteral("true")
                                 : t.verdict == Verdict::NotQualified ? QByteArrayLiteral("false")
                                                                      : QByteArrayLiteral("null");
    return JsonObject()
        .Str("path", t.path)
        .Int("page", t.index / n + 1)
        .Int("cell", n == 1 ? 1 : t.index % n + 1)
        .Int("channel", t.channel)
        .Str("status", StatusName(t.Status()))
        .Raw("qualified", qualified)
        .Str("verdict", VerdictText(t.verdict))
        .Str("title", t.title)
        .Str("header", HeaderText(s, t.testingUnit))
        .Str("longSentence", t.longSentence)
        .Str("lengthSentence", t.lengthSentence)
        .Str("compactnessSentence", t.compactnessSentence)
        .Str("defectsCm", t.defectsCm)
        .Str("defectsMm", t.defectsMm)
        .Raw("items", itemJson)
        .Str("resultDescription", t.resultDescription)
        .Raw("design", Strings(t.design))
        .Raw("test", Strings(t.test))
        .Line();
}

QString WritePngPages(const ReportBook& book, const QString& dir, int dpi, int& pages) {
    if (!QDir().mkpath(dir)) return CannotCreateFileMessage();
    const QSize size = QPageSize(QPageSize::A4).sizePixels(dpi);
    pages = book.PageCount();
    for (int page = 0; page < pages; ++page) {
        QImage image = BlankPicture(size, dpi);
        {
            QPainter p(&image);
            DrawReportPage(p, size, dpi, page, book);
        }
        const QString name = QStringLiteral("page-%1.png").arg(page + 1, 3, 10, QLatin1Char('0'));
        if (!WritePng(image, QDir(dir).filePath(name))) return CannotCreateFileMessage();
    }
    return QString();
}

}  // namespace

int RunReport(const QStringList& args, Output& io) {
    ReportOptions o;
    if (!Parse(args, o)) {
        io.Err(UsageText());
        return kUsage;
    }
    const ReportBook book = BuildReportBook(o.job);
    const ReportSettings& s = book.job.settings;
    int code = kOk;
    for (const TestReport& t : book.tests) {
        if (!t.readable) {
            ErrorLine(io, t.path, t.unreadableReason);
            code = kUnreadable;
            continue;
        }
        if (!t.missing.isEmpty()) {
            DamagedLine(io, t.path, t.DamageText());
            code = kUnreadable;
        }
        if (o.texts) io.Out(TextsLine(t, s));
    }
    if (!o.pdf.isEmpty()) {
        const QString reason = WriteReportPdf(book, o.pdf);
        if (!reason.isEmpty()) {
            ErrorLine(io, o.pdf, reason);
            return kUnreadable;
        }
        io.Err(QStringLiteral("%1: %2 pages\n").arg(o.pdf).arg(book.PageCount()).toUtf8());
    }
    if (!o.pngDir.isEmpty()) {
        int pages = 0;
        const QString reason = WritePngPages(book, o.pngDir, o.dpi, pages);
        if (!reason.isEmpty()) {
            ErrorLine(io, o.pngDir, reason);
            return kUnreadable;
        }
        io.Err(QStringLiteral("%1: %2 pages\n").arg(o.pngDir).arg(pages).toUtf8());
    }
    return code;
}

}  // namespace ankora::cli
