// SPDX-License-Identifier: Apache-2.0
// The page's budgets in headless Chromium (scripts/bench runs it; one JSON line per figure):
//
//   NODE_PATH=/usr/share/nodejs node bench/web/page_bench.mjs [--quick] [MINUTES_FILE]
//
// - "web_size": the bytes a browser downloads apart from the data files (the game, its scripts
//   and the page), as they are and gzip-compressed as a static server sends them, of the page a
//   school is served (build/web);
// - "web_startup": a cold load of that page (a new origin: no cache, no service worker) from the
//   local server to the game's first frame (its splash), in ms, several times;
// - "wholeframe": the scripted minutes of MINUTES_FILE (default bench/scripts/host-minutes.txt,
//   the ones the desktop game plays with --bench-frames) played in the tests' page (build/web-
//   test, which finds the design points and names the screen): frames of 1/60 s from launch,
//   taps at design points, and each timed window's whole-frame time (the game's frame, its
//   drawing and the GPU finishing it) at p50 and p99.
import { readFileSync, readdirSync, statSync } from 'node:fs';
import { join } from 'node:path';
import { gzipSync } from 'node:zlib';
import { launch, repo, serve, servedPage, testPage } from '../../tests/web/browser.mjs';

const args = process.argv.slice(2);
const quick = args.includes('--quick');
const minutesFile = args.find((a) => !a.startsWith('--')) || join(repo, 'bench/scripts/host-minutes.txt');
const emit = (row) => console.log(JSON.stringify(row));

function size() {
  let raw = 0;
  let gzip = 0;
  const files = [];
  const list = JSON.parse(readFileSync(join(servedPage, 'files.json'), 'utf8'));
  const dataPacks = new Set([list.pack, ...Object.values(list.languages || {}).flatMap((l) => [l.pack, l.index])]);
  for (const name of readdirSync(servedPage)) {
    const full = join(servedPage, name);
    if (dataPacks.has(name) || !statSync(full).isFile()) continue;
    const bytes = readFileSync(full);
    raw += bytes.length;
    // Level 6: what nginx's and Apache's gzip give when asked to compress.
    gzip += gzipSync(bytes, { level: 6 }).length;
    files.push(name);
  }
  emit({ kind: 'web_size', raw_bytes: raw, gzip_bytes: gzip, files });
}

/** FRAME EVENT [X Y | NAME] lines: "tap X Y", "mark NAME" (a timed window starts), "end". */
function readMinutes(file) {
  const events = new Map();
  let last = 0;
  for (const [i, text] of readFileSync(file, 'utf8').split('\n').entries()) {
    const line = text.replace(/#.*/, '').trim();
    if (!line) continue;
    const [frame, what, a, b] = line.split(/\s+/);
    const f = Number(frame);
    if (!Number.isInteger(f) || !['tap', 'mark', 'end'].includes(what))
      throw new Error(`${file} line ${i + 1}: '${text}'`);
    if (!events.has(f)) events.set(f, []);
    events.get(f).push(what === 'tap' ? { what, x: Number(a), y: Number(b) } : { what, name: a });
    last = Math.max(last, f);
  }
  return { events, last };
}

const percentile = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.floor(p * sorted.length))];

async function startup(browser, runs) {
  const ms = [];
  for (let i = 0; i < runs; i++) {
    const server = await serve(servedPage);
    try {
      const page = await browser.newPage(1024, 768);
      await page.useHostHooks();
      await page.goto(`${server.url}index.html`);
      ms.push(await page.waitFor('window.zumbaloTest && zumbaloTest.firstFrame()', 20000, 'the first frame'));
      await page.send('Page.close');
    } finally {
      await server.stop();
    }
  }
  emit({ kind: 'web_startup', ms: ms.map((v) => Math.round(v)).sort((a, b) => a - b) });
}

async function frames(browser) {
  const { events, last } = readMinutes(minutesFile);
  const server = await serve(testPage);
  try {
    const page = await browser.newPage(1024, 768);
    await page.useHostHooks();
    await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    await page.goto(`${server.url}index.html?frame=manual&seed=1`);
    await page.waitFor('window.zumbaloTest', 30000, 'the game to start');
    let window = null;
    const windows = [];
    let lifted = null;
    for (let f = 0; f <= last; f++) {
      if (lifted) {
        await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
        lifted = null;
      }
      for (const e of events.get(f) || []) {
        if (e.what === 'mark') {
          window = { window: e.name, scene: await page.eval('zumbaloTest.scene()'), us: [] };
          windows.push(window);
        } else if (e.what === 'end') {
          window = null;
        } else {
          const [x, y] = await page.eval(`zumbaloTest.toPage(${e.x}, ${e.y})`);
          await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
          lifted = true;
        }
      }
      const us = await page.eval('zumbaloTest.timedStep()');
      if (window) window.us.push(us);
    }
    for (const w of windows) {
      const sorted = w.us.slice().sort((a, b) => a - b);
      emit({ kind: 'wholeframe', shell: 'page (headless Chromium, SwiftShader WebGL)', window: w.window,
             scene: w.scene, frames: sorted.length,
             p50_us: Math.round(percentile(sorted, 0.5)), p99_us: Math.round(percentile(sorted, 0.99)) });
    }
  } finally {
    await server.stop();
  }
}

size();
const browser = await launch();
try {
  await startup(browser, quick ? 3 : 7);
  await frames(browser);
} finally {
  await browser.close();
}
