#include "host/Hosts.h"

namespace host {

// Not written yet: the terminal.
std::unique_ptr<console::Host> makeTerminalHost() { return nullptr; }

} // namespace host
