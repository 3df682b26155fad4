// The page's sound in Chromium and Firefox, each playing into a PulseAudio server of its own on a
// null sink: the processor time of all the browser's processes over 10 s while the game waits at
// a key with nothing to play, next to a blank page's; per second of sound over 10 s of the title
// melody, next to a page that plays a square wave as long through a plain AudioBufferSourceNode;
// then the title melody and both sweeps played by the game PLAYS times (20 unless given) with
// every core busy, recorded from the sink's monitor, and the dropouts found in that recording:
// with the server and the browser as they start here, and again with their audio threads
// real-time. The game's words come from the build's facts (MOLVENTARIK_FACTS).
// Usage: node bench/measure-web-sound.mjs SITE_FOLDER TOOLS_FOLDER WEB_REFERENCE [PLAYS [PASS...]]
// where a PASS (waiting, chromium, chromium-real-time, firefox, firefox-real-time) measures only
// that: `waiting` the processor while waiting and while the melody plays, the others those
// dropouts.

import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const { SoundServer, findRuns, makeAudioThreadsRealTime, serverRate } = await import(path.join(here, '../tests/web/sound-server.mjs'));
const { atNoon } = await import(path.join(here, '../tests/web/noon.mjs'));
const { gameFacts } = await import(path.join(here, '../tests/web/game-facts.mjs'));
const [site, tools, referenceTool, playsGiven, ...passesGiven] = process.argv.slice(2);
const plays = Number(playsGiven || 20);
const { default: puppeteer } = await import(
    pathToFileURL(path.join(tools, 'node_modules/puppeteer-core/lib/esm/puppeteer/puppeteer-core.js')));
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'molventarik-web-sound-'));
execFileSync(referenceTool, [work, String(serverRate)]);
const facts = { ...gameFacts(), ...JSON.parse(fs.readFileSync(path.join(work, 'facts.json'))) };
const samplesOf = (file) => {
    const bytes = fs.readFileSync(path.join(work, file));
    return new Int16Array(bytes.buffer, bytes.byteOffset, bytes.length / 2);
};
const pieces = [['title melody', samplesOf('melody.samples')], ['falling sweep', samplesOf('sweep.samples')],
    ['rising sweep', samplesOf('rising.samples')]];

const fileServer = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', site],
    { stdio: ['ignore', 'pipe', 'ignore'] });
const url = await new Promise((resolve) => {
    let said = '';
    fileServer.stdout.on('data', (data) => {
        said += data;
        const port = /port (\d+)/.exec(said);
        if (port)
            resolve(`http://127.0.0.1:${port[1]}/`);
    });
});

const browsers = {
    chromium: '/usr/bin/chromium',
    firefox: '/usr/bin/firefox-esr',
};

async function launch(name, sound) {
    const userDataDir = fs.mkdtempSync(path.join(work, `profile-${name}-`));
    if (name === 'firefox')
        return puppeteer.launch({ browser: 'firefox', executablePath: browsers.firefox, headless: true, userDataDir, env: sound.environment,
            protocolTimeout: 600000 });
    const args = ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'];
    if (process.getuid && process.getuid() === 0)
        args.push('--no-sandbox');
    // Heard, at the sound server.
    return puppeteer.launch({ executablePath: browsers.chromium, headless: true, userDataDir, args, env: sound.environment,
        protocolTimeout: 600000, ignoreDefaultArgs: ['--mute-audio'] });
}

// Noon, always: the secret of every round is then the one the native build computed.
async function openGame(browser, search = '') {
    const page = await browser.newPage();
    await atNoon(page);
    await page.goto(`${url}${search}`);
    await page.click('#start');
    return page;
}

async function until(page, condition, seconds, argument) {
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) {
        if (await page.evaluate(condition, argument))
            return;
        await sleep(100);
    }
    throw new Error(`timed out waiting for ${condition}`);
}

// The processor time of a process and all its descendants so far, in ms, from /proc.
function processorTime(pid) {
    let children = [];
    let own = 0;
    try {
        for (const task of fs.readdirSync(`/proc/${pid}/task`))
            children.push(...fs.readFileSync(`/proc/${pid}/task/${task}/children`, 'utf8').trim().split(/\s+/).filter(Boolean));
        const [utime, stime] = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ').slice(11, 13).map(Number);
        own = (utime + stime) * 10;
    } catch {
        children = [];
    }
    return own + children.reduce((sum, child) => sum + processorTime(Number(child)), 0);
}

// Each thread's time on a processor so far, in ns, for a process and all its descendants, by
// thread: finer than the processes' ticks of 10 ms, which over a browser's many processes would
// blur a few milliseconds a second.
function threadTimes(pid, times = new Map()) {
    let tasks = [];
    try {
        tasks = fs.readdirSync(`/proc/${pid}/task`);
    } catch {
        return times; // gone meanwhile
    }
    for (const task of tasks) {
        try {
            times.set(task, Number(fs.readFileSync(`/proc/${pid}/task/${task}/schedstat`, 'utf8').split(' ')[0]));
            for (const child of fs.readFileSync(`/proc/${pid}/task/${task}/children`, 'utf8').trim().split(/\s+/).filter(Boolean))
                threadTimes(Number(child), times);
        } catch {
            // gone meanwhile
        }
    }
    return times;
}

