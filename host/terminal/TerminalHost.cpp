#include "host/terminal/TerminalHost.h"

#include "host/Hosts.h"
#include "host/shared/AudioOutput.h"
#include "host/shared/SystemClock.h"
#include "host/shared/WriteAll.h"
#include "host/terminal/TerminalAbilities.h"
#include "host/terminal/TerminalRestore.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace host {

using console::Nanoseconds;

namespace {

// How long the terminal may stay silent after an Esc before the Esc counts as the key itself
// rather than the start of a sequence. Sequences arrive in one piece, even over a network.
constexpr Nanoseconds escapeTimeout = 50'000'000;

timespec timespecOf(Nanoseconds duration)
{
    duration = std::max<Nanoseconds>(duration, 0);
    return { static_cast<time_t>(duration / 1'000'000'000), static_cast<long>(duration % 1'000'000'000) };
}

} // namespace

TerminalHost::TerminalHost(int terminal, int output, ColourDepth depth, std::unique_ptr<TerminalSignals> signals,
    AudioOutput audio, TerminalCharset charset, TerminalTakeover takeover)
    : m_terminal(terminal)
    , m_output(output)
    , m_screen(depth, charset)
    , m_keys(charset)
    , m_signals(std::move(signals))
    , m_audio(std::move(audio))
    , m_takeover(takeover)
    , m_input(STDIN_FILENO)
    , m_inputRedirected(standardInputIsStream())
{
}

TerminalHost::~TerminalHost()
{
    releaseTerminal();
    m_signals->uninstall();
    ::close(m_terminal);
}

bool TerminalHost::start()
{
    return m_signals->install() && takeOverTerminal(m_terminal, m_output, m_takeover);
}

void TerminalHost::enterGraphicsMode()
{
    if (m_transcript)
        return;
    enterFullScreen();
    m_graphics = true;
    takeSize();
    write(m_screen.redraw());
}

void TerminalHost::present(const console::Screen& screen)
{
    if (m_graphics)
        write(m_screen.frame(screen));
}

// What the console said last, when the program ends right after it, goes on the terminal as
// it was given back, where the player still finds it.
void TerminalHost::restoreDisplay()
{
    m_graphics = false;
    releaseTerminal();
    m_leftMessages.writeTo(m_output);
    m_audio.tellWhySilent();
}

Nanoseconds TerminalHost::now()
{
    return monotonicNow();
}

console::TimeOfDay TerminalHost::timeOfDay()
{
    return localTimeOfDay();
}

void TerminalHost::pollEvents(console::HostEvents& events)
{
    waitOnce(now(), events);
}

void TerminalHost::waitForEvents(std::optional<Nanoseconds> deadline, console::HostEvents& events, bool forInput)
{
    bool inputReady = false;
    while (!waitOnce(deadline, events, forInput ? &inputReady : nullptr)) {
        if (inputReady || (deadline && now() >= *deadline))
            return;
    }
}

console::InputRead TerminalHost::readInput()
{
    return inputReadOf(m_input.read(0));
}

void TerminalHost::beep()
{
    write("\a");
}

bool TerminalHost::waitOnce(std::optional<Nanoseconds> deadline, console::HostEvents& events, bool* inputReady)
{
    std::optional<Nanoseconds> until = deadline;
    if (m_keys.waiting()) {
        const Nanoseconds escapeEnds = m_lastKeyboardByte + escapeTimeout;
        until = until ? std::min(*until, escapeEnds) : escapeEnds;
    }
    pollfd watched[3] = {
        { m_signals->fileDescriptor(), POLLIN, 0 },
        { m_keyboardGone ? -1 : m_terminal, POLLIN, 0 },
        { inputReady ? m_input.fileDescriptor() : -1, POLLIN, 0 },
    };
    timespec timeout {};
    if (until)
        timeout = timespecOf(*until - now());
    const int ready = ppoll(watched, 3, until ? &timeout : nullptr, nullptr);
    m_delivered = false;
    if (ready > 0) {
        if (watched[0].revents & POLLIN)
            handleSignals(events);
        if (watched[1].revents & (POLLIN | POLLHUP | POLLERR))
            readKeyboard(events);
        if (inputReady)
            *inputReady = watched[2].revents != 0;
    }
    if (m_keys.waiting() && now() - m_lastKeyboardByte >= escapeTimeout) {
        std::vector<console::InputEvent> inputs;
        m_keys.timeOut(inputs);
        deliver(inputs, events);
    }
    return m_delivered;
}

