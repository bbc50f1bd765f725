// SPDX-License-Identifier: Apache-2.0
// The page's web host: what the Java host does on a phone, done with the browser's own APIs.
// It fetches the data files (with the loading bar), starts the game on the canvas, drives its
// frames, hands it fingers, the back key and the tab's visibility, plays its sounds with Web
// Audio, draws its text with the Canvas 2D API, keeps its store in the browser's storage and
// answers its host calls. No framework; nothing is requested outside the page's own origin.
'use strict';

(function () {
  const FRAME = 1 / 60;
  const WRITABLE = '/data/';
  const STORE_PREFIX = 'zumbalo:';

  // --- options -----------------------------------------------------------------------------
  // The page a school serves reads only its fit from its address: real frames, a random seed,
  // the title screen, the device's language. The browser tests stand a script of theirs in front
  // of this one (tests/web/host-hooks.js), which leaves `window.zumbaloTestHost`; only through
  // it are the options other ("frame": "fixed", every frame 1/60 s, or "manual", frames only
  // when it runs them), and only it watches the game.
  const testHost = window.zumbaloTestHost || null;
  const options = {
    frame: 'real',
    seed: (Math.random() * 0xffffffff) >>> 0,
    start: '',
    lang: deviceLanguage(),
    // The one option a page reads from its address: "fit=exact" stretches the picture over
    // the window; by default it keeps its 4:3 shape, the screen's background carried on beside it.
    keepShape: pageFit(new URLSearchParams(location.search).get('fit')),
  };
  if (testHost) Object.assign(options, testHost.options(options));

  function pageFit(fit) {
    if (fit === null || fit === 'keep-shape') return true;
    if (fit === 'exact') return false;
    console.warn('zumbalo: unknown fit "' + fit + '" (keep-shape or exact); the picture keeps its shape');
    return true;
  }

  function deviceLanguage() {
    const tag = (navigator.languages && navigator.languages[0]) || navigator.language || 'en';
    return tag.slice(0, 2).toLowerCase();
  }

  // --- loading -----------------------------------------------------------------------------
  const loading = document.getElementById('loading');
  const fill = loading.querySelector('.fill');
  function progress(fraction) {
    const percent = Math.round(Math.min(1, Math.max(0, fraction)) * 100);
    fill.style.width = percent + '%';
    loading.setAttribute('aria-valuenow', String(percent));
  }
  function problem(text) {
    const p = loading.querySelector('.problem');
    p.textContent = text;
    p.hidden = false;
    console.error('zumbalo: ' + text);
  }

  /** Whether the page can go offline here: a service worker runs only on HTTPS or localhost. */
  const offlineHere = window.isSecureContext && 'caches' in window && 'serviceWorker' in navigator;

  /** Fetches one of the page's own files. When no service worker saw the request (the first
   *  visit, before the worker runs), a copy is kept in the build's offline cache (named after
   *  the build, as sw.js names it) once the build is known and the file was read whole, so the
   *  worker need not fetch it again; a request the worker answered is kept by the worker.
   *  Gives { response, keep(build) }. */
  async function fetchKept(url) {
    const byWorker = offlineHere && !!navigator.serviceWorker.controller;
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ': ' + response.status);
    const copy = offlineHere && !byWorker ? response.clone() : null;
    const keep = (build) => {
      if (!copy) return;
      caches.open('zumbalo-' + build).then((cache) => cache.put(url, copy)).catch((e) => {
        console.warn('zumbalo: ' + url + ' is not kept offline (' + e + ')');
      });
    };
    return { response, keep };
  }

  const loadedByWorker = offlineHere && !!navigator.serviceWorker.controller;
  /** The page's own files, which the browser loaded before any service worker ran. */
  const PAGE_FILES = ['page.css', 'zumbalo.js', 'host.js', 'zumbalo.wasm', 'manifest.webmanifest', 'icon.svg'];

  /** On the first visit, before any worker runs, keeps the page and its own files in the
   *  build's offline cache, read again from the browser's HTTP cache (not the network), so that
   *  the first worker fetches none of them again; one the browser did not keep is fetched. */
  async function keepPageFiles(build) {
    // Whether a worker answered the page's loads is known from the start: the first worker may
    // take over while the game compiles.
    if (!offlineHere || loadedByWorker) return;
    try {
      const cache = await caches.open('zumbalo-' + build);
      const kept = async (url) => {
        const response = await fetch(url, { cache: 'only-if-cached', mode: 'same-origin' }).catch(() => null);
        if (response && response.ok) return response;
        const fetched = await fetch(url);
        if (!fetched.ok) throw new Error(url + ': ' + fetched.status);
        return fetched;
      };
      // The page itself, whatever its query: "./" and "index.html" are one file.
      const page = await kept(location.href);
      await Promise.all([cache.put('./', page.clone()), cache.put('index.html', page)]);
      await Promise.all(PAGE_FILES.map(async (url) => cache.put(url, await kept(url))));
    } catch (e) {
      console.warn('zumbalo: the page\'s files are not kept offline yet (' + e + ')');
    }
  }

  /** Reads one pack of files, `size` bytes, from `response` while `onBytes` follows the
   *  fraction that arrived. */
  async function readPack(url, response, size, onBytes) {
    const pack = new Uint8Array(size);
    let arrived = 0;
    const reader = response.body.getReader();
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      if (arrived + value.length > pack.length) throw new Error(url + ' is longer than its list');
      pack.set(value, arrived);
      arrived += value.length;
      if (onBytes) onBytes(arrived / (pack.length || 1));
    }
    if (arrived !== pack.length) throw new Error(url + ' is shorter than its list');
    return pack;
  }

  /** Fetches the data files, packed one after another in one file, while the bar follows
   *  the bytes that arrived; each file is a view of the pack. The other languages' voices
   *  are not among them (see LanguageVoices). */
  async function fetchDataFiles() {
    const listed = await fetchKept('files.json');
    const list = await listed.response.json();
    listed.keep(list.build);
    const fonts = loadFonts(list.fonts || [], list.build);
    const packed = await fetchKept(list.pack);
    const pack = await readPack(list.pack, packed.response, list.size, progress);
    packed.keep(list.build);
    const files = new Map();
    for (const f of list.data) files.set(f.name, pack.subarray(f.offset, f.offset + f.size));
    return { build: list.build, files, languages: list.languages || {}, fonts: await fonts };
  }

  /** The page's own fonts (the faces the other shells draw with, cut down to the game's
   *  characters), fetched beside the data files and ready before the first caption. Gives the
   *  families that loaded; one that did not is logged, and the browser's fonts stand in. */
  async function loadFonts(fonts, build) {
    const loaded = await Promise.all(fonts.map(async ({ family, file }) => {
      try {
        const fetched = await fetchKept(file);
        const face = new FontFace(family, await fetched.response.arrayBuffer());
        fetched.keep(build);
        document.fonts.add(await face.load());
        return family;
      } catch (e) {
        console.warn('zumbalo: the font ' + file + ' is not loaded (' + e + '); the browser\'s own stands in');
        return null;
      }
    }));
    return loaded.filter(Boolean);
  }

  /** Each language's voices come in a pack of their own, with its index, fetched only for a
   *  language the game speaks: for the page's language once the game runs, for another when
   *  the game first asks for one of its files (until then its English lines play). Its files
   *  join the data files as "<code>/<name>", and the pack and its index are kept for offline
   *  play. A pack that cannot be fetched is logged once; the next ask tries again. */
  class LanguageVoices {
    constructor(files, languages, build) {
      this.files = files;
      this.languages = languages;
      this.build = build;
      this.pending = new Map(); // code -> Promise<boolean>
      this.warned = new Set();
    }
    /** Starts fetching `code`'s pack unless it is here or coming; true once its files are in. */
    want(code) {
      const entry = Object.prototype.hasOwnProperty.call(this.languages, code) ? this.languages[code] : null;
      if (!entry) return Promise.resolve(false);
      let pending = this.pending.get(code);
      if (pending) return pending;
      pending = (async () => {
        const indexed = await fetchKept(entry.index);
        const index = await indexed.response.json();
        const packed = await fetchKept(entry.pack);
        const pack = await readPack(entry.pack, packed.response, index.size);
        for (const f of index.data) this.files.set(code + '/' + f.name, pack.subarray(f.offset, f.offset + f.size));
        indexed.keep(this.build);
        packed.keep(this.build);
        return true;
      })().catch((e) => {
        this.pending.delete(code);
        if (!this.warned.has(code)) {
          this.warned.add(code);
          console.warn('zumbalo: the ' + code + ' voices could not be loaded (' + e.message + '); the English ones play');
        }
        return false;
      });
      this.pending.set(code, pending);
      return pending;
    }
  }

  // --- stored progress ---------------------------------------------------------------------
  /** The store's files in localStorage, one key each ("zumbalo:" and the file's name), the
   *  bytes one character each. Storage that is full or refused (a private window) is logged
   *  once, and write and remove answer false; the game plays on with what it holds in memory. */
  const storage = {
    warned: false,
    warn(what, error) {
      if (this.warned) return;
      this.warned = true;
      console.warn('zumbalo: the browser\'s storage ' + what + ' (' + (error && error.name) +
                   '); progress is kept only while the page is open');
    },
    read(name) {
      let text;
      try {
        text = window.localStorage.getItem(STORE_PREFIX + name);
      } catch (e) {
        this.warn('cannot be read', e);
        return null;
      }
      if (text === null) return null;
      const bytes = new Uint8Array(text.length);
      for (let i = 0; i < text.length; i++) bytes[i] = text.charCodeAt(i) & 0xff;
      return bytes;
    },
    write(name, bytes) {
      let text = '';
      for (let i = 0; i < bytes.length; i += 4096)
        text += String.fromCharCode.apply(null, bytes.subarray(i, i + 4096));
      try {
        window.localStorage.setItem(STORE_PREFIX + name, text);
        return true;
      } catch (e) {
        this.warn('refused the progress', e);
        return false;
      }
    },
    remove(name) {
      try {
        window.localStorage.removeItem(STORE_PREFIX + name);
        return true;
      } catch (e) {
        this.warn('refused the progress', e);
        return false;
      }
    },
  };

  // --- sound -------------------------------------------------------------------------------
  /** One playing sound: a buffer source that can pause (remembering where) and resume. */
  class Voice {
    constructor(player, buffer, loop, output, onEnd) {
      this.player = player;
      this.onEnd = onEnd;
      this.buffer = buffer;
      this.loop = loop;
      this.output = output;
      this.offset = 0;
      this.source = null;
      this.startedAt = 0;
      this.ended = false;
    }
    start() {
      if (this.source || this.ended) return;
      const ctx = this.player.ctx;
      const source = ctx.createBufferSource();
      source.buffer = this.buffer;
      source.loop = this.loop;
      source.connect(this.output);
      source.onended = () => {
        if (this.source === source) {
          this.source = null;
          this.ended = true;
          if (this.onEnd) this.onEnd();
        }
      };
      source.start(0, this.offset % this.buffer.duration);
      this.source = source;
      this.startedAt = ctx.currentTime - this.offset;
    }
    pause() {
      if (!this.source) return;
      const source = this.source;
      this.source = null;
      this.offset = this.player.ctx.currentTime - this.startedAt;
      if (!this.loop && this.offset >= this.buffer.duration) this.ended = true;
      source.onended = null;
      source.stop();
    }
    stop() {
      this.pause();
      this.ended = true;
    }
  }

  /** Music and effects on the Web Audio API. Sounds are decoded from the fetched data files.
   *  The browser lets audio start only after the child's first tap: until then music waits and
   *  effects are skipped (they would all sound at once on the first tap). */
  class SoundPlayer {
    constructor(files) {
      this.files = files;
      const Context = window.AudioContext || window.webkitAudioContext;
      this.ctx = Context ? new Context() : null;
      this.decoded = new Map(); // file -> Promise<AudioBuffer|null>
      this.music = null;        // { file, loop, voice, paused }
      this.effects = new Map(); // id -> Voice (or a pending start)
      this.effectsPaused = false;
      this.hidden = false;
      this.unlocked = false;
      if (this.ctx) {
        this.musicGain = this.ctx.createGain();
        this.effectsGain = this.ctx.createGain();
        this.musicGain.connect(this.ctx.destination);
        this.effectsGain.connect(this.ctx.destination);
      }
    }
    get running() {
      return this.ctx && this.ctx.state === 'running';
    }
    /** The first tap or key: browsers start audio only from one. */
    unlock() {
      if (!this.ctx || this.running || this.hidden) return;
      this.unlocked = true;
      this.ctx.resume().then(() => this.startMusic());
    }
    setHidden(hidden) {
      this.hidden = hidden;
      if (!this.ctx) return;
      if (hidden) this.ctx.suspend();
      else if (this.unlocked) this.ctx.resume();
    }
    decode(file) {
      let pending = this.decoded.get(file);
      if (!pending) {
        const bytes = this.files.get(file);
        if (!bytes || !this.ctx) {
          pending = Promise.resolve(null);
        } else {
          pending = this.ctx.decodeAudioData(bytes.slice().buffer).catch((e) => {
            console.warn('zumbalo: cannot decode sound ' + file + ' (' + e + ')');
            return null;
          });
        }
        this.decoded.set(file, pending);
      }
      return pending;
    }
    /** Decodes every sound ahead of its first use, one after another so that the first
     *  frames keep the processor. */
    decodeAll() {
      const names = [...this.files.keys()].filter((name) => /\.(mp3|ogg|wav)$/i.test(name));
      const next = () => {
        const name = names.shift();
        if (name) this.decode(name).then(() => setTimeout(next, 0));
      };
      next();
    }
    playMusic(file, loop) {
      if (this.music && this.music.voice) this.music.voice.stop();
      this.music = { file, loop, voice: null, paused: false };
      this.startMusic();
    }
    startMusic() {
      const music = this.music;
      if (!music || music.voice || music.paused || !this.ctx) return;
      this.decode(music.file).then((buffer) => {
        if (!buffer || this.music !== music || music.voice) return;
        music.voice = new Voice(this, buffer, music.loop, this.musicGain);
        if (!music.paused) music.voice.start();
      });
    }
    pauseMusic() {
      if (!this.music) return;
      this.music.paused = true;
      if (this.music.voice) this.music.voice.pause();
    }
    resumeMusic() {
      if (!this.music) return;
      this.music.paused = false;
      if (this.music.voice) this.music.voice.start();
      else this.startMusic();
    }
    setMusicVolume(volume) {
      if (this.musicGain) this.musicGain.gain.value = Math.min(1, Math.max(0, volume));
    }
    playEffect(id, file, loop) {
      if (!this.running || this.effectsPaused) return;
      const wanted = { pending: true };
      this.effects.set(id, wanted);
      this.decode(file).then((buffer) => {
        if (this.effects.get(id) !== wanted) return; // stopped while decoding
        if (!buffer) {
          this.effects.delete(id);
          return;
        }
        const voice = new Voice(this, buffer, loop, this.effectsGain, () => {
          if (this.effects.get(id) === voice) this.effects.delete(id);
        });
        this.effects.set(id, voice);
        voice.start();
      });
    }
    stopEffect(id) {
      const voice = this.effects.get(id);
      this.effects.delete(id);
      if (voice && voice.stop) voice.stop();
    }
    stopAllEffects() {
      for (const voice of this.effects.values())
        if (voice.stop) voice.stop();
      this.effects.clear();
    }
    pauseAllEffects() {
      this.effectsPaused = true;
      for (const voice of this.effects.values())
        if (voice.pause) voice.pause();
    }
    resumeAllEffects() {
      this.effectsPaused = false;
      for (const [id, voice] of this.effects) {
        if (!voice.start) continue;
        if (voice.ended) this.effects.delete(id);
        else voice.start();
      }
    }
    setEffectsVolume(volume) {
      if (this.effectsGain) this.effectsGain.gain.value = Math.min(1, Math.max(0, volume));
    }
  }

  // --- text ------------------------------------------------------------------------------
  /** Text drawn with the Canvas 2D API: white on transparent, premultiplied, rows top to
   *  bottom, as the game's other text services give it. Lines break at "\n"; each line is as
   *  high as the font and starts at the left, or at the right when its first letter is of a
   *  right-to-left script. The page's own fonts cover every language the game speaks; the
   *  browser shapes Arabic and Devanagari with them. */
  class TextPainter {
    /** `families`: the page's own fonts that loaded ("Zumbalo Latin", ..., "Zumbalo CJK SC"). */
    constructor(families) {
      this.canvas = document.createElement('canvas');
      this.ctx = this.canvas.getContext('2d', { willReadFrequently: true });
      this.boxes = new Map(); // font, size and text -> the laid-out lines
      this.families = families;
    }
    /** The CJK font's face for the text's Chinese characters: Korean with Hangul, Japanese
     *  with kana, else Chinese (Simplified), as every shell chooses it. */
    static cjkFace(text) {
      if (/[\u1100-\u11ff\u3130-\u318f\uac00-\ud7af]/.test(text)) return 'KR';
      return /[\u3040-\u30ff\u31f0-\u31ff]/.test(text) ? 'JP' : 'SC';
    }
    font(name, size, text) {
      const weight = /bold/i.test(name) ? 'bold ' : '';
      if (this.families.length) {
        // Every script's own font in turn, and of the CJK font's faces the one of the text's
        // language: each character takes the first that has it.
        const cjk = 'Zumbalo CJK ' + TextPainter.cjkFace(text);
        const list = this.families.filter((f) => !f.startsWith('Zumbalo CJK ') || f === cjk);
        return weight + size + 'px ' + list.map((f) => '"' + f + '"').join(', ') + ', sans-serif';
      }
      // Without the page's fonts the browser picks its own for the scripts it needs.
      const family = String(name).replace(/\.(ttf|otf)$/i, '').replace(/["\\]/g, '');
      return weight + size + 'px "' + family + '", sans-serif';
    }
    /** The lines of `text` with their boxes: { width, height, lines: [{ text, rtl, width, ascent, height }] }. */
    layout(text, fontName, points) {
      const size = Math.min(512, Math.max(1, Math.round(points)));
      const key = fontName + '\x1f' + size + '\x1f' + text;
      let box = this.boxes.get(key);
      if (box) return box;
      const ctx = this.ctx;
      ctx.font = this.font(fontName, size, text);
      box = { font: ctx.font, width: 0, height: 0, lines: [] };
      for (const line of text.replace(/\r/g, '').split('\n')) {
        const strong = line.match(/[A-Za-z\u00c0-\u024f\u0370-\u03ff\u0400-\u04ff\u0590-\u08ff\u0900-\u0dff\u3040-\u30ff\u3400-\u9fff\uac00-\ud7af\ufb1d-\ufdff\ufe70-\ufefc]/);
        const rtl = !!strong && /[\u0590-\u08ff\ufb1d-\ufdff\ufe70-\ufefc]/.test(strong[0]);
        ctx.direction = rtl ? 'rtl' : 'ltr';
        const m = ctx.measureText(line || ' ');
        const ascent = Math.ceil(m.fontBoundingBoxAscent || size * 0.8);
        const descent = Math.ceil(m.fontBoundingBoxDescent || size * 0.25);
        const width = line ? Math.ceil(m.width) : 0;
        box.lines.push({ text: line, rtl, width, ascent, height: ascent + descent });
        box.width = Math.max(box.width, width);
        box.height += ascent + descent;
      }
      if (!box.width) box.height = 0;
      if (this.boxes.size > 2000) this.boxes.clear();
      this.boxes.set(key, box);
      return box;
    }
    measure(text, font, points) {
      if (!text) return { width: 0, height: 0 };
      const box = this.layout(text, font, points);
      return { width: box.width, height: box.height };
    }
    /** { width, height, pixels }: exactly the measured size. */
    draw(text, font, points) {
      const box = text ? this.layout(text, font, points) : { width: 0, height: 0 };
      if (!box.width || !box.height) return { width: 0, height: 0, pixels: new Uint8ClampedArray(0) };
      this.canvas.width = box.width;
      this.canvas.height = box.height;
      const ctx = this.ctx;
      ctx.clearRect(0, 0, box.width, box.height);
      ctx.font = box.font;
      ctx.fillStyle = '#ffffff';
      ctx.textBaseline = 'alphabetic';
      let y = 0;
      for (const line of box.lines) {
        ctx.direction = line.rtl ? 'rtl' : 'ltr';
        ctx.textAlign = line.rtl ? 'right' : 'left';
        if (line.text) ctx.fillText(line.text, line.rtl ? box.width : 0, y + line.ascent);
        y += line.height;
      }
      const pixels = ctx.getImageData(0, 0, box.width, box.height).data;
      for (let i = 0; i < pixels.length; i += 4) {
        const a = pixels[i + 3];
        pixels[i] = a;
        pixels[i + 1] = a;
        pixels[i + 2] = a;
      }
      return { width: box.width, height: box.height, pixels };
    }
  }

  // --- host calls --------------------------------------------------------------------------
  /** The four host classes' calls, answered as a web page can: advertising, analytics,
   *  cross-promotion and the title screen's back press have nothing to do on a page (which
   *  cannot close itself). */
  function hostCall() {
    return true;
  }

  /** Offers the share picture: through the Web Share API where the browser has it, else as a
   *  download; then tells the game that sharing is done. */
  function offerPicture(game, name, bytes) {
    const file = new File([bytes], name, { type: 'image/png' });
    const done = () => game._zb_share_done();
    if (navigator.canShare && navigator.canShare({ files: [file] })) {
      navigator.share({ files: [file], title: 'Zumbalo' }).then(done, () => download(file, done));
    } else {
      download(file, done);
    }
  }
  function download(file, done) {
    const url = URL.createObjectURL(file);
    const a = document.createElement('a');
    a.href = url;
    a.download = file.name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(url), 10000);
    done();
  }

  // --- input -------------------------------------------------------------------------------
  const PHASE = { down: 0, move: 1, up: 2, cancel: 3 };

  /** Mouse, pen and touch pointers become fingers (several at once on a tablet); keys go to the
   *  game, which takes Escape as the back key and the arrows, Tab, Enter and Space for its
   *  highlight (a key the game takes does nothing else in the page: Tab does not leave the
   *  canvas, Space and the arrows do not scroll); the browser's back gesture is the back key.
   *  The canvas takes the focus at start, so the keys work before any click. */
  function wireInput(game, canvas, sound) {
    const fingers = new Map(); // pointerId -> the game's finger id
    let nextFinger = 1;
    const buffers = { ids: game._malloc(4), xs: game._malloc(4), ys: game._malloc(4) };
    function send(phase, id, event) {
      const rect = canvas.getBoundingClientRect();
      const x = (event.clientX - rect.left) * (canvas.width / Math.max(1, rect.width));
      const y = (event.clientY - rect.top) * (canvas.height / Math.max(1, rect.height));
      game.HEAP32[buffers.ids >> 2] = id;
      game.HEAPF32[buffers.xs >> 2] = x;
      game.HEAPF32[buffers.ys >> 2] = y;
      game._zb_touches(phase, 1, buffers.ids, buffers.xs, buffers.ys);
    }
    canvas.addEventListener('pointerdown', (e) => {
      sound.unlock();
      if (e.pointerType === 'mouse' && e.button !== 0) return;
      if (fingers.has(e.pointerId)) return;
      const id = nextFinger++;
      fingers.set(e.pointerId, id);
      canvas.setPointerCapture(e.pointerId);
      e.preventDefault();
      send(PHASE.down, id, e);
    });
    canvas.addEventListener('pointermove', (e) => {
      const id = fingers.get(e.pointerId);
      if (id !== undefined) send(PHASE.move, id, e);
    });
    const end = (phase) => (e) => {
      // A finger's lift is what lets a page start its audio (a mouse's press already did).
      sound.unlock();
      const id = fingers.get(e.pointerId);
      if (id === undefined) return;
      fingers.delete(e.pointerId);
      send(phase, id, e);
    };
    canvas.addEventListener('pointerup', end(PHASE.up));
    canvas.addEventListener('pointercancel', end(PHASE.cancel));
    canvas.addEventListener('contextmenu', (e) => e.preventDefault());

    window.addEventListener('keydown', (e) => {
      sound.unlock();
      // A key with Alt, Control or Meta is the browser's or the system's (Alt+Left goes back a
      // page, Control+Tab to another tab): the game leaves it alone.
      if (e.altKey || e.ctrlKey || e.metaKey) return;
      // Which keys are the game's, and what each does, the game says (the same in every shell).
      const key = e.key === 'Tab' && e.shiftKey ? 'Shift+Tab' : e.key;
      if (game.ccall('zb_key', 'number', ['string', 'number'], [key, e.repeat ? 1 : 0])) e.preventDefault();
    });
    canvas.focus();
    // The browser's back gesture: one history entry of the page's own stands in front, and a
    // back press is handed to the game and the entry put back.
    history.pushState({ zumbalo: true }, '');
    window.addEventListener('popstate', () => {
      game._zb_back();
      history.pushState({ zumbalo: true }, '');
    });
  }

  // --- the game ----------------------------------------------------------------------------
  function fitCanvas(canvas) {
    const dpr = window.devicePixelRatio || 1;
    const width = Math.max(1, Math.round(canvas.clientWidth * dpr));
    const height = Math.max(1, Math.round(canvas.clientHeight * dpr));
    if (canvas.width !== width || canvas.height !== height) {
      canvas.width = width;
      canvas.height = height;
      return true;
    }
    return false;
  }

  async function main() {
    const canvas = document.getElementById('game');
    if ('serviceWorker' in navigator) {
      navigator.serviceWorker.register('sw.js', { updateViaCache: 'none' }).catch((e) => {
        console.warn('zumbalo: no offline copy (' + e + ')');
      });
    }
    // The game compiles while its data files arrive. Its host (below) is complete before the
    // game first calls it, at start.
    const zbHost = {};
    const module = createZumbalo({
      zbHost,
      // The game's log lines are not errors of the page.
      print: (line) => console.log(line),
      printErr: (line) => console.log(line),
    });
    let data;
    try {
      data = await fetchDataFiles();
    } catch (e) {
      problem('The game\'s files could not be loaded (' + e.message + ').');
      return;
    }
    const sound = new SoundPlayer(data.files);
    const text = new TextPainter(data.fonts);
    const voices = new LanguageVoices(data.files, data.languages, data.build);
    let game;
    Object.assign(zbHost, {
      files: data.files,
      voices,
      sound,
      text,
      storage,
      hostCall,
      offerPicture: (name, bytes) => offerPicture(game, name, bytes),
    });
    try {
      game = await module;
    } catch (e) {
      problem('This browser cannot run the game (' + e + ').');
      return;
    }
    // The game is in, its wasm fetched whole: the page's files can be kept offline.
    keepPageFiles(data.build);
    // The game's frame; the tests' script may watch each one.
    let step = (dt) => game._zb_frame(dt);
    if (testHost) step = testHost.attach({ game, canvas, host: zbHost, build: data.build, frame: step });
    fitCanvas(canvas);
    const ok = game.ccall('zb_start', 'number', ['number', 'number', 'string', 'string', 'number', 'string', 'number'],
                          [canvas.width, canvas.height, WRITABLE, options.lang, options.seed, options.start,
                           options.keepShape ? 1 : 0]);
    if (!ok) {
      problem('The game could not start: this browser gives it no WebGL.');
      return;
    }
    loading.classList.add('done');
    sound.decodeAll();
    // The page's own language: its voices arrive after the game's first frames.
    voices.want(options.lang);
    wireInput(game, canvas, sound);
    document.addEventListener('visibilitychange', () => {
      sound.setHidden(document.hidden);
      game._zb_hidden(document.hidden ? 1 : 0);
    });
    window.addEventListener('resize', () => {
      if (fitCanvas(canvas)) game._zb_resize(canvas.width, canvas.height);
    });

    if (options.frame !== 'manual') {
      let last = performance.now();
      const tick = (now) => {
        step(options.frame === 'fixed' ? FRAME : (now - last) / 1000);
        last = now;
        requestAnimationFrame(tick);
      };
      requestAnimationFrame(tick);
    }
    window.dispatchEvent(new Event('zumbalo-started'));
  }

  main();
})();