// In ms, over the seconds measured: the threads there at the end, each from the start or from
// when it began; a thread that ended meanwhile is not counted.
async function threadsOver(browser, seconds) {
    const before = threadTimes(browser.process().pid);
    await sleep(seconds * 1000);
    let total = 0;
    for (const [task, time] of threadTimes(browser.process().pid))
        total += time - (before.get(task) ?? 0);
    return total / 1e6;
}

const measuredSeconds = 10;
async function processorOver10Seconds(browser) {
    const before = processorTime(browser.process().pid);
    await sleep(measuredSeconds * 1000);
    return processorTime(browser.process().pid) - before;
}

// At the title's wait for a key after the melody, once the page has stopped its audio output
// (a second after the melody; measured all the same should it never stop), then a blank page in
// the same browser.
async function idle(name) {
    const sound = await SoundServer.start();
    const browser = await launch(name, sound);
    try {
        const page = await openGame(browser);
        await until(page, () => window.molventarik.presents >= 2, 60);
        await until(page, () => window.molventarik.audioState()?.state === 'suspended', 10).catch(() => {});
        const waiting = await processorOver10Seconds(browser);
        const audio = await page.evaluate(() => window.molventarik.audioState());
        await page.goto('about:blank');
        // The browser settling after the navigation, which is not what is measured.
        await sleep(1500);
        const blank = await processorOver10Seconds(browser);
        console.log(`${name}: all processes over 10 s, waiting for a key: ${waiting} ms; a blank page: ${blank} ms;`
            + ` waiting costs ${waiting - blank} ms more (goal <= 100 ms); the audio output meanwhile: ${audio ? audio.state : 'none'}`);
    } finally {
        await browser.close();
        sound.stop();
    }
}

// A page of its own that plays a square wave as long as the title melody through a plain
// AudioBufferSourceNode, in an audio context such as the game's page makes (48 kHz, a 50 ms
// buffer), started by a click as the game is.
const squareWavePage = path.join(work, 'square-wave.html');
fs.writeFileSync(squareWavePage, `<!doctype html><title>A square wave</title><button id="start">Play</button><script>
document.getElementById('start').addEventListener('click', () => {
    const context = new AudioContext({ sampleRate: ${serverRate}, latencyHint: 0.05 });
    const buffer = context.createBuffer(1, ${pieces[0][1].length}, ${serverRate});
    const samples = buffer.getChannelData(0);
    for (let n = 0; n < samples.length; ++n)
        samples[n] = n % 46 < 23 ? 0.25 : -0.25;
    const source = new AudioBufferSourceNode(context, { buffer });
    source.connect(context.destination);
    source.start();
});
</script>`);

async function openSquareWave(browser) {
    const page = await browser.newPage();
    await page.goto(pathToFileURL(squareWavePage).href);
    await page.click('#start');
    return page;
}

// The processor time of all the browser's processes per second of sound, over 10 s of the
// sound once the sink has heard a tenth of a second of it: the game's title melody, and the
// square wave in a browser of its own.
async function processorPerSecondOfSound(name, open) {
    const sound = await SoundServer.start();
    sound.keepSinkRunning();
    const browser = await launch(name, sound);
    try {
        if (!(await sound.startRecording()))
            throw new Error('parec did not record');
        await open(browser);
        const end = Date.now() + 30000;
        while (sound.soundingSamples() < serverRate / 10) {
            if (Date.now() > end)
                throw new Error('the sound was not heard');
            await sleep(50);
        }
        return (await threadsOver(browser, measuredSeconds)) / measuredSeconds;
    } finally {
        await browser.close();
        sound.stop();
    }
}

async function soundProcessor(name) {
    const game = await processorPerSecondOfSound(name, openGame);
    const squareWave = await processorPerSecondOfSound(name, openSquareWave);
    const share = (ms) => `${ms.toFixed(2)} ms (${(ms / 10).toFixed(2)} % of one core)`;
    console.log(`${name}: all processes per second of sound over ${measuredSeconds} s of the title melody: ${share(game)};`
        + ` a plain AudioBufferSourceNode playing a square wave as long: ${share(squareWave)}`);
}

