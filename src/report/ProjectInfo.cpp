#include "report/ProjectInfo.h"

#include <QFileInfo>
#include <cmath>

#include "analysis/Grading.h"
#include "record/PlatformFile.h"
#include "record/SafeWrite.h"
#include "record/TestDate.h"
#include "report/ReportSettings.h"
#include "text/DisplayValue.h"
#include "text/NumberText.h"

namespace ankora {

namespace {

// An edit box starts empty rather than with "nan" or 1e28 from a damaged file.
QString Diameter(float v) {
    return std::isfinite(v) && std::fabs(v) <= kMaxDiameterMm
               ? QString::asprintf("%0.0f", static_cast<double>(v))
               : QString();
}
QString Length(float v) {
    return std::isfinite(v) && std::fabs(v) <= kMaxLengthM
               ? QString::asprintf("%0.3f", static_cast<double>(v))
               : QString();
}
int32_t InList(int32_t v, int count) { return v >= 0 && v < count ? v : -1; }
float Number(const QString& text) { return static_cast<float>(LeadingDouble(text)); }

}  // namespace

QString DefaultReportTitle() { return QStringLiteral("单根锚杆检测结果表"); }

ProjectFields FillProjectFields(const TestFile& file, const ReportSettings& settings,
                                bool withRemembered) {
    const TestRecord& d = file.data;
    ProjectFields f;
    if (d.infoValid == 1) {
        f.texts = file.info;
        f.designLength = Length(file.designLength);
    } else {
        f.texts[0] = DefaultReportTitle();
        f.texts[2] = d.projectName;
        f.texts[3] = d.fileNumber;
        f.texts[7] = FormatTestDate(d.testDate);
        f.designLength = Length(d.instrBoltLength);
        if (withRemembered) {
            for (const int i : {0, 1, 4, 5, 6, 7, 8, 9})
                f.texts[static_cast<size_t>(i)] = settings.rememberedInfo[static_cast<size_t>(i)];
        }
    }
    f.designDiameter = Diameter(d.designDiameterMm);
    f.testDiameter = Diameter(d.testDiameterMm);
    f.boltType = InList(d.boltType, ReportSettings::kBoltTypes);
    f.rockGrade = InList(d.rockGrade, ReportSettings::kRockGrades);
    return f;
}

ProjectFields FreshProjectFields(const TestFile& file) {
    ProjectFields f = FillProjectFields(file, ReportSettings{}, false);
    if (file.data.infoValid != 1) {
        f.boltType = -1;
        f.rockGrade = -1;
        f.designDiameter = Diameter(0.0f);
        f.testDiameter = Diameter(0.0f);
    }
    return f;
}

ResultFields FillResultFields(const TestFile& file, int channel) {
    ResultFields r;
    if (channel < 0 || channel >= kChannels) return r;
    const ChannelAnalysis& a = file.data.Channel(channel);
    r.totalLength = LengthText(a.totalLength);
    r.exposedLength = LengthText(a.exposedLength);
    r.anchorLength = PlausibleLength(a.totalLength) && PlausibleLength(a.exposedLength)
                         ? LengthText(a.totalLength - a.exposedLength)
                         : NoValueText();
    r.qualityGrade = QualityGradeName(a.qualityGrade);
    r.compactnessPct = PercentText(a.compactnessPct);
    return r;
}

InfoBlock SingleSaveBlock(const ProjectFields& f) {
    InfoBlock b;
    b.boltType = f.boltType;
    b.designDiameterMm = Number(f.designDiameter);
    b.designLength = Number(f.designLength);
    b.testDiameterMm = Number(f.testDiameter);
    b.info = f.texts;
    b.rockGrade = f.rockGrade;
    return b;
}

OwnBoltValues OwnValuesOf(const TestFile& file) {
    const TestRecord& d = file.data;
    const bool block = d.infoValid == 1;
    OwnBoltValues own;
    own.fileNumber = !d.fileNumber.isEmpty();
    own.position = block && !file.info[4].isEmpty();
    // The instrument dates every test; a block's own date comes first.
    own.testDate = (block && !file.info[7].isEmpty()) || !FormatTestDate(d.testDate).isEmpty();
    own.designLength = d.instrBoltLength != 0.0f;
    return own;
}

InfoBlock BatchSaveBlock(const ProjectFields& f, const TestFile& file, bool shown) {
    InfoBlock b = SingleSaveBlock(f);
    const TestRecord& d = file.data;
    const bool block = d.infoValid == 1;
    const OwnBoltValues own = OwnValuesOf(file);
    if (own.designLength) b.designLength = d.instrBoltLength;
    if (own.fileNumber) b.info[3] = block ? file.info[3] : d.fileNumber;
    if (shown) return b;  // its position and date are the ones on screen
    if (own.position) b.info[4] = file.info[4];
    if (own.testDate)
        b.info[7] = block && !file.info[7].isEmpty() ? file.info[7] : FormatTestDate(d.testDate);
    return b;
}

BatchPlan PlanBatch(const QString& folder, const QStringList& names, const QString& shownName) {
    BatchPlan plan;
    for (const QString& name : names) {
        TestFile file;
        if (!file.Read(folder + QLatin1Char('/') + name)) {
            plan.unreadable << name;
            continue;
        }
        ++plan.files;
        const OwnBoltValues own = OwnValuesOf(file);
        const bool shown = name == shownName;
        plan.fileNumber += own.fileNumber ? 0 : 1;
        plan.position += own.position && !shown ? 0 : 1;
        plan.testDate += own.testDate && !shown ? 0 : 1;
        plan.designLength += own.designLength ? 0 : 1;
    }
    return plan;
}

QString BatchQuestion(const BatchPlan& plan) {
    QString text = QStringLiteral("批量保存到 %1 个文件：\n").arg(plan.files);
    text += QStringLiteral(
                "表头设置、工程名称、项目名称、合同标段、安装日期、施工单位、检测单位、"
                "锚杆类型、隧道围岩等级、设计直径和检测直径写入全部 %1 个文件；\n")
                .arg(plan.files);
    const auto line = [&](const char16_t* field, int count) {
        if (count == plan.files) {
            text += QStringLiteral("%1写入全部 %2 个文件；\n")
                        .arg(QString::fromUtf16(field))
                        .arg(count);
        } else {
            text += QStringLiteral("%1写入 %2 个文件，其余 %3 个保留各自的值；\n")
                        .arg(QString::fromUtf16(field))
                        .arg(count)
                        .arg(plan.files - count);
        }
    };
    line(u"文件编号", plan.fileNumber);
    line(u"锚杆位置", plan.position);
    line(u"检测日期", plan.testDate);
    line(u"设计长度", plan.designLength);
    if (!plan.unreadable.isEmpty())
        text += QStringLiteral("以下文件无法读取，不保存：%1\n")
                    .arg(plan.unreadable.join(QStringLiteral("、")));
    text += QStringLiteral("确定保存吗？");
    return text;
}

BatchResult SaveBatch(const QString& folder, const QStringList& names, const ProjectFields& fields,
                      TestFile& record, const QString& shownName) {
    BatchResult result;
    for (const QString& name : names) {
        const QString path = folder + QLatin1Char('/') + name;
        // Locked from the read to the write: the block keeps the file's own values.
        FileLock lock;
        if (LockForWriting(lock, path) == LockStatus::Busy) {
            result.stopped = true;
            result.stoppedAt = name;
            result.reason = FileBusyMessage();
            return result;
        }
        if (QFileInfo::exists(path) && !record.Read(path)) {
            result.unreadable << name;
            continue;
        }
        QString reason;
        if (!QFileInfo::exists(path) ||
            !WriteInfoBlock(path, record.data.infoBlockPos,
                            BatchSaveBlock(fields, record, name == shownName), &reason, &lock)) {
            result.stopped = true;
            result.stoppedAt = name;
            result.reason = reason.isEmpty() ? CannotCreateFileMessage() : reason;
            return result;
        }
        result.written << name;
    }
    return result;
}

QString SavedMessage(const QStringList& unreadable) {
    QString text = QStringLiteral("已保存！");
    if (!unreadable.isEmpty())
        text +=
            QStringLiteral("\n以下文件无法读取，未保存：\n") + unreadable.join(QLatin1Char('\n'));
    return text;
}

}  // namespace ankora
