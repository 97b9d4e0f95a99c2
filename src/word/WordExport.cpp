#include "word/WordExport.h"

#include <QDir>
#include <QFileInfo>
#include <QLibrary>
#include <QTemporaryFile>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "record/SafeWrite.h"
#include "report/ResultTexts.h"
#include "report/SummaryTable.h"
#include "word/BitmapFile.h"
#include "word/ReportImages.h"
#include "word/WordRecords.h"

namespace ankora {

namespace {

// The entry points of the library; an export uses five of the seven, by
// template, and the four optional ones when the library has them.
struct Entries {
    OpenWordMultiFn openMulti = nullptr;
    OpenWordTemplateTwoFn openTwo = nullptr;
    WriteInfoMultiFn writeMulti = nullptr;
    WriteInfoTemplateTwoFn writeTwo = nullptr;
    EnterFn enter = nullptr;
    DrawBmpFn drawBmp = nullptr;
    CloseWordFn close = nullptr;
    WriteNoteFn note = nullptr;
    WriteReportInfoFn reportInfo = nullptr;
    WriteInfoMultiExFn writeMultiEx = nullptr;
    WriteInfoTemplateTwoBitmapFn writeTwoBitmap = nullptr;
    SaveStatusFn saveStatus = nullptr;
    DiscardFn discard = nullptr;
};

template <typename Fn>
Fn Entry(QLibrary& lib, const char* name) {
    return reinterpret_cast<Fn>(lib.resolve(name));
}

bool Resolve(QLibrary& lib, bool templateTwo, Entries& e) {
    if (templateTwo) {
        e.openTwo = Entry<OpenWordTemplateTwoFn>(lib, "OpenWord_MG_Template_Two");
        e.writeTwo = Entry<WriteInfoTemplateTwoFn>(lib, "WirteInfo_MG_Template_Two");
        e.writeTwoBitmap =
            Entry<WriteInfoTemplateTwoBitmapFn>(lib, "MG_WriteInfoTemplateTwoBitmap");
    } else {
        e.openMulti = Entry<OpenWordMultiFn>(lib, "OpenWord_MG_Multi");
        e.writeMulti = Entry<WriteInfoMultiFn>(lib, "WirteInfo_MG_Multi");
        e.writeMultiEx = Entry<WriteInfoMultiExFn>(lib, "MG_WriteInfoMultiEx");
    }
    e.reportInfo = Entry<WriteReportInfoFn>(lib, "MG_WriteReportInfo");
    e.drawBmp = Entry<DrawBmpFn>(lib, "MG_DrawBMP");
    e.enter = Entry<EnterFn>(lib, "Enter");
    e.close = Entry<CloseWordFn>(lib, "ColseWord");
    e.note = Entry<WriteNoteFn>(lib, "MG_WriteNote");
    e.saveStatus = Entry<SaveStatusFn>(lib, "MG_SaveStatus");
    e.discard = Entry<DiscardFn>(lib, "MG_Discard");
    const bool open = templateTwo ? (e.openTwo && e.writeTwo) : (e.openMulti && e.writeMulti);
    return open && e.drawBmp && e.enter && e.close;
}

const WlChar* Utf16(const QString& s) { return reinterpret_cast<const WlChar*>(s.utf16()); }

// The pixels of a picture as the library takes them; the image must outlive the call.
WordBitmap Bitmap(const QImage& image) {
    return WordBitmap{image.width(), image.height(), static_cast<int32_t>(image.bytesPerLine()),
                      reinterpret_cast<const uint32_t*>(image.constBits())};
}

void HandOver(DrawBmpFn drawBmp, const QImage& picture) {
    const QImage image = picture.convertToFormat(QImage::Format_RGB32);
    const WordBitmap bitmap = Bitmap(image);
    drawBmp(&bitmap);
}

// Draws pictures 0..count-1 in order on one thread, a picture ahead of the
// caller. One thread for all of them: a thread's fonts are loaded once. The
// caller gives each picture back once done with it, to be drawn on again:
// fresh pictures of this size cost more to get from the system than to draw.
class PicturesAhead {
public:
    using Draw = std::function<QImage(int index, QImage canvas)>;
    PicturesAhead(int count, Draw draw)
        : count_(count), draw_(std::move(draw)), thread_([this] { Run(); }) {}
    ~PicturesAhead() {
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            stopping_ = true;
        }
        changed_.notify_all();
        thread_.join();
    }
    PicturesAhead(const PicturesAhead&) = delete;
    PicturesAhead& operator=(const PicturesAhead&) = delete;

    QImage Next() {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return !ready_.empty(); });
        QImage picture = std::move(ready_.front());
        ready_.pop_front();
        changed_.notify_all();
        return picture;
    }
    void GiveBack(QImage picture) {
        const std::lock_guard<std::mutex> lock(mutex_);
        // One being drawn, one ready, one with the caller: no more are ever needed.
        if (spares_.size() < 2) spares_.push_back(std::move(picture));
    }

