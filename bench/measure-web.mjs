// The web host's figures, in Debian's Chromium on loopback: the page's bytes gzipped, the time from
// navigation to the first drawn frame, from a key to its echo on the canvas and a lost round typed
// ahead in both builds of the game (JSPI's and Asyncify's), and from a key at load to the first
// frame on a slow network in both, the processor time while the game
// waits for a key, and the worklet's underruns with every core busy. The game's words come from
// the build's facts (MOLVENTARIK_FACTS).
// Usage: node bench/measure-web.mjs SITE_FOLDER TOOLS_FOLDER

import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { fileURLToPath, pathToFileURL } from 'node:url';
import zlib from 'node:zlib';

const here = path.dirname(fileURLToPath(import.meta.url));
const { gameFacts } = await import(path.join(here, '../tests/web/game-facts.mjs'));
const facts = gameFacts();

const [site, tools] = process.argv.slice(2);
const { default: puppeteer } = await import(
    pathToFileURL(path.join(tools, 'node_modules/puppeteer-core/lib/esm/puppeteer/puppeteer-core.js')));
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Every file the page loads, as a server that compresses would send it.
let gzipped = 0;
for (const file of fs.readdirSync(site))
    gzipped += zlib.gzipSync(fs.readFileSync(path.join(site, file)), { level: 9 }).length;
console.log(`page bytes, gzipped: ${(gzipped / 1024).toFixed(1)} KB`);

const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', site],
    { stdio: ['ignore', 'pipe', 'ignore'] });
const url = await new Promise((resolve) => {
    let said = '';
    server.stdout.on('data', (data) => {
        said += data;
        const port = /port (\d+)/.exec(said);
        if (port)
            resolve(`http://127.0.0.1:${port[1]}/`);
    });
});

const work = fs.mkdtempSync(path.join(os.tmpdir(), 'molventarik-web-bench-'));
async function launch() {
    const args = ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync', '--no-first-run'];
    if (process.getuid && process.getuid() === 0)
        args.push('--no-sandbox');
    return puppeteer.launch({ executablePath: '/usr/bin/chromium', headless: true, args,
        userDataDir: fs.mkdtempSync(path.join(work, 'profile-')) });
}

const state = (page) => page.evaluate(() => window.molventarik.state);
const metric = async (session, name) => (await session.send('Performance.getMetrics')).metrics.find((m) => m.name === name).value;
async function until(page, condition, seconds, argument) {
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) {
        if (await page.evaluate(condition, argument))
            return true;
        await sleep(50);
    }
    throw new Error(`timed out waiting for ${condition}`);
}

// Navigation to the first frame of the game, the start key pressed as soon as the page has
// loaded; each time in a fresh profile, so nothing comes from a cache.
const firstFrames = [];
for (let run = 0; run < 5; ++run) {
    const browser = await launch();
    const page = await browser.newPage();
    await page.goto(url, { waitUntil: 'load' });
    await page.keyboard.press('Enter');
    await until(page, () => window.molventarik.firstFrameAt !== null, 10);
    firstFrames.push(await page.evaluate(() => window.molventarik.firstFrameAt));
    await browser.close();
}
console.log(`navigation to first drawn frame: ${median(firstFrames).toFixed(0)} ms (of ${firstFrames.map((t) => t.toFixed(0)).join(', ')})`);

// On a slow phone's network (150 ms round trips, 1.44 Mbit/s), a key pressed as soon as the page
// takes keys: how long it waits for the first frame, and when the game's module has arrived; in
// each build, each time in a fresh profile.
const withoutJspi = () => {
    delete WebAssembly.Suspending;
};
for (const [build, before] of [['JSPI', null], ['Asyncify', withoutJspi]]) {
    const waits = [];
    const arrivals = [];
    for (let run = 0; run < 3; ++run) {
        const browser = await launch();
        const page = await browser.newPage();
        if (before)
            await page.evaluateOnNewDocument(before);
        const session = await page.createCDPSession();
        await session.send('Network.emulateNetworkConditions', { offline: false, latency: 150,
            downloadThroughput: 1.44e6 / 8, uploadThroughput: 1.44e6 / 8 });
        await page.goto(url, { waitUntil: 'domcontentloaded' });
        await until(page, () => window.molventarik !== undefined, 30);
        await page.evaluate(() => window.addEventListener('keydown', (event) => { window.keyAt = event.timeStamp; },
            { once: true, capture: true }));
        await page.keyboard.press('Enter');
        await until(page, () => window.molventarik.firstFrameAt !== null, 30);
        waits.push(await page.evaluate(() => window.molventarik.firstFrameAt - window.keyAt));
        arrivals.push(await page.evaluate(() => performance.getEntriesByType('resource')
            .find((entry) => /game.*\.wasm$/.test(entry.name)).responseEnd));
        await browser.close();
    }
    console.log(`${build} build on a slow network: key at load to first frame ${median(waits).toFixed(0)} ms`
        + ` (of ${waits.map((t) => t.toFixed(0)).join(', ')}), the game's module in at ${median(arrivals).toFixed(0)} ms`);
}

