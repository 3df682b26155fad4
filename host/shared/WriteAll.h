#pragma once

#include <cstddef>
#include <string_view>

namespace host {

// Writes all of `bytes` to the descriptor, going on after a signal and waiting while a
// non-blocking descriptor is full; gives up on any other error, false with errno saying which.
// Safe in a signal handler.
bool writeAll(int descriptor, const char* bytes, std::size_t length);
inline bool writeAll(int descriptor, std::string_view bytes) { return writeAll(descriptor, bytes.data(), bytes.size()); }

// Says on standard error that the game's output could not be written, and why.
void reportFailedOutput(int error);

} // namespace host
