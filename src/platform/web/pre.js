// The page's half of the engine: the player's store kept in the browser's IndexedDB, and the
// goodbye screen. Runs inside the program's own scope, before main().

// The store's folder ($XDG_DATA_HOME/bubbles) is a folder mounted on IndexedDB, read back before
// main() starts so that the game opens on the player's progress.
Module['preRun'] = [].concat(Module['preRun'] || []);
Module['preRun'].push(function () {
  ENV['XDG_DATA_HOME'] = '/save';
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('store');
  FS.syncfs(true, function (error) {
    if (error) console.error('the saved game could not be read from the browser:', error);
    removeRunDependency('store');
  });
});

// After every save (Store::flush); one copy runs at a time, and a save during a copy gets one more.
(function () {
  var copying = false, again = false;
  Module['filesKept'] = 0;  // copies finished, for the page's tests
  Module['keepFiles'] = function () {
    if (copying) {
      again = true;
      return;
    }
    copying = true;
    FS.syncfs(false, function done(error) {
      if (error) console.error('the game could not be saved in the browser:', error);
      else Module['filesKept']++;
      if (again) {
        again = false;
        FS.syncfs(false, done);
      } else {
        copying = false;
      }
    });
  };
})();

Module['showGoodbye'] = function () {
  if (Module['onGoodbye']) Module['onGoodbye']();
};

// Browsers let a page start its sound only in answer to a tap's end, a click or a key; SDL asks at
// a touch's start, which does not count, and then stops asking: a phone would stay silent. The
// page asks again at each of those until the sound runs.
(function () {
  var kinds = ['touchend', 'pointerup', 'mousedown', 'keydown'];
  function resume() {
    var context = Module['SDL2'] && Module['SDL2'].audioContext;
    if (!context) return;
    if (context.state === 'suspended') context.resume();
    else if (context.state === 'running')
      kinds.forEach(function (kind) { document.removeEventListener(kind, resume, true); });
  }
  kinds.forEach(function (kind) { document.addEventListener(kind, resume, true); });
})();
