#pragma once

#include <QString>
#include <array>

#include "report/TestReport.h"
#include "wordlib/WordLibraryApi.h"

namespace ankora {

// The record of one test for template one, with the texts it points to kept
// alive beside it (the library copies them during the call). Values the test
// does not hold travel as NaN (numbers) or -1 (grades, percentage).
struct MultiRecord {
    std::array<QString, 8> texts;
    MultiTestInfo info{};
    QString verdict;
    MultiTestExtra extra{};  // 密实度等级, 围岩等级 and the verdict
    // The 27 values in order, as the command line prints them (null for no value).
    QByteArray Json() const;
};
MultiRecord BuildMultiRecord(const TestReport& test);

// The record of one test for template two.
struct TemplateTwoRecord {
    std::array<QString, 3> texts;  // file number, result sentence, verdict
    TemplateTwoInfo info{};
};
TemplateTwoRecord BuildTemplateTwoRecord(const TestReport& test);

}  // namespace ankora
