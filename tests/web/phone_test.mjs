// The page as a phone keeps it, in headless Chromium at 844 x 390 by touch: installable (its
// manifest and icons), at most 1 MB to download gzipped, a second visit taken from the kept copy
// (under 5% of the first's bytes), the game started with the server gone; the game's time
// standing still while the phone is held upright and while another page has the focus, that page
// showing the progress but writing none of it; the screen kept on while driving; an address
// naming no scene opens the first one with a toast; every control, banner and advert card's
// control clear of a notch. Usage:
// node tests/web/phone_test.mjs SITE_FOLDER. Exits 77 when no Chromium is installed.
import { statSync } from "node:fs";
import { join } from "node:path";
import { Browser } from "./Browser.mjs";
import { check, exitUnlessChromium, exitWithChecks, sleep } from "./Checks.mjs";
import { decodePng, differingShare } from "./Png.mjs";
import { serve } from "../../tools/web_server.mjs";

const site = process.argv[2];
exitUnlessChromium();


// The server, with the bytes it has sent so far.
let server, sockets;
async function startServer(port = 0) {
  server = await serve(site, port);
  sockets = new Set();
  server.on("connection", (socket) => sockets.add(socket));
  return server.address().port;
}
const bytesSent = () => [...sockets].reduce((sum, socket) => sum + socket.bytesWritten, 0);
function stopServer() {
  server.close();
  for (const socket of sockets) socket.destroy();
}

// Resolves once `expression` is true in the page, or rejects after `seconds`.
async function until(page, expression, seconds, what) {
  for (let waited = 0; waited < seconds * 4; ++waited) {
    if (await page.evaluate(expression)) return;
    await sleep(0.25);
  }
  throw new Error(`not ${what} within ${seconds} s`);
}

const port = await startServer();
const address = `http://127.0.0.1:${port}/`;
const browser = await Browser.open(address + "?scene=gameplay", { width: 844, height: 390 });
const frozen = (a, b) => differingShare(decodePng(a), decodePng(b)) === 0;

