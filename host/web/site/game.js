// The game itself: one new instance for each game, given the functions of the page that it
// imports (host/web/WebImports.h). It suspends in wait_for_events until the page has something
// for it: through WebAssembly's promise integration (JSPI) in game.wasm, or in game-asyncify.wasm,
// for browsers without JSPI, by unwinding its stack into the page and winding it up again
// (Binaryen's Asyncify). The page's head chose the build, and began to fetch it (index.html).

import { EventKind, Frame, timeOfDayFields } from './contract.js';
import { writePageEvent } from './keys.js';
import { systemImports } from './wasi.js';

export class ProgramEnd extends Error {
    constructor(exitStatus) {
        super(`the program ended with status ${exitStatus}`);
        this.exitStatus = exitStatus;
    }
}

// Asyncify's states (asyncify_get_state).
const Asyncify = Object.freeze({ normal: 0, unwinding: 1, rewinding: 2 });

// The build the page's head chose, compiled, with how it suspends: from the fetch the head began,
// and fetched again for a try after that. A server that sends the module as something other
// than application/wasm still serves.
export function compileGame() {
    const build = window.molventarikGame;
    const response = build.response || fetch(build.address);
    build.response = null;
    const compiled = WebAssembly.compileStreaming(response)
        .catch(() => fetch(build.address).then((again) => again.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)))
        .then((module) => ({ module, suspension: build.suspension }));
    compiled.catch(() => {}); // reported when a game is played with it
    return compiled;
}

// Plays one game of the compiled module, which suspends as `suspension` says, on the page's
// `screen`, `events` and `audio`; its exit status, or a ProgramEnd thrown when the program ends.
// `transcript` is given the screen's text, `leaveMessage` the text the game ends with (the
// break, a run-time error report). Each of `watchers` is told of the instance's exports before
// the game runs (`started`, which may refuse it by throwing) and once it has ended (`ended`):
// what the page reads from the game besides its imports (host/web/WebExports.h).
export async function playGame({ module, suspension }, { screen, events, audio, transcript, leaveMessage, watchers = [] }) {
    let memory = null;
    let instance = null;
    const unwinding = suspension === 'jspi' ? null : new AsyncifiedWait(() => instance.exports, events);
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
        wait_for_events: unwinding ? unwinding.wait : new WebAssembly.Suspending((deadline) => events.wait(deadline)),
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
    instance = await WebAssembly.instantiate(module, {
        page,
        wasi_snapshot_preview1: systemImports(() => memory, { write, exit }),
    });
    memory = instance.exports.memory;
    instance.exports._initialize();
    for (const watcher of watchers)
        watcher.started(instance.exports);
    try {
        if (unwinding)
            return await unwinding.run(instance.exports.molventarik_run);
        return await WebAssembly.promising(instance.exports.molventarik_run)();
    } finally {
        for (const watcher of watchers)
            watcher.ended(instance.exports);
    }
}

// The one wait that suspends, in the Asyncify build: the import starts the unwinding and keeps
// what it waits for; the run, back in the page, waits for it and calls the module again, which
// winds its stack up to the import, which then returns.
class AsyncifiedWait {
    #exports;
    #events;
    #waiting = null; // what the unwound game waits for
    #stack = 0; // the address of the kept stack's header

    constructor(exports, events) {
        this.#exports = exports;
        this.#events = events;
    }

    wait = (deadline) => {
        const game = this.#exports();
        if (game.asyncify_get_state() === Asyncify.rewinding) {
            game.asyncify_stop_rewind();
            return;
        }
        const waiting = this.#events.wait(deadline);
        if (!waiting)
            return;
        this.#waiting = waiting;
        this.#stack = game.molventarik_suspension();
        game.asyncify_start_unwind(this.#stack);
    };

    async run(entry) {
        const game = this.#exports();
        for (;;) {
            const result = entry();
            if (game.asyncify_get_state() !== Asyncify.unwinding)
                return result;
            game.asyncify_stop_unwind();
            await this.#waiting;
            this.#waiting = null;
            game.asyncify_start_rewind(this.#stack);
        }
    }
}
