// The C library's few calls to the system, for both WebAssembly modules: nothing to read, the
// standard streams handed to `write` as bytes, every other call refused.

const notSeekable = 70; // ESPIPE
const notSupported = 52; // ENOSYS

// `memory` gives the instance's memory once it exists; `exit` does not return.
export function systemImports(memory, { write = () => {}, exit }) {
    const calls = {
        fd_write(fd, iovs, count, written) {
            const view = new DataView(memory().buffer);
            const pieces = [];
            let total = 0;
            for (let i = 0; i < count; ++i) {
                const base = view.getUint32(iovs + i * 8, true);
                const length = view.getUint32(iovs + i * 8 + 4, true);
                pieces.push(new Uint8Array(memory().buffer, base, length));
                total += length;
            }
            view.setUint32(written, total, true);
            write(fd, pieces);
            return 0;
        },
        fd_close: () => 0,
        fd_seek: () => notSeekable,
        proc_exit: exit,
    };
    return new Proxy(calls, { get: (known, name) => known[name] || (() => notSupported) });
}
