// SPDX-License-Identifier: Apache-2.0
// The browser tests' part of the web host. browser.mjs has the browser run it in every page
// before the page's own scripts; it leaves `window.zumbaloTestHost`, which the page's host.js
// asks for its options and hands the game, and once the game runs it offers
// `window.zumbaloTest`: what the tests read and do. It records the sound and host calls by
// wrapping the page's own objects, so that the page itself records nothing.
//
// Options from the page's address: "frame=fixed" (every frame 1/60 s) or "frame=manual" (frames
// only through zumbaloTest.step), "seed=N", "start=SCREEN", "lang=CODE".
//
// Node positions, the running scene and stored values come from the exports of the tests'
// build of the game (build/web-test); against the served page (build/web) zumbaloTest has the
// rest: frames, pixels, the recorded calls, the build's name.
'use strict';

(function () {
  const FRAME = 1 / 60;
  const query = new URLSearchParams(location.search);
  const recorded = { sound: [], host: [] };

  // The sound player's calls as they are recorded: each call's name and its arguments' names.
  const SOUND_CALLS = {
    playMusic: ['file', 'loop'],
    pauseMusic: [],
    resumeMusic: [],
    setMusicVolume: ['volume'],
    playEffect: ['id', 'file', 'loop'],
    stopEffect: ['id'],
    stopAllEffects: [],
    pauseAllEffects: [],
    resumeAllEffects: [],
    setEffectsVolume: ['volume'],
  };

  /** Records the sound player's calls, each with the game clock's `frame` at the call. */
  function recordSound(sound, clock) {
    for (const [call, names] of Object.entries(SOUND_CALLS)) {
      const own = sound[call].bind(sound);
      sound[call] = (...args) => {
        const entry = { call, frame: clock() };
        names.forEach((name, i) => (entry[name] = args[i]));
        recorded.sound.push(entry);
        return own(...args);
      };
    }
  }

  /** What plays now. */
  function soundState(sound) {
    const music = sound.music && {
      file: sound.music.file, loop: sound.music.loop, paused: sound.music.paused,
      playing: !!(sound.music.voice && sound.music.voice.source),
    };
    const effects = [];
    for (const [id, voice] of sound.effects)
      if (voice.source) effects.push(id);
    return { context: sound.ctx ? sound.ctx.state : 'none', music, effects };
  }

  window.zumbaloTestHost = {
    options(defaults) {
      return {
        frame: query.get('frame') || defaults.frame,
        seed: query.has('seed') ? Number(query.get('seed')) >>> 0 : defaults.seed,
        start: query.get('start') || defaults.start,
        lang: query.get('lang') || defaults.lang,
      };
    },

    /** Called with the game before it starts; gives the frame the page is to run. */
    attach({ game, canvas, host, build, frame }) {
      let frames = 0;
      // The game clock in frames, as the simulator's trace times its events (its time times
      // 60); against the served page, which does not tell it, the frames run.
      const clock = typeof game._zb_game_seconds === 'function'
        ? () => Math.round(game._zb_game_seconds() * 60) : () => frames;
      recordSound(host.sound, clock);
      const hostCall = host.hostCall;
      host.hostCall = (role, method, arg) => {
        recorded.host.push({ role, method, arg, frame: clock() });
        return hostCall(role, method, arg);
      };
      // The share picture is recorded and the game told at once that sharing is done: no
      // share sheet or download waits for a person.
      host.offerPicture = (name, bytes) => {
        recorded.host.push({ role: 'page', method: 'offerPicture', arg: name, size: bytes.length });
        game._zb_share_done();
      };

      const scenes = typeof game._zb_scene_name === 'function';
      const string = (ptr) => game.UTF8ToString(ptr);
      // When the first frame ran, and when each screen first ran a frame of its own (no
      // transition), in milliseconds since the page's start.
      let firstFrame = null;
      const firstFrames = {};
      const step = (dt) => {
        frame(dt);
        frames++;
        if (firstFrame === null) firstFrame = performance.now();
        if (scenes && !game._zb_in_transition()) {
          const scene = string(game._zb_scene_name());
          if (!(scene in firstFrames)) firstFrames[scene] = performance.now();
        }
      };

      const pixel = new Uint8Array(4);
      const tests = {
        build,
        frames: () => frames,
        firstFrame: () => firstFrame,
        firstFrames,
        /** Runs n frames of 1/60 s at once. */
        step(n) {
          for (let i = 0; i < n; i++) step(FRAME);
        },
        /** Runs one frame of 1/60 s and waits for the GPU to finish it (reading a pixel back
         *  waits for every command before it); its whole time in µs. */
        timedStep() {
          const gl = canvas.getContext('webgl');
          const t0 = performance.now();
          step(FRAME);
          gl.readPixels(0, 0, 1, 1, gl.RGBA, gl.UNSIGNED_BYTE, pixel);
          return (performance.now() - t0) * 1000;
        },
        sound: () => ({ calls: recorded.sound.slice(), state: soundState(host.sound) }),
        hostCalls: () => recorded.host.slice(),
        /** True once the voices of `code` are in (fetched if they were not asked for yet). */
        voicesLoaded: (code) => host.voices.want(code),
        hasDataFile: (name) => host.files.has(name),
        /** The canvas's pixels right after a frame: RGBA rows top to bottom. */
        pixelsAfterFrame() {
          step(FRAME);
          const gl = canvas.getContext('webgl');
          const w = canvas.width, h = canvas.height;
          const flipped = new Uint8Array(w * h * 4);
          gl.readPixels(0, 0, w, h, gl.RGBA, gl.UNSIGNED_BYTE, flipped);
          const rows = new Uint8Array(w * h * 4);
          for (let y = 0; y < h; y++)
            rows.set(flipped.subarray((h - 1 - y) * w * 4, (h - y) * w * 4), y * w * 4);
          return { width: w, height: h, rows };
        },
      };
      if (scenes) {
        Object.assign(tests, {
          scene: () => string(game._zb_scene_name()),
          /** The simulator's dump of the node at `path` ("" = the running scene). */
          dump: (path) => JSON.parse(string(game.ccall('zb_dump', 'number', ['string'], [path || '']))),
          /** A design point as a CSS pixel of the page. */
          toPage(x, y) {
            const p = JSON.parse(string(game._zb_design_to_canvas(x, y)));
            const rect = canvas.getBoundingClientRect();
            return p && [rect.left + p[0] * rect.width / canvas.width, rect.top + p[1] * rect.height / canvas.height];
          },
          stored: (key) => game.ccall('zb_stored_integer', 'number', ['string'], [key]),
        });
      }
      window.addEventListener('zumbalo-started', () => (window.zumbaloTest = tests), { once: true });
      return step;
    },
  };
})();
