#include "word/WordRecords.h"

#include "record/TestDate.h"
#include "report/ResultTexts.h"

namespace ankora {

namespace {

const WlChar* Utf16(const QString& s) { return reinterpret_cast<const WlChar*>(s.utf16()); }

QByteArray JsonString(const QString& s) {
    QByteArray out = "\"";
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (u == '"' || u == '\\') {
            out += '\\';
            out += char(u);
        } else if (u < 0x20) {
            out += QByteArray("\\u") + QByteArray::number(u, 16).rightJustified(4, '0');
        } else {
            out += QString(c).toUtf8();
        }
    }
    return out + '"';
}

QByteArray Num(float v) { return QByteArray::number(static_cast<double>(v), 'g', 9); }

}  // namespace

MultiRecord BuildMultiRecord(const TestFile& file) {
    const TestRecord& d = file.data;
    const bool block = d.infoValid == 1;
    const int c = ReportChannel(file);
    const ChannelAnalysis& a = d.Channel(c);
    MultiRecord r;
    const auto info = [&](int i) { return block ? file.info[static_cast<size_t>(i)] : QString(); };
    r.texts = {info(1),
               block ? file.info[2] : d.projectName,
               block ? file.info[3] : d.fileNumber,
               block ? file.info[7] : FormatTestDate(d.testDate),
               info(6),
               info(5),
               info(4),
               info(8)};
    MultiTestInfo& m = r.info;
    m.projectName = Utf16(r.texts[0]);
    m.itemName = Utf16(r.texts[1]);
    m.fileNumber = Utf16(r.texts[2]);
    m.testDate = Utf16(r.texts[3]);
    m.installDate = Utf16(r.texts[4]);
    m.contractSection = Utf16(r.texts[5]);
    m.boltPosition = Utf16(r.texts[6]);
    m.constructionUnit = Utf16(r.texts[7]);
    // A file without a block has no diameters or bolt type of its own.
    const float dl = block ? file.designLength : d.instrBoltLength;
    m.designDiameterMm = block ? d.designDiameterMm : 0.0f;
    m.designLength = dl;
    m.designExposedLength = d.instrExposedLength;
    m.designAnchorLength = dl - d.instrExposedLength;
    m.testDiameterMm = block ? d.testDiameterMm : 0.0f;
    m.totalLength = a.totalLength;
    m.exposedLength = a.exposedLength;
    m.anchorLength = a.panelAnchorLength;
    for (int k = 0; k < kDefectSlots; ++k) {
        const int32_t s = a.defectStart[static_cast<size_t>(k)];
        const int32_t e = a.defectEnd[static_cast<size_t>(k)];
        const bool both = s > 0 && e > 0;
        m.defectStart[k] = both ? DefectDistanceCm(d, c, s) : 0.0f;
        m.defectEnd[k] = both ? DefectDistanceCm(d, c, e) : 0.0f;
    }
    m.fullScore = 100;
    m.compactnessPct = a.compactnessPct;
    m.reserved = 0;
    m.qualityGrade = a.qualityGrade;
    m.boltType = ReportBoltType(file);
    return r;
}

QByteArray MultiRecord::Json() const {
    QByteArray out = "[";
    for (const QString& t : texts) out += JsonString(t) + ',';
    const MultiTestInfo& m = info;
    for (const float v :
         {m.designDiameterMm, m.designLength, m.designExposedLength, m.designAnchorLength,
          m.testDiameterMm, m.totalLength, m.exposedLength, m.anchorLength, m.defectStart[0],
          m.defectStart[1], m.defectStart[2], m.defectEnd[0], m.defectEnd[1], m.defectEnd[2]})
        out += Num(v) + ',';
    out += QByteArray::number(m.fullScore) + ',' + QByteArray::number(m.compactnessPct) + ',' +
           QByteArray::number(m.reserved) + ',' + QByteArray::number(m.qualityGrade) + ',' +
           QByteArray::number(m.boltType) + ']';
    return out;
}

TemplateTwoRecord BuildTemplateTwoRecord(const TestFile& file) {
    const TestRecord& d = file.data;
    const bool block = d.infoValid == 1;
    const int c = ReportChannel(file);
    const ChannelAnalysis& a = d.Channel(c);
    // Both grade texts follow the quality grade here.
    const QString letter = CompactnessGradeName(a.qualityGrade);
    const QString quality = QualityGradeName(a.qualityGrade);
    TemplateTwoRecord r;
    r.texts = {block ? file.info[3] : d.fileNumber,
               QString::asprintf("自由端长:%0.3fm, 锚固长度:%0.3fm, 密实度:%d%%, 密实度等级:%s, "
                                 "锚固质量等级:%s类",
                                 static_cast<double>(a.exposedLength),
                                 static_cast<double>(a.panelAnchorLength), a.compactnessPct,
                                 letter.toUtf8().constData(), quality.toUtf8().constData()),
               IsQualified(ReportBoltType(file), a.qualityGrade) ? QStringLiteral("合格")
                                                                 : QStringLiteral("不合格")};
    r.info.fileNumber = Utf16(r.texts[0]);
    r.info.resultSentence = Utf16(r.texts[1]);
    r.info.verdict = Utf16(r.texts[2]);
    return r;
}

}  // namespace ankora
