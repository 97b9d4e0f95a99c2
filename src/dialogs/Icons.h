#pragma once

#include <QIcon>

#include "session/Commands.h"

namespace ankora {

// Small drawn icons for the ribbon's large buttons and the file tree.
QIcon GlyphIcon(Glyph glyph);
QIcon FileIcon(bool selected);
QIcon FolderIcon();
QIcon AppIcon();

}  // namespace ankora