private:
    void Run() {
        for (int i = 0; i < count_; ++i) {
            QImage canvas;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                changed_.wait(lock, [this] { return stopping_ || ready_.empty(); });
                if (stopping_) return;
                if (!spares_.empty()) {
                    canvas = std::move(spares_.back());
                    spares_.pop_back();
                }
            }
            QImage picture = draw_(i, std::move(canvas));
            {
                const std::lock_guard<std::mutex> lock(mutex_);
                ready_.push_back(std::move(picture));
            }
            changed_.notify_all();
        }
    }

    const int count_;
    const Draw draw_;
    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<QImage> ready_;
    std::vector<QImage> spares_;
    bool stopping_ = false;
    std::thread thread_;  // last: it starts once the rest is ready
};

// Every listed test, built once; those with a saved analysis take part. The
// others stay in all, for the counts.
std::vector<TestReport> Selection(const ReportSettings& s, WordExportResult& result,
                                  std::vector<TestReport>* all = nullptr) {
    std::vector<TestReport> tests;
    for (int i = 0; i < s.printList.size(); ++i) {
        TestReport t = BuildTestReport(s.PrintPath(i), s, i);
        if (!t.readable) {
            result.problems << t.name + QStringLiteral(": ") + t.unreadableReason;
            result.leftOut << t.path;
            result.unreadable = true;
        } else if (!t.savedAnalysis) {
            result.leftOut << t.path;
        } else {
            if (!t.missing.isEmpty())
                result.problems << t.name + QStringLiteral(": ") + t.DamageText();
            TestReport kept = t;
            kept.index = static_cast<int>(tests.size());
            tests.push_back(std::move(kept));
        }
        if (all) all->push_back(std::move(t));
    }
    return tests;
}

// The report's title: the settings', else the first test's that has one.
QString DocumentTitle(const ReportSettings& s, const std::vector<TestReport>& tests) {
    if (!s.reportTitle.isEmpty()) return s.reportTitle;
    for (const TestReport& t : tests) {
        if (!t.title.isEmpty()) return t.title;
    }
    return QString();
}

QString SaveFailure(int32_t status) {
    switch (status) {
        case MG_SAVE_READ_ONLY:
            return QStringLiteral("无法创建文件：文件为只读");
        case MG_SAVE_CANNOT_WRITE:
            return QStringLiteral("无法创建文件：文件夹不可写或磁盘已满");
        default:
            return QStringLiteral("无法创建文件");
    }
}

bool SamePath(const QString& a, const QString& b) {
    const QFileInfo fa(a), fb(b);
    const QString ca = fa.canonicalFilePath(), cb = fb.canonicalFilePath();
    if (!ca.isEmpty() && !cb.isEmpty()) return ca == cb;
    return QDir::cleanPath(fa.absoluteFilePath()) == QDir::cleanPath(fb.absoluteFilePath());
}

}  // namespace

QString MissingLibraryMessage() {
    return QStringLiteral(
        "由于找不到WordLibrary.dll,无法继续执行代码。重新安装程序可能会解决此问题");
}

QString MissingLibraryCaption() { return QStringLiteral("系统错误"); }

