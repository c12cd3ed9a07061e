// Tilt driving in headless Chromium at a phone's size: the page's device-orientation events, fed
// as a phone leaning forward would send them, move the speed lever up and the train's commanded
// speed with it; with "tiltsens" stored as 0 the same lean moves nothing. Usage: node
// tests/web/tilt_test.mjs SITE_FOLDER. Exits 77 without Chromium.
import { writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { Browser } from "./Browser.mjs";
import { check, exitUnlessChromium, exitWithChecks, sleep } from "./Checks.mjs";
import { decodePng, shareOfColour } from "./Png.mjs";
import { serve } from "../../tools/web_server.mjs";

const site = process.argv[2];
exitUnlessChromium();


// At 844 x 390 CSS pixels: the lever's column, where its light handle rides from the bottom (stop)
// to the top (full speed), and the readout of the commanded speed above it.
const leverColumn = { x: 760, width: 32, top: 150, bottom: 365 };
const handleColour = [242, 242, 242];
const speedReadout = { x: 740, y: 95, width: 75, height: 45 };

// The readout's digits alone, as a mask of its white pixels: the world behind them moves, and
// lends a pixel or two of its own at their edges.
async function readout() {
  const image = decodePng(await browser.screenshot(speedReadout));
  let mask = "";
  for (let y = 0; y < image.height; ++y) {
    for (let x = 0; x < image.width; ++x) mask += image.at(x, y).every((c) => c > 240) ? "1" : "0";
  }
  return mask;
}
const digitsChanged = (a, b) => [...a].filter((c, i) => c !== b[i]).length > 20;

// The handle's top row in CSS pixels, or -1 when it does not show.
function handleTop(image) {
  for (let y = leverColumn.top; y < leverColumn.bottom; ++y) {
    const row = { x: leverColumn.x, y, width: leverColumn.width, height: 1 };
    if (shareOfColour(image, row, handleColour) > 0.6) return y;
  }
  return -1;
}

// One reading of the phone's motion sensor, leaning `forward` degrees from upright towards flat:
// beta for a page held in portrait, gamma in landscape, so the lean is forward in either.
const lean = (forward) => browser.evaluate(`window.dispatchEvent(new DeviceOrientationEvent(
    "deviceorientation", { alpha: 0, beta: ${45 - forward}, gamma: ${-45 + forward} }))`);
// Leans the phone `forward` degrees for `seconds`, a reading every 50 ms as a phone sends them.
async function hold(forward, seconds) {
  for (let t = 0; t < seconds; t += 0.05) {
    await lean(forward);
    await sleep(0.05);
  }
}

// The level's notice closed (it shows after the scene's loads, so the tap is tried again), with
// the lever at rest: what its handle and the speed readout show then.
async function standing() {
  let shot = null;
  for (let attempt = 0; attempt < 10; ++attempt) {
    await sleep(1);
    await browser.tap(422, 253);  // the notice's "OK"
    await sleep(1);
    shot = decodePng(await browser.screenshot());
    if (handleTop(shot) > 300) break;
  }
  return { handle: handleTop(shot), readout: await readout() };
}

// Holds the phone still at its rest angle, then leans it forward; what moved.
async function leanForward(label) {
  await hold(0, 1);  // the angle it is held at when driving starts is the rest
  const still = decodePng(await browser.screenshot());
  await hold(30, 2.5);
  await sleep(1);
  const png = await browser.screenshot();
  writeFileSync(join(tmpdir(), `trackside-browser-tilt-${label}.png`), png);
  return { still: handleTop(still), handle: handleTop(decodePng(png)),
           readout: await readout() };
}

const server = await serve(site);
const address = `http://127.0.0.1:${server.address().port}/?scene=gameplay`;
const browser = await Browser.open(address, { width: 844, height: 390, pixelRatio: 1 });
try {
  await browser.waitForLog("Browser: first frame shown", 30);
  const rest = await standing();
  check(rest.handle > 300, `the lever stands at stop (handle at ${rest.handle})`);
  const leaned = await leanForward("on");
  check(Math.abs(leaned.still - rest.handle) <= 2,
        `held still at its rest angle, the lever does not creep (${rest.handle} -> ${leaned.still})`);
  check(leaned.handle > 0 && leaned.handle < rest.handle - 60,
        `leaning the phone forward moves the lever up (${rest.handle} -> ${leaned.handle})`);
  check(digitsChanged(leaned.readout, rest.readout), "and the commanded speed with it (the readout)");

  // "tiltsens" 0, as a store of an earlier version could hold it: the page's journal of writes
  // puts it in the store at the next start. Written from another page of the site once the game
  // has gone, since the game writes its own journal as it leaves (the hints it has shown).
  await browser.navigate(address.replace("/?scene=gameplay", "/manifest.webmanifest"));
  const journal = { journal: "trackside-store", version: 1, changes: [[1000000, "tiltsens", "float", 0]] };
  await browser.evaluate(`localStorage.setItem("trackside-store-journal", ${JSON.stringify(JSON.stringify(journal))})`);
  await browser.navigate(address);
  await browser.waitForLog("came back from the page's journal", 30);
  const off = await standing();
  const offLeaned = await leanForward("off");
  check(Math.abs(offLeaned.handle - off.handle) <= 2,
        `with "tiltsens" 0 the lean leaves the lever (${off.handle} -> ${offLeaned.handle})`);
  check(!digitsChanged(offLeaned.readout, off.readout), "and the commanded speed stays 0");
} catch (error) {
  check(false, error.message);
  console.log(browser.console.slice(-20).join("\n"));
} finally {
  await browser.close();
  server.close();
}
exitWithChecks();
