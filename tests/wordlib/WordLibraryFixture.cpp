#include "WordLibraryFixture.h"

#include <QDir>
#include <QImage>

namespace ankora::wordlib::test {

TestBitmap::TestBitmap(int w, int h, int padding, uint8_t blue)
    : width(w), height(h), bytesPerLine((w + padding) * 4) {
    pixels.reserve(static_cast<size_t>(w + padding) * static_cast<size_t>(h));
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) pixels.push_back(qRgb(x & 0xff, y & 0xff, blue));
        pixels.insert(pixels.end(), static_cast<size_t>(padding), 0xffff00ffu);
    }
}

WordBitmap TestBitmap::View() const { return {width, height, bytesPerLine, pixels.data()}; }

Document::Document(const QString& path)
    : zip(path),
      body(ReadBody(zip.Data(QStringLiteral("word/document.xml")))),
      rels(ReadRelationships(zip.Data(QStringLiteral("word/_rels/document.xml.rels")))) {}

void WordLibrary::SetUp() {
    ASSERT_TRUE(Api().Complete()) << Api().error.toStdString();
    ASSERT_TRUE(dir_.isValid());
    ASSERT_TRUE(QDir(dir_.path()).mkdir(QStringLiteral("tmp")));
    // The temporary folder by every name a system reads it from (TMP and TEMP on Windows).
    for (size_t i = 0; i < kTempVariables.size(); ++i) {
        oldTmpDir_[i] = qgetenv(kTempVariables[i]);
        qputenv(kTempVariables[i], QFile::encodeName(Path(QStringLiteral("tmp"))));
    }
}

void WordLibrary::TearDown() {
    // Nothing in progress is carried into the next test: a template-one document
    // closed without a path is dropped unwritten.
    if (Api().Complete()) {
        Api().openMulti(nullptr);
        Api().close(nullptr);
    }
    for (size_t i = 0; i < kTempVariables.size(); ++i) {
        if (oldTmpDir_[i].isNull())
            qunsetenv(kTempVariables[i]);
        else
            qputenv(kTempVariables[i], oldTmpDir_[i]);
    }
}

QStringList WordLibrary::TemporaryLeftovers() const {
    return QDir(Path(QStringLiteral("tmp"))).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
}

void WordLibrary::WriteOnePageDocument() const {
    const TestBitmap page(64, 64);
    const WordBitmap view = page.View();
    api().openMulti(nullptr);
    WriteMulti(MultiRecord{});
    api().enter();
    api().drawBmp(&view);
}

void WordLibrary::WriteMulti(const MultiRecord& r, const MultiTestExtra* extra) const {
    std::array<std::u16string, 8> s;
    for (size_t i = 0; i < s.size(); ++i) s[i] = U16(r.texts[i]);
    const MultiTestInfo info{s[0].c_str(),
                             s[1].c_str(),
                             s[2].c_str(),
                             s[3].c_str(),
                             s[4].c_str(),
                             s[5].c_str(),
                             s[6].c_str(),
                             s[7].c_str(),
                             r.designDiameterMm,
                             r.designLength,
                             r.designExposedLength,
                             r.designAnchorLength,
                             r.testDiameterMm,
                             r.totalLength,
                             r.exposedLength,
                             r.anchorLength,
                             {r.defectStart[0], r.defectStart[1], r.defectStart[2]},
                             {r.defectEnd[0], r.defectEnd[1], r.defectEnd[2]},
                             100,
                             r.compactnessPct,
                             r.status,
                             r.qualityGrade,
                             r.boltType};
    if (extra)
        api().writeMultiEx(&info, extra);
    else
        api().writeMulti(&info);
}

void WordLibrary::WriteTemplateTwo(const QString& fileNumber, const QString& sentence,
                                   const QString& verdict, const QString& imagePath) const {
    const std::u16string number = U16(fileNumber);
    const std::u16string text = U16(sentence);
    const std::u16string grade = U16(verdict);
    const std::u16string image = U16(imagePath);
    const TemplateTwoInfo info{number.c_str(), text.c_str(), grade.c_str()};
    api().writeTemplateTwo(&info, image.c_str());
}

void WordLibrary::Close(const QString& path) const { api().close(U16(path).c_str()); }

QString WordLibrary::WriteBmp(const QString& name, int width, int height, QColor color) const {
    QImage image(width, height, QImage::Format_RGB888);
    image.fill(color);
    const QString path = Path(name);
    EXPECT_TRUE(image.save(path, "BMP"));
    return path;
}

QMap<QString, QString> TableRecord(const Block& table, int k) {
    QMap<QString, QString> record;
    for (size_t line = 0; line < 2; ++line) {
        const QStringList& headings = table.rows.at(line);
        const QStringList& values = table.rows.at(2 + 2 * static_cast<size_t>(k) + line);
        for (qsizetype i = 0; i < headings.size(); ++i) {
            QString heading = headings[i];
            heading.remove(u'\n');
            if (!heading.isEmpty()) record.insert(heading, values.value(i));
        }
    }
    return record;
}

}  // namespace ankora::wordlib::test