QString WordOutputProblem(const QString& path, const QStringList& inputs) {
    if (path.isEmpty()) return CannotCreateFileMessage();
    const QFileInfo info(path);
    if (info.suffix().compare(QStringLiteral("mg"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("无法创建文件：不能覆盖检测数据文件");
    for (const QString& input : inputs) {
        if (SamePath(path, input)) return QStringLiteral("无法创建文件：不能覆盖检测数据文件");
    }
    if (info.isDir()) return QStringLiteral("无法创建文件：已有同名文件夹");
    const QFileInfo folder(info.absolutePath());
    if (!folder.isDir()) return QStringLiteral("无法创建文件：文件夹不存在");
    if (info.exists() && !info.isFile()) return CannotCreateFileMessage();
    // Marked read-only is read-only, for an administrator too.
    if (info.exists() && (!info.isWritable() || !(info.permissions() & QFileDevice::WriteOwner)))
        return QStringLiteral("无法创建文件：文件为只读");
    if (!folder.isWritable() || !(folder.permissions() & QFileDevice::WriteOwner))
        return QStringLiteral("无法创建文件：文件夹不可写");
    // The document is written beside its name, then put in its place.
    QTemporaryFile probe(folder.absoluteFilePath() + QStringLiteral("/.ankora-XXXXXX"));
    if (!probe.open()) return QStringLiteral("无法创建文件：文件夹不可写");
    return QString();
}

WordExportResult RunWordExport(const WordExportJob& job, const WordProgress& progress,
                               const std::atomic<bool>* cancel) {
    WordExportResult result;
    const ReportSettings& s = job.report.settings;
    QStringList inputs;
    for (int i = 0; i < s.printList.size(); ++i) inputs << s.PrintPath(i);
    result.failure = WordOutputProblem(job.outputPath, inputs);
    if (!result.failure.isEmpty()) return result;

    const bool two = s.reportTemplate == 1;
    QLibrary lib(job.libraryPath);
    Entries e;
    if (!lib.load() || !Resolve(lib, two, e)) {
        // An entry point that is missing is never called.
        if (lib.isLoaded()) lib.unload();
        result.libraryMissing = true;
        result.failure = MissingLibraryMessage();
        return result;
    }
    const auto cancelled = [&] { return cancel && cancel->load(); };
    const auto drop = [&] {
        if (e.discard) e.discard();
        lib.unload();
        result.cancelled = true;
        result.failure = QStringLiteral("已取消");
        return result;
    };

    std::vector<TestReport> all;
    const std::vector<TestReport> tests = Selection(s, result, &all);
    const int count = static_cast<int>(tests.size());
    const int n = s.testsPerPage;
    const int pictures = n == 1 ? count : PageCount(count, n);
    // The last step is the document itself: packing waits for the pictures' encoding.
    const int total = count + pictures + 1;
    int done = 0;
    const auto step = [&] {
        if (progress) progress(++done, total);
    };
    // The pictures are drawn from now on, on a thread of their own, each while
    // the library takes the one before (and the first while it takes the
    // records). The document's footer numbers its pages: the pictures carry
    // none of their own.
    PicturesAhead ahead(pictures, [&](int page, QImage canvas) {
        return PagePicture(job.report, tests, page, 0, std::move(canvas));
    });

    const QString title = DocumentTitle(s, all);
    if (two) {
        e.openTwo(Utf16(title), Utf16(job.outputPath));
    } else {
        e.openMulti(Utf16(title));
    }
    if (e.reportInfo) {
        QString unit;
        for (const TestReport& t : all) {
            if (t.readable && !t.testingUnit.isEmpty()) {
                unit = t.testingUnit;
                break;
            }
        }
        const QString standard = StandardName(s.standardIndex);
        const ReportInfo info{Utf16(unit), Utf16(standard), Utf16(s.reportNumber),
                              Utf16(s.issueDate)};
        e.reportInfo(&info);
    }
    for (const TestReport& test : tests) {
        if (cancelled()) return drop();
        if (two) {
            const TemplateTwoRecord r = BuildTemplateTwoRecord(test);
            // The BMP beside the test file stays as before; the document embeds the
            // picture drawn now, at print resolution, never a file that may be
            // left from another day.
            WriteWaveSpectrumBitmap(test, job.report.fills, job.bitmapDepth);
            if (e.writeTwoBitmap) {
                const QImage picture = WaveSpectrumPicture(test, job.report.fills, 3)
                                           .convertToFormat(QImage::Format_RGB32);
                const WordBitmap bitmap = Bitmap(picture);
                e.writeTwoBitmap(&r.info, &bitmap);
            } else {
                e.writeTwo(&r.info, Utf16(BitmapPathFor(test.path)));
            }
        } else {
            const MultiRecord r = BuildMultiRecord(test);
            if (e.writeMultiEx) {
                e.writeMultiEx(&r.info, &r.extra);
            } else {
                e.writeMulti(&r.info);
            }
        }
        ++result.tests;
        step();
    }
    if (e.note) {
        // The counts of every listed test, as the summary table gives them.
        e.note(Utf16(CountResults(all).Text()));
        if (!result.problems.isEmpty()) {
            const QString note = QStringLiteral("以下文件不完整或无法读取：\n") +
                                 result.problems.join(QLatin1Char('\n'));
            e.note(Utf16(note));
        }
    }
    e.enter();
    for (int page = 0; page < pictures; ++page) {
        QImage picture = ahead.Next();
        if (cancelled()) return drop();
        HandOver(e.drawBmp, picture);
        ahead.GiveBack(std::move(picture));
        ++result.pagePictures;
        step();
    }
    if (cancelled()) return drop();
    e.close(Utf16(job.outputPath));
    step();
    if (e.saveStatus) {
        const int32_t status = e.saveStatus();
        result.written = status == MG_SAVED;
        if (!result.written) result.failure = SaveFailure(status);
    } else {
        // A library that cannot say: the document must at least be there now.
        const QFileInfo out(job.outputPath);
        result.written = out.isFile() && out.size() > 0;
        if (!result.written) result.failure = CannotCreateFileMessage();
    }
    lib.unload();
    return result;
}

WordExportResult ForEachWordTest(const WordExportJob& job,
                                 const std::function<void(const TestReport&)>& test) {
    WordExportResult result;
    for (const TestReport& t : Selection(job.report.settings, result)) {
        ++result.tests;
        test(t);
    }
    return result;
}

}  // namespace ankora
