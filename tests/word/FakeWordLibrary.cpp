// A report-writing library that writes no document: it appends the calls it
// gets to the file named by FAKE_WORD_LOG, so that tests see their order and
// arguments however often the library is loaded and unloaded. While the file
// named by FAKE_WORD_HOLD exists, the open call waits (after creating
// FAKE_WORD_HOLD with ".open" appended, so the test knows it is there).
// FAKE_WITHOUT_ENTER builds one that lacks an entry point.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

#include "wordlib/WordLibraryApi.h"

namespace {

std::string Utf8(const WlChar* s) {
    if (!s) return "(null)";
    std::string out;
    for (; *s; ++s) {
        const char32_t c = *s;
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

void Log(const std::string& line) {
    const char* path = std::getenv("FAKE_WORD_LOG");
    if (!path) return;
    if (FILE* f = std::fopen(path, "ab")) {
        std::fprintf(f, "%s\n", line.c_str());
        std::fclose(f);
    }
}

bool Exists(const std::string& path) {
    if (FILE* f = std::fopen(path.c_str(), "r")) {
        std::fclose(f);
        return true;
    }
    return false;
}

void Opening() {
    const char* hold = std::getenv("FAKE_WORD_HOLD");
    if (!hold || !Exists(hold)) return;
    if (FILE* f = std::fopen((std::string(hold) + ".open").c_str(), "w")) std::fclose(f);
    while (Exists(hold)) std::this_thread::sleep_for(std::chrono::milliseconds(5));
}

}  // namespace

WORDLIB_API void OpenWord_MG_Multi(const WlChar* title) {
    Opening();
    Log("open1 " + Utf8(title));
}

WORDLIB_API void OpenWord_MG_Template_Two(const WlChar* title, const WlChar* path) {
    Opening();
    Log("open2 " + Utf8(title) + " " + Utf8(path));
}

WORDLIB_API void WirteInfo_MG_Multi(const MultiTestInfo* info) {
    Log("info1 " + Utf8(info->fileNumber) + " " + std::to_string(info->compactnessPct));
}

WORDLIB_API void WirteInfo_MG_Template_Two(const TemplateTwoInfo* info, const WlChar* image) {
    Log("info2 " + Utf8(info->fileNumber) + " " + Utf8(info->verdict) + " " + Utf8(image));
}

#ifndef FAKE_WITHOUT_ENTER
WORDLIB_API void Enter(void) { Log("enter"); }
#endif

WORDLIB_API void MG_DrawBMP(const WordBitmap* bitmap) {
    Log("picture " + std::to_string(bitmap->width) + "x" + std::to_string(bitmap->height));
}

WORDLIB_API void ColseWord(const WlChar* path) { Log("close " + Utf8(path)); }

// What the last close did: FAKE_WORD_SAVE_STATUS, or saved.
WORDLIB_API int32_t MG_SaveStatus(void) {
    const char* status = std::getenv("FAKE_WORD_SAVE_STATUS");
    return status ? std::atoi(status) : MG_SAVED;
}

WORDLIB_API void MG_Discard(void) { Log("discard"); }
