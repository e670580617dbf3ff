// The built-in "menu" service: menus and menu items held by resource id.
(function () {
  'use strict';
  var bridge = window.__ZARN__;
  if (!bridge || bridge.menu) return;
  function call(command, args) { return bridge.core.invoke('plugin:menu|' + command, args); }

  Object.defineProperty(bridge, 'menu', {
    enumerable: true,
    value: Object.freeze({
      createDefault: function () { return call('create_default'); },
      items: function (rid, kind) { return call('items', { rid: rid, kind: kind }); }
    })
  });
})();
