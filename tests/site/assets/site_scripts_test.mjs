// Browser tests of the site scripts (theme, menu memory, in-page links, back-to-top
// link, code copy, table-of-contents shortcut, fullscreen client) in headless
// Chromium against lumaroc-serve serving the generated site.
//   node site_scripts_test.mjs --repo <repo> --serve <lumaroc-serve> --root <public dir>
// Without a generated site at --root it fails and says so.
import { existsSync } from 'node:fs';
import { join } from 'node:path';
import { assert as ok, assertEqual as eq, main, parseArgs } from '../../../harness/harness.mjs';

const MONOGRAPH = '/zh/cloudhub/2025-yizhihuɑnghuɑ/';
const MONOGRAPH_TW = '/zh-tw/cloudhub/2025-yizhihuɑnghuɑ/';
const HOME = '/zh/';
const HOME_TW = '/zh-tw/';
const SEARCH = '/zh/search/';
const FALLBACK_WARNING = '[SFS] 非 Shell 环境，降级为浏览器全屏';

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// Waits for `fn(arg)` to hold in the page; on a time-out the message shows
// what `describe` (a page function) reports.
async function waitFor(page, fn, arg, what, describe) {
  try {
    await page.waitForFunction(fn, arg, { timeout: 30000 });
  } catch (e) {
    const seen = describe ? ` (${JSON.stringify(await page.evaluate(describe).catch(() => null))})` : '';
    throw new Error(`timed out waiting for ${what}${seen}`);
  }
}

// A browser context with its own storage; `options` go to newContext.
// Asks for unencoded answers, as the reader's web view gets them: the
// development server would otherwise compress every answer on the fly.
async function withPage(browser, options, fn) {
  const context = await browser.newContext({ extraHTTPHeaders: { 'Accept-Encoding': 'identity' }, ...options });
  const page = await context.newPage();
  page.setDefaultTimeout(30000);
  const logs = [];
  page.on('console', (m) => logs.push({ type: m.type(), text: m.text() }));
  page.on('pageerror', (e) => logs.push({ type: 'pageerror', text: String(e) }));
  try {
    await fn(page, context, logs);
    const errors = logs.filter((l) => l.type === 'pageerror');
    eq(errors.map((e) => e.text), [], 'uncaught page errors');
  } finally {
    await context.close();
  }
}

// Resolves after the next scroll event of window and a frame for the handlers.
function scrollTo(page, y) {
  return page.evaluate(
    (y) =>
      new Promise((resolve) => {
        window.addEventListener('scroll', () => requestAnimationFrame(() => resolve()), { once: true });
        setTimeout(resolve, 2000);  // no event when the offset does not change
        window.scrollTo(0, y);
      }),
    y,
  );
}

// Waits until the page's vertical scroll offset has stopped changing.
async function settleScroll(page) {
  let last = -1;
  let same = 0;
  for (let i = 0; i < 100; i++) {
    const y = await page.evaluate(() => window.scrollY);
    same = y === last ? same + 1 : 0;
    if (same === 3) return y;
    last = y;
    await sleep(80);
  }
  throw new Error('the page kept scrolling');
}

// A fake host bridge: answers the three host commands and records every call.
// `state` is the fullscreen flag the host starts with; `rejectToggle` makes
// toggle_fullscreen fail the way the host does.
function fakeShell({ state, rejectToggle }) {
  window.__calls = [];
  window.__fsEvents = [];
  window.addEventListener('shell-fs-change', (e) => window.__fsEvents.push(e.detail));
  let flag = state;
  window.__SHELL__ = {
    core: {
      invoke(command, args) {
        const mask = document.getElementById('sfs-mask');
        window.__calls.push({
          command,
          args: args === undefined ? null : args,
          mask: mask ? { opacity: mask.style.opacity, color: mask.style.backgroundColor } : null,
        });
        return new Promise((resolve, reject) =>
          setTimeout(() => {
            if (command === 'toggle_fullscreen') {
              if (rejectToggle) return reject('获取窗口句柄失败');
              flag = !flag;
              return resolve(flag);
            }
            if (command === 'get_fullscreen_state') return resolve(flag);
            if (command === 'prewarm_window') return resolve(null);
            reject('unknown command');
          }, 5),
        );
      },
    },
  };
}

