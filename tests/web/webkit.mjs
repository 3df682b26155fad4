// WebKit for the page's tests: Debian's WebKitGTK MiniBrowser under Xvfb, driven through
// WebKitWebDriver by plain WebDriver requests, behind the few calls of puppeteer's browser and
// page that the plays make. One window, so one page at a time, as the plays open them.

import { spawn } from 'node:child_process';
import fs from 'node:fs';
import net from 'node:net';
import path from 'node:path';

export const driverPath = '/usr/bin/WebKitWebDriver';
const miniBrowser = '/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser';
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// WebDriver's codes for the keys that have names.
const namedKeys = {
    Backspace: '\uE003', Enter: '\uE007', Shift: '\uE008', Control: '\uE009', Alt: '\uE00A', Pause: '\uE00B',
    Escape: '\uE00C', F8: '\uE038', F11: '\uE03B',
};
const keyValue = (key) => namedKeys[key] ?? key;

// The driver, the browser and the X server it shows its window on.
export function installed() {
    return [driverPath, miniBrowser, '/usr/bin/Xvfb'].every((file) => fs.existsSync(file));
}

// Resolves with the display number Xvfb writes once it is ready.
function startXvfb() {
    const xvfb = spawn('Xvfb', ['-displayfd', '3', '-screen', '0', '1280x1024x24', '-nolisten', 'tcp'],
        { stdio: ['ignore', 'ignore', 'ignore', 'pipe'] });
    return new Promise((resolve, reject) => {
        let said = '';
        xvfb.stdio[3].on('data', (data) => {
            said += data;
            if (said.endsWith('\n'))
                resolve({ xvfb, display: `:${said.trim()}` });
        });
        xvfb.on('exit', () => reject(new Error('Xvfb did not start')));
    });
}

// A port that was free a moment ago: the driver takes no port of its own choosing.
function freePort() {
    return new Promise((resolve) => {
        const server = net.createServer().listen(0, '127.0.0.1', () => {
            const { port } = server.address();
            server.close(() => resolve(port));
        });
    });
}

async function startDriver(environment) {
    const port = await freePort();
    const address = `http://127.0.0.1:${port}`;
    const driver = spawn(driverPath, [`--port=${port}`], { stdio: 'ignore', env: environment });
    for (let tries = 0; tries < 100 && driver.exitCode === null; ++tries) {
        if (await fetch(`${address}/status`).then((response) => response.ok, () => false))
            return { driver, address };
        await sleep(100);
    }
    driver.kill();
    throw new Error('WebKitWebDriver did not start');
}

async function request(address, method, route, body) {
    const response = await fetch(`${address}${route}`, {
        method, headers: { 'Content-Type': 'application/json' }, body: body === undefined ? undefined : JSON.stringify(body),
    });
    const { value } = await response.json();
    if (value && value.error)
        throw new Error(`WebDriver ${route}: ${value.error}: ${value.message}`);
    return value;
}

// `environment`: the browser's, which names the sound server; `profile`: an empty folder for
// what WebKit and GStreamer keep (their caches, the site's storage), removed at the end.
export async function launchWebKit(environment, profile) {
    const { xvfb, display } = await startXvfb();
    try {
        const { driver, address } = await startDriver({ ...environment, DISPLAY: display, HOME: profile,
            XDG_CACHE_HOME: path.join(profile, 'cache'), XDG_CONFIG_HOME: path.join(profile, 'config'),
            XDG_DATA_HOME: path.join(profile, 'data') });
        const session = await request(address, 'POST', '/session', { capabilities: { alwaysMatch: {
            'webkitgtk:browserOptions': { binary: miniBrowser, args: ['--automation'] },
        } } });
        return new WebKitBrowser({ xvfb, driver, address: `${address}/session/${session.sessionId}`, session, profile });
    } catch (error) {
        xvfb.kill();
        throw error;
    }
}

class WebKitBrowser {
    #xvfb;
    #driver;
    #session;
    #page;
    #profile;

