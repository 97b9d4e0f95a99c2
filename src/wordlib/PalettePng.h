#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>

namespace ankora::wordlib {

// A page picture in as few colours as it has: the report's pictures are drawn
// in black, white and a handful of greys and marker colours, so four bits a
// pixel hold them, at a quarter of the bytes to compress. Null when the
// picture has more than 256 colours.
struct PaletteImage {
    int width = 0, height = 0;
    int bits = 0;  // 4 or 8
    std::vector<uint32_t> colours;
    QByteArray rows;  // height rows of ceil(width * bits / 8) bytes
    bool IsNull() const { return bits == 0; }
};
PaletteImage ToPalette(const QImage& rgb32);

// The PNG file of a palette picture: rows unfiltered, compressed with zlib's
// run-length strategy, which is fast on pages that are mostly white.
QByteArray EncodePng(const PaletteImage& image);
// Any picture: as a palette PNG when it can be, else through Qt's PNG writer.
QByteArray EncodePng(const QImage& image);

// Writes pictures to files on threads of their own while the caller draws the
// next ones; at most a few wait at a time, so memory stays flat.
class PictureWriter {
public:
    PictureWriter();
    ~PictureWriter();
    PictureWriter(const PictureWriter&) = delete;
    PictureWriter& operator=(const PictureWriter&) = delete;

    // Takes a picture already reduced to its colours (or a full one) to path.
    void Add(PaletteImage image, QImage full, const QString& path);
    // Waits for every picture; false when any could not be written.
    bool Finish();

private:
    struct Job {
        PaletteImage image;
        QImage full;
        QString path;
    };
    void Run();

    std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<Job> jobs_;
    int busy_ = 0;
    bool stopping_ = false;
    bool failed_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace ankora::wordlib
