#include "word/WordExport.h"

#include <QLibrary>
#include <memory>

#include "record/TestFile.h"
#include "report/ResultTexts.h"
#include "word/ReportImages.h"
#include "word/WordRecords.h"

namespace ankora {

namespace {

// The entry points of the library; an export uses five of them, by template.
struct Entries {
    OpenWordMultiFn openMulti = nullptr;
    OpenWordTemplateTwoFn openTwo = nullptr;
    WriteInfoMultiFn writeMulti = nullptr;
    WriteInfoTemplateTwoFn writeTwo = nullptr;
    EnterFn enter = nullptr;
    DrawBmpFn drawBmp = nullptr;
    CloseWordFn close = nullptr;
};

bool Resolve(QLibrary& lib, bool templateTwo, Entries& e) {
    if (templateTwo) {
        e.openTwo =
            reinterpret_cast<OpenWordTemplateTwoFn>(lib.resolve("OpenWord_MG_Template_Two"));
        e.writeTwo =
            reinterpret_cast<WriteInfoTemplateTwoFn>(lib.resolve("WirteInfo_MG_Template_Two"));
    } else {
        e.openMulti = reinterpret_cast<OpenWordMultiFn>(lib.resolve("OpenWord_MG_Multi"));
        e.writeMulti = reinterpret_cast<WriteInfoMultiFn>(lib.resolve("WirteInfo_MG_Multi"));
    }
    e.drawBmp = reinterpret_cast<DrawBmpFn>(lib.resolve("MG_DrawBMP"));
    e.enter = reinterpret_cast<EnterFn>(lib.resolve("Enter"));
    e.close = reinterpret_cast<CloseWordFn>(lib.resolve("ColseWord"));
    const bool open = templateTwo ? (e.openTwo && e.writeTwo) : (e.openMulti && e.writeMulti);
    return open && e.drawBmp && e.enter && e.close;
}

const WlChar* Utf16(const QString& s) { return reinterpret_cast<const WlChar*>(s.utf16()); }

// The listed files that take part: read, with a saved analysis, in list order.
// The title is the project block's of the last file this pass read.
QStringList Selection(const ReportSettings& s, WordExportResult& result, QString& title) {
    QStringList paths;
    TestFile file;  // one record for the pass, as the title rule needs
    for (int i = 0; i < s.printList.size(); ++i) {
        const QString path = s.PrintPath(i);
        if (!file.Read(path)) {
            result.leftOut << path;
            result.unreadable = true;
            continue;
        }
        if (file.data.analysisSaved == 1) {
            paths << path;
        } else {
            result.leftOut << path;
        }
    }
    title = file.data.infoValid == 1 ? file.info[0] : QString();
    return paths;
}

void HandOver(DrawBmpFn drawBmp, const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const WordBitmap bitmap{image.width(), image.height(),
                            static_cast<int32_t>(image.bytesPerLine()),
                            reinterpret_cast<const uint32_t*>(image.constBits())};
    drawBmp(&bitmap);
}

}  // namespace

QString MissingLibraryMessage() {
    return QStringLiteral(
        "由于找不到WordLibrary.dll,无法继续执行代码。重新安装程序可能会解决此问题");
}

QString MissingLibraryCaption() { return QStringLiteral("系统错误"); }

WordExportResult RunWordExport(const WordExportJob& job, const WordProgress& progress) {
    WordExportResult result;
    const ReportSettings& s = job.report.settings;
    const bool two = s.reportTemplate == 1;
    QLibrary lib(job.libraryPath);
    Entries e;
    if (!lib.load() || !Resolve(lib, two, e)) {
        // An entry point that is missing is never called.
        if (lib.isLoaded()) lib.unload();
        result.libraryMissing = true;
        return result;
    }
    QString title;
    const QStringList paths = Selection(s, result, title);
    const int n = s.testsPerPage;
    const int pictures =
        n == 1 ? static_cast<int>(paths.size()) : PageCount(static_cast<int>(paths.size()), n);
    const int total = static_cast<int>(paths.size()) + pictures;
    int done = 0;
    const auto step = [&] {
        if (progress) progress(++done, total);
    };

    if (two) {
        e.openTwo(Utf16(title), Utf16(job.outputPath));
    } else {
        e.openMulti(Utf16(title));
    }
    for (const QString& path : paths) {
        const auto file = LoadReportFile(path);
        if (!file) {
            result.unreadable = true;
            step();
            continue;
        }
        if (two) {
            const TemplateTwoRecord r = BuildTemplateTwoRecord(*file);
            const QString picture =
                MakeWaveSpectrumPicture(*file, path, job.report.fills, job.bitmapDepth);
            e.writeTwo(&r.info, Utf16(picture));
        } else {
            const MultiRecord r = BuildMultiRecord(*file);
            e.writeMulti(&r.info);
        }
        ++result.tests;
        step();
    }
    e.enter();
    if (n == 1) {
        for (const QString& path : paths) {
            const QImage picture = MakeSingleTestPicture(job.report, path);
            if (!picture.isNull()) {
                HandOver(e.drawBmp, picture);
                ++result.pagePictures;
            }
            step();
        }
    } else {
        for (int page = 0; page < pictures; ++page) {
            HandOver(e.drawBmp, MakePagePicture(job.report, paths.mid(page * n, n)));
            ++result.pagePictures;
            step();
        }
    }
    e.close(Utf16(job.outputPath));
    lib.unload();
    return result;
}

WordExportResult ForEachWordTest(const WordExportJob& job,
                                 const std::function<void(const QString&, const TestFile&)>& test) {
    WordExportResult result;
    QString title;
    for (const QString& path : Selection(job.report.settings, result, title)) {
        const auto file = LoadReportFile(path);
        if (!file) {
            result.unreadable = true;
            continue;
        }
        ++result.tests;
        test(path, *file);
    }
    return result;
}

}  // namespace ankora
