// SPDX-License-Identifier: GPL-3.0-or-later
// The page's side of the suite's host (src/host/web/web_host.cpp), linked
// into quendolin.js as an Emscripten library: the picture on Module.canvas,
// the pointer, sleeping with ASYNCIFY, the clock, the tones through Web
// Audio, the voice and the screen's text handed to the page.
//
// Module.quendolinHost holds the host's JavaScript state; the page may set
// Module.onFrame(count), Module.onScreen(name), Module.onSuiteEnded(),
// Module.toggleFullScreen(), Module.speak(text) and Module.stopSpeech() for
// the voice, Module.onScreenLine(row, text) for the screen's text and
// Module.onAnnounce(text, lang) for what a screen reader should hear.

mergeInto(LibraryManager.library, {
  quendolinPageStart: function () {
    // sleeps: how many times the suite has slept, for the page's test.
    var host = { wake: null, onMessage: null, channel: new MessageChannel(), frames: 0, sleeps: 0,
                 context: null, image: null, audio: null, played: [] };
    host.channel.port1.onmessage = function () {
      var f = host.onMessage;
      host.onMessage = null;
      if (f) f();
    };
    // Browsers allow sound only after a gesture: the first key or click starts it.
    host.unlockAudio = function () {
      var AudioContextType = window.AudioContext || window.webkitAudioContext;
      if (!AudioContextType) return;
      if (!host.audio) {
        var context = new AudioContextType();
        var master = context.createGain();
        master.gain.value = 0.12;
        // A gentle low-pass takes the edge off the square wave.
        var filter = context.createBiquadFilter();
        filter.type = "lowpass";
        filter.frequency.value = 3500;
        master.connect(filter);
        filter.connect(context.destination);
        // end: where the tones scheduled so far end on the audio clock;
        // speechEnd: where the voice's samples do (speech.js sets it).
        host.audio = { context: context, master: master, offset: null, end: 0, live: new Set(),
                       unlocked: false, quietTimer: 0, speechEnd: 0 };
      }
      var audio = host.audio;
      var unlocked = function () {
        audio.unlocked = true;
        host.suspendWhenQuiet();
      };
      if (audio.unlocked) return;
      if (audio.context.state === "running") unlocked();
      else audio.context.resume().then(unlocked, function () {});
    };
    // A running audio context costs the browser a few per cent of a core
    // even in silence: a second after the last sound, a tone or the voice,
    // it is suspended, and the next sound resumes it.
    host.suspendWhenQuiet = function () {
      var audio = host.audio;
      clearTimeout(audio.quietTimer);
      var soundEnd = function () { return Math.max(audio.end, audio.speechEnd); };
      var quietSeconds = Math.max(0, soundEnd() - audio.context.currentTime) + 1;
      audio.quietTimer = setTimeout(function () {
        if (audio.context.state !== "running") return;
        if (audio.context.currentTime < soundEnd() + 0.9) host.suspendWhenQuiet();
        else audio.context.suspend();
      }, quietSeconds * 1000);
    };
    // Schedules one tone on the audio clock. Entries that follow each other
    // on the host clock keep one offset to the audio clock, so they play
    // back to back; after a pause, or when the page fell behind, the offset
    // is set anew.
    host.scheduleTone = function (hz, startSeconds, soundSeconds, silenceSeconds, nowSeconds) {
      var audio = host.audio;
      var context = audio.context;
      var earliest = context.currentTime + 0.03;
      if (audio.offset === null || audio.end < context.currentTime - 0.5)
        audio.offset = earliest - nowSeconds;
      var when = startSeconds + audio.offset;
      if (when < earliest) {
        audio.offset += earliest - when;
        when = earliest;
      }
      var end = when + soundSeconds;
      audio.end = end + silenceSeconds;
      host.suspendWhenQuiet();
      if (hz <= 0 || soundSeconds <= 0) return;
      // The last tones, for the page's test and for a look from the console.
      var played = host.played;
      played.push({ hz: hz, when: when, seconds: soundSeconds });
      if (played.length > 64) played.shift();
      var oscillator = context.createOscillator();
      oscillator.type = "square";
      oscillator.frequency.value = hz;
      // Edges ramp over 2 ms so that starts and stops do not click.
      var ramp = Math.min(0.002, soundSeconds / 2);
      var gain = context.createGain();
      gain.gain.setValueAtTime(0, when);
      gain.gain.linearRampToValueAtTime(1, when + ramp);
      gain.gain.setValueAtTime(1, end - ramp);
      gain.gain.linearRampToValueAtTime(0, end);
      oscillator.connect(gain);
      gain.connect(audio.master);
      oscillator.onended = function () {
        audio.live.delete(oscillator);
        gain.disconnect();
      };
      audio.live.add(oscillator);
      oscillator.start(when);
      oscillator.stop(end);
    };
    window.addEventListener("keydown", host.unlockAudio, true);
    window.addEventListener("pointerdown", host.unlockAudio, true);
    // The pointer on the canvas, in the screen's 640x350 wherever the page
    // has put the picture: pressed, moved while pressed, let go. One pointer
    // at a time; a drag that leaves the canvas goes on at its edge. A mouse
    // moving with no button held is a move too (off the picture: at -1, -1),
    // for the suite to show what a click there would reach.
    host.pointers = [];
    host.pointerId = null;
    host.onPointer = function (event) {
      var canvas = Module.canvas;
      var type = event.type;
      var hover = false;
      if (type === "pointerdown") {
        if (host.pointerId !== null || (event.pointerType === "mouse" && event.button !== 0)) return;
      } else if (event.pointerId !== host.pointerId) {
        if (host.pointerId !== null || event.pointerType !== "mouse") return;
        if (type !== "pointermove" && type !== "pointerleave") return;
        hover = true;
      }
      if (type === "pointerleave" && !hover) return;  // a held pointer goes on at the edge
      event.preventDefault();
      var rect = canvas.getBoundingClientRect();
      var width = Math.min(rect.width, rect.height * 640 / 480);
      var height = width * 480 / 640;
      var left = rect.left + (rect.width - width) / 2, top = rect.top + (rect.height - height) / 2;
      var x = Math.floor((event.clientX - left) * 640 / width);
      var y = Math.floor((event.clientY - top) * 350 / height);
      var inside = x >= 0 && x < 640 && y >= 0 && y < 350;
      if (hover && (!inside || type === "pointerleave")) x = y = -1;
      var action = type === "pointerdown" ? 0 : type === "pointermove" || hover ? 1 : 2;
      if (action === 0) {
        if (!inside) return;
        host.pointerId = event.pointerId;
        if (canvas.setPointerCapture) canvas.setPointerCapture(event.pointerId);
      }
      if (action === 2) host.pointerId = null;
      var last = host.pointers[host.pointers.length - 1];
      if (x !== -1 || !hover) {
        x = Math.max(0, Math.min(639, x));
        y = Math.max(0, Math.min(349, y));
      }
      if (action === 1 && last && last[0] === 1) {
        last[1] = x;
        last[2] = y;
      } else if (host.pointers.length < 64) {
        host.pointers.push([action, x, y]);
      }
      if (host.wake) Promise.resolve().then(host.wake);
    };
    host.pointerTypes = ["pointerdown", "pointermove", "pointerup", "pointercancel", "pointerleave"];
    Module.canvas.style.touchAction = "none";
    host.pointerTypes.forEach(function (type) { Module.canvas.addEventListener(type, host.onPointer); });
    Module.quendolinHost = host;
  },

  // The oldest pointer event the page holds: its action (0 press, 1 move,
  // 2 release) with x and y in xy, or -1 when there is none.
  quendolinTakePointer: function (xy) {
    var next = Module.quendolinHost.pointers.shift();
    if (!next) return -1;
    HEAP32[xy >> 2] = next[1];
    HEAP32[(xy >> 2) + 1] = next[2];
    return next[0];
  },

  // Over a target of the screen the pointer is a pointing hand.
  quendolinPointerOverTarget: function (over) {
    Module.canvas.style.cursor = over ? "pointer" : "";
  },

  quendolinPageStop: function () {
    var host = Module.quendolinHost;
    window.removeEventListener("keydown", host.unlockAudio, true);
    window.removeEventListener("pointerdown", host.unlockAudio, true);
    host.pointerTypes.forEach(function (type) { Module.canvas.removeEventListener(type, host.onPointer); });
  },

  // Sleeps up to `milliseconds`, ended early by quendolinWakeSoon. 0 gives
  // the browser one turn (a message to itself, which no timer clamping
  // delays). setTimeout drops the fraction of a millisecond and would wake
  // the sleeper just short of its deadline, for a second sleep that the
  // clamping of nested timers stretches to 4 ms: the delay is rounded up
  // instead.
  quendolinSleep: function (milliseconds) {
    Asyncify.handleSleep(function (wakeUp) {
      var host = Module.quendolinHost;
      host.sleeps++;
      var done = false;
      var timer = 0;
      var finish = function () {
        if (done) return;
        done = true;
        clearTimeout(timer);
        host.wake = null;
        host.onMessage = null;
        wakeUp();
      };
      host.wake = finish;
      if (milliseconds > 0) {
        timer = setTimeout(finish, Math.ceil(milliseconds));
      } else {
        host.onMessage = finish;
        host.channel.port2.postMessage(0);
      }
    });
  },

  // Called inside a key handler: the sleeper resumes once the handler is done.
  quendolinWakeSoon: function () {
    var host = Module.quendolinHost;
    if (host.wake) Promise.resolve().then(host.wake);
  },

  quendolinNowMilliseconds: function () { return performance.now(); },

  // Local date and time into seven ints: year, month, day, hour, minute,
  // second, hundredths.
  quendolinLocalTime: function (fields) {
    var d = new Date();
    var values = [d.getFullYear(), d.getMonth() + 1, d.getDate(), d.getHours(), d.getMinutes(),
                  d.getSeconds(), Math.floor(d.getMilliseconds() / 10)];
    for (var i = 0; i < 7; i++) HEAP32[(fields >> 2) + i] = values[i];
  },

  // Copies the rows top to bottom (of width x height) of the RGBA picture to
  // the canvas, only the columns left to right changed.
  quendolinShowFrame: function (rgba, width, height, left, top, right, bottom) {
    var host = Module.quendolinHost;
    var canvas = Module.canvas;
    if (!canvas) return;
    if (!host.context) {
      // A desynchronized canvas hands its frames to the browser's compositor
      // directly rather than through the page's own rendering pipeline: each
      // small update (the pendulum's four a second) costs the browser about
      // half as much.
      host.context = canvas.getContext("2d", { alpha: false, desynchronized: true });
      host.image = host.context.createImageData(width, height);
    }
    var start = top * width * 4;
    var end = (bottom + 1) * width * 4;
    host.image.data.set(HEAPU8.subarray(rgba + start, rgba + end), start);
    host.context.putImageData(host.image, 0, 0, left, top, right - left + 1, bottom - top + 1);
    host.frames++;
    if (Module.onFrame) Module.onFrame(host.frames);
  },

  // Plays one tone, waking the audio context first when it sleeps.
  quendolinQueueTone: function (hz, startSeconds, soundSeconds, silenceSeconds, nowSeconds) {
    var host = Module.quendolinHost;
    var audio = host.audio;
    if (!audio || !audio.unlocked) return;
    if (audio.context.state !== "running") {
      // Suspended in a silence: the tone follows as soon as it runs again.
      audio.context.resume().then(function () {
        host.scheduleTone(hz, startSeconds, soundSeconds, silenceSeconds, nowSeconds);
      }, function () {});
      return;
    }
    host.scheduleTone(hz, startSeconds, soundSeconds, silenceSeconds, nowSeconds);
  },

  quendolinStopSound: function () {
    var audio = Module.quendolinHost.audio;
    if (!audio) return;
    audio.live.forEach(function (oscillator) {
      try { oscillator.stop(); } catch (e) {}
    });
    audio.live.clear();
    audio.offset = null;
    audio.end = 0;
  },

  // The page says the UTF-8 text in German, in place of what it is saying.
  quendolinSpeak: function (utf8) {
    if (Module.speak) Module.speak(UTF8ToString(utf8));
  },

  quendolinStopSpeech: function () {
    if (Module.stopSpeech) Module.stopSpeech();
  },

  quendolinToggleFullScreen: function () {
    if (Module.toggleFullScreen) Module.toggleFullScreen();
  },

  quendolinScreenShown: function (name) {
    if (Module.onScreen) Module.onScreen(UTF8ToString(name));
  },

  // Row 0-24 of the screen's text now reads as the UTF-8 text.
  quendolinScreenLine: function (row, utf8) {
    if (Module.onScreenLine) Module.onScreenLine(row, UTF8ToString(utf8));
  },

  // A message for a screen reader: what the screen now means, in its language.
  quendolinAnnounce: function (utf8, lang) {
    if (Module.onAnnounce) Module.onAnnounce(UTF8ToString(utf8), UTF8ToString(lang));
  },

  // The screen in view is read as its text stands, in this language.
  quendolinTextLanguage: function (lang) {
    if (Module.onTextLanguage) Module.onTextLanguage(UTF8ToString(lang));
  },

  quendolinSuiteEnded: function () {
    var canvas = Module.canvas;
    var context = Module.quendolinHost.context;
    if (canvas && context) {
      context.fillStyle = "#000";
      context.fillRect(0, 0, canvas.width, canvas.height);
    }
    if (Module.onSuiteEnded) Module.onSuiteEnded();
  },
});
