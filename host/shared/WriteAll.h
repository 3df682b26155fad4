#pragma once

#include <cstddef>
#include <string_view>

namespace host {

// Writes all of `bytes` to the descriptor, going on after a signal and waiting while a
// non-blocking descriptor is full; gives up on any other error. Safe in a signal handler.
void writeAll(int descriptor, const char* bytes, std::size_t length);
inline void writeAll(int descriptor, std::string_view bytes) { writeAll(descriptor, bytes.data(), bytes.size()); }

} // namespace host
