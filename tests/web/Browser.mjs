// A small driver for headless Chromium over its DevTools protocol: starts the installed browser,
// opens one page with a phone's viewport and touch, and lets a test tap, read the page's console
// and take screenshots. Needs Node 18 or later.
import { spawn } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { DevToolsSocket } from "./DevToolsSocket.mjs";
import { decodePng } from "./Png.mjs";

export class Browser {
  // `flags`: more Chromium switches (one that takes WebGL2 away, say); `beforeLoad`: a script that
  // runs in the page before the page's own.
  static async open(url, { width = 844, height = 390, pixelRatio = 1, flags = [], beforeLoad = "" } = {}) {
    const browser = new Browser();
    await browser.start(flags);
    await browser.send("Page.enable");
    await browser.send("Runtime.enable");
    await browser.send("Emulation.setDeviceMetricsOverride",
                       { width, height, deviceScaleFactor: pixelRatio, mobile: true });
    await browser.send("Emulation.setTouchEmulationEnabled", { enabled: true, maxTouchPoints: 5 });
    if (beforeLoad) await browser.send("Page.addScriptToEvaluateOnNewDocument", { source: beforeLoad });
    await browser.send("Page.navigate", { url });
    return browser;
  }

  constructor() {
    this.profile = mkdtempSync(join(tmpdir(), "trackside-browser-"));
    this.nextId = 1;
    this.pending = new Map();
    this.console = [];
    this.waiters = [];
  }

  async start(flags) {
    const command = process.env.CHROMIUM || "chromium";
    this.process = spawn(command, [
      "--headless=new", "--no-sandbox", "--no-first-run", "--no-default-browser-check",
      "--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--mute-audio",
      "--autoplay-policy=user-gesture-required", `--user-data-dir=${this.profile}`,
      "--remote-debugging-port=0", ...flags, "about:blank",
    ], { stdio: ["ignore", "ignore", "pipe"] });
    const address = await new Promise((resolve, reject) => {
      let text = "";
      this.process.stderr.on("data", (chunk) => {
        text += chunk;
        const found = text.match(/DevTools listening on (ws:\/\/\S+)/);
        if (found) resolve(found[1]);
      });
      this.process.on("exit", (code) => reject(new Error(`chromium exited (${code}): ${text}`)));
    });
    this.port = new URL(address).port;
    const pages = await (await fetch(`http://127.0.0.1:${this.port}/json/list`)).json();
    await this.connect(pages.find((p) => p.type === "page").webSocketDebuggerUrl);
  }

  async connect(pageAddress) {
    this.socket = await DevToolsSocket.open(pageAddress);
    this.socket.onmessage = (text) => this.receive(JSON.parse(text));
  }

  // A second page (a tab) of the same browser, with the same storage, driven on its own and given
  // the focus; `beforeLoad` is a script that runs in it before the page's own.
  async openPage(url, { width = 844, height = 390, beforeLoad = "" } = {}) {
    const { targetId } = await this.send("Target.createTarget", { url: "about:blank" });
    const pages = await (await fetch(`http://127.0.0.1:${this.port}/json/list`)).json();
    const page = new Browser();
    page.targetId = targetId;
    await page.connect(pages.find((p) => p.id === targetId).webSocketDebuggerUrl);
    await page.send("Page.enable");
    await page.send("Runtime.enable");
    await page.send("Emulation.setDeviceMetricsOverride",
                    { width, height, deviceScaleFactor: 1, mobile: true });
    if (beforeLoad) await page.send("Page.addScriptToEvaluateOnNewDocument", { source: beforeLoad });
    await this.send("Target.activateTarget", { targetId });
    await page.send("Page.navigate", { url });
    return page;
  }

  // Closes a page that openPage opened.
  async closePage(page) {
    try { page.socket.close(); } catch { /* already gone */ }
    rmSync(page.profile, { recursive: true, force: true });
    await this.send("Target.closeTarget", { targetId: page.targetId });
  }

  // The screen's safe area as a phone with a notch gives it (CSS pixels of each edge).
  async setSafeArea({ left = 0, right = 0, top = 0, bottom = 0 }) {
    await this.send("Emulation.setSafeAreaInsetsOverride", { insets: { left, right, top, bottom } });
  }

  receive(message) {
    if (message.id && this.pending.has(message.id)) {
      const { resolve, reject } = this.pending.get(message.id);
      this.pending.delete(message.id);
      if (message.error) reject(new Error(JSON.stringify(message.error)));
      else resolve(message.result);
      return;
    }
    if (message.method === "Runtime.consoleAPICalled") {
      const line = message.params.args.map((a) => a.value ?? a.description ?? "").join(" ");
      this.console.push(line);
      if (process.env.TRACKSIDE_BROWSER_LOG) console.log("page: " + line);
      this.waiters = this.waiters.filter((w) => !w.check());
    }
  }

  // A command's answer; a command the browser never answers (input sent while a page is being
  // replaced can be) fails after `seconds` rather than hanging the test.
  send(method, params = {}, seconds = 60) {
    const id = this.nextId++;
    this.socket.send(JSON.stringify({ id, method, params }));
    return new Promise((resolve, reject) => {
      const timer = setTimeout(() => {
        this.pending.delete(id);
        reject(new Error(`${method}: no answer from the browser within ${seconds} s`));
      }, seconds * 1000);
      this.pending.set(id, {
        resolve: (result) => { clearTimeout(timer); resolve(result); },
        reject: (error) => { clearTimeout(timer); reject(error); },
      });
    });
  }

