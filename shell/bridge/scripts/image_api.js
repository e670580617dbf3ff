// The built-in "image" service: images held by resource id.
(function () {
  'use strict';
  var bridge = window.__ZARN__;
  if (!bridge || bridge.image) return;
  function call(command, args) { return bridge.core.invoke('plugin:image|' + command, args); }

  // Byte buffers travel as plain arrays of numbers; anything else goes as it
  // is, so that the service can say what is wrong with it.
  function byteList(bytes) {
    if (bytes instanceof ArrayBuffer) return Array.from(new Uint8Array(bytes));
    if (ArrayBuffer.isView(bytes)) return Array.from(new Uint8Array(bytes.buffer, bytes.byteOffset, bytes.byteLength));
    return bytes;
  }

  Object.defineProperty(bridge, 'image', {
    enumerable: true,
    value: Object.freeze({
      new: function (rgba, width, height) {
        return call('new', { rgba: byteList(rgba), width: width, height: height });
      },
      fromBytes: function (bytes) { return call('from_bytes', { bytes: byteList(bytes) }); },
      fromPath: function (path) { return call('from_path', { path: path }); },
      rgba: function (rid) { return call('rgba', { rid: rid }); },
      size: function (rid) { return call('size', { rid: rid }); }
    })
  });
})();
