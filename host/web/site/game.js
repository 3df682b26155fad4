// The page's side of the web host: the canvas, the keys and the touch keypad, the audio worklet,
// the start overlay and the ended state. The game itself is game.wasm; it calls the functions of
// `page` below, and suspends in waitForEvents until the page has something for it.

const screenWidth = 640;
const screenHeight = 200;
const sampleRate = 48000;
// The worklet plays the game's sounds this far behind the moment it hears of them, so that each
// sound is there before its first sample is due, as the native audio sinks do.
const leadSeconds = 0.15;

const canvas = document.getElementById('screen');
const startOverlay = document.getElementById('start');
const endedOverlay = document.getElementById('ended');
const keypad = document.getElementById('keypad');
const options = new URLSearchParams(location.search);

// The 640 × 200 image as the game drew it, and the canvas it is scaled onto.
const source = document.createElement('canvas');
source.width = screenWidth;
source.height = screenHeight;
const sourceContext = source.getContext('2d');
let hasFrame = false;
let drawn = null; // told of the next frame

// The game waits for keys and time by suspending its WebAssembly stack, which needs WebAssembly's
// promise integration (JSPI).
if (typeof WebAssembly !== 'object' || typeof WebAssembly.Suspending !== 'function') {
    startOverlay.querySelector('p').textContent = 'This browser cannot run the game: it lacks WebAssembly JSPI '
        + '(current Chromium and Firefox have it).';
    throw new Error('Molventarik needs WebAssembly JSPI');
}

// What the tests and the benchmarks look at.
const probe = { state: 'start', presents: 0, frames: 0, firstFrameAt: null, lastFrameAt: null, exitStatus: null, errors: [] };
window.molventarik = probe;

// ---- The screen -------------------------------------------------------------------------------

// The largest 4:3 area that fits, centred; the canvas holds each pixel as a block of whole device
// pixels at least as large as the area, and the browser scales that smoothly down to it: crisp
// at any size, as in the window.
function layOut() {
    const stage = canvas.parentElement.getBoundingClientRect();
    let width = stage.width;
    let height = width * 3 / 4;
    if (height > stage.height) {
        height = stage.height;
        width = height * 4 / 3;
    }
    canvas.style.width = `${width}px`;
    canvas.style.height = `${height}px`;
    canvas.style.left = `${(stage.width - width) / 2}px`;
    canvas.style.top = `${(stage.height - height) / 2}px`;
    const ratio = window.devicePixelRatio || 1;
    const columns = Math.max(1, Math.ceil(width * ratio / screenWidth));
    const rows = Math.max(1, Math.ceil(height * ratio / screenHeight));
    if (canvas.width !== columns * screenWidth || canvas.height !== rows * screenHeight) {
        canvas.width = columns * screenWidth;
        canvas.height = rows * screenHeight;
        redraw();
    }
}

function redraw() {
    if (!hasFrame)
        return;
    const context = canvas.getContext('2d');
    context.imageSmoothingEnabled = false;
    context.drawImage(source, 0, 0, canvas.width, canvas.height);
    probe.frames += 1;
    probe.lastFrameAt = performance.now();
    if (probe.firstFrameAt === null)
        probe.firstFrameAt = probe.lastFrameAt;
}

new ResizeObserver(layOut).observe(canvas.parentElement);

// ---- Keys and touches -----------------------------------------------------------------------

const queue = [];
let wake = null;

// Keys pressed while the game is still being started go into its type-ahead as well.
function accepting() {
    return probe.state === 'playing' || probe.state === 'starting';
}

function queueEvent(event) {
    if (!accepting())
        return;
    queue.push(event);
    if (wake)
        wake();
}

function queueKey(key, text, modifiers = 0, code = '') {
    queueEvent({ kind: 1, key, text, modifiers, code });
}

function isFullscreenKey(event) {
    return event.key === 'F11' || (event.key === 'Enter' && event.altKey);
}

document.addEventListener('keydown', (event) => {
    if (!accepting() || event.isComposing)
        return;
    event.preventDefault();
    if (isFullscreenKey(event)) {
        if (!event.repeat)
            toggleFullscreen();
        return;
    }
    // AltGr gives characters (@, €, \ on a German layout); it is neither Ctrl nor Alt.
    const altGraph = event.getModifierState && event.getModifierState('AltGraph');
    const modifiers = (event.shiftKey ? 1 : 0) | (event.ctrlKey && !altGraph ? 2 : 0) | (event.altKey && !altGraph ? 4 : 0);
    const characters = [...event.key];
    if (characters.length === 1)
        queueKey('', characters[0].codePointAt(0), modifiers, event.code);
    else
        queueKey(event.key, 0, modifiers, event.code);
});

