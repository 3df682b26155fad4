#include "host/terminal/TerminalRestore.h"

#include "host/shared/WriteAll.h"

#include <atomic>
#include <cerrno>
#include <termios.h>
#include <unistd.h>

namespace host {

namespace {

enum Taken : int {
    RawMode = 1,
    FullScreen = 2,
    // Application keypad mode: the keypad's keys send sequences of their own, so that its
    // Enter is not read as a line feed (Ctrl+J).
    Keypad = 4,
};

// Set up once, before any handler can run; read from handlers afterwards.
int terminalDescriptor = -1;
int outputDescriptor = -1;
termios originalMode {};
termios rawMode {};
bool keypadWanted = true;
bool alternateScreen = true;
// What the program has taken, and what of it the terminal shows now. Lock-free, so that a
// signal handler may change them.
std::atomic<int> wanted { 0 };
std::atomic<int> applied { 0 };

constexpr char enterSequence[] = "\x1b[?1049h\x1b[?25l\x1b[?7l";
// Attributes off, wrap on, cursor shown, the normal screen back.
constexpr char leaveSequence[] = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";
// Without an alternate screen: the same on the one screen, which is then cleared.
constexpr char enterOneScreenSequence[] = "\x1b[?25l\x1b[?7l";
constexpr char leaveOneScreenSequence[] = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[H\x1b[2J";

template<std::size_t size>
void writeSequence(int descriptor, const char (&sequence)[size])
{
    writeAll(descriptor, sequence, size - 1);
}
constexpr char keypadOnSequence[] = "\x1b=";
constexpr char keypadOffSequence[] = "\x1b>";

// The terminal's suspend key (Ctrl+Z, or what `stty susp` made it) stops the game as it stops
// every program in a terminal: the terminal sends SIGTSTP, which the host answers by giving the
// terminal back. Its interrupt and quit keys are keys of the line editor instead (Ctrl+C
// breaks, Ctrl+\ moves right), so they arrive as bytes. Nothing is flushed on the stop: the
// screen's bytes already on their way reach the terminal whole, before the terminal is given
// back.
void keepOnlyTheSuspendKey(termios& mode)
{
    mode.c_lflag |= ISIG | NOFLSH;
    mode.c_cc[VINTR] = _POSIX_VDISABLE;
    mode.c_cc[VQUIT] = _POSIX_VDISABLE;
}

void apply(int what)
{
    if ((what & RawMode) && tcsetattr(terminalDescriptor, TCSANOW, &rawMode) == 0)
        applied.fetch_or(RawMode);
    if (what & FullScreen) {
        if (alternateScreen)
            writeSequence(outputDescriptor, enterSequence);
        else
            writeSequence(outputDescriptor, enterOneScreenSequence);
        applied.fetch_or(FullScreen);
    }
    // The keypad belongs to the keyboard's terminal, wherever the screen goes.
    if (what & Keypad) {
        writeAll(terminalDescriptor, keypadOnSequence, sizeof keypadOnSequence - 1);
        applied.fetch_or(Keypad);
    }
}

} // namespace

bool takeOverTerminal(int terminal, int output, TerminalTakeover takeover)
{
    if (tcgetattr(terminal, &originalMode) != 0)
        return false;
    terminalDescriptor = terminal;
    outputDescriptor = output;
    keypadWanted = takeover.keypadMode;
    alternateScreen = takeover.alternateScreen;
    rawMode = originalMode;
    rawMode.c_iflag &= ~static_cast<tcflag_t>(BRKINT | ICRNL | INLCR | IGNCR | INPCK | ISTRIP | IXON);
    if (!takeover.outputProcessing)
        rawMode.c_oflag &= ~static_cast<tcflag_t>(OPOST);
    rawMode.c_cflag |= CS8;
    rawMode.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
    keepOnlyTheSuspendKey(rawMode);
    rawMode.c_cc[VMIN] = 1;
    rawMode.c_cc[VTIME] = 0;
    const int taken = RawMode | (keypadWanted ? Keypad : 0);
    wanted.fetch_or(taken);
    apply(taken);
    return (applied.load() & RawMode) != 0;
}

void enterFullScreen()
{
    wanted.fetch_or(FullScreen);
    apply(FullScreen & ~applied.load());
}

void restoreTerminal()
{
    const int errorBefore = errno;
    const int taken = applied.exchange(0);
    if ((taken & FullScreen) && alternateScreen)
        writeSequence(outputDescriptor, leaveSequence);
    else if (taken & FullScreen)
        writeSequence(outputDescriptor, leaveOneScreenSequence);
    if (taken & Keypad)
        writeAll(terminalDescriptor, keypadOffSequence, sizeof keypadOffSequence - 1);
    // Keys typed but not read stay out of the shell that takes the terminal next.
    if (taken & RawMode)
        tcsetattr(terminalDescriptor, TCSAFLUSH, &originalMode);
    errno = errorBefore;
}

void reapplyTerminal()
{
    apply(wanted.load() & ~applied.load());
}

void releaseTerminal()
{
    wanted.store(0);
    restoreTerminal();
}

} // namespace host
