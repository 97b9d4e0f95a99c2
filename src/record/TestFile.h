#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

#include "record/TestRecord.h"

class QIODevice;

namespace ankora {

// A .mg file in memory: the record plus the project information the report
// edits. Its reader is TestFileReader.cpp.
class TestFile {
public:
    enum class ReadStatus { Ok, CannotOpen, BadDate };
    struct ReadResult {
        ReadStatus status = ReadStatus::Ok;
        QString message;  // readable reason when status is not Ok
        // What a file that could be read lacks: a sample count of 0, samples or
        // a project block cut short. Empty for a whole file.
        QStringList missing;
        explicit operator bool() const { return status == ReadStatus::Ok; }
    };

    TestRecord data;
    std::array<QString, kInfoTexts> info{};
    float designLength = 0.0f;

    // Reads the file at path into this value. Fields the file does not reach keep
    // their values (the project block excepted: what a block present in the file
    // does not hold reads as empty).
    ReadResult Read(const QString& path);
    // The same from an open device of the given size (more than 0).
    ReadResult ReadDevice(QIODevice& device, int64_t size);
};

}  // namespace ankora
