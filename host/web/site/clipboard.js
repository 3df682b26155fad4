// The screen's 80 × 25 text on the clipboard, as UTF-8, by a button: the text the window's F12
// gives, made by the same function of the game's (console/ScreenText.h).

// What the button says for a moment once the clipboard has it, or has refused it.
const shownFor = 2000;
const labels = new WeakMap();

// `done`: the clipboard's promise.
export function sayOnButton(button, done) {
    if (!labels.has(button))
        labels.set(button, button.textContent);
    done.then(() => {
        button.textContent = '✓ Kopiert · copied';
    }, (error) => {
        button.textContent = '✗ Nicht kopiert · not copied';
        console.warn(`Molventarik: the clipboard refused the text: ${error}`);
    }).then(() => setTimeout(() => {
        button.textContent = labels.get(button);
    }, shownFor));
}

// The game being played, whose screen's text the button copies: told by the game (game.js).
export class ScreenText {
    #exports = null;

    started(exports) {
        this.#exports = exports;
    }

    ended() {
        this.#exports = null;
    }

    // Null when no game is being played.
    text() {
        if (!this.#exports)
            return null;
        const memory = new Uint8Array(this.#exports.memory.buffer);
        const address = this.#exports.molventarik_screen_text();
        return new TextDecoder().decode(memory.subarray(address, memory.indexOf(0, address)));
    }
}

// The button is there to be used while the screen is: `screen` is the canvas.
export function listenToClipboardButton(button, screen, source) {
    if (!navigator.clipboard) {
        // A page served over plain HTTP from another machine has no clipboard to write to.
        button.disabled = true;
        button.title = 'Die Zwischenablage gibt es hier nur über https · the clipboard needs an https address here';
        return;
    }
    enableWhileShown(button, screen);
    button.addEventListener('click', (event) => {
        event.currentTarget.blur();
        const text = source.text();
        if (text !== null)
            sayOnButton(button, navigator.clipboard.writeText(text));
    });
}

export function enableWhileShown(button, screen) {
    const follow = () => {
        button.disabled = screen.hidden;
    };
    follow();
    new MutationObserver(follow).observe(screen, { attributes: true, attributeFilter: ['hidden'] });
}
