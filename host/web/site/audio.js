// The game's sounds, rendered in the page's audio worklet (audio-worklet.js), and the beep. The
// audio output is stopped after a second of silence, so that a page waiting for a key costs no
// more than a blank one, and started again by the next sound; the sound switch can turn it off.

const sampleRate = 48000;
// The audio output's buffer, in seconds. A browser's default ('interactive', about 10 ms, and
// 'playback' is only twice that in Chromium) runs dry inside a note when every core is busy; this
// rides that out, at a delay no player of this game hears, since no sound answers a key.
// Firefox keeps its own buffer whatever the page asks.
const latencySeconds = 0.05;
// The worklet plays the game's sounds this far behind the moment it hears of them, so that each
// sound is there before its first sample is due, as the native audio sinks do: well above the
// output's buffer, which the worklet fills a whole buffer at a time, with room for the page's
// thread waking up late. An output started again for a sound plays silence for that long first,
// so nothing of the sound is lost while it starts.
const leadSeconds = 0.15;
// After the beep, the output runs on this long before it is stopped, as after the game's sounds.
const quietBeforeStopping = 1000;
// More than the game sends while the worklet is being made; should it never be ready, the oldest
// commands give way.
const mostUnsent = 4096;

export class Audio {
    #context = null; // made in the start gesture, where it must be
    #output = null; // the context and the worklet's node, once the worklet is ready
    #unsent = []; // until then; null once it is known whether there is sound
    #record;
    #reported = null; // resolves the report asked for
    #sent = 0; // commands posted to the worklet
    #stopped = false; // the output, by this page, for silence
    #beepQuietAt = 0; // on the page's clock
    #switchedOn = true;
    #betweenRuns = false; // since the sound was switched on, until the next run begins

    // `record`: the worklet keeps what it rendered, for audioReport.
    constructor(record) {
        this.#record = record;
    }

    // The audio context, made and started inside the start touch's own handler: iOS starts Web
    // Audio only there, not after a wait, as other browsers do.
    unlock() {
        try {
            this.#context = new AudioContext({ sampleRate, latencyHint: latencySeconds });
            this.#context.resume().catch(() => {});
        } catch (error) {
            console.warn('Molventarik plays without sound:', error);
        }
    }

    // The worklet, made right after the start gesture. The game does not wait for it: what it
    // sends before the worklet's renderer is ready waits, and the renderer places the first run a
    // lead behind the moment it is ready, the melody from its first note.
    async open() {
        try {
            this.#output = await this.#openOutput();
        } catch (error) {
            console.warn('Molventarik plays without sound:', error);
        }
        for (const command of this.#output ? this.#unsent : [])
            this.#post(command);
        this.#unsent = null;
    }

    beginRun() {
        this.#betweenRuns = false;
        this.#send(['begin']);
    }

    append(startTick, ticks, period) {
        if (!this.#betweenRuns)
            this.#send(['sound', startTick, ticks, period]);
    }

    stop() {
        this.#send(['stop']);
    }

    // Switched off, nothing reaches the worklet, and what it still has is dropped; switched on,
    // the game is heard again from its next run, since a run heard from its middle would begin
    // late. The game's timing stays the same either way.
    switchSound(on) {
        if (on === this.#switchedOn)
            return;
        if (!on)
            this.#send(['stop']);
        this.#switchedOn = on;
        this.#betweenRuns = on;
    }

    get soundSwitchedOn() {
        return this.#switchedOn;
    }

    // In milliseconds; none without sound.
    lead() {
        return this.#output || this.#unsent ? leadSeconds * 1000 : 0;
    }

    beep() {
        if (!this.#output || !this.#switchedOn)
            return;
        const { context } = this.#output;
        this.#start();
        const tone = new OscillatorNode(context, { type: 'square', frequency: 800 });
        const level = new GainNode(context, { gain: 0.1 });
        tone.connect(level).connect(context.destination);
        tone.start();
        tone.stop(context.currentTime + 0.12);
        this.#beepQuietAt = performance.now() + 120 + quietBeforeStopping;
    }

    // What the worklet rendered (only when recording) and how often a sound came late.
    report() {
        if (!this.#output)
            return Promise.resolve(null);
        return new Promise((resolve) => {
            this.#reported = resolve;
            this.#post(['report']);
        });
    }

    state() {
        return this.#output && { state: this.#output.context.state, time: this.#output.context.currentTime,
            baseLatency: this.#output.context.baseLatency, outputLatency: this.#output.context.outputLatency };
    }

    #send(command) {
        if (!this.#switchedOn)
            return;
        if (this.#output) {
            if (command[0] !== 'stop')
                this.#start();
            this.#post(command);
        } else if (this.#unsent) {
            if (this.#unsent.length === mostUnsent)
                this.#unsent.shift();
            this.#unsent.push(command);
        }
    }

    #post(command) {
        this.#sent += 1;
        this.#output.node.port.postMessage(command);
    }

    // The worklet counts the commands it was sent, and its position stands still while the
    // output is stopped: a run it hears of then begins the lead after the output starts again.
    #start() {
        if (!this.#stopped)
            return;
        this.#stopped = false;
        this.#output.context.resume().catch(() => {});
        // Asked again, the worklet says so once it is idle once more.
        this.#post(['idle?']);
    }

    // The worklet has been idle since the `received`th command: unless one was sent since, or the
    // beep still sounds, nothing is playing.
    #idle(received) {
        if (!this.#output || received !== this.#sent || this.#stopped)
            return;
        const wait = this.#beepQuietAt - performance.now();
        if (wait > 0) {
            setTimeout(() => this.#post(['idle?']), wait);
            return;
        }
        this.#stopped = true;
        this.#output.context.suspend().catch(() => {});
    }

    async #openOutput() {
        const context = this.#context ?? new AudioContext({ sampleRate, latencyHint: latencySeconds });
        try {
            return { context, node: await this.#openWorklet(context) };
        } catch (error) {
            context.close().catch(() => {});
            throw error;
        }
    }

    async #openWorklet(context) {
        context.resume().catch(() => {});
        const [renderer] = await Promise.all([
            fetch('audio.wasm').then((response) => response.arrayBuffer()),
            context.audioWorklet.addModule('audio-worklet.js'),
        ]);
        const node = new AudioWorkletNode(context, 'molventarik-voice', {
            numberOfInputs: 0,
            outputChannelCount: [1],
            processorOptions: { renderer, lead: Math.round(context.sampleRate * leadSeconds), record: this.#record },
        });
        node.connect(context.destination);
        await new Promise((resolve, reject) => {
            node.port.onmessage = (message) => {
                if (message.data.ready)
                    resolve();
                else if (message.data.failed)
                    reject(new Error(message.data.failed));
                else if ('idle' in message.data)
                    this.#idle(message.data.idle);
                else if (this.#reported)
                    this.#reported(message.data);
            };
        });
        return node;
    }
}
