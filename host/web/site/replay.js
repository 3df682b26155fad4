// Replays in the page (host/web/PageReplay.h): a game handed over in the page's address, as
// #replay= and the replay file in base64url, played back at its recorded pace; every other game
// recorded, and offered as such a link once it has ended, to copy or to open.

import { sayOnButton } from './clipboard.js';
import { replayRoomBytes } from './contract.js';

const marker = '#replay=';

// The bytes of base64url text, with or without its padding; null when it is none.
export function bytesOfBase64url(text) {
    const unpadded = text.replace(/={1,2}$/, '');
    if (/[^A-Za-z0-9_-]/.test(unpadded) || unpadded.length % 4 === 1)
        return null;
    const standard = unpadded.replace(/-/g, '+').replace(/_/g, '/');
    const binary = atob(standard + '='.repeat((4 - (standard.length % 4)) % 4));
    return Uint8Array.from(binary, (character) => character.charCodeAt(0));
}

export function base64urlOf(bytes) {
    let binary = '';
    for (let i = 0; i < bytes.length; i += 0x8000)
        binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(binary).replace(/\+/g, '-').replace(/\//g, '_').replace(/=+$/, '');
}

// The text the game wrote at `address` in its memory, up to its NUL.
function textAt(exports, address) {
    const memory = new Uint8Array(exports.memory.buffer);
    const end = memory.indexOf(0, address);
    return new TextDecoder().decode(memory.subarray(address, end));
}

// Hands `bytes` to a new instance of the game: what is wrong with them as a replay, in the words
// the program says it with, or null when the instance will play them.
function handOver(exports, bytes) {
    const length = Math.min(bytes.length, replayRoomBytes);
    const room = exports.molventarik_replay_room(length);
    new Uint8Array(exports.memory.buffer, room, length).set(bytes.subarray(0, length));
    const refusal = exports.molventarik_replay_refusal();
    return refusal ? textAt(exports, refusal) : null;
}

// An instance of the game that is never run: the page's functions are not called before it is.
async function idleInstance(module) {
    const imports = {};
    for (const { module: from, name, kind } of WebAssembly.Module.imports(module)) {
        if (kind === 'function')
            (imports[from] ??= {})[name] = () => {
                throw new Error(`${from}.${name} was called by a game that is not played`);
            };
    }
    const instance = await WebAssembly.instantiate(module, imports);
    instance.exports._initialize();
    return instance.exports;
}

export class Replays {
    #toPlay = null; // the replay handed over in the address, until it has been played
    #refusal = null; // why it cannot be played
    #replaying = false;
    #offered = null; // the bytes of the replay of the game that ended last
    #elements;

    // `elements`: the start overlay's line, the bar's note that a replay plays, and the ended
    // overlay's offer with its link and its button.
    constructor(address, elements) {
        this.#elements = elements;
        const hash = address.hash;
        if (hash.startsWith(marker)) {
            let text = hash.slice(marker.length);
            try {
                text = decodeURIComponent(text);
            } catch {
                // as it is, and refused below
            }
            this.#toPlay = bytesOfBase64url(text);
            if (!this.#toPlay)
                this.#refusal = 'the address\'s replay is not base64url (the letters, the digits, - and _)';
            elements.startLine.textContent = 'Ein aufgezeichnetes Spiel: klicken oder eine Taste drücken, um es abzuspielen · '
                + 'a recorded game: click or press a key to watch it';
        }
        // Another replay's address typed into the same tab changes only its hash.
        window.addEventListener('hashchange', () => {
            if (location.hash.startsWith(marker))
                location.reload();
        });
        // Without a clipboard to write to (plain HTTP from another machine), the link is there to copy.
        elements.copy.hidden = !navigator.clipboard;
        elements.copy.addEventListener('click', (event) => {
            event.stopPropagation();
            event.currentTarget.blur();
            this.#copyLink();
        });
    }

    get replaying() {
        return this.#replaying;
    }

    get refusal() {
        return this.#refusal;
    }

    // The address that plays the game that ended last, if there is one.
    get link() {
        if (!this.#offered)
            return null;
        return `${location.href.split('#')[0]}${marker}${base64urlOf(this.#offered)}`;
    }

    // What the start overlay says instead of starting, when the replay handed over cannot be
    // played; null when it can, or when there is none. `compiled`: the game, as a promise.
    async refusalLines(compiled) {
        if (this.#toPlay && !this.#refusal)
            this.#refusal = handOver(await idleInstance((await compiled).module), this.#toPlay);
        if (!this.#refusal)
            return null;
        return ['Dieses aufgezeichnete Spiel kann nicht abgespielt werden · this replay cannot be played:', this.#refusal];
    }

    // Told by the game (game.js) before it runs.
    started(exports) {
        this.#elements.offer.hidden = true;
        this.#replaying = this.#toPlay !== null;
        this.#elements.note.hidden = !this.#replaying;
        if (!this.#replaying)
            return;
        const refusal = handOver(exports, this.#toPlay);
        if (refusal)
            throw new Error(refusal);
    }

    // And once it has ended, however it did: a replay is played once, and the game after it is
    // the player's own.
    ended(exports) {
        if (this.#replaying) {
            this.#offered = this.#toPlay;
            this.#toPlay = null;
            this.#replaying = false;
            history.replaceState(null, '', location.href.split('#')[0]);
        } else {
            const recording = exports.molventarik_recording();
            this.#offered = new Uint8Array(exports.memory.buffer, recording, exports.molventarik_recording_length()).slice();
        }
        this.#elements.note.hidden = true;
        if (this.#offered.length === 0)
            return;
        this.#elements.link.href = this.link;
        this.#elements.offer.hidden = false;
    }

    #copyLink() {
        sayOnButton(this.#elements.copy, navigator.clipboard.writeText(this.link));
    }
}
