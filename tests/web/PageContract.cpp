// The numbers the game and the page agree on, as the game's side names them, in the shape of
// host/web/site/contract.js: contract.mjs compares the two.

#include "host/web/PageContract.h"

#include <cstdio>

int main()
{
    using namespace host::page;
    namespace layout = pageEventLayout;
    std::printf("{\"Frame\": {\"width\": %d, \"height\": %d, \"bytesPerPixel\": %d},\n", frameWidth, frameHeight,
        frameBytesPerPixel);
    std::printf("\"timeOfDayFields\": %d,\n", timeOfDayFields);
    std::printf("\"EventKind\": {\"none\": %d, \"keyDown\": %d, \"anyKey\": %d},\n", NoEvent, KeyDown, AnyKey);
    std::printf("\"TranscriptKind\": {\"line\": %d, \"prompt\": %d, \"typed\": %d},\n", TranscriptLine,
        TranscriptPrompt, TranscriptTyped);
    std::printf("\"Modifier\": {\"shift\": %d, \"ctrl\": %d, \"alt\": %d},\n", ShiftHeld, CtrlHeld, AltHeld);
    std::printf("\"PageEvent\": {\"kind\": %zu, \"codePoint\": %zu, \"modifiers\": %zu, \"key\": %zu, \"code\": %zu, "
                "\"size\": %zu, \"nameSize\": %zu}}\n",
        layout::kind, layout::codePoint, layout::modifiers, layout::key, layout::code, layout::size, nameSize);
}
