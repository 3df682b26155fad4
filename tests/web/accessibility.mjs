// The page for a player who cannot see the canvas or uses no pointer: everything its live region
// says over a won and a lost game, against the fixture the native speech gives; axe-core's
// rules in each of the page's states; every control worked by click() alone, as a screen
// reader's default action, switch access and voice control work it; and which keys the page
// leaves to the browser and which the game takes.

import fs from 'node:fs';
import path from 'node:path';

const golden = (name) => fs.readFileSync(new URL(`../golden/${name}`, import.meta.url), 'utf8');

// `helpers`: what play.mjs has for driving and reading a page.
export async function playAccessibility(browser, url, helpers) {
    await spokenGame(browser, url, helpers, 'won');
    await spokenGame(browser, url, helpers, 'lost');
    await clicksAlone(browser, url, helpers);
    await keysOfTheBrowser(browser, url, helpers);
}

// What the log says, a prompt marked as the fixture marks it.
const said = (page) => page.evaluate(() => [...document.getElementById('transcript').children]
    .filter((row) => row.dataset.kind !== 'page').map((row) => (row.dataset.kind === 'prompt' ? `? ${row.textContent}` : row.textContent)));

async function untilSaid(page, { until }, description, wanted, times = 1, seconds = 30) {
    return until(description, async () => (await said(page)).filter((text) => text === wanted).length >= times, seconds);
}

async function axeViolations(page, tools) {
    await page.addScriptTag({ path: path.join(tools, 'node_modules/axe-core/axe.min.js') });
    const violations = await page.evaluate(async () => (await window.axe.run(document, { resultTypes: ['violations'] })).violations
        .map((violation) => `${violation.id}: ${violation.help} (${violation.nodes.map((node) => node.target.join(' ')).join(', ')})`));
    return violations;
}

async function checkAxe(page, { check, tools }, state) {
    const violations = await axeViolations(page, tools);
    check(`axe-core finds nothing in the ${state} state`, violations.length === 0, violations.join('\n'));
}

// The game at noon, started by the play button's click(), its keys typed each at its prompt.
async function spokenGame(browser, url, helpers, outcome) {
    const { check, until, state, openPage, facts } = helpers;
    const secret = facts.secret;
    const wrong = secret === 1 ? 2 : 1;
    const page = await openPage(browser, url);
    const guesses = outcome === 'won' ? [wrong, secret] : [wrong, wrong, wrong, wrong, wrong];
    if (outcome === 'won')
        await checkAxe(page, helpers, 'start');
    await page.evaluate(() => document.getElementById('play').click());
    await until(`the play button's click() starts a game to be ${outcome}`, async () => (await state(page)) === 'playing', 10);
    await until('the title\'s words are said while the melody plays', async () => {
        const texts = await said(page);
        return texts.includes(facts.title) && !texts.includes(facts.pressAKey);
    }, 10);
    await untilSaid(page, helpers, 'the title says to press a key', facts.pressAKey);
    await page.keyboard.press('Shift');
    await untilSaid(page, helpers, 'the instructions are said', facts.instructionsHeading);
    await page.keyboard.press('Shift');
    for (const [index, guess] of guesses.entries()) {
        await untilSaid(page, helpers, `prompt ${index + 1} is said`, `? ${facts.guessPrompt.trimEnd()}`, index + 1);
        await page.keyboard.type(String(guess));
        await page.keyboard.press('Enter');
        if (index === 0 && outcome === 'won') {
            await untilSaid(page, helpers, 'the answer to the first guess', helpers.tooSmallOrLarge(guess));
            await checkAxe(page, helpers, 'round');
        }
    }
    await untilSaid(page, helpers, 'the play-again question is said', `? ${facts.playAgainPrompt.trimEnd()}`);
    if (outcome === 'won')
        await checkAxe(page, helpers, 'question');
    await page.keyboard.type('2');
    await page.keyboard.press('Enter');
    await until('the answer 2 ends the game', async () => (await state(page)) === 'ended', 10);
    const texts = await said(page);
    const expected = golden(`speech-${outcome}.txt`);
    check(`the live region says the ${outcome} game as the console's speech does, each text once`,
        `${texts.join('\n')}\n` === expected, `said:\n${texts.join('\n')}\nexpected:\n${expected}`);
    const ended = await page.evaluate(() => [...document.querySelectorAll('#transcript [data-kind=page]')].map((row) => row.textContent));
    check('and then that the game has ended', ended.length === 1 && ended[0].startsWith('Das Spiel ist zu Ende'), JSON.stringify(ended));
    if (outcome === 'won')
        await checkAxe(page, helpers, 'ended');
    await page.close();
}

const clickOn = (page, selector) => page.evaluate((wanted) => document.querySelector(wanted).click(), selector);
const fieldValue = (page) => page.evaluate(() => document.getElementById('typed').value);

