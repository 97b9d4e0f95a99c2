#pragma once

#include <QString>
#include <string>

#include "WordLibraryApi.h"

namespace ankora::wordlib::test {

// The entry points of the built library, looked up by name as the program does.
struct WordApi {
    OpenWordMultiFn openMulti = nullptr;
    OpenWordTemplateTwoFn openTemplateTwo = nullptr;
    WriteInfoMultiFn writeMulti = nullptr;
    WriteInfoTemplateTwoFn writeTemplateTwo = nullptr;
    EnterFn enter = nullptr;
    DrawBmpFn drawBmp = nullptr;
    CloseWordFn close = nullptr;
    // The optional entries.
    WriteNoteFn note = nullptr;
    WriteReportInfoFn reportInfo = nullptr;
    WriteInfoMultiExFn writeMultiEx = nullptr;
    WriteInfoTemplateTwoBitmapFn writeTemplateTwoBitmap = nullptr;
    SaveStatusFn saveStatus = nullptr;
    DiscardFn discard = nullptr;
    QString error;

    bool Complete() const {
        return openMulti && openTemplateTwo && writeMulti && writeTemplateTwo && enter && drawBmp &&
               close;
    }
};

// Loaded once for the whole run.
const WordApi& Api();

inline std::u16string U16(const QString& text) { return text.toStdU16String(); }
inline QString Q(const char16_t* text) { return QString::fromUtf16(text); }

}  // namespace ankora::wordlib::test
