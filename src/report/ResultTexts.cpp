#include "report/ResultTexts.h"

#include <cmath>

#include "record/TestDate.h"
#include "report/ReportSettings.h"

namespace ankora {

namespace {

QString F3(float v) { return QString::asprintf("%.3f", static_cast<double>(v)); }
QString F0(float v) { return QString::asprintf("%.0f", static_cast<double>(v)); }
bool HasBlock(const TestFile& f) { return f.data.infoValid != 0; }

// The "%s" grade arguments of the sentences.
struct Grades {
    QString compactness, quality;
};
Grades GradesOf(const ChannelAnalysis& a) {
    return {CompactnessGradeName(a.compactnessGrade), QualityGradeName(a.qualityGrade)};
}

QString Verdict(const TestFile& file, const ChannelAnalysis& a) {
    return IsQualified(ReportBoltType(file), a.qualityGrade) ? QStringLiteral("评定合格")
                                                             : QStringLiteral("评定不合格");
}

QString DefectTexts(const TestFile& file, int c, bool cm) {
    const TestRecord& d = file.data;
    const ChannelAnalysis& a = d.Channel(c);
    QString out;
    for (int j = 0; j < kDefectSlots; ++j) {
        const int32_t s = a.defectStart[static_cast<size_t>(j)];
        const int32_t e = a.defectEnd[static_cast<size_t>(j)];
        if (s <= 0 || e <= 0) continue;
        const float from = cm ? DefectDistanceCm(d, c, s) : DefectDistanceMm(d, c, s);
        const float to = cm ? DefectDistanceCm(d, c, e) : DefectDistanceMm(d, c, e);
        out += QString::asprintf("缺陷(%d)范围: %0.3fm - %0.3fm;", j + 1, static_cast<double>(from),
                                 static_cast<double>(to));
    }
    return out;
}

int32_t TruncF(float v) {
    if (!(v > -2147483649.0f && v < 2147483648.0f)) return INT32_MIN;
    return static_cast<int32_t>(v);
}

}  // namespace

bool IsQualified(int32_t boltType, int32_t qualityGrade) {
    if (boltType == 2) return qualityGrade == 0 || qualityGrade == 1;
    return qualityGrade != 3;
}

int32_t ReportBoltType(const TestFile& f) { return HasBlock(f) ? f.data.boltType : -1; }
int32_t ReportRockGrade(const TestFile& f) { return HasBlock(f) ? f.data.rockGrade : -1; }
int ReportChannel(const TestFile& f) { return BoundedChannel(f.data.currentChannel); }

QString LongSentence(const TestFile& file, int c) {
    const ChannelAnalysis& a = file.data.Channel(c);
    const Grades g = GradesOf(a);
    return QString::asprintf(
               "自由端长:%0.3fm, 锚固长度:%0.3fm, 密实度:%d%%, 密实度等级:%s, "
               "锚固质量等级:%s类\r\n",
               static_cast<double>(a.exposedLength), static_cast<double>(a.panelAnchorLength),
               a.compactnessPct, g.compactness.toUtf8().constData(),
               g.quality.toUtf8().constData()) +
           Verdict(file, a);
}

QString LengthSentence(const TestFile& file, int c) {
    const ChannelAnalysis& a = file.data.Channel(c);
    const float diameter = HasBlock(file) ? file.data.designDiameterMm : 0.0f;
    return QString::asprintf(
        "自由端长:%0.3fm,锚固长度:%0.3fm,设计直径:%0.0fmm;", static_cast<double>(a.exposedLength),
        static_cast<double>(a.panelAnchorLength), static_cast<double>(diameter));
}

QString CompactnessSentence(const TestFile& file, int c) {
    const ChannelAnalysis& a = file.data.Channel(c);
    const Grades g = GradesOf(a);
    return QString::asprintf("密实度:%d%%,密实度等级:%s,锚固质量等级:%s类,", a.compactnessPct,
                             g.compactness.toUtf8().constData(), g.quality.toUtf8().constData()) +
           Verdict(file, a) + QLatin1Char(';');
}

float DefectDistanceCm(const TestRecord& d, int c, int32_t p) {
    const ChannelAnalysis& a = d.Channel(c);
    // Integer halves, then single precision in the order the instrument computes.
    const auto half = [](int64_t v) { return static_cast<float>(v / 2); };
    const float ha = half(static_cast<int64_t>(a.freeEndPos) - a.headPos);
    const float hb = half(static_cast<int64_t>(p) - a.freeEndPos);
    const auto dt = static_cast<float>(d.sampleIntervalUs);
    const int32_t cm1 = TruncF(ha * dt / 1000000.0f * static_cast<float>(d.bodySpeed) * 100.0f);
    const int32_t cm2 = TruncF(hb * dt / 1000000.0f * static_cast<float>(d.systemSpeed) * 100.0f);
    const auto cm = static_cast<int64_t>(cm1) + cm2;
    return static_cast<float>(static_cast<double>(cm) / 100.0 + 0.001);
}

float DefectDistanceMm(const TestRecord& d, int c, int32_t p) {
    const ChannelAnalysis& a = d.Channel(c);
    // 32 bits overflow at 2048 samples x 6000 m/s x 175 us. The products are
    // formed in double: exact up to 2^53 (any real test), and no overflow for
    // any value a file may hold.
    const double p1 = (static_cast<double>(a.freeEndPos) - a.headPos) * d.bodySpeed *
                      static_cast<double>(d.sampleIntervalUs);
    const double p2 = (static_cast<double>(p) - a.freeEndPos) * d.systemSpeed *
                      static_cast<double>(d.sampleIntervalUs);
    const auto mm = [](double v) {
        const auto m = static_cast<float>(v / 2000000.0);
        return std::floor(static_cast<double>(m) * 1000.0);
    };
    return static_cast<float>((mm(p1) + mm(p2)) / 1000.0);
}

QString DefectTextsCm(const TestFile& file, int c) { return DefectTexts(file, c, true); }
QString DefectTextsMm(const TestFile& file, int c) { return DefectTexts(file, c, false); }

QString StandardName(int32_t i) {
    if (i == 0) return QStringLiteral("JGJ/T 182-2009");
    if (i == 1) return QStringLiteral("DL/T 5424-2009");
    return QString();
}

QString HeaderText(const ReportSettings& s, const TestFile* file) {
    const QString unit = file && HasBlock(*file) ? file->info[9] : QString();
    return QStringLiteral("检测设备:%1 检测依据:%2    检测单位:%3")
        .arg(s.instrumentModel, StandardName(s.standardIndex), unit);
}

QString PageTitle(const TestFile& file) { return HasBlock(file) ? file.info[0] : QString(); }

int PageCount(int entries, int testsPerPage) {
    if (testsPerPage <= 0) return 0;
    return static_cast<int>(static_cast<float>(entries) / static_cast<float>(testsPerPage) + 0.99f);
}

PageFrame MakePageFrame(int horzres, int vertres) {
    PageFrame f;
    f.pl = horzres / 15;
    f.pt = vertres / 15;
    f.pr = horzres - f.pl;
    f.pb = vertres - f.pt;
    return f;
}

QRect CellRect(const PageFrame& f, int n, int k) {
    const int rh = (f.pb - f.pt) / (n / 2);
    const int mid = f.pl + (f.pr - f.pl) / 2;
    const int r = (k - 1) / 2;
    const int top = f.pt + r * rh;
    const int bottom = f.pt + r * rh + rh - 50;
    const bool left = k % 2 == 1;
    const int l = left ? f.pl : mid + 25;
    const int right = left ? mid - 25 : f.pr;
    return QRect(QPoint(l, top), QPoint(right - 1, bottom - 1));
}

QRect SingleTestBodyRect(const PageFrame& f) {
    return QRect(QPoint(f.pl, f.pt + f.pb / 20), QPoint(f.pr - 1, f.pb - f.pb / 8 - 1));
}

std::array<QString, 5> DesignValues(const TestFile& file, int32_t designCompactness) {
    const TestRecord& d = file.data;
    const float dl = HasBlock(file) ? file.designLength : d.instrBoltLength;
    return {HasBlock(file) ? F0(d.designDiameterMm) : QString(), F3(dl), F3(d.instrExposedLength),
            F3(dl - d.instrExposedLength), CompactnessGradeName(designCompactness)};
}

std::array<QString, 5> TestValues(const TestFile& file) {
    const TestRecord& d = file.data;
    const ChannelAnalysis& a = d.Channel(ReportChannel(file));
    return {HasBlock(file) ? F0(d.testDiameterMm) : QString(), F3(a.totalLength),
            F3(a.exposedLength), F3(a.panelAnchorLength), QString::number(a.compactnessPct)};
}

std::array<InfoRow, 5> BasicInfoRows(const TestFile& file) {
    const TestRecord& d = file.data;
    const bool block = HasBlock(file);
    const auto info = [&](int i) { return block ? file.info[static_cast<size_t>(i)] : QString(); };
    return {{
        {QStringLiteral("工程名称"), info(1), {}, {}},
        {QStringLiteral("项目名称"), block ? file.info[2] : d.projectName, {}, {}},
        {QStringLiteral("锚杆编号"), block ? file.info[3] : d.fileNumber,
         QStringLiteral("检测日期"), block ? file.info[7] : FormatTestDate(d.testDate)},
        {QStringLiteral("安装日期"), info(6), QStringLiteral("合同标段"), info(5)},
        {QStringLiteral("锚杆位置"), info(4), QStringLiteral("施工单位"), info(8)},
    }};
}

std::vector<InfoItem> BuildInfoItems(const TestFile& file, const ReportSettings& s) {
    const TestRecord& d = file.data;
    const bool block = d.infoValid == 1;
    const auto info = [&](int i) { return block ? file.info[static_cast<size_t>(i)] : QString(); };
    std::vector<InfoItem> items;
    const auto add = [&](int32_t on, const char16_t* label, const QString& value) {
        if (on == 1) items.emplace_back(QString::fromUtf16(label), value);
    };
    add(s.showWorksName, u"工程名称", info(1));
    add(s.showItemName, u"项目名称", block ? file.info[2] : d.projectName);
    add(s.showFileNumber, u"文件编号", block ? file.info[3] : d.fileNumber);
    add(s.showTestDate, u"检测时间", block ? file.info[7] : FormatTestDate(d.testDate));
    add(s.showInstallDate, u"安装日期", info(6));
    add(s.showBoltPosition, u"锚固位置", info(4));
    add(s.showContractSection, u"合同标段", info(5));
    add(s.showConstructionUnit, u"施工单位", info(8));
    const int32_t type = ReportBoltType(file), rock = ReportRockGrade(file);
    add(s.showBoltType, u"锚杆类型",
        type >= 0 && type < ReportSettings::kBoltTypes ? s.boltTypeNames[static_cast<size_t>(type)]
                                                       : QString());
    add(s.showRockGrade, u"岩石等级",
        rock >= 0 && rock < ReportSettings::kRockGrades
            ? s.rockGradeNames[static_cast<size_t>(rock)]
            : QString());
    return items;
}

QString BuildResultText(const TestFile& file, const ReportSettings& s) {
    const int c = ReportChannel(file);
    QString text;
    if (s.showLengths == 1) text += LengthSentence(file, c);
    if (s.showCompactness == 1) text += CompactnessSentence(file, c);
    if (s.showDefects == 1) text += DefectTextsMm(file, c);
    return text;
}

double CellFontPoints(int n) {
    switch (n) {
        case 4:
            return 9.5;
        case 6:
            return 8.0;
        case 8:
            return 7.0;
        case 10:
            return 6.5;
        case 12:
            return 6.0;
        case 14:
            return 5.0;
        default:
            return 4.5;
    }
}

double HeaderFontPoints(int screenHeight) { return screenHeight <= 1050 ? 11.0 : 10.0; }
double TitleFontPoints(int screenHeight) { return screenHeight <= 1050 ? 20.0 : 25.0; }
double BodyFontPoints(int printerDpiY) { return printerDpiY > 360 ? 11.0 : 10.0; }

}  // namespace ankora
