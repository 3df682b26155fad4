// The voice: the game's sounds rendered by the console's own square-wave renderer (audio.wasm),
// a fixed lead behind the moment each run is heard of, on the audio thread.

class Voice extends AudioWorkletProcessor {
    constructor(options) {
        super();
        const { renderer, lead, record } = options.processorOptions;
        this.pending = [];
        this.recorded = record ? [] : null;
        this.port.onmessage = (message) => {
            if (this.pending)
                this.pending.push(message.data);
            else
                this.command(message.data);
        };
        const quiet = { fd_write: () => 0, fd_close: () => 0, fd_seek: () => 70 };
        WebAssembly.instantiate(renderer, {
            wasi_snapshot_preview1: new Proxy(quiet, { get: (known, name) => known[name] || (() => 52) }),
        }).then(({ instance }) => {
            this.renderer = instance.exports;
            this.renderer._initialize();
            this.renderer.open(sampleRate, lead);
            for (const command of this.pending)
                this.command(command);
            this.pending = null;
            this.port.postMessage({ ready: true });
        });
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
