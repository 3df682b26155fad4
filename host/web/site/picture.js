// A picture of the screen as a download: its 640 × 200 pixels in their 16 colours, as a PNG named
// after the local date and time, as the window's F12 names its pictures
// (molventarik-20270101-213000.png). The browser's own encoder writes it, from a canvas of exactly
// the screen's size that holds the frame the game presented last.

import { Frame } from './contract.js';
import { enableWhileShown } from './clipboard.js';

const two = (number) => String(number).padStart(2, '0');

export function pictureName(time = new Date()) {
    const date = `${time.getFullYear()}${two(time.getMonth() + 1)}${two(time.getDate())}`;
    return `molventarik-${date}-${two(time.getHours())}${two(time.getMinutes())}${two(time.getSeconds())}.png`;
}

// `frame`: the ImageData of the screen, Frame.width × Frame.height.
export function pictureOf(frame) {
    const canvas = document.createElement('canvas');
    canvas.width = Frame.width;
    canvas.height = Frame.height;
    canvas.getContext('2d').putImageData(frame, 0, 0);
    return new Promise((resolve, reject) => canvas.toBlob((blob) => (blob ? resolve(blob) : reject(new Error('no picture'))), 'image/png'));
}

function download(blob, name) {
    const link = document.createElement('a');
    link.href = URL.createObjectURL(blob);
    link.download = name;
    link.hidden = true;
    document.body.append(link);
    link.click();
    link.remove();
    // Firefox reads the picture after the click has returned.
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
}

// `screen`: the page's Screen (screen.js), `canvas`: its canvas, shown while the game has a screen.
export function listenToPictureButton(button, screen, canvas) {
    enableWhileShown(button, canvas);
    button.addEventListener('click', async (event) => {
        event.currentTarget.blur();
        const frame = screen.lastFrame;
        if (!frame)
            return;
        const name = pictureName();
        try {
            download(await pictureOf(frame), name);
        } catch (error) {
            console.warn(`Molventarik: the picture of the screen could not be made: ${error}`);
        }
    });
}
