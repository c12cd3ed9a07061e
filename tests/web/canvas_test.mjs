// The canvas's own samples in headless Chromium: at one device pixel to the CSS pixel the canvas
// smooths its edges itself; from two on it has no samples of its own (each would multiply the
// cost of every pixel of the frame), and the view drawn at every pixel is smoothed in a target
// of four samples of its own, resolved into the canvas under the sharp interface; drawn at fewer
// pixels (a weak GPU) the view is stretched over the canvas as before. Usage: node
// tests/web/canvas_test.mjs SITE_FOLDER. Exits 77 without Chromium.
import { writeFileSync } from "node:fs";
import { Browser } from "./Browser.mjs";
import { check, exitUnlessChromium, exitWithChecks } from "./Checks.mjs";
import { decodePng, shareOfColour, shareWhere } from "./Png.mjs";
import { serve } from "../../tools/web_server.mjs";

const site = process.argv[2];
exitUnlessChromium();

// Before the page's own script: the game's environment set (the view held at a share of the
// pixels), and every multisampled store the page asks WebGL for written down.
function beforeLoad(viewScale) {
  return `
    window.multisampled = [];
    const store = WebGL2RenderingContext.prototype.renderbufferStorageMultisample;
    WebGL2RenderingContext.prototype.renderbufferStorageMultisample = function (t, samples, f, w, h) {
      window.multisampled.push({ samples, width: w, height: h });
      return store.call(this, t, samples, f, w, h);
    };
    let module;
    Object.defineProperty(window, "Module", { configurable: true, get() { return module; },
      set(m) { module = m; m.preRun.push(() => { ENV.TRACKSIDE_VIEW_SCALE = "${viewScale}"; }); } });`;
}

// The brake's red (the HUD) where it shows at 844 x 390, and a stretch of the view clear of the
// HUD, where the sky or the scenery shows and a view that failed to reach the canvas is black.
const brake = { box: { x: 662, y: 325, width: 60, height: 36 }, colour: [204, 38, 26] };
const drawn = ([r, g, b]) => r + g + b > 90;
const viewBox = { x: 200, y: 10, width: 250, height: 100 };
// A box of CSS pixels in the device pixels of a screenshot.
const inPixels = (box, ratio) => ({ x: box.x * ratio, y: box.y * ratio, width: box.width * ratio,
                                    height: box.height * ratio });

const server = await serve(site);
const address = `http://127.0.0.1:${server.address().port}/?scene=gameplay`;
const cases = [
  { pixelRatio: 1, viewScale: 1, canvasSmooths: true, viewSamples: 0 },
  { pixelRatio: 3, viewScale: 1, canvasSmooths: false, viewSamples: 4 },
  { pixelRatio: 3, viewScale: 0.5, canvasSmooths: false, viewSamples: 0 },
];
for (const c of cases) {
  const what = `ratio ${c.pixelRatio}, the view at ${c.viewScale} of the pixels`;
  const browser = await Browser.open(address, { pixelRatio: c.pixelRatio, beforeLoad: beforeLoad(c.viewScale) });
  try {
    await browser.waitForLog("Browser: first frame shown", 60);
    // The level's notice's "OK".
    const hudShows = await browser.tapUntil(
        422, 253, (shot) => shareOfColour(shot, inPixels(brake.box, c.pixelRatio), brake.colour) > 0.5);
    check(hudShows !== null, `${what}: the HUD shows over the view`);
    const png = await browser.screenshot();
    if (process.env.TRACKSIDE_SHOTS) writeFileSync(`${process.env.TRACKSIDE_SHOTS}/canvas-${c.pixelRatio}-${c.viewScale}.png`, png);
    const shot = decodePng(png);
    check(shareWhere(shot, inPixels(viewBox, c.pixelRatio), drawn) > 0.9, `${what}: the world draws`);
    const antialias = await browser.evaluate(
        "document.getElementById('canvas').getContext('webgl2').getContextAttributes().antialias");
    check(antialias === c.canvasSmooths, `${what}: the canvas's own antialias is ${antialias}`);
    const stores = await browser.evaluate("JSON.stringify(window.multisampled)");
    const full = JSON.parse(stores).filter((s) => s.width === 844 * c.pixelRatio && s.height === 390 * c.pixelRatio);
    const samples = full.length > 0 ? Math.min(...full.map((s) => s.samples)) : 0;
    check(samples === c.viewSamples, `${what}: the view has ${samples} samples a pixel of its own (${stores})`);
    check(!browser.console.some((l) => l.includes("no anti-aliasing")), `${what}: no refusal in the log`);
  } catch (error) {
    check(false, `${what}: ${error.message}`);
    console.log(browser.console.slice(-20).join("\n"));
  } finally {
    await browser.close();
  }
}
server.close();
exitWithChecks();
