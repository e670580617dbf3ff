// The built-in "path" service: POSIX path operations and the user's directories.
(function () {
  'use strict';
  var bridge = window.__ZARN__;
  if (!bridge || bridge.path) return;
  function call(command, args) { return bridge.core.invoke('plugin:path|' + command, args); }

  Object.defineProperty(bridge, 'path', {
    enumerable: true,
    value: Object.freeze({
      join: function () { return call('join', { paths: Array.prototype.slice.call(arguments) }); },
      basename: function (path, ext) { return call('basename', { path: path, ext: ext }); },
      dirname: function (path) { return call('dirname', { path: path }); },
      extname: function (path) { return call('extname', { path: path }); },
      isAbsolute: function (path) { return call('is_absolute', { path: path }); },
      normalize: function (path) { return call('normalize', { path: path }); },
      resolve: function () { return call('resolve', { paths: Array.prototype.slice.call(arguments) }); },
      resolveDirectory: function (directory, path) {
        return call('resolve_directory', { directory: directory, path: path });
      }
    })
  });
})();
