// The link-opening service's page API: the member `shell` of the bridge's
// global object. `open(path, with)` hands an address to the desktop's
// default handler (or a named program); the process classes send the
// service's other commands.
(function () {
  'use strict';
  var bridge = window.__ZARN__;
  if (!bridge || bridge.shell) return;
  var invoke = bridge.core.invoke;

  function call(command, args) {
    return invoke('plugin:shell|' + command, args);
  }

  function EventEmitter() {
    this.listeners = Object.create(null);
  }
  EventEmitter.prototype.on = function (name, listener) {
    (this.listeners[name] = this.listeners[name] || []).push(listener);
    return this;
  };
  EventEmitter.prototype.off = function (name, listener) {
    var list = this.listeners[name] || [];
    this.listeners[name] = list.filter(function (l) { return l !== listener; });
    return this;
  };
  EventEmitter.prototype.emit = function (name, value) {
    (this.listeners[name] || []).slice().forEach(function (l) { l(value); });
    return this;
  };

  function Child(pid) {
    this.pid = pid;
  }
  Child.prototype.write = function (data) {
    return call('stdin_write', { pid: this.pid, buffer: typeof data === 'string' ? data : Array.from(data) });
  };
  Child.prototype.kill = function () {
    return call('kill', { cmd: 'killChild', pid: this.pid });
  };

  function Command(program, args, options) {
    EventEmitter.call(this);
    this.program = program;
    this.args = args === undefined ? [] : (typeof args === 'string' ? [args] : args);
    this.options = options || {};
  }
  Command.prototype = Object.create(EventEmitter.prototype);
  Command.prototype.constructor = Command;
  Command.create = function (program, args, options) { return new Command(program, args, options); };
  Command.prototype.spawn = function () {
    return call('spawn', { program: this.program, args: this.args, options: this.options })
      .then(function (pid) { return new Child(pid); });
  };
  Command.prototype.execute = function () {
    return call('execute', { program: this.program, args: this.args, options: this.options });
  };

  bridge.shell = {
    open: function (path, openWith) {
      return call('open', { path: path, with: openWith === undefined ? null : openWith }).then(function () {});
    },
    Command: Command,
    Child: Child,
    EventEmitter: EventEmitter
  };
})();
