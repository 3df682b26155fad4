// The voice: the game's sounds rendered by the console's own square-wave renderer (audio.wasm),
// a fixed lead behind the moment each run is heard of, on the audio thread.

import { systemImports } from './wasi.js';

// More than the page sends while the renderer is being made; the oldest give way.
const mostPending = 4096;

class Voice extends AudioWorkletProcessor {
    constructor(options) {
        super();
        const { renderer, lead, record } = options.processorOptions;
        this.renderer = null;
        this.pending = []; // until the renderer is made; null after
        this.recorded = record ? [] : null;
        this.port.onmessage = (message) => this.receive(message.data);
        this.open(renderer, lead).catch((error) => {
            this.pending = null;
            this.port.postMessage({ failed: `the sound renderer did not start: ${error}` });
        });
    }

    async open(renderer, lead) {
        let memory = null;
        const { instance } = await WebAssembly.instantiate(renderer, {
            wasi_snapshot_preview1: systemImports(() => memory, {
                exit: (status) => {
                    throw new Error(`the sound renderer ended with status ${status}`);
                },
            }),
        });
        memory = instance.exports.memory;
        instance.exports._initialize();
        instance.exports.open(sampleRate, lead);
        this.renderer = instance.exports;
        for (const command of this.pending)
            this.command(command);
        this.pending = null;
        this.port.postMessage({ ready: true });
    }

    receive(command) {
        if (this.renderer) {
            this.command(command);
        } else if (this.pending) {
            if (this.pending.length === mostPending)
                this.pending.shift();
            this.pending.push(command);
        }
    }

    command([kind, ...values]) {
        switch (kind) {
        case 'begin':
            this.renderer.begin_run();
            break;
        case 'sound':
            this.renderer.append(...values);
            break;
        case 'stop':
            this.renderer.stop();
            break;
        case 'report':
            this.port.postMessage({
                underruns: this.renderer.underruns(),
                sampleRate,
                samples: this.recorded ? Int16Array.from(this.recorded.flatMap((block) => [...block])) : null,
            });
            break;
        }
    }

    process(inputs, outputs) {
        const out = outputs[0][0];
        if (!this.renderer)
            return true;
        const address = this.renderer.fill(out.length);
        const samples = new Int16Array(this.renderer.memory.buffer, address, out.length);
        for (let i = 0; i < out.length; ++i)
            out[i] = samples[i] / 32768;
        if (this.recorded)
            this.recorded.push(samples.slice());
        return true;
    }
}

registerProcessor('molventarik-voice', Voice);
