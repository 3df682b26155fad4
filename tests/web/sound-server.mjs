// A sound server of its own for a browser to play into, and what its recording holds: a
// PulseAudio server on a null sink at 48 kHz (its own runtime folder, no session bus), its
// monitor recorded by parec, and the game's runs found in that recording and compared with the
// samples the native renderer makes. Used by the page's tests and by the web benchmark.

import { spawn, spawnSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

export const serverRate = 48000;

function installed(program) {
    return spawnSync('sh', ['-c', `command -v ${program}`]).status === 0;
}

export class SoundServer {
    #server;
    #folder;
    #silence = null;
    #recorder = null;
    #recorded = [];

    // Null when pulseaudio is not installed or does not start.
    static async start() {
        if (!installed('pulseaudio'))
            return null;
        const folder = fs.mkdtempSync(path.join(os.tmpdir(), 'molventarik-pulse-'));
        const socket = path.join(folder, 'native');
        // The server's own rate for the clients that ask what it plays at (Chromium does), so
        // that nothing is resampled on the way to the sink.
        fs.mkdirSync(path.join(folder, '.config', 'pulse'), { recursive: true });
        fs.writeFileSync(path.join(folder, '.config', 'pulse', 'daemon.conf'),
            `default-sample-rate = ${serverRate}\ndefault-sample-channels = 1\n`);
        const environment = { ...process.env, HOME: folder, XDG_RUNTIME_DIR: folder, PULSE_RUNTIME_PATH: folder,
            PULSE_STATE_PATH: folder };
        delete environment.DBUS_SESSION_BUS_ADDRESS;
        delete environment.DISPLAY;
        delete environment.PULSE_SERVER;
        const server = spawn('pulseaudio', ['-n', '--daemonize=no', '--exit-idle-time=-1', '--use-pid-file=no',
            '--disable-shm=yes', '-L', `module-native-protocol-unix socket=${socket} auth-anonymous=1`,
            '-L', `module-null-sink sink_name=nowhere rate=${serverRate} channels=1 format=s16le`],
        { stdio: 'ignore', env: environment });
        for (let tries = 0; tries < 100 && !fs.existsSync(socket); ++tries)
            await sleep(50);
        if (!fs.existsSync(socket)) {
            server.kill();
            return null;
        }
        return new SoundServer(server, folder, `unix:${socket}`);
    }

    constructor(server, folder, address) {
        this.#server = server;
        this.#folder = folder;
        this.address = address;
    }

    // The environment a client plays into this server with. A client makes itself a cookie in
    // its home folder's settings: here the server's folder, which goes with the server.
    get environment() {
        return { ...process.env, PULSE_SERVER: this.address, HOME: this.#folder,
            XDG_CONFIG_HOME: path.join(this.#folder, '.config') };
    }

    // A client that plays silence at a low latency keeps the null sink running the way a
    // desktop's sink runs while something plays: left to itself, it renders far ahead of a
    // stream that has just arrived.
    keepSinkRunning() {
        this.#silence = spawn('pacat', ['--playback', '--raw', '--format=s16le', `--rate=${serverRate}`, '--channels=1',
            '--latency-msec=10', '/dev/zero'], { stdio: 'ignore', env: this.environment });
    }

    // Records the sink's monitor until `stopRecording`; resolves once the first samples are in,
    // since a source that has just started hands its first samples over late.
    startRecording() {
        if (!installed('parec'))
            return Promise.resolve(false);
        this.#recorded = [];
        this.#recorder = spawn('parec', ['--device=nowhere.monitor', '--format=s16le', `--rate=${serverRate}`,
            '--channels=1', '--raw', '--latency-msec=5'], { stdio: ['ignore', 'pipe', 'ignore'], env: this.environment });
        return new Promise((resolve) => {
            this.#recorder.stdout.on('data', (data) => {
                if (!this.#recorded.length)
                    resolve(true);
                this.#recorded.push(data);
            });
            this.#recorder.on('exit', () => resolve(false));
        });
    }

    // How many of the samples recorded so far are not silent.
    soundingSamples() {
        const bytes = Buffer.concat(this.#recorded);
        const samples = new Int16Array(bytes.buffer, bytes.byteOffset, Math.floor(bytes.length / 2));
        return samples.reduce((count, sample) => count + (sample !== 0 ? 1 : 0), 0);
    }

    async stopRecording() {
        const recorder = this.#recorder;
        this.#recorder = null;
        if (!recorder)
            return new Int16Array(0);
        await new Promise((resolve) => {
            recorder.stdout.on('end', resolve);
            recorder.kill();
        });
        const bytes = Buffer.concat(this.#recorded);
        return new Int16Array(bytes.buffer, bytes.byteOffset, Math.floor(bytes.length / 2));
    }

    // All of the server's threads real-time, as a desktop's sound server may have them: what is
    // left is the browser's part. False where that is not allowed.
    makeRealTime() {
        let made = true;
        for (const task of fs.readdirSync(`/proc/${this.#server.pid}/task`))
            made = spawnSync('chrt', ['-r', '-p', '5', task]).status === 0 && made;
        return made;
    }

    stop() {
        this.#recorder?.kill();
        this.#silence?.kill();
        this.#server.kill();
        fs.rmSync(this.#folder, { recursive: true, force: true });
    }
}

// Where stretches of zero samples begin: a square wave's samples are never zero, so each one
// inside a sound is a place where the server ran out of samples and played silence.
function silences(samples, from, to) {
    const starts = [];
    for (let n = from; n < to; ++n) {
        if (samples[n] === 0 && (n === from || samples[n - 1] !== 0))
            starts.push(n - from);
    }
    return starts;
}

// The runs `expected` (in their order) as the recording holds them, each from the first sound
// after the one before: for each, whether it was found, its dropouts (silences inside it that
// the renderer does not make, each one shifting what follows it later, so that the run also
// ends later) and where they begin in it, how much longer or shorter it came out, and its samples more than `tolerance`
// from the renderer's (a server converts the browser's floating-point samples back to integers).
export function findRuns(recorded, expected, tolerance = 2) {
    const runs = [];
    let position = 0;
    for (const samples of expected) {
        let start = position;
        while (start < recorded.length && recorded[start] === 0)
            ++start;
        if (start + samples.length > recorded.length) {
            runs.push({ found: false });
            break;
        }
        let end = start + samples.length;
        while (end + 1 < recorded.length && (recorded[end] !== 0 || recorded[end + 1] !== 0))
            ++end;
        let differing = 0;
        for (let i = 0; i < samples.length; ++i) {
            if (Math.abs(recorded[start + i] - samples[i]) > tolerance)
                ++differing;
        }
        const heard = silences(recorded, start, end);
        const made = silences(samples, 0, samples.length);
        runs.push({ found: true, start, dropouts: Math.max(0, heard.length - made.length),
            silencesAt: heard.filter((at) => !made.includes(at)), lengthError: end - start - samples.length, differing });
        position = end;
    }
    return runs;
}

// Firefox's audio threads ask RealtimeKit, over the system's message bus, for real-time priority,
// as a desktop gives it; where there is neither (a headless machine, a container), they run as
// any thread does and a busy machine keeps them waiting. This gives them what RealtimeKit would.
// Chromium, allowed to, takes real-time priority for its audio threads itself. True when some
// thread was made real-time.
const audioThreads = /^(AudioIP.*allback|GraphRunner)/;
export function makeAudioThreadsRealTime(pid) {
    let made = false;
    const visit = (process) => {
        let tasks = [];
        try {
            tasks = fs.readdirSync(`/proc/${process}/task`);
        } catch {
            return;
        }
        for (const task of tasks) {
            try {
                const name = fs.readFileSync(`/proc/${process}/task/${task}/comm`, 'utf8').trim();
                if (audioThreads.test(name))
                    made = spawnSync('chrt', ['-r', '-p', '5', task]).status === 0 || made;
                for (const child of fs.readFileSync(`/proc/${process}/task/${task}/children`, 'utf8').trim().split(/\s+/).filter(Boolean))
                    visit(child);
            } catch {
                // gone meanwhile
            }
        }
    };
    visit(pid);
    return made;
}
