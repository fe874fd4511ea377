// The page's input and output beside the canvas: fetch, alerts, text fields, storage, device
// facts, sounds and pickers. Extends VelkPage (velk_page.js).
'use strict';

(function (page) {
  function cString(text) {
    var bytes = lengthBytesUTF8(text) + 1;
    var ptr = Module._malloc(bytes);
    stringToUTF8(text, ptr, bytes);
    return ptr;
  }
  page.cString = cString;

  // --- HTTP: a transfer that does not complete is a failure; any status is a reply ---
  page.http = {
    fetch: function (url, headers, body, timeoutMs, get, done) {
      var abort = new AbortController();
      var timer = timeoutMs > 0 ? setTimeout(function () { abort.abort(); }, timeoutMs) : 0;
      var init = {
        method: get ? 'GET' : 'POST', headers: headers, signal: abort.signal,
        cache: 'no-store', credentials: 'omit'
      };
      if (!get) init.body = body;
      fetch(url, init).then(function (response) {
        return response.arrayBuffer().then(function (data) {
          return { status: response.status, data: new Uint8Array(data) };
        });
      }).then(function (reply) {
        clearTimeout(timer);
        done(true, reply.status, reply.data);
      }, function () {
        clearTimeout(timer);
        done(false, 0, null);
      });
    }
  };

  // --- alerts: modal dialogs; Return presses the first button, Escape the last ---
  page.alerts = (function () {
    var a = { open: [] };
    a.show = function (id, title, message, buttons, rightToLeft) {
      var cover = document.createElement('div');
      cover.className = 'velk-cover';
      var box = document.createElement('div');
      box.className = 'velk-alert';
      box.setAttribute('role', 'alertdialog');
      box.dir = rightToLeft ? 'rtl' : 'ltr';
      if (title) {
        var h = document.createElement('h2');
        h.textContent = title;
        box.appendChild(h);
      }
      if (message) {
        var p = document.createElement('p');
        p.textContent = message;
        box.appendChild(p);
      }
      var row = document.createElement('div');
      row.className = 'velk-buttons';
      buttons.forEach(function (label, index) {
        var b = document.createElement('button');
        b.textContent = label;
        b.addEventListener('click', function (e) {
          e.stopPropagation();
          Module._velk_web_alert_pressed(id, index);
        });
        row.appendChild(b);
      });
      box.appendChild(row);
      cover.appendChild(box);
      ['pointerdown', 'pointerup', 'touchstart', 'wheel'].forEach(function (type) {
        cover.addEventListener(type, function (e) { e.stopPropagation(); }, { passive: true });
      });
      document.body.appendChild(cover);
      a.open.push({ id: id, element: cover, buttons: buttons.length });
      if (document.activeElement && document.activeElement.blur) document.activeElement.blur();
    };
    a.close = function (id) {
      a.open = a.open.filter(function (o) {
        if (o.id === id) o.element.remove();
        return o.id !== id;
      });
    };
    a.key = function (event) {
      var top = a.open[a.open.length - 1];
      if (!top) return false;
      if (event.key === 'Enter') Module._velk_web_alert_pressed(top.id, 0);
      else if (event.key === 'Escape') Module._velk_web_alert_pressed(top.id, top.buttons - 1);
      event.preventDefault();
      return true;
    };
    return a;
  })();

  // --- text fields: real inputs over the canvas ---
  page.fields = (function () {
    var f = { all: new Map() };
    function send(id, phase, text) {
      Module._velk_web_field_event(id, phase, cString(text));
    }
    f.create = function (id, o) {
      var el = document.createElement(o.multiline ? 'textarea' : 'input');
      el.className = 'velk-field' + (o.noBackground ? ' velk-bare' : '');
      el.value = o.text;
      el.placeholder = o.placeholder;
      el.dir = o.rightToLeft ? 'rtl' : 'ltr';
      el.style.textAlign = o.centred ? 'center' : 'start';
      el.setAttribute('enterkeyhint', o.returnKey || 'done');
      if (o.numeric) el.setAttribute('inputmode', 'numeric');
      el.dataset.fontSize = o.fontSize;
      el.style.fontFamily = o.font === 'GE_SS_Two_Medium' ? '"Noto Sans Arabic", Carlito'
        : 'Carlito, "Noto Sans Arabic"';
      el.addEventListener('focus', function () { send(id, 0, el.value); });
      el.addEventListener('input', function () { send(id, 1, el.value); });
      el.addEventListener('blur', function () { send(id, 3, el.value); });
      el.addEventListener('keydown', function (e) {
        if (page.alerts.open.length) { e.preventDefault(); return; }
        if (e.key === 'Enter' && !o.multiline) {
          e.preventDefault();
          send(id, 2, el.value);
        }
      });
      document.getElementById('velk-fields').appendChild(el);
      f.all.set(id, el);
    };
    f.frame = function (id, x, y, w, h) {
      var el = f.all.get(id);
      if (!el) return;
      var scale = page.viewport.box().scale;
      el.style.left = x + 'px';
      el.style.top = y + 'px';
      el.style.width = w + 'px';
      el.style.height = h + 'px';
      el.style.fontSize = (el.dataset.fontSize * scale) + 'px';
    };
    f.setText = function (id, text) { var el = f.all.get(id); if (el) el.value = text; };
    f.visible = function (id, v) { var el = f.all.get(id); if (el) el.hidden = !v; };
    f.focus = function (id, on) {
      var el = f.all.get(id);
      if (!el) return;
      if (on) el.focus({ preventScroll: true }); else el.blur();
    };
    f.remove = function (id) {
      var el = f.all.get(id);
      if (!el) return;
      f.all.delete(id);
      el.remove();
    };
    return f;
  })();

  // --- storage: the persistent folder goes back to IndexedDB shortly after each change ---
  page.storage = (function () {
    var s = { timer: 0, busy: false, again: false };
    s.persistNow = function () {
      if (s.busy) { s.again = true; return; }
      s.busy = true;
      FS.syncfs(false, function (err) {
        s.busy = false;
        if (err) console.warn('velk: storing the documents failed', err);
        if (s.again) { s.again = false; s.persistSoon(); }
      });
    };
    s.persistSoon = function () {
      if (s.timer) return;
      s.timer = setTimeout(function () { s.timer = 0; s.persistNow(); }, 200);
    };
    return s;
  })();

  // --- device facts, links and the position ---
  page.device = {
    fact: function (which) {
      var ua = navigator.userAgent;
      if (which === 0) {
        if (/Android/.test(ua)) return 'android';
        if (/iPhone|iPad|iPod/.test(ua)) return 'ios';
        return 'web';
      }
      var m = /Android [\d.]+; ([^;)]+)/.exec(ua);
      if (m && m[1] !== 'K') return m[1].trim();
      m = /(iPhone|iPad|iPod)/.exec(ua);
      if (m) return m[1];
      return (navigator.platform || 'Browser').trim();
    },
    openUrl: function (url) {
      try { return !!window.open(url, '_blank', 'noopener'); } catch (e) { return false; }
    },
    locate: function (id) {
      if (!navigator.geolocation) { Module._velk_web_location(id, 0, 0, 0); return; }
      navigator.geolocation.getCurrentPosition(function (p) {
        Module._velk_web_location(id, 1, p.coords.latitude, p.coords.longitude);
      }, function () { Module._velk_web_location(id, 0, 0, 0); }, { timeout: 15000 });
    }
  };

  // --- sounds through Web Audio, at their pitch ---
  page.sound = (function () {
    var s = { context: null, playing: new Map(), buffers: new Map() };
    function bytesOf(path) {
      if (path.indexOf('/assets/') === 0) {
        return fetch('assets/' + path.slice(8)).then(function (r) {
          if (!r.ok) throw new Error('missing');
          return r.arrayBuffer();
        });
      }
      return Promise.resolve().then(function () { return FS.readFile(path).slice().buffer; });
    }
    // A browser holds the sound of a page that the member has not touched yet (a start that
    // goes to home by itself): its clock stands still and a sound would never end, keeping
    // whatever waits for its end waiting. Such a sound fails at once, as a missing one does;
    // the member's first touch lets the later ones play.
    function running(ctx) {
      if (ctx.state === 'running') return Promise.resolve(true);
      return Promise.race([
        ctx.resume().then(function () { return ctx.state === 'running'; }, function () {
          return false;
        }),
        new Promise(function (resolve) {
          setTimeout(function () { resolve(ctx.state === 'running'); }, 300);
        })]);
    }
    document.addEventListener('pointerdown', function () {
      if (s.context && s.context.state === 'suspended') s.context.resume();
    }, true);
    s.play = function (id, path, pitch) {
      try {
        s.context = s.context || new (window.AudioContext || window.webkitAudioContext)();
      } catch (e) { setTimeout(function () { Module._velk_web_sound_ended(id, 0); }); return; }
      var ctx = s.context;
      s.playing.set(id, null);
      bytesOf(path).then(function (data) { return ctx.decodeAudioData(data); }).then(function (buf) {
        return running(ctx).then(function (ok) {
          if (!ok) throw new Error('held until the member touches the page');
          return buf;
        });
      }).then(function (buf) {
        if (!s.playing.has(id)) return;
        var node = ctx.createBufferSource();
        node.buffer = buf;
        node.playbackRate.value = pitch > 0 ? pitch : 1;
        node.connect(ctx.destination);
        node.onended = function () {
          if (!s.playing.has(id)) return;
          s.playing.delete(id);
          Module._velk_web_sound_ended(id, 1);
        };
        s.playing.set(id, node);
        node.start();
      }).catch(function () {
        if (!s.playing.has(id)) return;
        s.playing.delete(id);
        Module._velk_web_sound_ended(id, 0);
      });
    };
    s.stop = function (id) {
      if (!s.playing.has(id)) return;
      var node = s.playing.get(id);
      s.playing.delete(id);
      if (node) { node.onended = null; try { node.stop(); } catch (e) { /* not started */ } }
      setTimeout(function () { Module._velk_web_sound_ended(id, 0); });
    };
    return s;
  })();

  // --- the microphone: 16-bit mono PCM at the device's rate, into a WAV file ---
  page.recorder = (function () {
    var r = { now: null };
    r.available = function () {
      return !!(navigator.mediaDevices && navigator.mediaDevices.getUserMedia) &&
        !!(window.AudioContext || window.webkitAudioContext);
    };
    function wav(chunks, samples, rate) {
      var out = new DataView(new ArrayBuffer(44 + samples * 2));
      var text = function (at, s) {
        for (var i = 0; i < s.length; i++) out.setUint8(at + i, s.charCodeAt(i));
      };
      text(0, 'RIFF'); out.setUint32(4, 36 + samples * 2, true); text(8, 'WAVE');
      text(12, 'fmt '); out.setUint32(16, 16, true); out.setUint16(20, 1, true);
      out.setUint16(22, 1, true); out.setUint32(24, rate, true); out.setUint32(28, rate * 2, true);
      out.setUint16(32, 2, true); out.setUint16(34, 16, true);
      text(36, 'data'); out.setUint32(40, samples * 2, true);
      var at = 44;
      chunks.forEach(function (c) {
        for (var i = 0; i < c.length; i++, at += 2) out.setInt16(at, c[i], true);
      });
      return new Uint8Array(out.buffer);
    }
    function finish(rec) {
      if (rec.done) return;
      rec.done = true;
      if (r.now === rec) r.now = null;
      clearTimeout(rec.timer);
      if (rec.node) rec.node.disconnect();
      if (rec.stream) rec.stream.getTracks().forEach(function (t) { t.stop(); });
      if (rec.ctx) rec.ctx.close();
      var ok = false;
      if (rec.samples > 0) {
        try {
          FS.writeFile(rec.path + '.part', wav(rec.chunks, rec.samples, rec.rate));
          FS.rename(rec.path + '.part', rec.path);
          page.storage.persistSoon();
          ok = true;
        } catch (e) { console.warn('velk: the voice note was not written: ' + e); }
      }
      setTimeout(function () { Module._velk_web_recorded(rec.id, ok ? 1 : 0); });
    }
    r.start = function (id, path, limitMs) {
      var rec = { id: id, path: path, chunks: [], samples: 0, rate: 0, limit: Infinity };
      r.now = rec;
      rec.timer = setTimeout(function () { finish(rec); }, limitMs);
      navigator.mediaDevices.getUserMedia({ audio: { channelCount: 1 } }).then(function (stream) {
        rec.stream = stream;
        if (rec.done) { finish(rec); stream.getTracks().forEach(function (t) { t.stop(); }); return; }
        var ctx = new (window.AudioContext || window.webkitAudioContext)();
        rec.ctx = ctx;
        rec.rate = ctx.sampleRate;
        rec.limit = Math.floor(ctx.sampleRate * limitMs / 1000);
        var source = ctx.createMediaStreamSource(stream);
        var node = ctx.createScriptProcessor(4096, 1, 1);
        rec.node = node;
        node.onaudioprocess = function (e) {
          if (rec.done) return;
          var input = e.inputBuffer.getChannelData(0);
          var n = Math.min(input.length, rec.limit - rec.samples);
          var pcm = new Int16Array(n);
          for (var i = 0; i < n; i++) {
            var v = Math.max(-1, Math.min(1, input[i]));
            pcm[i] = v < 0 ? v * 32768 : v * 32767;
          }
          rec.chunks.push(pcm);
          rec.samples += n;
          if (rec.samples >= rec.limit) finish(rec);
        };
        source.connect(node);
        node.connect(ctx.destination);
      }).catch(function () { finish(rec); });
    };
    r.stop = function (id) {
      if (r.now && r.now.id === id) finish(r.now);
    };
    return r;
  })();

  // --- pickers: the camera's viewfinder or the browser's chooser; a JPEG either way ---
  // The photo is stored as the Qt backend stores one: the picture at its own size, flattened
  // onto white, JPEG of quality 0.9, written whole and then renamed.
  function storePhoto(source, width, height, destPath) {
    var c = document.createElement('canvas');
    c.width = width;
    c.height = height;
    var ctx = c.getContext('2d');
    ctx.fillStyle = '#fff';
    ctx.fillRect(0, 0, width, height);
    ctx.drawImage(source, 0, 0, width, height);
    return new Promise(function (resolve) { c.toBlob(resolve, 'image/jpeg', 0.9); })
      .then(function (blob) {
        if (!blob) throw new Error('no JPEG');
        return blob.arrayBuffer();
      }).then(function (data) {
        var part = destPath + '.part';
        FS.writeFile(part, new Uint8Array(data));
        FS.rename(part, destPath);
        page.storage.persistSoon();
        // The app draws the photo into its JPEG right away: it must be decoded by then.
        return page.canvas.preload(destPath);
      });
  }

  function chooser(destPath, camera, answer) {
    var input = document.createElement('input');
    input.type = 'file';
    input.accept = 'image/*';
    if (camera) input.setAttribute('capture', 'environment');
    input.addEventListener('cancel', function () { answer(false); input.remove(); });
    input.addEventListener('change', function () {
      var file = input.files && input.files[0];
      if (!file) { answer(false); return; }
      createImageBitmap(file).then(function (bitmap) {
        return storePhoto(bitmap, bitmap.width, bitmap.height, destPath);
      }).then(function () { answer(true); }, function () { answer(false); }).then(function () {
        input.remove();
      });
    });
    // In the document (hidden), where the browser's file chooser and its drivers find it.
    input.hidden = true;
    document.body.appendChild(input);
    input.click();
  }

  // The viewfinder: the camera's picture over the page, a shutter and a cancel control (the
  // back key cancels too). Where the browser has no getUserMedia, or the member or the browser
  // refuses the camera, the capture input takes over (a phone's own camera screen): at once
  // when the browser still lets the page open it (the tap is recent enough), and for every
  // later photo of the run, so that a refusal is not asked again.
  page.camera = (function () {
    var cam = { open: null, refused: false };
    function close(view) {
      if (cam.open === view) cam.open = null;
      if (view.stream) view.stream.getTracks().forEach(function (t) { t.stop(); });
      view.cover.remove();
    }
    cam.cancel = function () {
      if (!cam.open) return false;
      var view = cam.open;
      close(view);
      view.answer(false);
      return true;
    };
    cam.capture = function (destPath, answer) {
      cam.cancel();
      var view = { answer: answer, stream: null };
      var cover = document.createElement('div');
      cover.id = 'velk-camera';
      cover.className = 'velk-camera';
      var video = document.createElement('video');
      video.autoplay = video.muted = video.playsInline = true;
      video.setAttribute('playsinline', '');
      var shutter = document.createElement('button');
      shutter.id = 'velk-camera-shutter';
      shutter.className = 'velk-shutter';
      shutter.setAttribute('aria-label', 'Take the photo');
      var cancel = document.createElement('button');
      cancel.id = 'velk-camera-cancel';
      cancel.className = 'velk-camera-cancel';
      cancel.setAttribute('aria-label', 'Cancel');
      cancel.textContent = '\u2715';
      cover.appendChild(video);
      cover.appendChild(shutter);
      cover.appendChild(cancel);
      view.cover = cover;
      view.video = video;
      cam.open = view;
      cancel.addEventListener('click', function () { if (cam.open === view) cam.cancel(); });
      shutter.addEventListener('click', function () {
        if (cam.open !== view || !video.videoWidth) return;
        var w = video.videoWidth, h = video.videoHeight;
        cam.open = null;
        shutter.disabled = cancel.disabled = true;
        storePhoto(video, w, h, destPath).then(function () { return true; }, function (e) {
          console.warn('velk: the photo was not stored: ' + e);
          return false;
        }).then(function (ok) { close(view); answer(ok); });
      });
      navigator.mediaDevices.getUserMedia({
        video: { facingMode: 'environment', width: { ideal: 1920 }, height: { ideal: 1080 } },
        audio: false
      }).then(function (stream) {
        view.stream = stream;
        if (cam.open !== view) { close(view); return; }
        video.srcObject = stream;
        document.body.appendChild(cover);
        return video.play();
      }).catch(function (e) {
        if (cam.open !== view) return;
        console.warn('velk: no viewfinder (' + e + '), the capture input instead');
        cam.refused = true;
        close(view);
        // After a prompt the tap is no longer recent, and a chooser opened now would never
        // show nor answer: the photo is cancelled, and the next tap opens the chooser.
        var activation = navigator.userActivation;
        if (activation && !activation.isActive) answer(false);
        else chooser(destPath, true, answer);
      });
    };
    return cam;
  })();

  page.pickers = {
    pick: function (id, destPath, camera) {
      var answered = false;
      function answer(ok) {
        if (answered) return;
        answered = true;
        Module._velk_web_picked(id, ok ? 1 : 0);
      }
      var media = navigator.mediaDevices;
      if (camera && media && media.getUserMedia && window.isSecureContext &&
          !page.camera.refused) {
        page.camera.capture(destPath, answer);
      } else {
        chooser(destPath, camera, answer);
      }
    }
  };
})(VelkPage);
