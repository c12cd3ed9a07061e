// F12 in the page in headless Chromium: the scene without the HUD downloads as a PNG named by date
// and time, and a toast names it. Usage: node tests/web/photo_test.mjs
// SITE_FOLDER. Exits 77 without Chromium.
import { mkdtempSync, readdirSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { Browser } from "./Browser.mjs";
import { check, exitUnlessChromium, exitWithChecks, sleep } from "./Checks.mjs";
import { decodePng, shareOfColour, shareWhere } from "./Png.mjs";
import { serve } from "../../tools/web_server.mjs";

const site = process.argv[2];
exitUnlessChromium();

// The brake's red, which the HUD draws and the photo must not hold.
const brake = { box: { x: 662, y: 325, width: 60, height: 36 }, colour: [204, 38, 26] };

const downloads = mkdtempSync(join(tmpdir(), "trackside-photos-"));
const server = await serve(site);
const browser = await Browser.open(`http://127.0.0.1:${server.address().port}/?scene=gameplay`);
try {
  await browser.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
  await browser.waitForLog("Browser: first frame shown", 30);
  // The level's notice's "OK".
  const hudShows = await browser.tapUntil(422, 253,
                                          (shot) => shareOfColour(shot, brake.box, brake.colour) > 0.5);
  check(hudShows !== null, "the driving HUD shows");
  await browser.holdKey("F12", 0.1);
  const toast = await browser.waitForLog("Toast: Photo saved: Trackside_", 5);
  const name = toast.replace("Toast: Photo saved: ", "");
  check(/^Trackside_\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d\.png$/.test(name), `named by date and time (${name})`);
  let saved = [];
  for (let waited = 0; waited < 20 && !saved.includes(name); ++waited) {
    await sleep(0.25);
    saved = readdirSync(downloads);
  }
  check(saved.includes(name), `the browser downloads it (${saved})`);
  if (saved.includes(name)) {
    const photo = decodePng(readFileSync(join(downloads, name)));
    check(photo.width === 844 && photo.height === 390, `of the whole canvas (${photo.width} x ${photo.height})`);
    check(shareOfColour(photo, brake.box, brake.colour) < 0.1, "without the HUD (no brake drawn)");
    // The first train, red, fills a good part of the view's middle: the scene itself is there.
    const trainRed = ([r, g, b]) => r > 90 && g < 70 && b < 70;
    check(shareWhere(photo, { x: 200, y: 100, width: 400, height: 180 }, trainRed) > 0.03,
          "of the scene (the train)");
  }
} catch (error) {
  check(false, error.message);
  console.log(browser.console.slice(-20).join("\n"));
} finally {
  await browser.close();
  server.close();
  rmSync(downloads, { recursive: true, force: true });
}
exitWithChecks();
