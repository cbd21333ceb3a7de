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
