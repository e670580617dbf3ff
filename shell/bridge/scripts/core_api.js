// The shell's page API: publishes the bridge's global object on `window`.
// The built-in services' modules (<service>_api.js) follow this script and
// add one member each.
// `core.invoke(cmd, args)` sends one call and returns a promise that settles
// with the command's answer; arguments are JSON values, or raw bytes as a
// Uint8Array or ArrayBuffer. The calls cross to native code through the
// bridge transport, which tags each one with the frame that really sent it.
(function () {
  'use strict';
  if (window.__ZARN__ && window.__ZARN__.core) return;

  var nextId = 1;
  var pending = new Map();

  window.addEventListener('__zarn_reply', function (event) {
    var answer = event.detail;
    if (answer === null || typeof answer !== 'object') return;
    var call = pending.get(answer.id);
    if (!call) return;
    pending.delete(answer.id);
    if (answer.ok === true) call.resolve(answer.value);
    else call.reject(answer.value);
  });

  function copyBytes(value) {
    if (value instanceof ArrayBuffer) return new Uint8Array(value.slice(0));
    return new Uint8Array(value.buffer.slice(value.byteOffset, value.byteOffset + value.byteLength));
  }

  function invoke(cmd, args) {
    return new Promise(function (resolve, reject) {
      var detail = { id: nextId++, cmd: String(cmd) };
      if (args instanceof ArrayBuffer || ArrayBuffer.isView(args)) {
        detail.bytes = copyBytes(args);
      } else {
        var json;
        try {
          json = JSON.stringify(args === undefined ? {} : args);
        } catch (error) {
          reject('invalid arguments for command ' + detail.cmd + ': ' + error.message);
          return;
        }
        detail.json = json === undefined ? 'null' : json;
      }
      pending.set(detail.id, { resolve: resolve, reject: reject });
      window.dispatchEvent(new CustomEvent('__zarn_invoke', { detail: detail }));
    });
  }

  var bridge = {
    core: {
      invoke: invoke,
      channelData: function (id) { return invoke('plugin:__zarn_channel|fetch', { id: id }); }
    },
    dpi: {
      toPhysical: function (logical, scale) { return Math.round(logical * scale); },
      toLogical: function (physical, scale) { return physical / scale; }
    },
    mocks: {}
  };

  Object.defineProperty(window, '__ZARN__', { value: bridge, writable: false, configurable: false, enumerable: false });
})();
