// The keys and touches the page queues for the game, and the record of one that the game reads.

import { belongsToBrowser } from './browser-keys.js';
import { EventKind, Modifier, PageEvent } from './contract.js';
import { toggleFullscreen } from './screen.js';

// Open while a game is being started or played.
export class EventQueue {
    #events = [];
    #wake = null; // ends the game's wait
    #open = false;

    get accepting() {
        return this.#open;
    }

    open() {
        this.#open = true;
    }

    // What was queued is dropped.
    close() {
        this.#open = false;
        this.#events.length = 0;
        this.#wake = null;
    }

    push(event) {
        if (!this.#open)
            return;
        this.#events.push(event);
        if (this.#wake)
            this.#wake();
    }

    pushKey(key, text, modifiers = 0, code = '') {
        this.push({ kind: EventKind.keyDown, key, text, modifiers, code });
    }

    take() {
        return this.#events.shift();
    }

    // Nothing when an event is queued; else a promise that keeps until one is, or until the
    // deadline on the page's clock (none when negative).
    wait(deadline) {
        if (this.#events.length)
            return undefined;
        return new Promise((resolve) => {
            let timer = null;
            const done = () => {
                clearTimeout(timer);
                this.#wake = null;
                resolve();
            };
            if (deadline >= 0)
                timer = setTimeout(done, Math.max(0, Math.ceil(deadline - performance.now())));
            this.#wake = done;
        });
    }
}

// Writes `event` as the game's PageEvent at `address`.
export function writePageEvent(memory, address, event) {
    const fields = new DataView(memory.buffer, address, PageEvent.size);
    fields.setInt32(PageEvent.kind, event.kind, true);
    fields.setInt32(PageEvent.codePoint, event.text || 0, true);
    fields.setInt32(PageEvent.modifiers, event.modifiers || 0, true);
    const writeName = (text, offset) => {
        const name = new Uint8Array(memory.buffer, address + offset, PageEvent.nameSize);
        name.fill(0);
        for (let i = 0; i < Math.min(text.length, PageEvent.nameSize - 1); ++i)
            name[i] = text.charCodeAt(i) & 0x7F;
    };
    writeName(event.key || '', PageEvent.key);
    writeName(event.code || '', PageEvent.code);
}

function isFullscreenKey(event) {
    return event.key === 'F11' || (event.key === 'Enter' && event.altKey);
}

// Held this long, Esc leaves full screen, as browsers that let the page have Esc do.
const longEscape = 1000;

// Enter and the blank work the button that has the focus, when the focus is not the game's.
function worksControl(event) {
    return (event.key === 'Enter' || event.key === ' ') && event.target instanceof Element && !!event.target.closest('button, summary, a');
}

export function listenToKeyboard(queue) {
    let escapeSince = 0;
    document.addEventListener('keydown', (event) => {
        if (!queue.accepting || event.isComposing || belongsToBrowser(event) || worksControl(event))
            return;
        event.preventDefault();
        if (isFullscreenKey(event)) {
            if (!event.repeat)
                toggleFullscreen();
            return;
        }
        if (event.key === 'Escape' && !event.repeat)
            escapeSince = event.timeStamp;
        if (event.key === 'Escape' && event.repeat && document.fullscreenElement
            && event.timeStamp - escapeSince >= longEscape) {
            escapeSince = Infinity;
            toggleFullscreen();
            return;
        }
        // AltGr gives characters (@, €, \ on a German layout); it is neither Ctrl nor Alt.
        const altGraph = event.getModifierState && event.getModifierState('AltGraph');
        const modifiers = (event.shiftKey ? Modifier.shift : 0) | (event.ctrlKey && !altGraph ? Modifier.ctrl : 0)
            | (event.altKey && !altGraph ? Modifier.alt : 0);
        const characters = [...event.key];
        if (characters.length === 1)
            queue.pushKey('', characters[0].codePointAt(0), modifiers, event.code);
        else
            queue.pushKey(event.key, 0, modifiers, event.code);
    });
}

// The touch keypad, which the page shows before it is first drawn (index.html). Its keys act on
// a click, which a touch, a mouse, a screen reader's default action, switch access and voice
// control all give, and only once.
export function listenToKeypad(keypad, queue) {
    keypad.addEventListener('click', (event) => {
        const button = event.target.closest('button');
        if (!button || button.dataset.fullscreen !== undefined || button.dataset.sound !== undefined)
            return;
        if (button.dataset.any !== undefined)
            queue.push({ kind: EventKind.anyKey });
        else if (button.dataset.key)
            queue.pushKey(button.dataset.key, 0, button.dataset.ctrl !== undefined ? Modifier.ctrl : 0);
        else
            queue.pushKey('', button.dataset.text.codePointAt(0));
    });
    // A key pressed is no reason to take the focus from where the player types.
    keypad.addEventListener('pointerdown', (event) => {
        if (event.target.closest('button'))
            event.preventDefault();
    });
    // Full screen only on a click: a touch's pointerdown does not let a page have it.
    const fullscreen = keypad.querySelector('[data-fullscreen]');
    fullscreen.hidden = document.fullscreenEnabled === false;
    fullscreen.addEventListener('click', () => toggleFullscreen());
}

// The keys' help is folded away on a small window, and unfolded on a larger one.
export function foldHelp(help) {
    const small = matchMedia('(max-width: 700px), (max-height: 500px)');
    const fold = () => {
        help.open = !small.matches;
    };
    fold();
    small.addEventListener('change', fold);
}
