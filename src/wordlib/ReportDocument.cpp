#include "ReportDocument.h"

#include <QDir>
#include <QFileInfo>
#include <QImageReader>
#include <QImageWriter>
#include <QRandomGenerator>
#include <filesystem>
#include <system_error>

#ifdef _WIN32
#include <windows.h>
#endif

#include "PageLayout.h"
#include "XmlText.h"
#include "ZipWriter.h"

namespace ankora::wordlib {

namespace {

// Far beyond any page the program draws; keeps a garbage size from allocating gigabytes.
constexpr int kMaxBitmapSide = 30000;

bool UsableBitmap(const WordBitmap& b) {
    return b.pixels && b.width > 0 && b.height > 0 && b.width <= kMaxBitmapSide &&
           b.height <= kMaxBitmapSide && b.bytesPerLine % 4 == 0 &&
           static_cast<int64_t>(b.bytesPerLine) >= static_cast<int64_t>(b.width) * 4;
}

// A name for the archive in the folder of target that nothing uses yet; being
// beside it, the finished archive can be renamed over it in one step.
QString FreeNameBeside(const QString& target) {
    const QDir dir = QFileInfo(target).absoluteDir();
    if (!dir.exists()) return QString();
    QString name;
    do {
        name = dir.filePath(
            QStringLiteral(".wordlib-%1.tmp")
                .arg(QRandomGenerator::global()->generate64(), 16, 16, QLatin1Char('0')));
    } while (QFileInfo::exists(name));
    return name;
}

// Puts from in place of to, replacing a file already there in one step.
bool ReplaceFile(const QString& from, const QString& to) {
#ifdef _WIN32
    // Never a copy: both names are in one folder.
    return MoveFileExW(WindowsPath(from).c_str(), WindowsPath(to).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
#else
    std::error_code error;
    std::filesystem::rename(QFile::encodeName(from).toStdString(),
                            QFile::encodeName(to).toStdString(), error);
    return !error;
#endif
}

}  // namespace

std::unique_ptr<ReportDocument> ReportDocument::Open(Template kind, const QString& title,
                                                     const QString& documentPath) {
    std::unique_ptr<ReportDocument> doc(new ReportDocument(kind, documentPath));
    if (!doc->Start(title)) return nullptr;
    return doc;
}

ReportDocument::ReportDocument(Template kind, const QString& documentPath)
    : kind_(kind), documentPath_(documentPath), created_(QDateTime::currentDateTimeUtc()) {}

ReportDocument::~ReportDocument() = default;

bool ReportDocument::Start(const QString& title) {
    title_ = title;
    if (!dir_.isValid() || !QDir(dir_.path()).mkdir(QStringLiteral("media"))) return false;
    bodyFile_.setFileName(dir_.filePath(QStringLiteral("document.xml")));
    if (!bodyFile_.open(QIODevice::WriteOnly)) return false;
    body_ = std::make_unique<BodyWriter>(&bodyFile_);
    body_->Begin();
    body_->Paragraph(style::kTitle, title);
    if (kind_ == Template::One) table_ = std::make_unique<TestTable>(*body_);
    return !body_->HasError();
}

void ReportDocument::AddTest(const MultiTestInfo& info, const MultiTestExtra* extra) {
    if (kind_ != Template::One || testsEnded_ || failed_) return;
    table_->Add(info, extra);
}

void ReportDocument::AddReportInfo(const ReportInfo& info) {
    if (failed_ || testsEnded_) return;
    const auto line = [&](const char16_t* label, const WlChar* value) {
        const QString text = FromWl(value);
        if (!text.isEmpty()) body_->Paragraph(style::kReportInfo, QString::fromUtf16(label) + text);
    };
    line(u"检测单位：", info.testingUnit);
    line(u"检测依据：", info.standard);
    line(u"报告编号：", info.reportNumber);
    line(u"签发日期：", info.issueDate);
}

void ReportDocument::AddTestTexts(const TemplateTwoInfo& info) {
    // Two tests to a page: every odd one after the first starts a new page.
    const bool newPage = templateTwoTests_ > 0 && templateTwoTests_ % 2 == 0;
    ++templateTwoTests_;
    body_->Paragraph(style::kTestHeading, QStringLiteral("文件编号：") + FromWl(info.fileNumber),
                     newPage);
    body_->Paragraph(style::kTestText, FromWl(info.resultSentence));
    body_->Paragraph(style::kTestText, QStringLiteral("评定：") + FromWl(info.verdict));
}

void ReportDocument::AddTestPicture(const QImage& image, const QString& missingNote) {
    if (image.isNull()) {
        body_->Paragraph(style::kPictureNote, missingNote);
        return;
    }
    const std::optional<PictureRef> ref = StorePicture(image);
    if (!ref) return;
    const Extent size =
        FitPicture(image.width(), image.height(), kTextWidthEmu, kHalfPagePictureHeightEmu);
    body_->Picture(*ref, static_cast<int>(pictures_.size()), size, false);
}

void ReportDocument::AddTest(const TemplateTwoInfo& info, const QString& imagePath) {
    if (kind_ != Template::Two || testsEnded_ || failed_) return;
    AddTestTexts(info);
    const QImage image = imagePath.isEmpty() ? QImage() : QImageReader(imagePath).read();
    AddTestPicture(image, QStringLiteral("（图片缺失：%1）").arg(imagePath));
}

void ReportDocument::AddTest(const TemplateTwoInfo& info, const WordBitmap* picture) {
    if (kind_ != Template::Two || testsEnded_ || failed_) return;
    AddTestTexts(info);
    QImage image;
    if (picture && UsableBitmap(*picture)) {
        image = QImage(reinterpret_cast<const uchar*>(picture->pixels), picture->width,
                       picture->height, picture->bytesPerLine, QImage::Format_RGB32);
    }
    AddTestPicture(image, QStringLiteral("（图片缺失）"));
}

void ReportDocument::AddNote(const QString& text) {
    if (failed_) return;
    if (table_ && !testsEnded_) table_->Finish();
    body_->Paragraph(style::kTestText, text);
}

void ReportDocument::EndTests() {
    if (testsEnded_) return;
    testsEnded_ = true;
    if (table_) table_->Finish();
}

void ReportDocument::AddPagePicture(const WordBitmap& bitmap) {
    if (failed_ || !UsableBitmap(bitmap)) return;
    EndTests();
    // Wraps the caller's pixels without copying them.
    const QImage image(reinterpret_cast<const uchar*>(bitmap.pixels), bitmap.width, bitmap.height,
                       bitmap.bytesPerLine, QImage::Format_RGB32);
    const std::optional<PictureRef> ref = StorePicture(image);
    if (!ref) return;
    const Extent size = FitPicture(image.width(), image.height(), kTextWidthEmu, kPictureHeightEmu);
    body_->Picture(*ref, static_cast<int>(pictures_.size()), size, true);
}

std::optional<PictureRef> ReportDocument::StorePicture(const QImage& image) {
    const size_t n = pictures_.size() + 1;
    PictureRef ref{QStringLiteral("rIdImage%1").arg(n), QStringLiteral("media/image%1.png").arg(n)};
    // Reduced to its colours now (the caller's pixels go when the call returns),
    // compressed and written on the writer's threads.
    PaletteImage palette = ToPalette(image, writer_->SpareRows());
    QImage full;
    if (palette.IsNull()) full = image.copy();
    writer_->Add(std::move(palette), std::move(full), dir_.filePath(ref.target));
    pictures_.push_back(ref);
    return ref;
}

SaveResult ReportDocument::Save(const QString& path) {
    const QString target = path.isEmpty() ? documentPath_ : path;
    if (target.isEmpty() || failed_) return SaveResult::NoDocument;
    // A document marked read-only stays as it is, as the program's users expect.
    const QFileInfo existing(target);
    if (existing.exists() && existing.isFile() &&
        !(existing.permissions() & QFileDevice::WriteOwner))
        return SaveResult::ReadOnly;
    if (existing.exists() && !existing.isFile()) return SaveResult::CannotWrite;
    failed_ = true;  // written once; the caller drops the document afterwards
    // A report silently missing a page is worse than none.
    if (!writer_->Finish()) return SaveResult::CannotWrite;
    EndTests();
    body_->End();
    bodyFile_.close();
    if (body_->HasError() || bodyFile_.error() != QFileDevice::NoError)
        return SaveResult::CannotWrite;

    const QString zipPath = FreeNameBeside(target);
    if (zipPath.isEmpty() || !Pack(zipPath)) {
        if (!zipPath.isEmpty()) QFile::remove(zipPath);
        return SaveResult::CannotWrite;
    }
    // A replaced document keeps who may read it.
    if (existing.exists()) QFile::setPermissions(zipPath, existing.permissions());
    if (!ReplaceFile(zipPath, target)) {
        QFile::remove(zipPath);
        return SaveResult::CannotWrite;
    }
    return SaveResult::Saved;
}

bool ReportDocument::Pack(const QString& zipPath) {
    ZipWriter zip(zipPath);
    bool ok =
        zip.IsOpen() && zip.AddBytes(QStringLiteral("[Content_Types].xml"), ContentTypesXml()) &&
        zip.AddBytes(QStringLiteral("_rels/.rels"), PackageRelsXml()) &&
        zip.AddBytes(QStringLiteral("docProps/core.xml"), CorePropsXml(title_, created_)) &&
        zip.AddBytes(QStringLiteral("docProps/app.xml"), AppPropsXml()) &&
        zip.AddFile(QStringLiteral("word/document.xml"), bodyFile_.fileName(), false) &&
        zip.AddBytes(QStringLiteral("word/_rels/document.xml.rels"), DocumentRelsXml(pictures_)) &&
        zip.AddBytes(QStringLiteral("word/styles.xml"), StylesXml()) &&
        zip.AddBytes(QStringLiteral("word/settings.xml"), SettingsXml()) &&
        zip.AddBytes(QStringLiteral("word/footer1.xml"), FooterXml());
    // PNG does not shrink further; storing it saves the time of trying.
    for (const PictureRef& p : pictures_) {
        ok = ok && zip.AddFile(QStringLiteral("word/") + p.target, dir_.filePath(p.target), true);
    }
    return ok && zip.Close();
}

}  // namespace ankora::wordlib
