// The page's side of the module: what web/page_device.cpp and web/platform.cpp call. The
// page (or a test) puts its handlers on the module: sidelinePage, sidelineFlush,
// sidelineFinished.
mergeInto(LibraryManager.library, {
  sideline_present: function (cells, row, column, shown) {
    if (Module.sidelinePage) {
      Module.sidelinePage.present(HEAPU8.subarray(cells, cells + 6000), row, column, shown);
    }
  },
  sideline_take_key: function () {
    return Module.sidelinePage ? Module.sidelinePage.takeKey() : -1;
  },
  sideline_wait_key: function () {
    return Asyncify.handleAsync(function () { return Module.sidelinePage.nextKey(); });
  },
  sideline_pause: function () {
    return Asyncify.handleSleep(function (wakeUp) {
      if (Module.sidelinePage) Module.sidelinePage.yieldTurn(wakeUp); else setTimeout(wakeUp, 0);
    });
  },
  sideline_clock: function () {
    const now = new Date();
    return now.getHours() * 3600 + now.getMinutes() * 60 + now.getSeconds() +
        Math.floor(now.getMilliseconds() / 10) / 100;
  },
  sideline_bell: function () {
    if (Module.sidelinePage && Module.sidelinePage.bell) Module.sidelinePage.bell();
  },
  // A flush to the disk: the page writes the data folder to its storage, whole or not at all.
  sideline_flush__deps: ['$setErrNo'],
  sideline_flush: function () {
    return Asyncify.handleAsync(async function () {
      if (!Module.sidelineFlush) return 0;
      try {
        await Module.sidelineFlush();
        return 0;
      } catch (error) {
        err('The storage could not be written: ' + error);
        setErrNo(29);  // EIO
        return -1;
      }
    });
  },
  sideline_started: function (program) {
    if (Module.sidelineStarted) Module.sidelineStarted(UTF8ToString(program));
  },
  sideline_finished: function (status) {
    if (Module.sidelineFinished) Module.sidelineFinished(status);
  },
});
