// The page around the game: the command line from the address, one tab at a time, the saves
// kept in IndexedDB, the canvas laid out for the screen, the sound started by the first tap, and
// any error shown in one line instead of a blank canvas.
(function () {
  "use strict";
  // Where the game keeps prefs.json: $HOME/.local/share/stairhop, as on the desktop.
  var SAVE_FOLDER = "/home/web_user/.local/share/stairhop";
  var PREFS_FILE = "prefs.json";
  var MIRROR_KEY = "stairhop-prefs";
  var LOCK_NAME = "stairhop-saves";
  var LOCK_TRIES = 8;
  var LOCK_RETRY_MS = 150;
  // The game's own shape, for letterboxing in a landscape window.
  var PORTRAIT_RATIO = 9 / 16;

  var canvas = Module.canvas;
  var lastError = "";
  var lastLine = "";

  function showError(line) {
    var status = document.getElementById("status");
    if (status && !status.textContent) {
      status.textContent = line;
      status.style.display = "block";
      canvas.style.visibility = "hidden";
    }
    console.error(line);
  }

  // ?seed=7&autoplay&ads=off&fixed-step is --seed=7 --autoplay --ads=off --fixed-step.
  function addressArguments() {
    var args = [];
    location.search.replace(/^\?/, "").split("&").forEach(function (part) {
      if (!part) {
        return;
      }
      var equals = part.indexOf("=");
      var name = decodeURIComponent(equals < 0 ? part : part.slice(0, equals));
      var value = equals < 0 ? null : decodeURIComponent(part.slice(equals + 1).replace(/\+/g, " "));
      args.push("--" + name + (value === null ? "" : "=" + value));
    });
    return args;
  }

  function layout() {
    var width = window.innerWidth;
    var height = window.innerHeight;
    if (width > height) {
      width = Math.min(width, Math.round(height * PORTRAIT_RATIO));
    }
    canvas.style.width = width + "px";
    canvas.style.height = height + "px";
  }

  // One copy of the saves at a time: a write in one tab would be undone by the other's.
  function holdTheSaves(granted, refused) {
    if (navigator.locks && navigator.locks.request) {
      // A reload's page may ask before the page it replaces has let go: a few tries over a
      // second tell that from another tab.
      var tries = 0;
      var ask = function () {
        navigator.locks.request(LOCK_NAME, { ifAvailable: true }, function (lock) {
          if (!lock) {
            if (++tries < LOCK_TRIES) {
              setTimeout(ask, LOCK_RETRY_MS);
            } else {
              refused();
            }
            return undefined;
          }
          granted();
          return new Promise(function () {});  // held for the page's life
        });
      };
      ask();
      return;
    }
    // No Web Locks (a page not served securely): the open tab answers a new one's call.
    if (typeof BroadcastChannel === "undefined") {
      granted();
      return;
    }
    var channel = new BroadcastChannel(LOCK_NAME);
    var answered = false;
    channel.onmessage = function (event) {
      if (event.data === "here") {
        answered = true;
      }
    };
    channel.postMessage("who");
    setTimeout(function () {
      if (answered) {
        channel.close();
        refused();
        return;
      }
      channel.onmessage = function (event) {
        if (event.data === "who") {
          channel.postMessage("here");
        }
      };
      granted();
    }, 250);
  }

  var syncing = false;
  var syncAgain = false;
  // A page going away runs no more callbacks, and IndexedDB's writes may not be done by then:
  // the progress file is also kept in the page's local storage, which is written at once, and
  // the newer of the two copies is the one read at the next start.
  function mirrorPrefs() {
    try {
      var path = SAVE_FOLDER + "/" + PREFS_FILE;
      var stat = FS.stat(path);
      localStorage.setItem(MIRROR_KEY, JSON.stringify({
        time: stat.mtime.getTime(), text: FS.readFile(path, { encoding: "utf8" }) }));
    } catch (e) {
      // No file yet, or no room: IndexedDB's copy is all there is.
    }
  }

  function restoreMirror() {
    try {
      var mirror = JSON.parse(localStorage.getItem(MIRROR_KEY) || "null");
      if (!mirror) {
        return;
      }
      var path = SAVE_FOLDER + "/" + PREFS_FILE;
      var stored = FS.analyzePath(path).exists ? FS.stat(path).mtime.getTime() : -1;
      if (mirror.time > stored) {
        FS.writeFile(path, mirror.text);
        FS.utime(path, mirror.time, mirror.time);
      }
    } catch (e) {
      console.warn("stairhop: the page's copy of the progress could not be read (" + e + ")");
    }
  }

  // The folder's files put in one write, issued before the page is gone (a full copy reads
  // the database first, and would start writing only after the page went away).
  function storeSavesNow() {
    var db = IDBFS.dbs[SAVE_FOLDER];
    if (!db) {
      return false;
    }
    var store = db.transaction([IDBFS.DB_STORE_NAME], "readwrite").objectStore(IDBFS.DB_STORE_NAME);
    FS.readdir(SAVE_FOLDER).forEach(function (name) {
      var path = SAVE_FOLDER + "/" + name;
      var stat = FS.stat(path);
      if (FS.isFile(stat.mode)) {
        store.put({ timestamp: stat.mtime, mode: stat.mode, contents: FS.readFile(path) }, path);
      }
    });
    return true;
  }

  // Copies the save folder out to IndexedDB; one copy at a time, the latest state last. `now`:
  // the page may be going away, and cannot wait.
  function syncSaves(now) {
    if (!Module.savesMounted) {
      return;
    }
    if (now) {
      mirrorPrefs();
      if (storeSavesNow()) {
        return;
      }
    }
    if (syncing) {
      syncAgain = true;
      return;
    }
    syncing = true;
    FS.syncfs(false, function (error) {
      syncing = false;
      if (error) {
        console.warn("stairhop: the progress could not be written to the browser's storage (" +
          error + ")");
      }
      if (syncAgain) {
        syncAgain = false;
        syncSaves();
      }
    });
  }

  // The game may draw at fewer canvas pixels than the screen has, when the screen's ratio is more
  // than the GPU can fill at the game's frame rate. SDL sizes the canvas from devicePixelRatio
  // whenever the window is resized, so the ratio it reads is capped at the game's render scale and
  // a resize tells it of a new cap. The page's CSS layout keeps the screen's own ratio.
  var renderScaleCap = Infinity;
  var screenRatio = Object.getOwnPropertyDescriptor(window, "devicePixelRatio");
  if (screenRatio && screenRatio.get && screenRatio.configurable) {
    Object.defineProperty(window, "devicePixelRatio", {
      configurable: true,
      enumerable: screenRatio.enumerable,
      get: function () {
        return Math.min(screenRatio.get.call(window), renderScaleCap);
      }
    });
  }
  Module.stairhopSetRenderScale = function (scale) {
    renderScaleCap = scale;
    window.dispatchEvent(new Event("resize"));
  };

  // The game's own functions may be called once its runtime is up.
  function running() {
    return typeof runtimeInitialized !== "undefined" && runtimeInitialized;
  }

  function pageHidden(hidden) {
    if (running()) {
      Module._stairhop_page_hidden(hidden ? 1 : 0);
    }
    var audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && hidden && audio.state === "running") {
      audio.suspend();
    }
  }

  // Browsers start sound only from a tap, click or key.
  function startAudio() {
    var audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio && audio.state === "suspended" && !document.hidden) {
      audio.resume();
    }
  }

  Module.arguments = addressArguments();
  // The game's log lines read "tag: message", "tag: warning: message" or "tag: error: ...".
  Module.printErr = function (text) {
    if (/^[\w.-]+: error: /.test(text)) {
      lastError = text;
      console.error(text);
    } else if (/^[\w.-]+: warning: /.test(text)) {
      console.warn(text);
    } else {
      // The command line's complaint comes with a second line pointing at --help.
      lastLine = /^Run '.*--help'/.test(text) ? lastLine + " " + text : text;
      console.log(text);
    }
  };
  Module.print = function (text) {
    console.log(text);
  };
  Module.onAbort = function (what) {
    showError("stairhop stopped: " + (lastError || lastLine || what));
  };
  Module.stairhopFailed = function (status) {
    showError(lastError || lastLine || "stairhop could not start (status " + status + ")");
  };
  Module.stairhopSyncSaves = syncSaves;
  window.addEventListener("error", function (event) {
    showError("stairhop stopped: " + event.message);
  });

  // Registered before the game's own handlers, so the game reads the new size.
  layout();
  window.addEventListener("resize", layout);
  window.addEventListener("orientationchange", layout);
  ["touchend", "pointerup", "mouseup", "keydown", "click"].forEach(function (type) {
    document.addEventListener(type, startAudio, true);
  });
  ["touchmove", "gesturestart"].forEach(function (type) {
    document.addEventListener(type, function (event) { event.preventDefault(); },
      { passive: false });
  });
  document.addEventListener("visibilitychange", function () {
    pageHidden(document.hidden);
  });
  window.addEventListener("pagehide", function () {
    pageHidden(true);
  });

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    addRunDependency("stairhop-saves");
    holdTheSaves(function () {
      FS.mkdirTree(SAVE_FOLDER);
      FS.mount(IDBFS, {}, SAVE_FOLDER);
      FS.syncfs(true, function (error) {
        if (error) {
          console.warn("stairhop: the stored progress could not be read (" + error + ")");
        }
        restoreMirror();
        Module.savesMounted = true;
        removeRunDependency("stairhop-saves");
      });
    }, function () {
      showError("stairhop is already open in another tab: play there, or close it and reload " +
        "this page");
    });
  });

  // The tests' view of the game: the report --report writes, its buttons in CSS pixels from the
  // page's top-left corner.
  window.stairhopReport = function () {
    if (!running()) {
      return null;
    }
    var report = JSON.parse(UTF8ToString(Module._stairhop_report()));
    var box = canvas.getBoundingClientRect();
    var scaleX = canvas.width ? box.width / canvas.width : 1;
    var scaleY = canvas.height ? box.height / canvas.height : 1;
    (report.buttons || []).forEach(function (button) {
      var r = button.rect;
      button.rect = [box.left + r[0] * scaleX, box.top + r[1] * scaleY, r[2] * scaleX,
        r[3] * scaleY];
    });
    return report;
  };
})();
