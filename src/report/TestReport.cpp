#include "report/TestReport.h"

#include <QFileInfo>
#include <algorithm>
#include <cmath>
#include <limits>

#include "analysis/ExpGain.h"
#include "analysis/Grading.h"
#include "dsp/Filter.h"
#include "record/TestDate.h"
#include "record/TestFile.h"
#include "report/ResultTexts.h"
#include "text/DisplayValue.h"

namespace ankora {

namespace {

constexpr float kNone = ReportNumbers::kNone;

// A design or measured length that must be more than 0 to mean anything.
bool PositiveLength(float m) { return PlausibleLength(m) && m > 0.0f; }

// A value with its unit, or "—" alone.
QString WithUnit(const QString& value, const QString& unit) {
    return value == NoValueText() ? value : value + unit;
}

float Kept(bool holds, float v) { return holds ? v : kNone; }

QString GradeName(bool known, int32_t grade, QString (*name)(int32_t)) {
    return known && PlausibleGrade(grade) ? name(grade) : NoValueText();
}

// The verdict's words in the long sentence and the compactness sentence.
QString VerdictPhrase(Verdict v) {
    const bool graded = v == Verdict::Qualified || v == Verdict::NotQualified;
    return graded ? QStringLiteral("评定") + VerdictText(v) : VerdictText(v);
}

QString DefectRanges(const TestRecord& d, int c, bool analysed, bool cm) {
    if (!analysed) return QString();
    const ChannelAnalysis& a = d.Channel(c);
    QString out;
    for (int j = 0; j < kDefectSlots; ++j) {
        const int32_t s = a.defectStart[static_cast<size_t>(j)];
        const int32_t e = a.defectEnd[static_cast<size_t>(j)];
        if (s <= 0 || e <= 0) continue;
        const float from = cm ? DefectDistanceCm(d, c, s) : DefectDistanceMm(d, c, s);
        const float to = cm ? DefectDistanceCm(d, c, e) : DefectDistanceMm(d, c, e);
        if (PlausibleLength(from) && PlausibleLength(to)) {
            out += QString::asprintf("缺陷(%d)范围: %0.3fm - %0.3fm;", j + 1,
                                     static_cast<double>(from), static_cast<double>(to));
        } else {
            out += QStringLiteral("缺陷(%1)范围: %2;").arg(j + 1).arg(NoValueText());
        }
    }
    return out;
}

QString ListName(const std::array<QString, 6>& names, int32_t i) {
    return i >= 0 && i < 6 ? names[static_cast<size_t>(i)] : NoValueText();
}

}  // namespace

QString VerdictText(Verdict v) {
    switch (v) {
        case Verdict::Qualified:
            return QStringLiteral("合格");
        case Verdict::NotQualified:
            return QStringLiteral("不合格");
        case Verdict::NotAnalysed:
            return QStringLiteral("未分析");
        case Verdict::NoGrade:
            break;
    }
    return QStringLiteral("未评定");
}

double WaveFigureData::DepthAt(double p) const {
    const double head = marks.headPos;
    const double freeEnd = marks.freeEndPos > marks.headPos ? marks.freeEndPos : head;
    const double dt = intervalUs / 1000000.0;
    const double body = std::clamp(std::min(p, freeEnd) - head, 0.0, freeEnd - head);
    const double system = std::max(0.0, p - freeEnd);
    return body * 0.5 * bodySpeed * dt + system * 0.5 * systemSpeed * dt;
}

double WaveFigureData::PositionAt(double depth) const {
    const double head = marks.headPos;
    const double freeEnd = marks.freeEndPos > marks.headPos ? marks.freeEndPos : head;
    const double dt = intervalUs / 1000000.0;
    const double exposed = DepthAt(freeEnd);
    if (depth <= exposed && bodySpeed > 0) return head + depth / (0.5 * bodySpeed * dt);
    if (systemSpeed <= 0) return freeEnd;
    return freeEnd + (depth - exposed) / (0.5 * systemSpeed * dt);
}

SampleWindow FigureWindow(int count, int32_t head, int32_t bottom, int32_t waveRange) {
    if (waveRange != ReportSettings::kWaveBolt || head <= 0 || bottom <= head || head >= count)
        return {0, count};
    const int64_t margin = std::max<int64_t>(20, (static_cast<int64_t>(bottom) - head) / 5);
    const auto first = static_cast<int>(std::max<int64_t>(0, head - margin));
    const auto last =
        static_cast<int>(std::min<int64_t>(count, static_cast<int64_t>(bottom) + margin));
    return last - first >= 2 ? SampleWindow{first, last} : SampleWindow{0, count};
}

TestStatus TestReport::Status() const {
    if (!readable) return TestStatus::Unreadable;
    if (!missing.isEmpty()) return TestStatus::Damaged;
    return analysed ? TestStatus::Analysed : TestStatus::NotAnalysed;
}

QString TestReport::DamageText() const {
    if (!readable || missing.isEmpty()) return QString();
    return QStringLiteral("文件不完整（%1）").arg(missing.join(QStringLiteral("、")));
}

TestReport BuildTestReport(const QString& path, const ReportSettings& settings, int index) {
    TestFile file;
    const TestFile::ReadResult read = file.Read(path);
    if (read) return BuildTestReport(file, path, read.missing, settings, index);
    TestReport t;
    t.path = path;
    t.name = QFileInfo(path).fileName();
    t.index = index;
    t.unreadableReason = read.message;
    for (QString& v : t.design) v = NoValueText();
    for (QString& v : t.test) v = NoValueText();
    t.compactnessGrade = t.qualityGrade = NoValueText();
    return t;
}

TestReport BuildTestReport(const TestFile& file, const QString& path, const QStringList& missing,
                           const ReportSettings& s, int index) {
    const TestRecord& d = file.data;
    TestReport t;
    t.path = path;
    t.name = QFileInfo(path).fileName();
    t.index = index;
    t.readable = true;
    t.missing = missing;
    t.channel = BoundedChannel(d.currentChannel);
    const int c = t.channel;
    const ChannelAnalysis& a = d.Channel(c);
    // Block values are trusted only under the marker the program itself writes.
    const bool block = d.infoValid == 1;
    t.hasBlock = block;
    t.savedAnalysis = d.analysisSaved == 1;
    t.analysed = t.savedAnalysis && a.headPos > 0 && a.bottomPos > a.headPos;
    const bool analysed = t.analysed;
    const auto info = [&](int i) { return block ? file.info[static_cast<size_t>(i)] : QString(); };

    // Texts of the page and the cells.
    t.title = info(0);
    t.testingUnit = info(9);
    t.boltNumber = block ? file.info[3] : d.fileNumber;
    t.boltPosition = info(4);
    const QString itemName = block ? file.info[2] : d.projectName;
    const QString testDate = block ? file.info[7] : FormatTestDate(d.testDate);
    t.basicRows = {{
        {QStringLiteral("工程名称"), info(1), {}, {}},
        {QStringLiteral("项目名称"), itemName, {}, {}},
        {QStringLiteral("锚杆编号"), t.boltNumber, QStringLiteral("检测日期"), testDate},
        {QStringLiteral("安装日期"), info(6), QStringLiteral("合同标段"), info(5)},
        {QStringLiteral("锚杆位置"), info(4), QStringLiteral("施工单位"), info(8)},
    }};

    const int32_t boltType =
        block && d.boltType >= 0 && d.boltType < ReportSettings::kBoltTypes ? d.boltType : -1;
    const int32_t rockGrade =
        block && d.rockGrade >= 0 && d.rockGrade < ReportSettings::kRockGrades ? d.rockGrade : -1;
    const auto add = [&](int32_t on, const char16_t* label, const QString& value) {
        if (on == 1) t.items.emplace_back(QString::fromUtf16(label), value);
    };
    add(s.showWorksName, u"工程名称", info(1));
    add(s.showItemName, u"项目名称", itemName);
    add(s.showFileNumber, u"文件编号", t.boltNumber);
    add(s.showTestDate, u"检测时间", testDate);
    add(s.showInstallDate, u"安装日期", info(6));
    add(s.showBoltPosition, u"锚固位置", info(4));
    add(s.showContractSection, u"合同标段", info(5));
    add(s.showConstructionUnit, u"施工单位", info(8));
    add(s.showBoltType, u"锚杆类型", ListName(s.boltTypeNames, boltType));
    add(s.showRockGrade, u"岩石等级", ListName(s.rockGradeNames, rockGrade));

    // Design values: the block's, else the instrument's length; nothing of another file.
    ReportNumbers& n = t.numbers;
    const float designLength = block ? file.designLength : d.instrBoltLength;
    n.designDiameterMm = Kept(block && PlausibleDiameter(d.designDiameterMm), d.designDiameterMm);
    n.designLength = Kept(PositiveLength(designLength), designLength);
    n.designExposedLength = Kept(PlausibleLength(d.instrExposedLength), d.instrExposedLength);
    const float designAnchor = designLength - d.instrExposedLength;
    n.designAnchorLength =
        Kept(PositiveLength(designLength) && PlausibleLength(d.instrExposedLength) &&
                 PlausibleLength(designAnchor),
             designAnchor);
    t.design = {DiameterText(n.designDiameterMm), LengthText(n.designLength),
                LengthText(n.designExposedLength), LengthText(n.designAnchorLength),
                s.designCompactness >= 0 && s.designCompactness <= 2
                    ? CompactnessGradeName(s.designCompactness)
                    : NoValueText()};

    // Measured values: only from an analysed channel.
    n.testDiameterMm = Kept(block && PlausibleDiameter(d.testDiameterMm), d.testDiameterMm);
    n.totalLength = Kept(analysed && PositiveLength(a.totalLength), a.totalLength);
    n.exposedLength =
        Kept(analysed && a.freeEndPos > 0 && PlausibleLength(a.exposedLength), a.exposedLength);
    n.anchorLength = Kept(analysed && PlausibleLength(a.panelAnchorLength), a.panelAnchorLength);
    n.compactnessPct = analysed && PlausiblePercent(a.compactnessPct) ? a.compactnessPct : -1;
    n.qualityGrade = analysed && PlausibleGrade(a.qualityGrade) ? a.qualityGrade : -1;
    n.compactnessGradeIndex =
        analysed && PlausibleGrade(a.compactnessGrade) ? a.compactnessGrade : -1;
    n.boltType = boltType;
    n.rockGrade = rockGrade;
    n.bodySpeed = PlausibleSpeed(d.bodySpeed) ? d.bodySpeed : -1;
    n.systemSpeed = PlausibleSpeed(d.systemSpeed) ? d.systemSpeed : -1;
    for (int k = 0; k < kDefectSlots; ++k) {
        const int32_t from = a.defectStart[static_cast<size_t>(k)];
        const int32_t to = a.defectEnd[static_cast<size_t>(k)];
        const bool both = analysed && from > 0 && to > 0;
        const float ds = both ? DefectDistanceCm(d, c, from) : kNone;
        const float de = both ? DefectDistanceCm(d, c, to) : kNone;
        n.defectStartM[static_cast<size_t>(k)] = Kept(PlausibleLength(ds), ds);
        n.defectEndM[static_cast<size_t>(k)] = Kept(PlausibleLength(de), de);
    }
    t.test = {DiameterText(n.testDiameterMm), LengthText(n.totalLength),
              LengthText(n.exposedLength), LengthText(n.anchorLength),
              n.compactnessPct >= 0 ? QString::number(n.compactnessPct) : NoValueText()};

    t.compactnessGrade = GradeName(analysed, a.compactnessGrade, CompactnessGradeName);
    t.qualityGrade = GradeName(analysed, a.qualityGrade, QualityGradeName);
    t.verdict = !analysed                               ? Verdict::NotAnalysed
                : n.qualityGrade < 0                    ? Verdict::NoGrade
                : IsQualified(boltType, n.qualityGrade) ? Verdict::Qualified
                                                        : Verdict::NotQualified;

    const QString lo = WithUnit(t.test[2], QStringLiteral("m"));
    const QString lr = WithUnit(t.test[3], QStringLiteral("m"));
    const QString pct = WithUnit(t.test[4], QStringLiteral("%"));
    const QString quality = WithUnit(t.qualityGrade, QStringLiteral("类"));
    t.longSentence = QStringLiteral(
                         "自由端长:%1, 锚固长度:%2, 密实度:%3, 密实度等级:%4, "
                         "锚固质量等级:%5\r\n%6")
                         .arg(lo, lr, pct, t.compactnessGrade, quality, VerdictPhrase(t.verdict));
    t.lengthSentence = QStringLiteral("自由端长:%1,锚固长度:%2,设计直径:%3;")
                           .arg(lo, lr, WithUnit(t.design[0], QStringLiteral("mm")));
    t.compactnessSentence = QStringLiteral("密实度:%1,密实度等级:%2,锚固质量等级:%3,%4;")
                                .arg(pct, t.compactnessGrade, quality, VerdictPhrase(t.verdict));
    t.defectsCm = DefectRanges(d, c, analysed, true);
    t.defectsMm = DefectRanges(d, c, analysed, false);
    if (s.showLengths == 1) t.resultDescription += t.lengthSentence;
    if (s.showCompactness == 1) t.resultDescription += t.compactnessSentence;
    if (s.showDefects == 1) t.resultDescription += t.defectsMm;

    // The figure: the shown channel conditioned as opening a file does.
    WaveFigureData& f = t.figure;
    f.channel = c;
    const int count = BoundedCount(d.sampleCount);
    SampleArray filtered{};
    ConditionSamples(d.rawSamples[static_cast<size_t>(c)].data(), filtered.data(), a.filterHz,
                     count, d.sampleIntervalUs);
    f.samples.assign(filtered.begin(), filtered.begin() + count);
    f.intervalUs = d.sampleIntervalUs;
    f.maxAmplitude = a.maxAmplitude;
    f.bodySpeed = d.bodySpeed;
    f.systemSpeed = d.systemSpeed;
    f.marks.headPos = a.headPos;
    f.marks.freeEndPos = a.freeEndPos;
    f.marks.bottomPos = a.bottomPos;
    f.marks.defectStart = a.defectStart;
    f.marks.defectEnd = a.defectEnd;
    const SampleWindow window = FigureWindow(count, a.headPos, a.bottomPos, s.waveRange);
    f.first = window.first;
    f.last = window.last;
    f.expGainPerMs = s.expGain == 1 ? BoundedExpGain(s.expGainPerMs) : 0.0f;
    f.depthScale = s.depthScale == 1 && analysed && PlausibleSpeed(d.bodySpeed) &&
                   PlausibleSpeed(d.systemSpeed) && d.systemSpeed > 0 && d.sampleIntervalUs > 0;
    return t;
}

std::vector<TestReport> BuildTestReports(const ReportSettings& settings) {
    std::vector<TestReport> out;
    out.reserve(static_cast<size_t>(settings.printList.size()));
    for (int i = 0; i < settings.printList.size(); ++i)
        out.push_back(BuildTestReport(settings.PrintPath(i), settings, i));
    return out;
}

}  // namespace ankora
