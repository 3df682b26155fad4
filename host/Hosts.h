#pragma once

// The real hosts, one file pair each. Each factory returns nothing when its host cannot run
// here (no display, no terminal), so that main can fall back to the next.

#include "console/Host.h"

#include <memory>

namespace host {

std::unique_ptr<console::Host> makeWindowHost();
std::unique_ptr<console::Host> makeTerminalHost();
std::unique_ptr<console::Host> makeStreamHost();

} // namespace host
