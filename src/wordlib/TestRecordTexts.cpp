#include "TestRecordTexts.h"

#include <array>
#include <cmath>

#include "XmlText.h"

namespace ankora::wordlib {

namespace {

constexpr int32_t kPrestressedBolt = 2;

// A value the test does not hold arrives as NaN (or out of range) and shows as "—".
const QString kNoValue = QStringLiteral("—");
QString Diameter(float mm) {
    return std::isfinite(mm) ? QString::asprintf("%0.0f", static_cast<double>(mm)) : kNoValue;
}
QString Length(float m) {
    return std::isfinite(m) ? QString::asprintf("%0.3f", static_cast<double>(m)) : kNoValue;
}

}  // namespace

QString BoltTypeName(int32_t boltType) {
    static const std::array<const char16_t*, 6> kNames = {
        u"永久性锚杆", u"全长粘结锚杆", u"预应力锚杆", u"摩擦型锚杆", u"自钻式锚杆", u"中空锚杆"};
    if (boltType < 0 || boltType >= static_cast<int32_t>(kNames.size())) return {};
    return QString::fromUtf16(kNames[static_cast<size_t>(boltType)]);
}

QString CompactnessGradeName(int32_t grade) {
    static const std::array<const char*, 4> kNames = {"A", "B", "C", "D"};
    if (grade < 0 || grade >= static_cast<int32_t>(kNames.size())) return kNoValue;
    return QString::fromLatin1(kNames[static_cast<size_t>(grade)]);
}

QString RockGradeName(int32_t grade) {
    static const std::array<const char16_t*, 6> kNames = {u"一级", u"二级", u"三级",
                                                          u"四级", u"五级", u"六级"};
    if (grade < 0 || grade >= static_cast<int32_t>(kNames.size())) return kNoValue;
    return QString::fromUtf16(kNames[static_cast<size_t>(grade)]);
}

QString QualityGradeName(int32_t qualityGrade) {
    static const std::array<const char*, 4> kNames = {"I", "II", "III", "IV"};
    if (qualityGrade < 0 || qualityGrade >= static_cast<int32_t>(kNames.size())) return {};
    return QString::fromLatin1(kNames[static_cast<size_t>(qualityGrade)]);
}

bool Passes(int32_t boltType, int32_t qualityGrade) {
    if (boltType == kPrestressedBolt) return qualityGrade == 0 || qualityGrade == 1;
    return qualityGrade != 3;
}

QString VerdictName(int32_t status, int32_t boltType, int32_t qualityGrade) {
    if (status == MG_TEST_NOT_ANALYSED) return QStringLiteral("未分析");
    // No grade, no verdict.
    if (qualityGrade < 0 || qualityGrade > 3) return QStringLiteral("未评定");
    return Passes(boltType, qualityGrade) ? QStringLiteral("合格") : QStringLiteral("不合格");
}

QString DefectRanges(const MultiTestInfo& info) {
    QStringList ranges;
    for (size_t i = 0; i < 3; ++i) {
        const float start = info.defectStart[i];
        const float end = info.defectEnd[i];
        const auto none = [](float v) { return v == 0.0f || std::isnan(v); };
        if (none(start) && none(end)) continue;
        ranges << Length(start) + u'-' + Length(end);
    }
    return ranges.join(u'\n');
}

TestRecordTexts RecordTexts(const MultiTestInfo& info, const MultiTestExtra* extra) {
    TestRecordTexts t;
    t.names = {FromWl(info.projectName),  FromWl(info.itemName),
               FromWl(info.fileNumber),   FromWl(info.testDate),
               FromWl(info.installDate),  FromWl(info.contractSection),
               FromWl(info.boltPosition), FromWl(info.constructionUnit)};
    t.values = {Diameter(info.designDiameterMm),
                Length(info.designLength),
                Length(info.designExposedLength),
                Length(info.designAnchorLength),
                Diameter(info.testDiameterMm),
                Length(info.totalLength),
                Length(info.exposedLength),
                Length(info.anchorLength),
                DefectRanges(info),
                info.compactnessPct >= 0 && info.compactnessPct <= 100
                    ? QString::number(info.compactnessPct)
                    : kNoValue,
                CompactnessGradeName(extra ? extra->compactnessGrade : -1),
                info.qualityGrade >= 0 && info.qualityGrade <= 3
                    ? QualityGradeName(info.qualityGrade)
                    : kNoValue,
                info.boltType >= 0 && info.boltType <= 5 ? BoltTypeName(info.boltType) : kNoValue,
                RockGradeName(extra ? extra->rockGrade : -1),
                extra && extra->verdict && *extra->verdict
                    ? FromWl(extra->verdict)
                    : VerdictName(info.status, info.boltType, info.qualityGrade)};
    return t;
}

}  // namespace ankora::wordlib
