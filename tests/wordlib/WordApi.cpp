#include "WordApi.h"

#include <QLibrary>

namespace ankora::wordlib::test {

namespace {

template <typename Fn>
void Resolve(QLibrary& library, const char* name, Fn& fn) {
    fn = reinterpret_cast<Fn>(library.resolve(name));
}

WordApi Load() {
    WordApi api;
    QLibrary library(QStringLiteral(WORDLIB_DIR "/WordLibrary"));
    if (!library.load()) {
        api.error = library.errorString();
        return api;
    }
    Resolve(library, "OpenWord_MG_Multi", api.openMulti);
    Resolve(library, "OpenWord_MG_Template_Two", api.openTemplateTwo);
    Resolve(library, "WirteInfo_MG_Multi", api.writeMulti);
    Resolve(library, "WirteInfo_MG_Template_Two", api.writeTemplateTwo);
    Resolve(library, "Enter", api.enter);
    Resolve(library, "MG_DrawBMP", api.drawBmp);
    Resolve(library, "ColseWord", api.close);
    Resolve(library, "MG_WriteNote", api.note);
    Resolve(library, "MG_WriteReportInfo", api.reportInfo);
    Resolve(library, "MG_WriteInfoMultiEx", api.writeMultiEx);
    Resolve(library, "MG_WriteInfoTemplateTwoBitmap", api.writeTemplateTwoBitmap);
    Resolve(library, "MG_SaveStatus", api.saveStatus);
    Resolve(library, "MG_Discard", api.discard);
    return api;  // QLibrary leaves the library loaded when it goes out of scope
}

}  // namespace

const WordApi& Api() {
    static const WordApi api = Load();
    return api;
}

}  // namespace ankora::wordlib::test
