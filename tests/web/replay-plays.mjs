// Replays in the page, in a real browser: the games recorded in a terminal (tests/replays/),
// handed over in the address, play to what the console's speech says of them on the stream host
// (the golden files), at their recorded pace, and no key but Ctrl+C and Ctrl+Pause ends one; damaged, foreign
// and newer ones are refused before anything starts, in the native program's words; a game played
// in the page is offered as a link that plays it again in a page of its own. And the bar's two
// buttons: the picture of the screen, downloaded, decodes to the native title screen's pixels,
// and the clipboard gets the native title screen's text.
// The environment names the native program (MOLVENTARIK_PROGRAM).

import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const tests = path.join(path.dirname(fileURLToPath(import.meta.url)), '..');
const base64url = (bytes, padded = false) => {
    const text = Buffer.from(bytes).toString('base64url');
    return padded ? text + '='.repeat((4 - (text.length % 4)) % 4) : text;
};
const replayAddress = (url, bytes, padded) => `${url}#replay=${base64url(bytes, padded)}`;
// What the log says of the game, a prompt marked as the speech's fixtures mark it.
const transcriptRows = (page) => page.evaluate(() => [...document.getElementById('transcript').children]
    .filter((row) => row.dataset.kind !== 'page').map((row) => (row.dataset.kind === 'prompt' ? `? ${row.textContent}` : row.textContent)));

// The page's log against the speech the console gives of the same replay (the golden file):
// 'same', 'so far' while the log is the beginning of it, or the first text that differs.
const goldenTexts = (golden) => golden.split('\n').filter((line) => line !== '');

function compareTranscript(rows, golden) {
    const expected = goldenTexts(golden);
    for (let i = 0; i < rows.length; ++i) {
        if (rows[i] !== expected[i])
            return `text ${i + 1}, "${rows[i]}", where the console's speech says "${expected[i] ?? '(nothing more)'}"`;
    }
    return rows.length === expected.length ? 'same' : 'so far';
}

// Where a log that stopped short stopped: its last texts, and what should have come next.
function stoppedAt(rows, golden) {
    const expected = goldenTexts(golden);
    return `${rows.length} of ${expected.length} texts, the last ${JSON.stringify(rows.slice(-2))}, then "${expected[rows.length] ?? ''}"`;
}

async function untilTranscript(page, golden, helpers, seconds) {
    const end = Date.now() + seconds * 1000;
    let said = 'so far';
    while (Date.now() < end) {
        said = compareTranscript(await transcriptRows(page), golden);
        if (said !== 'so far')
            break;
        await helpers.sleep(200);
    }
    return said;
}

const untilStartable = (page, { until }) => until('the page is ready to start', () => page.evaluate(() => window.molventarik.startable
    || window.molventarik.replayRefusal !== null), 30);

// The last record's time: no replay ends before it.
const lastRecordSeconds = (text) => Number(text.trimEnd().split('\n').at(-1).split(' ')[0]) / 1e6;

// name, how the game ends: by itself, or kept on its last screen until the key that ends it.
const recordedGames = [
    ['won', 'itself'],
    ['lost', 'itself'],
    ['break', 'itself'],
    ['redo-from-start', 'Ctrl+Pause'],
    ['pause', 'Ctrl+C'],
    ['type-ahead-during-the-melody', 'Ctrl+C'],
];

async function pressWith(page, modifier, key) {
    await page.keyboard.down(modifier);
    await page.keyboard.press(key);
    await page.keyboard.up(modifier);
}

