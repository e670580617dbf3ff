// The built-in "image" service: images held by resource id.
(function () {
  'use strict';
  var bridge = window.__ZARN__;
  if (!bridge || bridge.image) return;
  function call(command, args) { return bridge.core.invoke('plugin:image|' + command, args); }

  Object.defineProperty(bridge, 'image', {
    enumerable: true,
    value: Object.freeze({
      fromBytes: function (bytes) { return call('from_bytes', { bytes: Array.from(bytes) }); },
      fromPath: function (path) { return call('from_path', { path: path }); },
      rgba: function (rid) { return call('rgba', { rid: rid }); },
      size: function (rid) { return call('size', { rid: rid }); }
    })
  });
})();
