// Where the game's stack is kept while the page waits, in the build that Binaryen's Asyncify
// rewrote for browsers without JSPI (host/web/site/game.js): each call between molventarik_run
// and the wait leaves its locals here while the module returns to the page, and takes them back
// when the page calls it again.

#include <cstdint>

namespace {

// The header Asyncify reads: where the next local goes, and where the room ends.
struct SuspensionData {
    std::uint8_t* position;
    std::uint8_t* end;
};

// A whole game, its break and its error report kept at most 380 bytes here: ten times that.
constexpr unsigned roomBytes = 4 * 1024;

SuspensionData data;
alignas(16) std::uint8_t room[roomBytes];

} // namespace

// The header, made empty for a new suspension.
extern "C" __attribute__((export_name("molventarik_suspension"))) SuspensionData* molventarikSuspension()
{
    data.position = room;
    data.end = room + roomBytes;
    return &data;
}