// Each control, by click() and nothing else: no pointer event comes before it.
async function clicksAlone(browser, url, helpers) {
    const { check, until, state, openPage, untilShown, facts } = helpers;
    const page = await openPage(browser, `${url}?keypad`);
    const sizes = await page.evaluate(() => [...document.querySelectorAll('button, summary')]
        .filter((control) => control.getBoundingClientRect().width > 0)
        .map((control) => ({ name: control.textContent.trim(), ...control.getBoundingClientRect().toJSON() }))
        .filter((box) => box.width < 24 || box.height < 24));
    check('every control shown is at least 24 × 24 CSS pixels', sizes.length === 0, JSON.stringify(sizes));
    const helpSize = await page.evaluate(() => Math.min(...[...document.querySelectorAll('#help, #help *')]
        .map((part) => parseFloat(getComputedStyle(part).fontSize))));
    check('the key help\'s text is at least 12 px', helpSize >= 12, `${helpSize} px`);
    const english = await page.evaluate(() => ['#start p:not(.title)', '#again', '#help > div'].map((selector) =>
        !!document.querySelector(selector).closest('[lang=en]') || !!document.querySelector(selector).querySelector('[lang=en]')));
    check('the English halves are marked as English', english.every(Boolean), JSON.stringify(english));
    const sound = () => page.evaluate(() => document.getElementById('sound').getAttribute('aria-checked'));
    await clickOn(page, '#sound');
    check('the sound switch works by click()', (await sound()) === 'false');
    await clickOn(page, '#keypad [data-sound]');
    check('and the keypad\'s', (await sound()) === 'true');
    const help = () => page.evaluate(() => document.getElementById('help').open);
    const open = await help();
    await clickOn(page, '#help summary');
    check('the key help folds and unfolds by click()', (await help()) !== open);
    await clickOn(page, '#start');
    await until('a click() on the start overlay starts the game', async () => (await state(page)) === 'playing', 10);
    await untilShown(page, 'the title', facts.pressAKey, 30);
    await clickOn(page, '[data-any]');
    await untilShown(page, 'the keypad\'s Taste by click()', facts.instructionsHeading);
    await clickOn(page, '[data-any]');
    await untilShown(page, 'the first prompt', facts.guessPrompt.trimEnd());
    for (const digit of '1234567890')
        await clickOn(page, `[data-text="${digit}"]`);
    await until('each digit of the keypad types by click()', async () => (await fieldValue(page)) === '1234567890', 5);
    await clickOn(page, '[data-key="Backspace"]');
    await until('Backspace by click()', async () => (await fieldValue(page)) === '123456789', 5);
    for (let i = 0; i < 9; ++i)
        await clickOn(page, '[data-key="Backspace"]');
    await clickOn(page, '[data-text="5"]');
    await clickOn(page, '[data-key="Enter"]');
    await untilShown(page, 'Enter by click() takes the guess', helpers.tooSmallOrLarge(5));
    await page.click('[data-text="7"]');
    await until('a pointer\'s press and click type one digit, not two', async () => (await fieldValue(page)) === '7', 5);
    await clickOn(page, '[data-pause]');
    await clickOn(page, '[data-text="4"]'); // ends the pause, and is not typed
    await clickOn(page, '[data-text="2"]');
    await until('Pause by click(), the key after it not typed', async () => (await fieldValue(page)) === '72', 5);
    await clickOn(page, '[data-break]');
    await untilShown(page, 'Break by click() breaks', '72*Break*');
    await until('"*Break*" and "Hit any key" are said apart, each once', async () => (await said(page)).slice(-3).join(' | ')
        === `? ${facts.guessPrompt.trimEnd()} | 72*Break* | Hit any key to return to system`, 5);
    await clickOn(page, '[data-text="1"]');
    await until('a key after the break ends the game', async () => (await state(page)) === 'ended', 10);
    await clickOn(page, '#again');
    await until('play again by click()', async () => (await state(page)) === 'playing', 10);
    await page.close();
}

// A key as the help names it, for puppeteer: "Ctrl+Shift+I" is Control and Shift held, I.
const keyCodes = { Plus: 'Equal', Minus: 'Minus', Left: 'ArrowLeft', Right: 'ArrowRight' };
async function press(page, name) {
    const parts = name.split('+');
    const key = parts.pop();
    const modifiers = parts.map((part) => ({ Ctrl: 'Control', Alt: 'Alt', Shift: 'Shift' })[part]);
    for (const modifier of modifiers)
        await page.keyboard.down(modifier);
    await page.keyboard.press(keyCodes[key] || (/^[A-Z0-9]$/.test(key) ? (/\d/.test(key) ? `Digit${key}` : `Key${key}`) : key));
    for (const modifier of modifiers.reverse())
        await page.keyboard.up(modifier);
}

