// The built-in "menu" service: menus and menu items held by resource id.
// Menus and items are named by [rid, kind] pairs, as `new` answers them
// ([rid, id]) together with the kind the page asked for.
(function () {
  'use strict';
  var bridge = window.__ZARN__;
  if (!bridge || bridge.menu) return;
  function call(command, args) { return bridge.core.invoke('plugin:menu|' + command, args); }
  function on(rid, kind, args) { return Object.assign({ rid: rid, kind: kind }, args || {}); }

  Object.defineProperty(bridge, 'menu', {
    enumerable: true,
    value: Object.freeze({
      new: function (kind, options) { return call('new', { kind: kind, options: options || {} }); },
      createDefault: function () { return call('create_default'); },
      append: function (rid, kind, items) { return call('append', on(rid, kind, { items: items })); },
      prepend: function (rid, kind, items) { return call('prepend', on(rid, kind, { items: items })); },
      insert: function (rid, kind, items, position) {
        return call('insert', on(rid, kind, { items: items, position: position }));
      },
      remove: function (rid, kind, item) { return call('remove', on(rid, kind, { item: item })); },
      removeAt: function (rid, kind, position) { return call('remove_at', on(rid, kind, { position: position })); },
      items: function (rid, kind) { return call('items', on(rid, kind)); },
      get: function (rid, kind, id) { return call('get', on(rid, kind, { id: id })); },
      text: function (rid, kind) { return call('text', on(rid, kind)); },
      setText: function (rid, kind, text) { return call('set_text', on(rid, kind, { text: text })); },
      isEnabled: function (rid, kind) { return call('is_enabled', on(rid, kind)); },
      setEnabled: function (rid, kind, enabled) { return call('set_enabled', on(rid, kind, { enabled: enabled })); },
      isChecked: function (rid, kind) { return call('is_checked', on(rid, kind)); },
      setChecked: function (rid, kind, checked) { return call('set_checked', on(rid, kind, { checked: checked })); },
      setAccelerator: function (rid, kind, accelerator) {
        return call('set_accelerator', on(rid, kind, { accelerator: accelerator === undefined ? null : accelerator }));
      },
      setIcon: function (rid, kind, icon) {
        return call('set_icon', on(rid, kind, { icon: icon === undefined ? null : icon }));
      },
      // options: { window: label, at: { x, y } } (logical pixels in the web view).
      popup: function (rid, kind, options) { return call('popup', on(rid, kind, options)); },
      setAsAppMenu: function (rid) { return call('set_as_app_menu', { rid: rid, kind: 'Menu' }); },
      setAsWindowMenu: function (rid, window) {
        return call('set_as_window_menu', { rid: rid, kind: 'Menu', window: window === undefined ? null : window });
      },
      setAsHelpMenuForNSApp: function (rid, kind) { return call('set_as_help_menu_for_nsapp', on(rid, kind)); },
      setAsWindowsMenuForNSApp: function (rid, kind) { return call('set_as_windows_menu_for_nsapp', on(rid, kind)); }
    })
  });
})();