const toggles = (page) => page.evaluate(() => window.__calls.filter((c) => c.command === 'toggle_fullscreen').length);
const fsEvents = (page) => page.evaluate(() => window.__fsEvents.slice());

// Presses `key` and reports whether the page saw its default prevented.
// The last keydown is the key itself (modifiers go down first); the event is
// taken before any page listener so that stopped events are seen too.
async function pressAndSeeDefault(page, key) {
  await page.evaluate(() => {
    window.__lastKey = null;
    if (window.__keyWatch) return;
    window.__keyWatch = true;
    window.addEventListener('keydown', (e) => (window.__lastKey = e), true);
  });
  await page.keyboard.press(key);
  return page.evaluate(() => window.__lastKey && window.__lastKey.defaultPrevented);
}

async function hostPage(browser, options, fn, where = HOME) {
  await withPage(browser, {}, async (page, context, logs) => {
    await page.addInitScript(fakeShell, options);
    await page.goto(base + where);
    await waitFor(page, () => typeof window.shellToggleFullscreen === 'function', null, 'the client to start');
    await fn(page, logs);
  });
}

// The monograph in an 800 x 600 window with a text field added, and the keys
// (other than modifiers) that reach the field's and the document's listeners.
async function tocKeysPage(browser, fn) {
  await withPage(browser, { viewport: { width: 800, height: 600 } }, async (page) => {
    await page.goto(base + MONOGRAPH);
    await page.evaluate(() => {
      const input = document.createElement('input');
      input.id = 'probe';
      document.querySelector('main').appendChild(input);
      window.__seen = [];
      const note = (where) => (e) => {
        if (!['Alt', 'Shift', 'Control'].includes(e.key)) window.__seen.push(where + ':' + e.key);
      };
      input.addEventListener('keydown', note('input'));
      document.addEventListener('keydown', note('document'));
    });
    await fn(page, {
      isOpen: () => page.evaluate(() => document.querySelector('details.toc').open),
      seen: () => page.evaluate(() => window.__seen.splice(0)),
    });
  });
}

const COPY_LABELS = [[MONOGRAPH, '复制', '已复制！'], [MONOGRAPH_TW, '複製', '已複製！']];

// The published page with one code block added to its body, with clipboard
// access granted; fn gets the page and the block's copy button.
async function codePage(browser, pagePath, fn) {
  await withPage(browser, {}, async (page, context) => {
    await page.route(base + encodeURI(pagePath), async (route) => {
      const response = await route.fetch();
      const html = (await response.text()).replace('<div class="post-content md-content">',
        '<div class="post-content md-content"><p>x</p><pre><code>echo 1</code></pre>');
      await route.fulfill({ response, body: html });
    });
    await context.grantPermissions(['clipboard-read', 'clipboard-write'], { origin: base });
    await page.goto(base + pagePath);
    await fn(page, page.locator('pre > button.copy-code'));
  });
}

let base;

