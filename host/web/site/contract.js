// What the page and game.wasm agree on besides the names of the functions: the record of a key,
// its kinds and modifiers, and the sizes of what the game hands over. The game names the same
// numbers once, in host/web/PageContract.h; a test checks that the two agree.

// The screen as the game presents it: row by row, each pixel the bytes red, green, blue and 255.
export const Frame = Object.freeze({ width: 640, height: 200, bytesPerPixel: 4 });

// Hours, minutes, seconds and hundredths of the local time.
export const timeOfDayFields = 4;

export const EventKind = Object.freeze({ none: 0, keyDown: 1, anyKey: 2 });

// What a text of the screen handed to the page is: a row, a prompt or the line being typed.
export const TranscriptKind = Object.freeze({ line: 0, prompt: 1, typed: 2 });

export const Modifier = Object.freeze({ shift: 1, ctrl: 2, alt: 4 });

// Where each field of a key's record lies, in bytes; a name is NUL-terminated in nameSize bytes.
export const PageEvent = Object.freeze({ kind: 0, codePoint: 4, modifiers: 8, key: 12, code: 44, size: 76, nameSize: 32 });
