#pragma once

#include <QByteArray>
#include <QIODevice>
#include <algorithm>
#include <cstdint>
#include <cstring>

namespace ankora {

// Buffered little-endian reader over a device. Every read stops at the end of
// the data: a value whose bytes are missing is not delivered and the caller's
// field keeps its value.
class FileCursor {
public:
    FileCursor(QIODevice& device, int64_t size) : device_(device), size_(size) {}

    void Seek(int64_t pos) { pos_ = pos < 0 ? 0 : pos; }
    int64_t Pos() const { return pos_; }

    bool ReadBytes(char* out, int n) {
        for (int i = 0; i < n; ++i) {
            if (!ReadByte(out[i])) return false;
        }
        return true;
    }

    bool ReadByte(char& out) {
        if (pos_ < bufStart_ || pos_ >= bufStart_ + buf_.size()) {
            if (!Fill()) return false;
        }
        out = buf_[static_cast<qsizetype>(pos_ - bufStart_)];
        ++pos_;
        return true;
    }

    bool ReadI32(int32_t& field) {
        char b[4];
        if (!ReadBytes(b, 4)) return false;
        field = static_cast<int32_t>(static_cast<uint32_t>(static_cast<unsigned char>(b[0])) |
                                     static_cast<uint32_t>(static_cast<unsigned char>(b[1])) << 8 |
                                     static_cast<uint32_t>(static_cast<unsigned char>(b[2])) << 16 |
                                     static_cast<uint32_t>(static_cast<unsigned char>(b[3])) << 24);
        return true;
    }

    bool ReadF32(float& field) {
        int32_t bits = 0;
        if (!ReadI32(bits)) return false;
        std::memcpy(&field, &bits, sizeof field);
        return true;
    }

    // Bytes up to (not including) a zero byte; the end of the data or the limit
    // position ends the text as a zero byte would. The zero byte is consumed.
    QByteArray ReadText(int64_t limit) {
        QByteArray text;
        char c = 0;
        while (pos_ < limit && ReadByte(c) && c != 0) text.append(c);
        return text;
    }

private:
    bool Fill() {
        // Never seek past the end: devices complain about it on every call.
        if (pos_ >= size_ || !device_.seek(pos_)) return false;
        buf_ = device_.read(std::min<int64_t>(kChunk, size_ - pos_));
        bufStart_ = pos_;
        return !buf_.isEmpty();
    }

    static constexpr qint64 kChunk = 16384;
    QIODevice& device_;
    int64_t size_ = 0;
    QByteArray buf_;
    int64_t bufStart_ = 0;
    int64_t pos_ = 0;
};

}  // namespace ankora
