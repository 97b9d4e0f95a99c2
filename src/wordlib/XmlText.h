#pragma once

#include <QString>

#include "WordLibraryApi.h"

namespace ankora::wordlib {

// The caller's zero-terminated UTF-16 text; a null pointer reads as empty.
QString FromWl(const WlChar* text);

// The text without the characters XML 1.0 cannot carry (control characters other
// than tab and newline, unpaired surrogates, U+FFFE and U+FFFF): one stray byte
// from an instrument file must not make the whole document unreadable.
QString CleanXmlText(const QString& text);

}  // namespace ankora::wordlib
