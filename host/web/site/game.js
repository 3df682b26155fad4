// The game itself, game.wasm: one new instance for each game, given the functions of the page
// that it imports (host/web/WebImports.h). It suspends in wait_for_events until the page has
// something for it.

import { EventKind, Frame, timeOfDayFields } from './contract.js';
import { writePageEvent } from './keys.js';
import { systemImports } from './wasi.js';

export class ProgramEnd extends Error {
    constructor(exitStatus) {
        super(`the program ended with status ${exitStatus}`);
        this.exitStatus = exitStatus;
    }
}

export function compileGame() {
    const compiled = WebAssembly.compileStreaming(fetch('game.wasm'))
        .catch(() => fetch('game.wasm').then((response) => response.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)));
    compiled.catch(() => {}); // reported when a game is played with it
    return compiled;
}

// Plays one game on the page's `screen`, `events` and `audio`; its exit status, or a ProgramEnd
// thrown when the program ends. `transcript` is given the screen's text, `leaveMessage` the text
// the game ends with (the break, a run-time error report).
export async function playGame(module, { screen, events, audio, transcript, leaveMessage }) {
    let memory = null;
    const exit = (exitStatus) => {
        throw new ProgramEnd(exitStatus);
    };
    const page = {
        enter_graphics_mode: () => screen.show(),
        present(address) {
            screen.present(new Uint8ClampedArray(memory.buffer, address, Frame.width * Frame.height * Frame.bytesPerPixel));
        },
        restore_display: () => screen.hide(),
        now: () => performance.now(),
        time_of_day(address) {
            const time = new Date();
            new Int32Array(memory.buffer, address, timeOfDayFields).set([time.getHours(), time.getMinutes(),
                time.getSeconds(), Math.floor(time.getMilliseconds() / 10)]);
        },
        take_event(address) {
            const event = events.take();
            if (!event)
                return EventKind.none;
            writePageEvent(memory, address, event);
            return event.kind;
        },
        wait_for_events: new WebAssembly.Suspending((deadline) => events.wait(deadline)),
        beep: () => audio.beep(),
        audio_begin_run: () => audio.beginRun(),
        audio_append: (startTick, ticks, period) => audio.append(startTick, ticks, period),
        audio_stop: () => audio.stop(),
        audio_lead: () => audio.lead(),
        exit_program: exit,
        transcript(kind, address, length) {
            transcript.receive(kind, new Uint8Array(memory.buffer, address, length));
        },
        leave_message(address, length) {
            leaveMessage(String.fromCharCode(...new Uint8Array(memory.buffer, address, length)));
        },
    };
    // The standard streams go to the browser's console.
    const write = (fd, pieces) => {
        const decoder = new TextDecoder();
        const text = pieces.map((piece) => decoder.decode(piece)).join('');
        if (text.trim())
            console.log(text);
    };
    const instance = await WebAssembly.instantiate(module, {
        page,
        wasi_snapshot_preview1: systemImports(() => memory, { write, exit }),
    });
    memory = instance.exports.memory;
    instance.exports._initialize();
    return WebAssembly.promising(instance.exports.molventarik_run)();
}
