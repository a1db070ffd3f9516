// JavaScript the program links with. SDL2's audio for the web calls
// autoResumeAudioContext, which this emscripten's own library lacks: browsers keep an
// audio context suspended until the player touches, clicks or presses a key, and the
// first such gesture resumes it.
mergeInto(LibraryManager.library, {
  $autoResumeAudioContext: function (ctx, elements) {
    if (!elements) elements = [document, document.getElementById('canvas')];
    ['keydown', 'mousedown', 'touchstart', 'touchend', 'pointerdown'].forEach(function (event) {
      elements.forEach(function (element) {
        if (!element) return;
        element.addEventListener(event, function resume() {
          if (ctx.state === 'suspended') ctx.resume();
        }, { once: false, passive: true });
      });
    });
  },
});
