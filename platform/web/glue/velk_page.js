// The page around the app: the canvas, the text layout, fetch, dialogs, fields, storage and the
// browser's events. Loaded before velk.js, which it configures through `Module`: before main()
// runs, the persistent folder is mounted from IndexedDB, the settings and the asset index are
// written into the file system and the fonts are loaded (texts are measured with them).
'use strict';

var VelkPage = (function () {
  var CANVAS_W = 1080, CANVAS_H = 1920;
  var page = {};

  function colour(packed) {
    return 'rgba(' + (packed >>> 24) + ',' + ((packed >>> 16) & 255) + ',' +
      ((packed >>> 8) & 255) + ',' + ((packed & 255) / 255) + ')';
  }

  // The letterbox in CSS pixels, exactly as the stage computes it.
  function fit(w, h) {
    if (w <= 0 || h <= 0) return { scale: 1, x: 0, y: 0 };
    var scale = Math.min(w / CANVAS_W, h / CANVAS_H);
    return { scale: scale, x: (w - CANVAS_W * scale) / 2, y: (h - CANVAS_H * scale) / 2 };
  }

  page.viewport = {
    width: function () { return document.documentElement.clientWidth || window.innerWidth; },
    height: function () { return document.documentElement.clientHeight || window.innerHeight; },
    box: function () { return fit(page.viewport.width(), page.viewport.height()); }
  };

  // --- the canvas ---
  page.canvas = (function () {
    var c = { element: null, ctx: null, pending: false, frames: 0, images: new Map() };
    c.attach = function (element) {
      c.element = element;
      c.ctx = element.getContext('2d', { alpha: false });
    };
    c.begin = function (r, g, b) {
      var dpr = window.devicePixelRatio || 1;
      var w = page.viewport.width(), h = page.viewport.height();
      var pw = Math.round(w * dpr), ph = Math.round(h * dpr);
      if (c.element.width !== pw || c.element.height !== ph) {
        c.element.width = pw;
        c.element.height = ph;
      }
      var ctx = c.ctx;
      ctx.setTransform(1, 0, 0, 1, 0, 0);
      ctx.globalAlpha = 1;
      ctx.fillStyle = '#000';
      ctx.fillRect(0, 0, pw, ph);
      var box = fit(w, h);
      ctx.save();
      ctx.setTransform(dpr * box.scale, 0, 0, dpr * box.scale, dpr * box.x, dpr * box.y);
      ctx.beginPath();
      ctx.rect(0, 0, CANVAS_W, CANVAS_H);
      ctx.clip();
      ctx.fillStyle = 'rgb(' + Math.round(r * 255) + ',' + Math.round(g * 255) + ',' +
        Math.round(b * 255) + ')';
      ctx.fillRect(0, 0, CANVAS_W, CANVAS_H);
      ctx.imageSmoothingQuality = 'high';
    };
    c.end = function () {
      c.ctx.restore();
      c.frames++;
    };
    // A drawing into a JPEG file (the profile photo, chat photos): the same drawing functions
    // on an offscreen canvas, which then goes to the file system.
    c.offscreenBegin = function (w, h, a, b, cc, d, tx, ty) {
      var off = document.createElement('canvas');
      off.width = w;
      off.height = h;
      c.saved = c.ctx;
      c.ctx = off.getContext('2d');
      c.ctx.fillStyle = '#fff';
      c.ctx.fillRect(0, 0, w, h);
      c.ctx.imageSmoothingQuality = 'high';
      c.ctx.setTransform(a, b, cc, d, tx, ty);
    };
    c.offscreenEndJpeg = function (path, quality) {
      var off = c.ctx.canvas;
      c.ctx = c.saved;
      c.saved = null;
      try {
        var url = off.toDataURL('image/jpeg', Math.max(0, Math.min(100, quality)) / 100);
        var binary = atob(url.slice(url.indexOf(',') + 1));
        var bytes = new Uint8Array(binary.length);
        for (var i = 0; i < binary.length; i++) bytes[i] = binary.charCodeAt(i);
        FS.writeFile(path + '.part', bytes);
        FS.rename(path + '.part', path);
        page.storage.persistSoon();
        return true;
      } catch (e) {
        console.warn('velk: the JPEG was not written: ' + e);
        return false;
      }
    };
    // Loads a file of the file system into the image cache; resolves once it can be drawn.
    c.preload = function (path) {
      var src = source(path);
      if (!src || c.images.has(src.key)) return Promise.resolve();
      var entry = { img: new Image(), ready: false, failed: false };
      c.images.set(src.key, entry);
      entry.img.src = URL.createObjectURL(new Blob([FS.readFile(src.file)]));
      return entry.img.decode().then(function () { entry.ready = true; }, function () {
        entry.failed = true;
      });
    };
    // One paint per animation frame, and only when something asked for it: an idle screen
    // costs nothing.
    c.requestFrame = function () {
      if (c.pending) return;
      c.pending = true;
      requestAnimationFrame(function () {
        c.pending = false;
        Module._velk_web_paint();
      });
    };
    c.shape = function (kind, x, y, w, h, radius, fill, stroke, strokeWidth) {
      var ctx = c.ctx;
      ctx.beginPath();
      if (kind === 1) {
        ctx.ellipse(x + w / 2, y + h / 2, Math.abs(w / 2), Math.abs(h / 2), 0, 0, 2 * Math.PI);
      } else if (radius > 0) {
        var rr = Math.min(radius, Math.abs(w) / 2, Math.abs(h) / 2);
        ctx.moveTo(x + rr, y);
        ctx.arcTo(x + w, y, x + w, y + h, rr);
        ctx.arcTo(x + w, y + h, x, y + h, rr);
        ctx.arcTo(x, y + h, x, y, rr);
        ctx.arcTo(x, y, x + w, y, rr);
        ctx.closePath();
      } else {
        ctx.rect(x, y, w, h);
      }
      if (fill & 255) {
        ctx.fillStyle = colour(fill);
        ctx.fill();
      }
      if (strokeWidth > 0 && (stroke & 255)) {
        ctx.strokeStyle = colour(stroke);
        ctx.lineWidth = strokeWidth;
        ctx.stroke();
      }
    };
    c.line = function (x2, y2, packed, width) {
      var ctx = c.ctx;
      ctx.beginPath();
      ctx.moveTo(0, 0);
      ctx.lineTo(x2, y2);
      ctx.strokeStyle = colour(packed);
      ctx.lineWidth = width;
      ctx.lineCap = 'butt';
      ctx.stroke();
    };
    // Assets come by URL from the app's folder; other files (downloaded photos) from the file
    // system, keyed by their change time so that a file downloaded again is shown anew.
    function source(path) {
      if (path.indexOf('/assets/') === 0) return { key: path, url: 'assets/' + path.slice(8) };
      var stat;
      try { stat = FS.stat(path); } catch (e) { return null; }
      var key = path + '@' + (stat.mtime && stat.mtime.getTime ? stat.mtime.getTime() : 0) + ':' +
        stat.size;
      return { key: key, file: path };
    }
    c.image = function (path, sx, sy, sw, sh, sheetWidth, fileScale, x, y, w, h) {
      var src = source(path);
      if (!src) return false;
      var entry = c.images.get(src.key);
      if (!entry) {
        entry = { img: new Image(), ready: false, failed: false };
        c.images.set(src.key, entry);
        entry.img.onload = function () { entry.ready = true; c.requestFrame(); };
        entry.img.onerror = function () {
          entry.failed = true;
          console.warn('missing asset: ' + path);
        };
        if (src.url) {
          entry.img.src = src.url;
        } else {
          var bytes = FS.readFile(src.file);
          entry.img.src = URL.createObjectURL(new Blob([bytes]));
        }
      }
      if (!entry.ready) return false;
      var img = entry.img;
      if (sw > 0) {
        var perUnit = sheetWidth > 0 ? img.naturalWidth / sheetWidth : fileScale;
        c.ctx.drawImage(img, sx * perUnit, sy * perUnit, sw * perUnit, sh * perUnit, x, y, w, h);
      } else {
        c.ctx.drawImage(img, x, y, w, h);
      }
      return true;
    };
    return c;
  })();

  // --- text: measured and drawn by the browser, so Arabic is shaped and right to left ---
  page.text = (function () {
    var t = { cache: new Map() };
    var measurer = document.createElement('canvas').getContext('2d');
    var strongRtl = /[\u0590-\u08FF\uFB1D-\uFDFF\uFE70-\uFEFF]/;
    var strongLtr = /[A-Za-z\u00C0-\u02AF\u0370-\u03FF\u0400-\u04FF]/;

    t.css = function (name, size) {
      var px = Math.max(1, Math.round(size));
      if (name === 'GE_SS_Two_Medium') return '500 ' + px + 'px "Noto Sans Arabic", Carlito';
      var bold = name === 'calibrib' || name === '';
      return (bold ? 'bold ' : 'normal ') + px + 'px Carlito, "Noto Sans Arabic"';
    };
    // The direction of the first letter that has one; the screen's for texts without.
    t.direction = function (text, rightToLeft) {
      for (var i = 0; i < text.length; i++) {
        var ch = text[i];
        if (strongRtl.test(ch)) return 'rtl';
        if (strongLtr.test(ch)) return 'ltr';
      }
      return rightToLeft ? 'rtl' : 'ltr';
    };
    function wrapParagraph(ctx, paragraph, wrapWidth, out) {
      if (wrapWidth <= 0) {
        out.push(paragraph);
        return;
      }
      var words = paragraph.split(/(\s+)/);
      var line = '';
      for (var i = 0; i < words.length; i++) {
        var word = words[i];
        if (word === '') continue;
        var candidate = line + word;
        if (line === '' || ctx.measureText(candidate.replace(/\s+$/, '')).width <= wrapWidth) {
          line = candidate;
        } else if (/^\s+$/.test(word)) {
          out.push(line);
          line = '';
        } else {
          out.push(line.replace(/\s+$/, ''));
          line = word;
        }
        // A word wider than the line breaks anywhere.
        while (ctx.measureText(line).width > wrapWidth && Array.from(line).length > 1) {
          var chars = Array.from(line), n = chars.length - 1;
          while (n > 1 && ctx.measureText(chars.slice(0, n).join('')).width > wrapWidth) n--;
          out.push(chars.slice(0, n).join(''));
          line = chars.slice(n).join('');
        }
      }
      out.push(line.replace(/\s+$/, ''));
    }
    t.layout = function (text, font, size, wrapWidth) {
      var key = font + '\u0000' + size + '\u0000' + wrapWidth + '\u0000' + text;
      var block = t.cache.get(key);
      if (block) return block;
      if (t.cache.size > 4000) t.cache.clear();
      measurer.font = t.css(font, size);
      var probe = measurer.measureText('Hg');
      var ascent = probe.fontBoundingBoxAscent || size * 0.95;
      var descent = probe.fontBoundingBoxDescent || size * 0.27;
      var lines = [];
      text.split('\n').forEach(function (p) { wrapParagraph(measurer, p, wrapWidth, lines); });
      var widest = 0;
      var measured = lines.map(function (l) {
        var w = measurer.measureText(l).width;
        widest = Math.max(widest, w);
        return { text: l, width: w };
      });
      var lineHeight = ascent + descent;
      block = {
        lines: measured, ascent: ascent, lineHeight: lineHeight,
        width: wrapWidth > 0 ? wrapWidth : Math.ceil(widest),
        height: Math.ceil(lineHeight * measured.length)
      };
      t.cache.set(key, block);
      return block;
    };
    t.draw = function (ctx, text, font, size, wrapWidth, align, rightToLeft, x, y, packed) {
      var direction = t.direction(text, rightToLeft);
      // In a right-to-left paragraph a "+" stays in front of its digits (phone numbers).
      var shown = direction === 'rtl' ? text.replace(/\+\d+/g, '\u2066$&\u2069') : text;
      var block = t.layout(shown, font, size, wrapWidth);
      ctx.font = t.css(font, size);
      ctx.fillStyle = colour(packed);
      ctx.direction = direction;
      ctx.textBaseline = 'alphabetic';
      var anchor = align === 1 ? 'center' : align === 2 ? 'right' : 'left';
      if (wrapWidth <= 0 && align === 0) anchor = direction === 'rtl' ? 'right' : 'left';
      ctx.textAlign = anchor;
      var ax = anchor === 'center' ? x + block.width / 2 : anchor === 'right' ? x + block.width : x;
      for (var i = 0; i < block.lines.length; i++) {
        ctx.fillText(block.lines[i].text, ax, y + block.ascent + i * block.lineHeight);
      }
    };
    return t;
  })();

  return page;
})();
