#pragma once

#include <QIcon>

namespace ankora {

// Small drawn icons for the ribbon's large buttons and the file tree.
QIcon CommandIcon(int id);
QIcon FileIcon(bool selected);
QIcon FolderIcon();
QIcon AppIcon();

}  // namespace ankora
