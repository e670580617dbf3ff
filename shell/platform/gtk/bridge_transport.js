// Bridge transport, run in an isolated script world in every frame. Page
// script cannot see this world, so the frame address and the top-frame flag
// it attaches to each call are the frame's own, not what the page claims.
//
// Two ways in from the page's world, each answered the way it came:
// - "__zarn_call" events whose detail is text, "<id>:<command length>:
//   <command><arguments JSON>"; answers go back as "__zarn_answer" events
//   whose detail is "<id>:<answer JSON>", the answer being
//   {"ok": <bool>, "value": <any>}. Text crosses between worlds without
//   being cloned, and the arguments travel on as the page wrote them.
// - "__zarn_invoke" events whose detail is an object {id, cmd, json} or
//   {id, cmd, bytes}; answers go back as "__zarn_reply" events whose detail
//   is an object {id, ok, value}. Raw bytes take this way.
// The shell answers every call with answer JSON as text.
(function () {
  'use strict';
  var handlers = window.webkit && window.webkit.messageHandlers;
  var handler = handlers && handlers.zarnBridge;
  if (!handler) return;
  var isTopFrame = window === window.top;
  var kNotJson = 'invalid bridge call: the arguments are not JSON';

  function frameJson() {
    return JSON.stringify({ url: String(window.location.href), top: isTopFrame });
  }

  function errorText(error) {
    return String((error && error.message) || error);
  }

  // Sends one envelope and hands its answer (answer JSON text) or the
  // reason it failed to `settle(ok, answerText)` / `fail(message)`.
  function send(message, settle, fail) {
    handler.postMessage(message).then(function (answer) {
      if (typeof answer === 'string') settle(answer);
      else fail('invalid bridge answer');
    }, function (error) {
      fail(errorText(error));
    });
  }

  // Text calls. The arguments are checked to be one JSON value, then
  // spliced into the envelope as they are: parsing and writing them again
  // would give the same text.
  function answerText(id, text) {
    window.dispatchEvent(new CustomEvent('__zarn_answer', { detail: id + ':' + text }));
  }

  function refuseText(id, message) {
    answerText(id, '{"ok":false,"value":' + JSON.stringify(message) + '}');
  }

  // A text call as {id, cmd, json}, {id, error} when only its id can be
  // read, or null when not even that.
  function readCall(text) {
    if (typeof text !== 'string') return null;
    var idEnd = text.indexOf(':');
    if (idEnd < 0 || !/^[0-9]{1,15}$/.test(text.slice(0, idEnd))) return null;
    var id = Number(text.slice(0, idEnd));
    var lengthEnd = text.indexOf(':', idEnd + 1);
    var lengthText = lengthEnd < 0 ? '' : text.slice(idEnd + 1, lengthEnd);
    var cmdEnd = lengthEnd + 1 + Number(lengthText);
    if (!/^[0-9]{1,10}$/.test(lengthText) || cmdEnd > text.length) {
      return { id: id, error: 'invalid bridge call: the command is not a string' };
    }
    return { id: id, cmd: text.slice(lengthEnd + 1, cmdEnd), json: text.slice(cmdEnd) };
  }

  window.addEventListener('__zarn_call', function (event) {
    var call = readCall(event.detail);
    if (!call) return;
    var id = call.id;
    if (call.error) {
      refuseText(id, call.error);
      return;
    }
    try {
      JSON.parse(call.json);
    } catch (error) {
      refuseText(id, kNotJson);
      return;
    }
    var message = '{"cmd":' + JSON.stringify(call.cmd) + ',"frame":' + frameJson() + ',"args":' + call.json + '}';
    send(message, function (answer) { answerText(id, answer); }, function (reason) { refuseText(id, reason); });
  }, true);

  // Object calls.
  function reply(id, ok, value) {
    window.dispatchEvent(new CustomEvent('__zarn_reply', { detail: { id: id, ok: ok, value: value } }));
  }

  function replyWithAnswer(id, text) {
    var answer;
    try {
      answer = JSON.parse(text);
    } catch (error) {
      answer = null;
    }
    if (answer !== null && typeof answer === 'object') reply(id, answer.ok === true, answer.value);
    else reply(id, false, 'invalid bridge answer');
  }

  window.addEventListener('__zarn_invoke', function (event) {
    var call = event.detail;
    if (call === null || typeof call !== 'object' || typeof call.id !== 'number') return;
    var id = call.id;
    if (typeof call.cmd !== 'string') {
      reply(id, false, 'invalid bridge call: the command is not a string');
      return;
    }
    var frame = { url: String(window.location.href), top: isTopFrame };
    var message;
    if (call.bytes instanceof Uint8Array) {
      // Typed arrays do not cross the script-message channel (they arrive
      // as objects keyed by index), so raw bytes travel as base64 text.
      message = { envelope: JSON.stringify({ cmd: call.cmd, frame: frame }), payload: call.bytes.toBase64() };
    } else {
      var args;
      try {
        args = typeof call.json === 'string' ? JSON.parse(call.json) : null;
      } catch (error) {
        reply(id, false, kNotJson);
        return;
      }
      try {
        message = JSON.stringify({ cmd: call.cmd, args: args, frame: frame });
      } catch (error) {
        // Arguments too deeply nested to serialize again.
        reply(id, false, 'invalid bridge call: the arguments cannot be sent: ' + errorText(error));
        return;
      }
    }
    send(message, function (answer) { replyWithAnswer(id, answer); }, function (reason) { reply(id, false, reason); });
  }, true);
})();
