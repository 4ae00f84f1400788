// Before the program starts, its data folder is mounted on IndexedDB and filled from it, so the
// saves of earlier visits are there when the game opens its settings store.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('pelnor-saves');
  FS.syncfs(true, function (err) {
    if (err) console.error('pelnor: cannot read the saves from IndexedDB: ' + err);
    removeRunDependency('pelnor-saves');
  });
});