function pressPad(button) {
    if (button.dataset.any !== undefined)
        queueEvent({ kind: 2 });
    else if (button.dataset.key)
        queueKey(button.dataset.key, 0);
    else
        queueKey('', button.dataset.text.codePointAt(0));
}

keypad.addEventListener('pointerdown', (event) => {
    const button = event.target.closest('button');
    if (!button)
        return;
    event.preventDefault();
    pressPad(button);
});

// A phone or a tablet: a pointer that cannot hover, and no keyboard to be seen.
if (options.has('keypad') || matchMedia('(hover: none) and (pointer: coarse)').matches)
    keypad.hidden = false;

// ---- Full screen --------------------------------------------------------------------------------

function toggleFullscreen() {
    if (document.fullscreenElement) {
        document.exitFullscreen().catch(() => {});
        return;
    }
    document.documentElement.requestFullscreen().then(() => {
        // In full screen the browser can let the page have Ctrl+W and the other keys it keeps.
        if (navigator.keyboard && navigator.keyboard.lock)
            navigator.keyboard.lock().catch(() => {});
    }).catch(() => {});
}

document.getElementById('fullscreen').addEventListener('click', (event) => {
    event.currentTarget.blur();
    toggleFullscreen();
});

// ---- Sound ----------------------------------------------------------------------------------------

let audio = null;

// Made right after the start gesture, which is what lets a page sound. The game does not wait
// for it: what it sends before the worklet's renderer is ready waits in `unsent`, and the renderer
// places the first run a lead behind the moment it is ready, the melody from its first note.
function openAudio() {
    let context;
    try {
        context = new AudioContext({ sampleRate, latencyHint: 'interactive' });
    } catch (error) {
        console.warn('Molventarik plays without sound:', error);
        return Promise.resolve(null);
    }
    context.resume();
    return (async () => {
        const [renderer] = await Promise.all([
            fetch('audio.wasm').then((response) => response.arrayBuffer()),
            context.audioWorklet.addModule('audio-worklet.js'),
        ]);
        const node = new AudioWorkletNode(context, 'molventarik-voice', {
            numberOfInputs: 0,
            outputChannelCount: [1],
            processorOptions: { renderer, lead: Math.round(context.sampleRate * leadSeconds), record: options.has('record') },
        });
        node.connect(context.destination);
        await new Promise((resolve) => {
            node.port.onmessage = (message) => {
                if (message.data.ready)
                    resolve();
            };
        });
        return { context, node };
    })().catch((error) => {
        console.warn('Molventarik plays without sound:', error);
        return null;
    });
}

let unsent = [];

function send(command) {
    if (audio)
        audio.node.port.postMessage(command);
    else if (unsent)
        unsent.push(command);
}

// Asks the worklet what it rendered (only with ?record) and how often a sound came late.
probe.audioReport = () => new Promise((resolve) => {
    if (!audio)
        return resolve(null);
    audio.node.port.onmessage = (message) => resolve(message.data);
    send(['report']);
});

probe.audioState = () => audio && { state: audio.context.state, time: audio.context.currentTime };

function beep() {
    if (!audio)
        return;
    const { context } = audio;
    const tone = new OscillatorNode(context, { type: 'square', frequency: 800 });
    const level = new GainNode(context, { gain: 0.1 });
    tone.connect(level).connect(context.destination);
    tone.start();
    tone.stop(context.currentTime + 0.12);
}

// ---- The game ---------------------------------------------------------------------------------

class ProgramEnd extends Error {
    constructor(exitStatus) {
        super(`the program ended with status ${exitStatus}`);
        this.exitStatus = exitStatus;
    }
}

const gameModule = WebAssembly.compileStreaming(fetch('game.wasm'))
    .catch(() => fetch('game.wasm').then((response) => response.arrayBuffer()).then((bytes) => WebAssembly.compile(bytes)));

let memory = null;

function waitForEvents(deadline) {
    if (queue.length)
        return undefined;
    return new Promise((resolve) => {
        let timer = null;
        const done = () => {
            clearTimeout(timer);
            wake = null;
            resolve();
        };
        if (deadline >= 0)
            timer = setTimeout(done, Math.max(0, Math.ceil(deadline - performance.now())));
        wake = done;
    });
}

function takeEvent(address) {
    const event = queue.shift();
    if (!event)
        return 0;
    const fields = new Int32Array(memory.buffer, address, 3);
    fields[0] = event.kind;
    fields[1] = event.text || 0;
    fields[2] = event.modifiers || 0;
    const names = new Uint8Array(memory.buffer, address + 12, 64);
    names.fill(0);
    const put = (text, offset) => {
        for (let i = 0; i < Math.min(text.length, 31); ++i)
            names[offset + i] = text.charCodeAt(i) & 0x7F;
    };
    put(event.key || '', 0);
    put(event.code || '', 32);
    return event.kind;
}

