#include "PalettePng.h"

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

constexpr size_t kQueue = 4;  // pictures waiting at most, besides those being written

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

// The end of the run of colour c (alpha set) from x on: four pixels a step.
int RunEnd(const uint32_t* row, int x, int w, uint32_t c) {
#if defined(__SSE2__)
    const __m128i want = _mm_set1_epi32(static_cast<int>(c));
    const __m128i alpha = _mm_set1_epi32(static_cast<int>(0xFF000000u));
    while (x + 4 <= w) {
        const __m128i four =
            _mm_or_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x)), alpha);
        const int same = _mm_movemask_epi8(_mm_cmpeq_epi32(four, want));
        if (same != 0xFFFF) return x + __builtin_ctz(~same & 0xFFFF) / 4;
        x += 4;
    }
#endif
    while (x < w && (row[x] | 0xFF000000u) == c) ++x;
    return x;
}

}  // namespace

PaletteImage ToPalette(const QImage& source) {
    const QImage image =
        source.format() == QImage::Format_RGB32 || source.format() == QImage::Format_ARGB32
            ? source
            : source.convertToFormat(QImage::Format_RGB32);
    PaletteImage out;
    const int w = image.width(), h = image.height();
    if (w <= 0 || h <= 0) return out;
    std::vector<uint32_t> colours;
    // Eight bits a pixel first; packed to four at the end when the colours allow.
    QByteArray index(static_cast<qsizetype>(w) * h, Qt::Uninitialized);
    uint32_t last = 0;
    uint8_t lastIndex = 0;
    bool haveLast = false;
    for (int y = 0; y < h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(image.constScanLine(y));
        auto* dst = reinterpret_cast<uint8_t*>(index.data()) + static_cast<size_t>(y) * w;
        int x = 0;
        while (x < w) {
            const uint32_t c = row[x] | 0xFF000000u;
            if (!haveLast || c != last) {
                const auto it = std::find(colours.begin(), colours.end(), c);
                if (it == colours.end()) {
                    if (colours.size() == 256) return PaletteImage{};
                    colours.push_back(c);
                    lastIndex = static_cast<uint8_t>(colours.size() - 1);
                } else {
                    lastIndex = static_cast<uint8_t>(it - colours.begin());
                }
                last = c;
                haveLast = true;
            }
            // Pages are mostly long runs of one colour.
            const int end = RunEnd(row, x + 1, w, last);
            std::memset(dst + x, lastIndex, static_cast<size_t>(end - x));
            x = end;
        }
    }
    out.width = w;
    out.height = h;
    out.bits = colours.size() <= 16 ? 4 : 8;
    out.colours = std::move(colours);
    if (out.bits == 8) {
        out.rows = std::move(index);
        return out;
    }
    const int stride = (w + 1) / 2;
    out.rows = QByteArray(static_cast<qsizetype>(stride) * h, '\0');
    for (int y = 0; y < h; ++y) {
        const auto* src =
            reinterpret_cast<const uint8_t*>(index.constData()) + static_cast<size_t>(y) * w;
        auto* dst = reinterpret_cast<uint8_t*>(out.rows.data()) + static_cast<size_t>(y) * stride;
        int x = 0;
#if defined(__SSE2__)
        // Thirty-two pixels to sixteen bytes a step: each even pixel in the high nibble.
        const __m128i low = _mm_set1_epi16(0x00FF);
        const auto pack = [&](int at) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + at));
            const __m128i even = _mm_slli_epi16(_mm_and_si128(v, low), 4);
            return _mm_or_si128(even, _mm_srli_epi16(v, 8));
        };
        for (; x + 32 <= w; x += 32)
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + x / 2),
                             _mm_packus_epi16(pack(x), pack(x + 16)));
#endif
        for (; x + 1 < w; x += 2) dst[x / 2] = static_cast<uint8_t>(src[x] << 4 | src[x + 1]);
        if (w % 2) dst[w / 2] = static_cast<uint8_t>(src[w - 1] << 4);
    }
    return out;
}

QByteArray EncodePng(const PaletteImage& image) {
    if (image.IsNull()) return {};
    const int stride = (image.width * image.bits + 7) / 8;
    // Every row with filter type 0 in front, deflated in one go.
    QByteArray raw(static_cast<qsizetype>(stride + 1) * image.height, '\0');
    for (int y = 0; y < image.height; ++y)
        std::copy_n(image.rows.constData() + static_cast<qsizetype>(y) * stride, stride,
                    raw.data() + static_cast<qsizetype>(y) * (stride + 1) + 1);
    z_stream z{};
    if (deflateInit2(&z, 1, Z_DEFLATED, 15, 8, Z_RLE) != Z_OK) return {};
    QByteArray packed(static_cast<qsizetype>(deflateBound(&z, static_cast<uLong>(raw.size()))),
                      '\0');
    z.next_in = reinterpret_cast<Bytef*>(raw.data());
    z.avail_in = static_cast<uInt>(raw.size());
    z.next_out = reinterpret_cast<Bytef*>(packed.data());
    z.avail_out = static_cast<uInt>(packed.size());
    const int status = deflate(&z, Z_FINISH);
    packed.resize(static_cast<qsizetype>(z.total_out));
    deflateEnd(&z);
    if (status != Z_STREAM_END) return {};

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
    for (unsigned i = 0; i < std::min(cores, 4u); ++i) threads_.emplace_back([this] { Run(); });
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
        }
        changed_.notify_all();
    }
}

}  // namespace ankora::wordlib
