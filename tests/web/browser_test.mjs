// The game in headless Chromium at a phone's size (844 x 390 CSS pixels, touch): the splash
// shows its title, a tap reaches the main menu, after a reload the store the first visit wrote
// is read back from the browser's storage, a write is there after a reload even when no copy of
// the store reached the browser's storage (the page's journal), the phone held upright waits, in
// the driving scene a dragged lever moves the train, the whole HUD shows over the world, and the
// train driven by touch to the first station opens its doors to a tap. Usage: node
// tests/web/browser_test.mjs SITE_FOLDER. Exits 77 when no Chromium is
// installed.
import { writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { Browser } from "./Browser.mjs";
import { check, exitUnlessChromium, exitWithChecks, sleep } from "./Checks.mjs";
import { decodePng, differingShare, shareOfColour, shareWhere } from "./Png.mjs";
import { serve } from "../../tools/web_server.mjs";

const site = process.argv[2];
exitUnlessChromium();

// Closes the level's notice and works the speed lever with `work`: true once the speedometer
// shows the train moving. The notice shows after the scene's loads, so both are tried again.
async function leverMovesTheTrain(work) {
  const speedometer = { x: 157, y: 285, width: 108, height: 93 };
  for (let attempt = 0; attempt < 5; ++attempt) {
    await sleep(2);
    await browser.tap(422, 253);  // the notice's "OK"
    await sleep(1);
    const standing = await browser.screenshot(speedometer);
    await work();
    await sleep(3);
    if (!standing.equals(await browser.screenshot(speedometer))) return true;
  }
  return false;
}

// The driving HUD's controls at a phone's 844 x 390, each a box in CSS pixels that the control's
// own colour fills for the most part, whatever the scene behind it shows.
const hud = {
  "speed lever": { box: { x: 770, y: 165, width: 12, height: 170 }, colour: [33, 34, 38] },
  "lever handle": { box: { x: 758, y: 346, width: 36, height: 10 }, colour: [242, 242, 242] },
  brake: { box: { x: 662, y: 325, width: 60, height: 36 }, colour: [204, 38, 26] },
  speedometer: { box: { x: 160, y: 288, width: 100, height: 86 }, colour: [39, 41, 40] },
  "camera button": { box: { x: 642, y: 62, width: 32, height: 32 }, colour: [51, 128, 230] },
};
const doorButton = { box: { x: 366, y: 313, width: 112, height: 36 }, colour: [51, 128, 230] };
const shows = (image, control) => shareOfColour(image, control.box, control.colour) > 0.5;
// The HUD's controls that `image` does not show.
const missingControls = (image) => Object.keys(hud).filter((name) => !shows(image, hud[name]));

// Does `act` once a second until the page logs `text`; throws after `seconds`.
async function untilLog(text, seconds, act) {
  for (let waited = 0; waited < seconds; ++waited) {
    await act();
    try {
      return await browser.waitForLog(text, 1);
    } catch {
      // not yet
    }
  }
  throw new Error(`no "${text}" in the page's log within ${seconds} s`);
}
const server = await serve(site);
const address = `http://127.0.0.1:${server.address().port}/`;
const browser = await Browser.open(address, { width: 844, height: 390, pixelRatio: 1 });

try {
  await browser.waitForLog("Journey: splash screen", 20);
  const firstFrame = await browser.waitForLog("Browser: first frame shown", 20);
  console.log(firstFrame);
  const canvas = await browser.evaluate(
      "[document.getElementById('canvas').width, document.getElementById('canvas').height]");
  check(canvas[0] === 844 && canvas[1] === 390, `the canvas fills the page (${canvas})`);
  const shot = await browser.screenshot();
  writeFileSync(join(tmpdir(), "trackside-browser-splash.png"), shot);
  check(shot.length > 5000, "the splash draws something (a screenshot of more than a blank)");

  // Held upright, the phone is asked to turn and the game waits; turned back, it goes on.
  const turnShown = "getComputedStyle(document.getElementById('turn')).display !== 'none'";
  await browser.turn(390, 844);
  await browser.waitForLog("Browser: the phone is upright", 5);
  check(await browser.evaluate(turnShown), "upright, the page asks to turn the phone");
  await browser.turn(844, 390);
  await browser.waitForLog("Browser: the phone is sideways again", 5);
  check(!(await browser.evaluate(turnShown)), "sideways again, the game shows");
  // Hidden (its window minimised), the page pauses the game; shown again, the game goes on.
  await browser.setWindowState("minimized");
  await browser.waitForLog("Browser: the page is hidden; the game pauses", 5);
  check(await browser.evaluate("document.hidden"), "minimised, the page is hidden and the game pauses");
  await browser.setWindowState("normal");
  await browser.waitForLog("Browser: the page shows again", 5);
  check(!(await browser.evaluate("document.hidden")), "shown again, the game goes on");

  // The tap control shows once loading is over, in game time, which a loaded machine makes
  // slower than the clock's; taps before it do nothing, so the finger tries again each second.
  await sleep(8);
  writeFileSync(join(tmpdir(), "trackside-browser-tap.png"), await browser.screenshot());
  check(await browser.evaluate("Module.tsAudio === undefined"), "no sound before the first touch");
  const menu = await untilLog("Journey: main menu", 30, () => browser.tap(422, 320));
  check(menu.includes("main menu"), "a tap on \"TAP TO CONTINUE\" reaches the main menu");
  await sleep(3);  // the menu's panel shows after the title card
  const menuPng = await browser.screenshot();
  writeFileSync(join(tmpdir(), "trackside-browser-menu.png"), menuPng);
  const menuShot = decodePng(menuPng);
  check(browser.console.some((l) => l.includes("Audio: playing through Web Audio")),
        "the first touch starts the sound");
  await sleep(0.5);
  const audio = await browser.evaluate("[Module.tsAudio.state, Module.tsAudioNext]");
  check(audio[0] === "running" && audio[1] > 0, `sound is queued to Web Audio (${audio})`);
  // F1 shows the keys' help over the game and hides it again; F11 is the browser's fullscreen.
  const plain = decodePng(await browser.screenshot());
  await browser.holdKey("F1", 0.2);
  await sleep(0.5);
  const help = decodePng(await browser.screenshot());
  await browser.holdKey("F1", 0.2);
  await sleep(0.5);
  const helpGone = decodePng(await browser.screenshot());
  check(differingShare(plain, help) > 0.2 && differingShare(plain, helpGone) < 0.05,
        "F1 shows the keys' help and hides it again");
  // The first tap took the whole screen, as a phone's player wants it; F11 leaves it and asks
  // for it again.
  const tookIt = await browser.waitForLog("Browser: the first tap took the full screen", 5)
                     .catch((e) => e.message);
  check(await browser.evaluate("document.fullscreenElement !== null"),
        `the first tap asks the browser for full screen (${tookIt})`);
  await browser.holdKey("F11", 0.2);
  const left = await browser.waitForLog("Browser: fullscreen off", 5).catch((e) => e.message);
  check(await browser.evaluate("document.fullscreenElement === null"), `F11 leaves it (${left})`);
  await browser.holdKey("F11", 0.2);
  const full = await browser.waitForLog("Browser: fullscreen on", 5).catch((e) => e.message);
  check(full === "Browser: fullscreen on" && await browser.evaluate("document.fullscreenElement !== null"),
        `F11 asks the browser for fullscreen (${full})`);
  await browser.evaluateAsync("document.exitFullscreen()");
  check(await browser.evaluate("Module.tsStorageRefused === false"),
        "the browser's storage took the store's folder");

  // The store's files as the page sees them: does any of them hold the key?
  const storeHolds = (key) => browser.evaluate(`(() => {
    const names = FS.readdir("/store").filter((n) => n.startsWith("prefs.db"));
    const text = names.map((n) => new TextDecoder("latin1").decode(FS.readFile("/store/" + n)));
    return text.join("").includes(${JSON.stringify(key)});
  })()`);
  check(await storeHolds("RewardVideo"), "the main menu wrote its settings to the store");
  await sleep(2);  // the store's folder is written back once a second
  await browser.reload();
  await browser.waitForLog("Journey: splash screen", 20);
  check(await storeHolds("RewardVideo"),
        "after a reload the store still holds what the first visit wrote");

  // Every write is durable when it returns: one the browser's storage never got (each copy of
  // the store's folder held back from it) is there after a reload all the same.
  const musicButton = { x: 10, y: 59, width: 45, height: 45 };
  const musicPicture = async () => decodePng(await browser.screenshot(musicButton));
  const toMainMenu = async () => {
    await untilLog("Journey: main menu", 30, () => browser.tap(422, 320));
    await sleep(3);  // past the title card
  };
  await toMainMenu();
  const musicOn = await musicPicture();
  for (let waited = 0; waited < 10 && await browser.evaluate("saving"); ++waited) await sleep(0.5);
  await browser.evaluate("FS.syncfs = () => {}");  // a copy that never lands
  await browser.tap(33, 81);  // the music button: off, and stored
  await sleep(0.5);
  const musicOff = await musicPicture();
  // The off picture is the on one with a slash across it.
  check(differingShare(musicOn, musicOff) > 0.025, "a tap on the music button turns the music off");
  await browser.reload();
  await browser.waitForLog("Journey: splash screen", 20);  // input sent mid-navigation is lost
  await toMainMenu();
  check(browser.console.some((l) => l.includes("came back from the page's journal")),
        "the write the browser's storage never got comes back from the page's journal");
  const musicAfter = await musicPicture();
  check(differingShare(musicAfter, musicOff) < 0.01,
        "after a reload at once the music is still off");

  // A journal that is not ours, or damaged, is set aside unread and never applied; the game plays.
  const notOurs = "alert('not a journal')";
  await browser.evaluate(`localStorage.setItem("trackside-store-journal", ${JSON.stringify(notOurs)})`);
  await browser.reload();
  await browser.waitForLog("Store: the page's journal of writes is not JSON; set aside", 20);
  check(await browser.evaluate(`localStorage.getItem("trackside-store-journal.damaged")`) === notOurs,
        "a journal that is not ours is set aside as it was");
  await toMainMenu();

  // Storage that fills up later: the game plays on and says so once, however many writes fail.
  await browser.evaluate(
      "FS.syncfs = (populate, done) => done(new Error('QuotaExceededError'))");
  await browser.tap(33, 81);  // music on again: a write, whose copy fails each second from now
  await sleep(3.5);
  const told = browser.console.filter((l) => l.includes("storage refused the store")).length;
  check(told === 1, `a full storage is told once (${told} times in 3 s of failing writes)`);

  // The driving scene: the level's notice closed by a tap, the speed lever dragged forward by one
  // finger; the speedometer shows the train moving.
  await browser.navigate(address + "?scene=gameplay");
  await browser.waitForLog("Browser: first frame shown", 30);
  check(await leverMovesTheTrain(() => browser.drag([{ x: 776, y: 350 }], [{ x: 776, y: 160 }])),
        "the lever dragged by touch moves the train (the speedometer)");
  writeFileSync(join(tmpdir(), "trackside-browser-driving.png"), await browser.screenshot());
  // Two fingers: one rests on the brake while the other pulls the lever back; the lever's handle
  // (at the top of its travel, under the grip line) follows the second finger.
  const leverReadout = { x: 762, y: 158, width: 28, height: 14 };
  const before = await browser.screenshot(leverReadout);
  await browser.drag([{ x: 692, y: 342 }, { x: 776, y: 165 }],
                     [{ x: 692, y: 342 }, { x: 776, y: 350 }]);
  await sleep(1);
  check(!before.equals(await browser.screenshot(leverReadout)),
        "a second finger moves the lever while the first rests on the brake");
  // A level driven by touch to its first station, where a tap opens the doors. The whole HUD
  // shows once the level's notice is closed; none of its controls is on the main menu, so a check
  // that cannot tell a drawn control from the scene behind it fails there.
  await browser.navigate(address + "?scene=gameplay");
  await browser.waitForLog("Browser: first frame shown", 30);
  // The notice's "OK".
  const driving = await browser.tapUntil(422, 253, (shot) => missingControls(shot).length === 0);
  writeFileSync(join(tmpdir(), "trackside-browser-hud.png"), await browser.screenshot());
  check(driving !== null, "the driving HUD shows its speed lever, brake, speedometer and camera " +
        "button");
  check(missingControls(menuShot).length === Object.keys(hud).length && !shows(menuShot, doorButton),
        `the main menu shows none of them (${missingControls(menuShot).length} missing there)`);
  check(driving !== null && !shows(driving, doorButton), "no door button while driving");
  // The world behind the HUD: the first train (red) fills a good part of the view's middle; with
  // the shapes refused by WebGL2 only sky and ground would show.
  const trainRed = ([r, g, b]) => r > 90 && g < 70 && b < 70;
  const middle = { x: 200, y: 100, width: 400, height: 180 };
  check(driving !== null && shareWhere(driving, middle, trainRed) > 0.03,
        "the world draws behind the HUD (the train)");
  await browser.drag([{ x: 776, y: 350 }], [{ x: 776, y: 160 }]);
  let atStation = null;
  for (let waited = 0; waited < 150 && !atStation; waited += 2) {
    await sleep(2);
    const shot = decodePng(await browser.screenshot());
    if (shows(shot, doorButton)) atStation = shot;
  }
  writeFileSync(join(tmpdir(), "trackside-browser-station.png"), await browser.screenshot());
  check(atStation !== null, "driven by touch, the train halts at the station and offers the doors");
  const seated = () => browser.console.filter((l) => l === "Sitting").length;
  check(seated() === 0, "nobody boards before the doors open");
  await browser.tap(422, 331);  // "OPEN DOORS"
  let boarded = false;
  for (let waited = 0; waited < 30 && !boarded; ++waited) {
    await sleep(1);
    boarded = seated() > 0;
  }
  check(boarded, "a tap on \"OPEN DOORS\" opens them and the passengers board");
  check(!shows(decodePng(await browser.screenshot()), doorButton), "the door button goes once tapped");

  // The same with the keyboard of a desktop browser.
  await browser.navigate(address + "?scene=gameplay");
  await browser.waitForLog("Browser: first frame shown", 30);
  check(await leverMovesTheTrain(() => browser.holdKey("ArrowUp", 2)),
        "the Up key held moves the train (the speedometer)");
} catch (error) {
  check(false, error.message);
  console.log(browser.console.slice(-20).join("\n"));
} finally {
  await browser.close();
}

// A browser without WebGL2 gets a sentence saying so, not a blank canvas.
const bare = await Browser.open(address, { flags: ["--disable-webgl2"] });
try {
  await sleep(2);
  const problem = await bare.evaluate("document.getElementById('problem').textContent");
  check(problem.includes("needs WebGL2"), `without WebGL2 the page says so ("${problem}")`);
} catch (error) {
  check(false, error.message);
} finally {
  await bare.close();
  server.close();
}
exitWithChecks();
