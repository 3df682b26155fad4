#pragma once

// The terminal as the program found it, and the one routine that gives it back: on the normal
// end, the break, the error report, a termination signal and a crash alike. Restoring is safe
// to call more than once and from a signal handler: it only writes fixed bytes and sets the
// saved terminal mode again.

namespace host {

// What the terminal is asked for besides raw mode.
struct TerminalTakeover {
    // The keypad's application mode, where the terminal has one.
    bool keypadMode = true;
    // The alternate screen; without one the screen is cleared when it is given back.
    bool alternateScreen = true;
    // Line feeds written as the terminal's new lines, for text that goes to it line by line.
    bool outputProcessing = false;
};

// Remembers the terminal's mode and puts it into raw mode: no echo, no line editing, every
// byte as it comes, and no signal from a key but the suspend key's (Ctrl+Z stops the game);
// and the keypad into application mode. False when the terminal cannot be set up.
bool takeOverTerminal(int terminal, int output, TerminalTakeover takeover = {});
// The alternate screen with the cursor hidden and no automatic wrap at the right edge.
void enterFullScreen();

// Gives back what was taken (raw mode, the keypad, the alternate screen). The program still
// holds the terminal: reapplyTerminal takes it again, as after the process was stopped and
// continued.
void restoreTerminal();
void reapplyTerminal();
// Gives the terminal back for good.
void releaseTerminal();

} // namespace host
