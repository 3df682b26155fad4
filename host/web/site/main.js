// The page's side of the web host: the game (game.js) played on the canvas (screen.js) with the
// keys and the touch keypad (keys.js) and the audio worklet (audio.js) with its switch
// (sound-switch.js), from the start overlay to the ended state (lifecycle.js); a replay handed
// over in the address, or the game's own offered after it (replay.js); the screen as a picture
// (picture.js) and its text on the clipboard (clipboard.js).

import { Audio } from './audio.js';
import { ScreenText, listenToClipboardButton } from './clipboard.js';
import { compileGame } from './game.js';
import { EventQueue, foldHelp, listenToKeyboard, listenToKeypad } from './keys.js';
import { Lifecycle } from './lifecycle.js';
import { listenToPictureButton } from './picture.js';
import { Replays } from './replay.js';
import { Screen, listenToFullscreenButton } from './screen.js';
import { listenToSoundSwitch } from './sound-switch.js';
import { Transcript } from './transcript.js';

const options = new URLSearchParams(location.search);
const element = (id) => document.getElementById(id);

const screen = new Screen(element('screen'));
const audio = new Audio(options.has('record'));
const events = new EventQueue();
const transcript = new Transcript(element('transcript'), element('typed'));
const replays = new Replays(location, { startLine: document.querySelector('#start p'), note: element('replaying'),
    offer: element('replay-offer'), link: element('replay-link'), copy: element('copy-replay') });
const screenText = new ScreenText();
const lifecycle = new Lifecycle(compileGame, { screen, events, audio, transcript, replays, watchers: [screenText, replays] },
    { start: element('start'), ended: element('ended'), trouble: element('trouble'), again: element('again') });

// What the tests and the benchmarks look at.
window.molventarik = {
    get state() { return lifecycle.state; },
    get roundUnderway() { return lifecycle.roundUnderway; },
    get exitStatus() { return lifecycle.exitStatus; },
    get errors() { return lifecycle.errors; },
    get messages() { return lifecycle.messages; },
    get presents() { return screen.presents; },
    get frames() { return screen.frames; },
    get firstFrameAt() { return screen.firstFrameAt; },
    get lastFrameAt() { return screen.lastFrameAt; },
    audioReport: () => audio.report(),
    audioState: () => audio.state(),
    get startable() { return lifecycle.startable; },
    get replaying() { return replays.replaying; },
    get replayRefusal() { return replays.refusal; },
    get replayLink() { return replays.link; },
};

if (typeof WebAssembly !== 'object') {
    lifecycle.refuse([
        'Dieser Browser kann das Spiel nicht spielen: ihm fehlt WebAssembly. Es läuft in aktuellen Versionen von Chrome, Edge, Firefox und Safari.',
        'This browser cannot play the game: it lacks WebAssembly. It plays in current versions of Chrome, Edge, Firefox and Safari.',
    ]);
} else {
    listenToKeyboard(events);
    listenToKeypad(element('keypad'), events);
    foldHelp(element('help'));
    listenToFullscreenButton(element('fullscreen'));
    listenToSoundSwitch(element('sound'), document.querySelector('#keypad [data-sound]'), audio);
    listenToPictureButton(element('picture'), screen, element('screen'));
    listenToClipboardButton(element('copy-text'), element('screen'), screenText);
    lifecycle.listen();
    // A click on the screen gives the keys back to the game.
    element('screen').addEventListener('click', () => transcript.focus());
}

// The game in one file (molventarik.html) has no site to keep.
if ('serviceWorker' in navigator && !window.molventarikFiles)
    navigator.serviceWorker.register('service-worker.js').catch(() => {});
