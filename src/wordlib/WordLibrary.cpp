// The entry points. The library holds at most one document in progress.
#include <memory>
#include <mutex>

#include "ReportDocument.h"
#include "WordLibraryApi.h"
#include "XmlText.h"

using ankora::wordlib::FromWl;
using ankora::wordlib::ReportDocument;
using ankora::wordlib::Template;

namespace {

struct State {
    std::mutex mutex;
    std::unique_ptr<ReportDocument> document;
    int32_t saveStatus = MG_SAVE_NO_DOCUMENT;
};

State& Current() {
    static State state;
    return state;
}

// Runs step on the document in progress, if any. Nothing may escape into the C
// caller: a step that throws drops the document, so the export writes nothing.
template <typename Step>
void WithDocument(Step step) {
    State& s = Current();
    const std::lock_guard<std::mutex> lock(s.mutex);
    try {
        step(s.document);
    } catch (...) {
        s.document.reset();
    }
}

ankora::wordlib::SaveResult SaveResultOf(const WlChar* path) {
    ankora::wordlib::SaveResult result = ankora::wordlib::SaveResult::NoDocument;
    WithDocument([&](std::unique_ptr<ReportDocument>& doc) {
        if (!doc) return;
        result = doc->Save(FromWl(path));
        doc.reset();
    });
    return result;
}

void Open(Template kind, const WlChar* title, const WlChar* documentPath) {
    {
        State& s = Current();
        const std::lock_guard<std::mutex> lock(s.mutex);
        s.saveStatus = MG_SAVE_NO_DOCUMENT;
    }
    WithDocument([&](std::unique_ptr<ReportDocument>& doc) {
        doc.reset();  // an unfinished document and its temporary files go first
        doc = ReportDocument::Open(kind, FromWl(title), FromWl(documentPath));
    });
}

}  // namespace

WORDLIB_API void OpenWord_MG_Multi(const WlChar* title) { Open(Template::One, title, nullptr); }

WORDLIB_API void OpenWord_MG_Template_Two(const WlChar* title, const WlChar* documentPath) {
    Open(Template::Two, title, documentPath);
}

WORDLIB_API void WirteInfo_MG_Multi(const MultiTestInfo* info) {
    if (!info) return;
    WithDocument([&](std::unique_ptr<ReportDocument>& doc) {
        if (doc) doc->AddTest(*info, nullptr);
    });
}

WORDLIB_API void WirteInfo_MG_Template_Two(const TemplateTwoInfo* info, const WlChar* imagePath) {
    if (!info) return;
    WithDocument([&](std::unique_ptr<ReportDocument>& doc) {
        if (doc) doc->AddTest(*info, FromWl(imagePath));
    });
}

WORDLIB_API void Enter(void) {
    WithDocument([](std::unique_ptr<ReportDocument>& doc) {
        if (doc) doc->EndTests();
    });
}

WORDLIB_API void MG_DrawBMP(const WordBitmap* bitmap) {
    if (!bitmap) return;
    WithDocument([&](std::unique_ptr<ReportDocument>& doc) {
        if (doc) doc->AddPagePicture(*bitmap);
    });
}

WORDLIB_API void ColseWord(const WlChar* documentPath) {
    const int32_t status = static_cast<int32_t>(SaveResultOf(documentPath));
    State& s = Current();
    const std::lock_guard<std::mutex> lock(s.mutex);
    s.saveStatus = status;
}

WORDLIB_API void MG_WriteNote(const WlChar* text) {
    WithDocument([&](std::unique_ptr<ReportDocument>& doc) {
        if (doc) doc->AddNote(FromWl(text));
    });
}

WORDLIB_API void MG_WriteInfoTemplateTwoBitmap(const TemplateTwoInfo* info,
                                               const WordBitmap* picture) {
    if (!info) return;
    WithDocument([&](std::unique_ptr<ReportDocument>& doc) {
        if (doc) doc->AddTest(*info, picture);
    });
}

WORDLIB_API void MG_WriteReportInfo(const ReportInfo* info) {
    if (!info) return;
    WithDocument([&](std::unique_ptr<ReportDocument>& doc) {
        if (doc) doc->AddReportInfo(*info);
    });
}

WORDLIB_API void MG_WriteInfoMultiEx(const MultiTestInfo* info, const MultiTestExtra* extra) {
    if (!info) return;
    WithDocument([&](std::unique_ptr<ReportDocument>& doc) {
        if (doc) doc->AddTest(*info, extra);
    });
}

WORDLIB_API int32_t MG_SaveStatus(void) {
    State& s = Current();
    const std::lock_guard<std::mutex> lock(s.mutex);
    return s.saveStatus;
}

WORDLIB_API void MG_Discard(void) {
    WithDocument([](std::unique_ptr<ReportDocument>& doc) { doc.reset(); });
}
