// SPDX-License-Identifier: Apache-2.0
// The page in a real browser: Debian's Chromium, headless with its software WebGL, at 1024x768
// and device pixel ratio 1, served on 127.0.0.1. The tests about the page itself (what it
// fetches, what it keeps offline) load the page a school is served (build/web); the tests that
// read the game's nodes, scene and store load the tests' page (build/web-test: the same files
// with the tests' build of the game). In both, the tests' script (host-hooks.js) runs the
// frames and records the sound and host calls.
//
//   NODE_PATH=/usr/share/nodejs node --test tests/web/    (scripts/test runs it)
//
// ZB_WEB_PAGE and ZB_WEB_TEST_PAGE name other page folders, ZB_SIM another simulator (default
// build/dev's). Each test has a server of its own, so each has its own origin: its own storage,
// service worker and cache, whatever ran before it.
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { isDeepStrictEqual } from 'node:util';
import { launch, repo, serve, servedPage, testPage as pageDir } from './browser.mjs';

const simulator = process.env.ZB_SIM || join(repo, 'build/dev/zumbalo-sim');
const FRAMES_PER_SECOND = 60;
// The splash shows for 3 s; at 3.5 s the title screen stands alone.
const TITLE_FRAME = 210;

let browser;
before(async () => {
  browser = await launch();
});
after(async () => {
  await browser?.close();
});

/** A page of its own origin with the game started: frames only when the test steps them.
 *  `stored`: store files (name: their values) in the page's storage before the game starts, as
 *  a returning player's. */
async function openGame(server, query = '', width = 1024, height = 768, stored = {}) {
  const page = await browser.newPage(width, height);
  await page.useHostHooks();
  for (const [name, values] of Object.entries(stored)) {
    await page.send('Page.addScriptToEvaluateOnNewDocument', {
      source: `localStorage.setItem(${JSON.stringify('zumbalo:' + name)}, ${JSON.stringify(JSON.stringify(values))});`,
    });
  }
  await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
  await page.goto(`${server.url}index.html?frame=manual&seed=1${query}`);
  await page.waitFor('window.zumbaloTest', 30000, 'the game to start');
  return page;
}

/** What a page must never do: print an error, throw, or ask another origin for anything. */
function assertClean(page, server) {
  const errors = page.console.filter((c) => c.type === 'error' || c.type === 'assert').map((c) => c.text);
  assert.deepEqual(errors.concat(page.errors), [], 'console errors');
  const elsewhere = page.requests.filter((u) => !u.startsWith(server.url) && !u.startsWith('data:') &&
                                                !u.startsWith('blob:') && u !== 'about:blank');
  assert.deepEqual(elsewhere, [], 'requests outside the page\'s origin');
}

/** How many times the server answered a request for `path` (the page's and its worker's). */
const answers = (server, path) => server.answered.filter((a) => a.path === path).length;

const seconds = (s) => Math.round(s * FRAMES_PER_SECOND);
const step = (page, frames) => page.eval(`zumbaloTest.step(${frames})`);

/** A tap as the simulator makes one: finger down, a frame, finger up, a frame. */
async function tapAt(page, [x, y]) {
  await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
  await step(page, 1);
  await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await step(page, 1);
}

/** The middle of the named node's box, as a point of the page. */
async function pointOf(page, name) {
  const node = await page.eval(`zumbaloTest.dump(${JSON.stringify(name)})`);
  assert.ok(node, `no node named ${name}`);
  const [x, y, w, h] = node.box;
  return page.eval(`zumbaloTest.toPage(${x + w / 2}, ${y + h / 2})`);
}
async function tapNode(page, name) {
  await tapAt(page, await pointOf(page, name));
}

/** Runs the simulator on `lines` (a script) with the page's seed and window, a fresh store and
 *  `args` more: { events of the trace, shots }. A line `shot` runs one frame more and pictures
 *  it, as on the page (playScript); `shots` holds each picture's PNG, base64, in order. */
function simulate(lines, args = []) {
  const work = mkdtempSync(join(tmpdir(), 'zb-web-sim-'));
  try {
    const script = join(work, 'play.sim');
    const trace = join(work, 'trace.jsonl');
    const pictures = [];
    const played = lines.map((line) => {
      if (line !== 'shot') return line;
      pictures.push(join(work, `shot-${pictures.length}.png`));
      return `frames 1\nshot ${pictures.at(-1)}`;
    });
    writeFileSync(script, played.concat('quit').join('\n') + '\n');
    execFileSync(simulator, ['--seed', '1', '--window', '1024x768', '--data-dir', join(work, 'data'),
                             '--trace', trace, ...args, script], { stdio: 'pipe' });
    return {
      events: readFileSync(trace, 'utf8').split('\n').filter(Boolean).map((line) => JSON.parse(line)),
      shots: pictures.map((file) => readFileSync(file).toString('base64')),
    };
  } finally {
    rmSync(work, { recursive: true, force: true });
  }
}

/** Plays simulator script lines on the page, frame for frame as the simulator plays them:
 *  `wait S`, `frames N`, `tap X Y` and `tapnode NAME` (a finger down, a frame, up, a frame),
 *  `down X Y F` and `up X Y F` (finger F comes down or lifts, the others staying down; a frame
 *  after each), `dump` (the running scene's tree, given back in order), `shot` (one frame
 *  more, its picture kept in the page as `zbShots`). Points are design points. */
async function playScript(page, lines) {
  const fingers = new Map(); // finger -> { x, y, id } on the page
  const dumps = [];
  const touch = (type, points) => page.send('Input.dispatchTouchEvent', { type, touchPoints: points });
  for (const line of lines) {
    const [command, ...args] = line.split(' ');
    if (command === 'wait') {
      await step(page, seconds(Number(args[0])));
    } else if (command === 'frames') {
      await step(page, Number(args[0]));
    } else if (command === 'tap') {
      await tapAt(page, await page.eval(`zumbaloTest.toPage(${args[0]}, ${args[1]})`));
    } else if (command === 'tapnode') {
      await tapNode(page, args[0]);
    } else if (command === 'dump' && args.length === 0) {
      dumps.push(await page.eval('zumbaloTest.dump("")'));
    } else if (command === 'shot') {
      // Kept in the page, for a comparison there: a frame is too big to carry out.
      await page.eval('(window.zbShots = window.zbShots || []).push(zumbaloTest.pixelsAfterFrame()), 0');
    } else if (command === 'down' || command === 'up') {
      const [x, y] = await page.eval(`zumbaloTest.toPage(${args[0]}, ${args[1]})`);
      const finger = Number(args[2]);
      if (command === 'down') fingers.set(finger, { x, y, id: finger + 1 });
      else fingers.delete(finger);
      // A touch event lists the fingers still down: one more is a finger down, one less a lift.
      if (command === 'down') await touch('touchStart', [...fingers.values()]);
      else if (fingers.size > 0) await touch('touchMove', [...fingers.values()]);
      else await touch('touchEnd', []);
      await step(page, 1);
    } else {
      throw new Error(`playScript: no command ${line}`);
    }
  }
  return dumps;
}

/** Picture tools for the page, evaluated there: the simulator's PNG decoded, two frames
 *  compared, and the ink of a caption. Rectangles are [left, top, right, bottom) in pixels,
 *  rows top down. */
