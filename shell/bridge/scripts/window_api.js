// The built-in "window" service: handles on windows by label, and the
// monitors. `getCurrent()` is the calling window.
(function () {
  'use strict';
  var bridge = window.__ZARN__;
  if (!bridge || bridge.window) return;
  function call(command, args) { return bridge.core.invoke('plugin:window|' + command, args); }
  var currentLabel = (window.__ZARN_INTERNALS__ || {}).windowLabel || 'main';

  function windowHandle(label) {
    function on(command, args) { return call(command, Object.assign({ label: label }, args || {})); }
    return Object.freeze({
      label: label,
      title: function () { return on('title'); },
      innerSize: function () { return on('inner_size'); },
      outerSize: function () { return on('outer_size'); },
      innerPosition: function () { return on('inner_position'); },
      outerPosition: function () { return on('outer_position'); },
      scaleFactor: function () { return on('scale_factor'); },
      isMaximized: function () { return on('is_maximized'); },
      isMinimized: function () { return on('is_minimized'); },
      isFullscreen: function () { return on('is_fullscreen'); },
      isDecorated: function () { return on('is_decorated'); },
      isVisible: function () { return on('is_visible'); },
      isResizable: function () { return on('is_resizable'); },
      isFocused: function () { return on('is_focused'); },
      isAlwaysOnTop: function () { return on('is_always_on_top'); },
      isClosable: function () { return on('is_closable'); },
      isEnabled: function () { return on('is_enabled'); },
      isMaximizable: function () { return on('is_maximizable'); },
      isMinimizable: function () { return on('is_minimizable'); },
      theme: function () { return on('theme'); },
      currentMonitor: function () { return on('current_monitor'); },
      toggleMaximize: function () { return on('internal_toggle_maximize'); },
      setTitle: function (value) { return on('set_title', { value: value }); },
      show: function () { return on('show'); },
      hide: function () { return on('hide'); },
      close: function () { return on('close'); },
      setFocus: function () { return on('set_focus'); },
      maximize: function () { return on('maximize'); },
      minimize: function () { return on('minimize'); },
      startDragging: function () { return on('start_dragging'); }
    });
  }

  Object.defineProperty(bridge, 'window', {
    enumerable: true,
    value: Object.freeze({
      getCurrent: function () { return windowHandle(currentLabel); },
      getByLabel: function (label) { return windowHandle(String(label)); },
      getAll: function () { return call('get_all_windows'); },
      availableMonitors: function () { return call('available_monitors'); },
      primaryMonitor: function () { return call('primary_monitor'); },
      currentMonitor: function () { return call('current_monitor'); },
      cursorPosition: function () { return call('cursor_position'); },
      monitorFromPoint: function (x, y) { return call('monitor_from_point', { x: x, y: y }); }
    })
  });
  Object.defineProperty(bridge, 'webviewWindow', {
    enumerable: true,
    value: Object.freeze({ getCurrent: function () { return windowHandle(currentLabel); } })
  });
})();
