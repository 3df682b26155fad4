// The web host from the outside: the site served by a plain static file server, played in a real
// browser through the page's own keyboard and pointer events; its canvas read back pixel by pixel
// and cell by cell through the game's font, its worklet's samples compared with the native
// renderer's. The plays of the game, or (with `page`) those of the page around it (page-plays.mjs),
// or (with `replay`) the replays, the picture and the clipboard (replay-plays.mjs), or (with
// `accessibility`) what a screen reader is given and the keys (accessibility.mjs), so that the
// sets run side by side.
// Usage: node play.mjs chromium|firefox|firefox-without-jspi|webkit SITE_FOLDER WEB_REFERENCE TOOLS_FOLDER [game|page|replay|accessibility]
// Exit 77 when the browser is not installed. Firefox without JSPI and WebKit, which has none,
// play the build that Asyncify rewrote, as every browser without JSPI does.

import { spawn, execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { pathToFileURL } from 'node:url';
import { gameFacts } from './game-facts.mjs';
import { atNoon } from './noon.mjs';
import { SoundServer, findRuns, makeAudioThreadsRealTime } from './sound-server.mjs';
import * as webkit from './webkit.mjs';

const [browserName, site, referenceTool, tools, plays = 'game'] = process.argv.slice(2);
const executables = { chromium: '/usr/bin/chromium', firefox: '/usr/bin/firefox-esr', 'firefox-without-jspi': '/usr/bin/firefox-esr',
    webkit: webkit.driverPath };
const firefox = browserName.startsWith('firefox');
// How the page's game suspends in this browser.
const suspension = ['firefox-without-jspi', 'webkit'].includes(browserName) ? 'asyncify' : 'jspi';
const executable = executables[browserName];
if (!fs.existsSync(executable) || (browserName === 'webkit' && !webkit.installed())) {
    console.log(`skipped: ${executable} is not installed`);
    process.exit(77);
}
const { default: puppeteer, KnownDevices } = await import(
    pathToFileURL(path.join(tools, 'node_modules/puppeteer-core/lib/esm/puppeteer/puppeteer-core.js')));

// Everything this writes, the browsers' profiles among it, is in one folder under TMPDIR, which
// goes when it ends; what shows a failure is kept in the build folder, beside the site.
const work = fs.mkdtempSync(path.join(os.tmpdir(), `molventarik-web-${browserName}-`));
const kept = path.join(site, '..', `failed-${browserName}-${plays}`);
fs.rmSync(kept, { recursive: true, force: true });
function removeWork() {
    if (failures > 0) {
        fs.cpSync(work, kept, { recursive: true, filter: (from) => !/\/(profile-[^/]*|home)$/.test(from) });
        console.log(`(what ${work} held is kept in ${path.resolve(kept)})`);
    }
    fs.rmSync(work, { recursive: true, force: true });
}
process.on('exit', removeWork);
// A browser writes settings, caches and downloads into the home folder whatever its profile:
// its home is a folder of the scratch one.
const home = path.join(work, 'home');
const homeEnvironment = { HOME: home, XDG_CONFIG_HOME: path.join(home, '.config'),
    XDG_CACHE_HOME: path.join(home, '.cache'), XDG_DATA_HOME: path.join(home, '.local', 'share') };
fs.mkdirSync(home);
const sampleRate = 48000;
execFileSync(referenceTool, [work, String(sampleRate)]);
const facts = { ...gameFacts(), ...JSON.parse(fs.readFileSync(path.join(work, 'facts.json'))) };
const titlePixels = fs.readFileSync(path.join(work, 'title.pixels'));
const titleText = fs.readFileSync(path.join(work, 'title.text'), 'utf8');
const samplesOf = (file) => {
    const bytes = fs.readFileSync(path.join(work, file));
    return new Int16Array(bytes.buffer, bytes.byteOffset, bytes.length / 2);
};
const melody = samplesOf('melody.samples');
const sweep = samplesOf('sweep.samples');

let failures = 0;
function check(description, ok, detail = '') {
    console.log(`${ok ? 'ok' : 'FAILED'}: ${description}${ok || !detail ? '' : `\n${detail}`}`);
    if (!ok)
        failures += 1;
    return ok;
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// ---- The server -------------------------------------------------------------------------------

function serve() {
    const server = spawn('python3', ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', site],
        { stdio: ['ignore', 'pipe', 'pipe'] });
    return new Promise((resolve, reject) => {
        let said = '';
        server.stdout.on('data', (data) => {
            said += data;
            const port = /port (\d+)/.exec(said);
            if (port)
                resolve({ server, url: `http://127.0.0.1:${port[1]}/` });
        });
        server.on('exit', () => reject(new Error(`the file server stopped: ${said}`)));
    });
}

// ---- The browser ------------------------------------------------------------------------------

async function launch(sound) {
    const userDataDir = fs.mkdtempSync(path.join(work, 'profile-'));
    const env = { ...(sound ? sound.environment : process.env), ...homeEnvironment };
    if (browserName === 'webkit')
        return webkit.launchWebKit(env, userDataDir);
    if (firefox)
        return puppeteer.launch({ browser: 'firefox', executablePath: executable, headless: true, userDataDir, env,
            protocolTimeout: 60000, extraPrefsFirefox: { 'javascript.options.wasm_js_promise_integration': suspension === 'jspi',
                // The clipboard read back without the menu that asks the player first.
                'dom.events.testing.asyncClipboard': true } });
    const args = ['--disable-gpu', '--disable-background-networking', '--disable-component-update', '--disable-sync',
        '--no-first-run', '--autoplay-policy=user-gesture-required'];
    if (process.getuid && process.getuid() === 0)
        args.push('--no-sandbox');
    // Heard, at the sound server.
    return puppeteer.launch({ executablePath: executable, headless: true, userDataDir, args, env,
        ignoreDefaultArgs: ['--mute-audio'] });
}

// Noon, always: the secret of every round is then the one the native build computed.
async function openPage(browser, url, device = null) {
    const page = await browser.newPage();
    if (device)
        await page.emulate(device);
    page.on('pageerror', (error) => console.log(`page error: ${error.message}`));
    page.on('console', (message) => {
        if (message.type() === 'error')
            console.log(`page console: ${message.text()}`);
    });
    await atNoon(page);
    await page.goto(url);
    return page;
}

const state = (page) => page.evaluate(() => window.molventarik.state);

async function until(description, condition, seconds) {
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) {
        if (await condition())
            return true;
        await sleep(100);
    }
    return check(description, false, 'timed out');
}

// ---- Reading the canvas -------------------------------------------------------------------------

// The 640 × 200 colour numbers that the canvas shows: the centre of each pixel's block.
async function screenPixels(page) {
    const rgb = await page.evaluate(() => {
        const canvas = document.getElementById('screen');
        if (canvas.hidden)
            return null;
        const columns = canvas.width / 640;
        const rows = canvas.height / 200;
        const data = canvas.getContext('2d').getImageData(0, 0, canvas.width, canvas.height).data;
        const out = new Uint8Array(640 * 200 * 3);
        for (let y = 0; y < 200; ++y) {
            for (let x = 0; x < 640; ++x) {
                const at = ((Math.floor((y + 0.5) * rows)) * canvas.width + Math.floor((x + 0.5) * columns)) * 4;
                out.set(data.subarray(at, at + 3), (y * 640 + x) * 3);
            }
        }
        let text = '';
        for (let i = 0; i < out.length; i += 0x8000)
            text += String.fromCharCode(...out.subarray(i, i + 0x8000));
        return btoa(text);
    });
    if (rgb === null)
        return null;
    const bytes = Buffer.from(rgb, 'base64');
    const colours = new Map(facts.palette.map(([r, g, b], index) => [(r << 16) | (g << 8) | b, index]));
    const pixels = new Uint8Array(640 * 200);
    for (let i = 0; i < pixels.length; ++i)
        pixels[i] = colours.get((bytes[i * 3] << 16) | (bytes[i * 3 + 1] << 8) | bytes[i * 3 + 2]) ?? 255;
    return pixels;
}

const glyphCharacter = new Map();
for (const range of [[32, 256], [0, 32]]) {
    for (let character = range[0]; character < range[1]; ++character) {
        const key = facts.glyphs.slice(character * 8, character * 8 + 8).join(',');
        if (!glyphCharacter.has(key))
            glyphCharacter.set(key, character);
    }
}
const german = { 0x81: 'ü', 0x84: 'ä', 0x94: 'ö', 0x9A: 'Ü', 0xE1: 'ß' };

// The screen as 25 rows of text, through the game's own font; '?' for a cell that no glyph
// explains (the editor's cursor mark, a drawn line).
function textOf(pixels) {
    const rows = [];
    for (let row = 0; row < 25; ++row) {
        let text = '';
        for (let column = 0; column < 80; ++column) {
            const bits = [];
            for (let y = 0; y < 8; ++y) {
                let bitsOfRow = 0;
                for (let x = 0; x < 8; ++x) {
                    if (pixels[(row * 8 + y) * 640 + column * 8 + x] !== 0)
                        bitsOfRow |= 0x80 >> x;
                }
                bits.push(bitsOfRow);
            }
            const character = glyphCharacter.get(bits.join(','));
            text += character === undefined ? '?' : german[character] ?? (character >= 32 && character < 127 ? String.fromCharCode(character) : '?');
        }
        rows.push(text.trimEnd());
    }
    return rows;
}

// Read again only when the page drew a new frame: reading the canvas holds up the page's thread
// for a while, which the game's sound waits would feel.
const lastRead = new WeakMap();
async function screenText(page) {
    const frames = await page.evaluate(() => `${window.molventarik.frames} ${window.molventarik.state}`);
    const last = lastRead.get(page);
    if (last && last.frames === frames)
        return last.text;
    const pixels = await screenPixels(page);
    const text = pixels ? textOf(pixels) : null;
    lastRead.set(page, { frames, text });
    return text;
}

let shots = 0;

async function untilShown(page, description, wanted, seconds = 10) {
    let last = null;
    const end = Date.now() + seconds * 1000;
    while (Date.now() < end) {
        last = await screenText(page);
        if (last && last.some((row) => row.includes(wanted)))
            return check(description, true);
        await sleep(100);
    }
    const shot = path.join(work, `failed-${++shots}.png`);
    await page.screenshot({ path: shot }).catch(() => {});
    return check(description, false, `"${wanted}" is not on the screen (${shot}, state ${await state(page)}):\n`
        + (last || ['(no screen)']).join('\n'));
}

// ---- The sound --------------------------------------------------------------------------------

async function worklet(page) {
    const report = await page.evaluate(async () => {
        const result = await window.molventarik.audioReport();
        if (!result)
            return null;
        const bytes = new Uint8Array(result.samples.buffer);
        let text = '';
        for (let i = 0; i < bytes.length; i += 0x8000)
            text += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
        return { underruns: result.underruns, sampleRate: result.sampleRate, samples: btoa(text) };
    });
    if (!report)
        return null;
    const bytes = Buffer.from(report.samples, 'base64');
    report.samples = new Int16Array(bytes.buffer, bytes.byteOffset, bytes.length / 2);
    return report;
}

// A run begins from silence with a sample at full level: the first sample that is not zero.
function compareRun(description, recorded, from, expected) {
    let start = from;
    while (start < recorded.length && recorded[start] === 0)
        ++start;
    if (!check(`${description}: the worklet played it`, start + expected.length <= recorded.length,
        `${recorded.length - start} samples from ${start}, ${expected.length} expected`))
        return recorded.length;
    let differing = 0;
    let first = -1;
    for (let i = 0; i < expected.length; ++i) {
        if (recorded[start + i] !== expected[i]) {
            ++differing;
            if (first < 0)
                first = i;
        }
    }
    if (!check(`${description}: ${expected.length} samples, each as the native renderer makes it`, differing === 0,
        `${differing} differ, the first at ${first}: ${recorded[start + first]} instead of ${expected[first]}`)) {
        fs.writeFileSync(path.join(work, 'recorded.samples'), recorded);
        console.log(`(the worklet's samples are in ${work}/recorded.samples, this run from sample ${start})`);
    }
    return start + expected.length;
}

// ---- The plays ----------------------------------------------------------------------------------

const secret = facts.secret;
const wrong = secret === 1 ? 2 : 1;
const tooSmallOrLarge = (guess) => (guess < secret ? facts.tooSmall : facts.tooLarge);

async function titleToPrompt(page, typedAhead) {
    await untilShown(page, 'the title screen after the melody', facts.pressAKey, 30);
    const pixels = await screenPixels(page);
    let differing = 0;
    for (let i = 0; i < titlePixels.length; ++i)
        differing += pixels[i] !== titlePixels[i] ? 1 : 0;
    check('the title screen, pixel for pixel as the native screen', differing === 0, `${differing} pixels differ`);
    await page.keyboard.press('Shift');
    await untilShown(page, 'the instructions after a key', facts.instructionsHeading);
    await page.keyboard.press('Shift');
    await untilShown(page, 'the keys typed during the melody at the first prompt', `${facts.guessPrompt}${typedAhead}`);
}

const outputState = (page) => page.evaluate(() => window.molventarik.audioState()?.state);

// The melody and the sweep as the sound server played them, when it could be recorded: each
// must arrive there. Whether each came out whole, each sample as the native renderer makes it,
// is said but not judged here: with the suite's other tests busy on every core, a browser whose
// audio threads are not real-time drops out now and then, which is the machine and not the
// page. `make bench` counts those dropouts, over twenty plays with every core busy.
function checkRecording(recorded, pieces) {
    const runs = findRuns(recorded, pieces.map(([, samples]) => samples));
    pieces.forEach(([description, samples], index) => {
        const run = runs[index] || { found: false };
        if (check(`${description}: at the sound server`, run.found, `${recorded.length} samples recorded`)) {
            const exact = run.dropouts === 0 && run.differing === 0;
            console.log(`${exact ? 'exact' : 'not exact'}: ${description} at the sound server: ${run.dropouts} silences inside it`
                + `${run.dropouts ? ` (at samples ${run.silencesAt.slice(0, 10).join(', ')})` : ''}, `
                + `${run.lengthError} samples longer, ${run.differing} of ${samples.length} samples differ`);
        }
    });
}

// Whether the page's service worker became active. Firefox, with its other tests busy on every
// core, now and then never settles the first registration of a fresh profile; the page loaded
// again registers it again, as a player's next visit would.
async function serviceWorkerReady(page) {
    for (let attempt = 0; attempt < 3; ++attempt) {
        const ready = await page.evaluate(() => !navigator.serviceWorker || Promise.race([
            navigator.serviceWorker.ready.then(() => true),
            new Promise((resolve) => setTimeout(() => resolve(false), 15000)),
        ])).catch(() => false);
        if (ready)
            return true;
        console.log(`the service worker was not active after 15 s (try ${attempt + 1}): the page is loaded again`);
        await page.reload().catch(() => {});
    }
    return false;
}

async function playRound(browser, url, sound) {
    const page = await openPage(browser, `${url}?record`);
    const recording = sound && await sound.startRecording();
    check('the page is called Molventarik', (await page.title()) === 'Molventarik');
    check('the page has the game\'s icon', await page.evaluate(() => !!document.querySelector('link[rel=icon]')));
    // WebKit plays the build its engine can: Debian 12's WebKitGTK has no JSPI, Debian 13's has.
    const expected = browserName !== 'webkit' ? suspension : await page.evaluate(() =>
        typeof WebAssembly.Suspending === 'function' && typeof WebAssembly.promising === 'function' ? 'jspi' : 'asyncify');
    const build = await page.evaluate(() => window.molventarikGame.suspension);
    check(`the page plays the game's build for ${expected === 'jspi' ? 'JSPI' : 'browsers without JSPI'}`, build === expected, build);
    check('the service worker is installed, for the offline play', await serviceWorkerReady(page));
    // The key that starts the game is not typed into it.
    await page.keyboard.press('7');
    await until('the game starts after the start key', async () => (await state(page)) === 'playing', 10);
    // Fetched with the page, before its script could run, which is once the last of the script's
    // modules has arrived; once.
    const { fetched, before } = await page.evaluate(() => {
        const entries = performance.getEntriesByType('resource');
        const named = (pattern) => entries.filter((entry) => pattern.test(new URL(entry.name).pathname));
        const modules = named(/\/game.*\.wasm$/);
        const scripts = named(/\/(?!service-worker)[\w-]+\.js$/);
        return { fetched: modules.map((entry) => new URL(entry.name).pathname),
            before: modules.length > 0 && scripts.length > 1
                && modules[0].startTime < Math.max(...scripts.map((entry) => entry.responseEnd)) };
    });
    const module = expected === 'jspi' ? '/game.wasm' : '/game-asyncify.wasm';
    check(`the page fetched ${module} once, and no other build of the game`, fetched.join(' ') === module, fetched.join(' '));
    check('it began to before the page\'s script could run', before);
    // What is checked on the recording is the page's sound, not this machine's scheduling: the
    // browser's audio threads real-time, as on a desktop.
    await until('the audio output starts', async () => (await outputState(page)) === 'running', 10);
    makeAudioThreadsRealTime(browser.process().pid);
    await untilShown(page, 'the title screen, during its melody', facts.title, 30);
    await page.keyboard.type('2');
    await titleToPrompt(page, '2');
    await until('the audio output stops while the game waits with nothing to play',
        async () => (await outputState(page)) === 'suspended', 5);

    await page.keyboard.type('0');
    await page.keyboard.press('Enter');
    await untilShown(page, 'a guess answered', tooSmallOrLarge(20));
    await page.keyboard.type('x');
    await page.keyboard.press('Enter');
    await untilShown(page, 'a line that is no number', 'Redo from start');
    for (let attempt = 2; attempt <= 5; ++attempt) {
        await page.keyboard.type(String(wrong));
        await page.keyboard.press('Enter');
    }
    await untilShown(page, 'the warning after the fourth wrong guess', facts.almostLost);
    await untilShown(page, 'the number sought after the fifth', `${facts.numberSought} ${secret}`);
    await untilShown(page, 'the play-again question after a lost round', facts.playAgainPrompt.trimEnd());

    // The output, stopped while the game waited at its prompts, plays the sweep and stops again.
    await until('the falling sweep plays', async () => (await outputState(page)) === 'running', 10);
    makeAudioThreadsRealTime(browser.process().pid);
    await until('and the audio output stops a second after it', async () => (await outputState(page)) === 'suspended', 15);
    const rendered = await worklet(page);
    if (check('the worklet reports what it rendered', rendered !== null && rendered.sampleRate === sampleRate,
        JSON.stringify(rendered && rendered.sampleRate))) {
        const afterMelody = compareRun('the title melody', rendered.samples, 0, melody);
        compareRun('the falling sweep', rendered.samples, afterMelody, sweep);
        check('no sound reached the worklet late', rendered.underruns === 0, `${rendered.underruns} underruns`);
    }
    if (recording)
        checkRecording(await sound.stopRecording(), [['the title melody', melody], ['the falling sweep', sweep]]);

    await page.keyboard.type('2');
    await page.keyboard.press('Enter');
    await until('the answer 2 ends the game', async () => (await state(page)) === 'ended', 10);
    check('the ended state gives the screen back and offers a new game', await page.evaluate(() =>
        document.getElementById('screen').hidden && !document.getElementById('ended').hidden
        && window.molventarik.exitStatus === 0));
    await page.click('#again');
    await untilShown(page, 'play again starts a new game at the title', facts.title, 10);
    return page;
}

// The sound switch, by click and by F8: off, nothing of the game's sound reaches the worklet or
// the sound server; the browser keeps the setting for the page.
async function soundSwitch(browser, url, sound) {
    const page = await openPage(browser, `${url}?record`);
    const shown = () => page.evaluate(() => {
        const button = document.getElementById('sound');
        return { role: button.getAttribute('role'), on: button.getAttribute('aria-checked'), name: button.getAttribute('aria-label'),
            text: button.textContent };
    });
    let button = await shown();
    check('the sound switch is a labelled switch, on at first, and shows it', button.role === 'switch' && button.on === 'true'
        && button.name && button.text.includes('Ton an'), JSON.stringify(button));
    await page.click('#sound');
    button = await shown();
    check('a click switches the sound off, and it shows it', button.on === 'false' && button.text.includes('Ton aus'), JSON.stringify(button));
    check('without starting the game', (await state(page)) === 'start');
    await page.reload();
    button = await shown();
    check('the switch is still off after a reload', button.on === 'false' && button.text.includes('Ton aus'), JSON.stringify(button));

    const recording = sound && await sound.startRecording();
    await page.click('#start');
    await until('a game begun with the sound off plays', async () => (await state(page)) === 'playing', 10);
    await until('with its audio output stopped, as with nothing to play', async () => (await outputState(page)) === 'suspended', 15);
    const rendered = await worklet(page);
    check('nothing of the melody reached the worklet', rendered && rendered.samples.every((sample) => sample === 0),
        rendered && `${rendered.samples.filter((sample) => sample !== 0).length} samples not silent`);
    if (recording) {
        const heard = await sound.stopRecording();
        check('nor the sound server', heard.length > 0 && heard.every((sample) => sample === 0),
            `${heard.filter((sample) => sample !== 0).length} of ${heard.length} samples not silent`);
    }
    await page.keyboard.press('F8');
    button = await shown();
    check('F8 switches the sound on again, during the game', button.on === 'true' && button.text.includes('Ton an'), JSON.stringify(button));
    check('and is kept', await page.evaluate(() => localStorage.getItem('molventarik.sound') === 'on'));
    await page.close();
}

async function breakAndPause(browser, url) {
    const page = await openPage(browser, url);
    await page.click('#start');
    await until('a click starts the game', async () => (await state(page)) === 'playing', 10);
    // The pause during the melody (the title is shown, the wait for a key not yet) halts the game
    // in its wait: no text after it until a key, and that key is not typed. A game that went on
    // would go on playing its melody; halted, it gives the output nothing more to play, and the
    // page stops it a second after the note that was playing.
    await untilShown(page, 'the title screen, during its melody', facts.title, 30);
    await page.keyboard.press('Pause');
    await until('the melody is heard', async () => (await outputState(page)) === 'running', 10);
    await until('and stops in the pause', async () => (await outputState(page)) === 'suspended', 30);
    const text = await screenText(page);
    check('Pause halts the game in the melody', text && !text.some((row) => row.includes(facts.pressAKey)),
        text && text.join('\n'));
    await page.keyboard.press('x');
    // The rest of the melody first.
    await untilShown(page, 'the key after the pause lets the game go on', facts.pressAKey, 30);
    await page.keyboard.press('Shift');
    await untilShown(page, 'the instructions', facts.instructionsHeading);
    await page.keyboard.press('Shift');
    await untilShown(page, 'the first prompt', facts.guessPrompt.trimEnd());
    const prompt = (await screenText(page)).find((row) => row.startsWith(facts.guessPrompt.trimEnd()));
    check('the key that ended the pause is not in the line', prompt === `${facts.guessPrompt}?`, prompt);
    await page.keyboard.type('3');
    await page.keyboard.down('Control');
    await page.keyboard.press('Pause');
    await page.keyboard.up('Control');
    await untilShown(page, 'Ctrl+Pause breaks in the line editor, at its cursor', `${facts.guessPrompt}3*Break*`);
    await untilShown(page, 'and asks for a key', 'Hit any key to return to system');
    // The console's own short pause before that wait, which drops a key still held from before,
    // shows nothing: it is waited out.
    await sleep(500);
    await page.keyboard.press('y');
    await until('the key after the break ends the program', async () => (await state(page)) === 'ended', 10);
    check('the break ends with status 0 in the ended state', await page.evaluate(() => window.molventarik.exitStatus === 0
        && !document.getElementById('ended').hidden));
    const messages = await page.evaluate(() => window.molventarik.messages);
    check('the page\'s console keeps the text the game ended with', messages.length === 1 && messages[0] === '*Break*',
        JSON.stringify(messages));
    await page.close();
}

// WebKit's MiniBrowser is a desktop's: a window of the phone's size, the keypad asked for, and
// clicks for the touches.
async function touch(browser, url) {
    const page = await openPage(browser, browserName === 'webkit' ? `${url}?keypad` : url, KnownDevices['Pixel 5']);
    check('a phone has the keypad', await page.evaluate(() => !document.getElementById('keypad').hidden));
    // Lighthouse's measure: how far the page's parts moved as it loaded, none being the aim; where
    // the browser measures it.
    const shifted = await page.evaluate(() => PerformanceObserver.supportedEntryTypes.includes('layout-shift') && new Promise((resolve) => {
        let total = 0;
        new PerformanceObserver((list) => list.getEntries().forEach((entry) => { total += entry.value; }))
            .observe({ type: 'layout-shift', buffered: true });
        setTimeout(() => resolve(total), 500); // a while more, for a late shift to show
    }));
    if (shifted !== false)
        check('and nothing moved as the page loaded with it', shifted === 0, `a layout shift of ${shifted}`);
    await page.tap('#start');
    await until('a touch starts the game', async () => (await state(page)) === 'playing', 10);
    const layout = await page.evaluate(() => {
        const screen = document.getElementById('screen').getBoundingClientRect();
        const keypad = document.getElementById('keypad').getBoundingClientRect();
        return { screen: [screen.top, screen.bottom, screen.width], keypad: keypad.top, width: innerWidth };
    });
    check('in portrait the screen is as wide as the phone, above the keypad',
        layout.screen[2] >= layout.width * 0.95 && layout.screen[1] <= layout.keypad, JSON.stringify(layout));
    await untilShown(page, 'the title screen on the phone', facts.pressAKey, 30);
    await page.tap('[data-any]');
    await untilShown(page, 'the keypad\'s key for any key', facts.instructionsHeading);
    await page.tap('[data-any]');
    await untilShown(page, 'the first prompt', facts.guessPrompt.trimEnd());
    for (const key of ['[data-text="5"]', '[data-text="0"]', '[data-key="Backspace"]', '[data-text="7"]', '[data-key="Enter"]'])
        await page.tap(key);
    await untilShown(page, 'a guess typed on the keypad answered', tooSmallOrLarge(57));
    await page.close();
}

// A page of its own whose `file` comes broken until `mend` is called: in a context of its own,
// and past the service worker, which the page registers and which claims it as soon as it is
// installed: its fetches are its own, not the page's, and would bring the file whole.
async function openBroken(browser, url, file) {
    let broken = true;
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.setBypassServiceWorker(true);
    page.on('pageerror', (error) => check(`no uncaught error with a broken ${file}`, false, error.message));
    await page.setRequestInterception(true);
    page.on('request', (request) => {
        if (broken && request.url().endsWith(`/${file}`))
            request.respond({ status: 200, contentType: 'application/wasm', body: 'not a module' });
        else
            request.continue();
    });
    await page.goto(url);
    await page.click('#start');
    return { page, context, mend: () => { broken = false; } };
}

async function broken(browser, url) {
    const game = await openBroken(browser, url, 'game.wasm');
    await until('a game that cannot be loaded ends', async () => (await state(game.page)) === 'ended', 10);
    const trouble = await game.page.evaluate(() => !document.getElementById('trouble').hidden
        && document.getElementById('trouble').textContent);
    check('and the ended state says why, in German and English', trouble && trouble.includes('Das Spiel konnte nicht geladen werden')
        && trouble.includes('the game could not be loaded'), trouble);
    const again = await game.page.evaluate(() => document.getElementById('again').textContent);
    check('and offers to try again', again.includes('Noch einmal versuchen') && again.includes('try again'), again);
    game.mend();
    await game.page.click('#again');
    await untilShown(game.page, 'the module fetched again then plays', facts.title, 10);
    await game.context.close();

    const voice = await openBroken(browser, url, 'audio.wasm');
    await untilShown(voice.page, 'a renderer that cannot start leaves the game playing', facts.pressAKey, 30);
    const voiceless = await voice.page.evaluate(() => ({
        audio: window.molventarik.audioState(), state: window.molventarik.state }));
    check('without sound', voiceless.audio === null && voiceless.state === 'playing', JSON.stringify(voiceless));
    await voice.context.close();
}

async function offline(browser, url, server) {
    server.kill();
    const page = await browser.newPage();
    await page.goto(url).catch(() => {});
    check('without the network the page still loads', (await page.title()) === 'Molventarik');
    await page.click('#start').catch(() => {});
    await untilShown(page, 'and plays', facts.title, 10);
    await page.close();
}

const { server, url } = await serve();
// A sound server of the test's own with a sink that plays nowhere, recorded: Firefox starts no
// audio context without one, and this machine may have no sound card.
// Its threads real-time where allowed, as a desktop's may run: the recording is checked for the
// page's sound, not for how this machine schedules the server.
const sound = await SoundServer.start();
sound?.makeRealTime();
// Every play, one after the other: a page in the background would have its timers slowed down.
async function playAll(browser) {
    if (plays === 'replay') {
        const { playReplays } = await import('./replay-plays.mjs');
        await playReplays(browser, url, { browserName, facts, titlePixels, titleText, work, check, sleep, until, state, atNoon,
            untilShown });
    } else if (plays === 'accessibility') {
        const { playAccessibility } = await import('./accessibility.mjs');
        await playAccessibility(browser, url, { browserName, facts, check, sleep, until, state, openPage, screenText, untilShown,
            tooSmallOrLarge, tools });
    } else if (plays === 'page') {
        const { playPage } = await import('./page-plays.mjs');
        await playPage(browser, url, {
            browserName, puppeteer, KnownDevices, facts, melody, check, sleep, until, state, openPage, atNoon,
            screenText, untilShown, worklet, compareRun, tooSmallOrLarge,
            oneFile: path.join(site, '..', 'molventarik.html'),
        });
    } else if (browserName === 'webkit') {
        await (await playRound(browser, url, sound)).close();
        await breakAndPause(browser, url);
        await soundSwitch(browser, url, sound);
        await touch(browser, url);
        const { oneFile } = await import('./page-plays.mjs');
        await oneFile(browser, { facts, melody, check, sleep, until, state, openPage, screenText, untilShown, worklet, compareRun,
            tooSmallOrLarge, oneFile: path.join(site, '..', 'molventarik.html') });
    } else {
        await (await playRound(browser, url, sound)).close();
        await breakAndPause(browser, url);
        await soundSwitch(browser, url, sound);
        if (browserName === 'chromium') {
            await touch(browser, url);
            await broken(browser, url);
        }
        await offline(browser, url, server);
    }
}

// A browser that stops answering altogether (Firefox, with the suite's other tests busy on every
// core, now and then stalls a fresh page for minutes) is started once more, as long as no check
// had failed before it stalled and the file server still runs; a check that fails fails.
const stalled = (error) => /ProtocolError|TimeoutError/.test(error.name) && failures === 0 && server.exitCode === null && !server.killed;

let browser = await launch(sound);
console.log(`${await browser.version()} at ${url}`);
try {
    try {
        await playAll(browser);
    } catch (error) {
        if (!stalled(error))
            throw error;
        console.log(`the browser stopped answering (${error.message.split('\n')[0]}): once more, with a new one`);
        await sound?.stopRecording();
        await browser.close().catch(() => {});
        browser = await launch(sound);
        await playAll(browser);
    }
} catch (error) {
    check('the plays ran to their end', false, error.stack);
} finally {
    await browser.close();
    server.kill();
    if (sound)
        sound.stop();
}
console.log(`${failures === 0 ? 'all passed' : `${failures} failed`}`);
process.exit(failures === 0 ? 0 : 1);