  // Resolves with the first console line that contains `text`, or rejects after `seconds`.
  waitForLog(text, seconds) {
    return new Promise((resolve, reject) => {
      const waiter = {
        check: () => {
          const line = this.console.find((l) => l.includes(text));
          if (line === undefined) return false;
          clearTimeout(waiter.timer);
          resolve(line);
          return true;
        },
      };
      if (waiter.check()) return;
      waiter.timer = setTimeout(() => {
        this.waiters = this.waiters.filter((w) => w !== waiter);
        reject(new Error(`no "${text}" in the page's log within ${seconds} s`));
      }, seconds * 1000);
      this.waiters.push(waiter);
    });
  }

  async evaluate(expression) {
    const result = await this.send("Runtime.evaluate", { expression, returnByValue: true });
    return result.result.value;
  }

  // The value a promise-returning expression settles to.
  async evaluateAsync(expression) {
    const result = await this.send("Runtime.evaluate",
                                   { expression, returnByValue: true, awaitPromise: true });
    return result.result.value;
  }

  // One finger down at (x, y) in CSS pixels and up again.
  async tap(x, y) {
    await this.send("Input.dispatchTouchEvent", { type: "touchStart", touchPoints: [{ x, y }] });
    // A finger rests a moment: the game sees it down for a few frames, then up.
    await new Promise((done) => setTimeout(done, 120));
    await this.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  }

  // Taps at (x, y) once a second until the page's pixels (a decoded screenshot, passed to
  // `holds`) show what is wanted: a notice closed, say, once the game is ready to take the tap.
  // The screenshot that held, or null after `attempts` taps.
  async tapUntil(x, y, holds, attempts = 10) {
    for (let attempt = 0; attempt < attempts; ++attempt) {
      await new Promise((done) => setTimeout(done, 1000));
      await this.tap(x, y);
      await new Promise((done) => setTimeout(done, 1000));
      const shot = decodePng(await this.screenshot());
      if (holds(shot)) return shot;
    }
    return null;
  }

  // Fingers down at `points` ([{x, y}] in CSS pixels), then moved together in `steps` to `to`,
  // then lifted.
  async drag(points, to, steps = 10) {
    await this.send("Input.dispatchTouchEvent",
                    { type: "touchStart", touchPoints: points.map((p, k) => ({ ...p, id: k })) });
    for (let i = 1; i <= steps; ++i) {
      await new Promise((done) => setTimeout(done, 50));
      const at = points.map((p, k) => ({
        x: p.x + (to[k].x - p.x) * i / steps, y: p.y + (to[k].y - p.y) * i / steps, id: k }));
      await this.send("Input.dispatchTouchEvent", { type: "touchMove", touchPoints: at });
    }
    await this.send("Input.dispatchTouchEvent", { type: "touchEnd", touchPoints: [] });
  }

  // The page's pixels as a PNG, all of them or the CSS-pixel rectangle `clip` ({x, y, width,
  // height}).
  async screenshot(clip) {
    const params = { format: "png" };
    if (clip) params.clip = { ...clip, scale: 1 };
    const { data } = await this.send("Page.captureScreenshot", params);
    return Buffer.from(data, "base64");
  }

  // A key held for `seconds` (a name as the browser gives it: "ArrowUp", " ", "w").
  async holdKey(key, seconds) {
    await this.send("Input.dispatchKeyEvent", { type: "keyDown", key });
    await new Promise((done) => setTimeout(done, seconds * 1000));
    await this.send("Input.dispatchKeyEvent", { type: "keyUp", key });
  }

  // The phone turned: a new viewport of `width` x `height` CSS pixels, portrait when taller.
  async turn(width, height, pixelRatio = 1) {
    const screenOrientation = height > width ? { type: "portraitPrimary", angle: 0 }
                                             : { type: "landscapePrimary", angle: 90 };
    await this.send("Emulation.setDeviceMetricsOverride",
                    { width, height, deviceScaleFactor: pixelRatio, mobile: true, screenOrientation });
  }

  // The browser's window "minimized" (the page hidden) or "normal" again.
  async setWindowState(windowState) {
    const { windowId } = await this.send("Browser.getWindowForTarget");
    await this.send("Browser.setWindowBounds", { windowId, bounds: { windowState } });
  }

  async navigate(url) {
    this.console = [];
    await this.send("Page.navigate", { url });
  }

  async reload() {
    this.console = [];
    await this.send("Page.reload", { ignoreCache: false });
  }

  async close() {
    try { this.socket.close(); } catch { /* already gone */ }
    const exited = new Promise((done) => this.process.once("exit", done));
    this.process.kill();
    await exited;
    // Chromium's helper processes may still be writing the profile for a moment after it quits;
    // a profile left behind in the temporary folder fails no test.
    try {
      rmSync(this.profile, { recursive: true, force: true, maxRetries: 10, retryDelay: 100 });
    } catch (error) {
      console.log(`could not remove the browser's profile ${this.profile}: ${error.message}`);
    }
  }
}
