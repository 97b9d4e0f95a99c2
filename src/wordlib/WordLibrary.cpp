// The seven entry points. The library holds at most one document in progress.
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

void Open(Template kind, const WlChar* title, const WlChar* documentPath) {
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
        if (doc) doc->AddTest(*info);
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
    WithDocument([&](std::unique_ptr<ReportDocument>& doc) {
        if (!doc) return;
        doc->Save(FromWl(documentPath));
        doc.reset();
    });
}
