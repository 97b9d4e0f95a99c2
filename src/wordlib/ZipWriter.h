#pragma once

#include <zip.h>

#include <QByteArray>
#include <QString>
#include <memory>
#include <string>
#include <vector>

namespace ankora::wordlib {

// A file name as libzip takes it: the system's encoding on Linux; UTF-8 on
// Windows, long paths in their \\?\ form.
QByteArray ZipFileName(const QString& path);

#ifdef _WIN32
// A path as the Windows API takes it: absolute, backslashes, and past MAX_PATH
// in its \\?\ form (the library links Qt only, not the program's file helpers).
std::wstring WindowsPath(const QString& path);
#endif

// A new zip archive. libzip reads the added entries only in Close(), so file
// entries cost no memory until then and one picture at a time during it.
class ZipWriter {
public:
    // Creates the archive at path, which must not exist yet.
    explicit ZipWriter(const QString& path);

    bool IsOpen() const { return zip_ != nullptr; }
    // A deflated entry from bytes held until Close().
    bool AddBytes(const QString& name, const QByteArray& bytes);
    // An entry from the file at filePath, stored as it is or deflated.
    bool AddFile(const QString& name, const QString& filePath, bool store);
    // Writes the archive; on failure nothing is left at the path.
    bool Close();

private:
    struct Discard {
        void operator()(zip_t* zip) const { zip_discard(zip); }
    };

    bool Add(const QString& name, zip_source_t* source, bool store);

    std::unique_ptr<zip_t, Discard> zip_;
    std::vector<QByteArray> buffers_;
};

}  // namespace ankora::wordlib
