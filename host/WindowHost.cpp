#include "host/Hosts.h"

namespace host {

// Not written yet: the SDL2 window.
std::unique_ptr<console::Host> makeWindowHost() { return nullptr; }

} // namespace host
