#include "TestRecordTexts.h"

#include <array>

#include "XmlText.h"

namespace ankora::wordlib {

namespace {

constexpr int32_t kPrestressedBolt = 2;

QString Diameter(float mm) { return QString::asprintf("%0.0f", static_cast<double>(mm)); }
QString Length(float m) { return QString::asprintf("%0.3f", static_cast<double>(m)); }

}  // namespace

QString BoltTypeName(int32_t boltType) {
    static const std::array<const char16_t*, 6> kNames = {
        u"永久性锚杆", u"全长粘结锚杆", u"预应力锚杆", u"摩擦型锚杆", u"自钻式锚杆", u"中空锚杆"};
    if (boltType < 0 || boltType >= static_cast<int32_t>(kNames.size())) return {};
    return QString::fromUtf16(kNames[static_cast<size_t>(boltType)]);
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

QString VerdictName(int32_t boltType, int32_t qualityGrade) {
    return Passes(boltType, qualityGrade) ? QStringLiteral("合格") : QStringLiteral("不合格");
}

QString DefectRanges(const MultiTestInfo& info) {
    QStringList ranges;
    for (size_t i = 0; i < 3; ++i) {
        const float start = info.defectStart[i];
        const float end = info.defectEnd[i];
        if (start == 0.0f && end == 0.0f) continue;
        ranges << Length(start) + u'-' + Length(end);
    }
    return ranges.join(u'\n');
}

TestRecordTexts RecordTexts(const MultiTestInfo& info) {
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
                QString::number(info.compactnessPct),
                QualityGradeName(info.qualityGrade),
                BoltTypeName(info.boltType),
                VerdictName(info.boltType, info.qualityGrade)};
    return t;
}

}  // namespace ankora::wordlib
