// The functions the C++ side of the browser backend calls (declared in web_glue.h). Plain
// JavaScript over the page's DOM; the page's state lives in `VelkPage` (velk_page.js), which
// loads before the app. Answers that come later go back through the velk_web_* exports.
mergeInto(LibraryManager.library, {
  $velkString: function (text) {
    var bytes = lengthBytesUTF8(text) + 1;
    var ptr = _malloc(bytes);
    stringToUTF8(text, ptr, bytes);
    return ptr;
  },

  velk_js_frame_begin: function (r, g, b) { VelkPage.canvas.begin(r, g, b); },
  velk_js_frame_end: function () { VelkPage.canvas.end(); },
  velk_js_save: function () { VelkPage.canvas.ctx.save(); },
  velk_js_restore: function () { VelkPage.canvas.ctx.restore(); },
  velk_js_transform: function (a, b, c, d, tx, ty) {
    VelkPage.canvas.ctx.transform(a, b, c, d, tx, ty);
  },
  velk_js_alpha: function (alpha) { VelkPage.canvas.ctx.globalAlpha = alpha; },
  velk_js_clip: function (x, y, w, h) {
    var ctx = VelkPage.canvas.ctx;
    ctx.beginPath();
    ctx.rect(x, y, w, h);
    ctx.clip();
  },
  velk_js_shape: function (kind, x, y, w, h, radius, fill, stroke, strokeWidth) {
    VelkPage.canvas.shape(kind, x, y, w, h, radius, fill >>> 0, stroke >>> 0, strokeWidth);
  },
  velk_js_line: function (x2, y2, colour, width) {
    VelkPage.canvas.line(x2, y2, colour >>> 0, width);
  },
  velk_js_image: function (path, sx, sy, sw, sh, sheetWidth, fileScale, x, y, w, h) {
    return VelkPage.canvas.image(UTF8ToString(path), sx, sy, sw, sh, sheetWidth, fileScale, x, y,
      w, h);
  },
  velk_js_text: function (text, font, size, wrapWidth, align, rightToLeft, x, y, colour) {
    VelkPage.text.draw(VelkPage.canvas.ctx, UTF8ToString(text), UTF8ToString(font), size,
      wrapWidth, align, rightToLeft, x, y, colour >>> 0);
  },
  velk_js_jpeg_begin: function (w, h, a, b, c, d, tx, ty) {
    VelkPage.canvas.offscreenBegin(w, h, a, b, c, d, tx, ty);
  },
  velk_js_jpeg_end: function (path, quality) {
    return VelkPage.canvas.offscreenEndJpeg(UTF8ToString(path), quality);
  },
  velk_js_measure: function (text, font, size, wrapWidth, out) {
    var block = VelkPage.text.layout(UTF8ToString(text), UTF8ToString(font), size, wrapWidth,
      false);
    HEAPF64[out >> 3] = block.width;
    HEAPF64[(out >> 3) + 1] = block.height;
    HEAPF64[(out >> 3) + 2] = block.lines.length;
  },
  velk_js_viewport: function (out) {
    HEAPF64[out >> 3] = VelkPage.viewport.width();
    HEAPF64[(out >> 3) + 1] = VelkPage.viewport.height();
  },
  velk_js_request_frame: function () { VelkPage.canvas.requestFrame(); },

  velk_js_fetch__deps: ['$velkString'],
  velk_js_fetch: function (id, url, headers, body, bodyLength, timeoutMs, get) {
    var lines = UTF8ToString(headers).split('\n');
    var pairs = [];
    for (var i = 0; i + 1 < lines.length; i += 2) pairs.push([lines[i], lines[i + 1]]);
    var bytes = get ? null : HEAPU8.slice(body, body + bodyLength);
    VelkPage.http.fetch(UTF8ToString(url), pairs, bytes, timeoutMs, !!get, function (complete,
      status, data) {
      var ptr = 0;
      var length = data ? data.length : 0;
      if (length > 0) {
        ptr = _malloc(length);
        HEAPU8.set(data, ptr);
      }
      _velk_web_http_done(id, complete ? 1 : 0, status, ptr, length);
    });
  },

  velk_js_alert_show: function (id, title, message, buttons, rightToLeft) {
    VelkPage.alerts.show(id, UTF8ToString(title), UTF8ToString(message),
      UTF8ToString(buttons).split('\n'), !!rightToLeft);
  },
  velk_js_alert_close: function (id) { VelkPage.alerts.close(id); },

  velk_js_field_create: function (id, multiline, text, placeholder, font, fontSize, rightToLeft,
    numeric, returnKey, centred, noBackground) {
    VelkPage.fields.create(id, {
      multiline: !!multiline, text: UTF8ToString(text), placeholder: UTF8ToString(placeholder),
      font: UTF8ToString(font), fontSize: fontSize, rightToLeft: !!rightToLeft,
      numeric: !!numeric, returnKey: UTF8ToString(returnKey), centred: !!centred,
      noBackground: !!noBackground
    });
  },
  velk_js_field_frame: function (id, x, y, w, h) { VelkPage.fields.frame(id, x, y, w, h); },
  velk_js_field_set_text: function (id, text) {
    VelkPage.fields.setText(id, UTF8ToString(text));
  },
  velk_js_field_visible: function (id, visible) { VelkPage.fields.visible(id, !!visible); },
  velk_js_field_focus: function (id, focused) { VelkPage.fields.focus(id, !!focused); },
  velk_js_field_remove: function (id) { VelkPage.fields.remove(id); },
  velk_js_blur: function () {
    if (document.activeElement && document.activeElement.blur) document.activeElement.blur();
  },

  velk_js_random: function (out, length) {
    crypto.getRandomValues(HEAPU8.subarray(out, out + length));
  },
  velk_js_device_fact__deps: ['$velkString'],
  velk_js_device_fact: function (which) {
    return velkString(VelkPage.device.fact(which));
  },
  velk_js_open_url: function (url) {
    return VelkPage.device.openUrl(UTF8ToString(url));
  },
  velk_js_persist: function () { VelkPage.storage.persistSoon(); },
  velk_js_sound_play: function (id, path, pitch) {
    VelkPage.sound.play(id, UTF8ToString(path), pitch);
  },
  velk_js_sound_stop: function (id) { VelkPage.sound.stop(id); },
  velk_js_recorder_available: function () { return VelkPage.recorder.available(); },
  velk_js_recorder_start: function (id, path, limitMs) {
    VelkPage.recorder.start(id, UTF8ToString(path), limitMs);
  },
  velk_js_recorder_stop: function (id) { VelkPage.recorder.stop(id); },
  velk_js_location: function (id) { VelkPage.device.locate(id); },
  velk_js_pick_image: function (id, destPath, camera) {
    VelkPage.pickers.pick(id, UTF8ToString(destPath), !!camera);
  }
});