const PICTURE_TOOLS = `window.zbPictures = {
  async decode(png) {
    const bitmap = await createImageBitmap(new Blob([Uint8Array.from(atob(png), (c) => c.charCodeAt(0))]));
    const canvas = new OffscreenCanvas(bitmap.width, bitmap.height);
    const ctx = canvas.getContext('2d');
    ctx.drawImage(bitmap, 0, 0);
    return { width: bitmap.width, height: bitmap.height, rows: ctx.getImageData(0, 0, bitmap.width, bitmap.height).data };
  },
  /** The pixels outside the rectangles \`leave\` that differ by more than 24 in a channel. */
  differ(a, b, leave = []) {
    if (a.width !== b.width || a.height !== b.height) return { size: [a.width, a.height, b.width, b.height] };
    let worst = 0, off = 0, pixels = 0;
    for (let y = 0; y < a.height; y++) {
      for (let x = 0; x < a.width; x++) {
        if (leave.some(([l, t, r, bt]) => x >= l && x < r && y >= t && y < bt)) continue;
        const i = (y * a.width + x) * 4;
        let d = 0;
        for (let c = 0; c < 3; c++) d = Math.max(d, Math.abs(a.rows[i + c] - b.rows[i + c]));
        worst = Math.max(worst, d);
        if (d > 24) off++;
        pixels++;
      }
    }
    return { pixels, off, worst };
  },
  /** The ink in a rectangle: pixels far (more than 80 in a channel) from its commonest colour.
   *  Its count, its bounds, its columns cut into \`words\` at the widest gaps, and how often
   *  it breaks (empty columns between ink). */
  ink(img, [l, t, r, b], words) {
    const at = (x, y) => (y * img.width + x) * 4;
    const seen = new Map();
    for (let y = t; y < b; y++)
      for (let x = l; x < r; x++) {
        const i = at(x, y), key = (img.rows[i] << 16) | (img.rows[i + 1] << 8) | img.rows[i + 2];
        seen.set(key, (seen.get(key) || 0) + 1);
      }
    const ground = [...seen].sort((p, q) => q[1] - p[1])[0][0];
    const g = [ground >> 16, (ground >> 8) & 255, ground & 255];
    let count = 0, top = b, bottom = t, sumX = 0;
    const columns = [];
    for (let x = l; x < r; x++) {
      let n = 0;
      for (let y = t; y < b; y++) {
        const i = at(x, y);
        if (Math.max(...[0, 1, 2].map((c) => Math.abs(img.rows[i + c] - g[c]))) > 80) {
          n++;
          top = Math.min(top, y);
          bottom = Math.max(bottom, y + 1);
        }
      }
      columns.push(n);
      count += n;
      sumX += n * x;
    }
    const gaps = []; // [from, to) of each stretch of empty columns between ink
    let first = -1, last = -1;
    columns.forEach((n, i) => {
      if (n === 0) return;
      if (last >= 0 && i > last + 1) gaps.push([l + last + 1, l + i]);
      if (first < 0) first = i;
      last = i;
    });
    const cuts = gaps.sort((p, q) => (q[1] - q[0]) - (p[1] - p[0])).slice(0, words - 1).sort((p, q) => p[0] - q[0]);
    const spans = [];
    let from = l + first;
    for (const [a, z] of cuts) {
      spans.push([from, a]);
      from = z;
    }
    spans.push([from, l + last + 1]);
    return { count, top, bottom, centre: count ? sumX / count : 0, words: spans, breaks: gaps.length };
  },
}; 0`;

/** The effects a trace's game played, by file, and the page's, in order. */
const simEffects = (events) => events.filter((e) => e.ev === 'sfx.play').map((e) => e.file);
const pageEffects = async (page) =>
  (await page.eval('zumbaloTest.sound()')).calls.filter((c) => c.call === 'playEffect').map((c) => c.file);
/** The texts of the captions in a dumped tree. */
function captions(tree) {
  const out = [];
  const walk = (n) => {
    if (n.type === 'Label') out.push(n.text);
    n.children.forEach(walk);
  };
  walk(tree);
  return out;
}
/** The screen a trace ends on. */
const simScene = (events) => events.filter((e) => e.ev === 'scene').at(-1).name;

/** Hides the page's tab (true) or shows it again, as a tab behind another is: the page's own
 *  visibility event. */
const setHidden = (page, hidden) => page.eval(`(() => {
  Object.defineProperty(document, 'hidden', { value: ${hidden}, configurable: true });
  Object.defineProperty(document, 'visibilityState', { value: '${hidden ? 'hidden' : 'visible'}', configurable: true });
  document.dispatchEvent(new Event('visibilitychange'));
})()`);

/** Waits until `check()` holds in the test (what the browser reported), for at most 10 s. */
async function until(check, what) {
  for (const end = Date.now() + 10000; !check();) {
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((r) => setTimeout(r, 20));
  }
}

/** Runs frames until `check(dump)` holds for the named node; fails after `limit` seconds. */
async function stepUntil(page, name, check, limit, what) {
  for (let t = 0; t < limit; t += 0.25) {
    const node = await page.eval(`zumbaloTest.dump(${JSON.stringify(name)})`);
    if (node && check(node)) return node;
    await step(page, seconds(0.25));
  }
  throw new Error(`no ${what} within ${limit} s`);
}

test('the page a school is served carries no test call: its game exports what its host script calls', () => {
  // The WebAssembly's own export names are minified; its script names each call it exports.
  const exported = (dir) => new Set(readFileSync(join(dir, 'zumbalo.js'), 'utf8').match(/\b_zb_\w+/g));
  const host = readFileSync(join(servedPage, 'host.js'), 'utf8');
  const called = new Set([...host.matchAll(/\b_zb_\w+|'zb_\w+'/g)].map(([m]) => (m[0] === "'" ? `_${m.slice(1, -1)}` : m)));
  const served = exported(servedPage);
  assert.deepEqual([...served].sort(), [...called].sort());
  assert.doesNotMatch(host, /zumbaloTest\b|recorded/, 'the served host script records nothing');
  assert.deepEqual([...exported(pageDir)].filter((name) => !served.has(name)).sort(),
                   ['_zb_design_to_canvas', '_zb_dump', '_zb_game_seconds', '_zb_in_transition', '_zb_scene_name',
                    '_zb_stored_integer']);
});

test('after the splash the title screen is the simulator\'s picture, with no console error and no request elsewhere',
  async () => {
    const server = await serve(pageDir);
    try {
      const { shots: [png] } = simulate([`frames ${TITLE_FRAME - 1}`, 'shot']);
      const page = await openGame(server);
      await step(page, TITLE_FRAME - 1);
      assert.equal(await page.eval('zumbaloTest.scene()'), 'Main_screen');
      // The frame's own pixels against the simulator's, channel by channel.
      await page.eval(PICTURE_TOOLS);
      const diff = await page.eval(`(async () => zbPictures.differ(await zbPictures.decode(${JSON.stringify(png)}),
                                                                    zumbaloTest.pixelsAfterFrame()))()`);
      assert.equal(diff.size, undefined, `picture sizes (simulator w, h, page w, h): ${diff.size}`);
      // Edges of rotated and scaled pictures round differently in two rasterisers: a few
      // pixels may differ, the picture may not.
      assert.ok(diff.off / diff.pixels < 0.005,
                `${diff.off} of ${diff.pixels} pixels differ by more than 24 (worst ${diff.worst})`);
      // An English page fetches no other language's voices.
      assert.deepEqual(page.requests.filter((u) => /\/data-[^/]*\.(pack|json)$/.test(u)), []);
      assertClean(page, server);
    } finally {
      await server.stop();
    }
  });

test('a tap on play shows the level screen with its captions; the music loops and the tap sounds', async () => {
  const server = await serve(pageDir);
  try {
    const page = await openGame(server);
    await step(page, TITLE_FRAME);
    await tapNode(page, 'playButton');
    await step(page, seconds(2.5));
    assert.equal(await page.eval('zumbaloTest.scene()'), 'Level_screen');

    const { calls, state } = await page.eval('zumbaloTest.sound()');
    assert.ok(calls.some((c) => c.call === 'playMusic' && c.file === 'MUSIC.mp3' && c.loop === true),
              `music started looping: ${JSON.stringify(calls.slice(0, 5))}`);
    const afterTitle = calls.findIndex((c) => c.call === 'playEffect');
    assert.ok(afterTitle >= 0, 'the tap on play played an effect');
    // The first tap let the page's audio start: the music now plays.
    await page.waitFor('zumbaloTest.sound().state.context === "running"', 5000, 'the audio to start');
    await page.waitFor('zumbaloTest.sound().state.music.playing', 5000, 'the music to play');
    assert.equal(state.music.file, 'MUSIC.mp3');

    // The captions were measured and drawn by the page's text painter.
    const captions = await page.eval(`(() => {
      const out = [];
      const walk = (n) => { if (n.type === 'Label') out.push(n); n.children.forEach(walk); };
      walk(zumbaloTest.dump(''));
      return out.map((n) => ({ text: n.text, box: n.box }));
    })()`);
    assert.ok(captions.length > 0, 'the level screen has captions');
    for (const c of captions) assert.ok(c.box[2] > 10 && c.box[3] > 10, `caption measured: ${JSON.stringify(c)}`);
    assertClean(page, server);
  } finally {
    await server.stop();
  }
});

/** Plays Phase 1 rounds by taps until `rounds` were answered right, as a child does: each pin
 *  that lies still is tapped once, and the right number once the numbers are up. */
async function playPhase1Rounds(page, rounds) {
  const pins = ['dogPins[0]', 'dogPins[1]', 'dogPins[2]', 'boyPins[0]', 'boyPins[1]', 'boyPins[2]'];
  for (let round = 1; round <= rounds; round++) {
    const counted = new Set();
    for (let t = 0; ; t += 0.5) {
      if (t > 40) throw new Error(`round ${round}: no answer buttons after ${t} s (pins tapped: ${[...counted]})`);
      const button = await page.eval('zumbaloTest.dump("rightButton")');
      if (counted.size > 0 && button.box[1] > 0 && button.sx > 0.9 && button.actions.length === 0) break;
      for (const name of pins) {
        const pin = await page.eval(`zumbaloTest.dump(${JSON.stringify(name)})`);
        // A lying pin blinks for ever (its hint); a falling one still runs its fall.
        const still = pin.actions.every((a) => a === 'RepeatForever');
        if (pin.rotation >= 90 && still && !counted.has(name)) {
          counted.add(name);
          await tapNode(page, name);
          await step(page, seconds(0.3));
        }
      }
      // On the first play a tap throws at once.
      if (round === 1 && t === 1) await tapAt(page, await page.eval('zumbaloTest.toPage(900, 420)'));
      await step(page, seconds(0.5));
    }
    await tapNode(page, 'rightNumber');
    // The celebration, then the next round.
    await step(page, seconds(3.5));
  }
}

