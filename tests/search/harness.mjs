// Browser test harness: starts the development server on a free port,
// launches Debian's headless Chromium through playwright-core, runs named
// cases one after another and closes with "N passed, N failed".
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { createRequire } from "node:module";
import { tmpdir } from "node:os";
import { join } from "node:path";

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

export async function launchBrowser(playwright) {
  const profile = mkdtempSync(join(tmpdir(), "lumaroc-chromium-"));
  const context = await playwright.chromium.launchPersistentContext(profile, {
    executablePath: "/usr/bin/chromium",
    headless: true,
    args: [
      "--headless", "--no-sandbox", "--disable-gpu", "--disable-background-networking",
      "--disable-component-update", "--no-first-run",
    ],
  });
  return {
    context,
    close: async () => {
      await context.close();
      rmSync(profile, { recursive: true, force: true });
    },
  };
}

// Runs the cases in order; each gets a fresh page and may fail by throwing.
// LUMAROC_CASE=text runs only the cases whose name holds that text.
export async function runCases(context, cases) {
  let passed = 0;
  let failed = 0;
  const only = process.env.LUMAROC_CASE;
  for (const [name, body] of cases) {
    if (only && !name.includes(only)) continue;
    const page = await context.newPage();
    const errors = [];
    page.on("pageerror", (e) => errors.push(String(e)));
    try {
      await body(page, errors);
      passed++;
      console.log(`ok   ${name}`);
    } catch (e) {
      failed++;
      console.log(`FAIL ${name}\n     ${String(e && e.stack ? e.stack : e).split("\n").join("\n     ")}`);
    } finally {
      await page.close();
    }
  }
  return { passed, failed };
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

// Common driver: server + browser + cases, exit code from the failures.
export async function main(argv, makeCases) {
  const args = parseArgs(argv);
  const playwright = loadPlaywright(args.repo);
  const server = await startServer(args.serve, args.root ? ["--root", args.root] : []);
  let browser;
  let result = { passed: 0, failed: 1 };
  try {
    browser = await launchBrowser(playwright);
    result = await runCases(browser.context, makeCases(server.base, args));
  } catch (e) {
    console.log(`FAIL harness: ${e && e.stack ? e.stack : e}`);
  } finally {
    if (browser) await browser.close();
    server.stop();
  }
  console.log(`${result.passed} passed, ${result.failed} failed`);
  process.exit(result.failed === 0 ? 0 : 1);
}
