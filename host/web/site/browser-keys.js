// The keys the page leaves to the browser, though the game could read them: reloading, the
// address bar, finding, zooming, going back and forward, printing, saving, bookmarking, the
// developer tools, the tabs, and moving the focus on with Tab, so that the keyboard alone can
// always leave the game, out of a frame too. The key help (index.html) names what stands in for
// the few that the line editor knows.

// Each as "Ctrl+Alt+Shift+KEY" in that order, a letter in capitals.
const browserKeys = new Set([
    'F5', 'Shift+F5', 'Ctrl+F5', 'Ctrl+R', 'Ctrl+Shift+R',
    'Ctrl+L', 'Alt+D', 'F6', 'Shift+F6',
    'Ctrl+F', 'F3', 'Shift+F3', 'Ctrl+G', 'Ctrl+Shift+G',
    'Alt+ArrowLeft', 'Alt+ArrowRight', 'Alt+Home', 'BrowserBack', 'BrowserForward',
    'Ctrl+P', 'Ctrl+S', 'Ctrl+D',
    'F12', 'Ctrl+Shift+I', 'Ctrl+Shift+J', 'Ctrl+Shift+C', 'Ctrl+Shift+K',
    'Tab', 'Shift+Tab', 'Ctrl+Tab', 'Ctrl+Shift+Tab', 'Ctrl+PageUp', 'Ctrl+PageDown',
]);

// Ctrl with the keys that zoom, on any layout and on the number pad: +, =, -, _ and 0.
const zoomKeys = new Set(['+', '=', '-', '_', '0']);

export function keyName(event) {
    const key = [...event.key].length === 1 ? event.key.toUpperCase() : event.key;
    return `${event.ctrlKey ? 'Ctrl+' : ''}${event.altKey ? 'Alt+' : ''}${event.shiftKey ? 'Shift+' : ''}${key}`;
}

// Whether the browser, not the game, has this keydown. The Command key's combinations are all
// the browser's and the system's.
export function belongsToBrowser(event) {
    if (event.metaKey)
        return true;
    if (event.ctrlKey && !event.altKey && zoomKeys.has(event.key))
        return true;
    return browserKeys.has(keyName(event));
}
