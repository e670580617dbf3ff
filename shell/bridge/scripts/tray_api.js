// Tray icons: the table admits the commands, but this shell has no tray service.
(function () {
  'use strict';
  var bridge = window.__ZARN__;
  if (!bridge || bridge.tray) return;
  function call(command, args) { return bridge.core.invoke('plugin:tray|' + command, args); }

  Object.defineProperty(bridge, 'tray', {
    enumerable: true,
    value: Object.freeze({
      newTray: function (options) { return call('new', { options: options || {} }); }
    })
  });
})();
