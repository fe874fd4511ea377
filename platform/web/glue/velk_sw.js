// The service worker of the installed app: keeps the app shell (the page, its scripts, the
// WebAssembly, the settings, the asset index, the fonts) and every asset drawn so far, so that
// the app starts without a connection and then shows its own no-connection behaviour. The
// shell is fetched from the network first (an update arrives with the next start) and taken
// from the cache only when the network fails; assets, which never change under their names
// within a version, come from the cache first. Requests outside the app (the web service,
// the media hosts) are left to the network.
'use strict';

var CACHE = 'velk-app';
var SHELL = ['./', 'index.html', 'velk.css', 'velk_page.js', 'velk_page_io.js', 'velk_boot.js',
  'velk.js', 'velk.wasm', 'velk.ini', 'manifest.webmanifest', 'assets/index.tsv',
  'assets/fonts/Carlito-Regular.ttf', 'assets/fonts/Carlito-Bold.ttf',
  'assets/fonts/NotoSansArabic-Regular.ttf', 'assets/fonts/NotoSansArabic-Bold.ttf'];

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(CACHE).then(function (cache) {
    return cache.addAll(SHELL);
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(self.clients.claim());
});

function networkFirst(request) {
  return fetch(request).then(function (response) {
    if (response.ok) {
      var copy = response.clone();
      caches.open(CACHE).then(function (cache) { cache.put(request, copy); });
    }
    return response;
  }).catch(function () {
    return caches.match(request, { ignoreSearch: true }).then(function (hit) {
      return hit || Response.error();
    });
  });
}

function cacheFirst(request) {
  return caches.match(request).then(function (hit) {
    return hit || networkFirst(request);
  });
}

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var scope = self.registration.scope;
  if (request.url.indexOf(scope) !== 0) return;
  var rest = request.url.slice(scope.length);
  var isAsset = rest.indexOf('assets/') === 0 && rest !== 'assets/index.tsv';
  event.respondWith(isAsset ? cacheFirst(request) : networkFirst(request));
});
