// Frames per second of the driving scene in headless Chromium (WebGL2 on SwiftShader, the CPU) at
// a phone's CSS size of 844 x 390, at device pixel ratio 1, 2 and 3, and how long the page took to
// show its first frame. Usage, on four cores as a phone has:
//   taskset -c 0-3 node bench/web/frame_rate.mjs SITE_FOLDER [RATIOS]
// RATIOS a comma-separated list (default 1,2,3).
import { readdirSync, readFileSync } from "node:fs";
import { Browser } from "../../tests/web/Browser.mjs";
import { serve } from "../../tools/web_server.mjs";

const kSeconds = 8;

// Processor seconds (user and system) of process `root` and every process under it: the browser
// and its GPU, renderer and utility processes. On a shared machine this moves far less with the
// others' load than the frame rate does.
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
  let ticks = 0;
  for (const [pid, stat] of stats) {
    for (let p = pid; p > 1 && stats.has(p); p = stats.get(p).parent) {
      if (p === root) {
        ticks += stat.ticks;
        break;
      }
    }
  }
  return ticks / 100;  // the kernel's clock ticks, 100 a second on Linux
}
const server = await serve(process.argv[2] || "build-web/site");
const address = `http://127.0.0.1:${server.address().port}/?scene=gameplay`;
const ratios = (process.argv[3] || "1,2,3").split(",").map(Number);
for (const pixelRatio of ratios) {
  const browser = await Browser.open(address, { width: 844, height: 390, pixelRatio });
  try {
    const first = await browser.waitForLog("Browser: first frame shown", 60);
    await new Promise((done) => setTimeout(done, 3000));  // past the first loads
    const processorBefore = processorSeconds(browser.process.pid);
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
    const processor = processorSeconds(browser.process.pid) - processorBefore;
    const canvas = await browser.evaluate("document.getElementById('canvas').width + ' x ' + " +
                                          "document.getElementById('canvas').height");
    const perFrame = (processor * 1000) / (frames * kSeconds);
    console.log(`pixel ratio ${pixelRatio} (${canvas} pixels): ${frames.toFixed(1)} frames per ` +
                `second, ${perFrame.toFixed(0)} ms of processor time a frame (every process of ` +
                `the browser); ${first.replace("Browser: ", "")}`);
  } finally {
    await browser.close();
  }
}
server.close();