async function recordedGame(browser, url, [name, ending], index, helpers, slowedBy = 0) {
    const { check, until, sleep, state } = helpers;
    const replay = fs.readFileSync(path.join(tests, 'replays', `${name}.replay`));
    const golden = fs.readFileSync(path.join(tests, 'golden', `speech-replay-${name}.txt`), 'utf8');
    const label = slowedBy ? `${name}, ${slowedBy} times slower` : name;
    const page = await browser.newPage();
    page.on('pageerror', (error) => check(`${label}: no uncaught error`, false, error.message));
    if (slowedBy)
        await page.emulateCPUThrottling(slowedBy);
    // Every other one with base64's padding, which the page takes as well.
    await page.goto(replayAddress(url, replay, index % 2 === 1));
    await untilStartable(page, helpers);
    const offered = await page.evaluate(() => document.querySelector('#start p').textContent);
    check(`${label}: the start overlay offers a recorded game to watch`, /aufgezeichnetes Spiel/.test(offered) && /recorded game/.test(offered), offered);
    // From before the click: the replay's clock starts while the click is handled.
    const started = Date.now();
    await page.click('#start');
    await until(`${label}: the replay plays`, () => page.evaluate(() => window.molventarik.state === 'playing' && window.molventarik.replaying), 10);
    const said = await untilTranscript(page, golden, helpers, 60);
    check(`${label}: the page's log says what the console's speech says of it`, said === 'same',
        said === 'so far' ? `${said}: ${stoppedAt(await transcriptRows(page), golden)}, in ${((Date.now() - started) / 1000).toFixed(1)} s` : said);
    check(`${label}: closing a replay loses nothing, and does not ask`, !(await page.evaluate(() => window.molventarik.roundUnderway)));
    if (ending === 'itself') {
        await until(`${label}: the game ends as it was recorded`, async () => (await state(page)) === 'ended', 10);
    } else {
        // Every key a player would try, and none of them is typed or ends the replay.
        for (const key of ['x', '5', 'Enter', 'Escape', 'Backspace', 'Pause'])
            await page.keyboard.press(key);
        await pressWith(page, 'Control', 'x');
        await sleep(1500);
        check(`${label}: at its end the replay keeps its last screen, whatever is typed`,
            compareTranscript(await transcriptRows(page), golden) === 'same' && (await state(page)) === 'playing');
        const [modifier, key] = ending.split('+');
        await pressWith(page, modifier === 'Ctrl' ? 'Control' : modifier, key);
        await until(`${label}: ${ending} ends it`, async () => (await state(page)) === 'ended', 10);
    }
    const seconds = (Date.now() - started) / 1000;
    check(`${label}: at the recorded pace (${seconds.toFixed(1)} s, its last record at ${lastRecordSeconds(replay.toString()).toFixed(1)} s)`,
        seconds >= lastRecordSeconds(replay.toString()));
    const ended = await page.evaluate(() => ({ status: window.molventarik.exitStatus, link: window.molventarik.replayLink,
        offered: !document.getElementById('replay-offer').hidden && document.getElementById('replay-link').href, address: location.href }));
    check(`${label}: the ended state, status 0, offers the replay watched as its link`, ended.status === 0 && ended.offered === ended.link
        && ended.link === replayAddress(url, replay, false), JSON.stringify(ended));
    check(`${label}: and the page's address is the game's own again`, ended.address === url, ended.address);
    await page.close();
}

// What the native program says of the file, without its name: the words the page refuses it with.
function nativeRefusal(program, folder, bytes) {
    const file = path.join(folder, 'refused.replay');
    fs.writeFileSync(file, bytes);
    try {
        execFileSync(program, ['--replay', file], { stdio: ['ignore', 'ignore', 'pipe'] });
        return null;
    } catch (error) {
        return error.stderr.toString().trim().replace(`molventarik: ${file}: `, '');
    } finally {
        fs.rmSync(file);
    }
}

async function refusals(browser, url, helpers) {
    const { check, sleep, state, work } = helpers;
    const won = fs.readFileSync(path.join(tests, 'replays', 'won.replay'));
    const lines = won.toString().split('\n');
    const damaged = [
        ['cut off in its last line', won.subarray(0, won.length - 3)],
        ['with a line damaged', Buffer.from([...lines.slice(0, 4), lines[4].replace(' char ', ' chr '), ...lines.slice(5)].join('\n'))],
        ['of a newer version', Buffer.from(won.toString().replace('molventarik-replay 1', 'molventarik-replay 7'))],
        ['foreign: a picture', fs.readFileSync(path.join(tests, '..', 'data', 'icons', 'molventarik-32.png'))],
        ['empty', Buffer.alloc(0)],
    ];
    for (const [description, bytes] of damaged) {
        const expected = nativeRefusal(process.env.MOLVENTARIK_PROGRAM, work, bytes);
        const page = await browser.newPage();
        page.on('pageerror', (error) => check(`a replay ${description}: no uncaught error`, false, error.message));
        await page.goto(replayAddress(url, bytes));
        await untilStartable(page, helpers);
        const said = await page.evaluate(() => ({ refusal: window.molventarik.replayRefusal, start: document.querySelector('#start p').textContent }));
        check(`a replay ${description} is refused in the native program's words: ${expected}`, expected !== null && said.refusal === expected
            && said.start.includes(expected) && said.start.includes('this replay cannot be played'), JSON.stringify(said));
        await page.click('#start');
        await page.keyboard.press('Enter');
        await sleep(500);
        check(`a replay ${description}: nothing starts`, (await state(page)) === 'start'
            && await page.evaluate(() => document.getElementById('screen').hidden && window.molventarik.presents === 0));
        await page.close();
    }
    const page = await browser.newPage();
    await page.goto(`${url}#replay=bW9sdmVudGFya+WstcmVwbGF5`);
    await untilStartable(page, helpers);
    const refusal = await page.evaluate(() => window.molventarik.replayRefusal);
    check('an address whose replay is not base64url is refused, saying so', /not base64url/.test(refusal ?? ''), refusal);
    await page.close();
}

