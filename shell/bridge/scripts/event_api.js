// The built-in "event" service: named events between pages and native code.
//
//   const unlisten = await __ZARN__.event.listen(name, handler, { target });
//   await unlisten();
//
// The page keeps its callbacks here, by handler number; the shell keeps the
// listeners (name, target, handler number) and delivers each emission to
// this document as a "__zarn_event" DOM event whose detail is JSON text:
// {event, payload, listeners: [{id, handler}]}. Unknown handler numbers are
// ignored, and a callback that throws is reported without stopping the
// others. A new document starts with no listeners.
(function () {
  'use strict';
  var bridge = window.__ZARN__;
  if (!bridge || bridge.event) return;
  function call(command, args) { return bridge.core.invoke('plugin:event|' + command, args); }

  // The events the shell emits for each window (see the page API reference).
  var ShellEvent = Object.freeze({
    WINDOW_MOVED: 'zarn://window-moved',
    WINDOW_RESIZED: 'zarn://window-resized',
    WINDOW_FOCUS: 'zarn://window-focus',
    WINDOW_BLUR: 'zarn://window-blur',
    SCALE_CHANGED: 'zarn://scale-changed',
    THEME_CHANGED: 'zarn://theme-changed',
    CLOSE_REQUESTED: 'zarn://close-requested',
    WINDOW_DESTROYED: 'zarn://window-destroyed',
    PAGE_LOADED: 'zarn://page-loaded',
    MENU_ITEM: 'zarn://menu-item',
    DRAG_ENTER: 'zarn://drag-enter',
    DRAG_OVER: 'zarn://drag-over',
    DRAG_DROP: 'zarn://drag-drop',
    DRAG_LEAVE: 'zarn://drag-leave'
  });

  var kMaxHandler = 0xffffffff;
  // Handler numbers start at a random point: a listen call that the
  // previous document sent just before it went away then cannot name a
  // callback of this one.
  var nextHandler = 1 + Math.floor(Math.random() * 0x7fffffff);
  var callbacks = new Map();      // handler number -> function
  var handlerOfListener = new Map();  // listener id -> handler number

  function addCallback(fn) {
    var handler = nextHandler;
    nextHandler = nextHandler >= kMaxHandler ? 1 : nextHandler + 1;
    callbacks.set(handler, fn);
    return handler;
  }

  function report(error) {
    if (typeof window.reportError === 'function') window.reportError(error);
    else setTimeout(function () { throw error; }, 0);
  }

  window.addEventListener('__zarn_event', function (event) {
    var text = event.detail;
    if (typeof text !== 'string') return;
    var delivery;
    try {
      delivery = JSON.parse(text);
    } catch (error) {
      return;
    }
    if (delivery === null || typeof delivery !== 'object' || !Array.isArray(delivery.listeners)) return;
    var first = true;
    delivery.listeners.forEach(function (listener) {
      if (listener === null || typeof listener !== 'object') return;
      var fn = callbacks.get(listener.handler);
      if (typeof fn !== 'function') return;
      // Each callback gets its own copy of the payload to change as it likes.
      var payload = first ? delivery.payload : JSON.parse(text).payload;
      first = false;
      try {
        fn({ event: delivery.event, id: listener.id, payload: payload });
      } catch (error) {
        report(error);
      }
    });
  });

  function forget(eventId) {
    var handler = handlerOfListener.get(eventId);
    if (handler === undefined) return;
    handlerOfListener.delete(eventId);
    callbacks.delete(handler);
  }

  function unlisten(event, eventId) {
    forget(eventId);
    return call('unlisten', { event: event, eventId: eventId });
  }

  function listen(event, handler, options) {
    if (typeof handler !== 'function') {
      return Promise.reject('invalid args `handler` for command `listen`: expected a function');
    }
    var target = options && options.target !== undefined ? options.target : { kind: 'Any' };
    var number = addCallback(handler);
    return call('listen', { event: event, target: target, handler: number }).then(function (eventId) {
      handlerOfListener.set(eventId, number);
      return function () { return unlisten(event, eventId); };
    }, function (error) {
      callbacks.delete(number);
      throw error;
    });
  }

  function once(event, handler, options) {
    if (typeof handler !== 'function') return listen(event, handler, options);
    var stop = null;
    var done = false;
    return listen(event, function (message) {
      if (done) return;
      done = true;
      if (stop) stop();
      handler(message);
    }, options).then(function (unlistenFn) {
      stop = unlistenFn;
      if (done) unlistenFn();
      return unlistenFn;
    });
  }

  Object.defineProperty(bridge, 'event', {
    enumerable: true,
    value: Object.freeze({
      ShellEvent: ShellEvent,
      listen: listen,
      once: once,
      unlisten: unlisten,
      emit: function (event, payload) { return call('emit', { event: event, payload: payload }); },
      emitTo: function (target, event, payload) {
        return call('emit_to', { target: target, event: event, payload: payload });
      }
    })
  });
})();
