#include "console/Runtime.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace console {

namespace {

// The break texts and the error report are the operating system's console output, shown in
// the console's own colour rather than the game's.
constexpr std::uint8_t consoleColour = 7;
// The short pause before the break and the error report wait for their key, so that a key
// still held down from before does not end the wait at once.
constexpr Nanoseconds shortPause = 300'000'000;

} // namespace

Runtime::Runtime(Host& host)
    : m_host(host)
    , m_sound(host.audio())
{
    if (TranscriptSink* sink = host.transcriptSink()) {
        m_transcript.emplace(*sink);
        m_screen.setListener(&*m_transcript);
    }
}

int Runtime::run(const std::function<void()>& program)
{
#if defined(__cpp_exceptions)
    try {
        program();
        endProgram(0);
    } catch (const ProgramEnd& end) {
        return end.exitStatus;
    }
#else
    program();
    endProgram(0);
#endif
}

void Runtime::endProgram(int exitStatus)
{
    m_sound.stop();
    if (m_transcript)
        m_transcript->finish();
    m_host.restoreDisplay();
    m_host.exitProgram(exitStatus);
#if defined(__cpp_exceptions)
    throw ProgramEnd { exitStatus };
#else
    // Built without exceptions only for a host that ends the program itself.
    std::abort();
#endif
}

void Runtime::fail(ErrorKind kind)
{
    m_reportedError = kind;
    reportError(kind);
}

void Runtime::checkBreak()
{
    pollHost();
    actOnRequests();
}

void Runtime::pollHost()
{
    m_events.clear();
    m_host.pollEvents(m_events);
    take(m_events);
}

// A break pressed during the pause ends it and is acted on as soon as the program goes on.
void Runtime::actOnRequests()
{
    endIfRequested();
    if (m_breakRequested)
        breakProgram();
    if (!m_pauseRequested)
        return;
    pause();
    if (m_breakRequested)
        breakProgram();
}

void Runtime::endIfRequested()
{
    if (m_endRequested)
        endProgram(*m_endRequested);
}

void Runtime::presentIfChanged()
{
    if (m_screen.version() == m_presentedVersion)
        return;
    m_presentedVersion = m_screen.version();
    if (m_transcript)
        m_transcript->presenting(m_screen);
    m_host.present(m_screen);
}

// A wait with no deadline is a wait for the player: a laid-out page is complete then.
void Runtime::hostWait(std::optional<Nanoseconds> deadline, bool forInput)
{
    presentIfChanged();
    if (m_transcript && !deadline && !forInput)
        m_transcript->keyWait();
    m_events.clear();
    m_host.waitForEvents(deadline, m_events, forInput);
    take(m_events);
    if (!deadline && !forInput && !m_host.abilities().keyboardPresent)
        waitWithoutKeyboard();
}

// The host's input may have to be waited for: what was written so far is shown (and said)
// first, and a window closed meanwhile ends the program rather than the input.
std::optional<std::uint8_t> Runtime::readInputByte()
{
    presentIfChanged();
    if (m_transcript)
        m_transcript->flush();
    for (;;) {
        pollHost();
        endIfRequested();
        const InputRead read = m_host.readInput();
        if (read.status == InputRead::Status::Byte) {
            ++m_inputBytesRead;
            return read.byte;
        }
        if (read.status == InputRead::Status::End)
            return std::nullopt;
        hostWait(std::nullopt, true);
    }
}

// Without a keyboard a wait for a key ends at once, as a press of Shift alone would end it. A
// second such wait with nothing shown or read since can be ended by nothing: the program would
// wait for ever, and ends as having failed.
void Runtime::waitWithoutKeyboard()
{
    const std::pair<std::uint64_t, std::uint64_t> progress { m_screen.version(), m_inputBytesRead };
    if (m_idleWaitAt == progress) {
        endRequest(1);
        return;
    }
    m_idleWaitAt = progress;
    modifierPress();
}

void Runtime::sleepUntil(Nanoseconds deadline)
{
    for (;;) {
        checkBreak();
        if (m_host.now() >= deadline)
            return;
        hostWait(deadline);
    }
}

// The line editor does not wait while keys are in the buffer: keys that arrived together with
// a break, typed before it, reach the line before the break is acted on.
void Runtime::waitForKeyEvent()
{
    for (;;) {
        pollHost();
        if (!m_typeAhead.empty())
            return;
        actOnRequests();
        if (!m_typeAhead.empty())
            return;
        hostWait(std::nullopt);
    }
}

