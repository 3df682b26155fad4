#pragma once

#include "console/Host.h"

namespace host {

// The system's clocks, as the interactive hosts hand them to the console.
console::Nanoseconds monotonicNow();
console::TimeOfDay localTimeOfDay();

} // namespace host
