// The page's service worker: keeps the page and every data file of this build in one cache, so
// that after the first visit the game starts with no network. The cache is named after the
// build; a new build fills its own cache and removes the old ones. The languages' voice packs
// (each with its index) are kept only for the languages the page spoke: when the page asks (it
// has fetched one), and on a new build for those the old build's cache held.
'use strict';
const CACHE = 'zumbalo-@BUILD@';
const FILES = @FILES@;
const LANGUAGE_PACKS = @LANGUAGE_PACKS@;

const fresh = (url) => new Request(url, { cache: 'reload' });

/** The language packs that an older build's cache holds. */
async function packsSpokenBefore() {
  const spoken = new Set();
  for (const key of await caches.keys()) {
    if (!key.startsWith('zumbalo-') || key === CACHE) continue;
    const old = await caches.open(key);
    for (const url of LANGUAGE_PACKS)
      if (await old.match(url)) spoken.add(url);
  }
  return [...spoken];
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    await cache.addAll(FILES.map(fresh));
    await cache.addAll((await packsSpokenBefore()).map(fresh));
    await self.skipWaiting();
  })());
});

self.addEventListener('message', (event) => {
  const url = event.data && event.data.keep;
  if (!LANGUAGE_PACKS.includes(url)) return;
  event.waitUntil(caches.open(CACHE).then(async (cache) => {
    if (!(await cache.match(url))) await cache.add(url);
  }).catch((e) => console.warn('zumbalo: ' + url + ' is not kept offline (' + e + ')')));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('zumbalo-') && k !== CACHE)
                                      .map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page's options are in its query: the cached page answers every one of them.
  event.respondWith(
    caches.open(CACHE)
      .then((cache) => cache.match(request, { ignoreSearch: true }))
      .then((cached) => cached || fetch(request)));
});
