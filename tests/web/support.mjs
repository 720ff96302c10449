// SPDX-License-Identifier: GPL-3.0-or-later
// What the browser test and the measurements share: a static server for the
// built page on 127.0.0.1, Debian's chromium through playwright-core, and
// reading the suite's picture back from the canvas.
import { createHash } from "node:crypto";
import { createServer } from "node:http";
import { readFile, access } from "node:fs/promises";
import { accessSync, constants, readdirSync, readFileSync } from "node:fs";
import { delimiter, dirname, extname, join, normalize, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";
import { chromium } from "playwright-core";

const here = dirname(fileURLToPath(import.meta.url));
export const repository = resolve(here, "..", "..");
export const pageDir = resolve(process.env.QUENDOLIN_PAGE_DIR ?? join(repository, "build-web", "page"));

const types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".webmanifest": "application/manifest+json",
  ".png": "image/png",
};

// The page's Content-Security-Policy, as its meta tag states it.
export function pagePolicy(dir = pageDir) {
  const html = readFileSync(join(dir, "index.html"), "utf8");
  return /http-equiv="Content-Security-Policy" content="([^"]*)"/.exec(html)?.[1] ?? null;
}

// Serves pageDir (or another folder) on 127.0.0.1 at a free port as an ordinary static server
// does: browsers may keep the files but must ask again (an ETag and 304s). Every
// answer carries the page's policy, as ./web.sh's server sends it, so that it
// binds the workers too.
// Resolves to { url, served, close }; served lists each answer's path,
// status and body bytes. Paths under one of `unguarded` (a test's own pages
// around the suite) go without the policy.
export async function servePage(dir = pageDir, { unguarded = [] } = {}) {
  await access(join(dir, "index.html"));
  const policy = pagePolicy(dir);
  const served = [];
  const server = createServer(async (request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    const file = normalize(join(dir, path.endsWith("/") ? path + "index.html" : path));
    if (!file.startsWith(dir + sep)) {
      response.writeHead(403).end();
      return;
    }
    try {
      const body = await readFile(file);
      const tag = `"${createHash("sha256").update(body).digest("hex").slice(0, 16)}"`;
      const guarded = policy && !unguarded.some((prefix) => path.startsWith(prefix));
      const headers = { ETag: tag, "Cache-Control": "no-cache", ...(guarded ? { "Content-Security-Policy": policy } : {}) };
      if (request.headers["if-none-match"] === tag) {
        served.push({ path, status: 304, bytes: 0 });
        response.writeHead(304, headers).end();
        return;
      }
      served.push({ path, status: 200, bytes: body.length });
      response.writeHead(200, { ...headers, "Content-Type": types[extname(file)] ?? "application/octet-stream" });
      response.end(body);
    } catch {
      served.push({ path, status: 404, bytes: 0 });
      response.writeHead(404).end();
    }
  });
  await new Promise((done) => server.listen(0, "127.0.0.1", done));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    served,
    // Connections the browser keeps alive would hold close() open.
    close: () => new Promise((done) => { server.close(done); server.closeAllConnections(); }),
  };
}

export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH ?? "").split(delimiter)) {
    for (const name of ["chromium", "chromium-browser"]) {
      const candidate = join(dir, name);
      try {
        accessSync(candidate, constants.X_OK);
        return candidate;
      } catch {}
    }
  }
  return null;
}

// The browser, with a fresh profile and nothing that reaches out to the network.
export function launchBrowser() {
  const executablePath = findChromium();
  if (!executablePath) throw new Error("no chromium on PATH (set CHROMIUM to its path)");
  return chromium.launch({
    executablePath,
    headless: true,
    args: [
      "--disable-gpu",
      "--disable-quic",
      "--no-first-run",
      "--disable-background-networking",
      "--disable-component-update",
      "--disable-sync",
    ],
  });
}

// A browser test that hangs (a promise the page never settles) fails after
// three minutes with its name, rather than holding the whole run.
export const withinTime = { timeout: 180_000 };

// Waits until check() gives a true value, polling; throws with `what` after timeoutMs.
export async function until(check, what, timeoutMs = 30000) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const value = await check();
    if (value) return value;
    if (Date.now() > end) throw new Error(`timed out waiting for ${what}`);
    await new Promise((done) => setTimeout(done, 50));
  }
}

// Ends "Stell die Uhr!" with Esc once its answer has been judged, given the
// screen's text (`lines`) and a way to press a key. After a wrong answer the
// game waits for a key under "Drück auf eine Taste, bitte!", and only a key
// pressed during that wait ends it: Esc goes once the line is up. After a
// right one the cuckoo calls, and Esc waits for the next question, which it ends.
export async function leaveSetTheClock(lines, press) {
  await until(async () => {
    const shown = await lines();
    const [right] = (shown[21] ?? "").trim().split(/ +/).map(Number);
    return right > 0 || shown.some((line) => line.includes("Taste, bitte!"));
  }, "the answer judged");
  await press("Escape");
}

