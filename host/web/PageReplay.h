#pragma once

// The replays in the page. A game is either a replay that the page was handed in its address,
// played back as the native program plays a file, or a game of the player's own, recorded into
// memory as the native program records into a file, for the page to offer as a link once it
// has ended. The page reaches both through the module's exports (host/web/WebExports.h); each
// game is a new instance, so that what they hold is that game's.

#include "console/Host.h"

#include <memory>

namespace host {

// What the runtime is given: `host` with the replay that was handed over, or else the
// recording, in between.
std::unique_ptr<console::Host> replayInBetween(console::Host& host);

} // namespace host
