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
    // height rows as PNG compresses them: a filter byte (0, none), then
    // ceil(width * bits / 8) bytes of pixels
    QByteArray scanlines;
    uint32_t adler = 1;  // their Adler-32 checksum
    bool IsNull() const { return bits == 0; }
};
// buffer, when no one else holds it, is written over instead of a new one.
PaletteImage ToPalette(const QImage& rgb32, QByteArray buffer = {});

// The PNG file of a palette picture, its rows compressed by DeflateRows.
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
    // The rows of a picture already written, for ToPalette to fill again:
    // buffers this large cost more to get from the system than to fill.
    QByteArray SpareRows();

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
    std::vector<QByteArray> spareRows_;
    int busy_ = 0;
    bool stopping_ = false;
    bool failed_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace ankora::wordlib
