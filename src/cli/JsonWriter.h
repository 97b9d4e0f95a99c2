#pragma once

#include <QByteArray>
#include <QString>
#include <cstdint>
#include <span>

namespace ankora::cli {

// Builds one JSON object on one line. Floats are written with "%.9g" so that a
// single-precision value reads back exactly.
class JsonObject {
public:
    JsonObject& Int(const char* key, int64_t value);
    JsonObject& Float(const char* key, float value);
    JsonObject& Str(const char* key, const QString& value);
    JsonObject& Ints(const char* key, std::span<const int32_t> values);
    JsonObject& Ints16(const char* key, std::span<const int16_t> values);
    JsonObject& Floats(const char* key, std::span<const float> values);
    JsonObject& Strs(const char* key, std::span<const QString> values);
    JsonObject& Raw(const char* key, const QByteArray& json);  // an already formatted value
    QByteArray Line() const { return out_ + "}\n"; }

    static QByteArray Quote(const QString& text);
    static QByteArray Number(float value);

private:
    void Key(const char* key);
    QByteArray out_ = "{";
};

// "[...]" of the given formatted elements.
template <typename Range, typename Fn>
QByteArray JsonArray(const Range& range, Fn format) {
    QByteArray out = "[";
    bool first = true;
    for (const auto& v : range) {
        if (!first) out += ',';
        first = false;
        out += format(v);
    }
    return out + ']';
}

}  // namespace ankora::cli
