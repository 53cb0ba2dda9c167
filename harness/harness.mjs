// The browser suites' harness: starts the development server on a free
// port, launches Debian's headless Chromium through playwright-core and
// registers the suite's cases with node:test, which runs them one after
// another and reports each. Suites without a browser use register() alone.
//   node SUITE.mjs --repo <repo> --serve <lumaroc-serve> [--root <site dir>]
// LUMAROC_CASE=text runs only the cases whose name holds that text.
import { spawn } from "node:child_process";
import { existsSync } from "node:fs";
import { createRequire } from "node:module";
import { after, test } from "node:test";

const require = createRequire(import.meta.url);

// playwright-core lives in the repository's node_modules.
export function loadPlaywright(repo) {
  return require(require.resolve("playwright-core", { paths: [repo] }));
}

// Starts `serve [--root dir] --port 0`; resolves with its base URL.
export function startServer(serveBinary, extraArgs = []) {
  return new Promise((resolve, reject) => {
    const child = spawn(serveBinary, ["--port", "0", ...extraArgs], { stdio: ["ignore", "pipe", "inherit"] });
    let buffered = "";
    const timer = setTimeout(() => reject(new Error("server did not start within 30 s")), 30000);
    child.on("error", reject);
    child.on("exit", (code) => reject(new Error(`server exited early (${code})`)));
    child.stdout.on("data", (chunk) => {
      buffered += chunk;
      const m = buffered.match(/lumaroc-serve: (http:\/\/127\.0\.0\.1:\d+)\//);
      if (m) {
        clearTimeout(timer);
        child.removeAllListeners("exit");
        resolve({ base: m[1], stop: () => child.kill("SIGTERM") });
      }
    });
  });
}

const CHROMIUM = "/usr/bin/chromium";

// `options` go to chromium.launch beside the harness's own. Set-up installs
// Debian's chromium, so a machine without it fails the suite.
export function launchBrowser(playwright, options = {}) {
  if (!existsSync(CHROMIUM)) {
    return Promise.reject(new Error(`${CHROMIUM} is missing: scripts/setup.sh installs the chromium package`));
  }
  return playwright.chromium.launch({
    executablePath: CHROMIUM,
    headless: true,
    args: [
      "--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
      "--disable-component-update", "--no-first-run",
    ],
    ...options,
  });
}

export function assert(condition, message) {
  if (!condition) throw new Error(message);
}

export function assertEqual(actual, expected, what) {
  const a = JSON.stringify(actual);
  const e = JSON.stringify(expected);
  if (a !== e) throw new Error(`${what}: expected ${e}, got ${a}`);
}

// Parses `--name value` pairs.
export function parseArgs(argv) {
  const out = {};
  for (let i = 0; i < argv.length; i += 2) out[argv[i].replace(/^--/, "")] = argv[i + 1];
  return out;
}

// Registers [name, body] pairs with node:test. As LUMAROC_CASE may keep any
// one case alone, every case sets up all it needs itself; names are unique,
// or it could not pick one out.
export function register(cases) {
  const only = process.env.LUMAROC_CASE;
  const seen = new Set();
  for (const [name, body] of cases) {
    if (seen.has(name)) throw new Error(`two cases are named "${name}"`);
    seen.add(name);
    test(name, { skip: Boolean(only) && !name.includes(only) }, body);
  }
}

// Server, browser and the suite's cases. makeCases(base, args) lists
// [name, body] pairs. By default each body gets a page of its own browser
// context (made with `context` options, so no storage or cache is left over
// from another case) and the page's uncaught errors: body(page, errors); with
// { ownContexts: true } it gets the browser itself and opens what it needs.
// `launch` options go to launchBrowser.
export async function main(argv, makeCases, { ownContexts = false, launch = {}, context = {} } = {}) {
  const args = parseArgs(argv);
  const playwright = loadPlaywright(args.repo);
  const server = await startServer(args.serve, args.root ? ["--root", args.root] : []);
  let browser;
  after(async () => {
    if (browser) await browser.close();
    server.stop();
  });
  try {
    browser = await launchBrowser(playwright, launch);
  } catch (e) {
    server.stop();
    throw e;
  }
  register(makeCases(server.base, args).map(([name, body]) => [name, async () => {
    if (ownContexts) return body(browser);
    const own = await browser.newContext(context);
    const page = await own.newPage();
    const errors = [];
    page.on("pageerror", (e) => errors.push(String(e)));
    try {
      await body(page, errors);
    } finally {
      await own.close();
    }
  }]));
}
