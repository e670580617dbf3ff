// The link-opening service's page script, run at the start of every page:
// a click on an anchor with target "_blank" whose address is http, https,
// mailto or tel is sent to the service instead of asking the web view for a
// new window. The external-link script stops clicks on anchors whose own
// href is external before they reach this listener, so each click opens its
// address once; this one takes the anchors it leaves alone (relative and
// scheme-relative hrefs).
(function () {
  'use strict';
  var bridge = window.__ZARN__;
  // Kept from the start of the page, before page script could replace it.
  var invoke = bridge && bridge.core && bridge.core.invoke;
  var externalPrefixes = ['http://', 'https://', 'mailto:', 'tel:'];

  function hasExternalPrefix(address) {
    for (var i = 0; i < externalPrefixes.length; i++) {
      if (address.indexOf(externalPrefixes[i]) === 0) return true;
    }
    return false;
  }

  function onClick(event) {
    var node = event.target;
    while (node && !(node.nodeType === 1 && node.matches('a'))) node = node.parentElement;
    if (!node) return;
    var href = node.href;
    if (typeof href !== 'string' || !href || !hasExternalPrefix(href) || node.target !== '_blank') return;
    if (typeof invoke !== 'function') return;
    invoke('plugin:shell|open', { path: href });
    event.preventDefault();
  }

  function install() {
    if (document.body) document.body.addEventListener('click', onClick);
  }

  if (document.readyState === 'interactive' || document.readyState === 'complete') install();
  else window.addEventListener('DOMContentLoaded', install, true);
})();
