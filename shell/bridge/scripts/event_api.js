// The built-in "event" service: named events between pages and native code.
(function () {
  'use strict';
  var bridge = window.__ZARN__;
  if (!bridge || bridge.event) return;
  function call(command, args) { return bridge.core.invoke('plugin:event|' + command, args); }

  Object.defineProperty(bridge, 'event', {
    enumerable: true,
    value: Object.freeze({
      emit: function (event, payload) { return call('emit', { event: event, payload: payload }); },
      emitTo: function (target, event, payload) {
        return call('emit_to', { target: target, event: event, payload: payload });
      },
      listen: function (event, handler) { return call('listen', { event: event, handler: handler }); },
      unlisten: function (event, eventId) { return call('unlisten', { event: event, eventId: eventId }); }
    })
  });
})();
