#!/usr/bin/env node
// Browser checks of the site style sheet: theme colours, breakpoints, hidden
// scrollbars with working scrolling, and the local reading font, in headless
// Chromium against the generated site served by the development server.
//
// usage: style_test.js LUMAROC_SERVE SITE_DIR [--shots DIR]
// Skips (exit 0) when SITE_DIR does not exist yet. With --shots it also writes
// screenshots of the main page kinds in both themes to DIR.
'use strict';

const { spawn } = require('child_process');
const fs = require('fs');
const os = require('os');
const path = require('path');
const { chromium } = require(path.join(__dirname, '..', '..', 'node_modules', 'playwright-core'));

const [serveBin, siteDir, ...rest] = process.argv.slice(2);
const shotsAt = rest.indexOf('--shots');
const shotsDir = shotsAt >= 0 ? rest[shotsAt + 1] : null;

const HOME = '/zh/';
const LIST = '/zh/cloudhub/01/2025/1/03/03-02/';
const MONOGRAPH = '/zh/cloudhub/2025-d%C9%91hu%C9%91ng/';
const ARCHIVES = '/zh/archives/';
const EVERY_KIND = [HOME, LIST, MONOGRAPH, ARCHIVES, '/zh/tags/', '/zh/search/', '/zh/instructions/',
  '/zh/404.html', '/zh-tw/'];

let passed = 0;
let failed = 0;
function check(name, got, want) {
  if (JSON.stringify(got) === JSON.stringify(want)) {
    passed++;
  } else {
    failed++;
    console.log(`FAIL ${name}: got ${JSON.stringify(got)}, want ${JSON.stringify(want)}`);
  }
}

