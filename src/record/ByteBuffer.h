#pragma once

#include <QByteArray>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ankora {

// Little-endian stores into a file image held in memory; the image grows with
// zero bytes when a store reaches past its end.
inline void PutI32(QByteArray& image, int64_t offset, int32_t value) {
    if (image.size() < offset + 4) image.resize(static_cast<qsizetype>(offset + 4), '\0');
    const auto u = static_cast<uint32_t>(value);
    for (int i = 0; i < 4; ++i)
        image[static_cast<qsizetype>(offset + i)] = static_cast<char>((u >> (8 * i)) & 0xFF);
}

inline void PutF32(QByteArray& image, int64_t offset, float value) {
    int32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    PutI32(image, offset, bits);
}

inline int32_t GetI32(const QByteArray& image, int64_t offset) {
    if (offset < 0 || image.size() < offset + 4) return 0;
    uint32_t u = 0;
    for (int i = 0; i < 4; ++i)
        u |= static_cast<uint32_t>(
                 static_cast<unsigned char>(image[static_cast<qsizetype>(offset + i)]))
             << (8 * i);
    return static_cast<int32_t>(u);
}

inline void PutI16(QByteArray& image, int64_t offset, int16_t value) {
    if (image.size() < offset + 2) image.resize(static_cast<qsizetype>(offset + 2), '\0');
    const auto u = static_cast<uint16_t>(value);
    image[static_cast<qsizetype>(offset)] = static_cast<char>(u & 0xFF);
    image[static_cast<qsizetype>(offset + 1)] = static_cast<char>(u >> 8);
}

// count 16-bit values from offset; the values the image does not reach read as 0.
inline void GetI16s(const QByteArray& image, int64_t offset, int16_t* out, int count) {
    const int64_t have =
        offset < 0 ? 0 : std::clamp<int64_t>((image.size() - offset) / 2, 0, count);
    for (int64_t k = 0; k < have; ++k) {
        const auto at = static_cast<qsizetype>(offset + 2 * k);
        out[k] = static_cast<int16_t>(
            static_cast<uint16_t>(static_cast<unsigned char>(image[at]) |
                                  static_cast<unsigned char>(image[at + 1]) << 8));
    }
    std::fill(out + have, out + count, int16_t{0});
}

}  // namespace ankora
