// The page around the game, in a real browser: the text a screen reader reads, the question
// before a round in play is closed, the keyboard in a frame of another site, the game's other
// build in a browser without JSPI and the message of one without WebAssembly, full screen left
// by a long Esc, the phone held sideways, the app a
// browser offers to install, and the whole game in one file played from the disk.

import fs from 'node:fs';
import { pathToFileURL } from 'node:url';

// `helpers`: what play.mjs has for driving and reading a page.
export async function playPage(browser, url, helpers) {
    const chromium = helpers.browserName === 'chromium';
    await screenReader(browser, url, helpers);
    await frame(browser, url, helpers);
    await withoutJspi(browser, url, helpers);
    await withoutWebAssembly(browser, url, helpers);
    await smallWindow(browser, url, helpers);
    if (chromium) {
        await leavingFullscreen(browser, url, helpers);
        await phoneLandscape(browser, url, helpers);
        await installable(browser, url, helpers);
    }
    await oneFile(browser, helpers);
}

const transcriptText = (page) => page.evaluate(() => document.getElementById('transcript').textContent);
const typedText = (page) => page.evaluate(() => document.getElementById('typed').value);
// The texts of the log, each as the region says it.
const saidTexts = (page) => page.evaluate(() => [...document.getElementById('transcript').children].map((row) => row.textContent));

// Whether the page would ask before it is closed, as the browser sees it.
const asksBeforeClosing = (page) => page.evaluate(() => {
    const event = new Event('beforeunload', { cancelable: true });
    window.dispatchEvent(event);
    return event.defaultPrevented;
});

// To the first prompt: the title after its melody, the instructions.
async function toFirstPrompt(page, { untilShown, facts }) {
    await untilShown(page, 'the title screen', facts.pressAKey, 30);
    await page.keyboard.press('Shift');
    await untilShown(page, 'the instructions', facts.instructionsHeading);
    await page.keyboard.press('Shift');
    await untilShown(page, 'the first prompt', facts.guessPrompt.trimEnd());
}

async function screenReader(browser, url, helpers) {
    const { check, until, state, openPage, facts, tooSmallOrLarge } = helpers;
    const page = await openPage(browser, url);
    check('the log region is a polite live log with a name', await page.evaluate(() => {
        const log = document.getElementById('transcript');
        return log.getAttribute('role') === 'log' && log.getAttribute('aria-live') === 'polite'
            && !!log.getAttribute('aria-label') && !!document.getElementById('typed').getAttribute('aria-label')
            && !!document.getElementById('screen').getAttribute('aria-label');
    }));
    check('the line being typed is a labelled text field, and no live region', await page.evaluate(() => {
        const field = document.getElementById('typed');
        return field.localName === 'input' && field.type === 'text' && !field.closest('[aria-live], [role=log], [role=status], output');
    }));
    check('nothing of the text is seen', await page.evaluate(() => ['transcript', 'typed'].every((id) => {
        const box = document.getElementById(id).getBoundingClientRect();
        return box.width <= 1 && box.height <= 1;
    })));
    await page.keyboard.press('Enter');
    await until('the game starts', async () => (await state(page)) === 'playing', 10);
    check('the text field has the keys, for a screen reader to hand them to the game',
        await page.evaluate(() => document.activeElement === document.getElementById('typed')));
    check('the title is no round to ask about', !(await asksBeforeClosing(page)));
    await toFirstPrompt(page, helpers);
    const log = await transcriptText(page);
    check('the log holds the title\'s words and the instructions, in UTF-8',
        log.includes(facts.pressAKey) && log.includes(facts.instructionsHeading), log);
    check('and the prompt', log.endsWith(facts.guessPrompt.trimEnd()), log.slice(-200));

    const guess = facts.secret > 1 ? 1 : 2;
    await page.keyboard.type(String(guess));
    await until('the line being typed is readable', async () => (await typedText(page)) === String(guess), 5);
    check('a round in play asks before the page is closed', await asksBeforeClosing(page));
    await page.keyboard.press('Enter');
    const answer = tooSmallOrLarge(guess);
    await until(`the log holds "${answer}" after the guess`, async () => (await transcriptText(page)).includes(answer), 5);
    const said = await saidTexts(page);
    const answered = said.indexOf(answer);
    check('the prompt, the guess and the answer, each said once', said.slice(answered - 2, answered + 1).join(' | ')
        === [facts.guessPrompt.trimEnd(), String(guess), answer].join(' | ')
        && said.filter((text) => text === answer).length === 1, said.slice(-6).join(' | '));
    check('the typed line is empty again', (await typedText(page)) === '');
    // A long evening's rows, more than the log keeps, into a log of the page's own kind.
    const kept = await page.evaluate(async () => {
        const { Transcript } = await import('./transcript.js');
        const { TranscriptKind } = await import('./contract.js');
        const log = document.createElement('div');
        const transcript = new Transcript(log, document.createElement('output'));
        for (let row = 1; row <= 250; ++row)
            transcript.receive(TranscriptKind.line, new TextEncoder().encode(`Zeile ${row}`));
        return { rows: log.childElementCount, first: log.firstElementChild.textContent, last: log.lastElementChild.textContent };
    });
    check('the log keeps the last 200 rows, the oldest given up', kept.rows === 200 && kept.first === 'Zeile 51'
        && kept.last === 'Zeile 250', JSON.stringify(kept));
    if (helpers.browserName === 'chromium') {
        const tree = JSON.stringify(await page.accessibility.snapshot({ interestingOnly: false }));
        check(`the accessibility tree holds "${answer}"`, tree.includes(answer));
        check('and names the canvas', tree.includes('Bildschirm von Molventarik'));
    }
    // The browser itself asks: a dialog, which is dismissed.
    const asked = new Promise((resolve) => page.once('dialog', (dialog) => {
        resolve(dialog.type());
        dialog.dismiss();
    }));
    await page.close({ runBeforeUnload: true });
    check('closing the tab in a round asks first', (await Promise.race([asked, helpers.sleep(5000)])) === 'beforeunload');
    check('and the page stays when the player says so', !page.isClosed());
    for (let attempt = 2; attempt <= 5; ++attempt) {
        await page.keyboard.type(String(guess));
        await page.keyboard.press('Enter');
    }
    await helpers.untilShown(page, 'the play-again question', facts.playAgainPrompt.trimEnd());
    check('the question after the round asks nothing before closing', !(await asksBeforeClosing(page)));
    await page.keyboard.type('2');
    await page.keyboard.press('Enter');
    await until('the game ends', async () => (await state(page)) === 'ended', 10);
    check('nor does the ended game', !(await asksBeforeClosing(page)));
    await page.close();
}

