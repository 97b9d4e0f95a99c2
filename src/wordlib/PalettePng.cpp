#include "PalettePng.h"

#include "RunDeflate.h"

#include <zlib.h>

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ankora::wordlib {

namespace {

constexpr size_t kQueue = 4;    // pictures waiting at most, besides those being written
constexpr unsigned kThreads = 4;  // writing at most

void Be32(QByteArray& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void Chunk(QByteArray& out, const char* type, const QByteArray& data) {
    Be32(out, static_cast<uint32_t>(data.size()));
    QByteArray body(type, 4);
    body += data;
    out += body;
    Be32(out, static_cast<uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.constData()),
                                          static_cast<uInt>(body.size()))));
}

constexpr uint32_t kOpaque = 0xFF000000u;

// Colours to palette indices. Pages come in runs, so the last colour found is
// asked first.
class Palette {
public:
    explicit Palette(size_t limit) : limit_(limit) {}
    // -1 once the picture has more colours than the palette may hold.
    int Index(uint32_t rgb) {
        const uint32_t c = rgb | kOpaque;
        if (c == last_) return lastIndex_;
        const auto it = std::find(colours_.begin(), colours_.end(), c);
        if (it != colours_.end()) {
            lastIndex_ = static_cast<int>(it - colours_.begin());
        } else {
            if (colours_.size() == limit_) return -1;
            colours_.push_back(c);
            lastIndex_ = static_cast<int>(colours_.size() - 1);
        }
        last_ = c;
        return lastIndex_;
    }
    uint32_t Last() const { return last_; }  // no pixel's colour before the first
    int LastIndex() const { return lastIndex_; }
    std::vector<uint32_t> Take() { return std::move(colours_); }

private:
    size_t limit_;
    std::vector<uint32_t> colours_;
    uint32_t last_ = 0;
    int lastIndex_ = 0;
};

// The end of the run of colour c (alpha set) from x on, in steps of `step`
// pixels (4 or 8) as far as whole steps go; the rest one pixel at a time
// when step is 4.
template <int step>
int RunEnd(const uint32_t* row, int x, int w, uint32_t c) {
#if defined(__SSE2__)
    const __m128i want = _mm_set1_epi32(static_cast<int>(c));
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(kOpaque));
    const auto same = [&](int at) {
        const __m128i four =
            _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + at)), alpha);
        return _mm_cmpeq_epi32(four, want);
    };
    while (x + step <= w) {
        const int mask = _mm_movemask_epi8(
            step == 8 ? _mm_and_si128(same(x), same(x + 4)) : same(x));
        if (mask != 0xFFFF) return step == 8 ? x : x + __builtin_ctz(~mask & 0xFFFF) / 4;
        x += step;
    }
    if (step == 8) return x;
#else
    if (step == 8) {
        for (; x + 8 <= w; x += 8)
            for (int i = 0; i < 8; ++i)
                if ((row[x + i] | kOpaque) != c) return x;
        return x;
    }
#endif
    while (x < w && (row[x] | kOpaque) == c) ++x;
    return x;
}

// Rows of rowBytes in buffer if it is free, else in a new one.
void Rows(PaletteImage& out, size_t rowBytes, QByteArray& buffer) {
    const auto size = static_cast<qsizetype>(rowBytes * static_cast<size_t>(out.height));
    if (buffer.isDetached() && buffer.capacity() >= size) {
        buffer.resize(size);
        out.scanlines = std::move(buffer);
    } else {
        out.scanlines = QByteArray(size, Qt::Uninitialized);
    }
}

// The Adler-32 checksum PNG's compressed data ends with, summed as the rows are
// written: a run of one byte by formula, other bytes one at a time.
class Adler {
public:
    void Byte(uint8_t b) {
        s1_ += b;
        s2_ += s1_;
        if (++unreduced_ == 4096) Reduce();
    }
    void Run(uint8_t value, uint64_t n) {
        s2_ += n * s1_ + value * (n * (n + 1) / 2 % kBase);
        s1_ += n * value;
        Reduce();
    }
    uint32_t Value() {
        Reduce();
        return static_cast<uint32_t>(s2_ << 16 | s1_);
    }

private:
    static constexpr uint64_t kBase = 65521;
    void Reduce() {
        s1_ %= kBase;
        s2_ %= kBase;
        unreduced_ = 0;
    }
    uint64_t s1_ = 1, s2_ = 0;
    int unreduced_ = 0;
};

// Sixteen colours or fewer: two pixels a byte, written straight into the rows
// PNG compresses. Runs of one colour go eight pixels a step.
bool FourBits(const QImage& image, PaletteImage& out, QByteArray& buffer) {
    const int w = image.width(), h = image.height();
    const size_t rowBytes = 1 + static_cast<size_t>(w + 1) / 2;
    Palette palette(16);
    Adler adler;
    Rows(out, rowBytes, buffer);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        auto* line = reinterpret_cast<uint8_t*>(out.scanlines.data()) + rowBytes * static_cast<size_t>(y);
        line[0] = 0;  // no filter
        adler.Byte(0);
        uint8_t* dst = line + 1;
        int x = 0;
        while (x + 1 < w) {
            const int end = RunEnd<8>(row, x, w, palette.Last());
            if (end > x) {
                const auto both = static_cast<uint8_t>(palette.LastIndex() * 0x11);
                const auto bytes = static_cast<size_t>(end - x) / 2;
                std::memset(dst + x / 2, both, bytes);
                adler.Run(both, bytes);
                x = end;
                continue;
            }
            const int a = palette.Index(row[x]);
            const int b = palette.Index(row[x + 1]);
            if (a < 0 || b < 0) return false;
            dst[x / 2] = static_cast<uint8_t>(a << 4 | b);
            adler.Byte(dst[x / 2]);
            x += 2;
        }
        if (x < w) {
            const int a = palette.Index(row[x]);
            if (a < 0) return false;
            dst[x / 2] = static_cast<uint8_t>(a << 4);
            adler.Byte(dst[x / 2]);
        }
    }
    out.adler = adler.Value();
    out.bits = 4;
    out.colours = palette.Take();
    return true;
}

