// The window-state service's page API: the member `windowState` of the
// bridge's global object, with the aspect values and the service's three
// commands.
(function () {
  'use strict';
  var bridge = window.__ZARN__;
  if (!bridge || bridge.windowState) return;
  var invoke = bridge.core.invoke;
  var internals = window.__ZARN_INTERNALS__ || {};

  var StateFlags = Object.freeze({
    SIZE: 1,
    POSITION: 2,
    MAXIMIZED: 4,
    VISIBLE: 8,
    DECORATIONS: 16,
    FULLSCREEN: 32,
    ALL: 63
  });

  function flagsOrNull(flags) { return flags === undefined ? null : flags; }

  Object.defineProperty(bridge, 'windowState', {
    enumerable: true,
    value: Object.freeze({
      StateFlags: StateFlags,
      filename: function () { return invoke('plugin:window-state|filename'); },
      restoreState: function (label, flags) {
        return invoke('plugin:window-state|restore_state', { label: label, flags: flagsOrNull(flags) });
      },
      restoreStateCurrent: function (flags) {
        return invoke('plugin:window-state|restore_state', {
          label: internals.windowLabel || 'main', flags: flagsOrNull(flags)
        });
      },
      saveWindowState: function (flags) {
        return invoke('plugin:window-state|save_window_state', { flags: flagsOrNull(flags) });
      }
    })
  });
})();
