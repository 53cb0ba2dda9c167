// Printing monographs in headless Chromium: each page of 人工牛黄 and 人参 is
// printed to an A4 PDF with backgrounds (as the reader prints) in both
// themes; the PDF keeps to a page count and a size, and no printed page has
// a dark background (pages rasterised with pdftoppm).
//   node print_test.mjs --repo <repo> --serve <lumaroc-serve> --root <site dir> [--pdfs DIR]
// With --pdfs the PDFs and their pages as PNG files are kept in DIR.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { main, parseArgs } from '../../../harness/harness.mjs';

const args = parseArgs(process.argv.slice(2));

// The pages each monograph takes, one fewer allowed: the whole page with its
// chrome, printed with the screen's style, takes 10 and 5 (dark pages in the
// dark theme), and the chrome and dark pages are checked apart below.
const MONOGRAPHS = [
  ['人工牛黄', '/zh/cloudhub/2025-rengong-niuhu%C9%91ng/', 9],
  ['人参', '/zh/cloudhub/2025-renshen/', 5],
];
// Texts of the chrome that paper leaves out: the site title of the header,
// a menu item, the breadcrumbs' first link, the table of contents' title.
const CHROME = ['MIRODANE ZURAZE', '归档', '主页', '目录'];
const MAX_BYTES = 3 * 1024 * 1024;

// Reads a binary PGM (P5, 8 bits) as written by pdftoppm -gray.
function readPgm(file) {
  const bytes = fs.readFileSync(file);
  const header = bytes.toString('latin1', 0, 64).match(/^P5\s+(\d+)\s+(\d+)\s+255\s/);
  if (!header) throw new Error(`${file} is no 8-bit PGM`);
  return { width: Number(header[1]), height: Number(header[2]), pixels: bytes.subarray(header[0].length) };
}

let base;
const cases = [];
for (const [name, url, maxPages] of MONOGRAPHS) {
  for (const theme of ['light', 'dark']) {
    cases.push([`${name} prints its article alone, light, on ${maxPages - 1} to ${maxPages} pages in the ${theme} theme`, async (page) => {
      await page.goto(base + url, { waitUntil: 'load' });
      await page.evaluate((t) => {
        localStorage.setItem('pref-theme', t);
        document.documentElement.setAttribute('data-theme', t);
      }, theme);
      await page.evaluate(() => document.fonts.ready);
      // Math is typeset after load; print what the reader shows.
      await page.waitForFunction(() => !document.querySelector('script[src*="katex"]') ||
        document.querySelector('.katex'), null, { timeout: 10000 });
      const dir = args.pdfs ?? fs.mkdtempSync(path.join(os.tmpdir(), 'lumaroc-print-'));
      fs.mkdirSync(dir, { recursive: true });
      const stem = path.join(dir, `${name}-${theme}`);
      const pdf = await page.pdf({ path: `${stem}.pdf`, printBackground: true, preferCSSPageSize: true });
      try {
        const info = execFileSync('pdfinfo', [`${stem}.pdf`], { encoding: 'utf8' });
        const pages = Number(info.match(/^Pages:\s+(\d+)/m)[1]);
        console.log(`${name}, ${theme}: ${pages} pages, ${pdf.length} bytes`);
        const problems = [];
        if (pages > maxPages || pages < maxPages - 1) problems.push(`${pages} pages, not ${maxPages - 1} to ${maxPages}`);
        const text = execFileSync('pdftotext', [`${stem}.pdf`, '-'], { encoding: 'utf8' });
        for (const chrome of CHROME) if (text.includes(chrome)) problems.push(`the chrome's "${chrome}" is printed`);
        if (pdf.length > MAX_BYTES) problems.push(`${pdf.length} bytes, more than ${MAX_BYTES}`);
        // Each page at 20 dpi in grey: a light page is mostly white paper.
        execFileSync('pdftoppm', ['-gray', '-r', '20', `${stem}.pdf`, stem]);
        const rasters = fs.readdirSync(dir).filter((f) => f.startsWith(`${name}-${theme}-`) && f.endsWith('.pgm'))
          .sort();
        if (rasters.length !== pages) problems.push(`${rasters.length} rasters for ${pages} pages`);
        for (const file of rasters) {
          const { pixels } = readPgm(path.join(dir, file));
          const dark = pixels.filter((v) => v < 128).length / pixels.length;
          if (dark > 0.2) problems.push(`${file}: ${(dark * 100).toFixed(0)}% of it is dark`);
        }
        if (args.pdfs) execFileSync('pdftoppm', ['-png', '-r', '50', `${stem}.pdf`, stem]);
        if (problems.length) throw new Error(`${name}, ${theme}:\n${problems.join('\n')}`);
      } finally {
        if (!args.pdfs) fs.rmSync(dir, { recursive: true, force: true });
      }
    }]);
  }
}

if (!args.root || !fs.existsSync(args.root)) {
  console.error(`failed: no generated site at ${args.root || '(none given)'}; build the site first`);
  process.exit(1);
}
await main(process.argv.slice(2), (serverBase) => {
  base = serverBase;
  return cases;
}, { context: { viewport: { width: 1200, height: 800 } } });
