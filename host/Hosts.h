#pragma once

// The real hosts, each a library of its own. Each factory returns nothing when its host cannot
// run here (no display, no terminal), so that main can fall back to the next. The window and the
// terminal host can be left out of a build; their libraries then are not there to link.

#include "console/Host.h"

#include <memory>

namespace host {

std::unique_ptr<console::Host> makeWindowHost();
std::unique_ptr<console::Host> makeTerminalHost();
std::unique_ptr<console::Host> makeStreamHost();

} // namespace host