// At the title's wait for a key, after the melody: the main thread's busy time over 10 s, and the
// processor time of all the browser's processes meanwhile (the audio thread renders silence).
function processorSeconds(pid) {
    const children = fs.readFileSync(`/proc/${pid}/task/${pid}/children`, 'utf8').trim().split(/\s+/).filter(Boolean);
    const [utime, stime] = fs.readFileSync(`/proc/${pid}/stat`, 'utf8').split(') ')[1].split(' ').slice(11, 13).map(Number);
    return (utime + stime) / 100 + children.reduce((sum, child) => {
        try {
            return sum + processorSeconds(Number(child));
        } catch {
            return sum;
        }
    }, 0);
}

const browser = await launch();
const page = await browser.newPage();
await page.goto(`${url}?record`);
await page.click('#start');
await until(page, () => window.molventarik.presents >= 2, 30); // the text after the melody
const session = await page.createCDPSession();
await session.send('Performance.enable');
const busyBefore = await metric(session, 'TaskDuration');
const processBefore = processorSeconds(browser.process().pid);
await sleep(10000);
const busy = (await metric(session, 'TaskDuration')) - busyBefore;
const processTime = processorSeconds(browser.process().pid) - processBefore;
console.log(`processor while waiting for a key, 10 s: main thread ${(busy * 1000).toFixed(1)} ms, all processes ${(processTime * 1000).toFixed(0)} ms`);

// Key to echo: from the key event to the echo drawn on the canvas, at the first prompt.
async function echoes(page) {
    await page.keyboard.press('Shift');
    await until(page, () => window.molventarik.presents >= 3, 10);
    await page.keyboard.press('Shift');
    await until(page, () => window.molventarik.presents >= 4, 10);
    const times = [];
    for (let i = 0; i < 20; ++i) {
        const presents = await page.evaluate(() => window.molventarik.presents);
        await page.evaluate(() => {
            window.keyAt = null;
            document.addEventListener('keydown', (event) => { window.keyAt = event.timeStamp; }, { once: true, capture: true });
        });
        await page.keyboard.press(i % 2 ? 'Backspace' : '5');
        await until(page, `window.molventarik.presents > ${presents}`, 5);
        times.push(await page.evaluate(() => window.molventarik.lastFrameAt - window.keyAt));
    }
    return times;
}

// A round lost at once, from the first prompt to the question after it: five wrong guesses and a
// line that is no number, all typed ahead; the time until the question and the main thread's
// busy time meanwhile (the falling sweep is not waited for).
async function scriptedRound(page, session) {
    const busyBefore = await metric(session, 'TaskDuration');
    const started = await page.evaluate(() => performance.now());
    await page.keyboard.type('x\n');
    for (let guess = 0; guess < 5; ++guess)
        await page.keyboard.type(`${guess % 2 ? 0 : 101}\n`);
    await until(page, (question) => document.getElementById('transcript').textContent.includes(question), 20,
        facts.playAgainPrompt.trimEnd());
    return { time: (await page.evaluate(() => performance.now())) - started,
        busy: ((await metric(session, 'TaskDuration')) - busyBefore) * 1000 };
}

const firstEchoes = await echoes(page);
const { time: jspiRound, busy: jspiBusy } = await scriptedRound(page, session);
await browser.close();

// The same in the build that Asyncify rewrote, as a browser without JSPI plays it.
const asyncifyBrowser = await launch();
const asyncifyPage = await asyncifyBrowser.newPage();
await asyncifyPage.evaluateOnNewDocument(() => {
    delete WebAssembly.Suspending;
});
await asyncifyPage.goto(url);
await asyncifyPage.click('#start');
await until(asyncifyPage, () => window.molventarik.presents >= 2, 30);
const asyncifySession = await asyncifyPage.createCDPSession();
await asyncifySession.send('Performance.enable');
const asyncifyEchoes = await echoes(asyncifyPage);
const { time: asyncifyRound, busy: asyncifyBusy } = await scriptedRound(asyncifyPage, asyncifySession);
await asyncifyBrowser.close();
for (const [build, times, round, busy] of [['JSPI', firstEchoes, jspiRound, jspiBusy],
    ['Asyncify', asyncifyEchoes, asyncifyRound, asyncifyBusy]]) {
    console.log(`${build} build: key event to echo on canvas: ${median(times).toFixed(2)} ms (largest ${Math.max(...times).toFixed(2)} ms);`
        + ` a lost round typed ahead: ${round.toFixed(0)} ms to the question after it, main thread busy ${busy.toFixed(1)} ms`);
}

// The title melody and a falling sweep with every core busy: sounds that reached the worklet late.
const hogs = [];
for (let core = 0; core < os.cpus().length; ++core)
    hogs.push(spawn(process.execPath, ['-e', 'for (;;) {}'], { stdio: 'ignore' }));
try {
    const loaded = await launch();
    const busyPage = await loaded.newPage();
    await busyPage.goto(url);
    await busyPage.click('#start');
    await until(busyPage, () => window.molventarik.presents >= 2, 40);
    const report = await busyPage.evaluate(() => window.molventarik.audioReport());
    console.log(`worklet underruns, every core busy: ${report ? report.underruns : 'no sound'}`);
    await loaded.close();
} finally {
    for (const hog of hogs)
        hog.kill();
    server.kill();
    fs.rmSync(work, { recursive: true, force: true });
}
