// The sound switch: a button that shows whether the game is heard and turns its sound on and
// off, by touch, click or F8 (which the game does not need: it gives no text and moves nothing
// in a line), remembered by the browser for this page.

const storageKey = 'molventarik.sound';
const switchKey = 'F8';

function remembered() {
    try {
        return localStorage.getItem(storageKey) !== 'off';
    } catch {
        return true; // storage refused, as for a file in some browsers: sound, as the game has
    }
}

function remember(on) {
    try {
        localStorage.setItem(storageKey, on ? 'on' : 'off');
    } catch {
        // for this visit only
    }
}

// `button`: the bar's switch, with its words; `key`: the keypad's, shown where the bar is not
// (a phone held sideways), with only the sign.
export function listenToSoundSwitch(button, key, audio) {
    // Named as it reads, the sign left out.
    const show = (on) => {
        for (const element of [button, key])
            element.setAttribute('aria-checked', String(on));
        const sign = document.createElement('span');
        sign.setAttribute('aria-hidden', 'true');
        sign.textContent = on ? '🔊' : '🔇';
        button.replaceChildren(sign, on ? ' Ton an' : ' Ton aus');
        button.setAttribute('aria-label', on ? 'Ton an · sound on' : 'Ton aus · sound off');
        key.textContent = on ? '🔊' : '🔇';
    };
    const flip = () => {
        const on = !audio.soundSwitchedOn;
        audio.switchSound(on);
        remember(on);
        show(on);
    };
    audio.switchSound(remembered());
    show(audio.soundSwitchedOn);
    for (const element of [button, key])
        element.addEventListener('click', (event) => {
            event.currentTarget.blur();
            flip();
        });
    // Before the game's keys and the start overlay's: the switch's key is not the key that
    // starts the game, nor one the game reads.
    window.addEventListener('keydown', (event) => {
        if (event.key !== switchKey || event.ctrlKey || event.altKey || event.shiftKey || event.metaKey)
            return;
        event.preventDefault();
        event.stopImmediatePropagation();
        if (!event.repeat)
            flip();
    }, true);
}
