// Offline play: every file of the site is kept when the page is first loaded. The network comes
// first, so a new version is picked up as soon as it is published; without a network, the kept
// files serve.

const cacheName = 'molventarik';
// The build writes in the site's files (host/web/CMakeLists.txt). Of the game's two builds only
// the one this browser plays is kept, chosen as the page chooses it (index.html).
const jspi = typeof WebAssembly === 'object' && typeof WebAssembly.Suspending === 'function'
    && typeof WebAssembly.promising === 'function';
const files = [@offline_files@].filter((file) => file !== (jspi ? 'game-asyncify.wasm' : 'game.wasm'));

self.addEventListener('install', (event) => {
    event.waitUntil(caches.open(cacheName).then((cache) => cache.addAll(files)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
    event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
    if (event.request.method !== 'GET')
        return;
    event.respondWith(fetch(event.request).then((response) => {
        if (response.ok) {
            const copy = response.clone();
            caches.open(cacheName).then((cache) => cache.put(event.request, copy));
        }
        return response;
    }).catch(() => caches.match(event.request, { ignoreSearch: true })));
});
