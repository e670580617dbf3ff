// The built-in "path" service: POSIX path operations and the user's directories.
(function () {
  'use strict';
  var bridge = window.__ZARN__;
  if (!bridge || bridge.path) return;
  function call(command, args) { return bridge.core.invoke('plugin:path|' + command, args); }

  // The names resolveDirectory takes, so that a typo fails where it is written.
  var BaseDirectory = Object.freeze({
    Config: 'config',
    Data: 'data',
    LocalData: 'localData',
    Cache: 'cache',
    State: 'state',
    Runtime: 'runtime',
    Home: 'home',
    Desktop: 'desktop',
    Document: 'document',
    Download: 'download',
    Picture: 'picture',
    Audio: 'audio',
    Video: 'video',
    Template: 'template',
    PublicShare: 'publicShare',
    Temp: 'temp',
    AppConfig: 'appConfig',
    AppData: 'appData',
    AppLocalData: 'appLocalData',
    AppCache: 'appCache',
    AppLog: 'appLog'
  });

  Object.defineProperty(bridge, 'path', {
    enumerable: true,
    value: Object.freeze({
      BaseDirectory: BaseDirectory,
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
