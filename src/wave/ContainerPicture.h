#pragma once

#include <QImage>
#include <QSize>

namespace ankora {

class Session;

// The three channel views of a session as the container lays them out in a
// client area of the given size (stacked, or the maximised one alone), painted
// through the views' own painter. The views' sizes in the session become those
// of the picture's layout.
QImage ContainerPicture(Session& session, QSize size);

}  // namespace ankora