// The browser's own decoder reads the picture back, in a page of its own.
async function decodedPicture(browser, bytes) {
    const page = await browser.newPage();
    const pixels = await page.evaluate(async (base64) => {
        const data = Uint8Array.from(atob(base64), (character) => character.charCodeAt(0));
        const bitmap = await createImageBitmap(new Blob([data], { type: 'image/png' }), { colorSpaceConversion: 'none', premultiplyAlpha: 'none' });
        const canvas = document.createElement('canvas');
        canvas.width = bitmap.width;
        canvas.height = bitmap.height;
        const context = canvas.getContext('2d');
        context.drawImage(bitmap, 0, 0);
        const rgba = context.getImageData(0, 0, bitmap.width, bitmap.height).data;
        let text = '';
        for (let i = 0; i < rgba.length; i += 0x8000)
            text += String.fromCharCode(...rgba.subarray(i, i + 0x8000));
        return { width: bitmap.width, height: bitmap.height, rgba: btoa(text) };
    }, bytes.toString('base64'));
    await page.close();
    return { ...pixels, rgba: Buffer.from(pixels.rgba, 'base64') };
}

async function readClipboard(page) {
    return page.evaluate(() => navigator.clipboard.readText()).catch((error) => `(the clipboard could not be read: ${error.message})`);
}