// Armed before it looks: presses that the host already holds happened before the call and are
// taken in first; any press after that ends the wait.
void Runtime::waitForKey()
{
    pollHost();
    const std::uint64_t armedAt = m_keyPresses;
    while (m_keyPresses == armedAt) {
        endIfRequested();
        hostWait(std::nullopt);
    }
    endIfRequested();
}

void Runtime::take(const HostEvents& events)
{
    for (const InputEvent& event : events)
        take(event);
}

void Runtime::take(const InputEvent& event)
{
    switch (event.kind) {
    case InputEvent::Kind::Key:
        return keyPress(event.key);
    case InputEvent::Kind::Modifier:
        return modifierPress();
    case InputEvent::Kind::Break:
        return breakRequest();
    case InputEvent::Kind::Pause:
        return pauseRequest();
    case InputEvent::Kind::End:
        return endRequest(event.exitStatus);
    case InputEvent::Kind::Continued:
        return m_sound.continueAfterStop(event.stoppedFor);
    }
}

void Runtime::keyPress(const KeyEvent& event)
{
    ++m_keyPresses;
    switch (m_capture) {
    case Capture::PauseEnd:
        if (event.key != Key::Insert)
            m_captured = true;
        return;
    case Capture::AnyKeyEvent:
        m_captured = true;
        return;
    case Capture::None:
        if (!m_typeAhead.push(event))
            m_host.beep();
        return;
    }
}

void Runtime::modifierPress()
{
    ++m_keyPresses;
}

void Runtime::breakRequest()
{
    ++m_keyPresses;
    m_breakRequested = true;
    if (m_capture == Capture::PauseEnd)
        m_captured = true;
}

void Runtime::pauseRequest()
{
    ++m_keyPresses;
    if (m_capture == Capture::None)
        m_pauseRequested = true;
}

void Runtime::endRequest(int exitStatus)
{
    if (!m_endRequested)
        m_endRequested = exitStatus;
}

void Runtime::waitForCapturedKey(Capture capture)
{
    m_capture = capture;
    m_captured = false;
    while (!m_captured && !m_endRequested)
        hostWait(std::nullopt);
    m_capture = Capture::None;
    endIfRequested();
}

// The program halts, showing nothing, until a key other than a modifier, a lock key or Insert;
// sound already queued plays on.
void Runtime::pause()
{
    m_pauseRequested = false;
    waitForCapturedKey(Capture::PauseEnd);
}

void Runtime::breakProgram()
{
    m_breakRequested = false;
    m_pauseRequested = false;
    m_typeAhead.clear();
    if (m_transcript)
        m_transcript->breaking();
    writeConsoleText("*Break*");
    m_screen.endLine();
    finalKeyWait("*Break*");
    endProgram(0);
}

// What was said is left to the host, which may keep it where the player finds it after the
// end; then "Hit any key", unless nobody could see it or press one.
void Runtime::finalKeyWait(std::string_view said)
{
    m_host.leaveMessage(said);
    if (noOneWatches())
        return;
    writeConsoleText("Hit any key to return to system");
    const Nanoseconds until = m_host.now() + shortPause;
    while (m_host.now() < until && !m_endRequested)
        hostWait(until);
    pollHost();
    m_typeAhead.clear();
    waitForCapturedKey(Capture::AnyKeyEvent);
    m_screen.endLine();
}

void Runtime::reportError(ErrorKind kind)
{
    char address[16];
    std::snprintf(address, sizeof address, "%04X:%04X", m_statementSite >> 16, m_statementSite & 0xFFFF);
    m_screen.endLine();
    std::string report(messageOf(kind));
    report += " in line 1 of module MOLVEN   at address ";
    report += address;
    writeConsoleLine(report);
    if (!noOneWatches())
        m_screen.endLine();
    finalKeyWait(report);
    // A failure is not reported as success: a script driving the game sees status 1.
    endProgram(1);
}

// With input or output redirected, nobody could read "Hit any key" or press one.
bool Runtime::noOneWatches() const
{
    const HostAbilities abilities = m_host.abilities();
    return abilities.inputRedirected || abilities.outputRedirected;
}

void Runtime::writeConsoleLine(std::string_view text)
{
    writeConsoleText(text);
    m_screen.endLine();
}

void Runtime::writeConsoleText(std::string_view text)
{
    const std::uint8_t gameColour = m_screen.foreground();
    m_screen.setColor(consoleColour);
    for (char byte : text)
        m_screen.writeCharacter(static_cast<std::uint8_t>(byte));
    m_screen.setColor(gameColour);
}

} // namespace console
