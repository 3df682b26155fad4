// The game's 640 × 200 image on the page's canvas, and full screen.

import { Frame } from './contract.js';

export class Screen {
    #canvas;
    #source = document.createElement('canvas'); // the image as the game drew it
    #hasFrame = false;
    #drawn = null; // told of the next frame
    presents = 0;
    frames = 0;
    firstFrameAt = null;
    lastFrameAt = null;
    lastFrame = null; // the ImageData the game presented last

    constructor(canvas) {
        this.#canvas = canvas;
        this.#source.width = Frame.width;
        this.#source.height = Frame.height;
        new ResizeObserver(() => this.#layOut()).observe(canvas.parentElement);
    }

    show() {
        this.#canvas.hidden = false;
        this.#layOut();
    }

    hide() {
        this.#canvas.hidden = true;
        this.#hasFrame = false;
    }

    // `pixels`: the frame's bytes, red, green, blue and 255 for each pixel, row by row.
    present(pixels) {
        this.lastFrame = new ImageData(pixels.slice(), Frame.width, Frame.height);
        this.#source.getContext('2d').putImageData(this.lastFrame, 0, 0);
        this.#hasFrame = true;
        this.presents += 1;
        this.#redraw();
        const drawn = this.#drawn;
        this.#drawn = null;
        if (drawn)
            drawn();
    }

    nextFrame() {
        return new Promise((resolve) => {
            this.#drawn = resolve;
        });
    }

    // The largest 4:3 area that fits, centred; the canvas holds each pixel as a block of whole
    // device pixels at least as large as the area, and the browser scales that smoothly down to
    // it: crisp at any size, as in the window.
    #layOut() {
        const canvas = this.#canvas;
        const stage = canvas.parentElement.getBoundingClientRect();
        let width = stage.width;
        let height = width * 3 / 4;
        if (height > stage.height) {
            height = stage.height;
            width = height * 4 / 3;
        }
        canvas.style.width = `${width}px`;
        canvas.style.height = `${height}px`;
        canvas.style.left = `${(stage.width - width) / 2}px`;
        canvas.style.top = `${(stage.height - height) / 2}px`;
        const ratio = window.devicePixelRatio || 1;
        const columns = Math.max(1, Math.ceil(width * ratio / Frame.width));
        const rows = Math.max(1, Math.ceil(height * ratio / Frame.height));
        if (canvas.width !== columns * Frame.width || canvas.height !== rows * Frame.height) {
            canvas.width = columns * Frame.width;
            canvas.height = rows * Frame.height;
            this.#redraw();
        }
    }

    #redraw() {
        if (!this.#hasFrame)
            return;
        const context = this.#canvas.getContext('2d');
        context.imageSmoothingEnabled = false;
        context.drawImage(this.#source, 0, 0, this.#canvas.width, this.#canvas.height);
        this.frames += 1;
        this.lastFrameAt = performance.now();
        if (this.firstFrameAt === null)
            this.firstFrameAt = this.lastFrameAt;
    }
}

export function toggleFullscreen() {
    if (document.fullscreenElement) {
        document.exitFullscreen().catch(() => {});
        return;
    }
    document.documentElement.requestFullscreen().then(() => {
        // In full screen the browser can let the page have Ctrl+W and the other keys it keeps.
        if (navigator.keyboard && navigator.keyboard.lock)
            navigator.keyboard.lock().catch(() => {});
    }).catch(() => {});
}

// A frame that does not allow full screen gets no button for it, which would do nothing.
export function listenToFullscreenButton(button) {
    button.hidden = document.fullscreenEnabled === false;
    button.addEventListener('click', (event) => {
        event.currentTarget.blur();
        toggleFullscreen();
    });
}
