#pragma once

#include <QString>
#include <cstdint>

namespace ankora {

// Local midnight of the given day as seconds since the epoch. A day past the end
// of its month rolls into the next month, as the instrument's C runtime does.
// Fails for years before 1900 or after 9999, months outside 1..12, days outside 1..31.
bool LocalMidnight(int32_t year, int32_t month, int32_t day, int64_t& seconds);

// "%Y-%m-%d" of a testDate in local time.
QString FormatTestDate(int64_t seconds);

}  // namespace ankora