test('three right Phase 1 rounds played by taps store DoneValOfPhase1 = 1, kept across a reload', async () => {
  const server = await serve(pageDir);
  try {
    const page = await openGame(server, '&start=Phase_1');
    assert.equal(await page.eval('zumbaloTest.stored("DoneValOfPhase1")'), 0);
    await step(page, seconds(3.5));
    await playPhase1Rounds(page, 3);
    assert.equal(await page.eval('zumbaloTest.stored("DoneValOfPhase1")'), 1);
    const effects = (await page.eval('zumbaloTest.sound()')).calls.filter((c) => c.call === 'playEffect');
    assert.ok(effects.length >= 3, 'the rounds sounded');

    await page.reload();
    await page.waitFor('window.zumbaloTest', 30000, 'the game to start again');
    assert.equal(await page.eval('zumbaloTest.stored("DoneValOfPhase1")'), 1);
    assertClean(page, server);
  } finally {
    await server.stop();
  }
});

test('a browser that refuses storage logs it once and the game plays on', async () => {
  const server = await serve(pageDir);
  try {
    const page = await browser.newPage(1024, 768);
    await page.useHostHooks();
    // As a private window or a full disk answers: every use of the storage throws.
    await page.send('Page.addScriptToEvaluateOnNewDocument', {
      source: `Object.defineProperty(window, 'localStorage', { get() {
                 throw new DOMException('The storage is refused.', 'SecurityError'); } });`,
    });
    await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    await page.goto(`${server.url}index.html?frame=manual&seed=1&start=Phase_1`);
    await page.waitFor('window.zumbaloTest', 30000, 'the game to start');
    await step(page, seconds(3.5));
    await playPhase1Rounds(page, 3);
    assert.equal(await page.eval('zumbaloTest.stored("DoneValOfPhase1")'), 1, 'the progress is kept in memory');
    assert.equal(await page.eval('zumbaloTest.scene()'), 'Phase_1');
    const warnings = page.console.filter((c) => c.type === 'warning' && /storage/.test(c.text));
    assert.equal(warnings.length, 1, JSON.stringify(warnings));
    // As in a full folder, the store's flush fails and says so (the grown-ups' corner tells it).
    assert.ok(page.console.some((c) => /UserDefault: cannot write .*the browser's storage refused it/.test(c.text)),
              'the flush failed');
    assertClean(page, server);
  } finally {
    await server.stop();
  }
});

test('a bad store in the browser\'s storage, however deeply nested, is kept aside as the newest copy and the game starts',
  async () => {
    const server = await serve(pageDir);
    try {
      const page = await openGame(server);
      // The second stopped every load with "Maximum call stack size exceeded".
      const bad = ['{"DoneValOfPhase1": tru', '{"zz": ' + '['.repeat(100000) + ']'.repeat(100000) + '}'];
      for (const text of bad) {
        await page.eval(`localStorage.setItem('zumbalo:UserDefault.json', ${JSON.stringify(text)}), 0`);
        await page.reload();
        await page.waitFor('window.zumbaloTest', 30000, 'the game to start again');
        await step(page, TITLE_FRAME);
        assert.equal(await page.eval('zumbaloTest.scene()'), 'Main_screen');
      }
      // Newest first; both kept, and the game wrote a good store of its own.
      const kept = await page.eval(`[1, 2, 3].map((n) => {
        const text = localStorage.getItem('zumbalo:UserDefault.json.corrupt.' + n);
        return text === null ? null : text.length;
      })`);
      assert.deepEqual(kept, [bad[1].length, bad[0].length, null]);
      const store = JSON.parse(await page.eval('localStorage.getItem("zumbalo:UserDefault.json")'));
      assert.equal(store.isFirst_Install, 1);
      assertClean(page, server);
    } finally {
      await server.stop();
    }
  });

test('a landscape phone\'s window shows the picture at 4:3, centred; fit=exact stretches it over the window',
     async () => {
  const server = await serve(pageDir);
  try {
    for (const [query, width, height] of [['', 844, 390], ['&fit=exact', 844, 390], ['', 390, 844]]) {
      const page = await openGame(server, query, width, height);
      const [left, bottom] = await page.eval('zumbaloTest.toPage(0, 0)');
      const [right, top] = await page.eval('zumbaloTest.toPage(1024, 768)');
      const shown = { width: right - left, height: bottom - top, left, top };
      const expected = query ? { width, height, left: 0, top: 0 }
        : width > height ? { width: height * 4 / 3, height, left: (width - height * 4 / 3) / 2, top: 0 }
          : { width, height: width * 3 / 4, left: 0, top: (height - width * 3 / 4) / 2 };
      for (const key of Object.keys(expected)) {
        assert.ok(Math.abs(shown[key] - expected[key]) <= 1,
                  `${width}x${height}${query}: ${key} ${shown[key]}, not ${expected[key]}`);
      }
      assertClean(page, server);
    }
  } finally {
    await server.stop();
  }
});

test('one visit fetches every file once, and after it the page plays with its server gone', async () => {
  // The page a school is served has no node or scene to read: where it is shows in its pictures,
  // the simulator's at the same frames (apart from the captions, which the browser draws with
  // its own fonts).
  const { events, shots: [title, level] } = simulate([`frames ${TITLE_FRAME - 1}`, 'shot', 'dump playButton',
                                                      'tapnode playButton', 'wait 2.5', 'dump', 'shot']);
  const [playDump, levelDump] = events.filter((e) => e.ev === 'dump').map((e) => e.tree);
  const [x, y, w, h] = playDump.box;
  const play = [x + w / 2, 768 - (y + h / 2)];
  const captions = labels(levelDump).map(({ box: [l, b, cw, ch] }) =>
    [Math.floor(l) - 4, Math.floor(768 - b - ch) - 4, Math.ceil(l + cw) + 4, Math.ceil(768 - b) + 4]);
  const server = await serve(servedPage);
  let stopped = false;
  try {
    const page = await openGame(server);
    const build = await page.eval('zumbaloTest.build');
    // The service worker keeps this build's files in a cache named after it.
    await page.waitFor('navigator.serviceWorker.controller || navigator.serviceWorker.ready.then(() => true)',
                       20000, 'the service worker');
    const cached = await page.waitFor(`(async () => {
      const c = await caches.open('zumbalo-${build}');
      const have = await Promise.all(['./', 'index.html', 'page.css', 'host.js', 'zumbalo.js', 'zumbalo.wasm',
                                      'manifest.webmanifest', 'icon.svg', 'files.json', 'data.pack',
                                      'fonts/latin.woff2'].map((url) => c.match(url)));
      return have.every(Boolean) ? await caches.keys() : false;
    })()`, 30000, 'every file in the cache');
    assert.deepEqual(cached, [`zumbalo-${build}`]);
    // What the browser loaded for the page and the page's own fetches are what the cache keeps:
    // the worker fetched none of them again, and nothing came twice ("/" is "/index.html").
    const once = new Map();
    for (const { path } of server.answered) {
      const file = path === '/' ? '/index.html' : path;
      once.set(file, (once.get(file) || 0) + 1);
    }
    assert.deepEqual([...once].filter(([, n]) => n !== 1), [], 'files fetched more than once');
    assert.ok(once.has('/zumbalo.wasm') && once.has('/data.pack') && once.has('/fonts/latin.woff2'));

    await server.stop();
    stopped = true;
    await page.reload();
    await page.waitFor('window.zumbaloTest', 30000, 'the game to start offline');
    await step(page, TITLE_FRAME - 1);
    await page.eval(PICTURE_TOOLS);
    const like = async (png, leave) => page.eval(`(async () => zbPictures.differ(
      await zbPictures.decode(${JSON.stringify(png)}), zumbaloTest.pixelsAfterFrame(), ${JSON.stringify(leave)}))()`);
    for (const [what, png, leave] of [['the title screen', title, []], ['the level screen', level, captions]]) {
      if (what === 'the level screen') {
        await tapAt(page, play);
        await step(page, seconds(2.5));
      }
      const diff = await like(png, leave);
      assert.equal(diff.size, undefined, `${what}: picture sizes ${diff.size}`);
      assert.ok(diff.off / diff.pixels < 0.005, `${what}: ${diff.off} of ${diff.pixels} pixels differ (worst ${diff.worst})`);
    }
    const errors = page.console.filter((c) => c.type === 'error').map((c) => c.text);
    assert.deepEqual(errors.concat(page.errors), []);
  } finally {
    if (!stopped) await server.stop();
  }
});

test('the manifest gives a phone PNG icons of 192 and 512 pixels, served and kept offline', async () => {
  const server = await serve(servedPage);
  try {
    const page = await openGame(server);
    const { errors } = await page.send('Page.getAppManifest');
    assert.deepEqual(errors, []);
    const build = await page.eval('zumbaloTest.build');
    const icons = await page.waitFor(`(async () => {
      const manifest = await (await fetch('manifest.webmanifest')).json();
      const cache = await caches.open('zumbalo-${build}');
      const out = [];
      for (const icon of manifest.icons.filter((i) => i.type === 'image/png')) {
        const kept = await cache.match(icon.src);
        if (!kept) return false;
        const bitmap = await createImageBitmap(await kept.blob());
        out.push({ sizes: icon.sizes, decoded: bitmap.width + 'x' + bitmap.height });
      }
      return out;
    })()`, 30000, 'the icons in the cache');
    assert.deepEqual(icons, [{ sizes: '192x192', decoded: '192x192' }, { sizes: '512x512', decoded: '512x512' }]);
    assertClean(page, server);
  } finally {
    await server.stop();
  }
});

test('with lang=fr the pin taps say the French numbers, and after one visit the French voices play offline', async () => {
  const server = await serve(pageDir);
  const frenchIndex = JSON.parse(readFileSync(join(pageDir, 'files.json'), 'utf8')).languages.fr.index;
  const french = JSON.parse(readFileSync(join(pageDir, frenchIndex), 'utf8'));
  const frenchNames = new Set(french.data.map((f) => f.name));
  let stopped = false;
  try {
    // The title screen takes the device's language: from there to Phase 1 as a child goes.
    const page = await openGame(server, '&lang=fr');
    assert.equal(await page.eval('zumbaloTest.voicesLoaded("fr")'), true);
    const before = (await page.eval('zumbaloTest.sound()')).calls.length;
    await step(page, TITLE_FRAME);
    await tapNode(page, 'playButton');
    await step(page, seconds(2.5));
    await tapNode(page, 'level1Button');
    await step(page, seconds(2));
    assert.equal(await page.eval('zumbaloTest.scene()'), 'Phase_1');
    await step(page, seconds(3.5));
    await playPhase1Rounds(page, 1);
    const played = (await page.eval('zumbaloTest.sound()')).calls.slice(before)
      .filter((c) => c.call === 'playEffect' || c.call === 'playMusic').map((c) => c.file);
    // Every voice line asks for the French file; the other sounds keep their own names.
    const voiceLines = played.filter((f) => frenchNames.has(f.replace(/^fr\//, '')));
    assert.ok(voiceLines.some((f) => /^fr\/\d\.mp3$/.test(f)), `a French number: ${played}`);
    assert.deepEqual(voiceLines.filter((f) => !f.startsWith('fr/')), [], 'voice lines played in English');
    // The French file is what the sound player decodes: it is among the data files.
    assert.equal(await page.eval(`zumbaloTest.hasDataFile(${JSON.stringify(voiceLines[0])})`), true);
    assert.ok(!page.requests.some((u) => /\/data-(?!fr\.)[^/]*\.(pack|json)$/.test(u)), 'another language fetched');
    assertClean(page, server);

    const build = await page.eval('zumbaloTest.build');
    await page.waitFor(`caches.open('zumbalo-${build}').then((c) => Promise.all([c.match('data-fr.json'), c.match('data-fr.pack')]))
                          .then((hits) => hits.every(Boolean))`,
                       30000, 'the French voices in the cache');
    assert.deepEqual(['/data-fr.json', '/data-fr.pack'].map((path) => answers(server, path)), [1, 1]);
    await server.stop();
    stopped = true;
    await page.reload();
    await page.waitFor('window.zumbaloTest', 30000, 'the game to start offline');
    assert.equal(await page.eval('zumbaloTest.voicesLoaded("fr")'), true, 'the French voices offline');
  } finally {
    if (!stopped) await server.stop();
  }
});

test('Escape and the browser\'s back gesture are the back key; a hidden tab pauses the sound and the game', async () => {
  const server = await serve(pageDir);
  try {
    const page = await openGame(server, '&start=Phase_1');
    const address = await page.eval('location.href');
    await step(page, seconds(3.5));
    await page.key('Escape', 'Escape', 27);
    await step(page, seconds(2));
    assert.equal(await page.eval('zumbaloTest.scene()'), 'Level_screen');
    // The back gesture: the page stays, the game gets its back key.
    await page.eval('new Promise((done) => { addEventListener("popstate", () => setTimeout(done, 0), { once: true }); history.back(); })');
    await step(page, seconds(2));
    assert.equal(await page.eval('zumbaloTest.scene()'), 'Main_screen');
    assert.equal(await page.eval('location.href'), address);

    const calls = async () => (await page.eval('zumbaloTest.sound()')).calls.map((c) => c.call);
    const before = (await calls()).length;
    await setHidden(page, true);
    const hidden = (await calls()).slice(before);
    assert.ok(hidden.includes('pauseMusic') && hidden.includes('pauseAllEffects'), `on hiding: ${hidden}`);
    // No frame runs the game while hidden: its actions stand still.
    const frozen = await page.eval('JSON.stringify(zumbaloTest.dump(""))');
    await step(page, seconds(1));
    assert.equal(await page.eval('JSON.stringify(zumbaloTest.dump(""))'), frozen);
    await setHidden(page, false);
    const shown = (await calls()).slice(before + hidden.length);
    assert.ok(shown.includes('resumeMusic') && shown.includes('resumeAllEffects'), `on showing: ${shown}`);
    assertClean(page, server);
  } finally {
    await server.stop();
  }
});

// Phase 1's first round up to the answer buttons, as tests/scenarios/phase1_round.sim plays it.
const PHASE1_TO_THE_ANSWERS = [
  'wait 3.5', 'tap 900 420', 'wait 4.5',
  'tapnode dogPins[0]', 'wait 0.3', 'tapnode dogPins[1]', 'wait 0.3', 'tapnode dogPins[2]', 'wait 0.3',
  'tapnode boyPins[0]', 'wait 0.3', 'tapnode boyPins[1]', 'wait 0.3', 'tapnode boyPins[2]', 'wait 1.5',
];

// Two fingers at once, one on the right number and one on the home button: the page hands the
// game each finger as the desktop does, so the game answers as in the simulator.
for (const { order, fingers } of [
  { order: 'the answer, then home; lifted in that order', fingers: ['down A 0', 'down H 1', 'up A 0', 'up H 1'] },
  { order: 'home, then the answer; the answer lifted first', fingers: ['down H 0', 'down A 1', 'up A 1', 'up H 0'] },
]) {
  test(`two fingers on the answer and the home button (${order}) play as in the simulator`, async () => {
    const server = await serve(pageDir);
    try {
      const page = await openGame(server, '&start=Phase_1');
      await playScript(page, PHASE1_TO_THE_ANSWERS);
      const centre = async (name) => {
        const [x, y, w, h] = (await page.eval(`zumbaloTest.dump(${JSON.stringify(name)})`)).box;
        return `${x + w / 2} ${y + h / 2}`;
      };
      const at = { A: await centre('rightNumber'), H: await centre('levelButton') };
      const lines = fingers.map((f) => f.replace(/ ([AH]) /, (_, n) => ` ${at[n]} `)).concat('wait 3');
      await playScript(page, lines);

      const { events } = simulate(PHASE1_TO_THE_ANSWERS.concat(lines), ['--start', 'Phase_1']);
      assert.deepEqual(await pageEffects(page), simEffects(events));
      assert.equal(await page.eval('zumbaloTest.scene()'), simScene(events));
      const rounds = events.filter((e) => e.ev === 'store.set' && e.key === 'LearnPhase1_Rounds').at(-1);
      assert.equal(await page.eval('zumbaloTest.stored("LearnPhase1_Rounds")'), rounds.value);
      assertClean(page, server);
    } finally {
      await server.stop();
    }
  });
}

test('a language chosen during play switches the captions and, once its voices are in, every voice line', async () => {
  // From Phase 1 home to the level screen, its language button, German; then the title, the
  // level screen and Phase 1 again.
  const toTheChoice = ['wait 3.5', 'tapnode levelButton', 'wait 2.5', 'dump', 'tapnode languageButton', 'wait 1',
                       'tapnode languageButtons[2]', 'wait 1'];
  const afterIt = ['wait 2', 'tapnode playButton', 'wait 2.5', 'dump', 'tapnode level1Button', 'wait 6'];
  const { events } = simulate(toTheChoice.concat(afterIt), ['--start', 'Phase_1', '--lang', 'en']);
  const [simBefore, simAfter] = events.filter((e) => e.ev === 'dump').map((e) => captions(e.tree));
  assert.notDeepEqual(simAfter, simBefore, 'the simulator\'s captions switched');
  // The page plays a voice line in its language's file, "<code>/<name>".
  const simPlayed = events.filter((e) => e.ev === 'sfx.play')
    .map((e) => (e.lang && e.lang !== 'en' ? `${e.lang}/${e.file}` : e.file));

  const server = await serve(pageDir);
  try {
    const page = await openGame(server, '&start=Phase_1&lang=en');
    const [before] = await playScript(page, toTheChoice);
    assert.deepEqual(captions(before), simBefore);
    // The title's first German line asked for the German voices; until they are in, the
    // English lines play.
    await until(() => page.requests.some((u) => u.endsWith('/data-de.json')), 'the German voices asked for');
    assert.equal(await page.eval('zumbaloTest.voicesLoaded("de")'), true);
    const played = (await pageEffects(page)).length;
    const [after] = await playScript(page, afterIt);
    assert.deepEqual(captions(after), simAfter);

    const effects = await pageEffects(page);
    const untilIn = simPlayed.slice(0, played).map((f) => f.replace(/^de\//, ''));
    assert.deepEqual(effects.slice(0, played), untilIn);
    assert.deepEqual(effects.slice(played), simPlayed.slice(played));
    assert.ok(effects.slice(played).includes('de/Ph1_INSTRUCTION VOCAL BEFORE PLAYING .mp3'), effects.join(', '));
    assert.deepEqual(page.requests.filter((u) => /\/data-[^/]*\.pack$/.test(u)).map((u) => new URL(u).pathname),
                     ['/data-de.pack']);
    assertClean(page, server);
  } finally {
    await server.stop();
  }
});

/** The captions of a dumped tree, each with its box and text. */
function labels(tree) {
  const out = [];
  const walk = (n) => {
    if (n.type === 'Label' && n.visible) out.push(n);
    n.children.forEach(walk);
  };
  walk(tree);
  return out;
}

// Arabic on the page: its text painter is the browser's, not SDL_ttf, so letters differ in
// weight and width. Outside the captions the frame is the simulator's; in each Arabic caption
// the letters are there, centred where the simulator's are, joined as often, and its words
// (cut at the widest gaps of its ink) come from the left in the same order and proportions: a
// caption with its words in reading order from the left, or drawn with a missing font or
// unjoined letters, would not.
for (const { what, start, script } of [
  { what: 'the level screen (captions with a number)', start: 'Level_screen', script: ['wait 2.5', 'dump', 'shot'] },
  { what: 'the grown-ups\' gate from the title\'s settings',
    start: 'Main_screen', script: ['wait 3.5', 'tapnode settingsButton', 'wait 1', 'tapnode lockButton', 'wait 1.5', 'dump', 'shot'] },
]) {
  test(`Arabic on ${what}: right to left, as the simulator draws it`, async () => {
    const sim = simulate(script, ['--lang', 'ar', '--start', start]);
    const simLabels = labels(sim.events.find((e) => e.ev === 'dump').tree);
    const server = await serve(pageDir);
    try {
      const page = await openGame(server, `&lang=ar&start=${start}`);
      const [dump] = await playScript(page, script);
      const pageLabels = labels(dump);
      assert.deepEqual(pageLabels.map((n) => n.text), simLabels.map((n) => n.text));
      // A caption's place: the boxes of both, in pixels, a little wider.
      const height = 768;
      const rect = (boxes, pad) => [Math.floor(Math.min(...boxes.map((b) => b[0]))) - pad,
                                    Math.floor(height - Math.max(...boxes.map((b) => b[1] + b[3]))) - pad,
                                    Math.ceil(Math.max(...boxes.map((b) => b[0] + b[2]))) + pad,
                                    Math.ceil(height - Math.min(...boxes.map((b) => b[1]))) + pad];
      const places = pageLabels.map((n, i) => rect([n.box, simLabels[i].box], 4));
      const arabic = pageLabels.map((n, i) => i).filter((i) => /[\u0600-\u06ff]/.test(pageLabels[i].text) &&
                                                                pageLabels[i].rotation === 0);
      assert.ok(arabic.length > 0, 'Arabic captions');
      await page.eval(PICTURE_TOOLS);
      const result = await page.eval(`(async () => {
        const frame = window.zbShots[0];
        const sim = await zbPictures.decode(${JSON.stringify(sim.shots[0])});
        const places = ${JSON.stringify(places)};
        const words = ${JSON.stringify(pageLabels.map((n) => n.text.split(' ').length))};
        return {
          outside: zbPictures.differ(sim, frame, places),
          captions: ${JSON.stringify(arabic)}.map((i) => ({
            sim: zbPictures.ink(sim, places[i], words[i]),
            page: zbPictures.ink(frame, places[i], words[i]),
          })),
        };
      })()`);
      const { outside } = result;
      assert.equal(outside.size, undefined, `picture sizes: ${outside.size}`);
      assert.ok(outside.off / outside.pixels < 0.005,
                `outside the captions ${outside.off} of ${outside.pixels} pixels differ by more than 24 (worst ${outside.worst})`);
      result.captions.forEach(({ sim: s, page: p }, k) => {
        const text = pageLabels[arabic[k]].text;
        const line = (ink) => ink.words.at(-1)[1] - ink.words[0][0];
        const shares = (ink) => ink.words.map(([a, z]) => (z - a) / line(ink));
        assert.ok(p.count > 0.3 * s.count && p.count < 3 * s.count, `${text}: ink ${p.count} against ${s.count}`);
        assert.ok(Math.abs(p.centre - s.centre) <= 0.06 * line(s), `${text}: centred at ${p.centre} against ${s.centre}`);
        assert.ok(Math.abs((p.top + p.bottom) - (s.top + s.bottom)) / 2 <= 4,
                  `${text}: rows ${p.top} to ${p.bottom} against ${s.top} to ${s.bottom}`);
        // The letters join as the simulator's: unjoined letters break the ink more often.
        assert.ok(p.breaks <= s.breaks + Math.max(1, Math.ceil(s.breaks / 4)),
                  `${text}: the ink breaks ${p.breaks} times against ${s.breaks}`);
        // The words from the left: the last word read is the leftmost.
        const [got, want] = [shares(p), shares(s)];
        assert.ok(got.every((share, w) => Math.abs(share - want[w]) < 0.05),
                  `${text}: the words' shares of the line from the left ${got} against ${want}`);
      });
      assertClean(page, server);
    } finally {
      await server.stop();
    }
  });
}

// With no font on the machine at all (an empty font configuration), the page's own fonts draw
// every caption: Arabic, Hindi and Chinese as the simulator draws them with the desktop's
// fonts, the Chinese in the CJK font's Chinese face.
test('with no system fonts the page draws Arabic, Hindi and Chinese captions with its own fonts, as the simulator does',
     async () => {
  const work = mkdtempSync(join(tmpdir(), 'zb-no-fonts-'));
  writeFileSync(join(work, 'fonts.conf'), '<?xml version="1.0"?>\n<fontconfig></fontconfig>\n');
  const bare = await launch({ env: { FONTCONFIG_FILE: join(work, 'fonts.conf') } });
  const server = await serve(pageDir);
  try {
    const script = ['wait 3', 'dump', 'shot'];
    for (const lang of ['ar', 'hi', 'zh']) {
      const sim = simulate(script, ['--lang', lang, '--start', 'Level_screen']);
      const simLabels = labels(sim.events.find((e) => e.ev === 'dump').tree);
      const page = await bare.newPage(1024, 768);
      await page.useHostHooks();
      await page.goto(`${server.url}index.html?frame=manual&seed=1&lang=${lang}&start=Level_screen`);
      await page.waitFor('window.zumbaloTest', 30000, 'the game to start');
      const [dump] = await playScript(page, script);
      const pageLabels = labels(dump);
      assert.deepEqual(pageLabels.map((n) => n.text), simLabels.map((n) => n.text));
      // Each caption's place: both boxes, in pixels (a caption's box holds its line's height,
      // more than its letters; the plate under it lies outside).
      const rect = (a, b) => [Math.floor(Math.min(a[0], b[0])), Math.floor(768 - Math.max(a[1] + a[3], b[1] + b[3])),
                              Math.ceil(Math.max(a[0] + a[2], b[0] + b[2])), Math.ceil(768 - Math.min(a[1], b[1]))];
      const places = pageLabels.map((n, i) => rect(n.box, simLabels[i].box));
      const straight = pageLabels.map((n, i) => i).filter((i) => pageLabels[i].rotation === 0);
      assert.ok(straight.length > 0, `${lang}: captions`);
      await page.eval(PICTURE_TOOLS);
      const inks = await page.eval(`(async () => {
        const frame = window.zbShots[0];
        const sim = await zbPictures.decode(${JSON.stringify(sim.shots[0])});
        const places = ${JSON.stringify(places)};
        return ${JSON.stringify(straight)}.map((i) => ({ sim: zbPictures.ink(sim, places[i], 1),
                                                        page: zbPictures.ink(frame, places[i], 1) }));
      })()`);
      inks.forEach(({ sim: s, page: p }, k) => {
        const text = `${lang} "${pageLabels[straight[k]].text}"`;
        assert.ok(Math.abs(p.count - s.count) <= 0.15 * s.count, `${text}: ink ${p.count} against ${s.count}`);
        const box = (ink) => [ink.words[0][0], ink.top, ink.words.at(-1)[1], ink.bottom];
        const [got, want] = [box(p), box(s)];
        assert.ok(got.every((v, c) => Math.abs(v - want[c]) <= 2), `${text}: ink box ${got} against ${want}`);
      });
      assert.deepEqual(page.console.filter((c) => /font/.test(c.text) && c.type === 'warning'), [], 'every font loaded');
      assertClean(page, server);
    }
  } finally {
    await server.stop();
    await bare.close();
    rmSync(work, { recursive: true, force: true });
  }
});

// The page's row of the shells' start table (tests/platform/start_cases.json; the simulator, the
// desktop game and the Java host run it in tests/platform/start_table.py): each start option
// launches through the shell runtime, which reports what it started in the same words.
test('the page starts each screen of the shells\' start table as the other shells do', async () => {
  const { cases } = JSON.parse(readFileSync(join(repo, 'tests/platform/start_cases.json'), 'utf8'));
  for (const c of cases) {
    const server = await serve(pageDir);
    try {
      const page = await browser.newPage(1024, 768);
      await page.useHostHooks();
      await page.goto(`${server.url}index.html?frame=manual&seed=1&start=${encodeURIComponent(c.start)}`);
      const reported = () => page.console.some((l) => l.text.endsWith(': ' + c.report));
      for (let waited = 0; !reported() && waited < 30000; waited += 50) await new Promise((r) => setTimeout(r, 50));
      assert.ok(reported(), `start '${c.start}': no line '...: ${c.report}' in ${JSON.stringify(page.console)}`);
    } finally {
      await server.stop();
    }
  }
});

test('two children take turns on one page, each with their own language, kept in their own files', async () => {
  const server = await serve(pageDir);
  try {
    const page = await openGame(server, '&start=Main_screen');
    // Two children on this device: the first chose French, the second German.
    await page.eval(`(() => {
      localStorage.clear();
      localStorage.setItem('zumbalo:UserDefault.json', JSON.stringify({ ChildPicture1: 1, ChildPicture2: 2, ChildCurrent: 1 }));
      localStorage.setItem('zumbalo:children/1/UserDefault.json', JSON.stringify({ IsLocalAppLanguage: true, MyMultiLanguageID: 1 }));
      localStorage.setItem('zumbalo:children/2/UserDefault.json', JSON.stringify({ IsLocalAppLanguage: true, MyMultiLanguageID: 2 }));
    })()`);
    const start = async () => {
      await page.reload();
      await page.waitFor('window.zumbaloTest', 30000, 'the game to start again');
      // The title's buttons have come in.
      await step(page, seconds(3));
    };
    const pick = async (n) => {
      await tapNode(page, 'childButton');
      await step(page, seconds(1));
      await tapNode(page, `pictureButtons[${n}]`);
      await step(page, seconds(1));
      assert.equal(await page.eval('zumbaloTest.scene()'), 'Main_screen');
    };
    const language = () => page.eval('zumbaloTest.stored("MyMultiLanguageID")');
    const file = (name) => page.eval(`JSON.parse(localStorage.getItem(${JSON.stringify('zumbalo:' + name)}))`);

    await start();
    assert.equal(await language(), 1, 'the first child speaks French');
    await pick(1);
    assert.equal(await language(), 2, 'the second child speaks German');
    assert.equal((await file('UserDefault.json')).ChildCurrent, 2);
    // The second child is still the one playing after the page is opened again.
    await start();
    assert.equal(await language(), 2);
    await pick(0);
    assert.equal(await language(), 1, 'back to the first child, in French');
    // Each child's keys stay in their own file; the device file holds none of them.
    assert.equal((await file('children/1/UserDefault.json')).MyMultiLanguageID, 1);
    assert.equal((await file('children/2/UserDefault.json')).MyMultiLanguageID, 2);
    assert.equal((await file('UserDefault.json')).MyMultiLanguageID, undefined);
    assertClean(page, server);
  } finally {
    await server.stop();
  }
});

const KEY_START = ['--start', 'Main_screen'];
/** Name tests: the name holds `part` and is not one of `done`; the name is `wanted`. */
const named = (part, done = []) => (name) => name.includes(part) && !done.includes(name);
const is = (wanted) => (name) => name === wanted;

/** The "right" presses after `played` that bring the highlight onto a node `wanted(name)`
 *  accepts, and that node (null when no such node is listed now). */
function rightsTo(played, wanted) {
  const PROBES = 24;
  const probe = played.concat(Array(PROBES).fill('key right'));
  const keys = simulate(probe, KEY_START).events.filter((e) => e.ev === 'key').slice(-PROBES);
  const at = keys.findIndex((e) => wanted(e.highlight || ''));
  return at < 0 ? null : { rights: Array(at + 1).fill('key right'), node: keys[at].highlight };
}

/** After `wait` s, the "right" presses onto a node `wanted` accepts and Enter, added to
 *  `played`; that node, or null (no key added) when none is listed. */
function takeByKeys(played, wait, wanted) {
  played.push(`wait ${wait}`);
  const found = rightsTo(played, wanted);
  if (found) played.push(...found.rights, 'key enter');
  return found && found.node;
}

/** After `wait` s, Enter on the thing the game handed the highlight to as it was listed (a
 *  round's right answer as the answers rise), added to `played` when `wanted` accepts it; its
 *  name, or null (nothing added). */
function enterWhereTheGameHandsTheHighlight(played, wait, wanted) {
  const tried = played.concat(`wait ${wait}`, 'key enter');
  const on = simulate(tried, KEY_START).events.filter((e) => e.ev === 'key').at(-1).highlight;
  if (!wanted(on)) return null;
  played.push(...tried.slice(played.length));
  return on;
}

/** The key lines of a Phase 1 round after `lines` (which end in the round): the throw, every
 *  fallen pin, the right number, each reached with "right" and taken with "enter". */
function phase1ByKeys(lines) {
  const played = [...lines];
  assert.ok(takeByKeys(played, 0, named('helpBoard')), 'the throw is listed');
  const counted = takeEach(takeByKeys, played, [4.5, 0.3], (done) => named('Pins[', done));
  assert.ok(counted.length > 0, 'pins fell and were counted');
  assert.ok(takeByKeys(played, 1.5, named('right')), 'the right number is listed');
  return played;
}

/** Takes one node after another with `take` (takeByKeys, a bySwitch's take), each one `wanted(done)`
 *  accepts (`done`: those taken), the first after `first` s and each next after `then` s,
 *  until none is listed; the nodes taken. */
function takeEach(take, played, [first, then], wanted) {
  const done = [];
  for (let wait = first, node; (node = take(played, wait, wanted(done))); wait = then) done.push(node);
  return done;
}

// The longest the scan takes to come round to a thing, and how long the ring has been on the
// thing when the child presses the switch.
const LONGEST_SCAN = seconds(16);
const REACTION = seconds(0.4);

/** One switch on the scan, every play probed in the simulator with `args` (scanning stored as
 *  on, or turned on by the lines played): { args, take, answer }. */
function bySwitch(args) {
  /** Where the scan's ring is after each of the `frames` frames after `played` (the
   *  simulator's dump of the ring names the thing it is on; '' while there is none). */
  const ringAfter = (played, frames) => {
    const probe = played.concat(...Array.from({ length: frames }, () => ['frames 1', 'dump keyHighlight']));
    return simulate(probe, args).events.filter((e) => e.ev === 'dump').slice(-frames)
      .map((e) => (e.tree ? e.tree.target : ''));
  };
  /** After `wait` s, the switch pressed once the scan's ring (`ring`: where it is after the
   *  wait, frame by frame) has been on a node `wanted` accepts for REACTION, added to
   *  `played`; that node, or null (nothing added) when the ring comes onto none. */
  const pressOn = (played, wait, ring, wanted) => {
    const at = ring.findIndex((_, i) => i >= REACTION && ring.slice(i - REACTION, i + 1).every(wanted));
    if (at < 0) return null;
    played.push(`wait ${wait}`, `frames ${at + 1}`, 'switch');
    return ring[at];
  };
  const take = (played, wait, wanted) =>
    pressOn(played, wait, ringAfter(played.concat(`wait ${wait}`), LONGEST_SCAN), wanted);
  /** After `wait` s, the switch on the answer that ends the round: of the nodes `wanted`
   *  accepts that the scan comes onto, the first whose press stores `record`, tried in the
   *  simulator. Added to `played`; its name, or null. */
  const answer = (played, wait, wanted, record) => {
    const ring = ringAfter(played.concat(`wait ${wait}`), LONGEST_SCAN);
    for (const name of new Set(ring.filter(wanted))) {
      const tried = [...played];
      pressOn(tried, wait, ring, is(name));
      // The press's touch is handled before the switch's line is traced: at its time.
      const { events } = simulate(tried.concat('wait 4'), args);
      const pressed = events.findLast((e) => e.ev === 'switch').t;
      if (events.some((e) => e.ev === 'store.set' && e.key === record && e.t >= pressed)) {
        played.push(...tried.slice(played.length));
        return name;
      }
    }
    return null;
  };
  return { args, take, answer, ringAfter };
}

/** The key lines with which a grown-up turns switch scanning on for the child, after `lines`
 *  on the title: the settings, the lock, the gate's four digits (read from its captions in
 *  the simulator's dump, and reached on its keypad), the corner's scanning switch, and out of
 *  the corner. */
function scanningOnInTheCorner(lines) {
  const DIGITS = ['zero', 'one', 'two', 'three', 'four', 'five', 'six', 'seven', 'eight', 'nine'];
  const played = [...lines];
  const take = (wait, name) => assert.ok(takeByKeys(played, wait, is(name)), `${name} reached`);
  take(0, 'settingsButton');
  take(1, 'lockButton');
  played.push('wait 1.5');
  const asked = simulate(played.concat([0, 1, 2, 3].map((i) => `dump answerWords[${i}]`)), KEY_START).events
    .filter((e) => e.ev === 'dump').map((e) => DIGITS.indexOf(e.tree.text.toLowerCase()));
  assert.ok(asked.every((d) => d >= 0), `the gate asks for digits: ${asked}`);
  for (const digit of asked) take(0.3, `keys[${digit}]`);
  take(1.5, 'switches[2].button');
  take(0.5, 'closeButton');
  return played;
}

/** Playing with the right arrow and Enter (a round's answer taken where the game hands the
 *  highlight); bySwitch gives the one switch's way. */
const BY_KEYS = { args: KEY_START, take: takeByKeys, answer: enterWhereTheGameHandsTheHighlight };

// A round of each phase, from its start to its answer: what is taken, each after a wait (s).
// The round is stored with the answer; `leave`: the seconds of its celebration the child waits
// before going on (the next phase's arrow, or home).
const ROUNDS = [
  {
    phase: 'Phase_1', button: 'level1Button', record: 'LearnPhase1_Rounds', leave: 2,
    play(by, played) {
      assert.ok(by.take(played, 4, named('helpBoard')), 'the throw is listed');
      const pins = takeEach(by.take, played, [4.5, 0.3], (done) => named('Pins[', done));
      assert.ok(pins.length > 0, 'pins fell and were counted');
      return by.answer(played, 1.5, is('rightNumber'), this.record);
    },
  },
  {
    phase: 'Phase_2', button: 'level2Button', record: 'LearnPhase2_Rounds', leave: 2,
    play(by, played) {
      assert.ok(by.take(played, 9.5, (name) => /^frontBlocks\[[0-4]\]$/.test(name)), 'the left pile');
      assert.ok(by.take(played, 0.5, (name) => /^frontBlocks\[[5-9]\]$/.test(name)), 'the right pile');
      return by.answer(played, 2.8, named('answerButtons['), this.record);
    },
  },
  {
    phase: 'Phase_3', button: 'level3Button', record: 'LearnPhase3_Rounds', leave: 2,
    play(by, played) {
      const groups = takeEach(by.take, played, [10.8, 1.6], (done) => named('Items[', done));
      assert.ok(groups.length >= 2, `the asked things taken group by group: ${groups}`);
      return by.answer(played, 2.7, named('answerButtons['), this.record);
    },
  },
];

/** The lines of a child's way `by` from the title (its play button) through a round of each
 *  of `rounds` (phases one after another) and back to the title: the first phase's button on
 *  the level screen, after each round the arrow to the next phase, after the last the home
 *  button, and the level screen's back button. `lines`: played before, on the title. */
function fromTheTitle(by, rounds, lines = []) {
  const played = [...lines];
  const take = (wait, name) => assert.ok(by.take(played, wait, is(name)), `${name} reached`);
  take(3, 'playButton');
  take(2.5, rounds[0].button);
  rounds.forEach((round, i) => {
    // The arrow's curtain comes down and up again: the phase starts 2.5 s later than from the
    // level screen.
    if (i > 0) played.push('wait 2.5');
    assert.ok(round.play(by, played), `${round.phase}: the right answer reached`);
    take(round.leave, i + 1 < rounds.length ? 'nextButton' : 'levelButton');
  });
  take(2.5, 'backButton');
  played.push('wait 2.5');
  return played;
}

/** The same play with taps: each arrow a frame of waiting, each press (Enter, the switch) a
 *  tap on the node the highlight was on (`pressed`, in order). A tap's finger is down for a
 *  frame and lifts before the next; a press's finger lifts at the start of the frame after its
 *  own, so that frame is taken from the lines after the press. */
function asTaps(lines, pressed) {
  const taps = [];
  let owed = 0;
  const wait = (frames) => {
    const taken = Math.min(owed, frames);
    owed -= taken;
    if (frames > taken) taps.push(`frames ${frames - taken}`);
  };
  for (const line of lines) {
    const [command, arg] = line.split(' ');
    if (line === 'key enter' || line === 'switch') {
      assert.equal(owed, 0, 'a press in the frame after another');
      taps.push(`tapnode ${pressed[taps.filter((l) => l.startsWith('tapnode')).length]}`);
      owed = 1;
    } else if (command === 'key') {
      wait(1);
    } else if (command === 'wait' || command === 'frames') {
      wait(command === 'wait' ? seconds(Number(arg)) : Number(arg));
    } else {
      throw new Error(`asTaps: no command ${line}`);
    }
  }
  assert.equal(owed, 0, 'the play ends in a press');
  return taps;
}

/** Plays `lines` (keys or the switch) in the simulator, and the same play with taps (asTaps):
 *  the two traces must hold the same events in the same order at the same times, apart from
 *  the key and switch lines only the first has. Gives the first's events and, for each press,
 *  its frame and the thing the highlight was on. */
function playedAsTapped(lines, args) {
  const { events } = simulate(lines, args);
  const presses = events.filter((e) => (e.ev === 'key' && e.name === 'enter') || e.ev === 'switch');
  // The one thing a press does otherwise than a tap of the node's middle: it touches inside the
  // thing away from every other listed thing, so the debug line naming the touch's point differs.
  const touchPoint = (e) => e.ev === 'log' && /POSX\*/.test(e.text);
  // The runtime's own lines about the keys: each key, the point a press touches, the ring
  // going onto another thing.
  const keyLine = (e) => ['key', 'switch', 'press', 'highlight'].includes(e.ev);
  const byInput = events.filter((e) => !keyLine(e) && !touchPoint(e));
  const tappedAt = simulate(asTaps(lines, presses.map((e) => e.highlight)), args).events;
  const tapped = tappedAt.filter((e) => !keyLine(e) && !touchPoint(e));
  const differs = byInput.findIndex((e, i) => !isDeepStrictEqual(e, tapped[i]));
  assert.equal(differs, -1, `event ${differs}: ${JSON.stringify(byInput[differs])} where the taps gave ` +
                            JSON.stringify(tapped[differs]));
  assert.equal(byInput.length, tapped.length, 'the taps\' trace has more events');
  return { events, presses: presses.map((e) => [Math.round(e.t * FRAMES_PER_SECOND), e.highlight]) };
}

/** Plays simulator lines of waits, frames, keys and switch presses (Space) on the page, frame
 *  for frame; for each press, its frame and the thing the page's ring was on. */
async function playKeys(page, lines) {
  const KEYS = { enter: ['Enter', 'Enter', 13], right: ['ArrowRight', 'ArrowRight', 39], switch: [' ', 'Space', 32] };
  const presses = [];
  for (const line of lines) {
    const [command, arg] = line.split(' ');
    if (command === 'wait' || command === 'frames') {
      await step(page, command === 'wait' ? seconds(Number(arg)) : Number(arg));
      continue;
    }
    const key = command === 'switch' ? 'switch' : arg;
    await page.key(...KEYS[key]);
    if (key !== 'right') presses.push(await page.eval('[zumbaloTest.frames(), (zumbaloTest.dump("keyHighlight") || {}).target]'));
    await step(page, 1);
  }
  return presses;
}

/** What the game asked of the page's host, in the words of the simulator's trace: each effect
 *  played (its file and id) or stopped, the music, each host call; with how many presses came
 *  before it and the frames since the last of them ("press 3 + 40": 40 frames after the third
 *  press). `pressFrames`: each press's frame. */
function afterPresses(happened, pressFrames) {
  return happened.map(({ what, frame }) => {
    const before = pressFrames.filter((f) => f <= frame);
    return `${what} at press ${before.length} + ${frame - (before.at(-1) ?? 0)}`;
  });
}
const HAPPENED = {
  sim: (events) => events.map((e) => ({ frame: Math.round(e.t * FRAMES_PER_SECOND), what:
    e.ev === 'sfx.play' ? `effect ${e.file} #${e.id}` : e.ev === 'sfx.stop' ? `stop #${e.id}`
      : e.ev === 'music.play' ? `music ${e.file}` : e.ev === 'host' ? `${e.role}.${e.method}(${e.arg ?? ''})` : null,
  })).filter((h) => h.what),
  async page(page) {
    const sounds = (await page.eval('zumbaloTest.sound()')).calls.map((c) => ({ frame: c.frame, what:
      c.call === 'playEffect' ? `effect ${c.file} #${c.id}` : c.call === 'stopEffect' ? `stop #${c.id}`
        : c.call === 'playMusic' ? `music ${c.file}` : null }));
    const hosts = (await page.eval('zumbaloTest.hostCalls()')).filter((c) => c.role !== 'page')
      .map((c) => ({ frame: c.frame, what: `${c.role}.${c.method}(${c.arg ?? ''})` }));
    return sounds.filter((h) => h.what).concat(hosts);
  },
};

/** Plays `lines` of keys or the switch on the page and in the simulator and checks them against
 *  the same play with taps (playedAsTapped): the page's presses fall on the simulator's frames
 *  with its ring on the same things, and every effect, music and host call the page's game made
 *  is the simulator's, in the same order, each the same frames after the press before it (the
 *  sounds first, then the host calls, each in order). The rounds reached their end: their
 *  records are stored on the page as in the simulator. */
async function assertPlayedAsTapped(page, lines, args, rounds) {
  const sim = playedAsTapped(lines, args);
  const presses = await playKeys(page, lines);
  assert.deepEqual(presses, sim.presses, 'each press at the simulator\'s frame, on the same thing');
  const frames = presses.map(([frame]) => frame);
  const simHappened = HAPPENED.sim(sim.events);
  const simInOrder = simHappened.filter((h) => !h.what.includes('(')).concat(simHappened.filter((h) => h.what.includes('(')));
  assert.deepEqual(afterPresses(await HAPPENED.page(page), frames), afterPresses(simInOrder, frames));
  for (const { record } of rounds) {
    const stored = sim.events.filter((e) => e.ev === 'store.set' && e.key === record);
    assert.equal(stored.length, 1, `the simulator stored ${record} once`);
    assert.equal(await page.eval(`zumbaloTest.stored(${JSON.stringify(record)})`), stored[0].value, record);
  }
  assert.equal(await page.eval('zumbaloTest.scene()'), 'Main_screen', 'back on the title');
}

test('with the keys alone a child goes from the title through a Phase 1 round and back', async () => {
  const server = await serve(pageDir);
  try {
    // Play on the title, the first phase on the level screen, then the round: the throw, each
    // fallen pin and the right number, each reached with the right arrow and taken with Enter.
    const lines = phase1ByKeys(['wait 3', 'key enter', 'wait 2.5', 'key enter', 'wait 4']);
    const sim = simulate(lines.concat('wait 1'), KEY_START);
    const simRounds = sim.events.filter((e) => e.ev === 'store.set' && e.key === 'LearnPhase1_Rounds');
    assert.equal(simRounds.length, 1, 'the simulator played the round');

    const page = await openGame(server, '&start=Main_screen');
    await playKeys(page, lines);
    await step(page, seconds(1));
    assert.equal(await page.eval('zumbaloTest.scene()'), 'Phase_1');
    assert.equal(await page.eval('zumbaloTest.stored("LearnPhase1_Rounds")'), 1, 'the round was played to its end');
    await page.key('Escape', 'Escape', 27);
    await step(page, seconds(3));
    assert.equal(await page.eval('zumbaloTest.scene()'), 'Level_screen', 'Escape went back');
    assertClean(page, server);
  } finally {
    await server.stop();
  }
});

// Keys held with Alt, Control or Meta are the browser's (Alt+Left goes back a page): the game
// leaves them alone, and the same key alone is the game's again.
test('Enter with Alt, Control or Meta held taps nothing; Enter alone taps play', async () => {
  const server = await serve(pageDir);
  try {
    const page = await openGame(server, '&start=Main_screen');
    await step(page, seconds(3));
    for (const modifiers of [1, 2, 4]) await page.key('Enter', 'Enter', 13, modifiers);
    await step(page, seconds(2.5));
    assert.equal(await page.eval('zumbaloTest.scene()'), 'Main_screen', 'no tap on play');
    await page.key('Enter', 'Enter', 13);
    await step(page, seconds(2.5));
    assert.equal(await page.eval('zumbaloTest.scene()'), 'Level_screen', 'Enter alone tapped play');
    assertClean(page, server);
  } finally {
    await server.stop();
  }
});

// With the right arrow and Enter alone, no finger and no Escape: the title's play button, the
// second phase's button, its round, the arrow to the third phase, its round, its home button,
// and the level screen's back button.
test('with the arrow keys and Enter a child goes from the title through a Phase 2 and a Phase 3 round and back, as by taps',
  async () => {
    const lines = fromTheTitle(BY_KEYS, ROUNDS.slice(1));
    const server = await serve(pageDir);
    try {
      const page = await openGame(server, '&start=Main_screen');
      await assertPlayedAsTapped(page, lines, BY_KEYS.args, ROUNDS.slice(1));
      assertClean(page, server);
    } finally {
      await server.stop();
    }
  });

// A grown-up turns scanning on in the corner with the keys (the gate answered on its keypad);
// from then on the ring steps by itself, and one switch sending Space takes what it is on,
// from the title through a round of each phase and back.
test('scanning turned on in the corner by keys, one switch takes a child from the title through a round of each phase and back, as by taps',
  async () => {
    const lines = fromTheTitle(bySwitch(KEY_START), ROUNDS, scanningOnInTheCorner(['wait 3']));
    const server = await serve(pageDir);
    try {
      const page = await openGame(server, '&start=Main_screen');
      await assertPlayedAsTapped(page, lines, KEY_START, ROUNDS);
      // The setting is the child's, kept for the next visit.
      const child = await page.eval('JSON.parse(localStorage.getItem("zumbalo:children/1/UserDefault.json"))');
      assert.equal(child.SwitchScanning, true);
      assertClean(page, server);
    } finally {
      await server.stop();
    }
  });

// A returning player's stored setting, read from the page's storage: the scan runs from the
// start at the child's step (1 s), its ring where the simulator's is, frame for frame; while
// the tab is hidden it stands still, and once shown it goes on as if no time had passed.
test('a returning player\'s stored scanning setting: the ring steps by itself as in the simulator, and not while hidden',
  async () => {
    const [shown, more] = [seconds(6), seconds(3)];
    const settings = { SwitchScanning: true, SwitchScanTenths: 10 };
    const sim = bySwitch([...KEY_START, ...Object.entries(settings).flatMap(([k, v]) => ['--set', `${k}=${v}`])])
      .ringAfter(['wait 3'], shown + more);
    const server = await serve(pageDir);
    try {
      const page = await openGame(server, '&start=Main_screen', 1024, 768, { 'children/1/UserDefault.json': settings });
      await step(page, seconds(3));
      const ring = (frames) => page.eval(`Array.from({ length: ${frames} }, () => {
        zumbaloTest.step(1);
        return (zumbaloTest.dump('keyHighlight') || {}).target || '';
      })`);
      const before = await ring(shown);
      assert.ok(new Set(before).size >= 4, `the ring stepped over the title: ${[...new Set(before)]}`);
      await setHidden(page, true);
      assert.deepEqual(new Set(await ring(seconds(2))), new Set([before.at(-1)]), 'the ring stood still while hidden');
      await setHidden(page, false);
      assert.deepEqual(before.concat(await ring(more)), sim);
      assertClean(page, server);
    } finally {
      await server.stop();
    }
  });
