#pragma once

#include <QByteArray>
#include <QString>

namespace ankora {

// The instrument writes texts in GBK (code page 936) whatever the desktop's locale.
QString DecodeGbk(const QByteArray& bytes);

// Encodes text as GBK; characters GBK cannot hold become '?'. The result is cut
// at a character boundary so that it holds at most maxBytes bytes.
QByteArray EncodeGbk(const QString& text, int maxBytes);

// Length of the longest prefix of bytes, at most maxBytes, that does not split a
// two-byte GBK character.
int GbkPrefixLength(const QByteArray& bytes, int maxBytes);

}  // namespace ankora