// The game from its title: the melody, five wrong guesses and the falling sweep, another round
// won with the rising sweep, and back to the title, PLAYS times. A piece is over when the page
// has stopped its audio output after it; a screen waits for its key once it has been presented.
async function playPieces(name, page, browser, realTime) {
    const secret = facts.secret;
    const wrong = secret === 1 ? 2 : 1;
    const outputIs = (state) => until(page, (wanted) => window.molventarik.audioState()?.state === wanted, 60, state);
    const pieceOver = async () => {
        await outputIs('running');
        if (realTime)
            makeAudioThreadsRealTime(browser.process().pid);
        await outputIs('suspended');
    };
    // A screen waits for its key once its text has reached the page's transcript after that of
    // the screen before it; a key pressed before that wait would not end it.
    const keyThenShown = async (press, shown, before) => {
        await press();
        await until(page, ([later, earlier]) => {
            const text = document.getElementById('transcript').textContent;
            return text.lastIndexOf(later) > text.lastIndexOf(earlier);
        }, 30, [shown, before]);
    };
    const heading = facts.instructionsHeading;
    const prompt = facts.guessPrompt.trimEnd();
    const line = async (text) => {
        await page.keyboard.type(text);
        await page.keyboard.press('Enter');
    };
    for (let play = 0; play < plays; ++play) {
        await pieceOver(); // the melody, at the title
        await keyThenShown(() => page.keyboard.press('Shift'), heading, facts.pressAKey); // the instructions
        await keyThenShown(() => page.keyboard.press('Shift'), prompt, heading); // the first prompt
        for (let attempt = 0; attempt < 5; ++attempt)
            await line(String(wrong));
        await pieceOver(); // the falling sweep
        await keyThenShown(() => line('1'), heading, facts.playAgainPrompt.trimEnd()); // the instructions again
        await keyThenShown(() => page.keyboard.press('Shift'), prompt, heading);
        await line(String(secret));
        await pieceOver(); // the rising sweep
        await line('1'); // the title, with the next melody
        console.log(`${name}: play ${play + 1} of ${plays} done`);
    }
}

async function dropouts(name, realTime) {
    const label = realTime ? `${name}, the server's and the browser's audio threads real-time` : name;
    const sound = await SoundServer.start();
    if (realTime && !sound.makeRealTime()) {
        console.log(`${label}: not measured, the server's threads cannot be made real-time here`);
        sound.stop();
        return;
    }
    sound.keepSinkRunning();
    const browser = await launch(name, sound);
    try {
        if (!(await sound.startRecording())) {
            console.log(`${label}: dropouts not measured, parec did not record`);
            return;
        }
        const page = await openGame(browser);
        await playPieces(label, page, browser, realTime);
        const audio = await page.evaluate(() => window.molventarik.audioState());
        const recorded = await sound.stopRecording();
        const expected = [];
        for (let play = 0; play < plays; ++play)
            expected.push(...pieces.map(([, samples]) => samples));
        const runs = findRuns(recorded, expected);
        let dropouts = 0;
        let altered = 0;
        let missing = expected.length - runs.filter((run) => run.found).length;
        runs.forEach((run, index) => {
            if (!run.found)
                return;
            const [piece] = pieces[index % pieces.length];
            if (run.dropouts || run.differing) {
                console.log(`${label}: play ${Math.floor(index / pieces.length) + 1}, ${piece} at ${(run.start / serverRate).toFixed(2)} s:`
                    + ` ${run.dropouts} silences (at ${run.silencesAt.slice(0, 8).map((at) => `${(at / serverRate).toFixed(3)} s`).join(', ')}), ${run.lengthError} samples longer, ${run.differing} samples differ`);
            }
            dropouts += run.dropouts;
            altered += run.differing && !run.dropouts ? 1 : 0;
        });
        console.log(`${label}: output buffer ${(audio.baseLatency * 1000).toFixed(1)} ms, output latency ${(audio.outputLatency * 1000).toFixed(1)} ms`);
        console.log(`${label}: ${plays} plays of the title melody and both sweeps with every core busy, recorded at the sound server:`
            + ` dropouts ${dropouts + altered + missing} (${dropouts} silences inside a sound, ${altered} runs altered otherwise, ${missing} not found)`);
    } finally {
        await browser.close();
        sound.stop();
    }
}

const present = Object.keys(browsers).filter((name) => fs.existsSync(browsers[name]));
const measured = (pass) => passesGiven.length === 0 || passesGiven.includes(pass);
try {
    if (measured('waiting')) {
        await Promise.all(present.map((name) => idle(name).catch((error) => console.log(`${name}: idle not measured: ${error.message}`))));
        // One browser at a time: the other's sound is no part of this one's processor time.
        for (const name of present)
            await soundProcessor(name).catch((error) => console.log(`${name}: processor per second of sound not measured: ${error.message}`));
    }
    // Each browser once with the server and itself as they start here, and once with the
    // server's threads and the browser's audio threads real-time, as a desktop's RealtimeKit
    // gives them (Chromium, allowed to, takes that for its own itself). One at a time: the
    // busy loops are the load, not another browser playing beside it.
    const passes = present.flatMap((name) => [[name, false], [name, true]]).filter(([name, realTime]) =>
        measured(realTime ? `${name}-real-time` : name));
    const hogs = [];
    for (let core = 0; passes.length > 0 && core < os.cpus().length; ++core)
        hogs.push(spawn(process.execPath, ['-e', 'for (;;) {}'], { stdio: 'ignore' }));
    try {
        for (const [name, realTime] of passes)
            await dropouts(name, realTime).catch((error) => console.log(`${name}: dropouts not measured: ${error.message}`));
    } finally {
        for (const hog of hogs)
            hog.kill();
    }
} finally {
    fileServer.kill();
    fs.rmSync(work, { recursive: true, force: true });
}
