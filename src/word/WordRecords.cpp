#include "word/WordRecords.h"

#include <cmath>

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

QByteArray Num(float v) {
    return std::isfinite(v) ? QByteArray::number(static_cast<double>(v), 'g', 9)
                            : QByteArrayLiteral("null");
}
QByteArray Int(int32_t v, int32_t low, int32_t high) {
    return v >= low && v <= high ? QByteArray::number(v) : QByteArrayLiteral("null");
}

}  // namespace

MultiRecord BuildMultiRecord(const TestReport& t) {
    const InfoRow* rows = t.basicRows.data();
    MultiRecord r;
    r.texts = {rows[0].value, rows[1].value,      t.boltNumber,   rows[2].rightValue,
               rows[3].value, rows[3].rightValue, t.boltPosition, rows[4].rightValue};
    MultiTestInfo& m = r.info;
    m.projectName = Utf16(r.texts[0]);
    m.itemName = Utf16(r.texts[1]);
    m.fileNumber = Utf16(r.texts[2]);
    m.testDate = Utf16(r.texts[3]);
    m.installDate = Utf16(r.texts[4]);
    m.contractSection = Utf16(r.texts[5]);
    m.boltPosition = Utf16(r.texts[6]);
    m.constructionUnit = Utf16(r.texts[7]);
    const ReportNumbers& n = t.numbers;
    m.designDiameterMm = n.designDiameterMm;
    m.designLength = n.designLength;
    m.designExposedLength = n.designExposedLength;
    m.designAnchorLength = n.designAnchorLength;
    m.testDiameterMm = n.testDiameterMm;
    m.totalLength = n.totalLength;
    m.exposedLength = n.exposedLength;
    m.anchorLength = n.anchorLength;
    for (size_t k = 0; k < 3; ++k) {
        m.defectStart[k] = n.defectStartM[k];
        m.defectEnd[k] = n.defectEndM[k];
    }
    m.fullScore = 100;
    m.compactnessPct = n.compactnessPct;
    m.status = t.analysed ? MG_TEST_ANALYSED : MG_TEST_NOT_ANALYSED;
    m.qualityGrade = n.qualityGrade;
    m.boltType = n.boltType;
    r.verdict = VerdictText(t.verdict);
    r.extra.compactnessGrade = n.compactnessGradeIndex;
    r.extra.rockGrade = n.rockGrade;
    r.extra.verdict = Utf16(r.verdict);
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
    out += QByteArray::number(m.fullScore) + ',' + Int(m.compactnessPct, 0, 100) + ',' +
           QByteArray::number(m.status) + ',' + Int(m.qualityGrade, 0, 3) + ',' +
           Int(m.boltType, 0, 5) + ']';
    return out;
}

TemplateTwoRecord BuildTemplateTwoRecord(const TestReport& t) {
    TemplateTwoRecord r;
    // The long sentence's first line: the measured values with their own grades.
    const QString sentence = t.longSentence.section(QStringLiteral("\r\n"), 0, 0);
    r.texts = {t.boltNumber, sentence, VerdictText(t.verdict)};
    r.info.fileNumber = Utf16(r.texts[0]);
    r.info.resultSentence = Utf16(r.texts[1]);
    r.info.verdict = Utf16(r.texts[2]);
    return r;
}

}  // namespace ankora
