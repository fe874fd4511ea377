// The service worker of the installed app: keeps the app shell (the page, its scripts, the
// WebAssembly, the settings, the asset index, the fonts) and every asset drawn so far, so that
// the app starts without a connection and then shows its own no-connection behaviour. The
// shell is fetched from the network first (an update arrives with the next start) and taken
// from the cache only when the network fails; assets, which never change under their names
// within a version, come from the cache first. Requests outside the app (the web service,
// the media hosts) are left to the network.
'use strict';

// The build's files under names with a hash of their content (tools/web/publish.py writes the
// list between the markers): they never change under their names, so they come from the
// cache first, and a new build brings new names, a new list and so a new worker. The plain
// names here are those of an unpublished page.
var HASHED = /*velk-shell*/['velk.css', 'velk_page.js', 'velk_page_io.js', 'velk_boot.js',
  'velk.js', 'velk.wasm']/*velk-shell*/;
var PLAIN = ['./', 'index.html', 'velk.ini', 'manifest.webmanifest', 'assets/index.tsv'];
// One cache per shell, so that an update leaves no files of the old one behind; the assets
// drawn so far are kept in a cache of their own across updates.
var SHELL_CACHE = 'velk-shell ' + HASHED.join(' ');
var ASSET_CACHE = 'velk-assets';

self.addEventListener('install', function (event) {
  event.waitUntil(caches.open(SHELL_CACHE).then(function (cache) {
    return cache.addAll(PLAIN.concat(HASHED));
  }).then(function () { return self.skipWaiting(); }));
});

self.addEventListener('activate', function (event) {
  event.waitUntil(caches.keys().then(function (names) {
    return Promise.all(names.filter(function (name) {
      return name !== SHELL_CACHE && name !== ASSET_CACHE;
    }).map(function (name) { return caches.delete(name); }));
  }).then(function () { return self.clients.claim(); }));
});

function networkFirst(request, cacheName) {
  return fetch(request).then(function (response) {
    if (response.ok) {
      var copy = response.clone();
      caches.open(cacheName).then(function (cache) { cache.put(request, copy); });
    }
    return response;
  }).catch(function () {
    return caches.match(request, { ignoreSearch: true }).then(function (hit) {
      return hit || Response.error();
    });
  });
}

function cacheFirst(request, cacheName) {
  return caches.match(request).then(function (hit) {
    return hit || networkFirst(request, cacheName);
  });
}

self.addEventListener('fetch', function (event) {
  var request = event.request;
  if (request.method !== 'GET') return;
  var scope = self.registration.scope;
  if (request.url.indexOf(scope) !== 0) return;
  var rest = request.url.slice(scope.length);
  if (HASHED.indexOf(rest) >= 0) {
    event.respondWith(cacheFirst(request, SHELL_CACHE));
  } else if (rest.indexOf('assets/') === 0 && rest !== 'assets/index.tsv') {
    event.respondWith(cacheFirst(request, ASSET_CACHE));
  } else {
    event.respondWith(networkFirst(request, SHELL_CACHE));
  }
});
