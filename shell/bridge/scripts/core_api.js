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

  function settle(id, ok, value) {
    var call = pending.get(id);
    if (!call) return;
    pending.delete(id);
    if (ok) call.resolve(value);
    else call.reject(value);
  }

  // Answers to text calls: "<id>:<answer JSON>", the answer being
  // {"ok": <bool>, "value": <any>}.
  window.addEventListener('__zarn_answer', function (event) {
    var text = event.detail;
    if (typeof text !== 'string') return;
    var colon = text.indexOf(':');
    var id = Number(text.slice(0, colon));
    if (colon < 0 || !pending.has(id)) return;
    var answer;
    try {
      answer = JSON.parse(text.slice(colon + 1));
    } catch (error) {
      answer = null;
    }
    if (answer !== null && typeof answer === 'object') settle(id, answer.ok === true, answer.value);
    else settle(id, false, 'the answer could not be encoded');
  });

  // Answers to calls that carry raw bytes.
  window.addEventListener('__zarn_reply', function (event) {
    var answer = event.detail;
    if (answer === null || typeof answer !== 'object') return;
    settle(answer.id, answer.ok === true, answer.value);
  });

  function copyBytes(value) {
    if (value instanceof ArrayBuffer) return new Uint8Array(value.slice(0));
    return new Uint8Array(value.buffer.slice(value.byteOffset, value.byteOffset + value.byteLength));
  }

  // Arguments go to the bridge transport as text, "<id>:<command length>:
  // <command><arguments JSON>": text crosses into the transport's world
  // without being cloned. Raw bytes go as an object.
  function invoke(cmd, args) {
    return new Promise(function (resolve, reject) {
      var id = nextId++;
      var command = String(cmd);
      if (args instanceof ArrayBuffer || ArrayBuffer.isView(args)) {
        var detail = { id: id, cmd: command, bytes: copyBytes(args) };
        pending.set(id, { resolve: resolve, reject: reject });
        window.dispatchEvent(new CustomEvent('__zarn_invoke', { detail: detail }));
        return;
      }
      var json;
      try {
        json = JSON.stringify(args === undefined ? {} : args);
      } catch (error) {
        reject('invalid arguments for command ' + command + ': ' + error.message);
        return;
      }
      pending.set(id, { resolve: resolve, reject: reject });
      var text = id + ':' + command.length + ':' + command + (json === undefined ? 'null' : json);
      window.dispatchEvent(new CustomEvent('__zarn_call', { detail: text }));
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
