// Frames per second of the driving scene in headless Chromium (WebGL2 on SwiftShader, the CPU) at
// a phone's CSS size of 844 x 390, at device pixel ratio 1 and 3, and how long the page took to
// show its first frame. Usage: node bench/web/frame_rate.mjs SITE_FOLDER
import { Browser } from "../../tests/web/Browser.mjs";
import { serve } from "../../tools/web_server.mjs";

const kSeconds = 8;
const server = await serve(process.argv[2] || "build-web/site");
const address = `http://127.0.0.1:${server.address().port}/?scene=gameplay`;
for (const pixelRatio of [1, 3]) {
  const browser = await Browser.open(address, { width: 844, height: 390, pixelRatio });
  try {
    const first = await browser.waitForLog("Browser: first frame shown", 60);
    await new Promise((done) => setTimeout(done, 3000));  // past the first loads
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
    const canvas = await browser.evaluate("document.getElementById('canvas').width + ' x ' + " +
                                          "document.getElementById('canvas').height");
    console.log(`pixel ratio ${pixelRatio} (${canvas} pixels): ${frames.toFixed(1)} frames per ` +
                `second; ${first.replace("Browser: ", "")}`);
  } finally {
    await browser.close();
  }
}
server.close();
