// Frames per second of the driving scene, the train running, in headless Chromium (WebGL2 on SwiftShader, the CPU) at
// a phone's CSS size of 844 x 390, at device pixel ratio 1, 2 and 3, and how long the page took to
// show its first frame; the browser's processor time a frame, by process (the page's, the GPU's
// where SwiftShader draws, the rest); with --profile, the page's own time a frame from the
// browser's sampling profiler: the game's WebAssembly, the JavaScript between it and WebGL, and
// the WebGL calls themselves, with the WebAssembly functions that take most (names only in a
// build linked with --profiling-funcs); with --counts, what a frame sends to WebGL2 by the program
// that draws it (bench/web/draw_counts.js). Usage, on four cores as a phone has:
//   taskset -c 0-3 node bench/web/frame_rate.mjs SITE_FOLDER [RATIOS] [--profile] [--counts]
// RATIOS a comma-separated list (default 1,2,3).
import { readdirSync, readFileSync } from "node:fs";
import { Browser } from "../../tests/web/Browser.mjs";
import { serve } from "../../tools/web_server.mjs";

const kSeconds = 8;

// The kind of a browser process from its command line: "page" (the renderer), "gpu", "browser"
// (the first one) or "other".
function kindOf(pid) {
  try {
    const type = readFileSync(`/proc/${pid}/cmdline`, "utf8").match(/--type=([a-z-]+)/);
    if (!type) return "browser";
    return type[1] === "renderer" ? "page" : type[1] === "gpu-process" ? "gpu" : "other";
  } catch {
    return "other";
  }
}

// Processor seconds (user and system) of process `root` and every process under it, by kind
// (kindOf) and in all: the browser and its GPU, renderer and utility processes. On a shared
// machine this moves far less with the others' load than the frame rate does.
function processorSeconds(root) {
  const stats = new Map();
  for (const entry of readdirSync("/proc")) {
    if (!/^[0-9]+$/.test(entry)) continue;
    try {
      const text = readFileSync(`/proc/${entry}/stat`, "utf8");
      const fields = text.slice(text.lastIndexOf(")") + 2).split(" ");
      stats.set(Number(entry), { parent: Number(fields[1]), ticks: Number(fields[11]) + Number(fields[12]) });
    } catch {
      // gone while we looked
    }
  }
  const seconds = { all: 0, page: 0, gpu: 0, browser: 0, other: 0 };
  for (const [pid, stat] of stats) {
    for (let p = pid; p > 1 && stats.has(p); p = stats.get(p).parent) {
      if (p === root) {
        const s = stat.ticks / 100;  // the kernel's clock ticks, 100 a second on Linux
        seconds.all += s;
        seconds[kindOf(pid)] += s;
        break;
      }
    }
  }
  return seconds;
}

// The self time of a sampling profile by where it was spent: "wasm" (the game), "glue" (the
// toolchain's JavaScript), "webgl" (the browser's own functions the glue calls), "idle", "other";
// and the WebAssembly functions by self time.
function splitProfile(profile) {
  const nodes = new Map(profile.nodes.map((n) => [n.id, n]));
  const self = new Map();
  for (let k = 0; k < profile.samples.length; ++k) {
    const id = profile.samples[k];
    self.set(id, (self.get(id) || 0) + (profile.timeDeltas[k] || 0) / 1000);
  }
  const where = { wasm: 0, glue: 0, webgl: 0, idle: 0, other: 0 };
  const functions = new Map();
  for (const [id, ms] of self) {
    const { functionName, url } = nodes.get(id).callFrame;
    let kind = "other";
    if (url.startsWith("wasm://") || url.endsWith(".wasm")) kind = "wasm";
    else if (url.endsWith("trackside_web.js")) kind = "glue";
    else if (functionName === "(idle)" || functionName === "(program)") kind = "idle";
    else if (url === "" && functionName !== "" && !functionName.startsWith("(")) kind = "webgl";
    where[kind] += ms;
    if (kind === "wasm") functions.set(functionName, (functions.get(functionName) || 0) + ms);
  }
  return { where, functions: [...functions].sort((a, b) => b[1] - a[1]) };
}
const args = process.argv.slice(2);
const profiling = args.includes("--profile");
const counting = args.includes("--counts");
const [siteArg, ratiosArg] = args.filter((a) => !a.startsWith("--"));
const counter = counting ? readFileSync(new URL("draw_counts.js", import.meta.url), "utf8") : "";
const beforeLoad = [process.env.TRACKSIDE_BENCH_SCRIPT || "", counter].join("\n");
const server = await serve(siteArg || "build-web/site");
const address = `http://127.0.0.1:${server.address().port}/?scene=gameplay`;
const ratios = (ratiosArg || "1,2,3").split(",").map(Number);
for (const pixelRatio of ratios) {
  const browser = await Browser.open(address, { width: 844, height: 390, pixelRatio,
                                               beforeLoad });
  try {
    const first = await browser.waitForLog("Browser: first frame shown", 60);
    // The level's notice closed ("OK") and the speed lever pushed up: the train runs, as a
    // player drives it.
    await new Promise((done) => setTimeout(done, 2000));
    await browser.tap(422, 253);
    await new Promise((done) => setTimeout(done, 500));
    await browser.drag([{ x: 776, y: 350 }], [{ x: 776, y: 250 }]);
    await new Promise((done) => setTimeout(done, 3000));  // past the first loads
    if (counting) await browser.evaluate("window.tsDrawCountsReset()");
    const processorBefore = processorSeconds(browser.process.pid);
    if (profiling) {
      await browser.send("Profiler.enable");
      await browser.send("Profiler.setSamplingInterval", { interval: 200 });
      await browser.send("Profiler.start");
    }
    const frames = await browser.evaluateAsync(`new Promise((done) => {
      let frames = 0;
      const start = performance.now();
      const count = (now) => {
        ++frames;
        if (now - start < ${kSeconds * 1000}) requestAnimationFrame(count);
        else done(frames / ((now - start) / 1000));
      };
      requestAnimationFrame(count);
    })`);
    const processorAfter = processorSeconds(browser.process.pid);
    const profile = profiling ? (await browser.send("Profiler.stop")).profile : null;
    const canvas = await browser.evaluate("document.getElementById('canvas').width + ' x ' + " +
                                          "document.getElementById('canvas').height");
    const counted = frames * kSeconds;
    const perFrame = (kind) => ((processorAfter[kind] - processorBefore[kind]) * 1000 / counted).toFixed(0);
    console.log(`pixel ratio ${pixelRatio} (${canvas} pixels): ${frames.toFixed(1)} frames per ` +
                `second, ${perFrame("all")} ms of processor time a frame (every process of the ` +
                `browser: the page ${perFrame("page")}, the GPU's ${perFrame("gpu")}, the rest ` +
                `${perFrame("browser") - -perFrame("other")}); ${first.replace("Browser: ", "")}`);
    if (counting) console.log("  a frame: " + await browser.evaluate("window.tsDrawCounts()"));
    if (profile) {
      const { where, functions } = splitProfile(profile);
      const ms = (t) => (t / counted).toFixed(2);
      console.log(`  the page a frame: WebAssembly ${ms(where.wasm)} ms, its JavaScript ` +
                  `${ms(where.glue)} ms, WebGL calls ${ms(where.webgl)} ms, other ` +
                  `${ms(where.other)} ms, idle ${ms(where.idle)} ms`);
      for (const [name, t] of functions.slice(0, 25)) console.log(`    ${ms(t)} ms  ${name}`);
    }
  } finally {
    await browser.close();
  }
}
server.close();
