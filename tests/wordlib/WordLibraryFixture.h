#pragma once

#include <gtest/gtest.h>

#include <QByteArray>
#include <QColor>
#include <QMap>
#include <QString>
#include <QTemporaryDir>
#include <array>
#include <string>
#include <vector>

#include "DocxReader.h"
#include "WordApi.h"

namespace ankora::wordlib::test {

// A test of template one as the program fills it; the texts are kept here so
// that the record handed to the library can point into them.
struct MultiRecord {
    std::array<QString, 8> texts;  // 工程名称 .. 施工单位
    float designDiameterMm = 25.0f;
    float designLength = 3.0f;
    float designExposedLength = 0.2f;
    float designAnchorLength = 2.8f;
    float testDiameterMm = 25.0f;
    float totalLength = 3.0f;
    float exposedLength = 0.2f;
    float anchorLength = 2.8f;
    std::array<float, 3> defectStart{};
    std::array<float, 3> defectEnd{};
    int32_t compactnessPct = 90;
    int32_t qualityGrade = 0;
    int32_t boltType = 1;
    int32_t status = MG_TEST_ANALYSED;
};

// A page picture in memory, rows bytesPerLine apart (padding pixels of a colour
// of their own after each row); every pixel differs from its neighbours, so a
// flipped, shifted or wrongly strided copy shows.
struct TestBitmap {
    explicit TestBitmap(int width, int height, int padding = 0, uint8_t blue = 0);
    WordBitmap View() const;
    QRgb Pixel(int x, int y) const {
        return pixels[static_cast<size_t>(y) * static_cast<size_t>(bytesPerLine / 4) +
                      static_cast<size_t>(x)];
    }

    int width;
    int height;
    int bytesPerLine;
    std::vector<uint32_t> pixels;
};

// A finished document read back.
struct Document {
    explicit Document(const QString& path);

    ZipContents zip;
    Body body;
    QMap<QString, QString> rels;  // word/_rels/document.xml.rels
};

// Loads the library, gives each test its own folder and points the library's
// temporary files into a folder of it, to see that they are cleaned up.
class WordLibrary : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    const WordApi& api() const { return Api(); }
    QString Path(const QString& name) const { return dir_.filePath(name); }
    // The files the library left in its temporary folder.
    QStringList TemporaryLeftovers() const;

    // Through the extended entry point when extra is given.
    void WriteMulti(const MultiRecord& record, const MultiTestExtra* extra = nullptr) const;
    void WriteTemplateTwo(const QString& fileNumber, const QString& sentence,
                          const QString& verdict, const QString& imagePath) const;
    void Close(const QString& path) const;
    // Opens a template-one document with an empty test and a 64 x 64 page
    // picture, which makes its archive larger than 4 KB; left unsaved.
    void WriteOnePageDocument() const;
    // A 24-bit BMP file as the program writes them.
    QString WriteBmp(const QString& name, int width, int height, QColor color) const;

private:
    QTemporaryDir dir_;
    static constexpr std::array<const char*, 3> kTempVariables{"TMPDIR", "TMP", "TEMP"};
    std::array<QByteArray, 3> oldTmpDir_;
};

// Test k (from 0) of a template-one table: each heading with the value under it.
QMap<QString, QString> TableRecord(const Block& table, int k);

}  // namespace ankora::wordlib::test