void TerminalHost::readKeyboard(console::HostEvents& events)
{
    unsigned char bytes[256];
    const ssize_t length = ::read(m_terminal, bytes, sizeof bytes);
    if (length < 0 && (errno == EINTR || errno == EAGAIN))
        return;
    if (length <= 0) {
        // The terminal went away (the connection dropped): as if it had hung up.
        m_keyboardGone = true;
        requestEnd(128 + SIGHUP, events);
        return;
    }
    std::vector<console::InputEvent> inputs;
    for (ssize_t index = 0; index < length; ++index)
        m_keys.feed(bytes[index], inputs);
    m_lastKeyboardByte = now();
    deliver(inputs, events);
}

void TerminalHost::deliver(const std::vector<console::InputEvent>& inputs, console::HostEvents& events)
{
    events.insert(events.end(), inputs.begin(), inputs.end());
    m_delivered = m_delivered || !inputs.empty();
}

void TerminalHost::requestEnd(int exitStatus, console::HostEvents& events)
{
    events.push_back(console::InputEvent::endRequest(exitStatus));
    m_delivered = true;
}

void TerminalHost::handleSignals(console::HostEvents& events)
{
    for (int signalNumber : m_signals->take()) {
        switch (signalNumber) {
        case SIGWINCH:
            takeSize();
            if (m_graphics)
                write(m_screen.redraw());
            break;
        case SIGCONT:
            // Back from a stop: the shell had the terminal meanwhile, and the sound stood still.
            if (const Nanoseconds stoppedFor = m_signals->takeStoppedTime(); stoppedFor > 0)
                deliver({ console::InputEvent::continuedAfterStop(stoppedFor) }, events);
            reapplyTerminal();
            if (m_graphics)
                write(m_screen.redraw());
            break;
        default:
            requestEnd(128 + signalNumber, events);
            break;
        }
    }
}

void TerminalHost::takeSize()
{
    winsize size {};
    if ((ioctl(m_output, TIOCGWINSZ, &size) == 0 || ioctl(m_terminal, TIOCGWINSZ, &size) == 0) && size.ws_col > 0
        && size.ws_row > 0)
        m_screen.setSize(size.ws_col, size.ws_row);
    else
        m_screen.setSize(console::textColumns, console::textRows);
}

void TerminalHost::write(std::string_view bytes)
{
    writeAll(m_output, bytes);
}

// The terminal shows the game, or, with the output redirected and the keyboard still the
// terminal, only reads the keys for it. A terminal that cannot place the cursor gets the text
// that the output would get.
std::unique_ptr<console::Host> makeTerminalHost()
{
    const bool outputRedirected = !isatty(STDOUT_FILENO);
    if (outputRedirected && !isatty(STDIN_FILENO))
        return nullptr;
    const TerminalAbilities abilities = terminalAbilitiesOf(terminalNamesOfEnvironment());
    const bool transcript = outputRedirected || !abilities.addressesCursor;
    TerminalTakeover takeover;
    takeover.keypadMode = abilities.keypadMode;
    takeover.alternateScreen = abilities.alternateScreen;
    takeover.outputProcessing = transcript && !outputRedirected;
    const int terminal = ::open("/dev/tty", O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (terminal < 0)
        return nullptr;
    // Before the audio device starts its threads, so that every thread leaves the signals to
    // the watcher.
    auto signals = std::make_unique<TerminalSignals>();
    AudioOutput audio = AudioOutput::open();
    // The locale says what the terminal can show: UTF-8, or a set of single bytes.
    auto host = std::make_unique<TerminalHost>(terminal, transcript ? terminal : STDOUT_FILENO, abilities.depth,
        std::move(signals), std::move(audio), terminalCharsetOfLocale(), takeover);
    if (transcript)
        host->writeTranscript(std::make_unique<TranscriptWriter>(STDOUT_FILENO));
    if (!host->start())
        return nullptr;
    return host;
}

} // namespace host
