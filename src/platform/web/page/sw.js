// SPDX-License-Identifier: Apache-2.0
// The page's service worker: keeps the page and every data file of this build in one cache, so
// that after the first visit the game starts with no network. The cache is named after the
// build; a new build fills its own cache and removes the old ones. The languages' voice packs
// (each with its index) are kept only for the languages the page spoke: as they pass through
// the worker, and on a new build for those the old build's cache held.
//
// Each file comes over the network once. On the first visit the page fetches its data files
// itself before any worker sees its requests, and keeps them in this cache (host.js): the
// worker does not fetch them a second time. A new build's worker fetches them all, as the page
// that runs then is the older build's.
'use strict';
const CACHE = 'zumbalo-@BUILD@';
const FILES = @FILES@;
const LANGUAGE_PACKS = @LANGUAGE_PACKS@;
// The files that the page fetches itself (and keeps when no worker sees its requests).
const PAGE_FETCHES = @PAGE_FETCHES@;

const fresh = (url) => new Request(url, { cache: 'reload' });
const address = (url) => new URL(url, self.location).href;
/** Every file of this build: a request for one that the cache lacks is kept as it passes. */
const BUILD_FILES = new Set(FILES.concat(LANGUAGE_PACKS).map(address));

/** The caches of older builds. */
async function olderCaches() {
  return (await caches.keys()).filter((key) => key.startsWith('zumbalo-') && key !== CACHE);
}

/** The language packs that an older build's cache holds. */
async function packsSpokenBefore() {
  const spoken = new Set();
  for (const key of await olderCaches()) {
    const old = await caches.open(key);
    for (const url of LANGUAGE_PACKS)
      if (await old.match(url)) spoken.add(url);
  }
  return [...spoken];
}

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    const firstVisit = (await olderCaches()).length === 0;
    await cache.addAll(FILES.filter((url) => !(firstVisit && PAGE_FETCHES.includes(url))).map(fresh));
    await cache.addAll((await packsSpokenBefore()).map(fresh));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    olderCaches()
      .then((keys) => Promise.all(keys.map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // The page's options are in its query: the cached page answers every one of them.
  const url = new URL(request.url);
  url.search = '';
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const cached = await cache.match(url.href);
    if (cached) return cached;
    const response = await fetch(request);
    if (response.ok && BUILD_FILES.has(url.href)) {
      event.waitUntil(cache.put(url.href, response.clone()).catch((e) => {
        console.warn('zumbalo: ' + url.pathname + ' is not kept offline (' + e + ')');
      }));
    }
    return response;
  })());
});
