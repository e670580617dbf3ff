// Says which frame the user pressed in. Run in the bridge's isolated world in
// every frame, so page script can neither see it nor speak for it: each
// trusted pointer or key press in this frame reports the frame's own address
// and whether it is the top frame. The new-window policy gives a request
// that follows the press to the frame that had it.
(function () {
  'use strict';
  var handlers = window.webkit && window.webkit.messageHandlers;
  var handler = handlers && handlers.zarnActivation;
  if (!handler) return;
  var isTopFrame = window === window.top;
  function report(event) {
    if (!event.isTrusted) return;
    handler.postMessage({ url: String(window.location.href), top: isTopFrame }).catch(function () {});
  }
  window.addEventListener('pointerdown', report, true);
  window.addEventListener('keydown', report, true);
})();
