// Bridge transport, run in an isolated script world in every frame. Page
// script cannot see this world, so the frame address and the top-frame flag
// it attaches to each call are the frame's own, not what the page claims.
// Page-world calls arrive as "__zarn_invoke" events; answers go back as
// "__zarn_reply" events.
(function () {
  'use strict';
  var handlers = window.webkit && window.webkit.messageHandlers;
  var handler = handlers && handlers.zarnBridge;
  if (!handler) return;
  var isTopFrame = window === window.top;

  function reply(id, ok, value) {
    window.dispatchEvent(new CustomEvent('__zarn_reply', { detail: { id: id, ok: ok, value: value } }));
  }

  window.addEventListener('__zarn_invoke', function (event) {
    var call = event.detail;
    if (call === null || typeof call !== 'object' || typeof call.id !== 'number') return;
    var id = call.id;
    if (typeof call.cmd !== 'string') {
      reply(id, false, 'invalid bridge call: the command is not a string');
      return;
    }
    var frame = { url: String(window.location.href), top: isTopFrame };
    var message;
    if (call.bytes instanceof Uint8Array) {
      // Typed arrays do not cross the script-message channel (they arrive
      // as objects keyed by index), so raw bytes travel as base64 text.
      message = { envelope: JSON.stringify({ cmd: call.cmd, frame: frame }), payload: call.bytes.toBase64() };
    } else {
      var args;
      try {
        args = typeof call.json === 'string' ? JSON.parse(call.json) : null;
      } catch (error) {
        reply(id, false, 'invalid bridge call: the arguments are not JSON');
        return;
      }
      try {
        message = JSON.stringify({ cmd: call.cmd, args: args, frame: frame });
      } catch (error) {
        // Arguments too deeply nested to serialize again.
        reply(id, false, 'invalid bridge call: the arguments cannot be sent: ' + String((error && error.message) || error));
        return;
      }
    }
    handler.postMessage(message).then(function (answer) {
      if (answer !== null && typeof answer === 'object') reply(id, answer.ok === true, answer.value);
      else reply(id, false, 'invalid bridge answer');
    }, function (error) {
      reply(id, false, String((error && error.message) || error));
    });
  }, true);
})();
