// Where the simulator's clock starts: it never reads the wall clock, so a run plays the same
// whenever it is played. It starts at the stored time of last play (or a fixed day when none can
// be read) plus the absence `--away` asks for.
#pragma once

#include "engine/settings/SettingsStore.h"

#include <cstdint>

namespace sim {

/// The clock's start, ms since 1970 UTC, for a run on `store` (none: nothing stored) that was
/// away `awaySeconds`.
std::int64_t SimClockStart(const eng::SettingsStore* store, double awaySeconds);

} // namespace sim
