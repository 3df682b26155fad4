#include "host/Hosts.h"

namespace host {

// Not written yet: redirected streams.
std::unique_ptr<console::Host> makeStreamHost() { return nullptr; }

} // namespace host
