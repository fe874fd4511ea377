// Starts the app: Module's set-up for velk.js (the persistent folder, the settings, the asset
// index and the fonts before main), the browser's events, and window.velkControl, the control
// interface (one JSON request text in, a promise of the reply's JSON text out).
'use strict';

var Module = (function (page) {
  var FONTS = [
    ['Carlito', 'Carlito-Regular', '400'], ['Carlito', 'Carlito-Bold', '700'],
    ['Noto Sans Arabic', 'NotoSansArabic-Regular', '400'],
    ['Noto Sans Arabic', 'NotoSansArabic-Bold', '700']
  ];
  // The build's names of the code and the fonts (with a hash of their content), from
  // index.html; a font the build did not publish is missing and the browser's own is used.
  var files = window.VelkFiles || {};
  var started;
  var ready = new Promise(function (resolve) { started = resolve; });

  function fetchText(url) {
    return fetch(url, { cache: 'no-cache' }).then(function (r) {
      if (!r.ok) throw new Error(url + ': ' + r.status);
      return r.text();
    });
  }

  function mkdirs(path) {
    var parts = path.split('/').filter(Boolean), at = '';
    parts.forEach(function (p) {
      at += '/' + p;
      try { FS.mkdir(at); } catch (e) { /* exists */ }
    });
  }

  // Empty stand-ins for the assets, so that the app finds them where it looks; the pictures
  // themselves come by URL when drawn.
  function writeAssetIndex(index) {
    mkdirs('/assets');
    FS.writeFile('/assets/index.tsv', index);
    index.split('\n').forEach(function (line) {
      var path = line.split('\t')[0];
      if (!path || path.indexOf('..') >= 0) return;
      var slash = path.lastIndexOf('/');
      if (slash > 0) mkdirs('/assets/' + path.slice(0, slash));
      FS.writeFile('/assets/' + path, '');
    });
  }

  function loadFonts() {
    return Promise.all(FONTS.map(function (f) {
      var file = files['fonts/' + f[1]];
      if (!file) { console.warn('velk: font ' + f[1] + ' missing'); return null; }
      var face = new FontFace(f[0], 'url(' + file + ')', { weight: f[2] });
      document.fonts.add(face);
      return face.load().catch(function () { console.warn('velk: font ' + file + ' missing'); });
    }));
  }

  function step(name, promise) {
    addRunDependency(name);
    promise.then(function () { removeRunDependency(name); }, function (e) {
      console.error('velk: ' + name + ' failed: ' + e);
      removeRunDependency(name);
    });
  }

  function prepare() {
    mkdirs('/velk');
    FS.mount(IDBFS, {}, '/velk');
    step('velk-storage', new Promise(function (resolve) {
      FS.syncfs(true, function (err) {
        if (err) console.warn('velk: reading the stored documents failed', err);
        resolve();
      });
    }));
    step('velk-settings', fetchText('velk.ini').then(function (text) {
      mkdirs('/config');
      FS.writeFile('/config/velk.ini', text);
    }));
    step('velk-assets', fetchText('assets/index.tsv').then(writeAssetIndex));
    step('velk-fonts', loadFonts());
  }

  function pointerAt(phase) {
    return function (e) {
      if (!e.isPrimary) return;
      if (phase === 0 && e.target.setPointerCapture) e.target.setPointerCapture(e.pointerId);
      Module._velk_web_pointer(phase, e.clientX, e.clientY);
      e.preventDefault();
    };
  }

  function listen() {
    var canvas = document.getElementById('velk-canvas');
    page.canvas.attach(canvas);
    canvas.addEventListener('pointerdown', pointerAt(0));
    canvas.addEventListener('pointermove', pointerAt(1));
    canvas.addEventListener('pointerup', pointerAt(2));
    canvas.addEventListener('pointercancel', pointerAt(3));
    canvas.addEventListener('wheel', function (e) {
      Module._velk_web_wheel(e.clientX, e.clientY, e.deltaY);
      e.preventDefault();
    }, { passive: false });
    // A tap on the canvas ends editing, as on a phone.
    canvas.addEventListener('pointerdown', function () {
      if (document.activeElement && document.activeElement.blur) document.activeElement.blur();
    });
    window.addEventListener('resize', function () { Module._velk_web_resized(); });
    document.addEventListener('visibilitychange', function () {
      Module._velk_web_visibility(document.hidden ? 1 : 0);
      if (document.hidden) page.storage.persistNow();
    });
    window.addEventListener('pagehide', function () { page.storage.persistNow(); });
    document.addEventListener('keydown', function (e) {
      if (page.alerts.key(e)) return;
      if (e.key === 'Escape' && !page.camera.cancel()) Module._velk_web_back();
    });
    // The browser's back is the back key: one history entry stands in front of the app, and
    // each back is taken and put back unless the app did not handle it.
    history.pushState({ velk: 1 }, '');
    window.addEventListener('popstate', function () {
      // The viewfinder, while open, takes the back key for itself.
      if (page.camera.cancel() || Module._velk_web_back()) history.pushState({ velk: 1 }, '');
      else history.back();
    });
  }

  window.velkControl = function (requestJson) {
    return ready.then(function () {
      var ptr = Module._velk_web_control(page.cString(String(requestJson)));
      var reply = UTF8ToString(ptr);
      Module._free(ptr);
      return reply;
    });
  };
  window.velkFrames = function () { return page.canvas.frames; };

  // The installed app starts without a connection from its service worker's cache. Browsers
  // offer service workers only over https and on localhost.
  if ('serviceWorker' in navigator && window.isSecureContext) {
    navigator.serviceWorker.register('velk_sw.js').catch(function (e) {
      console.warn('velk: no offline start: ' + e);
    });
  }

  return {
    locateFile: function (path, prefix) { return prefix + (files[path] || path); },
    preRun: [prepare],
    onRuntimeInitialized: listen,
    postRun: [function () { started(); }],
    print: function (t) { console.log(t); },
    printErr: function (t) { console.warn(t); }
  };
})(VelkPage);
