#pragma once

#include <QString>
#include <array>

#include "record/TestFile.h"
#include "wordlib/WordLibraryApi.h"

namespace ankora {

// The record of one test for template one, with the texts it points to kept
// alive beside it (the library copies them during the call).
struct MultiRecord {
    std::array<QString, 8> texts;
    MultiTestInfo info{};
    // The 27 values in order, as the command line prints them.
    QByteArray Json() const;
};
MultiRecord BuildMultiRecord(const TestFile& file);

// The record of one test for template two.
struct TemplateTwoRecord {
    std::array<QString, 3> texts;  // file number, result sentence, verdict
    TemplateTwoInfo info{};
};
TemplateTwoRecord BuildTemplateTwoRecord(const TestFile& file);

}  // namespace ankora
