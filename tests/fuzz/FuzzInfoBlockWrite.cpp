// Fuzz target for the project-block writer: a block is put into a fuzzed file
// twice (a new one, then one of another length in its place), and each result
// is read back. Whatever offset 0 holds, the header and the samples keep every
// byte (offset 0 aside), the samples read the same (a short file is filled up
// with zeros), and the block reads back as written. A violation aborts, which
// libFuzzer and the replay report.
#include <QBuffer>
#include <QByteArray>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "record/InfoBlockWriter.h"
#include "record/MgLayout.h"
#include "record/TestFile.h"

namespace {

using namespace ankora;

void Check(bool ok, const char* what) {
    if (ok) return;
    std::fprintf(stderr, "block writer: %s\n", what);
    std::abort();
}

InfoBlock MakeBlock(int textBytes, int tag) {
    InfoBlock b;
    b.boltType = tag % 6;
    b.designDiameterMm = 25.0f + static_cast<float>(tag);
    b.designLength = 3.5f;
    b.testDiameterMm = 24.0f;
    for (int i = 0; i < kInfoTexts; ++i)
        b.info[static_cast<size_t>(i)] =
            QString(textBytes, QLatin1Char(static_cast<char>('a' + (i + tag) % 26)));
    b.rockGrade = (tag + 1) % 6;
    return b;
}

bool Read(TestFile& file, QByteArray bytes) {
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    return static_cast<bool>(file.ReadDevice(buffer, bytes.size()));
}

int32_t PutAndCheck(const QByteArray& before, const InfoBlock& block, QByteArray& after) {
    after = before;
    int32_t pos = 0;
    Check(PlaceInfoBlock(after, EncodeInfoBlock(block), pos), "refused a small file");
    Check(mg::NamesInfoBlock(pos), "placed the block over the header or the samples");
    Check(after.size() >= before.size(), "shortened the file");
    const qsizetype kept = std::min<qsizetype>(before.size(), mg::kCompleteFileSize);
    for (qsizetype i = 4; i < kept; ++i)
        Check(after[i] == before[i], "changed a header or sample byte");
    for (qsizetype i = std::max<qsizetype>(before.size(), 4); i < mg::kCompleteFileSize; ++i)
        Check(after[i] == '\0', "padded a short file with other than zero bytes");

    // Fresh records: a file with a bad date leaves its samples unread.
    const auto oldFile = std::make_unique<TestFile>(), nowFile = std::make_unique<TestFile>();
    TestFile& old = *oldFile;
    TestFile& now = *nowFile;
    if (!before.isEmpty()) Read(old, before);
    const bool samplesRead = Read(now, after);  // a bad date stops before them
    Check(now.data.infoBlockPos == pos, "offset 0 does not name the block");
    // A sample cut in half by the end of a short file becomes whole: its
    // missing byte is one of the zeros that now fill the file up to the block.
    if (samplesRead && before.size() % 2 == 1 && before.size() > mg::kHeaderSize &&
        before.size() < mg::kCompleteFileSize) {
        const qsizetype at = before.size() - 1 - mg::kHeaderSize;
        old.data.rawSamples[static_cast<size_t>(at / mg::kChannelBytes)]
                           [static_cast<size_t>(at % mg::kChannelBytes / 2)] =
            static_cast<int16_t>(static_cast<unsigned char>(before[before.size() - 1]));
    }
    for (int ch = 0; ch < kChannels; ++ch)
        Check(old.data.rawSamples[static_cast<size_t>(ch)] ==
                  now.data.rawSamples[static_cast<size_t>(ch)],
              "the samples read differently");
    Check(now.data.infoValid == 1, "the block does not read back");
    Check(now.data.boltType == block.boltType && now.data.rockGrade == block.rockGrade &&
              now.data.designDiameterMm == block.designDiameterMm &&
              now.designLength == block.designLength,
          "the block's numbers read back wrong");
    Check(now.info == block.info, "the block's texts read back wrong");
    return pos;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // Text lengths from the input's size: blocks shorter and longer than the
    // one a file may already hold, up to the 511-byte cut.
    const int first = static_cast<int>(size % 57) * 9;
    const int second = static_cast<int>((size / 61) % 7) * 80;
    QByteArray once, twice;
    const int32_t at = PutAndCheck(file, MakeBlock(first, 1), once);
    Check(PutAndCheck(once, MakeBlock(second, 2), twice) == at,
          "the second block did not go in place of the first");
    return 0;
}

#ifndef ANKORA_LIBFUZZER
#include "FuzzMain.h"
int main(int argc, char** argv) { return ReplayMain(argc, argv); }
#endif
