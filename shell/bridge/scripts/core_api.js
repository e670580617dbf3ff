// The shell's page API: publishes the bridge's global object on `window`.
// `core.invoke(cmd, args)` sends one call and returns a promise that settles
// with the command's answer; arguments are JSON values, or raw bytes as a
// Uint8Array or ArrayBuffer. The calls cross to native code through the
// bridge transport, which tags each one with the frame that really sent it.
(function () {
  'use strict';
  if (window.__ZARN__ && window.__ZARN__.core) return;

  var nextId = 1;
  var pending = new Map();

  window.addEventListener('__zarn_reply', function (event) {
    var answer = event.detail;
    if (answer === null || typeof answer !== 'object') return;
    var call = pending.get(answer.id);
    if (!call) return;
    pending.delete(answer.id);
    if (answer.ok === true) call.resolve(answer.value);
    else call.reject(answer.value);
  });

  function copyBytes(value) {
    if (value instanceof ArrayBuffer) return new Uint8Array(value.slice(0));
    return new Uint8Array(value.buffer.slice(value.byteOffset, value.byteOffset + value.byteLength));
  }

  function invoke(cmd, args) {
    return new Promise(function (resolve, reject) {
      var detail = { id: nextId++, cmd: String(cmd) };
      if (args instanceof ArrayBuffer || ArrayBuffer.isView(args)) {
        detail.bytes = copyBytes(args);
      } else {
        var json;
        try {
          json = JSON.stringify(args === undefined ? {} : args);
        } catch (error) {
          reject('invalid arguments for command ' + detail.cmd + ': ' + error.message);
          return;
        }
        detail.json = json === undefined ? 'null' : json;
      }
      pending.set(detail.id, { resolve: resolve, reject: reject });
      window.dispatchEvent(new CustomEvent('__zarn_invoke', { detail: detail }));
    });
  }

  function plugin(service, command, args) {
    return invoke('plugin:' + service + '|' + command, args);
  }

  // Thin members over the built-in services' commands.
  function windowHandle(label) {
    function call(command, args) {
      return plugin('window', command, Object.assign({ label: label }, args || {}));
    }
    return {
      label: label,
      title: function () { return call('title'); },
      innerSize: function () { return call('inner_size'); },
      outerSize: function () { return call('outer_size'); },
      innerPosition: function () { return call('inner_position'); },
      outerPosition: function () { return call('outer_position'); },
      scaleFactor: function () { return call('scale_factor'); },
      isMaximized: function () { return call('is_maximized'); },
      isMinimized: function () { return call('is_minimized'); },
      isFullscreen: function () { return call('is_fullscreen'); },
      isDecorated: function () { return call('is_decorated'); },
      isVisible: function () { return call('is_visible'); },
      isResizable: function () { return call('is_resizable'); },
      isFocused: function () { return call('is_focused'); },
      theme: function () { return call('theme'); },
      setTitle: function (value) { return call('set_title', { value: value }); },
      show: function () { return call('show'); },
      hide: function () { return call('hide'); },
      close: function () { return call('close'); },
      setFocus: function () { return call('set_focus'); },
      maximize: function () { return call('maximize'); },
      minimize: function () { return call('minimize'); },
      startDragging: function () { return call('start_dragging'); }
    };
  }

  var internals = window.__ZARN_INTERNALS__ || {};
  var currentLabel = internals.windowLabel || 'main';

  var bridge = {
    core: {
      invoke: invoke,
      channelData: function (id) { return invoke('plugin:__zarn_channel|fetch', { id: id }); }
    },
    app: {
      getName: function () { return plugin('app', 'name'); },
      getVersion: function () { return plugin('app', 'version'); },
      getIdentifier: function () { return plugin('app', 'identifier'); },
      getShellVersion: function () { return plugin('app', 'shell_version'); },
      getBundleType: function () { return plugin('app', 'bundle_type'); }
    },
    dpi: {
      toPhysical: function (logical, scale) { return Math.round(logical * scale); },
      toLogical: function (physical, scale) { return physical / scale; }
    },
    event: {
      emit: function (event, payload) { return plugin('event', 'emit', { event: event, payload: payload }); },
      emitTo: function (target, event, payload) {
        return plugin('event', 'emit_to', { target: target, event: event, payload: payload });
      },
      listen: function (event, handler) { return plugin('event', 'listen', { event: event, handler: handler }); },
      unlisten: function (event, eventId) { return plugin('event', 'unlisten', { event: event, eventId: eventId }); }
    },
    image: {
      fromBytes: function (bytes) { return plugin('image', 'from_bytes', { bytes: Array.from(bytes) }); },
      fromPath: function (path) { return plugin('image', 'from_path', { path: path }); },
      rgba: function (rid) { return plugin('image', 'rgba', { rid: rid }); },
      size: function (rid) { return plugin('image', 'size', { rid: rid }); }
    },
    menu: {
      createDefault: function () { return plugin('menu', 'create_default'); },
      items: function (rid, kind) { return plugin('menu', 'items', { rid: rid, kind: kind }); }
    },
    mocks: {},
    path: {
      join: function () { return plugin('path', 'join', { paths: Array.prototype.slice.call(arguments) }); },
      basename: function (path, ext) { return plugin('path', 'basename', { path: path, ext: ext }); },
      dirname: function (path) { return plugin('path', 'dirname', { path: path }); },
      extname: function (path) { return plugin('path', 'extname', { path: path }); },
      isAbsolute: function (path) { return plugin('path', 'is_absolute', { path: path }); },
      normalize: function (path) { return plugin('path', 'normalize', { path: path }); },
      resolve: function () { return plugin('path', 'resolve', { paths: Array.prototype.slice.call(arguments) }); },
      resolveDirectory: function (directory, path) {
        return plugin('path', 'resolve_directory', { directory: directory, path: path });
      }
    },
    tray: {
      newTray: function (options) { return plugin('tray', 'new', { options: options || {} }); }
    },
    webview: {
      getAll: function () { return plugin('webview', 'get_all_webviews'); },
      size: function (label) { return plugin('webview', 'webview_size', { label: label || currentLabel }); },
      position: function (label) { return plugin('webview', 'webview_position', { label: label || currentLabel }); }
    },
    window: {
      getCurrent: function () { return windowHandle(currentLabel); },
      getAll: function () { return plugin('window', 'get_all_windows'); },
      availableMonitors: function () { return plugin('window', 'available_monitors'); },
      primaryMonitor: function () { return plugin('window', 'primary_monitor'); },
      currentMonitor: function () { return plugin('window', 'current_monitor'); },
      cursorPosition: function () { return plugin('window', 'cursor_position'); }
    },
    webviewWindow: {
      getCurrent: function () { return windowHandle(currentLabel); }
    }
  };

  Object.defineProperty(window, '__ZARN__', { value: bridge, writable: false, configurable: false, enumerable: false });
})();
