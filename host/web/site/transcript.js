// The game's text for assistive technology: the rows and prompts the game hands over (in UTF-8)
// go into the page's log region, which a screen reader reads out as they come, and the line
// being typed into an element of its own. Neither is seen: the canvas shows the game.

import { TranscriptKind } from './contract.js';

// Rows kept in the log: a few screens' worth.
const mostRows = 200;

export class Transcript {
    #log;
    #typed;
    #decoder = new TextDecoder();
    lastPrompt = '';

    // `log`: the region with role="log"; `typed`: the element for the line being typed.
    constructor(log, typed) {
        this.#log = log;
        this.#typed = typed;
    }

    // A new game: what the last one said stays in the log.
    begin() {
        this.lastPrompt = '';
        this.#typed.textContent = '';
    }

    // `bytes`: UTF-8 text of the given TranscriptKind.
    receive(kind, bytes) {
        const text = this.#decoder.decode(bytes);
        if (kind === TranscriptKind.typed) {
            this.#typed.textContent = text;
            return;
        }
        if (kind === TranscriptKind.prompt)
            this.lastPrompt = text;
        const row = document.createElement('p');
        row.textContent = text;
        this.#log.append(row);
        while (this.#log.childElementCount > mostRows)
            this.#log.firstElementChild.remove();
    }
}
