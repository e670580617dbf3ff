// The built-in "app" service: the application's identity.
(function () {
  'use strict';
  var bridge = window.__ZARN__;
  if (!bridge || bridge.app) return;
  function call(command, args) { return bridge.core.invoke('plugin:app|' + command, args); }

  Object.defineProperty(bridge, 'app', {
    enumerable: true,
    value: Object.freeze({
      getName: function () { return call('name'); },
      getVersion: function () { return call('version'); },
      getIdentifier: function () { return call('identifier'); },
      getShellVersion: function () { return call('shell_version'); },
      getBundleType: function () { return call('bundle_type'); }
    })
  });
})();