// Up to 256 colours: a byte a pixel.
bool EightBits(const QImage& image, PaletteImage& out, QByteArray& buffer) {
    const int w = image.width(), h = image.height();
    const size_t rowBytes = 1 + static_cast<size_t>(w);
    Palette palette(256);
    Rows(out, rowBytes, buffer);
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        auto* line = reinterpret_cast<uint8_t*>(out.scanlines.data()) + rowBytes * static_cast<size_t>(y);
        line[0] = 0;
        uint8_t* dst = line + 1;
        int x = 0;
        while (x < w) {
            const int index = palette.Index(row[x]);
            if (index < 0) return false;
            const int end = RunEnd<4>(row, x + 1, w, palette.Last());
            std::memset(dst + x, index, static_cast<size_t>(end - x));
            x = end;
        }
    }
    out.adler = static_cast<uint32_t>(adler32_z(1, reinterpret_cast<const Bytef*>(out.scanlines.constData()),
                                                static_cast<size_t>(out.scanlines.size())));
    out.bits = 8;
    out.colours = palette.Take();
    return true;
}

}  // namespace

PaletteImage ToPalette(const QImage& source, QByteArray buffer) {
    const QImage image =
        source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
            ? source
            : source.convertToFormat(QImage::Format_RGB32);
    PaletteImage out;
    if (image.width() <= 0 || image.height() <= 0) return out;
    out.width = image.width();
    out.height = image.height();
    // Most pictures fit in sixteen colours; the others are read a second time.
    if (FourBits(image, out, buffer)) return out;
    buffer = std::move(out.scanlines);
    if (EightBits(image, out, buffer)) return out;
    return PaletteImage{};
}

QByteArray EncodePng(const PaletteImage& image) {
    if (image.IsNull()) return {};
    const size_t rowBytes = 1 + static_cast<size_t>(image.width * image.bits + 7) / 8;
    const QByteArray packed =
        DeflateRows(reinterpret_cast<const uint8_t*>(image.scanlines.constData()),
                    static_cast<size_t>(image.scanlines.size()), rowBytes, image.adler);

    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    QByteArray header;
    Be32(header, static_cast<uint32_t>(image.width));
    Be32(header, static_cast<uint32_t>(image.height));
    header += static_cast<char>(image.bits);
    header += static_cast<char>(3);  // palette
    header += QByteArray(3, '\0');   // deflate, adaptive filtering, no interlace
    Chunk(png, "IHDR", header);
    QByteArray palette;
    for (const uint32_t c : image.colours) {
        palette += static_cast<char>((c >> 16) & 0xFF);
        palette += static_cast<char>((c >> 8) & 0xFF);
        palette += static_cast<char>(c & 0xFF);
    }
    Chunk(png, "PLTE", palette);
    Chunk(png, "IDAT", packed);
    Chunk(png, "IEND", {});
    return png;
}

QByteArray EncodePng(const QImage& image) {
    const PaletteImage palette = ToPalette(image);
    if (!palette.IsNull()) return EncodePng(palette);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "png");
    writer.setQuality(80);  // a fast zlib level: the zip stores pictures as they are
    return writer.write(image) ? buffer.data() : QByteArray();
}

PictureWriter::PictureWriter() {
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    for (unsigned i = 0; i < std::min(cores, kThreads); ++i) threads_.emplace_back([this] { Run(); });
}

PictureWriter::~PictureWriter() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        jobs_.clear();
    }
    changed_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void PictureWriter::Add(PaletteImage image, QImage full, const QString& path) {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return jobs_.size() < kQueue; });
    jobs_.push_back({std::move(image), std::move(full), path});
    changed_.notify_all();
}

QByteArray PictureWriter::SpareRows() {
    const std::lock_guard<std::mutex> lock(mutex_);
    if (spareRows_.empty()) return {};
    QByteArray rows = std::move(spareRows_.back());
    spareRows_.pop_back();
    return rows;
}

bool PictureWriter::Finish() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [this] { return jobs_.empty() && busy_ == 0; });
    return !failed_;
}

void PictureWriter::Run() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
            ++busy_;
        }
        changed_.notify_all();
        const QByteArray png = job.image.IsNull() ? EncodePng(job.full) : EncodePng(job.image);
        QFile file(job.path);
        const bool ok = !png.isEmpty() && file.open(QIODevice::WriteOnly) &&
                        file.write(png) == png.size() && file.flush();
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            failed_ = failed_ || !ok;
            --busy_;
            if (spareRows_.size() < kQueue + kThreads)
                spareRows_.push_back(std::move(job.image.scanlines));
        }
        changed_.notify_all();
    }
}

}  // namespace ankora::wordlib