const page = {
    enter_graphics_mode() {
        canvas.hidden = false;
        layOut();
    },
    present(address) {
        const pixels = new Uint8ClampedArray(memory.buffer, address, screenWidth * screenHeight * 4);
        sourceContext.putImageData(new ImageData(pixels.slice(), screenWidth, screenHeight), 0, 0);
        hasFrame = true;
        probe.presents += 1;
        redraw();
        if (drawn)
            drawn();
    },
    restore_display() {
        canvas.hidden = true;
        hasFrame = false;
    },
    now: () => performance.now(),
    time_of_day(address) {
        const time = new Date();
        new Int32Array(memory.buffer, address, 4).set([time.getHours(), time.getMinutes(), time.getSeconds(),
            Math.floor(time.getMilliseconds() / 10)]);
    },
    take_event: takeEvent,
    wait_for_events: new WebAssembly.Suspending(waitForEvents),
    beep,
    audio_begin_run: () => send(['begin']),
    audio_append: (startTick, ticks, period) => send(['sound', startTick, ticks, period]),
    audio_stop: () => send(['stop']),
    audio_lead: () => (audio || unsent ? leadSeconds * 1000 : 0),
    exit_program(exitStatus) {
        throw new ProgramEnd(exitStatus);
    },
    log_error(address, length) {
        const text = String.fromCharCode(...new Uint8Array(memory.buffer, address, length));
        probe.errors.push(text);
        console.error(`Molventarik: ${text}`);
    },
};

// The C library's few calls to the system: nothing to read, the standard streams to the console.
const system = {
    fd_write(fd, iovs, count, written) {
        const view = new DataView(memory.buffer);
        let total = 0;
        let text = '';
        for (let i = 0; i < count; ++i) {
            const base = view.getUint32(iovs + i * 8, true);
            const length = view.getUint32(iovs + i * 8 + 4, true);
            text += new TextDecoder().decode(new Uint8Array(memory.buffer, base, length));
            total += length;
        }
        view.setUint32(written, total, true);
        if (text.trim())
            console.log(text);
        return 0;
    },
    fd_close: () => 0,
    fd_seek: () => 70, // not seekable
    proc_exit(exitStatus) {
        throw new ProgramEnd(exitStatus);
    },
};

async function play() {
    probe.state = 'playing';
    probe.exitStatus = null;
    endedOverlay.hidden = true;
    const instance = await WebAssembly.instantiate(await gameModule, {
        page,
        wasi_snapshot_preview1: new Proxy(system, { get: (known, name) => known[name] || (() => 52) }),
    });
    memory = instance.exports.memory;
    instance.exports._initialize();
    let exitStatus;
    try {
        exitStatus = await WebAssembly.promising(instance.exports.molventarik_run)();
    } catch (error) {
        if (!(error instanceof ProgramEnd)) {
            console.error('Molventarik stopped:', error);
            probe.errors.push(String(error));
            page.restore_display();
        }
        exitStatus = error.exitStatus ?? 1;
    }
    ended(exitStatus);
}

function ended(exitStatus) {
    probe.state = 'ended';
    probe.exitStatus = exitStatus;
    wake = null;
    endedOverlay.hidden = false;
    document.getElementById('again').focus();
}

document.getElementById('again').addEventListener('click', (event) => {
    event.stopPropagation();
    queue.length = 0;
    play();
});

// The key or click that starts the game does not go into its type-ahead.
async function start(event) {
    event.preventDefault();
    event.stopImmediatePropagation();
    if (probe.state !== 'start')
        return;
    probe.state = 'starting';
    startOverlay.hidden = true;
    // The game's first frame comes first; the audio context, slow to make, right after it.
    const firstFrame = new Promise((resolve) => {
        drawn = resolve;
    });
    play();
    await Promise.race([firstFrame, new Promise((resolve) => setTimeout(resolve, 1000))]);
    audio = await openAudio();
    for (const command of audio ? unsent : [])
        audio.node.port.postMessage(command);
    unsent = null;
}

startOverlay.addEventListener('pointerdown', start);
document.addEventListener('keydown', (event) => {
    if (probe.state === 'start' && !['Shift', 'Control', 'Alt', 'Meta'].includes(event.key))
        start(event);
}, true);

if ('serviceWorker' in navigator)
    navigator.serviceWorker.register('service-worker.js').catch(() => {});
