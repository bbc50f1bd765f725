// SPDX-License-Identifier: Apache-2.0
// Debian's Chromium, headless with its software WebGL, driven over the DevTools protocol (the
// `ws` package from Debian's node-ws; NODE_PATH=/usr/share/nodejs), and the page's own server.
// Shared by the browser tests (tests/web/page_test.mjs) and the page's benchmark
// (bench/web/page_bench.mjs).
import { spawn } from 'node:child_process';
import { mkdtempSync, readFileSync, rmSync, existsSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { delimiter, join, resolve, dirname } from 'node:path';
import { fileURLToPath } from 'node:url';
import { createRequire } from 'node:module';

const require = createRequire(import.meta.url);
const WebSocket = require('ws');

const here = dirname(fileURLToPath(import.meta.url));
export const repo = resolve(here, '..', '..');
/** The page a school is served (build/web), and the same page with the tests' build of the
 *  game, which answers for its nodes, scene and store (build/web-test). */
export const servedPage = process.env.ZB_WEB_PAGE || join(repo, 'build/web');
export const testPage = process.env.ZB_WEB_TEST_PAGE || join(repo, 'build/web-test');
/** The tests' part of the web host, run before a page's own scripts (Page.useHostHooks). */
const hostHooks = readFileSync(join(here, 'host-hooks.js'), 'utf8');

/** The chromium to drive: $ZB_CHROMIUM, else the first chromium on PATH. */
export function findChromium() {
  if (process.env.ZB_CHROMIUM) return process.env.ZB_CHROMIUM;
  for (const dir of (process.env.PATH || '').split(delimiter)) {
    for (const name of ['chromium', 'chromium-browser']) {
      const full = join(dir, name);
      if (existsSync(full)) return full;
    }
  }
  throw new Error('no chromium on PATH (scripts/setup web installs Debian\'s; ZB_CHROMIUM names another)');
}

function waitForLine(child, pattern, what, timeoutMs) {
  return new Promise((resolvePromise, reject) => {
    let seen = '';
    const timer = setTimeout(() => reject(new Error(`${what} did not start: ${seen.slice(-2000)}`)), timeoutMs);
    const onData = (chunk) => {
      seen += chunk.toString();
      const m = seen.match(pattern);
      if (m) {
        clearTimeout(timer);
        resolvePromise(m);
      }
    };
    child.stdout?.on('data', onData);
    child.stderr?.on('data', onData);
    child.on('exit', (code) => {
      clearTimeout(timer);
      reject(new Error(`${what} ended (${code}): ${seen.slice(-2000)}`));
    });
  });
}

/** Serves `dir` on 127.0.0.1 with tools/web/serve.mjs; { url, answered, stop() }. `answered`
 *  holds every request the server answered, { method, path, status }, whoever asked (the page
 *  or its service worker). */
const portsServed = new Set();
export async function serve(dir, port = 0) {
  // Each server is an origin new to the browser: one on a port an earlier server had would find
  // that server's service worker, caches and storage in the browser's profile (the served page's
  // worker answering for the tests' page), so such a port is given up for another.
  for (;;) {
    const server = await serveOnce(dir, port);
    if (port !== 0 || !portsServed.has(server.port)) {
      portsServed.add(server.port);
      return server;
    }
    await server.stop();
  }
}

async function serveOnce(dir, port) {
  const child = spawn(process.execPath, [join(repo, 'tools/web/serve.mjs'), dir, String(port), '--log'],
                      { stdio: ['ignore', 'pipe', 'pipe'] });
  const answered = [];
  let partial = '';
  child.stdout.on('data', (chunk) => {
    const lines = (partial + chunk.toString()).split('\n');
    partial = lines.pop();
    for (const line of lines) {
      const m = line.match(/^(GET|HEAD) (\S+) (\d+)$/);
      if (m) answered.push({ method: m[1], path: new URL(m[2], 'http://x').pathname, status: Number(m[3]) });
    }
  });
  const m = await waitForLine(child, /serving (http:\/\/127\.0\.0\.1:\d+\/)/, 'the page server', 10000);
  child.removeAllListeners('exit');
  return {
    url: m[1],
    port: Number(new URL(m[1]).port),
    answered,
    stop: () => new Promise((done) => {
      if (child.exitCode !== null) return done();
      child.once('exit', () => done());
      child.kill('SIGTERM');
    }),
  };
}

/** One DevTools connection: send(method, params) and events by name. */
class Connection {
  constructor(ws) {
    this.ws = ws;
    this.nextId = 1;
    this.pending = new Map();
    this.listeners = new Map();
    ws.on('message', (data) => {
      const msg = JSON.parse(data.toString());
      if (msg.id !== undefined) {
        const p = this.pending.get(msg.id);
        if (!p) return;
        this.pending.delete(msg.id);
        if (msg.error) p.reject(new Error(`${p.method}: ${msg.error.message}`));
        else p.resolve(msg.result);
      } else {
        const key = (msg.sessionId || '') + ' ' + msg.method;
        for (const fn of this.listeners.get(key) || []) fn(msg.params);
      }
    });
    ws.on('close', () => {
      for (const p of this.pending.values()) p.reject(new Error('the browser closed the connection'));
      this.pending.clear();
    });
  }
  send(method, params = {}, sessionId) {
    const id = this.nextId++;
    const msg = { id, method, params };
    if (sessionId) msg.sessionId = sessionId;
    return new Promise((resolvePromise, reject) => {
      this.pending.set(id, { resolve: resolvePromise, reject, method });
      this.ws.send(JSON.stringify(msg));
    });
  }
  on(sessionId, method, fn) {
    const key = (sessionId || '') + ' ' + method;
    if (!this.listeners.has(key)) this.listeners.set(key, []);
    this.listeners.get(key).push(fn);
  }
}

/** A page (tab) of the browser, with what the tests look at: console errors, page errors and
 *  every request's URL. */
export class Page {
  constructor(conn, sessionId) {
    this.conn = conn;
    this.sessionId = sessionId;
    this.console = [];
    this.errors = [];
    this.requests = [];
    conn.on(sessionId, 'Runtime.consoleAPICalled', (p) => {
      const text = p.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || '')).join(' ');
      this.console.push({ type: p.type, text });
    });
    conn.on(sessionId, 'Runtime.exceptionThrown', (p) => {
      const d = p.exceptionDetails;
      this.errors.push((d.exception && d.exception.description) || d.text);
    });
    conn.on(sessionId, 'Log.entryAdded', (p) => {
      if (p.entry.level === 'error') this.errors.push(`${p.entry.source}: ${p.entry.text} ${p.entry.url || ''}`);
    });
    conn.on(sessionId, 'Network.requestWillBeSent', (p) => this.requests.push(p.request.url));
  }
  send(method, params) {
    return this.conn.send(method, params, this.sessionId);
  }
  async init(width, height) {
    await this.send('Runtime.enable');
    await this.send('Log.enable');
    await this.send('Network.enable');
    await this.send('Page.enable');
    await this.send('Emulation.setDeviceMetricsOverride',
                    { width, height, deviceScaleFactor: 1, mobile: false });
  }
  /** From now on every document this page loads runs the tests' part of the web host
   *  (host-hooks.js) before its own scripts. */
  async useHostHooks() {
    await this.send('Page.addScriptToEvaluateOnNewDocument', { source: hostHooks });
  }
  /** Loads `url` and waits for its load event. */
  async goto(url) {
    const loaded = new Promise((done) => this.conn.on(this.sessionId, 'Page.loadEventFired', done));
    await this.send('Page.navigate', { url });
    await loaded;
  }
  async reload() {
    const loaded = new Promise((done) => this.conn.on(this.sessionId, 'Page.loadEventFired', done));
    await this.send('Page.reload', { ignoreCache: false });
    await loaded;
  }
  /** Evaluates an expression (awaiting a promise) and returns its value. */
  async eval(expression) {
    const r = await this.send('Runtime.evaluate', { expression, awaitPromise: true, returnByValue: true });
    if (r.exceptionDetails) {
      const d = r.exceptionDetails;
      throw new Error(`in the page: ${(d.exception && d.exception.description) || d.text}`);
    }
    return r.result.value;
  }
  /** Waits until `expression` is truthy in the page; returns its value. */
  async waitFor(expression, timeoutMs = 20000, what = expression) {
    const end = Date.now() + timeoutMs;
    for (;;) {
      const v = await this.eval(`(() => { try { return ${expression}; } catch (e) { return undefined; } })()`);
      if (v) return v;
      if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
      await new Promise((r) => setTimeout(r, 50));
    }
  }
  /** A tap with one finger at a CSS pixel (touch events, as a tablet sends them). */
  async tap(x, y) {
    await this.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [{ x, y, id: 1 }] });
    await this.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
  }
  /** A click of the mouse at a CSS pixel. */
  async click(x, y) {
    for (const type of ['mouseMoved', 'mousePressed', 'mouseReleased'])
      await this.send('Input.dispatchMouseEvent', { type, x, y, button: 'left', clickCount: 1 });
  }
  /** A key pressed and let go; `modifiers` held with it: Alt 1, Control 2, Meta 4, Shift 8. */
  async key(key, code, keyCode, modifiers = 0) {
    for (const type of ['keyDown', 'keyUp'])
      await this.send('Input.dispatchKeyEvent', { type, key, code, windowsVirtualKeyCode: keyCode, modifiers });
  }
  async screenshot() {
    const r = await this.send('Page.captureScreenshot', { format: 'png' });
    return Buffer.from(r.data, 'base64');
  }
}