// The page in a frame of another site (a blank page's origin is none of the server's): the tap
// that starts the game gives the frame the keyboard.
async function frame(browser, url, { check, until }) {
    const page = await browser.newPage();
    await page.setContent(`<iframe src="${url}" allow="fullscreen; autoplay" width="800" height="500"></iframe><button id="after">after</button>`);
    const handle = await page.waitForSelector('iframe');
    const game = await handle.contentFrame();
    await game.waitForSelector('#start');
    await game.evaluate(() => {
        window.keysSeen = 0;
        document.addEventListener('keydown', () => ++window.keysSeen, true);
    });
    await game.click('#start');
    await until('a tap in the frame starts the game', () => game.evaluate(() => window.molventarik.state === 'playing'), 10);
    check('and gives the frame the keyboard', await game.evaluate(() => document.hasFocus()));
    await page.keyboard.press('x');
    await until('a key then reaches the game', () => game.evaluate(() => window.keysSeen > 0), 5);
    check('a key then reaches the game', (await game.evaluate(() => window.keysSeen)) === 1);
    check('the frame may have full screen, and offers it', await game.evaluate(() => !document.getElementById('fullscreen').hidden));
    // No keyboard trap: Tab leads out of the frame, to the page around it.
    let tabs = 0;
    while (tabs < 10 && !(await page.evaluate(() => document.activeElement.id === 'after'))) {
        await page.keyboard.press('Tab');
        ++tabs;
    }
    check('Tab alone takes the focus out of the frame, to the page around it', await page.evaluate(() => document.activeElement.id === 'after'),
        `after ${tabs} presses`);
    await page.close();

    const plain = await browser.newPage();
    await plain.setContent(`<iframe src="${url}" width="800" height="500"></iframe>`);
    const plainGame = await (await plain.waitForSelector('iframe')).contentFrame();
    await plainGame.waitForSelector('#start');
    check('a frame that does not allow full screen shows no control for it', await plainGame.evaluate(() =>
        document.getElementById('fullscreen').hidden && getComputedStyle(document.getElementById('fullscreen')).display === 'none'));
    await plain.close();
}