// Whether the page prevented each key, pressed for real, as seen after the page's listeners.
async function prevented(page, names) {
    await page.evaluate(() => {
        if (window.keyPrevented !== undefined)
            return;
        window.keyPrevented = null;
        window.addEventListener('keydown', (event) => {
            if (!['Control', 'Alt', 'Shift'].includes(event.key))
                window.keyPrevented = event.defaultPrevented;
        });
    });
    const outcome = {};
    for (const name of names) {
        await page.evaluate(() => {
            window.keyPrevented = null;
        });
        await press(page, name);
        outcome[name] = await page.evaluate(() => window.keyPrevented);
    }
    return outcome;
}

// The browser's keys, as the help names them (Ctrl+N, Ctrl+T and Ctrl+W, which no page can
// take, aside), and the game's.
async function keysOfTheBrowser(browser, url, helpers) {
    const { check, until, state, openPage, untilShown, facts } = helpers;
    const page = await openPage(browser, url);
    // Each press leaves the page as it was: no reload, no other page, nothing to print.
    await page.evaluateOnNewDocument(() => {
        window.print = () => {};
    });
    const named = await page.evaluate(() => /The browser keeps its own keys: ([^.]*)\./.exec(document.getElementById('help').textContent)[1]);
    const browserKeys = named.split(/,|\band\b/).map((key) => key.trim()).filter((key) => key && !['Ctrl+N', 'Ctrl+T', 'Ctrl+W'].includes(key));
    check('the help names the browser\'s keys', browserKeys.length >= 15, named);
    // Pressed for real, reload and back would leave the page: the page's part is looked at on a
    // dispatched event, which the browser itself never acts on.
    const dispatched = (names) => page.evaluate((list) => {
        const outcome = {};
        for (const name of list) {
            const parts = name.split('+');
            let key = parts.pop();
            key = { Plus: '+', Minus: '-', Left: 'ArrowLeft', Right: 'ArrowRight' }[key] || (key.length === 1 ? key.toLowerCase() : key);
            const event = new KeyboardEvent('keydown', { key, ctrlKey: parts.includes('Ctrl'), altKey: parts.includes('Alt'),
                shiftKey: parts.includes('Shift'), bubbles: true, cancelable: true });
            document.getElementById('typed').dispatchEvent(event);
            outcome[name] = event.defaultPrevented;
        }
        return outcome;
    }, names);
    const onStart = await dispatched(browserKeys);
    const taken = Object.entries(onStart).filter(([, wasPrevented]) => wasPrevented).map(([name]) => name);
    check('on the start page no key of the browser\'s is prevented', taken.length === 0, taken.join(', '));
    check('nor does one start the game', (await state(page)) === 'start');
    await press(page, 'Tab');
    check('Tab on the start page moves the focus, and starts nothing', (await state(page)) === 'start'
        && await page.evaluate(() => document.activeElement !== document.body));
    await page.keyboard.press('Enter');
    await until('a key of the game\'s starts it', async () => (await state(page)) === 'playing', 10);
    await untilShown(page, 'the title', facts.pressAKey, 30);
    await page.keyboard.press('Shift');
    await untilShown(page, 'the instructions', facts.instructionsHeading);
    await page.keyboard.press('Shift');
    await untilShown(page, 'the first prompt', facts.guessPrompt.trimEnd());
    const inRound = await dispatched(browserKeys);
    const takenInRound = Object.entries(inRound).filter(([, wasPrevented]) => wasPrevented).map(([name]) => name);
    check('in a round no key of the browser\'s is prevented', takenInRound.length === 0, takenInRound.join(', '));
    const gameKeys = ['5', 'Backspace', 'Enter', 'Escape', 'Home', 'End', 'Insert', 'Delete', 'Ctrl+Left', 'Ctrl+Right', 'Ctrl+I',
        'Ctrl+K', 'Ctrl+E', 'Ctrl+U', 'Ctrl+B', 'Ctrl+H', 'ArrowUp', 'F1', ' '];
    const game = await prevented(page, gameKeys);
    const left = Object.entries(game).filter(([, wasPrevented]) => wasPrevented !== true).map(([name]) => name);
    check('the game\'s keys, those of its line editor among them, are the game\'s', left.length === 0, left.join(', '));
    await press(page, 'Tab');
    const away = await page.evaluate(() => document.activeElement.id || document.activeElement.localName);
    await page.keyboard.down('Shift');
    await page.keyboard.press('Tab');
    await page.keyboard.up('Shift');
    const back = await page.evaluate(() => document.activeElement.id);
    check('Tab takes the focus out of the game\'s field, Shift+Tab brings it back', away !== 'typed' && back === 'typed', `${away}, ${back}`);
    await page.close();
}