/** Starts headless Chromium with its software WebGL; { newPage(w, h), close() }. `env`: more
 *  of its environment (FONTCONFIG_FILE, say). */
export async function launch({ env = {} } = {}) {
  const profile = mkdtempSync(join(tmpdir(), 'zb-chromium-'));
  const args = [
    '--headless', '--use-angle=swiftshader', '--enable-unsafe-swiftshader',
    '--no-first-run', '--no-default-browser-check', '--disable-background-networking',
    '--disable-component-update', '--disable-sync', '--disable-quic', '--disable-extensions',
    '--disable-default-apps', '--metrics-recording-only', '--mute-audio',
    '--force-device-scale-factor=1', '--window-size=1024,768',
    `--user-data-dir=${profile}`, '--remote-debugging-port=0', 'about:blank',
  ];
  // Chromium refuses to start as root with its sandbox on; users are not root.
  if (process.getuid?.() === 0) args.unshift('--no-sandbox');
  const child = spawn(findChromium(), args, { stdio: ['ignore', 'ignore', 'pipe'], env: { ...process.env, ...env } });
  const m = await waitForLine(child, /DevTools listening on (ws:\/\/\S+)/, 'chromium', 30000);
  child.removeAllListeners('exit');
  const ws = new WebSocket(m[1], { perMessageDeflate: false });
  await new Promise((done, fail) => {
    ws.once('open', done);
    ws.once('error', fail);
  });
  const conn = new Connection(ws);
  return {
    conn,
    async newPage(width = 1024, height = 768) {
      const { targetId } = await conn.send('Target.createTarget', { url: 'about:blank' });
      const { sessionId } = await conn.send('Target.attachToTarget', { targetId, flatten: true });
      const page = new Page(conn, sessionId);
      page.targetId = targetId;
      await page.init(width, height);
      return page;
    },
    async close() {
      try {
        await Promise.race([conn.send('Browser.close'), new Promise((r) => setTimeout(r, 3000))]);
      } catch {
        // already gone
      }
      ws.terminate();
      if (child.exitCode === null) {
        await Promise.race([new Promise((r) => child.once('exit', r)), new Promise((r) => setTimeout(r, 5000))]);
        if (child.exitCode === null) child.kill('SIGKILL');
      }
      // The browser's helper processes can outlive it by a moment, still writing into the
      // profile's cache: removing it is tried again for a second before it counts as failed.
      rmSync(profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    },
  };
}
