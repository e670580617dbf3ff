(function () {
  if (window.__VORBEL_EXTERNAL_LINK_HANDLER__) return;
  window.__VORBEL_EXTERNAL_LINK_HANDLER__ = true;

  var externalPattern = /^(https?:|mailto:|tel:)/i;
  var originalWindowOpen = window.open.bind(window);

  function openExternal(url, target, features) {
    if (!url) return originalWindowOpen(url, target, features);
    var href = String(url);
    if (!externalPattern.test(href)) return originalWindowOpen(url, target, features);
    var bridge = window.__ZARN__;
    if (bridge && bridge.shell && bridge.shell.open) {
      bridge.shell.open(href).catch(function (error) {
        console.error('[vorbel] shell.open failed, falling back to window.open', error);
        originalWindowOpen(href, '_blank', 'noopener,noreferrer');
      });
      return null;
    }
    return originalWindowOpen(href, '_blank', 'noopener,noreferrer');
  }

  function handleAnchorEvent(event) {
    var target = event.target;
    if (!target || typeof target.closest !== 'function') return;
    var anchor = target.closest('a[href]');
    if (!anchor) return;
    var rawHref = anchor.getAttribute('href');
    if (!rawHref || rawHref.indexOf('#') === 0 || rawHref.indexOf('javascript:') === 0) return;
    if (!externalPattern.test(rawHref)) return;
    event.preventDefault();
    event.stopPropagation();
    openExternal(anchor.href || rawHref, anchor.target, '');
  }

  window.open = function (url, target, features) {
    return openExternal(url, target, features);
  };

  document.addEventListener('click', handleAnchorEvent, true);
  document.addEventListener('auxclick', function (event) {
    if (event.button === 1) handleAnchorEvent(event);
  }, true);
  document.addEventListener('keydown', function (event) {
    if ((event.metaKey || event.ctrlKey) && event.key === 'r') {
      event.preventDefault();
      console.log('[vorbel] Reload shortcut triggered');
      window.location.reload();
    }
  });
})();