// Without JSPI the page plays the build that Asyncify rewrote, and fetches only that one.
async function withoutJspi(browser, url, helpers) {
    const { check, until, state, untilShown, tooSmallOrLarge } = helpers;
    const page = await browser.newPage();
    await page.evaluateOnNewDocument(() => {
        delete WebAssembly.Suspending;
    });
    await helpers.atNoon(page);
    await page.goto(url);
    await page.keyboard.press('Enter');
    await until('without JSPI the game starts', async () => (await state(page)) === 'playing', 10);
    await toFirstPrompt(page, helpers);
    await page.keyboard.type('50');
    await page.keyboard.press('Enter');
    await untilShown(page, 'and a guess is answered', tooSmallOrLarge(50));
    const modules = await page.evaluate(() => performance.getEntriesByType('resource')
        .map((entry) => new URL(entry.name).pathname).filter((file) => /\/game.*\.wasm$/.test(file)));
    check('the page fetched only the game\'s build for browsers without JSPI, once', modules.join(' ') === '/game-asyncify.wasm',
        modules.join(' '));
    await page.close();
}

// Without WebAssembly at all the page says so, in German and English, and stays as it is.
async function withoutWebAssembly(browser, url, { check, sleep }) {
    const page = await browser.newPage();
    const errors = [];
    page.on('pageerror', (error) => errors.push(error.message));
    await page.evaluateOnNewDocument(() => {
        delete window.WebAssembly;
    });
    await page.goto(url);
    const said = await page.evaluate(() => document.querySelector('#start p').textContent);
    check('without WebAssembly the page says so in German and English, naming browsers that work',
        said.includes('Dieser Browser kann das Spiel nicht spielen') && said.includes('This browser cannot play the game')
        && said.includes('WebAssembly') && said.includes('Safari') && said.includes('Firefox'), said);
    await page.click('#start');
    await page.keyboard.press('Enter');
    // A key that a game would start with: nothing is to happen, and this is the while for it not to.
    await sleep(500);
    check('and stops there, with no uncaught error', errors.length === 0
        && (await page.evaluate(() => window.molventarik.state)) === 'start', errors.join('\n'));
    await page.close();
}

// The keys' help where there is a keyboard: unfolded in a large window, folded away in a small one.
async function smallWindow(browser, url, { check }) {
    const page = await browser.newPage();
    const help = () => page.evaluate(() => ({ open: document.getElementById('help').open,
        bar: Math.round(document.getElementById('bar').getBoundingClientRect().height) }));
    await page.setViewport({ width: 1280, height: 800 });
    await page.goto(url);
    const large = await help();
    check('a large window shows the keys\' help', large.open, JSON.stringify(large));
    await page.setViewport({ width: 851, height: 393 });
    await page.waitForFunction(() => !document.getElementById('help').open, { timeout: 5000 }).catch(() => {});
    const small = await help();
    check('a small window folds it away to one line', !small.open && small.bar <= 30 && small.bar < large.bar,
        JSON.stringify({ large, small }));
    await page.close();
}

async function leavingFullscreen(browser, url, { check, until, state, openPage, sleep }) {
    const page = await openPage(browser, url);
    await page.keyboard.press('Enter');
    await until('the game starts', async () => (await state(page)) === 'playing', 10);
    await page.keyboard.down('Alt');
    await page.keyboard.press('Enter');
    await page.keyboard.up('Alt');
    await until('Alt+Enter gives full screen', () => page.evaluate(() => !!document.fullscreenElement), 5);
    check('which says how to leave it', await page.evaluate(() => {
        const leave = document.getElementById('leave');
        return getComputedStyle(leave).display !== 'none' && leave.textContent.includes('Esc');
    }));
    await page.keyboard.press('Escape');
    // Nothing is to happen: this is the while for it not to.
    await sleep(300);
    check('a short Esc stays in full screen (it is the game\'s key)', await page.evaluate(() => !!document.fullscreenElement));
    await page.keyboard.down('Escape');
    for (let held = 0; held < 14 && await page.evaluate(() => !!document.fullscreenElement); ++held) {
        await sleep(100);
        await page.keyboard.down('Escape'); // the key's repeat
    }
    await page.keyboard.up('Escape');
    await until('a long Esc leaves full screen', () => page.evaluate(() => !document.fullscreenElement), 3);
    await page.close();
}