const tests = [
  ['stored theme decides the first paint', async (browser) => {
    await withPage(browser, {}, async (page) => {
      // Records the theme as it stands when the body starts, before any paint of the body.
      await page.addInitScript(() => {
        new MutationObserver((_, observer) => {
          if (!document.body) return;
          window.__themeAtBody = document.documentElement.getAttribute('data-theme');
          observer.disconnect();
        }).observe(document, { childList: true, subtree: true });
      });
      await page.goto(base + HOME);
      for (const [stored, want] of [[null, 'light'], ['light', 'light'], ['dark', 'dark'], ['Dark', 'light'], ['black', 'light']]) {
        await page.evaluate((v) => (v === null ? localStorage.removeItem('pref-theme') : localStorage.setItem('pref-theme', v)), stored);
        await page.goto(base + HOME_TW);
        eq(await page.evaluate(() => window.__themeAtBody), want, `theme when the body starts, stored ${stored}`);
        eq(await page.getAttribute('html', 'data-theme'), want, `theme after load, stored ${stored}`);
      }
    });
  }],

  ['the theme switch turns a fresh profile dark, stores the choice and repaints the body', async (browser) => {
    await withPage(browser, {}, async (page) => {
      await page.goto(base + MONOGRAPH);
      eq(await page.getAttribute('html', 'data-theme'), 'light', 'theme of a fresh profile');
      await page.click('#theme-toggle');
      eq(await page.getAttribute('html', 'data-theme'), 'dark', 'theme after one click');
      eq(await page.evaluate(() => localStorage.getItem('pref-theme')), 'dark', 'stored theme');
      const bg = await page.evaluate(() => getComputedStyle(document.body).backgroundColor);
      ok(bg !== 'rgb(255, 255, 255)', `the dark theme repaints the body (background ${bg})`);
    });
  }],

  ['a theme chosen on a Simplified page holds on the Traditional pages', async (browser) => {
    await withPage(browser, {}, async (page) => {
      await page.goto(base + MONOGRAPH);
      await page.click('#theme-toggle');
      await page.goto(base + MONOGRAPH_TW);
      eq(await page.getAttribute('html', 'data-theme'), 'dark', 'theme on the Traditional twin');
      await page.goto(base + HOME_TW);
      eq(await page.getAttribute('html', 'data-theme'), 'dark', 'theme on the Traditional home page');
    });
  }],

  ['the theme switch on a Traditional page is stored for the Simplified pages', async (browser) => {
    await withPage(browser, {}, async (page) => {
      await page.goto(base + HOME_TW);
      await page.evaluate(() => localStorage.setItem('pref-theme', 'dark'));
      await page.reload();
      eq(await page.getAttribute('html', 'data-theme'), 'dark', 'theme on the Traditional home page');
      await page.click('#theme-toggle');
      eq(await page.getAttribute('html', 'data-theme'), 'light', 'theme after a click on the Traditional page');
      eq(await page.evaluate(() => localStorage.getItem('pref-theme')), 'light', 'stored theme after that click');
      await page.click('#theme-toggle');
      await page.goto(base + HOME);
      eq(await page.getAttribute('html', 'data-theme'), 'dark', 'theme back on the Simplified home page');
    });
  }],

  ['the chosen theme survives a restart', async (browser) => {
    let state;
    await withPage(browser, {}, async (page, context) => {
      await page.goto(base + HOME);
      await page.click('#theme-toggle');
      eq(await page.getAttribute('html', 'data-theme'), 'dark', 'theme after one click');
      state = await context.storageState();
    });
    await withPage(browser, { storageState: state }, async (page) => {
      await page.goto(base + HOME);
      eq(await page.getAttribute('html', 'data-theme'), 'dark', 'theme after a restart');
    });
  }],

  ['the menu stores its sideways scroll and restores it on the next page and in the other language', async (browser) => {
    await withPage(browser, { viewport: { width: 320, height: 640 } }, async (page) => {
      await page.goto(base + HOME);
      const room = await page.evaluate(() => {
        const m = document.getElementById('menu');
        return m.scrollWidth - m.clientWidth;
      });
      ok(room >= 40, `the menu scrolls sideways in a 320 px window (room ${room} px)`);
      await page.evaluate(() => new Promise((resolve) => {
        const m = document.getElementById('menu');
        m.addEventListener('scroll', () => resolve(), { once: true });
        m.scrollLeft = 37;
      }));
      eq(await page.evaluate(() => localStorage.getItem('menu-scroll-position')), '37', 'stored offset');
      await page.goto(base + SEARCH);
      eq(await page.evaluate(() => document.getElementById('menu').scrollLeft), 37, 'offset on the next page');
      await page.goto(base + HOME_TW);
      eq(await page.evaluate(() => document.getElementById('menu').scrollLeft), 37, 'offset in the other language');
    });
  }],

  ['the menu restores a stored offset in whole pixels', async (browser) => {
    await withPage(browser, { viewport: { width: 320, height: 640 } }, async (page) => {
      await page.goto(base + HOME);
      for (const [stored, want] of [['25.8', 25], ['0', 0]]) {
        await page.evaluate((v) => localStorage.setItem('menu-scroll-position', v), stored);
        await page.goto(base + HOME);
        eq(await page.evaluate(() => document.getElementById('menu').scrollLeft), want, `offset restored from "${stored}"`);
      }
    });
  }],

  ['a table-of-contents link pushes one history entry and brings its heading to the top', async (browser) => {
    await withPage(browser, {}, async (page) => {
      await page.goto(base + HOME);
      await page.goto(base + MONOGRAPH);
      // Web fonts arriving after the scroll would move the heading again.
      await page.evaluate(() => document.fonts.ready.then(() => null));
      const start = page.url();
      // The table grows open over a short transition, and a link clicked
      // before it ends aims at where its heading was then, above where it
      // ends up; this test is about history and the scroll, so it opens at once.
      await page.addStyleTag({ content: 'details::details-content { transition: none !important; }' });
      await page.click('details.toc > summary');
      const link = await page.evaluate(() => document.querySelectorAll('details.toc .inner a')[1].getAttribute('href'));
      ok(/^#(%[0-9a-f]{2})+$/.test(link), `the table of contents links with lower-case escapes (${link})`);
      const before = await page.evaluate(() => history.length);
      await page.click(`details.toc .inner a[href="${link}"]`);
      eq(await page.evaluate(() => location.hash), link, 'fragment after the click, as written in the link');
      eq(await page.evaluate(() => history.length), before + 1, 'history length after the click');
      await waitFor(page, (id) => Math.abs(document.getElementById(decodeURIComponent(id)).getBoundingClientRect().top) < 2,
                    link.slice(1), 'the heading to reach the top of the window',
                    () => ({ top: document.querySelector('details.toc .inner a[href="' + location.hash + '"]') &&
                             document.getElementById(decodeURIComponent(location.hash.slice(1))).getBoundingClientRect().top,
                             scrollY, height: document.documentElement.scrollHeight, inner: innerHeight,
                             fonts: [...document.fonts].map((f) => f.family + ':' + f.status).filter((f) => !f.endsWith(':unloaded')) }));

      await page.goBack();
      eq(page.url(), start, 'address after Back');
      await page.goForward();
      eq(await page.evaluate(() => location.hash), link, 'fragment after Forward');
    });
  }],

  ['the top link scrolls to the top and drops the fragment without a history entry', async (browser) => {
    await withPage(browser, {}, async (page) => {
      await page.goto(base + MONOGRAPH);
      const start = page.url();
      // The address as a table-of-contents link leaves it.
      const link = await page.evaluate(() => {
        const href = document.querySelectorAll('details.toc .inner a')[1].getAttribute('href');
        history.pushState(null, '', location.pathname + href);
        return href;
      });
      eq(await page.evaluate(() => location.hash), link, 'fragment before the top link');

      await scrollTo(page, await page.evaluate(() => document.documentElement.scrollHeight));
      await waitFor(page, () => !document.getElementById('top-link').classList.contains('hidden'), null, 'the top link to show');
      const length = await page.evaluate(() => history.length);
      await page.click('#top-link');
      eq(await page.evaluate(() => location.hash), '', 'fragment after the top link');
      eq(page.url(), start, 'address after the top link');
      eq(await page.evaluate(() => history.length), length, 'history length after the top link');
      await waitFor(page, () => window.scrollY === 0, null, 'the scroll back to the top');
    });
  }],
  ['in-page links scroll smoothly unless reduced motion is asked for', async (browser) => {
    for (const [motion, instant] of [['no-preference', false], ['reduce', true]]) {
      await withPage(browser, { reducedMotion: motion }, async (page) => {
        await page.goto(base + MONOGRAPH);
        // The heading's place right after the click, in the same task.
        const top = await page.evaluate(() => {
          const link = document.querySelectorAll('details.toc .inner a')[3];
          link.click();
          return document.getElementById(decodeURIComponent(link.getAttribute('href').slice(1))).getBoundingClientRect().top;
        });
        eq(Math.abs(top) < 2, instant, `heading already at the top right after the click (${motion}, top ${top})`);
      });
    }
  }],

  ['top link shows only past one window height', async (browser) => {
    await withPage(browser, { viewport: { width: 800, height: 600 } }, async (page) => {
      await page.goto(base + MONOGRAPH);
      await page.evaluate(() => {
        const spacer = document.createElement('div');
        spacer.style.height = '3000px';
        document.querySelector('main').appendChild(spacer);
      });
      const hidden = () => page.evaluate(() => document.getElementById('top-link').classList.contains('hidden'));
      eq(await hidden(), true, 'hidden at load');
      for (const [y, want] of [[600, true], [601, false], [2000, false], [600, true], [0, true]]) {
        await scrollTo(page, y);
        eq(await hidden(), want, `hidden at scroll offset ${y} in a 600 px window`);
      }
      await waitFor(page, () => getComputedStyle(document.getElementById('top-link')).visibility === 'hidden', null,
                    'the style sheet to hide the link');
    });
  }],

  ['the contents summary gives up its access key and names Alt+C in its title', async (browser) => {
    await withPage(browser, {}, async (page) => {
      await page.goto(base + MONOGRAPH);
      eq(await page.evaluate(() => document.querySelector('details.toc > summary').getAttribute('accesskey')), null,
         'access key left on the summary');
      eq(await page.getAttribute('details.toc > summary', 'title'), '(Alt + C)', 'summary title');
    });
  }],

  ['Alt+C opens the table of contents at the top edge and closes it without scrolling, unheard by the page', async (browser) => {
    await tocKeysPage(browser, async (page, { isOpen, seen }) => {
      await scrollTo(page, 1500);
      await page.keyboard.press('Alt+c');
      eq(await isOpen(), true, 'open after Alt+C');
      await waitFor(page, () => Math.abs(document.querySelector('details.toc').getBoundingClientRect().top) < 2, null,
                    'the opened table to reach the top edge',
                    () => [window.scrollY, document.querySelector('details.toc').getBoundingClientRect().toJSON()]);
      const y = await settleScroll(page);
      await page.keyboard.press('Alt+c');
      eq(await isOpen(), false, 'closed after the second Alt+C');
      await sleep(800);
      eq(await page.evaluate(() => window.scrollY), y, 'closing does not scroll');
      eq(await seen(), [], 'listeners reached by Alt+C');
    });
  }],

  ['Alt+C in a text field opens the table of contents and types nothing', async (browser) => {
    await tocKeysPage(browser, async (page, { isOpen, seen }) => {
      await page.focus('#probe');
      await page.keyboard.press('Alt+c');
      eq(await isOpen(), true, 'open after Alt+C in a text field');
      eq(await page.inputValue('#probe'), '', 'text typed by Alt+C');
      eq(await seen(), [], 'listeners reached by Alt+C in a text field');
    });
  }],

  ['Alt+C with Caps Lock on toggles the table of contents too', async (browser) => {
    await tocKeysPage(browser, async (page, { isOpen }) => {
      await page.evaluate(() => (document.querySelector('details.toc').open = true));
      // Caps Lock: the key value is "C" without Shift.
      const capsPrevented = await page.evaluate(() => {
        const e = new KeyboardEvent('keydown', { key: 'C', altKey: true, bubbles: true, cancelable: true });
        document.getElementById('probe').dispatchEvent(e);
        return e.defaultPrevented;
      });
      eq([capsPrevented, await isOpen()], [true, false], 'Alt+C with Caps Lock: prevented, toggled');
    });
  }],

  ['Alt+Shift+C and Control+Alt+C are left to the page', async (browser) => {
    await tocKeysPage(browser, async (page, { isOpen, seen }) => {
      await page.focus('#probe');
      for (const key of ['Alt+Shift+C', 'Control+Alt+c']) {
        const prevented = await pressAndSeeDefault(page, key);
        eq(prevented, false, `${key} default prevented`);
        eq(await isOpen(), false, `table after ${key}`);
        const heard = await seen();
        ok(heard.some((h) => /^input:c$/i.test(h)) && heard.some((h) => /^document:c$/i.test(h)),
           `${key} reaches the field and the document (${heard})`);
      }
    });
  }],

  ['Alt+C on a page without a table of contents is consumed all the same', async (browser) => {
    await withPage(browser, {}, async (page) => {
      await page.goto(base + HOME);
      eq(await page.evaluate(() => document.querySelector('details.toc')), null, 'table of contents on the home page');
      const prevented = await page.evaluate(() => {
        let heard = false;
        document.body.addEventListener('keydown', () => (heard = true));
        const e = new KeyboardEvent('keydown', { key: 'c', altKey: true, bubbles: true, cancelable: true });
        document.body.dispatchEvent(e);
        return [e.defaultPrevented, heard];
      });
      eq(prevented, [true, false], 'Alt+C on a page without a table: prevented, heard by the page');
    });
  }],

  ['in a browser the fullscreen client sets up no host globals or mask and warns once that it falls back', async (browser) => {
    await withPage(browser, {}, async (page, context, logs) => {
      await page.goto(base + HOME);
      await sleep(200);
      const globals = await page.evaluate(() =>
        ['shellToggleFullscreen', 'shellExitFullscreen', 'getShellFullscreenState'].filter((n) => n in window));
      eq(globals, [], 'fullscreen globals in a browser');
      eq(await page.evaluate(() => !!document.getElementById('sfs-mask')), false, 'mask in a browser');
      eq(logs.filter((l) => l.text === FALLBACK_WARNING).map((l) => l.type), ['warning'], 'fallback warnings');
      eq(logs.filter((l) => l.text === '[SFS v6] 初始化...').length, 1, 'start-up lines');
    });
  }],

  ['in a browser F11 enters and leaves document fullscreen', async (browser) => {
    await withPage(browser, {}, async (page, context, logs) => {
      await page.goto(base + HOME);
      eq(await pressAndSeeDefault(page, 'F11'), true, 'F11 default prevented');
      await waitFor(page, () => document.fullscreenElement === document.documentElement, null, 'document fullscreen');
      await waitFor(page, () => document.body.classList.contains('fsmode'), null, 'fsmode on entering');
      await page.keyboard.press('F11');
      await waitFor(page, () => !document.fullscreenElement && !document.body.classList.contains('fsmode'), null,
                    'leaving document fullscreen');
      eq(logs.filter((l) => l.text === FALLBACK_WARNING).map((l) => l.type), ['warning'], 'fallback warnings');
    });
  }],

  ['in a browser Shift+F11 and Control+F11 are left alone', async (browser) => {
    await withPage(browser, {}, async (page) => {
      await page.goto(base + HOME);
      for (const key of ['Shift+F11', 'Control+F11']) {
        eq(await pressAndSeeDefault(page, key), false, `${key} default prevented`);
        await sleep(200);
        eq(await page.evaluate(() => !!document.fullscreenElement), false, `document fullscreen after ${key}`);
      }
    });
  }],

  ['in the host the fullscreen client reads the state, hands over the page colour and lays its mask at start-up', async (browser) => {
    await hostPage(browser, { state: false, rejectToggle: false }, async (page, logs) => {
      const start = await page.evaluate(() => {
        const mask = document.getElementById('sfs-mask');
        return {
          calls: window.__calls.map((c) => [c.command, c.args]),
          maskParent: mask.parentNode === document.documentElement,
          maskLast: document.documentElement.lastElementChild === mask,
          maskStyle: [mask.style.opacity, mask.style.pointerEvents, mask.style.zIndex, mask.getAttribute('aria-hidden')],
          state: window.getShellFullscreenState(),
        };
      });
      eq(start.calls, [['get_fullscreen_state', null], ['prewarm_window', { color: '#ffffff' }], ['get_fullscreen_state', null]],
         'host calls at start-up');
      eq([start.maskParent, start.maskLast, start.maskStyle, start.state], [true, true, ['0', 'none', '9999998', 'true'], false],
         'mask and flag after start-up');
      ok(logs.some((l) => l.text.startsWith('%c[SFS v6] Ready') || l.text.includes('[SFS v6] Ready')), 'ready line logged');
    }, MONOGRAPH);
  }],

  ['in the host two quick F11 presses make one switch under a mask of the page colour, keeping the scroll', async (browser) => {
    await hostPage(browser, { state: false, rejectToggle: false }, async (page) => {
      await scrollTo(page, 700);
      await page.evaluate(() => window.__calls.splice(0));
      // Two presses in a row: the second falls inside the running switch.
      const prevented = await page.evaluate(() => [1, 2].map(() => {
        const e = new KeyboardEvent('keydown', { key: 'F11', keyCode: 122, bubbles: true, cancelable: true });
        document.body.dispatchEvent(e);
        return e.defaultPrevented;
      }));
      eq(prevented, [true, true], 'F11 defaults prevented');
      await waitFor(page, () => window.__fsEvents.length === 1, null, 'shell-fs-change');
      const after = await page.evaluate(() => ({
        calls: window.__calls.map((c) => [c.command, c.args, c.mask]),
        fsmode: document.body.classList.contains('fsmode'),
        state: window.getShellFullscreenState(),
        opacity: document.getElementById('sfs-mask').style.opacity,
        y: window.scrollY,
      }));
      eq(after.calls, [
        ['prewarm_window', { color: '#ffffff' }, { opacity: '0', color: '' }],
        ['toggle_fullscreen', null, { opacity: '1', color: 'rgb(255, 255, 255)' }],
      ], 'host calls of one switch, with the mask as the host saw it');
      eq(await fsEvents(page), [{ isFS: true }], 'events');
      eq([after.fsmode, after.state, after.opacity, after.y], [true, true, '0', 700], 'fsmode, flag, mask and scroll after the switch');
      await sleep(300);
      eq(await toggles(page), 1, 'switches after two quick presses');
    }, MONOGRAPH);
  }],

  ['in the host Esc while windowed is left to the page', async (browser) => {
    await hostPage(browser, { state: false, rejectToggle: false }, async (page) => {
      eq(await pressAndSeeDefault(page, 'Escape'), false, 'Esc default prevented while windowed');
      await sleep(100);
      eq(await toggles(page), 0, 'switches after Esc while windowed');
    });
  }],

  ['in the host Control+Shift+F, Esc, Control+Enter, Control+Shift+Enter and F11 each switch', async (browser) => {
    await hostPage(browser, { state: false, rejectToggle: false }, async (page) => {
      // In turn from windowed: Esc switches only out of fullscreen.
      const keys = [['Control+Shift+F', true], ['Escape', false], ['Control+Enter', true], ['Control+Shift+Enter', false], ['F11', true]];
      for (let i = 0; i < keys.length; i++) {
        const [key, fs] = keys[i];
        eq(await pressAndSeeDefault(page, key), true, `${key} default prevented`);
        await waitFor(page, (n) => window.__fsEvents.length === n, i + 1, `the switch of ${key}`);
        eq((await fsEvents(page)).pop(), { isFS: fs }, `event after ${key}`);
        await sleep(200);
      }
    });
  }],

  ['in the host a switch asked for in the cool-down of the last one is dropped', async (browser) => {
    await hostPage(browser, { state: true, rejectToggle: false }, async (page) => {
      // A request 50 ms after a switch falls in its cool-down; one 250 ms after does not.
      await page.evaluate(() => new Promise((resolve) => {
        window.addEventListener('shell-fs-change', () => {
          setTimeout(() => window.shellToggleFullscreen(), 50);
          setTimeout(() => window.shellToggleFullscreen().then(resolve), 250);
        }, { once: true });
        window.shellToggleFullscreen();
      }));
      eq(await toggles(page), 2, 'switches with one request in the cool-down');
      eq(await page.evaluate(() => window.getShellFullscreenState()), true, 'flag after the last switch');
    });
  }],

  ['in the host the exit call switches only while fullscreen', async (browser) => {
    await hostPage(browser, { state: true, rejectToggle: false }, async (page) => {
      await page.evaluate(() => window.shellExitFullscreen());
      // Past the cool-down, so that a second switch would not be dropped.
      await sleep(200);
      await page.evaluate(() => window.shellExitFullscreen());
      eq([await toggles(page), await page.evaluate(() => window.getShellFullscreenState())], [1, false],
         'exit switches only while fullscreen');
    });
  }],

  ['in the host a theme switch hands the new page colour to the host', async (browser) => {
    await hostPage(browser, { state: false, rejectToggle: false }, async (page) => {
      await page.evaluate(() => window.__calls.splice(0));
      await page.click('#theme-toggle');
      await waitFor(page, () => window.__calls.length > 0, null, 'a colour sync');
      eq(await page.evaluate(() => window.__calls.map((c) => [c.command, c.args])), [['prewarm_window', { color: '#1e1e1e' }]],
         'host calls after the theme switch');
    });
  }],

  ['in the host a refused switch is logged and leaves the page windowed', async (browser) => {
    await hostPage(browser, { state: false, rejectToggle: true }, async (page, logs) => {
      await page.keyboard.press('F11');
      await waitFor(page, () => document.getElementById('sfs-mask').style.opacity === '0' && window.__calls.some((c) => c.command === 'toggle_fullscreen'),
                    null, 'the refused switch to end');
      await sleep(300);
      const errors = logs.filter((l) => l.type === 'error').map((l) => l.text);
      eq(errors, ['[SFS] 切换失败: 获取窗口句柄失败'], 'console errors');
      eq([await fsEvents(page), await page.evaluate(() => [window.getShellFullscreenState(), document.body.classList.contains('fsmode')])],
         [[], [false, false]], 'events, flag and fsmode after the refusal');
    });
  }],

  ['in the host a page loaded in fullscreen is in fsmode and Esc leaves it', async (browser) => {
    await hostPage(browser, { state: true, rejectToggle: false }, async (page) => {
      eq(await page.evaluate(() => [window.getShellFullscreenState(), document.body.classList.contains('fsmode')]), [true, true],
         'flag and fsmode of a page loaded in fullscreen');
      eq(await pressAndSeeDefault(page, 'Escape'), true, 'Esc default prevented while fullscreen');
      await waitFor(page, () => window.__fsEvents.length === 1, null, 'the switch of Esc');
      eq(await fsEvents(page), [{ isFS: false }], 'event after Esc');
    });
  }],

  ['a code block gets a copy button that copies the code and says so for a moment', async (browser) => {
    for (const [pagePath, label, done] of COPY_LABELS) {
      await codePage(browser, pagePath, async (page, button) => {
        eq(await button.count(), 1, 'copy buttons in the pre');
        eq(await button.textContent(), label, 'label');
        await page.hover('pre');
        await button.click();
        await waitFor(page, (d) => document.querySelector('.copy-code').textContent === d, done, 'the done label');
        eq(await page.evaluate(() => navigator.clipboard.readText()), 'echo 1', 'clipboard');
        await waitFor(page, (l) => document.querySelector('.copy-code').textContent === l, label, 'the label to return');
      });
    }
  }],

  ['a copy that fails leaves the copy button\'s label and the selection as they were', async (browser) => {
    for (const [pagePath, label] of COPY_LABELS) {
      await codePage(browser, pagePath, async (page, button) => {
        // Both ways of copying fail: the label must not claim success.
        await page.evaluate(() => {
          navigator.clipboard.writeText = () => Promise.reject(new Error('denied'));
          document.execCommand = () => false;
        });
        await page.hover('pre');
        await button.click();
        await sleep(200);
        eq(await button.textContent(), label, 'label after a failed copy');
        eq(await page.evaluate(() => window.getSelection().rangeCount), 0, 'selection left after the fallback');
      });
    }
  }],
];

const args = parseArgs(process.argv.slice(2));
if (!args.root || !existsSync(join(args.root, 'zh', 'index.html'))) {
  console.error(`failed: no generated site at ${args.root || '(none given)'}; build the site first`);
  process.exit(1);
}
await main(process.argv.slice(2), (serverBase) => {
  base = serverBase;
  return tests;
}, { ownContexts: true });
