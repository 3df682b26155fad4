// The game's sounds, rendered in the page's audio worklet (audio-worklet.js), and the beep.

const sampleRate = 48000;
// The worklet plays the game's sounds this far behind the moment it hears of them, so that each
// sound is there before its first sample is due, as the native audio sinks do.
const leadSeconds = 0.15;
// More than the game sends while the worklet is being made; should it never be ready, the oldest
// commands give way.
const mostUnsent = 4096;

export class Audio {
    #output = null; // the context and the worklet's node, once the worklet is ready
    #unsent = []; // until then; null once it is known whether there is sound
    #record;
    #reported = null; // resolves the report asked for

    // `record`: the worklet keeps what it rendered, for audioReport.
    constructor(record) {
        this.#record = record;
    }

    // Made right after the start gesture, which is what lets a page sound. The game does not
    // wait for it: what it sends before the worklet's renderer is ready waits, and the renderer
    // places the first run a lead behind the moment it is ready, the melody from its first note.
    async open() {
        try {
            this.#output = await this.#openOutput();
        } catch (error) {
            console.warn('Molventarik plays without sound:', error);
        }
        for (const command of this.#output ? this.#unsent : [])
            this.#output.node.port.postMessage(command);
        this.#unsent = null;
    }

    beginRun() {
        this.#send(['begin']);
    }

    append(startTick, ticks, period) {
        this.#send(['sound', startTick, ticks, period]);
    }

    stop() {
        this.#send(['stop']);
    }

    // In milliseconds; none without sound.
    lead() {
        return this.#output || this.#unsent ? leadSeconds * 1000 : 0;
    }

    beep() {
        if (!this.#output)
            return;
        const { context } = this.#output;
        const tone = new OscillatorNode(context, { type: 'square', frequency: 800 });
        const level = new GainNode(context, { gain: 0.1 });
        tone.connect(level).connect(context.destination);
        tone.start();
        tone.stop(context.currentTime + 0.12);
    }

    // What the worklet rendered (only when recording) and how often a sound came late.
    report() {
        if (!this.#output)
            return Promise.resolve(null);
        return new Promise((resolve) => {
            this.#reported = resolve;
            this.#send(['report']);
        });
    }

    state() {
        return this.#output && { state: this.#output.context.state, time: this.#output.context.currentTime };
    }

    #send(command) {
        if (this.#output) {
            this.#output.node.port.postMessage(command);
        } else if (this.#unsent) {
            if (this.#unsent.length === mostUnsent)
                this.#unsent.shift();
            this.#unsent.push(command);
        }
    }

    async #openOutput() {
        const context = new AudioContext({ sampleRate, latencyHint: 'interactive' });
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
                else if (this.#reported)
                    this.#reported(message.data);
            };
        });
        return node;
    }
}
