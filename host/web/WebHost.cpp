#include "host/web/WebHost.h"

#include "console/Palette.h"
#include "console/Screen.h"
#include "console/ScreenText.h"
#include "host/web/WebExports.h"
#include "host/web/WebImports.h"
#include "host/web/WebKeys.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace host {

namespace {

constexpr double nanosecondsPerMillisecond = 1'000'000;

// The page reads the frame by its own sizes while m_frame is allocated by the console's. If they
// differed, it would read past the buffer or show skewed rows.
static_assert(page::frameWidth == console::screenWidth && page::frameHeight == console::screenHeight);
static_assert(page::frameBytesPerPixel == sizeof(std::uint32_t));

// What the page's clipboard button copies: the screen the player sees.
const console::Screen* presented = nullptr;

// A field without a NUL gives all its 32 bytes, since substr accepts npos as a length. The view
// points into the event and lasts only until the next event overwrites it.
std::string_view nameIn(const char (&field)[page::nameSize])
{
    std::string_view name(field, sizeof field);
    return name.substr(0, name.find('\0'));
}

void deliver(const page::PageEvent& event, console::HostEvents& events)
{
    if (event.kind == page::AnyKey)
        return events.push_back(console::InputEvent::modifierPress());
    PageKey key;
    key.key = nameIn(event.key);
    key.code = nameIn(event.code);
    key.text = static_cast<char32_t>(event.codePoint);
    key.shift = (event.modifiers & page::ShiftHeld) != 0;
    key.ctrl = (event.modifiers & page::CtrlHeld) != 0;
    key.alt = (event.modifiers & page::AltHeld) != 0;
    deliverPageKey(key, events);
}

} // namespace

WebHost::WebHost()
    : m_frame(console::screenWidth * console::screenHeight, 0)
{
    for (std::size_t colour = 0; colour < m_colours.size(); ++colour) {
        const console::Rgb rgb = console::defaultPalette[colour];
        // WebAssembly is little-endian, so red belongs in the lowest byte: red AA, green 55, blue
        // 00 becomes 0xFF0055AA, which lies in memory as AA 55 00 FF.
        m_colours[colour] = 0xFF000000u | static_cast<std::uint32_t>(rgb.blue) << 16
            | static_cast<std::uint32_t>(rgb.green) << 8 | rgb.red;
    }
}

void WebHost::enterGraphicsMode() { page::enterGraphicsMode(); }

void WebHost::present(const console::Screen& screen)
{
    presented = &screen;
    const console::Screen::Pixels& pixels = screen.pixels();
    std::transform(pixels.begin(), pixels.end(), m_frame.begin(),
        [this](std::uint8_t colour) { return m_colours[colour & 15]; });
    page::present(m_frame.data());
}

void WebHost::restoreDisplay() { page::restoreDisplay(); }

console::Nanoseconds WebHost::now()
{
    return static_cast<console::Nanoseconds>(std::llround(page::now() * nanosecondsPerMillisecond));
}

console::TimeOfDay WebHost::timeOfDay()
{
    std::int32_t fields[page::timeOfDayFields] {};
    page::timeOfDay(fields);
    return { fields[0], fields[1], fields[2], fields[3] };
}

void WebHost::pollEvents(console::HostEvents& events)
{
    page::PageEvent event {};
    while (page::takeEvent(&event) != page::NoEvent)
        deliver(event, events);
}

void WebHost::waitForEvents(std::optional<console::Nanoseconds> deadline, console::HostEvents& events, bool)
{
    page::waitForEvents(deadline ? static_cast<double>(*deadline) / nanosecondsPerMillisecond : -1.0);
    pollEvents(events);
}

void WebHost::beep() { page::beep(); }

void WebHost::exitProgram(int exitStatus) { page::exitProgram(exitStatus); }

// The page's console keeps the text after the screen has gone.
void WebHost::leaveMessage(std::string_view text)
{
    page::leaveMessage(text.data(), static_cast<std::int32_t>(text.size()));
}

void WebHost::PageAudioSink::beginRun(console::Nanoseconds origin)
{
    m_origin = origin;
    m_endTick = 0;
    page::audioBeginRun();
}

void WebHost::PageAudioSink::append(const console::Sound& sound)
{
    // Only the latest sound's end is kept, so sounds must be appended in playing order. Start 100
    // with 18 ticks ends at 118.
    m_endTick = sound.startTick + sound.ticks;
    page::audioAppend(static_cast<double>(sound.startTick), sound.ticks, sound.period);
}

void WebHost::PageAudioSink::stop()
{
    m_endTick = 0;
    page::audioStop();
}

// The worklet plays a lead behind the game's clock: the last sound is still being heard there
// until its end on that clock plus the lead, less what a message to the worklet and a block of
// samples may take.
bool WebHost::PageAudioSink::stillPlaying() const
{
    constexpr console::Nanoseconds delivery = 20'000'000;
    if (m_endTick == 0)
        return false;
    const auto lead = static_cast<console::Nanoseconds>(page::audioLead() * nanosecondsPerMillisecond);
    const auto now = static_cast<console::Nanoseconds>(std::llround(page::now() * nanosecondsPerMillisecond));
    // With the origin at 1000 ms, an end 500 ms into the run and a lead of 100 ms, this holds
    // until 1580 ms.
    return now < m_origin + console::timeOfTick(m_endTick) + lead - delivery;
}

} // namespace host

const char* molventarikScreenText()
{
    static std::string text;
    text = host::presented ? console::screenText(*host::presented) : std::string();
    return text.c_str();
}
