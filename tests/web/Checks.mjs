// What every page test in headless Chromium shares: it stands down (exit 77, skipped) where no
// Chromium is installed, waits in seconds, and reports each check as "ok" or "FAILED", ending
// with the exit code of them all.
import { execFileSync } from "node:child_process";

export function exitUnlessChromium() {
  try {
    execFileSync("sh", ["-c", `command -v ${process.env.CHROMIUM || "chromium"}`]);
  } catch {
    console.log("no Chromium");
    process.exit(77);
  }
}

export const sleep = (seconds) => new Promise((done) => setTimeout(done, seconds * 1000));

let failed = false;
export function check(holds, what) {
  console.log(`${holds ? "ok" : "FAILED"}: ${what}`);
  if (!holds) failed = true;
}

// Exits 1 if any check failed, 0 otherwise.
export function exitWithChecks() {
  process.exit(failed ? 1 : 0);
}
