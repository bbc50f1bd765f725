// SPDX-License-Identifier: Apache-2.0
// The page as a school hosts it: the zip scripts/package writes, unzipped under a sub-path of a
// plain static server that is not ours (Python's http.server), visited once, then played offline
// with the server gone, by taps alone and in real time, as a child plays it. Nothing here uses
// the page's test options: this is the page exactly as served.
//
//   NODE_PATH=/usr/share/nodejs node --test tests/web/hosted_test.mjs    (scripts/test runs it)
import { after, before, test } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync, spawn } from 'node:child_process';
import { mkdtempSync, mkdirSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { launch, repo } from './browser.mjs';

const pageDir = process.env.ZB_WEB_PAGE || join(repo, 'build/web');
const simulator = process.env.ZB_SIM || join(repo, 'build/dev/zumbalo-sim');
// Debian's python: the zip is made and served with what a school's server already has.
const python = '/usr/bin/python3';
const SUB_PATH = 'schools/class-2b/maths';

let browser;
let work;
before(async () => {
  browser = await launch();
  work = mkdtempSync(join(tmpdir(), 'zb-hosted-'));
});
after(async () => {
  await browser?.close();
  if (work) rmSync(work, { recursive: true, force: true });
});

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The game's own time on the page: it runs a frame at each animation frame of the browser and
// takes at most 1/15 s from each, so on a slow machine it falls behind the clock on the wall.
// The page keeps a copy of that sum for the test, made the same way from the browser's frames.
const GAME_CLOCK = `window.zbGameClock = 0;
  (() => { let last; const tick = (t) => { if (last !== undefined) zbGameClock += Math.min((t - last) / 1000, 1 / 15);
    last = t; requestAnimationFrame(tick); }; requestAnimationFrame(tick); })();`;

/** Waits until the game has played `s` seconds more. */
async function play(page, s) {
  const from = await page.eval('window.zbGameClock');
  await page.waitFor(`window.zbGameClock >= ${from + s}`, 600000, `${s} s of the game`);
}

/** The zipped page, unzipped into `site`/SUB_PATH; the folder's path below the site. */
function unzippedPage(site) {
  const zip = join(work, 'page.zip');
  execFileSync(python, [join(repo, 'tools/web/zip_page.py'), '--page', pageDir, '--readme',
                        join(repo, 'docs/web.md'), '--version', 'test', '--out', zip]);
  const into = join(site, SUB_PATH);
  mkdirSync(into, { recursive: true });
  execFileSync(python, ['-m', 'zipfile', '-e', zip, into]);
  return `${SUB_PATH}/zumbalo-page-test/`;
}

/** Python's static server on `site`, on a free port of 127.0.0.1: { url, stop() }. */
async function pythonServer(site) {
  const child = spawn(python, ['-u', '-m', 'http.server', '0', '--bind', '127.0.0.1', '--directory', site],
                      { stdio: ['ignore', 'pipe', 'pipe'] });
  const port = await new Promise((done, fail) => {
    let seen = '';
    child.stdout.on('data', (chunk) => {
      seen += chunk;
      const m = seen.match(/port (\d+)/);
      if (m) done(Number(m[1]));
    });
    child.on('exit', (code) => fail(new Error(`http.server ended (${code}): ${seen}`)));
  });
  child.removeAllListeners('exit');
  return {
    url: `http://127.0.0.1:${port}/`,
    stop: () => new Promise((done) => { child.once('exit', done); child.kill(); }),
  };
}

/** The boxes (design points) of the named nodes in the simulator after `script`'s lines. */
function boxesAfter(start, script, names) {
  const dir = mkdtempSync(join(work, 'sim-'));
  writeFileSync(join(dir, 'play.sim'), script.concat('dump', 'quit').join('\n') + '\n');
  execFileSync(simulator, ['--start', start, '--data-dir', join(dir, 'data'), '--trace', join(dir, 'trace.jsonl'),
                           join(dir, 'play.sim')], { stdio: 'pipe' });
  const dump = readFileSync(join(dir, 'trace.jsonl'), 'utf8').split('\n').filter(Boolean).map(JSON.parse)
    .find((e) => e.ev === 'dump');
  const found = {};
  const walk = (n) => { if (names.includes(n.name)) found[n.name] = n.box; n.children.forEach(walk); };
  walk(dump.tree);
  for (const name of names) assert.ok(found[name], `the simulator has no ${name}`);
  return found;
}
const middle = ([x, y, w, h]) => [x + w / 2, y + h / 2];

/** A finger's tap at a design point of the 1024x768 window (origin bottom left). */
async function tap(page, [x, y]) {
  const point = { x: Math.round(x), y: Math.round(768 - y), id: 1 };
  await page.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
  await sleep(60);
  await page.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  await sleep(60);
}

/** Every stored key of the page's storage whose name has `part`, from every store file. */
function storedKeys(page, part) {
  return page.eval(`Object.keys(localStorage).filter((k) => k.startsWith('zumbalo:'))
    .flatMap((k) => { try { return Object.keys(JSON.parse(localStorage.getItem(k))); } catch { return []; } })
    .filter((key) => key.includes(${JSON.stringify(part)}))`);
}

test('the zipped page, served from a sub-path by another server, plays a Phase 1 round offline', async () => {
  const site = join(work, 'site');
  const path = unzippedPage(site);
  const title = boxesAfter('Main_screen', ['wait 3.5'], ['playButton']);
  const level = boxesAfter('Level_screen', ['wait 2.5'], ['level1Button']);
  // The answer buttons where they stand once the pins are counted: Phase 1's scenario up to its
  // first look at the answers.
  const scenario = readFileSync(join(repo, 'tests/scenarios/phase1_round.sim'), 'utf8').split('\n');
  const counting = scenario.slice(0, scenario.indexOf('dump Phase_1')).filter((l) => l && !l.startsWith('#'));
  const answers = boxesAfter('Phase_1', counting, ['wrongButtonA', 'rightButton', 'wrongButtonB']);

  const server = await pythonServer(site);
  let stopped = false;
  try {
    const page = await browser.newPage(1024, 768);
    await page.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 5 });
    await page.send('Page.addScriptToEvaluateOnNewDocument', { source: GAME_CLOCK });
    await page.goto(server.url + path);
    // The first visit: the service worker of this folder's scope keeps every file.
    await page.waitFor(`navigator.serviceWorker.ready.then(async (r) => {
      if (!r.scope.endsWith(${JSON.stringify('/' + path)})) return false;
      const keys = await caches.keys();
      if (keys.length !== 1) return false;
      const c = await caches.open(keys[0]);
      const have = await Promise.all(['./', 'index.html', 'host.js', 'zumbalo.js', 'zumbalo.wasm', 'files.json',
                                      'data.pack'].map((url) => c.match(url)));
      return have.every(Boolean);
    })`, 60000, 'the service worker to keep every file');
    await server.stop();
    stopped = true;

    await page.reload();
    const logged = () => page.console.map((c) => c.text);
    // The splash, then the title screen; a tap on play, the level screen, its first level.
    await play(page, 5);
    await tap(page, middle(title.playButton));
    await play(page, 3.5);
    await tap(page, middle(level.level1Button));
    await play(page, 5);
    // The first play's throw comes at any tap; the pins lie still 4 s later.
    await tap(page, [900, 420]);
    await play(page, 6);
    // Each fallen pin counted, wherever it came to lie: the floor at both stands' feet is tapped
    // all over, a pass at a time, until a pass counts nothing more (a standing or counted pin ignores the tap).
    const counted = () => logged().filter((t) => /^count no: /.test(t)).length;
    for (let pass = 0, before = -1; pass < 4 && counted() !== before; pass++) {
      before = counted();
      for (let y = 115; y <= 235; y += 24)
        for (const [from, to] of [[45, 335], [665, 995]])
          for (let x = from; x <= to; x += 29) await tap(page, [x, y]);
      await play(page, 0.5);
    }
    assert.ok(counted() > 0, `no pin was counted: ${logged().slice(-20).join(' | ')}`);
    await play(page, 2);
    // Each answer on show once, left to right, until the round ends with the right one.
    const shown = ['wrongButtonA', 'rightButton', 'wrongButtonB'].filter((name) => answers[name][1] >= 0);
    for (const name of shown) {
      await tap(page, middle(answers[name]));
      await play(page, 4);
      if ((await storedKeys(page, 'LearnPhase1_Rounds')).length > 0) break;
    }
    assert.deepEqual(await storedKeys(page, 'LearnPhase1_Rounds'), ['LearnPhase1_Rounds'],
                     'the round ended and was kept in the learning record');
    const errors = page.console.filter((c) => c.type === 'error').map((c) => c.text);
    assert.deepEqual(errors.concat(page.errors), [], 'console errors');
  } finally {
    if (!stopped) await server.stop();
  }
});