    constructor({ xvfb, driver, address, session, profile }) {
        this.#xvfb = xvfb;
        this.#profile = profile;
        this.#driver = driver;
        this.#session = session;
        this.#page = new WebKitPage((method, route, body) => request(address, method, route, body));
    }

    process() {
        return this.#driver;
    }

    async version() {
        return `WebKitGTK ${this.#session.capabilities.browserVersion}`;
    }

    async newPage() {
        await this.#page.goto('about:blank');
        return this.#page;
    }

    async close() {
        await this.#page.send('DELETE', '').catch(() => {});
        this.#driver.kill();
        await new Promise((resolve) => {
            if (this.#driver.exitCode !== null)
                return resolve();
            this.#driver.on('exit', resolve);
            setTimeout(resolve, 5000);
        });
        this.#xvfb.kill();
        fs.rmSync(this.#profile, { recursive: true, force: true });
    }
}

class WebKitPage {
    #newDocument = []; // the scripts run on each page loaded

    constructor(send) {
        this.send = send;
        this.keyboard = {
            press: (key) => this.#keys([['keyDown', key], ['keyUp', key]]),
            down: (key) => this.#keys([['keyDown', key]]),
            up: (key) => this.#keys([['keyUp', key]]),
            type: (text) => this.#keys([...text].flatMap((character) => [['keyDown', character], ['keyUp', character]])),
        };
    }

    on() {
        // The page's errors show in what it reports (window.molventarik.errors).
    }

    // Only the size of a device's screen: MiniBrowser's pointer can hover whatever its window.
    async emulate(device) {
        await this.send('POST', '/window/rect', { width: device.viewport.width, height: device.viewport.height });
    }

    tap(selector) {
        return this.click(selector);
    }

    // WebDriver cannot run a script before the page's own: each is run once the page has loaded,
    // which is before anything of the game has run (noon.mjs's clock is read when a round begins).
    async evaluateOnNewDocument(script) {
        this.#newDocument.push(script);
    }

    async goto(url) {
        await this.send('POST', '/url', { url });
        await this.#loaded();
    }

    async reload() {
        await this.send('POST', '/refresh', {});
        await this.#loaded();
    }

    // WebKitWebDriver now and then answers a navigation before the page has run its scripts.
    async #loaded() {
        for (let tries = 0; tries < 100 && await this.evaluate(() => document.readyState) !== 'complete'; ++tries)
            await sleep(100);
        for (const script of this.#newDocument)
            await this.evaluate(script);
    }

    async evaluate(script, ...args) {
        const outcome = await this.send('POST', '/execute/async', {
            script: `const done = arguments[arguments.length - 1];
                Promise.resolve().then(() => (${script}).apply(null, Array.prototype.slice.call(arguments, 0, -1)))
                    .then((value) => done({ value }), (error) => done({ thrown: String(error) + ' ' + (error && error.stack) }));`,
            args,
        });
        if (outcome.thrown)
            throw new Error(`in the page: ${outcome.thrown}`);
        return outcome.value ?? undefined;
    }

    async title() {
        return this.send('GET', '/title');
    }

    async click(selector) {
        const element = await this.send('POST', '/element', { using: 'css selector', value: selector });
        await this.send('POST', `/element/${Object.values(element)[0]}/click`, {});
    }

    async screenshot({ path: file }) {
        fs.mkdirSync(path.dirname(file), { recursive: true });
        fs.writeFileSync(file, Buffer.from(await this.send('GET', '/screenshot'), 'base64'));
    }

    async close() {
        await this.goto('about:blank');
        await this.send('POST', '/window/rect', { width: 1280, height: 900 });
    }

    async #keys(steps) {
        await this.send('POST', '/actions', { actions: [{ type: 'key', id: 'keyboard',
            actions: steps.map(([type, key]) => ({ type, value: keyValue(key) })) }] });
        await sleep(10);
    }
}
