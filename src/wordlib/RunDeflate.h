#pragma once

#include <QByteArray>
#include <cstddef>
#include <cstdint>

namespace ankora::wordlib {

// The zlib stream of data made of rows of rowBytes bytes, as a PNG's picture
// data is; adler is the data's Adler-32 checksum, which the caller has summed
// while writing the rows. Page pictures are long runs of one colour and rows repeated from the
// row above; zlib looks for every kind of match a byte at a time and spends
// most of an export doing so. This looks only for those two kinds, eight bytes
// a step, and writes them with deflate's fixed codes: about a tenth larger than
// zlib's run-length output and several times faster. Any inflater reads it.
QByteArray DeflateRows(const uint8_t* data, size_t size, size_t rowBytes, uint32_t adler);

}  // namespace ankora::wordlib
