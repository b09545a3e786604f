// The page's side of the browser build, run inside the program's module:
// the save folder kept in IndexedDB, sound through Web Audio, the Java
// side's stand-in, and window.velmora, the record tests and benchmarks read.

var VelmoraPage = (function () {
  'use strict';

  var SAVE_DIR = '/velmora';
  var DB_NAME = 'velmora';
  var DB_STORE = 'files';
  var RETRY_MS = 2000;

  var record = {
    started: false,
    log: [],
    screens: {},       // screen name -> performance.now() of its first frame drawn
    screen: '',
    frames: [],        // {at, work} of each frame drawn, in milliseconds
    store: {saves: 0, failures: 0, pending: false, lastError: ''},
  };
  if (typeof window !== 'undefined') window.velmora = record;

  function log(line) {
    record.log.push(line);
    if (record.log.length > 2000) record.log.splice(0, 1000);
    console.log(line);
  }

  // --- the save folder ------------------------------------------------------
  // The store is an SQLite file in the in-memory file system. After every
  // write to the folder the whole folder (a few pages) goes to IndexedDB in
  // one transaction, so the file and its log are always kept together. A
  // refused transaction (storage full, private mode) is logged once per
  // reason and tried again until it goes through; the save stays in memory
  // meanwhile.

  var db = null;
  var loaded = false;  // the kept save was read into the folder at the start
  var dirty = false, busy = false, again = false, retryTimer = 0, failure = '';

  function openDb(done) {
    if (typeof indexedDB === 'undefined') return done('this browser has no IndexedDB');
    var req;
    try {
      req = indexedDB.open(DB_NAME, 1);
    } catch (e) {
      return done(String(e && e.name || e));
    }
    // (A page of an older version holding the database only delays this.)
    req.onupgradeneeded = function () { req.result.createObjectStore(DB_STORE); };
    req.onsuccess = function () { db = req.result; done(''); };
    req.onerror = function (e) { e.preventDefault(); done(String(req.error && req.error.name || 'refused')); };
  }

  // The kept save is read from IndexedDB as soon as this script runs, while
  // the program and its data are still being fetched and compiled; the
  // folder is filled from it just before the program starts.
  var kept = null;       // path -> bytes, once the read has ended (empty when nothing could be read)
  var keptWaiting = [];  // who waits for the read to end

  function readSaves() {
    var files = {};
    function finish() {
      kept = files;
      keptWaiting.splice(0).forEach(function (f) { f(); });
    }
    openDb(function (why) {
      if (why) {
        log('store: IndexedDB cannot be opened (' + why + '); nothing kept before is read, and this run\'s ' +
            'save stays in the page until IndexedDB takes it');
        return finish();
      }
      var tx;
      try {
        tx = db.transaction(DB_STORE, 'readonly');
      } catch (e) {
        log('store: IndexedDB cannot be read (' + (e && e.name) + ')');
        return finish();
      }
      var req = tx.objectStore(DB_STORE).openCursor();
      req.onsuccess = function () {
        var c = req.result;
        if (!c) return;
        if (typeof c.key === 'string' && c.key.indexOf(SAVE_DIR + '/') === 0 && c.value instanceof Uint8Array)
          files[c.key] = c.value;
        c.continue();
      };
      tx.oncomplete = function () { loaded = true; finish(); };
      tx.onerror = tx.onabort = function (e) {
        if (e && e.preventDefault) e.preventDefault();
        log('store: the kept save cannot be read (' + (tx.error && tx.error.name) + '); starting afresh');
        files = {};
        finish();
      };
    });
  }

  // Fills the save folder from the read: now, answering true, when the read
  // has ended; otherwise once it ends (answering false), calling done.
  function loadSaves(done) {
    function fill() {
      if (!FS.analyzePath(SAVE_DIR).exists) FS.mkdir(SAVE_DIR);
      Object.keys(kept).forEach(function (path) { FS.writeFile(path, kept[path]); });
      kept = {};
      done();
    }
    if (kept) {
      fill();
      return true;
    }
    keptWaiting.push(fill);
    return false;
  }

  function underSaveDir(path) {
    return typeof path === 'string' && path.indexOf(SAVE_DIR + '/') === 0;
  }

  function changed() {
    if (dirty) return;
    dirty = true;
    record.store.pending = true;
    // After the frame that wrote: one copy for all of its writes.
    setTimeout(keep, 0);
  }

  // The file system calls the program's writes, truncations, renames and
  // removals go through.
  function watchWrites() {
    ['write', 'truncate', 'ftruncate', 'unlink', 'rename'].forEach(function (name) {
      var original = FS[name];
      FS[name] = function (target) {
        var result = original.apply(this, arguments);
        var path = typeof target === 'string' ? target : target && target.path;
        if (typeof target === 'number') {
          var stream = FS.getStream(target);
          path = stream && stream.path;
        }
        if (underSaveDir(path) || (name === 'rename' && underSaveDir(arguments[1]))) changed();
        return result;
      };
    });
  }

  function saveFiles() {
    var out = {};
    FS.readdir(SAVE_DIR).forEach(function (name) {
      if (name === '.' || name === '..') return;
      var path = SAVE_DIR + '/' + name;
      if (FS.isFile(FS.stat(path).mode)) out[path] = FS.readFile(path);
    });
    return out;
  }

  function refused(why) {
    dirty = true;
    record.store.failures++;
    record.store.lastError = why;
    if (why !== failure)
      log('store: the browser refused to keep the save (' + why + '); it stays in this page and is tried again');
    failure = why;
    clearTimeout(retryTimer);
    retryTimer = setTimeout(keep, RETRY_MS);
  }

  function keep() {
    if (busy) { again = true; return; }
    if (!dirty) return;
    if (!db) {
      // Opening failed at the start (private mode, no IndexedDB): ask again.
      busy = true;
      openDb(function (why) {
        busy = false;
        if (why) return refused(why);
        keep();
      });
      return;
    }
    dirty = false;
    busy = true;
    var finished = false;
    function end(why) {
      if (finished) return;
      finished = true;
      busy = false;
      if (why) {
        refused(why);
      } else {
        if (failure) log('store: the save is kept again');
        failure = '';
        record.store.saves++;
        record.store.pending = dirty;
      }
      if (again) { again = false; keep(); }
    }
    try {
      var files = saveFiles();
      var tx = db.transaction(DB_STORE, 'readwrite');
      var store = tx.objectStore(DB_STORE);
      var keys = store.getAllKeys();
      keys.onsuccess = function () {
        if (!loaded && keys.result.length) {
          // IndexedDB came up only after the start, and holds a save this
          // page never read: it is not written over.
          try { tx.abort(); } catch (ignored) {}
          end('IndexedDB holds a save this page could not read when it started; reload to play it');
          return;
        }
        loaded = true;
        try {
          keys.result.forEach(function (k) { if (!(k in files)) store.delete(k); });
          Object.keys(files).forEach(function (k) { store.put(files[k], k); });
        } catch (e) {
          try { tx.abort(); } catch (ignored) {}
          end(String(e && e.name || e));
        }
      };
      // A failed request aborts the whole transaction (nothing of it is
      // kept), which onabort reports.
      tx.oncomplete = function () { end(''); };
      tx.onabort = function () { end(String(tx.error && tx.error.name || 'aborted')); };
    } catch (e) {
      end(String(e && e.name || e));
    }
  }

  // --- sound ------------------------------------------------------------------

  var audio = {ctx: null, buffers: {}, loading: {}, music: null, musicGain: null, effectsGain: null,
               musicVolume: 1, effectsVolume: 1, effects: []};

  function context() {
    if (audio.ctx) return audio.ctx;
    var Ctx = typeof AudioContext !== 'undefined' ? AudioContext :
              typeof webkitAudioContext !== 'undefined' ? webkitAudioContext : null;
    if (!Ctx) return null;
    audio.ctx = new Ctx();
    audio.musicGain = audio.ctx.createGain();
    audio.musicGain.gain.value = audio.musicVolume;
    audio.musicGain.connect(audio.ctx.destination);
    audio.effectsGain = audio.ctx.createGain();
    audio.effectsGain.gain.value = audio.effectsVolume;
    audio.effectsGain.connect(audio.ctx.destination);
    return audio.ctx;
  }

  // Browsers start sound only from a person's touch, key or click.
  function unlockOnGesture() {
    var events = ['pointerdown', 'touchend', 'mousedown', 'keydown'];
    function unlock() {
      var ctx = context();
      if (ctx && ctx.state !== 'running') ctx.resume();
      if (ctx && ctx.state === 'running')
        events.forEach(function (e) { window.removeEventListener(e, unlock, true); });
    }
    events.forEach(function (e) { window.addEventListener(e, unlock, true); });
  }

  function load(path, then) {
    if (audio.buffers[path]) return then && then(audio.buffers[path]);
    var ctx = context();
    if (!ctx) return;
    if (audio.loading[path]) {
      if (then) audio.loading[path].push(then);
      return;
    }
    audio.loading[path] = then ? [then] : [];
    var bytes;
    try {
      bytes = FS.readFile(path);
    } catch (e) {
      delete audio.loading[path];
      return log('audio: cannot read "' + path + '"');
    }
    var copy = bytes.buffer.slice(bytes.byteOffset, bytes.byteOffset + bytes.byteLength);
    ctx.decodeAudioData(copy, function (buffer) {
      audio.buffers[path] = buffer;
      var waiting = audio.loading[path] || [];
      delete audio.loading[path];
      waiting.forEach(function (f) { f(buffer); });
    }, function () {
      delete audio.loading[path];
      log('audio: cannot play "' + path + '"');
    });
  }

  function stopMusic() {
    if (audio.music && audio.music.source) {
      try { audio.music.source.stop(); } catch (ignored) {}
    }
    audio.music = null;
  }

  function startMusicAt(m, offset) {
    var ctx = context();
    if (!ctx || !m.buffer || audio.music !== m) return;
    var s = ctx.createBufferSource();
    s.buffer = m.buffer;
    s.loop = m.loop;
    s.connect(audio.musicGain);
    s.start(0, offset % m.buffer.duration);
    m.source = s;
    m.startedAt = ctx.currentTime - offset;
  }

  var sound = {
    load: function (path) { load(path); },
    unload: function (path) { delete audio.buffers[path]; },
    music: function (path, loop) {
      stopMusic();
      var m = {path: path, loop: loop, buffer: null, source: null, startedAt: 0, pausedAt: -1};
      audio.music = m;
      load(path, function (buffer) {
        m.buffer = buffer;
        if (m.pausedAt < 0) startMusicAt(m, 0);
        else m.pausedAt = 0;
      });
    },
    stopMusic: stopMusic,
    pauseMusic: function (paused) {
      var m = audio.music, ctx = audio.ctx;
      if (!m) return;
      if (paused) {
        m.pausedAt = m.source && ctx ? ctx.currentTime - m.startedAt : 0;
        if (m.source) { try { m.source.stop(); } catch (ignored) {} m.source = null; }
      } else {
        var at = Math.max(0, m.pausedAt);
        m.pausedAt = -1;
        if (m.buffer) startMusicAt(m, at);
      }
    },
    musicVolume: function (gain) {
      audio.musicVolume = gain;
      if (audio.musicGain) audio.musicGain.gain.value = gain;
    },
    effect: function (path) {
      load(path, function (buffer) {
        var ctx = context();
        if (!ctx || ctx.state !== 'running') return;  // nobody has touched the page yet
        var s = ctx.createBufferSource();
        s.buffer = buffer;
        s.connect(audio.effectsGain);
        s.onended = function () { audio.effects = audio.effects.filter(function (x) { return x !== s; }); };
        audio.effects.push(s);
        s.start();
      });
    },
    stopEffects: function () {
      audio.effects.forEach(function (s) { try { s.stop(); } catch (ignored) {} });
      audio.effects = [];
    },
    effectsVolume: function (gain) {
      audio.effectsVolume = gain;
      if (audio.effectsGain) audio.effectsGain.gain.value = gain;
    },
  };

  // --- the page's address -----------------------------------------------------
  // ?bridge=simulated&level=5&size=480x800&renderer=software become the
  // program's options --bridge simulated --level 5 ...

  function arguments_() {
    var out = ['--data-dir', SAVE_DIR + '/', '--assets', '/assets'];
    if (typeof location === 'undefined') return out;
    var allowed = ['bridge', 'level', 'size', 'renderer'];
    new URLSearchParams(location.search).forEach(function (value, key) {
      if (allowed.indexOf(key) >= 0) out.push('--' + key, value);
    });
    return out;
  }

  // The browser's back navigation is the phone's back key: a guard entry
  // in the history catches it, and is put back each time.
  function backNavigation() {
    if (typeof history === 'undefined' || !history.pushState) return;
    history.pushState({velmora: 'guard'}, '');
    window.addEventListener('popstate', function () {
      history.pushState({velmora: 'guard'}, '');
      if (Module._velmora_web_back) Module._velmora_web_back();
    });
  }

  return {
    record: record,
    log: log,
    sound: sound,
    keepSave: function () { if (dirty || record.store.pending) { dirty = true; keep(); } },
    arguments: arguments_,
    start: function () {
      record.started = true;
      var loading = document.getElementById('loading');
      if (loading) loading.remove();
    },
    frameDrawn: function (seconds, screen) {
      var now = performance.now();
      if (!(screen in record.screens)) record.screens[screen] = now;
      record.screen = screen;
      record.frames.push({at: now, work: seconds * 1000});
      if (record.frames.length > 20000) record.frames.splice(0, 10000);
    },
    readSaves: readSaves,
    beforeMain: function () {
      watchWrites();
      unlockOnGesture();
      backNavigation();
      // Read already: the folder is filled now. Otherwise the program
      // waits for the read.
      if (!loadSaves(function () {})) {
        addRunDependency('velmora-save');
        loadSaves(function () { removeRunDependency('velmora-save'); });
      }
      if (typeof document !== 'undefined')
        document.addEventListener('visibilitychange', function () {
          if (document.visibilityState === 'hidden') VelmoraPage.keepSave();
          // A hidden page gets no animation frames: the game hears of it
          // now, once SDL (whose listener comes after this one) has queued it.
          setTimeout(function () { if (Module._velmora_web_take_events) Module._velmora_web_take_events(); }, 0);
        });
      if (typeof window !== 'undefined') window.addEventListener('pagehide', function () { VelmoraPage.keepSave(); });
    },
  };
})();

VelmoraPage.readSaves();
Module['arguments'] = VelmoraPage.arguments();
Module['preRun'] = [].concat(Module['preRun'] || [], [VelmoraPage.beforeMain]);
Module['print'] = function (text) { VelmoraPage.log(text); };
Module['printErr'] = function (text) { VelmoraPage.log(text); };