function startServer() {
  return new Promise((resolve, reject) => {
    const proc = spawn(serveBin, ['--port', '0', '--root', siteDir], { stdio: ['ignore', 'pipe', 'inherit'] });
    let buf = '';
    proc.on('error', reject);
    proc.on('exit', (code) => reject(new Error(`lumaroc-serve exited with ${code}`)));
    proc.stdout.on('data', (d) => {
      buf += d;
      const m = buf.match(/http:\/\/127\.0\.0\.1:(\d+)\//);
      if (m) resolve({ proc, base: `http://127.0.0.1:${m[1]}` });
    });
  });
}

async function main() {
  if (!siteDir || !fs.existsSync(siteDir)) {
    console.log(`skipped: no generated site at ${siteDir} (build the site stage first)`);
    console.log('0 passed, 0 failed');
    return 0;
  }
  const { proc, base } = await startServer();
  const userData = fs.mkdtempSync(path.join(os.tmpdir(), 'lumaroc-style-'));
  const context = await chromium.launchPersistentContext(userData, {
    executablePath: '/usr/bin/chromium',
    headless: true,
    args: ['--headless', '--no-sandbox', '--disable-gpu', '--disable-background-networking',
      '--disable-component-update', '--no-first-run'],
    // Scrollbars must be drawn as a reader's browser draws them, or hiding them proves nothing.
    ignoreDefaultArgs: ['--hide-scrollbars'],
    viewport: { width: 1200, height: 800 },
  });
  try {
    const page = context.pages()[0] || (await context.newPage());
    const open = async (url, width = 1200) => {
      await page.setViewportSize({ width, height: 800 });
      await page.goto(base + url, { waitUntil: 'load' });
    };
    const setTheme = (theme) => page.evaluate((t) => document.documentElement.setAttribute('data-theme', t), theme);
    const bodyBg = () => page.evaluate(() => getComputedStyle(document.body).backgroundColor);

    // Theme colours: list-like pages sit on the light fill, the rest on white;
    // both on the dark page colour in the dark theme. The system's colour
    // scheme must not matter, only data-theme.
    await page.emulateMedia({ colorScheme: 'dark' });
    for (const [url, light] of [[LIST, 'rgb(245, 245, 245)'], [MONOGRAPH, 'rgb(255, 255, 255)'], [HOME, 'rgb(245, 245, 245)']]) {
      await open(url);
      check(`${url} light background`, await bodyBg(), light);
      await setTheme('dark');
      check(`${url} dark background`, await bodyBg(), 'rgb(29, 30, 32)');
      await setTheme('light');
      check(`${url} light again`, await bodyBg(), light);
    }
    await page.emulateMedia({ colorScheme: 'light' });

    // The theme switch shows the moon in light and the sun in dark, and the
    // search widget's colours follow the theme too.
    await open(MONOGRAPH);
    const themeLook = () => page.evaluate(() => {
      const cs = getComputedStyle(document.documentElement);
      const shown = (sel) => getComputedStyle(document.querySelector(sel)).display !== 'none';
      return {
        moon: shown('#theme-toggle .moon'), sun: shown('#theme-toggle .sun'),
        scheme: cs.colorScheme, text: cs.getPropertyValue('--content').trim(),
        search: cs.getPropertyValue('--pagefind-ui-text').trim(),
      };
    });
    check('light theme look', await themeLook(),
      { moon: true, sun: false, scheme: 'light', text: 'rgb(31, 31, 31)', search: 'rgb(31, 31, 31)' });
    await setTheme('dark');
    check('dark theme look', await themeLook(),
      { moon: false, sun: true, scheme: 'dark', text: 'rgb(196, 196, 197)', search: 'rgb(211, 204, 204)' });

    // Breakpoints: the gap narrows at 768 px and the archive grid goes from
    // three columns to two (769-900 px) and to one (768 px and below).
    const layout = () => page.evaluate(() => ({
      gap: getComputedStyle(document.documentElement).getPropertyValue('--gap').trim(),
      columns: getComputedStyle(document.querySelector('.archive-posts')).gridTemplateColumns.split(' ').length,
    }));
    for (const [width, gap, columns] of [[768, '14px', 1], [769, '24px', 2], [800, '24px', 2], [900, '24px', 2],
      [901, '24px', 3], [1000, '24px', 3]]) {
      await open(ARCHIVES, width);
      check(`archives at ${width}px`, await layout(), { gap, columns });
    }

    // On narrow list-like pages the back-to-top link rises by 5rem, unless
    // the system asks for reduced motion.
    const topLinkShift = () => page.evaluate(() =>
      new DOMMatrix(getComputedStyle(document.getElementById('top-link')).transform).f);
    for (const [motion, shift] of [['no-preference', -80], ['reduce', 0]]) {
      await page.emulateMedia({ reducedMotion: motion });
      await open(LIST, 800);
      check(`top link shift on a narrow list page, ${motion}`, await topLinkShift(), shift);
    }
    await page.emulateMedia({ reducedMotion: 'no-preference' });

    // Traditional pages ask for the Traditional face first.
    await open('/zh-tw/');
    check('Traditional font stack', await page.evaluate(() => getComputedStyle(document.body).fontFamily),
      'lxgwwenkaitc, lxgwwenkai, -apple-system, BlinkMacSystemFont, sans-serif');

    // The main area stays at most 1008 px wide; the header row may grow to 1968 px.
    await open(MONOGRAPH, 2400);
    check('wide layout', await page.evaluate(() => ({
      main: document.querySelector('.main').getBoundingClientRect().width,
      nav: document.querySelector('.header-nav').getBoundingClientRect().width,
    })), { main: 1008, nav: 1968 });

    // No page shows a scrollbar, yet every page scrolls: the root always
    // scrolls vertically without taking width for a bar, the menu scrolls
    // sideways without one, and a long page moves under the mouse wheel.
    for (const url of EVERY_KIND) {
      for (const width of [1200, 500]) {
        await open(url, width);
        const bars = await page.evaluate(() => {
          const root = document.documentElement;
          const menu = document.getElementById('menu');
          return {
            rootBar: window.innerWidth - root.clientWidth,
            menuBar: menu.offsetHeight - menu.clientHeight,
            overflowY: getComputedStyle(root).overflowY,
            long: root.scrollHeight > window.innerHeight,
          };
        });
        check(`${url} at ${width}px: no scrollbar`, [bars.rootBar, bars.menuBar, bars.overflowY], [0, 0, 'scroll']);
        if (bars.long) {
          await page.mouse.move(width / 2, 400);
          await page.mouse.wheel(0, 600);
          await page.waitForFunction(() => window.scrollY > 0, null, { timeout: 5000 }).catch(() => {});
          check(`${url} at ${width}px: scrolls`, await page.evaluate(() => window.scrollY > 0), true);
        }
      }
    }
    await open(MONOGRAPH);
    check('long page is long', await page.evaluate(() => document.documentElement.scrollHeight > 2 * innerHeight), true);

    // The reading font is the installed local face, on Simplified and on
    // Traditional pages (the Traditional face falls back to the Simplified one
    // when it is not installed).
    const cdp = await context.newCDPSession(page);
    const fontOf = async (selector) => {
      await cdp.send('DOM.enable');
      await cdp.send('CSS.enable');
      const { root } = await cdp.send('DOM.getDocument');
      const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector });
      const { fonts } = await cdp.send('CSS.getPlatformFontsForNode', { nodeId });
      return fonts.sort((a, b) => b.glyphCount - a.glyphCount)[0].familyName;
    };
    const installed = fs.readdirSync('/usr/share/fonts/truetype').includes('lxgw-wenkai');
    if (installed) {
      for (const [url, selector] of [[MONOGRAPH, '.post-content p:nth-of-type(3)'], ['/zh-tw/', '.profile h1']]) {
        await open(url);
        await page.evaluate(() => document.fonts.ready);
        check(`${url} reading font`, await fontOf(selector), 'LXGW WenKai');
      }
    } else {
      console.log('note: fonts-lxgw-wenkai is not installed; font check left out');
    }

    if (shotsDir) {
      fs.mkdirSync(shotsDir, { recursive: true });
      const shots = [['home', HOME], ['list', LIST], ['monograph', MONOGRAPH], ['archives', ARCHIVES],
        ['tags', '/zh/tags/'], ['search', '/zh/search/'], ['instructions', '/zh/instructions/'],
        ['notfound', '/zh/404.html'], ['home-tw', '/zh-tw/']];
      for (const [name, url] of shots) {
        for (const theme of ['light', 'dark']) {
          await open(url);
          await setTheme(theme);
          await page.evaluate(() => document.fonts.ready);
          await page.waitForTimeout(300);
          await page.screenshot({ path: path.join(shotsDir, `${name}-${theme}.png`), fullPage: name !== 'monograph' });
        }
      }
    }
  } finally {
    await context.close();
    fs.rmSync(userData, { recursive: true, force: true });
    proc.removeAllListeners('exit');
    proc.kill('SIGTERM');
  }
  console.log(`${passed} passed, ${failed} failed`);
  return failed ? 1 : 0;
}

main().then((code) => process.exit(code), (err) => {
  console.log(`error: ${err && err.stack ? err.stack : err}`);
  console.log(`${passed} passed, ${failed + 1} failed`);
  process.exit(1);
});
