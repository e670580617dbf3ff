// The soak's hosted pages. Each round walks the same way, one step per
// document, the step kept in session storage:
//   index (begun by a reload from outside) -> article -> article again
//   (the page's own location.reload()) -> index (a navigation) -> idle.
// Every document listens to the window's events, awaits its share of the
// round's bridge calls one at a time (a window query through
// __ZARN__.core.invoke), emits events to itself, and makes and closes a few
// resources. The server's log gets /report lines: round-start (with the
// window events heard since the last round) and round-done (with the
// calls made). Without the bridge (the floor) the page only shows itself.
'use strict';

(async () => {
  const bridge = window.__ZARN__;
  if (!bridge) return;
  const page = document.documentElement.dataset.page;
  const store = window.sessionStorage;
  const read = (key, fallback) => JSON.parse(store.getItem(key) || JSON.stringify(fallback));
  const write = (key, value) => store.setItem(key, JSON.stringify(value));

  async function report(event, fields) {
    const query = new URLSearchParams(Object.assign({ event, page }, fields));
    try {
      await fetch('/report?' + query, { cache: 'no-store' });
    } catch (error) {
      // A missing report shows in the driver's wait; nothing else to do here.
    }
  }

  // Window events heard while the page idles between rounds; stored on
  // each event, since the document that hears them is reloaded afterwards.
  const heard = read('soak-heard', { moved: 0, resized: 0, focus: 0, blur: 0 });
  const shellEvents = { WINDOW_MOVED: 'moved', WINDOW_RESIZED: 'resized', WINDOW_FOCUS: 'focus', WINDOW_BLUR: 'blur' };
  for (const [name, key] of Object.entries(shellEvents)) {
    await bridge.event.listen(bridge.event.ShellEvent[name], () => {
      heard[key] += 1;
      write('soak-heard', heard);
    });
  }
  let pings = 0;
  await bridge.event.listen('soak-ping', () => { pings += 1; });

  const plan = await (await fetch('/plan.json', { cache: 'no-store' })).json();

  async function work(tally) {
    const note = (error) => {
      tally.errors += 1;
      tally.lastError = String(error);
    };
    for (let i = 0; i < plan.callsPerLoad; ++i) {
      try {
        await bridge.core.invoke('plugin:window|is_visible', {});
        tally.calls += 1;
      } catch (error) {
        note(error);
      }
    }
    try {
      for (let i = 0; i < plan.emitsPerLoad; ++i) await bridge.event.emit('soak-ping', { i });
      for (let i = 0; i < plan.resourcesPerLoad; ++i) {
        const image = await bridge.image.new(new Uint8Array([i & 255, 0, 0, 255]), 1, 1);
        const [menu] = await bridge.menu.new('MenuItem', { text: 'Soak ' + i });
        await bridge.core.invoke('plugin:resources|close', { rid: menu });
        await bridge.core.invoke('plugin:resources|close', { rid: image });
      }
      tally.other += plan.emitsPerLoad + 4 * plan.resourcesPerLoad;
    } catch (error) {
      note(error);
    }
  }

  const step = store.getItem('soak-step');
  let tally = read('soak-tally', null);
  if (page === 'index' && (step === null || step === 'idle')) {
    await report('round-start', heard);
    Object.assign(heard, { moved: 0, resized: 0, focus: 0, blur: 0 });
    write('soak-heard', heard);
    tally = { calls: 0, errors: 0, other: 0, lastError: '' };
  } else if (tally === null || !(page === 'article' ? String(step).startsWith('article') : step === 'index')) {
    store.setItem('soak-step', 'idle');
    await report('lost', { step: String(step) });
    return;
  }

  await work(tally);
  write('soak-tally', tally);
  if (page === 'index' && step === 'index') {
    store.setItem('soak-step', 'idle');
    await report('round-done', Object.assign({ pings }, tally));
  } else if (page === 'index') {
    store.setItem('soak-step', 'article');
    location.href = 'article.html';
  } else if (step === 'article') {
    store.setItem('soak-step', 'article-reloaded');
    location.reload();
  } else {
    store.setItem('soak-step', 'index');
    location.href = '/';
  }
})();
