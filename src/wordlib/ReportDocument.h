#pragma once

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <optional>
#include <vector>

#include "BodyWriter.h"
#include "PackageParts.h"
#include "PalettePng.h"
#include "ReportFolderName.h"
#include "TestTable.h"
#include "WordLibraryApi.h"

namespace ankora::wordlib {

enum class Template { One, Two };

// What saving did, as MG_SaveStatus reports it.
enum class SaveResult : int32_t {
    Saved = MG_SAVED,
    NoDocument = MG_SAVE_NO_DOCUMENT,
    ReadOnly = MG_SAVE_READ_ONLY,
    CannotWrite = MG_SAVE_CANNOT_WRITE,
};

// The document being written: the body goes to a temporary file as the calls
// arrive and every picture to a PNG file beside it, so memory does not grow with
// the number of pictures. Save() packs them all into the .docx. Dropping the
// object removes the temporary files.
class ReportDocument {
public:
    // Null when no temporary folder could be made.
    static std::unique_ptr<ReportDocument> Open(Template kind, const QString& title,
                                                const QString& documentPath = {});
    ~ReportDocument();

    ReportDocument(const ReportDocument&) = delete;
    ReportDocument& operator=(const ReportDocument&) = delete;

    // Tests are taken until the first page picture; those of the other template are ignored.
    // extra: null when the program gives only the 27 fields.
    void AddTest(const MultiTestInfo& info, const MultiTestExtra* extra);
    // The lines under the title.
    void AddReportInfo(const ReportInfo& info);
    void AddTest(const TemplateTwoInfo& info, const QString& imagePath);
    // The same with the picture in memory (null: none).
    void AddTest(const TemplateTwoInfo& info, const WordBitmap* picture);
    // A paragraph after the tests.
    void AddNote(const QString& text);
    void EndTests();
    void AddPagePicture(const WordBitmap& bitmap);

    // Writes the document under path (the path given at opening when empty).
    // On failure nothing is left under that name and an older file there is kept.
    SaveResult Save(const QString& path);

private:
    ReportDocument(Template kind, const QString& documentPath);

    bool Start(const QString& title);
    void AddTestTexts(const TemplateTwoInfo& info);
    void AddTestPicture(const QImage& image, const QString& missingNote);
    // The picture as a PNG part; nullopt when it could not be written.
    std::optional<PictureRef> StorePicture(const QImage& image);
    bool Pack(const QString& zipPath);

    Template kind_;
    QString title_;
    QString documentPath_;
    QDateTime created_;
    QTemporaryDir dir_{ReportFolderTemplate()};
    QFile bodyFile_;
    std::unique_ptr<BodyWriter> body_;
    std::unique_ptr<TestTable> table_;
    std::vector<PictureRef> pictures_;
    // Encodes the pictures beside the calls that bring them; declared last, so
    // that it is gone (its threads ended) before the folder it writes into.
    std::unique_ptr<PictureWriter> writer_ = std::make_unique<PictureWriter>();
    bool testsEnded_ = false;
    int templateTwoTests_ = 0;
    bool failed_ = false;
};

}  // namespace ankora::wordlib
