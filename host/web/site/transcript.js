// The game's words for assistive technology: what the game's speech hands over (in UTF-8) goes
// into the page's log region, which a screen reader reads out as it comes, once each; the line
// being typed is the value of the field the reader types into, which it echoes itself. Neither
// is seen: the canvas shows the game.

import { TranscriptKind } from './contract.js';

// Texts kept in the log: a few screens' worth.
const mostRows = 200;

export class Transcript {
    #log;
    #field;
    #typed = '';
    #decoder = new TextDecoder();
    lastPrompt = '';

    // `log`: the region with role="log"; `field`: the text field that the keys are typed into.
    constructor(log, field) {
        this.#log = log;
        this.#field = field;
        // Only the game writes the line: what a composition or a paste put there goes.
        field.addEventListener('input', () => {
            field.value = this.#typed;
        });
    }

    // A new game: what the last one said stays in the log. The field has the keys, so that a
    // screen reader hands them to the game; on a touch screen that would bring up the phone's
    // own keyboard over the keypad.
    begin() {
        this.lastPrompt = '';
        this.#show('');
        this.focus();
    }

    focus() {
        if (!document.body.classList.contains('touch'))
            this.#field.focus({ preventScroll: true });
    }

    // `bytes`: UTF-8 text of the given TranscriptKind.
    receive(kind, bytes) {
        const text = this.#decoder.decode(bytes);
        if (kind === TranscriptKind.typed) {
            this.#show(text);
            return;
        }
        if (kind === TranscriptKind.prompt)
            this.lastPrompt = text;
        if (text)
            this.announce(text, kind === TranscriptKind.prompt ? 'prompt' : 'said');
    }

    // A text of the page's own, said as the game's are.
    announce(text, kind = 'page') {
        const row = document.createElement('p');
        row.textContent = text;
        row.dataset.kind = kind;
        this.#log.append(row);
        while (this.#log.childElementCount > mostRows)
            this.#log.firstElementChild.remove();
    }

    #show(text) {
        this.#typed = text;
        this.#field.value = text;
    }
}
