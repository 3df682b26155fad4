#pragma once

// The terminal as the program found it, and the one routine that gives it back: on the normal
// end, the break, the error report, a termination signal and a crash alike. Restoring is safe
// to call more than once and from a signal handler: it only writes fixed bytes and sets the
// saved terminal mode again.

namespace host {

// Remembers the terminal's mode and puts it into raw mode: no echo, no line editing, no
// signals from keys, every byte as it comes; and the keypad into application mode. False when
// the terminal cannot be set up.
bool takeOverTerminal(int terminal, int output);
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
