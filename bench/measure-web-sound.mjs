// The page's sound in Chromium and Firefox, each playing into a PulseAudio server of its own on a
// null sink: the processor time of all the browser's processes over 10 s while the game waits at
// a key with nothing to play, next to a blank page's; then the title melody and both sweeps
// played by the game PLAYS times (20 unless given) with every core busy, recorded from the
// sink's monitor, and the dropouts found in that recording: with the server and the browser as
// they start here, and again with their audio threads real-time.
// Usage: node bench/measure-web-sound.mjs SITE_FOLDER TOOLS_FOLDER WEB_REFERENCE [PLAYS [PASS...]]
// where a PASS (chromium, chromium-real-time, firefox, firefox-real-time) measures only those
// dropouts, and not the waiting.

import { execFileSync, spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';

const here = path.dirname(fileURLToPath(import.meta.url));
const { SoundServer, findRuns, makeAudioThreadsRealTime, serverRate } = await import(path.join(here, '../tests/web/sound-server.mjs'));
const { atNoon } = await import(path.join(here, '../tests/web/noon.mjs'));
const [site, tools, referenceTool, playsGiven, ...passesGiven] = process.argv.slice(2);
const plays = Number(playsGiven || 20);
const { default: puppeteer } = await import(
    pathToFileURL(path.join(tools, 'node_modules/puppeteer-core/lib/esm/puppeteer/puppeteer-core.js')));
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'molventarik-web-sound-'));
execFileSync(referenceTool, [work, String(serverRate)]);
const facts = JSON.parse(fs.readFileSync(path.join(work, 'facts.json')));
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

async function processorOver10Seconds(browser) {
    const before = processorTime(browser.process().pid);
    await sleep(10000);
    return processorTime(browser.process().pid) - before;
}

// At the title's wait for a key after the melody, a second and a half after it ended, then a
// blank page in the same browser.
async function idle(name) {
    const sound = await SoundServer.start();
    const browser = await launch(name, sound);
    try {
        const page = await openGame(browser);
        await until(page, () => window.molventarik.presents >= 2, 60);
        await sleep(1500);
        const waiting = await processorOver10Seconds(browser);
        const audio = await page.evaluate(() => window.molventarik.audioState());
        await page.goto('about:blank');
        await sleep(1500);
        const blank = await processorOver10Seconds(browser);
        console.log(`${name}: all processes over 10 s, waiting for a key: ${waiting} ms; a blank page: ${blank} ms;`
            + ` waiting costs ${waiting - blank} ms more (goal <= 100 ms); the audio output meanwhile: ${audio ? audio.state : 'none'}`);
    } finally {
        await browser.close();
        sound.stop();
    }
}

// The game from its title: the melody, five wrong guesses and the falling sweep, another round
// won with the rising sweep, and back to the title, PLAYS times. A piece is over when the page
// has stopped its audio output after it; a screen waits for its key once it has been presented.
async function playPieces(name, page, browser, realTime) {
    const secret = facts.secret;
    const wrong = secret === 1 ? 2 : 1;
    const presents = () => page.evaluate(() => window.molventarik.presents);
    const outputIs = (state) => until(page, (wanted) => window.molventarik.audioState()?.state === wanted, 60, state);
    const pieceOver = async () => {
        await outputIs('running');
        if (realTime)
            makeAudioThreadsRealTime(browser.process().pid);
        await outputIs('suspended');
    };
    const keyAfterPresent = async (press) => {
        const before = await presents();
        await press();
        await until(page, (count) => window.molventarik.presents > count, 30, before);
        await sleep(200);
    };
    const line = async (text) => {
        await page.keyboard.type(text);
        await page.keyboard.press('Enter');
    };
    for (let play = 0; play < plays; ++play) {
        await pieceOver(); // the melody, at the title
        await keyAfterPresent(() => page.keyboard.press('Shift')); // the instructions
        await keyAfterPresent(() => page.keyboard.press('Shift')); // the first prompt
        for (let attempt = 0; attempt < 5; ++attempt)
            await line(String(wrong));
        await pieceOver(); // the falling sweep
        await keyAfterPresent(() => line('1')); // the instructions again
        await keyAfterPresent(() => page.keyboard.press('Shift'));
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
try {
    if (passesGiven.length === 0)
        await Promise.all(present.map((name) => idle(name).catch((error) => console.log(`${name}: idle not measured: ${error.message}`))));
    const hogs = [];
    for (let core = 0; core < os.cpus().length; ++core)
        hogs.push(spawn(process.execPath, ['-e', 'for (;;) {}'], { stdio: 'ignore' }));
    try {
        // Each browser once with the server and itself as they start here, and once with the
        // server's threads and the browser's audio threads real-time, as a desktop's RealtimeKit
        // gives them (Chromium, allowed to, takes that for its own itself). One at a time: the
        // busy loops are the load, not another browser playing beside it.
        const passes = present.flatMap((name) => [[name, false], [name, true]]).filter(([name, realTime]) =>
            passesGiven.length === 0 || passesGiven.includes(realTime ? `${name}-real-time` : name));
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
