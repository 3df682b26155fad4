// Writes the page's side of host/web/PageContract.h as the JavaScript module contract.js, at
// build time: the page's scripts can name only what the game's header holds, with its numbers.
// Usage: contract-module OUTPUT

#include "host/web/ModuleFile.h"
#include "host/web/PageContract.h"

#include <string>

namespace {

using namespace host::page;

std::string frozen(const std::string& fields) { return "Object.freeze({ " + fields + " })"; }

std::string field(const char* name, long long value) { return std::string(name) + ": " + std::to_string(value); }

std::string module()
{
    namespace layout = pageEventLayout;
    std::string text = "// Made at build time from host/web/PageContract.h, which says what each number is: what the\n"
                       "// page and game.wasm agree on besides the names of the functions.\n\n";
    const auto constant = [&text](const char* name, const std::string& value) {
        text += "export const " + std::string(name) + " = " + value + ";\n";
    };
    constant("Frame",
        frozen(field("width", frameWidth) + ", " + field("height", frameHeight) + ", "
            + field("bytesPerPixel", frameBytesPerPixel)));
    constant("timeOfDayFields", std::to_string(timeOfDayFields));
    constant("replayRoomBytes", std::to_string(replayRoomBytes));
    constant("EventKind", frozen(field("none", NoEvent) + ", " + field("keyDown", KeyDown) + ", " + field("anyKey", AnyKey)));
    constant("TranscriptKind",
        frozen(field("line", TranscriptLine) + ", " + field("prompt", TranscriptPrompt) + ", "
            + field("typed", TranscriptTyped)));
    constant("Modifier", frozen(field("shift", ShiftHeld) + ", " + field("ctrl", CtrlHeld) + ", " + field("alt", AltHeld)));
    constant("PageEvent",
        frozen(field("kind", layout::kind) + ", " + field("codePoint", layout::codePoint) + ", "
            + field("modifiers", layout::modifiers) + ", " + field("key", layout::key) + ", "
            + field("code", layout::code) + ", " + field("size", layout::size) + ", " + field("nameSize", nameSize)));
    return text;
}

} // namespace

int main(int argc, char** argv) { return host::writeModuleFile(argc, argv, module()); }