try {
  // Installable: a manifest for full screen and landscape, with its two icons as PNGs.
  await browser.waitForLog("Browser: first frame shown", 60);
  const manifest = await browser.evaluateAsync(`fetch("manifest.webmanifest").then((r) => r.json())`);
  check(manifest.display === "fullscreen" && manifest.orientation === "landscape" &&
        manifest.name === "Trackside" && /^#[0-9a-f]{6}$/.test(manifest.theme_color),
        `the manifest asks for full screen, landscape and a theme colour (${manifest.display}, ` +
        `${manifest.orientation}, ${manifest.theme_color})`);
  for (const size of [192, 512]) {
    const icon = manifest.icons.find((i) => i.sizes === `${size}x${size}`);
    const width = icon && await browser.evaluateAsync(`fetch(${JSON.stringify(icon.src)})
        .then((r) => r.arrayBuffer()).then((b) => new DataView(b).getUint32(16))`);
    check(width === size, `the manifest's ${size} px icon is a PNG of that size (${width})`);
  }

  // Small: what a first visit fetches to play (the page, its script, the program and the data)
  // is at most 1 MB as the server hands it out gzipped, to a browser that takes no brotli.
  const played = ["index.html", "trackside_web.js", "trackside_web.wasm", "trackside_web.data"];
  const gzipped = played.map((name) => statSync(join(site, name + ".gz")).size);
  const total = gzipped.reduce((sum, size) => sum + size, 0);
  check(total <= 1000000, `the first visit's files come to ${total} bytes gzipped, at most ` +
        `1,000,000 (${played.map((name, k) => `${name} ${gzipped[k]}`).join(", ")})`);

  // Kept: once the service worker has the files, a second visit costs under 5% of the first.
  await until(browser, "navigator.serviceWorker.controller !== null", 60,
              "kept by the service worker");
  const firstVisit = bytesSent();
  await browser.reload();
  await browser.waitForLog("Browser: first frame shown", 60);
  await sleep(2);
  const secondVisit = bytesSent() - firstVisit;
  check(secondVisit < 0.05 * firstVisit,
        `the second visit transfers ${secondVisit} bytes, under 5% of the first's ${firstVisit}`);

  // Offline: with the server gone the game starts from the kept copy.
  stopServer();
  await browser.reload();
  const offline = await browser.waitForLog("Browser: first frame shown", 60).catch((e) => e.message);
  check(offline.startsWith("Browser: first frame shown"), `offline, the game starts (${offline})`);
  await startServer(port);

  // Driving: the level's notice closed and the lever pushed forward. The first tap takes the full
  // screen; the screen stays on while the train is driven.
  await sleep(2);
  await browser.tap(422, 253);  // the notice's "OK"
  const tookIt = await browser.waitForLog("Browser: the first tap took the full screen", 5)
                     .catch((e) => e.message);
  check(await browser.evaluate("document.fullscreenElement !== null"),
        `the first tap asks for the full screen (${tookIt})`);
  await browser.drag([{ x: 776, y: 350 }], [{ x: 776, y: 160 }]);
  const awake = await browser.waitForLog("Browser: the screen stays on while driving", 5)
                    .catch((e) => e.message);
  check(awake === "Browser: the screen stays on while driving",
        `a wake lock is held while driving (${awake})`);
  await sleep(2);

  // Upright for 10 s: the game is told it is paused and has lost the focus, and nothing moves
  // (the countdown, the train): the picture under the turn notice stays the same.
  const paused = (page) => page.console.filter((l) => l === "Browser: the game is paused").length;
  const goesOn = (page) => page.console.filter((l) => l === "Browser: the game goes on").length;
  await browser.turn(390, 844);
  await browser.waitForLog("Browser: the phone is upright", 5);
  await browser.waitForLog("Browser: the game is paused", 5);
  const released = await browser.waitForLog("Browser: the screen may sleep again", 5)
                       .catch((e) => e.message);
  check(released === "Browser: the screen may sleep again", `paused, the wake lock goes (${released})`);
  await browser.evaluate("document.getElementById('turn').style.display = 'none'");
  await sleep(0.5);
  const uprightFirst = await browser.screenshot();
  await sleep(10);
  const uprightLast = await browser.screenshot();
  check(frozen(uprightFirst, uprightLast),
        "upright for 10 s, the countdown and the train stand still " +
        `(${(differingShare(decodePng(uprightFirst), decodePng(uprightLast)) * 100).toFixed(1)}% ` +
        "of the picture changed)");
  await browser.evaluate("document.getElementById('turn').style.display = ''");
  await browser.turn(844, 390);
  await browser.waitForLog("Browser: the game goes on", 5).catch(() => null);
  check(goesOn(browser) === 1, "turned back, the game goes on");
  const sideways = await browser.screenshot();
  await sleep(3);
  check(!frozen(sideways, await browser.screenshot()), "and its time runs again");

  // Another window of the same browser takes the focus: this page pauses and stands still; that
  // one says the game is open elsewhere and writes nothing of the store, neither to the browser's
  // storage nor to the page's journal.
  const countWrites = `
    window.tsStoreWrites = 0;
    for (const name of ["put", "add", "delete", "clear"]) {
      const own = IDBObjectStore.prototype[name];
      IDBObjectStore.prototype[name] = function (...args) { ++window.tsStoreWrites; return own.apply(this, args); };
    }
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (key, value) {
      if (String(key).startsWith("trackside")) ++window.tsStoreWrites;
      return setItem.call(this, key, value);
    };`;
  const second = await browser.openPage(address + "?scene=MainMenu", { beforeLoad: countWrites });
  try {
    await browser.waitForLog("Browser: the page lost the focus; the game pauses", 10);
    check(paused(browser) === 2, "another tab in front, the game pauses");
    const behindFirst = await browser.screenshot();
    const elsewhere = await second.waitForLog("Browser: the game is open in another tab", 60)
                          .catch((e) => e.message);
    check(elsewhere.includes("open in another tab"), `the second tab says so (${elsewhere})`);
    await second.waitForLog("Journey: main menu", 30);
    check(second.console.some((l) => l.startsWith("Toast: The game is open in another tab")),
          "with a toast for the player");
    await sleep(4);  // the store's folder would be copied back within a second of a write
    const writes = await second.evaluate("window.tsStoreWrites");
    check(writes === 0, `the second tab writes nothing to the store (${writes} writes)`);
    check(frozen(behindFirst, await browser.screenshot()), "and the first stands still meanwhile");
  } finally {
    await browser.closePage(second);
  }
  await browser.send("Target.activateTarget",
                     { targetId: (await browser.send("Target.getTargetInfo")).targetInfo.targetId });
  // The page shows again and gets the focus back, in either order; the game goes on after both.
  await browser.waitForLog("Browser: the page has the focus again", 10).catch(() => null);
  for (let waited = 0; waited < 20 && goesOn(browser) < 2; ++waited) await sleep(0.5);
  check(goesOn(browser) === 2, "back in front, the game goes on");

  // The focus alone gone while the page still shows (another window in front on a desktop; a
  // headless browser moves no focus between its windows, so the page is told as the browser would
  // tell it): paused, and nothing moves.
  await browser.evaluate("window.dispatchEvent(new FocusEvent('blur'))");
  await browser.waitForLog("Browser: the game is paused", 5);
  check(paused(browser) === 3 && !(await browser.evaluate("document.hidden")),
        "without the focus, the game pauses while its page shows");
  await sleep(0.5);
  const unfocused = await browser.screenshot();
  await sleep(3);
  check(frozen(unfocused, await browser.screenshot()), "and stands still");
  await browser.evaluate("window.dispatchEvent(new FocusEvent('focus'))");
  for (let waited = 0; waited < 20 && goesOn(browser) < 3; ++waited) await sleep(0.25);
  check(goesOn(browser) === 3, "with the focus back, the game goes on");

  // An address naming no scene: the first scene, and a toast naming what was asked for.
  await browser.navigate(address + "?scene=NoSuchScene");
  const fallback = await browser.waitForLog("Journey: splash screen", 30).catch((e) => e.message);
  check(fallback === "Journey: splash screen", `an unknown scene opens the first one (${fallback})`);
  check(browser.console.includes('Toast: No scene named "NoSuchScene"'),
        "with a toast naming the unknown scene");

  // A page that is not a secure one has no Web Locks: the tabs then ask each other, and the
  // second still writes nothing.
  const noLocks = "Object.defineProperty(Navigator.prototype, 'locks', { get: () => undefined });";
  await browser.send("Page.addScriptToEvaluateOnNewDocument", { source: noLocks });
  await browser.navigate(address + "?scene=MainMenu");
  await browser.waitForLog("Journey: main menu", 30);
  const third = await browser.openPage(address + "?scene=MainMenu", { beforeLoad: noLocks + countWrites });
  try {
    const told = await third.waitForLog("Browser: the game is open in another tab", 30)
                     .catch((e) => e.message);
    await third.waitForLog("Journey: main menu", 30);
    await sleep(3);
    const writes = await third.evaluate("window.tsStoreWrites");
    check(told.includes("open in another tab") && writes === 0 &&
          !browser.console.some((l) => l.includes("open in another tab")),
          `without Web Locks the second tab learns it from the first and writes nothing (${writes})`);
  } finally {
    await browser.closePage(third);
  }

  // A notch of 47 px on the left, then on the right: in every screen no control, shown or in a
  // panel not open yet, lies inside it, and the world still draws under it. Nor does any banner,
  // at any of its places, nor a full-screen advert's close control, countdown or words.
  for (const notch of [{ left: 47 }, { right: 47 }]) {
    await browser.setSafeArea(notch);
    const clearOf = (c) => c.left >= (notch.left || 0) - 0.5 && c.right <= 844 - (notch.right || 0) + 0.5;
    for (const scene of ["MainMenu", "Trainselection", "Levelselection", "gameplay"]) {
      await browser.navigate(address + "?scene=" + scene);
      await browser.waitForLog("Browser: first frame shown", 60);
      await sleep(1);
      const controls = JSON.parse(await browser.evaluate("UTF8ToString(Module._ts_web_controls())"));
      const inside = controls.filter((c) => !clearOf(c));
      const canvas = await browser.evaluate("document.getElementById('canvas').width");
      check(controls.length > 5 && inside.length === 0 && canvas === 844,
            `${scene} with a notch on the ${Object.keys(notch)[0]}: none of its ` +
            `${controls.length} controls inside it (${inside.map((c) => c.name).join(", ")})`);
    }
    const adverts = JSON.parse(await browser.evaluate("UTF8ToString(Module._ts_web_adverts())"));
    const inside = adverts.filter((a) => !clearOf(a));
    check(adverts.length > 20 && inside.length === 0,
          `with a notch on the ${Object.keys(notch)[0]}: none of ${adverts.length} banner places ` +
          `and advert card parts inside it (${inside.map((a) => a.name).join(", ")})`);
  }
  await browser.setSafeArea({});
} catch (error) {
  check(false, error.message);
  console.log(browser.console.slice(-20).join("\n"));
} finally {
  await browser.close();
  stopServer();
}
exitWithChecks();
