#include "cli/CliSupport.h"

#include <QImageWriter>

#include "analysis/ExpGain.h"
#include "cli/JsonWriter.h"
#include "dsp/Filter.h"
#include "record/SafeWrite.h"
#include "text/NumberText.h"

namespace ankora::cli {

QByteArray UsageText() {
    return "usage: ankora-cli info [--samples] FILE...\n"
           "       ankora-cli spectrum [--channel C] FILE...\n"
           "       ankora-cli evaluate [--channel C] FILE...\n"
           "       ankora-cli render FILE [--mode time|spectrum|phase|energy] [--size WxH] "
           "--png OUT\n"
           "       ankora-cli set-info [--title T] [--works W] [--item I] [--number N]\n"
           "                [--position P] [--section S] [--install-date D] [--test-date D]\n"
           "                [--builder B] [--tester U] [--bolt-type -1..5] [--rock-grade -1..5]\n"
           "                [--design-diameter X] [--design-length X] [--test-diameter X]\n"
           "                [--batch] FILE...\n"
           "       ankora-cli report [--per-page 1|4|6|8|10|12|14|16] [--standard 0|1]\n"
           "                [--design-grade A|B|C] [--show LIST|none] [--fill upper|lower|none]\n"
           "                [--screen-height H] [ISSUE...] [--pdf OUT.pdf] [--png DIR [--dpi D]]\n"
           "                [--texts] FILE...\n"
           "         LIST: works,item,number,date,install,position,section,unit,type,rock,\n"
           "               lengths,compactness,defects\n"
           "       ankora-cli summary [--csv OUT] FILE|FOLDER...\n"
           "       ankora-cli word [--template 1|2] [--per-page N] [--fill upper|lower|none]\n"
           "                [--screen-height H] [ISSUE...] (--out OUT.docx | --records) FILE...\n"
           "         ISSUE: --report-number TEXT --issue-date TEXT\n"
           "                --signers TESTER,REVIEWER,APPROVER --summary-page on|off\n"
           "                --wave-range all|bolt --issue-block on|off --depth-scale on|off\n"
           "                --exp-gain A (the wave x e^(A*t), t in ms from the head, A 0..5)\n"
           "       ankora-cli pick [--channel 1|2|3|all] FILE...\n"
           "       ankora-cli analyse --auto [--write] FILE...\n";
}

void ErrorLine(Output& io, const QString& path, const QString& message) {
    io.Out(JsonObject().Str("path", path).Str("error", message).Line());
    io.Err((path + QStringLiteral(": ") + message + QLatin1Char('\n')).toUtf8());
}

void DamagedLine(Output& io, const QString& path, const QString& damage) {
    io.Err(JsonObject().Str("path", path).Str("error", damage).Line());
}

QString StatusName(TestStatus status) {
    switch (status) {
        case TestStatus::Analysed:
            return QStringLiteral("analysed");
        case TestStatus::NotAnalysed:
            return QStringLiteral("not analysed");
        case TestStatus::Damaged:
            return QStringLiteral("damaged");
        case TestStatus::Unreadable:
            break;
    }
    return QStringLiteral("unreadable");
}

std::unique_ptr<TestFile> Load(const QString& path, Output& io, bool condition) {
    auto file = std::make_unique<TestFile>();
    const TestFile::ReadResult r = file->Read(path);
    if (!r) {
        ErrorLine(io, path, r.message);
        return nullptr;
    }
    TestRecord& d = file->data;
    for (int ch = 0; condition && ch < kChannels; ++ch) {
        ConditionSamples(d.rawSamples[ch].data(), d.filteredSamples[ch].data(),
                         d.Channel(ch).filterHz, d.sampleCount, d.sampleIntervalUs);
    }
    return file;
}

bool TakeOption(QStringList& args, const QString& name, QString& value, bool& given) {
    given = false;
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] != name) continue;
        if (i + 1 >= args.size()) return false;
        value = args[i + 1];
        given = true;
        args.remove(i, 2);
        return true;
    }
    return true;
}

bool TakeFlag(QStringList& args, const QString& name) { return args.removeAll(name) > 0; }

bool WritePng(const QImage& image, const QString& path) {
    AtomicFile out(path);
    if (!out.Open()) return false;
    QImageWriter writer(out.Device(), "png");
    return writer.write(image) && out.Commit();
}

bool TakePageOptions(QStringList& args, ReportJob& job) {
    QString v;
    bool given = false;
    if (!TakeOption(args, QStringLiteral("--per-page"), v, given)) return false;
    if (given) {
        int32_t n = 0;
        if (!ParseWholeInt(v, n) || (n != 1 && (n < 4 || n > 16 || n % 2 != 0))) return false;
        job.settings.testsPerPage = n;
    }
    if (!TakeOption(args, QStringLiteral("--fill"), v, given)) return false;
    if (given) {
        if (v != QStringLiteral("upper") && v != QStringLiteral("lower") &&
            v != QStringLiteral("none"))
            return false;
        job.fills = {v == QStringLiteral("upper"), v == QStringLiteral("lower")};
    }
    if (!TakeOption(args, QStringLiteral("--screen-height"), v, given)) return false;
    if (given) {
        int32_t h = 0;
        if (!ParseWholeInt(v, h) || h < 1) return false;
        job.screenHeight = h;
    }
    ReportSettings& s = job.settings;
    if (!TakeOption(args, QStringLiteral("--report-number"), v, given)) return false;
    if (given) s.reportNumber = v;
    if (!TakeOption(args, QStringLiteral("--issue-date"), v, given)) return false;
    if (given) s.issueDate = v;
    if (!TakeOption(args, QStringLiteral("--signers"), v, given)) return false;
    if (given) {
        const QStringList names = v.split(QLatin1Char(','));
        if (names.size() > 3) return false;
        for (int i = 0; i < names.size(); ++i)
            s.signers[static_cast<size_t>(i)].name = names[i].trimmed();
    }
    const auto onOff = [&](const char* name, int32_t& value) {
        if (!TakeOption(args, QString::fromLatin1(name), v, given)) return false;
        if (!given) return true;
        if (v != QStringLiteral("on") && v != QStringLiteral("off")) return false;
        value = v == QStringLiteral("on") ? 1 : 0;
        return true;
    };
    if (!onOff("--summary-page", s.summaryPage) || !onOff("--issue-block", s.issueBlock) ||
        !onOff("--depth-scale", s.depthScale))
        return false;
    if (!TakeOption(args, QStringLiteral("--exp-gain"), v, given)) return false;
    if (given) {
        bool ok = false;
        const double a = v.toDouble(&ok);
        if (!ok || !(a >= 0.0 && a <= kExpGainMaxPerMs)) return false;
        s.expGain = 1;
        s.expGainPerMs = BoundedExpGain(a);
    }
    if (!TakeOption(args, QStringLiteral("--wave-range"), v, given)) return false;
    if (given) {
        if (v != QStringLiteral("all") && v != QStringLiteral("bolt")) return false;
        s.waveRange =
            v == QStringLiteral("all") ? ReportSettings::kWaveWhole : ReportSettings::kWaveBolt;
    }
    return true;
}

}  // namespace ankora::cli