// A game of the page's own: the picture and the text of its title screen, then a round won on
// the second guess; its replay, opened in a page of its own at another time of day, plays the
// same game.
async function ownGame(browser, url, helpers) {
    const { check, until, sleep, state, atNoon, untilShown, facts, titlePixels, titleText, work } = helpers;
    const downloads = path.join(work, 'downloads');
    fs.mkdirSync(downloads);
    const context = await browser.createBrowserContext({ downloadBehavior: { policy: 'allow', downloadPath: downloads } });
    const origin = new URL(url).origin;
    if (helpers.browserName === 'chromium')
        await context.overridePermissions(origin, ['clipboard-read', 'clipboard-write', 'clipboard-sanitized-write']);
    const page = await context.newPage();
    page.on('pageerror', (error) => check(`no uncaught error in a game of the page's own: ${error.message}`, false));
    await atNoon(page);
    await page.goto(url);
    const buttons = () => page.evaluate(() => ['picture', 'copy-text'].map((id) => {
        const button = document.getElementById(id);
        const box = button.getBoundingClientRect();
        return { id, disabled: button.disabled, name: button.getAttribute('aria-label'), width: box.width, height: box.height };
    }));
    check('before a game the picture and text buttons are disabled', (await buttons()).every((button) => button.disabled),
        JSON.stringify(await buttons()));
    await untilStartable(page, helpers);
    await page.keyboard.press('Enter');
    await untilShown(page, 'the title screen of a game of the page\'s own', facts.pressAKey, 30);
    const shown = await buttons();
    check('while the screen shows, both buttons can be used, each with a name, at least 24 × 24', shown.every((button) =>
        !button.disabled && button.name && button.width >= 24 && button.height >= 24), JSON.stringify(shown));

    await page.evaluate(() => document.getElementById('picture').click());
    await until('the picture is downloaded', () => fs.readdirSync(downloads).some((name) => name.endsWith('.png')), 10);
    const [name] = fs.readdirSync(downloads);
    check('named molventarik-DATE-TIME.png', /^molventarik-\d{8}-\d{6}\.png$/.test(name ?? ''), name);
    if (name) {
        await sleep(300);
        const bytes = fs.readFileSync(path.join(downloads, name));
        check('a PNG of 640 × 200', bytes.subarray(1, 4).toString() === 'PNG' && bytes.readUInt32BE(16) === 640 && bytes.readUInt32BE(20) === 200);
        const picture = await decodedPicture(browser, bytes);
        const colours = new Map(facts.palette.map(([r, g, b], index) => [(r << 16) | (g << 8) | b, index]));
        let differing = 0;
        for (let i = 0; i < titlePixels.length; ++i) {
            const at = i * 4;
            const colour = colours.get((picture.rgba[at] << 16) | (picture.rgba[at + 1] << 8) | picture.rgba[at + 2]);
            differing += colour !== titlePixels[i] || picture.rgba[at + 3] !== 255 ? 1 : 0;
        }
        check('which decodes to the native title screen, pixel for pixel, in the 16 colours', picture.width === 640
            && picture.height === 200 && differing === 0, `${picture.width} × ${picture.height}, ${differing} pixels differ`);
    }

    await page.evaluate(() => document.getElementById('copy-text').click());
    await until('the clipboard button says it copied', () => page.evaluate(() => document.getElementById('copy-text').textContent.includes('copied')), 5);
    const copied = await readClipboard(page);
    check('the clipboard holds the screen\'s text, as the window\'s F12 gives the native title screen\'s', copied === titleText,
        `${JSON.stringify(copied.slice(0, 200))} …`);

    // A round, won at the second guess: the secret of noon.
    const wrong = facts.secret === 1 ? 2 : 1;
    await page.keyboard.press('Shift');
    await untilShown(page, 'the instructions', facts.instructionsHeading);
    await page.keyboard.press('Shift');
    await untilShown(page, 'the first prompt', facts.guessPrompt.trimEnd());
    await page.keyboard.type(`${wrong}\r`);
    await page.keyboard.type(`${facts.secret}\r`);
    await untilShown(page, 'the round won', facts.congratulation, 10);
    await untilShown(page, 'the play-again question', facts.playAgainPrompt.trimEnd(), 15);
    await page.keyboard.type('2\r');
    await until('the answer 2 ends the game', async () => (await state(page)) === 'ended', 10);
    const rows = await transcriptRows(page);
    const offer = await page.evaluate(() => ({ shown: !document.getElementById('replay-offer').hidden,
        href: document.getElementById('replay-link').href, link: window.molventarik.replayLink }));
    check('the ended state offers the game\'s replay as a link', offer.shown && offer.link && offer.href === offer.link
        && offer.link.startsWith(`${url}#replay=`), JSON.stringify(offer));
    if (!offer.link)
        return;
    console.log(`(the replay of the game is ${Buffer.from(offer.link.split('#replay=')[1], 'base64url').length} bytes, its link ${offer.link.length} characters)`);
    await page.click('#copy-replay');
    if (helpers.browserName === 'chromium')
        check('its button puts the link on the clipboard', (await readClipboard(page)) === offer.link);
    await context.close();
    fs.rmSync(downloads, { recursive: true, force: true });

    // At another time of day: the secret is the recorded game's.
    const again = await browser.newPage();
    await again.goto(offer.link);
    await untilStartable(again, helpers);
    await again.click('#start');
    await until('the link plays the game again', async () => (await state(again)) === 'ended', 60);
    check('the same game, row for row', JSON.stringify(await transcriptRows(again)) === JSON.stringify(rows),
        (await transcriptRows(again)).slice(-6).join('\n'));
    await again.close();
}

// `helpers`: what play.mjs has for driving and reading a page. The game's build without JSPI plays
// a game of its own and two recorded ones, one that ends by itself and one kept on its screen;
// WebKit, driven through WebDriver, which has neither downloads nor a clipboard to read, only
// those two.
export async function playReplays(browser, url, helpers) {
    const chromiumOrFirefox = ['chromium', 'firefox'].includes(helpers.browserName);
    if (helpers.browserName !== 'webkit')
        await ownGame(browser, url, helpers);
    if (chromiumOrFirefox)
        await refusals(browser, url, helpers);
    for (const [index, game] of recordedGames.entries()) {
        if (chromiumOrFirefox || ['won', 'pause'].includes(game[0]))
            await recordedGame(browser, url, game, index, helpers);
    }
    // On a machine 80 times slower, where the game takes longer to draw the title than the
    // player took to press the keys, the pause's game is still the same.
    if (helpers.browserName === 'chromium')
        await recordedGame(browser, url, recordedGames.find(([name]) => name === 'pause'), 0, helpers, 80);
}
