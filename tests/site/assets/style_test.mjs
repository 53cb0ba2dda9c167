// Browser checks of the site style sheet: theme colours, breakpoints, hidden
// scrollbars with working scrolling, and the local reading font, in headless
// Chromium against the generated site served by the development server,
// through the browser suites' harness.
//   node style_test.mjs --repo <repo> --serve <lumaroc-serve> --root <site dir> [--shots DIR]
// Fails when the site dir holds no generated site. With --shots it also writes
// screenshots of the main page kinds in both themes to DIR.
import fs from 'node:fs';
import path from 'node:path';
import { main, parseArgs } from '../../../harness/harness.mjs';

const args = parseArgs(process.argv.slice(2));
const shotsDir = args.shots;

const HOME = '/zh/';
const LIST = '/zh/cloudhub/01/2025/1/03/03-02/';
const MONOGRAPH = '/zh/cloudhub/2025-d%C9%91hu%C9%91ng/';
const ARCHIVES = '/zh/archives/';
const EVERY_KIND = [HOME, LIST, MONOGRAPH, ARCHIVES, '/zh/tags/', '/zh/search/', '/zh/instructions/',
  '/zh/404.html', '/zh-tw/'];

// Soft checks: a case records every mismatch and fails at its end with all of them.
function checker() {
  const misses = [];
  return {
    check(name, got, want) {
      if (JSON.stringify(got) !== JSON.stringify(want))
        misses.push(`${name}: got ${JSON.stringify(got)}, want ${JSON.stringify(want)}`);
    },
    done() {
      if (misses.length) throw new Error(misses.join('\n'));
    },
  };
}

let base;
function helpers(page) {
  return {
    open: async (url, width = 1200) => {
      await page.setViewportSize({ width, height: 800 });
      await page.goto(base + url, { waitUntil: 'load' });
    },
    setTheme: (theme) => page.evaluate((t) => document.documentElement.setAttribute('data-theme', t), theme),
    bodyBg: () => page.evaluate(() => getComputedStyle(document.body).backgroundColor),
  };
}

const cases = [
  ["theme colours follow data-theme, not the system's colour scheme", async (page) => {
    const { check, done } = checker();
    const { open, setTheme, bodyBg } = helpers(page);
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
    done();
  }],
  ['the theme switch and the search widget follow the theme', async (page) => {
    const { check, done } = checker();
    const { open, setTheme } = helpers(page);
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
    done();
  }],
  ['breakpoints: the gap and the archive columns', async (page) => {
    const { check, done } = checker();
    const { open } = helpers(page);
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
    done();
  }],
  ['the back-to-top link rises on narrow list pages unless motion is reduced', async (page) => {
    const { check, done } = checker();
    const { open } = helpers(page);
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
    done();
  }],
  ['Traditional pages ask for the Traditional face first', async (page) => {
    const { check, done } = checker();
    const { open } = helpers(page);
    // Traditional pages ask for the Traditional face first.
    await open('/zh-tw/');
    check('Traditional font stack', await page.evaluate(() => getComputedStyle(document.body).fontFamily),
      'lxgwwenkaitc, lxgwwenkai, -apple-system, BlinkMacSystemFont, sans-serif');
    done();
  }],
  ['the current menu item is underlined 2px thick', async (page) => {
    const { check, done } = checker();
    const { open } = helpers(page);
    for (const [url, label] of [[HOME, '首页'], ['/zh/search/', '搜索']]) {
      await open(url);
      check(`${url} current item`, await page.evaluate(() => {
        const active = document.querySelector('#menu .active');
        const cs = getComputedStyle(active);
        return [active.textContent, cs.textDecorationLine, cs.textDecorationThickness, cs.textUnderlineOffset];
      }), [label, 'underline', '2px', '4.8px']);
    }
    done();
  }],
  ['the main area and the header row keep their widths', async (page) => {
    const { check, done } = checker();
    const { open } = helpers(page);
    // The main area stays at most 1008 px wide; the header row may grow to 1968 px.
    await open(MONOGRAPH, 2400);
    check('wide layout', await page.evaluate(() => ({
      main: document.querySelector('.main').getBoundingClientRect().width,
      nav: document.querySelector('.header-nav').getBoundingClientRect().width,
    })), { main: 1008, nav: 1968 });
    done();
  }],
  ['no page shows a scrollbar, yet every page scrolls', async (page) => {
    const { check, done } = checker();
    const { open } = helpers(page);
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
    done();
  }],
  ['the reading font is the installed local face, bold its Bold face', async (page) => {
    const { check, done } = checker();
    const { open } = helpers(page);
    // The reading font is the installed local face, on Simplified and on
    // Traditional pages (the Traditional face falls back to the Simplified one
    // when it is not installed), and bold text takes its Bold face.
    const cdp = await page.context().newCDPSession(page);
    const fontOf = async (selector) => {
      await cdp.send('DOM.enable');
      await cdp.send('CSS.enable');
      const { root } = await cdp.send('DOM.getDocument');
      const { nodeId } = await cdp.send('DOM.querySelector', { nodeId: root.nodeId, selector });
      const { fonts } = await cdp.send('CSS.getPlatformFontsForNode', { nodeId });
      return fonts.sort((a, b) => b.glyphCount - a.glyphCount)[0];
    };
    // scripts/setup.sh installs the font, so a machine without it fails here.
    check('fonts-lxgw-wenkai installed', fs.existsSync('/usr/share/fonts/truetype/lxgw-wenkai'), true);
    for (const [url, selector] of [[MONOGRAPH, '.post-content p:nth-of-type(3)'], ['/zh-tw/', '.profile h1']]) {
      await open(url);
      await page.evaluate(() => document.fonts.ready);
      check(`${url} reading font`, (await fontOf(selector)).familyName, 'LXGW WenKai');
    }
    // Bold runs are drawn in the Bold face, not in a synthesised bold.
    await open(MONOGRAPH);
    await page.evaluate(() => document.fonts.ready);
    for (const selector of ['.post-content h3', '.post-content strong']) {
      check(`${selector} font`, (await fontOf(selector)).postScriptName, 'LXGWWenKai-Bold');
    }
    // A character beyond the reading font (𤢭, CJK Extension B) is drawn
    // from the reading family's face for those planes.
    await open('/zh/cloudhub/2025-s%C9%91nkezhen/');
    await page.evaluate(() => document.fonts.ready);
    const { nodeId } = await cdp.send('DOM.querySelector', {
      nodeId: (await cdp.send('DOM.getDocument')).root.nodeId, selector: '.post-description' });
    const { fonts } = await cdp.send('CSS.getPlatformFontsForNode', { nodeId });
    check('fonts of 三颗针\'s description', fonts.map((f) => f.familyName).sort(),
      ['BabelStone Han', 'LXGW WenKai']);
    done();
  }],
];
if (shotsDir) {
  cases.push(['screenshots of the main page kinds in both themes', async (page) => {
    const { open, setTheme } = helpers(page);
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
  }]);
}

if (!args.root || !fs.existsSync(path.join(args.root, 'zh', 'index.html'))) {
  console.error(`failed: no generated site at ${args.root || '(none given)'}; build the site first`);
  process.exit(1);
}
await main(process.argv.slice(2), (serverBase) => {
  base = serverBase;
  return cases;
}, {
  // Scrollbars must be drawn as a reader's browser draws them, or hiding them proves nothing.
  launch: { ignoreDefaultArgs: ['--hide-scrollbars'] },
  context: { viewport: { width: 1200, height: 800 } },
});
