// The page's side of the web host: the game (game.js) played on the canvas (screen.js) with the
// keys and the touch keypad (keys.js) and the audio worklet (audio.js), from the start overlay to
// the ended state (lifecycle.js).

import { Audio } from './audio.js';
import { compileGame } from './game.js';
import { EventQueue, listenToKeyboard, listenToKeypad } from './keys.js';
import { Lifecycle } from './lifecycle.js';
import { Screen, listenToFullscreenButton } from './screen.js';

const options = new URLSearchParams(location.search);
const element = (id) => document.getElementById(id);

const screen = new Screen(element('screen'));
const audio = new Audio(options.has('record'));
const events = new EventQueue();
const lifecycle = new Lifecycle(compileGame(), { screen, events, audio },
    { start: element('start'), ended: element('ended'), trouble: element('trouble'), again: element('again') });

// What the tests and the benchmarks look at.
window.molventarik = {
    get state() { return lifecycle.state; },
    get exitStatus() { return lifecycle.exitStatus; },
    get errors() { return lifecycle.errors; },
    get presents() { return screen.presents; },
    get frames() { return screen.frames; },
    get firstFrameAt() { return screen.firstFrameAt; },
    get lastFrameAt() { return screen.lastFrameAt; },
    audioReport: () => audio.report(),
    audioState: () => audio.state(),
};

// The game waits for keys and time by suspending its WebAssembly stack, which needs WebAssembly's
// promise integration (JSPI).
if (typeof WebAssembly !== 'object' || typeof WebAssembly.Suspending !== 'function') {
    lifecycle.refuse('This browser cannot run the game: it lacks WebAssembly JSPI (current Chromium and Firefox have it).');
} else {
    listenToKeyboard(events);
    listenToKeypad(element('keypad'), events, options.has('keypad'));
    listenToFullscreenButton(element('fullscreen'));
    lifecycle.listen();
}

if ('serviceWorker' in navigator)
    navigator.serviceWorker.register('service-worker.js').catch(() => {});