// (A page still loading its scripts has no Module yet.)
export const framesShown = (page) => page.evaluate(() => globalThis.Module?.quendolinHost?.frames ?? 0);

// The canvas as 0xRRGGBB numbers, row by row.
export async function readScreen(page) {
  const encoded = await page.evaluate(() => {
    const canvas = document.getElementById("screen");
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    let text = "";
    for (let i = 0; i < data.length; i += 0x8000) text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
    return { width: canvas.width, height: canvas.height, rgba: btoa(text) };
  });
  const bytes = Buffer.from(encoded.rgba, "base64");
  const rgb = new Uint32Array(encoded.width * encoded.height);
  for (let i = 0; i < rgb.length; ++i) rgb[i] = (bytes[4 * i] << 16) | (bytes[4 * i + 1] << 8) | bytes[4 * i + 2];
  return { width: encoded.width, height: encoded.height, at: (x, y) => rgb[y * encoded.width + x] };
}

const font = readFileSync(join(repository, "assets", "font-8x14.bin"));

// The ASCII text in `length` 8x14 cells from row, column (1-based): each
// cell's pixels other than `paper` must be exactly one glyph of the font.
export function screenText(screen, row, column, length, paper = 0) {
  return readCells((x, y) => screen.at(x, y) !== paper, row, column, length);
}

// The same for the 40x25 text mode, whose cells are 16 pixels wide: the left
// pixel of each doubled pair.
export function textModeText(screen, row, column, length, paper = 0) {
  return readCells((x, y) => screen.at(Math.floor(x / 8) * 16 + 2 * (x % 8), y) !== paper, row, column, length);
}

// The screen's 25 rows as the user reads them, with the arrows and German
// letters of code page 437 too ("?" where no glyph matches): the graphics
// mode's 80 columns, or the text mode's 40.
const wider = { 0x18: "\u2191", 0x19: "\u2193", 0x1a: "\u2192", 0x1b: "\u2190", 0x81: "ü", 0x84: "ä", 0x8e: "Ä", 0x94: "ö", 0x99: "Ö", 0x9a: "Ü", 0xe1: "ß" };
export function screenRows(screen, { textMode = false, paper = 0 } = {}) {
  const rows = [];
  for (let row = 1; row <= 25; ++row) {
    const isInk = textMode ? (x, y) => screen.at(Math.floor(x / 8) * 16 + 2 * (x % 8), y) !== paper
                           : (x, y) => screen.at(x, y) !== paper;
    rows.push(readCells(isInk, row, 1, textMode ? 40 : 80, wider));
  }
  return rows;
}

// The keys a legend names, as the strip labels them: f1 to f10, Esc, Enter,
// PgUp, PgDn, the arrows, and a letter key written "s = ...". (The Enter
// sign, a left arrow with a corner after it, names Enter.)
export function legendKeys(rows) {
  const keys = new Set();
  for (const row of rows) {
    for (const [found] of row.matchAll(/\b(f10|f[1-9]|ESC|Esc|Enter|PgUp|PgDn)\b|[\u2191\u2193\u2192]|\u2190(?!\?)|(?<![\w-])[sw](?= +=)/g)) {
      keys.add(found === "ESC" ? "Esc" : found);
    }
  }
  return keys;
}

function readCells(isInk, row, column, length, more = {}) {
  let text = "";
  for (let cell = 0; cell < length; ++cell) {
    const x0 = (column - 1 + cell) * 8;
    const y0 = (row - 1) * 14;
    const rows = [];
    for (let y = 0; y < 14; ++y) {
      let bits = 0;
      for (let x = 0; x < 8; ++x) if (isInk(x0 + x, y0 + y)) bits |= 0x80 >> x;
      rows.push(bits);
    }
    let found = "?";
    for (let code = 32; code < 127; ++code) {
      if (rows.every((bits, y) => font[code * 14 + y] === bits)) {
        found = String.fromCharCode(code);
        break;
      }
    }
    if (found === "?") {
      for (const [code, letter] of Object.entries(more)) {
        if (rows.every((bits, y) => font[Number(code) * 14 + y] === bits)) found = letter;
      }
    }
    text += found;
  }
  return text;
}

// CPU seconds used so far by the descendants of a process (here: the browser's).
export function treeCpuSeconds(rootPid) {
  const processes = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      processes.set(Number(entry), { parent: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]) });
    } catch {}
  }
  let ticks = 0;
  const inTree = (pid) => {
    for (let p = pid; p > 1; p = processes.get(p)?.parent ?? 0) if (p === rootPid) return true;
    return false;
  };
  for (const [pid, info] of processes) if (pid !== rootPid && inTree(pid)) ticks += info.ticks;
  return ticks / 100;  // USER_HZ of /proc/*/stat on Linux
}
