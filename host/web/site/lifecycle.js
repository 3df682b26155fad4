// The page's states: the start overlay until a key or a click, the game being started and
// played, and the ended state that offers a new game.

import { belongsToBrowser } from './browser-keys.js';
import { ProgramEnd, playGame } from './game.js';
import { Texts } from './texts.js';

export const State = Object.freeze({ start: 'start', starting: 'starting', playing: 'playing', ended: 'ended' });

const modifierKeys = ['Shift', 'Control', 'Alt', 'Meta'];

export class Lifecycle {
    #state = State.start;
    #exitStatus = null;
    #errors = [];
    #messages = [];
    #compile; // fetches and compiles the game's module
    #game = null; // the compiled module, as a promise
    #parts; // the screen, events and audio a game is played on
    #overlays;
    #refused = false;
    #admitting = null; // the start waits until it is known whether the game can be played

    // `compile` gives the compiled game, as a promise; `parts`: what a game is played on and
    // with, its replays (replay.js) among them; `overlays`: the start and ended overlays, the
    // ended one's trouble line and its button.
    constructor(compile, parts, overlays) {
        this.#compile = compile;
        this.#parts = parts;
        this.#overlays = overlays;
    }

    get state() {
        return this.#state;
    }

    get exitStatus() {
        return this.#exitStatus;
    }

    // Closing the page now would lose a round in play: from the first guess prompt of a round to
    // the question whether to play again, a round is being played. A replay loses nothing.
    get roundUnderway() {
        return this.#state === State.playing && !this.#parts.replays.replaying
            && this.#parts.transcript.lastPrompt.startsWith(Texts.guessPrompt.trimEnd());
    }

    // Whether a key or a click starts the game now.
    get startable() {
        return this.#state === State.start && !this.#refused && !this.#admitting;
    }

    // What stopped a game other than its end.
    get errors() {
        return this.#errors;
    }

    // The texts the games ended with: the break, a run-time error report.
    get messages() {
        return this.#messages;
    }

    listen() {
        this.#game = this.#compile();
        // A replay handed over in the address that cannot be played is said before anything starts.
        this.#admitting = this.#parts.replays.refusalLines(this.#game).catch(() => null).then((lines) => {
            this.#admitting = null;
            if (lines)
                this.refuse(lines);
        });
        const { start, again } = this.#overlays;
        start.addEventListener('click', (event) => this.#start(event));
        document.addEventListener('keydown', (event) => {
            if (this.startable && !modifierKeys.includes(event.key) && !belongsToBrowser(event))
                this.#start(event);
        }, true);
        again.addEventListener('click', (event) => {
            event.stopPropagation();
            this.#play();
        });
        // The browser asks whether to leave (Ctrl+W, closing the tab, another address).
        window.addEventListener('beforeunload', (event) => {
            if (this.roundUnderway) {
                event.preventDefault();
                event.returnValue = true;
            }
        });
    }

    // Says why the game cannot be played at all, in the start overlay's lines; the page then
    // stays as it is.
    refuse(lines) {
        this.#refused = true;
        const said = this.#overlays.start.querySelector('p');
        said.replaceChildren(...lines.flatMap((line, index) => (index ? [document.createElement('br'), line] : [line])));
        this.#overlays.start.style.cursor = 'default';
        this.#overlays.start.querySelector('button').hidden = true;
        console.warn(`Molventarik: ${lines.join(' ')}`);
    }

    // The page's console keeps it once the screen has gone.
    leaveMessage(text) {
        this.#messages.push(text);
        console.log(`Molventarik: ${text}`);
    }

    // The key or click that starts the game does not go into its type-ahead. Keeping the tap
    // from doing what it would also keeps it from giving a frame the keyboard: the page takes it.
    async #start(event) {
        event.preventDefault();
        event.stopImmediatePropagation();
        if (!this.startable)
            return;
        window.focus();
        this.#state = State.starting;
        // Keys pressed while the game is still being started go into its type-ahead as well.
        this.#parts.events.open();
        this.#overlays.start.hidden = true;
        // The game's first frame comes first; the audio context and its worklet, slow to make,
        // right after it: made in the handler, the context held the frame up by some 75 ms in
        // Chromium, measured side by side. But a click that is not a mouse's (a touch on a phone,
        // a screen reader's action) makes it in its own handler, as iOS asks.
        if (event.type === 'click' && event.pointerType !== 'mouse')
            this.#parts.audio.unlock();
        const firstFrame = this.#parts.screen.nextFrame();
        const game = this.#play();
        await Promise.race([firstFrame, new Promise((resolve) => setTimeout(resolve, 1000))]);
        await this.#parts.audio.open();
        await game;
    }

    async #play() {
        this.#state = State.playing;
        this.#exitStatus = null;
        this.#overlays.ended.hidden = true;
        this.#overlays.trouble.hidden = true;
        this.#parts.events.open();
        this.#parts.transcript.begin();
        this.#end(await this.#played());
    }

    // The game's exit status.
    async #played() {
        let game;
        try {
            this.#game ??= this.#compile();
            game = await this.#game;
        } catch (error) {
            // Fetched and compiled again when the player tries again: the network may be back.
            this.#game = null;
            this.#overlays.again.textContent = 'Noch einmal versuchen · try again';
            return this.#stopped(error, 'Das Spiel konnte nicht geladen werden · the game could not be loaded');
        }
        this.#overlays.again.textContent = 'Noch einmal spielen · play again';
        try {
            return await playGame(game, { ...this.#parts, leaveMessage: (text) => this.leaveMessage(text) });
        } catch (error) {
            return error instanceof ProgramEnd ? error.exitStatus : this.#stopped(error, 'Das Spiel wurde unterbrochen · the game stopped');
        }
    }

    #stopped(error, said) {
        console.error(`Molventarik: ${said}:`, error);
        this.#errors.push(String(error));
        this.#parts.screen.hide();
        this.#overlays.trouble.textContent = `${said}: ${error.message || error}`;
        this.#overlays.trouble.hidden = false;
        return 1;
    }

    #end(exitStatus) {
        this.#state = State.ended;
        this.#exitStatus = exitStatus;
        this.#parts.events.close();
        this.#overlays.ended.hidden = false;
        this.#parts.transcript.announce(this.#overlays.ended.querySelector('p').textContent);
        this.#overlays.again.focus();
    }
}
