// The built-in "webview" service: the web views of the application's windows.
(function () {
  'use strict';
  var bridge = window.__ZARN__;
  if (!bridge || bridge.webview) return;
  function call(command, args) { return bridge.core.invoke('plugin:webview|' + command, args); }
  var currentLabel = (window.__ZARN_INTERNALS__ || {}).windowLabel || 'main';

  Object.defineProperty(bridge, 'webview', {
    enumerable: true,
    value: Object.freeze({
      getAll: function () { return call('get_all_webviews'); },
      size: function (label) { return call('webview_size', { label: label || currentLabel }); },
      position: function (label) { return call('webview_position', { label: label || currentLabel }); },
      // Opens the web inspector, or closes it when it is open; release
      // builds refuse.
      toggleDevtools: function (label) { return call('internal_toggle_devtools', { label: label || currentLabel }); }
    })
  });
})();
