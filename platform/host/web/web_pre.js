// The page's part of the program (runs inside the program's module, before main()):
// the data packs unpacked into /assets, the store's folder on IndexedDB, and the stage
// packs fetched when the game asks for them. The page (index.html) sets Module.webSite
// (the packs' manifest), Module.onProgress and Module.onGameEnded.
(function () {
  var site = Module.webSite || { packs: {}, core: [] };
  var storeFolder = '/libsdl';

  function status(text) { if (Module.onStatus) Module.onStatus(text); }

  // A pack file: gzip of [index length: 4 bytes LE][index JSON: [[path, size], ...]][bytes].
  function fetchPack(url, size, onBytes) {
    return fetch(url).then(function (response) {
      if (!response.ok) throw new Error(url + ': HTTP ' + response.status);
      var reader = response.body.getReader();
      var chunks = [];
      var received = 0;
      function pump() {
        return reader.read().then(function (r) {
          if (r.done) return;
          chunks.push(r.value);
          received += r.value.length;
          if (onBytes) onBytes(r.value.length);
          return pump();
        });
      }
      return pump().then(function () {
        var stream = new Blob(chunks).stream().pipeThrough(new DecompressionStream('gzip'));
        return new Response(stream).arrayBuffer();
      });
    });
  }

  function unpack(buffer) {
    var bytes = new Uint8Array(buffer);
    var indexLength = new DataView(buffer).getUint32(0, true);
    var index = JSON.parse(new TextDecoder().decode(bytes.subarray(4, 4 + indexLength)));
    var offset = 4 + indexLength;
    index.forEach(function (entry) {
      var path = '/assets/' + entry[0];
      var folder = path.substring(0, path.lastIndexOf('/'));
      FS.mkdirTree(folder);
      FS.writeFile(path, bytes.subarray(offset, offset + entry[1]), { canOwn: false });
      offset += entry[1];
    });
    return index.length;
  }

  // --- The store: its folder on IndexedDB, read before the game starts ---------------
  var syncing = false;
  var again = false;
  Module.webStore = {
    sync: function () {
      if (syncing) { again = true; return; }
      syncing = true;
      FS.syncfs(false, function (err) {
        syncing = false;
        if (err) console.error('store: cannot save to IndexedDB: ' + err);
        else console.log('store: saved to IndexedDB');
        if (again) { again = false; Module.webStore.sync(); }
      });
    },
    busy: function () { return syncing || again; },
  };

  // --- Stage packs, fetched when a level first needs them -----------------------------
  var packState = {};  // name -> 'loading' | 'ready'
  Module.webPacks = {
    request: function (name) {
      var pack = site.packs[name];
      if (!pack) return true;  // not a pack of its own: it came with the first load
      var state = packState[name];
      if (state === 'ready') return true;
      if (state === 'loading') return false;
      packState[name] = 'loading';
      var started = performance.now();
      var attempt = function (tries) {
        fetchPack(pack.file, pack.bytes).then(function (buffer) {
          var files = unpack(buffer);
          packState[name] = 'ready';
          console.log('pack ' + name + ': ' + files + ' files, ' + pack.bytes + ' bytes in ' +
                      Math.round(performance.now() - started) + ' ms');
        }).catch(function (err) {
          // Kept behind the curtain and tried again: a phone's network comes and goes.
          console.error('pack ' + name + ': ' + err + (tries < 5 ? '; trying again' : '; giving up'));
          if (tries < 5) setTimeout(function () { attempt(tries + 1); }, 1000 * tries);
          else packState[name] = 'ready';  // the game reports the missing files and carries on
        });
      };
      attempt(1);
      return false;
    },
  };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    FS.mkdir(storeFolder);
    FS.mount(IDBFS, {}, storeFolder);
    addRunDependency('store');
    FS.syncfs(true, function (err) {
      if (err) console.error('store: cannot read IndexedDB: ' + err);
      removeRunDependency('store');
    });
    addRunDependency('data');
    var total = site.core.reduce(function (sum, p) { return sum + p.bytes; }, 0);
    var loaded = 0;
    Promise.all(site.core.map(function (p) {
      return fetchPack(p.file, p.bytes, function (n) {
        loaded += n;
        if (Module.onProgress) Module.onProgress(loaded, total);
      });
    })).then(function (buffers) {
      var files = 0;
      buffers.forEach(function (b) { files += unpack(b); });
      console.log('data: ' + files + ' files, ' + total + ' bytes');
      removeRunDependency('data');
    }).catch(function (err) {
      status('The game data could not be loaded: ' + err);
      console.error('data: ' + err);
    });
  });
})();
