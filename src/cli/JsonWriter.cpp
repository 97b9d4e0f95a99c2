#include "cli/JsonWriter.h"

#include <cmath>
#include <cstdio>

namespace ankora::cli {

QByteArray JsonObject::Quote(const QString& text) {
    QByteArray out = "\"";
    for (const char c : text.toUtf8()) {
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (u < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", u);
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    return out + '"';
}

QByteArray JsonObject::Number(float value) {
    // JSON has no NaN or infinity; a file may hold any bit pattern in a float.
    if (!std::isfinite(value)) return "null";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(value));
    return buf;
}

void JsonObject::Key(const char* key) {
    if (out_.size() > 1) out_ += ',';
    out_ += Quote(QString::fromUtf8(key));
    out_ += ':';
}

JsonObject& JsonObject::Int(const char* key, int64_t value) {
    Key(key);
    out_ += QByteArray::number(static_cast<qlonglong>(value));
    return *this;
}

JsonObject& JsonObject::Float(const char* key, float value) {
    Key(key);
    out_ += Number(value);
    return *this;
}

JsonObject& JsonObject::Str(const char* key, const QString& value) {
    Key(key);
    out_ += Quote(value);
    return *this;
}

JsonObject& JsonObject::Ints(const char* key, std::span<const int32_t> values) {
    return Raw(key, JsonArray(values, [](int32_t v) { return QByteArray::number(v); }));
}

JsonObject& JsonObject::Ints16(const char* key, std::span<const int16_t> values) {
    return Raw(key, JsonArray(values, [](int16_t v) { return QByteArray::number(v); }));
}

JsonObject& JsonObject::Floats(const char* key, std::span<const float> values) {
    return Raw(key, JsonArray(values, [](float v) { return Number(v); }));
}

JsonObject& JsonObject::Strs(const char* key, std::span<const QString> values) {
    return Raw(key, JsonArray(values, [](const QString& v) { return Quote(v); }));
}

JsonObject& JsonObject::Raw(const char* key, const QByteArray& json) {
    Key(key);
    out_ += json;
    return *this;
}

}  // namespace ankora::cli
