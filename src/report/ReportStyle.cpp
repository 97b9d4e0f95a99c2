#include "report/ReportStyle.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>

namespace ankora {

int ReportLineWidth(const QPainter& p) {
    const QPaintDevice* device = p.device();
    if (!device) return 1;
    // About 0.2 mm whatever the resolution: a thousandth of an A4 page's width.
    return std::max(1, device->width() / 1000);
}

}  // namespace ankora
