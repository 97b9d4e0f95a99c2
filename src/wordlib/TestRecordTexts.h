#pragma once

#include <QString>
#include <QStringList>

#include "WordLibraryApi.h"

namespace ankora::wordlib {

// Name of a bolt type index 0..5; empty for -1 and anything out of range.
QString BoltTypeName(int32_t boltType);
// Compactness grade 0..3 as A..D, rock grade 0..5 as 一级..六级; "—" for any other value.
QString CompactnessGradeName(int32_t grade);
QString RockGradeName(int32_t grade);
// Anchorage quality grade 0..3 as I..IV; empty for any other value.
QString QualityGradeName(int32_t qualityGrade);
// Pre-stressed bolts pass only with grade I or II; every other bolt fails only with grade IV.
bool Passes(int32_t boltType, int32_t qualityGrade);
// 合格 or 不合格; 未分析 for a test never analysed, 未评定 without a grade.
QString VerdictName(int32_t status, int32_t boltType, int32_t qualityGrade);
// Each marked defect (a start or end that is neither 0 nor NaN) as "start-end", one per line.
QString DefectRanges(const MultiTestInfo& info);

// A test of template one as the texts of its two table rows.
struct TestRecordTexts {
    QStringList names;   // 工程名称 .. 施工单位
    QStringList values;  // design and measured sizes, defects, compactness, grade, type, verdict
};

// extra (may be null) gives 密实度等级, 围岩等级 and the program's verdict.
TestRecordTexts RecordTexts(const MultiTestInfo& info, const MultiTestExtra* extra = nullptr);

}  // namespace ankora::wordlib
