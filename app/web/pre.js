// Runs before the game's main: the saves folder lives in IndexedDB. It is read in before main starts
// and written back after every store write (the store calls Module.furrowSync); one copy runs at a
// time and writes that land meanwhile are copied by one more.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/data');
  FS.mount(IDBFS, {}, '/data');
  addRunDependency('furrow-saves');
  FS.syncfs(true, function (error) {
    if (error) console.error('furrow: cannot read the saves from IndexedDB: ' + error);
    removeRunDependency('furrow-saves');
  });
});
Module.furrowSyncs = 0;
Module.furrowSyncBusy = false;
Module.furrowSyncAgain = false;
// The copy starts once the frame that wrote has returned: the store may still be inside a transaction
// whose journal is gone by the time the copy reads the files it listed.
Module.furrowSync = function () {
  if (Module.furrowSyncBusy) {
    Module.furrowSyncAgain = true;
    return;
  }
  Module.furrowSyncBusy = true;
  setTimeout(function () {
    FS.syncfs(false, function (error) {
      Module.furrowSyncBusy = false;
      if (error) console.error('furrow: cannot write the saves to IndexedDB: ' + error);
      else Module.furrowSyncs++;
      if (Module.furrowSyncAgain) {
        Module.furrowSyncAgain = false;
        Module.furrowSync();
      }
    });
  }, 0);
};
// True once every write so far is in IndexedDB.
Module.furrowSaved = function () {
  return !Module.furrowSyncBusy && !Module.furrowSyncAgain;
};
