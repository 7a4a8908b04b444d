// The web build in a real browser: headless Chromium (SwiftShader's WebGL 2), driven over the
// DevTools protocol, loads build/web with ?autoplay at a phone's viewport, waits for the first
// level's completion on the console, checks that the canvas shows the game, then reloads the page
// and checks that the saved level came back from IndexedDB.
//
//   node --experimental-websocket tests/web/browser_test.mjs [build/web] [out-dir]
//
// Exit 0: passed, or skipped (no chromium: says so). Exit 1: failed, with the reason.
import { spawn, execFileSync } from "node:child_process";
import { existsSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { inflateSync } from "node:zlib";
import { serve } from "./serve.mjs";

const siteDir = resolve(process.argv[2] || "build/web");
const outDir = resolve(process.argv[3] || "build/web-test");
const viewport = { width: 390, height: 844, deviceScaleFactor: 2, mobile: true };

function findChromium() {
  if (process.env.CHROMIUM && existsSync(process.env.CHROMIUM)) return process.env.CHROMIUM;
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`]).toString().trim();
    } catch {}
  }
  return null;
}

function fail(message) {
  console.error("browser test: FAILED: " + message);
  process.exitCode = 1;
  throw new Error(message);
}

// The distinct colours of an 8-bit RGB or RGBA PNG (what Chromium writes), to tell a drawn game
// from an empty page.
function distinctColours(png) {
  let pos = 8, width = 0, height = 0, type = 0;
  const chunks = [];
  while (pos < png.length) {
    const len = png.readUInt32BE(pos);
    const kind = png.toString("ascii", pos + 4, pos + 8);
    const data = png.subarray(pos + 8, pos + 8 + len);
    if (kind === "IHDR") { width = data.readUInt32BE(0); height = data.readUInt32BE(4); type = data[9]; }
    if (kind === "IDAT") chunks.push(data);
    pos += 12 + len;
  }
  const bpp = type === 6 ? 4 : 3;
  const raw = inflateSync(Buffer.concat(chunks));
  const stride = width * bpp;
  const prev = Buffer.alloc(stride), line = Buffer.alloc(stride);
  const colours = new Set();
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)];
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; i++) {
      const a = i >= bpp ? line[i - bpp] : 0, b = prev[i], c = i >= bpp ? prev[i - bpp] : 0;
      let v = src[i];
      if (f === 1) v += a;
      else if (f === 2) v += b;
      else if (f === 3) v += (a + b) >> 1;
      else if (f === 4) { const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
                          v += pa <= pb && pa <= pc ? a : pb <= pc ? b : c; }
      line[i] = v & 255;
    }
    for (let x = 0; x < width; x += 3) colours.add(line.readUIntBE(x * bpp, 3));
    line.copy(prev);
  }
  return colours.size;
}

class Page {
  constructor(url) {
    this.ws = new WebSocket(url);
    this.nextId = 1;
    this.pending = new Map();
    this.console = [];
    this.waiters = [];
    this.ws.onmessage = (e) => {
      const msg = JSON.parse(e.data);
      if (msg.id && this.pending.has(msg.id)) {
        const { ok, no } = this.pending.get(msg.id);
        this.pending.delete(msg.id);
        msg.error ? no(new Error(msg.error.message)) : ok(msg.result);
      } else if (msg.method === "Runtime.consoleAPICalled") {
        const text = msg.params.args.map((a) => (a.value !== undefined ? String(a.value) : a.description || "")).join(" ");
        this.console.push(text);
        for (const w of [...this.waiters]) if (w.test(text)) { this.waiters.splice(this.waiters.indexOf(w), 1); w.ok(text); }
      } else if (msg.method === "Runtime.exceptionThrown") {
        this.console.push("exception: " + (msg.params.exceptionDetails.exception?.description || msg.params.exceptionDetails.text));
      }
    };
  }
  open() { return new Promise((ok, no) => { this.ws.onopen = ok; this.ws.onerror = () => no(new Error("no DevTools connection")); }); }
  send(method, params = {}) {
    const id = this.nextId++;
    this.ws.send(JSON.stringify({ id, method, params }));
    return new Promise((ok, no) => this.pending.set(id, { ok, no }));
  }
  // Resolves with the first console line (from now on, or already seen when `seen` is set) that
  // matches; rejects after `seconds`.
  waitFor(pattern, seconds, what) {
    const test = (t) => pattern.test(t);
    return new Promise((ok, no) => {
      const w = { test, ok: (t) => { clearTimeout(timer); ok(t); } };
      const timer = setTimeout(() => {
        this.waiters.splice(this.waiters.indexOf(w), 1);
        no(new Error(`no console line for ${what} within ${seconds} s; last lines:\n  ` + this.console.slice(-15).join("\n  ")));
      }, seconds * 1000);
      this.waiters.push(w);
    });
  }
  async evaluate(expression) {
    const r = await this.send("Runtime.evaluate", { expression, awaitPromise: true, returnByValue: true });
    if (r.exceptionDetails) throw new Error("page error: " + (r.exceptionDetails.exception?.description || r.exceptionDetails.text));
    return r.result.value;
  }
  async screenshot(file) {
    const r = await this.send("Page.captureScreenshot", { format: "png" });
    const png = Buffer.from(r.data, "base64");
    writeFileSync(file, png);
    return png;
  }
}

async function waitForFile(path, seconds) {
  for (let i = 0; i < seconds * 10; i++) {
    if (existsSync(path)) return readFileSync(path, "utf8");
    await new Promise((r) => setTimeout(r, 100));
  }
  return null;
}

async function main() {
  const chromium = findChromium();
  if (!chromium) {
    console.log("browser test: skipped: no chromium on PATH (install Debian's chromium, or set CHROMIUM)");
    return;
  }
  if (!existsSync(join(siteDir, "hatchway.wasm"))) fail(`no web build in ${siteDir} (run scripts/web.sh)`);
  mkdirSync(outDir, { recursive: true });
  const server = await serve(siteDir, "127.0.0.1", 0);
  const site = `http://127.0.0.1:${server.address().port}/`;
  const profile = mkdtempSync(join(tmpdir(), "hatchway-chromium-"));
  const flags = ["--headless=new", "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run",
                 "--disable-background-networking", "--disable-component-update", "--disable-sync", "--disable-quic",
                 "--disable-default-apps", "--mute-audio", `--user-data-dir=${profile}`, "--remote-debugging-port=0",
                 `--window-size=${viewport.width},${viewport.height}`];
  // Chromium refuses to start as root with its sandbox; a normal user keeps it.
  if (process.getuid?.() === 0) flags.push("--no-sandbox");
  const browser = spawn(chromium, [...flags, "about:blank"], { stdio: ["ignore", "ignore", "pipe"] });
  let browserLog = "";
  browser.stderr.on("data", (d) => { browserLog += d; });
  try {
    const active = await waitForFile(join(profile, "DevToolsActivePort"), 30);
    if (!active) fail("chromium did not open its DevTools port:\n" + browserLog.slice(-2000));
    const port = active.split("\n")[0];
    const targets = await (await fetch(`http://127.0.0.1:${port}/json`)).json();
    const target = targets.find((t) => t.type === "page");
    const page = new Page(target.webSocketDebuggerUrl);
    await page.open();
    await page.send("Runtime.enable");
    await page.send("Page.enable");
    await page.send("Emulation.setDeviceMetricsOverride", viewport);
    await page.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });

    const loaded = Date.now();
    const firstFrame = page.waitFor(/^hatchway: first frame/, 120, "the first frame");
    const completed = page.waitFor(/^Level 1: completed/, 600, "'Level 1: completed'");
    await page.send("Page.navigate", { url: site + "?autoplay" });
    console.log("browser test: " + (await firstFrame));
    await completed;
    console.log(`browser test: level 1 completed ${((Date.now() - loaded) / 1000).toFixed(1)} s after the page was opened`);
    // The completion saves the next level once the next button is pressed; the page says when
    // the browser's storage has it.
    await page.waitFor(/^hatchway: saves written to the browser's storage/, 60, "the save reaching IndexedDB");
    const shot = await page.screenshot(join(outDir, "autoplay.png"));
    const colours = distinctColours(shot);
    if (colours < 40)
      fail(`the page shows ${colours} colours: not the game; console:\n  ` + page.console.slice(0, 40).join("\n  "));
    console.log(`browser test: screenshot ${join(outDir, "autoplay.png")} (${colours} colours)`);

    // A fresh page on the same browser profile: the save must come back from IndexedDB.
    const again = page.waitFor(/^hatchway: first frame/, 120, "the first frame after the reload");
    await page.send("Page.navigate", { url: site });
    await again;
    const saved = await page.evaluate(
      `new TextDecoder().decode(FS.readFile("/home/web_user/.local/share/hatchway/savedata/DataSO_0.sdata"))`);
    const level = /"level"\s*:\s*(\d+)/.exec(saved);
    if (!level || Number(level[1]) < 2) fail("after the reload the save holds " + JSON.stringify(saved.slice(0, 200)));
    await new Promise((r) => setTimeout(r, 1500));
    await page.screenshot(join(outDir, "reloaded.png"));
    console.log(`browser test: after the reload the saved level is ${level[1]}; screenshot ${join(outDir, "reloaded.png")}`);
    const errors = page.console.filter((t) => /^\[?error|exception:/i.test(t));
    if (errors.length) console.log("browser test: console errors:\n  " + errors.join("\n  "));
    console.log("browser test: passed");
  } finally {
    browser.kill("SIGTERM");
    server.close();
    await new Promise((r) => setTimeout(r, 300));
    rmSync(profile, { recursive: true, force: true });
  }
}

main().catch((e) => {
  if (!process.exitCode) console.error("browser test: FAILED: " + e.message);
  process.exitCode = 1;
});
