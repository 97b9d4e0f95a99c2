#include "RunDeflate.h"

#include <algorithm>
#include <array>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace ankora::wordlib {

namespace {

constexpr int kMaxMatch = 258;
constexpr size_t kWindow = 32768;

// Deflate sends Huffman codes from their highest bit on, into a stream filled
// from the lowest bit of each byte.
constexpr uint32_t Reversed(uint32_t code, int bits) {
    uint32_t r = 0;
    for (int i = 0; i < bits; ++i) r = (r << 1) | ((code >> i) & 1u);
    return r;
}

struct Code {
    uint16_t bits = 0;
    uint8_t count = 0;
};

// The fixed literal/length code (RFC 1951, 3.2.6).
constexpr std::array<Code, 288> FixedCodes() {
    std::array<Code, 288> codes{};
    for (uint32_t v = 0; v < 288; ++v) {
        uint32_t code = 0;
        int count = 0;
        if (v < 144) {
            code = 0x30 + v, count = 8;
        } else if (v < 256) {
            code = 0x190 + v - 144, count = 9;
        } else if (v < 280) {
            code = v - 256, count = 7;
        } else {
            code = 0xC0 + v - 280, count = 8;
        }
        codes[v] = {static_cast<uint16_t>(Reversed(code, count)), static_cast<uint8_t>(count)};
    }
    return codes;
}
constexpr std::array<Code, 288> kFixed = FixedCodes();

constexpr std::array<int, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10,  11,  13,
                                             15, 17, 19, 23, 27, 31, 35, 43,  51,  59,
                                             67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<int, 30> kDistanceBase = {
    1,   2,   3,   4,   5,   7,    9,    13,   17,   25,   33,   49,   65,    97,    129,
    193, 257, 385, 513, 769, 1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};

// A match length's symbol, by length.
constexpr std::array<uint8_t, kMaxMatch + 1> LengthSymbols() {
    std::array<uint8_t, kMaxMatch + 1> symbols{};
    for (int length = 3; length <= kMaxMatch; ++length) {
        int s = 28;
        while (kLengthBase[static_cast<size_t>(s)] > length) --s;
        symbols[static_cast<size_t>(length)] = static_cast<uint8_t>(s);
    }
    return symbols;
}
constexpr std::array<uint8_t, kMaxMatch + 1> kLengthSymbol = LengthSymbols();

class BitSink {
public:
    explicit BitSink(uint8_t* out) : out_(out) {}
    void Put(uint32_t bits, int count) {
        pending_ |= static_cast<uint64_t>(bits) << filled_;
        filled_ += count;
        if (filled_ >= 32) {
            for (int i = 0; i < 4; ++i, pending_ >>= 8) *out_++ = static_cast<uint8_t>(pending_);
            filled_ -= 32;
        }
    }
    void Put(Code code) { Put(code.bits, code.count); }
    uint8_t* End() {
        for (; filled_ > 0; filled_ -= 8, pending_ >>= 8) *out_++ = static_cast<uint8_t>(pending_);
        return out_;
    }

private:
    uint8_t* out_;
    uint64_t pending_ = 0;
    int filled_ = 0;
};

// A distance's code and extra bits, worked out once for each of the two used.
struct Distance {
    Code code, extra;
    explicit Distance(size_t distance) {
        int s = 29;
        while (static_cast<size_t>(kDistanceBase[static_cast<size_t>(s)]) > distance) --s;
        const int extraBits = s < 4 ? 0 : (s - 2) / 2;
        code = {static_cast<uint16_t>(Reversed(static_cast<uint32_t>(s), 5)), 5};
        extra = {static_cast<uint16_t>(distance - static_cast<size_t>(kDistanceBase[static_cast<size_t>(s)])),
                 static_cast<uint8_t>(extraBits)};
    }
};

void PutMatch(BitSink& sink, int length, const Distance& distance) {
    const size_t s = kLengthSymbol[static_cast<size_t>(length)];
    sink.Put(kFixed[257 + s]);
    if (kLengthExtra[s] > 0)
        sink.Put(static_cast<uint32_t>(length - kLengthBase[s]), kLengthExtra[s]);
    sink.Put(distance.code);
    if (distance.extra.count > 0) sink.Put(distance.extra);
}

// How many of the first max bytes of a and b agree.
int Agreeing(const uint8_t* a, const uint8_t* b, int max) {
    int i = 0;
#if defined(__SSE2__)
    for (; i + 16 <= max; i += 16) {
        const __m128i x = _mm_loadu_si128(reinterpret_cast<const __m128i*>(a + i));
        const __m128i y = _mm_loadu_si128(reinterpret_cast<const __m128i*>(b + i));
        const int same = _mm_movemask_epi8(_mm_cmpeq_epi8(x, y));
        if (same != 0xFFFF) return i + __builtin_ctz(~same & 0xFFFF);
    }
#endif
    for (; i + 8 <= max; i += 8) {
        uint64_t x, y;
        std::memcpy(&x, a + i, 8);
        std::memcpy(&y, b + i, 8);
        if (x != y) return i + __builtin_ctzll(x ^ y) / 8;
    }
    while (i < max && a[i] == b[i]) ++i;
    return i;
}

}  // namespace

QByteArray DeflateRows(const uint8_t* data, size_t size, size_t rowBytes, uint32_t adler) {
    // Literals take at most nine bits and matches less a byte.
    QByteArray out(static_cast<qsizetype>(size + size / 8 + 64), Qt::Uninitialized);
    auto* begin = reinterpret_cast<uint8_t*>(out.data());
    begin[0] = 0x78;  // deflate, 32 KB window
    begin[1] = 0x01;  // fastest
    BitSink sink(begin + 2);
    sink.Put(1, 1);  // the last block,
    sink.Put(1, 2);  // with fixed codes
    const Distance left(1), above(std::clamp<size_t>(rowBytes, 1, kWindow));
    const bool useAbove = rowBytes >= 1 && rowBytes <= kWindow;
    size_t i = 0;
    while (i < size) {
        const int max = static_cast<int>(std::min<size_t>(kMaxMatch, size - i));
        const int run = i > 0 ? Agreeing(data + i, data + i - 1, max) : 0;
        const int up = useAbove && run < max && i >= rowBytes
                           ? Agreeing(data + i, data + i - rowBytes, max)
                           : 0;
        if (run >= 3 && run >= up) {
            PutMatch(sink, run, left);
            i += static_cast<size_t>(run);
        } else if (up >= 3) {
            PutMatch(sink, up, above);
            i += static_cast<size_t>(up);
        } else {
            sink.Put(kFixed[data[i]]);
            ++i;
        }
    }
    sink.Put(kFixed[256]);  // end of block
    uint8_t* end = sink.End();
    for (int shift = 24; shift >= 0; shift -= 8) *end++ = static_cast<uint8_t>(adler >> shift);
    out.resize(end - begin);
    return out;
}

}  // namespace ankora::wordlib
