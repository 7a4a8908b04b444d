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
const viewport = { width: 390, height: 844, deviceScaleFactor: 3, mobile: true };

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

// The pixels of an 8-bit RGB or RGBA PNG (what Chromium writes) as { width, height, rgb(x, y) }.
function decodePng(png) {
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
  const pixels = Buffer.alloc(height * stride);
  for (let y = 0; y < height; y++) {
    const f = raw[y * (stride + 1)];
    const src = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const line = pixels.subarray(y * stride, (y + 1) * stride);
    const prev = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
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
  }
  return { width, height, rgb: (x, y) => pixels.readUIntBE((y * width + x) * bpp, 3) };
}

// Distinct colours on a sparse grid, to tell a drawn game from an empty page.
function distinctColours(image) {
  const colours = new Set();
  for (let y = 0; y < image.height; y += 2)
    for (let x = 0; x < image.width; x += 3) colours.add(image.rgb(x, y));
  return colours.size;
}

// Where the HUD's dark purple text (the level label's outline and the egg count, sRGB about
// (56, 41, 97) and (69, 56, 102)) shows in the top third of the screen: its pixel count and
// bounding box. The 3-D scene has no such colour.
function hudTextBox(image) {
  const box = { count: 0, left: image.width, right: -1, top: image.height, bottom: -1 };
  for (let y = 0; y < Math.floor(image.height / 3); y++)
    for (let x = 0; x < image.width; x++) {
      const c = image.rgb(x, y), r = c >> 16, g = (c >> 8) & 255, b = c & 255;
      if (r < 45 || r > 85 || g < 30 || g > 70 || b < 85 || b > 120) continue;
      box.count++;
      box.left = Math.min(box.left, x); box.right = Math.max(box.right, x);
      box.top = Math.min(box.top, y); box.bottom = Math.max(box.bottom, y);
    }
  return box;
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
  // Its own process group, so that ending the test ends Chromium's helper processes too.
  const browser = spawn(chromium, [...flags, "about:blank"], { stdio: ["ignore", "ignore", "pipe"], detached: true });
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
    // The autoplay presses the next button a second after the completion, which saves the next
    // level; the page writes each save through to IndexedDB and says when none is on its way.
    const savePath = "/home/web_user/.local/share/hatchway/savedata/DataSO_0.sdata";
    const savedLevel = (text) => Number((/"level"\s*:\s*(\d+)/.exec(text) || [0, 0])[1]);
    for (let tries = 0; ; tries++) {
      const [text, saving] = await page.evaluate(
        `[new TextDecoder().decode(FS.readFile(${JSON.stringify(savePath)})), Module.hatchwaySaving()]`);
      if (savedLevel(text) >= 2 && !saving) break;
      if (tries >= 120) fail("the next level was not saved within 60 s; the save holds " + JSON.stringify(text.slice(0, 200)));
      await new Promise((r) => setTimeout(r, 500));
    }
    const shot = decodePng(await page.screenshot(join(outDir, "autoplay.png")));
    const colours = distinctColours(shot);
    if (colours < 40)
      fail(`the page shows ${colours} colours: not the game; console:\n  ` + page.console.slice(0, 40).join("\n  "));
    console.log(`browser test: screenshot ${join(outDir, "autoplay.png")} (${colours} colours)`);

    // A fresh page on the same browser profile: the save must come back from IndexedDB.
    const again = page.waitFor(/^hatchway: first frame/, 120, "the first frame after the reload");
    await page.send("Page.navigate", { url: site });
    await again;
    const saved = await page.evaluate(`new TextDecoder().decode(FS.readFile(${JSON.stringify(savePath)}))`);
    if (savedLevel(saved) < 2) fail("after the reload the save holds " + JSON.stringify(saved.slice(0, 200)));
    console.log(`browser test: after the reload the saved level is ${savedLevel(saved)}`);

    // The page draws at the device's pixel ratio, and the HUD (scaled to the screen's width) lies
    // inside the screen: the level label and egg count centred at the top, not cut by an edge.
    const size = await page.evaluate(
      `[document.getElementById("canvas").width, document.getElementById("canvas").height, innerWidth, innerHeight]`);
    const want = [viewport.width * viewport.deviceScaleFactor, viewport.height * viewport.deviceScaleFactor];
    if (size[0] !== want[0] || size[1] !== want[1])
      fail(`the canvas draws ${size[0]}x${size[1]} pixels for a ${size[2]}x${size[3]} page at pixel ratio ` +
           `${viewport.deviceScaleFactor}; expected ${want[0]}x${want[1]}`);
    const hudFile = join(outDir, "reloaded.png");
    let image, box;
    for (let tries = 0; ; tries++) {
      image = decodePng(await page.screenshot(hudFile));
      box = hudTextBox(image);
      if (box.count >= image.width * image.height * 0.001 || tries >= 45) break;
      await new Promise((r) => setTimeout(r, 2000));  // the level may still be loading
    }
    const centre = (box.left + box.right) / 2, width = box.right - box.left + 1;
    const problems = [];
    if (box.count < image.width * image.height * 0.001) problems.push(`only ${box.count} HUD text pixels`);
    else {
      if (box.left < 2 || box.right > image.width - 3 || box.top < 2) problems.push("it touches the screen's edge");
      if (Math.abs(centre - image.width / 2) > image.width * 0.03) problems.push(`its centre is at x ${centre}`);
      if (width < image.width * 0.2 || width > image.width * 0.6) problems.push(`it is ${width} pixels wide`);
    }
    const where = `${box.left}..${box.right} x ${box.top}..${box.bottom} of ${image.width}x${image.height}`;
    if (problems.length) fail(`the HUD text in ${hudFile} is off (${where}): ${problems.join(", ")}`);
    console.log(`browser test: HUD text at ${where}, inside the screen; screenshot ${hudFile}`);
    const errors = page.console.filter((t) => /^\[?error|exception:/i.test(t));
    if (errors.length) console.log("browser test: console errors:\n  " + errors.join("\n  "));
    console.log("browser test: passed");
  } finally {
    // The profile is removed once Chromium has exited: it writes there until the end.
    const exited = new Promise((ok) => browser.exitCode !== null || browser.signalCode !== null ? ok() : browser.once("exit", ok));
    const signalGroup = (signal) => {
      try { process.kill(-browser.pid, signal); } catch { browser.kill(signal); }
    };
    signalGroup("SIGTERM");
    const timer = setTimeout(() => signalGroup("SIGKILL"), 10000);
    await exited;
    clearTimeout(timer);
    server.close();
    // A helper process may still be flushing into the profile for a moment after the browser's
    // own exit; a profile that cannot be removed is reported, not counted against the game.
    try {
      rmSync(profile, { recursive: true, force: true, maxRetries: 20, retryDelay: 250 });
    } catch (e) {
      console.log(`browser test: could not remove the browser profile ${profile}: ${e.message}`);
    }
  }
}

main().catch((e) => {
  if (!process.exitCode) console.error("browser test: FAILED: " + e.message);
  process.exitCode = 1;
});
