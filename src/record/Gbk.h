#pragma once

#include <QByteArray>
#include <QString>

namespace ankora {

// The instrument writes texts in GBK (code page 936) whatever the desktop's
// locale. Qt has the codec only when it is built with ICU; without it no
// Chinese text can be read or written correctly, and the program says so.
bool GbkAvailable();
QString GbkMissingMessage();
// Tests pretend the codec is missing.
void SetGbkDisabledForTesting(bool disabled);

// Without the codec, bytes above 0x7F decode as U+FFFD rather than as
// characters of another code page.
QString DecodeGbk(const QByteArray& bytes);

// Encodes text as GBK; characters GBK cannot hold become '?'. The result is cut
// at a character boundary so that it holds at most maxBytes bytes. Without the
// codec a text that is not plain ASCII cannot be encoded: ok becomes false.
QByteArray EncodeGbk(const QString& text, int maxBytes, bool* ok = nullptr);

// Length of the longest prefix of bytes, at most maxBytes, that does not split a
// two-byte GBK character.
int GbkPrefixLength(const QByteArray& bytes, int maxBytes);

}  // namespace ankora