// 851 × 393: the keypad beside the screen, which has most of the height; Break and Pause on it.
async function phoneLandscape(browser, url, helpers) {
    const { check, until, state, openPage, KnownDevices, untilShown, screenText, facts } = helpers;
    const page = await openPage(browser, url, KnownDevices['Pixel 5 landscape']);
    await page.tap('#start');
    await until('a touch starts the game', async () => (await state(page)) === 'playing', 10);
    const layout = await page.evaluate(() => {
        const box = (id) => document.getElementById(id).getBoundingClientRect();
        const bar = box('bar');
        return { viewport: [innerWidth, innerHeight], screen: box('screen').toJSON(), keypad: box('keypad').toJSON(),
            bar: bar.height };
    });
    console.log(`phone landscape: the screen ${Math.round(layout.screen.width)} × ${Math.round(layout.screen.height)} px`
        + ` of ${layout.viewport.join(' × ')}, ${Math.round(layout.screen.height / layout.viewport[1] * 100)} % of the height`);
    check('in landscape the screen has at least 80 % of the height', layout.screen.height >= 0.8 * layout.viewport[1],
        JSON.stringify(layout));
    check('the keypad beside it', layout.keypad.left >= layout.screen.right - 1 && layout.keypad.height > 0,
        JSON.stringify(layout));
    check('and no help bar', layout.bar === 0, JSON.stringify(layout));
    const soundKey = '#keypad [data-sound]';
    const switches = () => page.evaluate(() => ['#sound', '#keypad [data-sound]'].map((selector) =>
        document.querySelector(selector).getAttribute('aria-checked')).join(' '));
    check('the sound switch is on the keypad instead', await page.$eval(soundKey,
        (key) => key.getBoundingClientRect().height > 0 && key.getAttribute('role') === 'switch'));
    await page.tap(soundKey);
    check('a tap on it switches the sound off, as the bar\'s switch shows too', (await switches()) === 'false false'
        && (await page.evaluate(() => localStorage.getItem('molventarik.sound'))) === 'off', await switches());
    await page.tap(soundKey);
    check('and on again', (await switches()) === 'true true', await switches());
    await untilShown(page, 'the title screen', facts.pressAKey, 30);
    await page.tap('[data-any]');
    await untilShown(page, 'the instructions', facts.instructionsHeading);
    await page.tap('[data-any]');
    await untilShown(page, 'the first prompt', facts.guessPrompt.trimEnd());
    await page.tap('[data-pause]');
    await page.tap('[data-text="4"]'); // ends the pause, and is not typed
    await page.tap('[data-text="2"]');
    await untilShown(page, 'the key that ends the keypad\'s pause is not typed', `${facts.guessPrompt}2`);
    const prompt = (await screenText(page)).find((row) => row.startsWith(facts.guessPrompt.trimEnd()));
    check('only the key after it', prompt === `${facts.guessPrompt}2?`, prompt);
    await page.tap('[data-break]');
    await untilShown(page, 'the keypad\'s Break breaks', `${facts.guessPrompt}2*Break*`);
    await page.close();
}

// What Chromium checks before it offers to install the page as an app.
async function installable(browser, url, { check }) {
    const page = await browser.newPage();
    await page.goto(url);
    await page.evaluate(() => navigator.serviceWorker.ready);
    const session = await page.createCDPSession();
    const manifest = await session.send('Page.getAppManifest');
    check('the manifest reads without errors', manifest.errors.length === 0, JSON.stringify(manifest.errors));
    const { installabilityErrors } = await session.send('Page.getInstallabilityErrors');
    check('Chromium finds nothing that keeps it from installing the page', installabilityErrors.length === 0,
        JSON.stringify(installabilityErrors));
    await page.close();
}

// The one file, small enough to mail, opened from the disk: the title after its melody, rendered
// in the worklet sample for sample as the native renderer does, and a guess answered.
export async function oneFile(browser, helpers) {
    const { check, until, state, untilShown, worklet, compareRun, melody, tooSmallOrLarge } = helpers;
    const size = fs.statSync(helpers.oneFile).size;
    check('the one file, with both builds of the game, is at most 400 KB', size <= 400 * 1024, `${size} bytes`);
    const page = await helpers.openPage(browser, `${pathToFileURL(helpers.oneFile)}?record`);
    await page.keyboard.press('Enter');
    await until('the one file starts the game from the disk', async () => (await state(page)) === 'playing', 10);
    await toFirstPrompt(page, helpers);
    await page.keyboard.type('50');
    await page.keyboard.press('Enter');
    await untilShown(page, 'a guess answered in the one file', tooSmallOrLarge(50));
    // The worklet plays a lead behind the game, later still when its context was slow to start.
    let sound = null;
    await until('the one file\'s worklet has rendered the melody', async () => {
        sound = await worklet(page);
        return sound !== null && sound.samples.length > melody.length + 48000;
    }, 10);
    if (check('the one file\'s worklet reports what it rendered', sound !== null))
        compareRun('the one file\'s title melody', sound.samples, 0, melody);
    await page.close();
}
