// The browser build's web server against hostile and unlucky requests, started as `./play --web`
// starts it, on a free loopback port: addresses whose %-escapes do not decode, methods that are
// not reads, links out of the site, folders and vanished files, files removed while they are
// being served, and the validators that spare a browser a second download. Usage: node
// tests/web/web_server_test.mjs.
import { spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, symlinkSync, utimesSync, writeFileSync } from "node:fs";
import { request } from "node:http";
import { tmpdir } from "node:os";
import { dirname, join } from "node:path";
import { fileURLToPath } from "node:url";
import { brotliCompressSync, gunzipSync, gzipSync } from "node:zlib";

const serverScript = join(dirname(fileURLToPath(import.meta.url)), "../../tools/web_server.mjs");
let failed = false;
function check(holds, what) {
  console.log(`${holds ? "ok" : "FAILED"}: ${what}`);
  if (!holds) failed = true;
}

// A site folder beside a folder outside it that holds a secret.
const top = mkdtempSync(join(tmpdir(), "trackside-server-"));
const site = join(top, "site");
const outside = join(top, "outside");
mkdirSync(site);
mkdirSync(outside);
writeFileSync(join(site, "index.html"), "<!doctype html><title>Trackside</title>");
writeFileSync(join(site, "game.js"), "console.log('the game');\n".repeat(200));
writeFileSync(join(outside, "secret.js"), "the secret");
symlinkSync("/etc/passwd", join(site, "leak.js"));
symlinkSync(join(outside, "secret.js"), join(site, "secret.js"));
symlinkSync(outside, join(site, "out"));
symlinkSync(join(site, "game.js"), join(site, "alias.js"));  // a link that stays inside
mkdirSync(join(site, "folder.js"));

// The server as its command line starts it, on a port the system picks.
const server = spawn(process.execPath, [serverScript, site, "0"], { stdio: ["ignore", "pipe", "pipe"] });
let serverLog = "";
server.stderr.on("data", (chunk) => { serverLog += chunk; });
let exited = null;
const serverExit = new Promise((done) => server.on("exit", (code, signal) => {
  exited = signal || code;
  done();
}));
const port = await new Promise((resolve, reject) => {
  let text = "";
  server.stdout.on("data", (chunk) => {
    text += chunk;
    const found = text.match(/127\.0\.0\.1:(\d+)/);
    if (found) resolve(Number(found[1]));
  });
  server.on("exit", () => reject(new Error(`the server did not start: ${serverLog}`)));
});

// One request with its path sent exactly as written: { status, headers, body }.
function ask(path, { method = "GET", headers = {} } = {}) {
  return new Promise((resolve, reject) => {
    const r = request({ host: "127.0.0.1", port, path, method, headers, agent: false }, (answer) => {
      const chunks = [];
      answer.on("data", (c) => chunks.push(c));
      answer.on("end", () => resolve({ status: answer.statusCode, headers: answer.headers,
                                       body: Buffer.concat(chunks) }));
    });
    r.on("error", reject);
    r.end();
  });
}
const alive = async () => (await ask("/").catch(() => ({ status: 0 }))).status === 200;

try {
  check(await alive(), "the site's page is served");

  // Each request answered with its status, and the server still up after it.
  const cases = [
    ["/%", "GET", 400], ["/%zz", "GET", 400], ["/a%E0.js", "GET", 400], ["/%00.js", "GET", 400],
    ["/leak.js", "GET", 404], ["/secret.js", "GET", 404], ["/out/secret.js", "GET", 404],
    ["/%2e%2e/outside/secret.js", "GET", 404], ["/folder.js", "GET", 404],
    ["/missing.js", "GET", 404], ["/alias.js", "GET", 200], ["/game.js", "HEAD", 200],
    ["/game.js", "POST", 405], ["/game.js", "DELETE", 405], ["/game.js", "OPTIONS", 405],
    ["/game.js", "PUT", 405],
  ];
  for (const [path, method, status] of cases) {
    const answer = await ask(path, { method }).catch((e) => ({ status: e.code }));
    const leaked = answer.body && /root:|the secret/.test(answer.body.toString());
    check(answer.status === status && !leaked && await alive(),
          `${method} ${path}: ${status} (${answer.status}), and the server answers after it`);
    if (status === 405) check(answer.headers.allow === "GET, HEAD", `405 says "Allow: GET, HEAD"`);
    if (method === "HEAD") check(answer.body.length === 0, "HEAD: headers without the file");
  }

  // A browser that holds the file gets a 304 while it is the same, the file once it changed.
  const first = await ask("/game.js");
  const tag = first.headers.etag;
  check(tag !== undefined && first.headers["last-modified"] !== undefined,
        `a file comes with its validators (ETag ${tag})`);
  const again = await ask("/game.js", { headers: { "If-None-Match": tag } });
  check(again.status === 304 && again.body.length === 0, `asked again, a 304 (${again.status})`);
  writeFileSync(join(site, "game.js"), "console.log('a new build');\n");
  const changed = await ask("/game.js", { headers: { "If-None-Match": tag } });
  check(changed.status === 200 && changed.body.toString().includes("a new build"),
        "a changed file is sent again in full");

  // Compressed as the browser asks: gzip made by the server, brotli from the build's copy while
  // that copy is no older than the file.
  writeFileSync(join(site, "game.js"), "console.log('the game');\n".repeat(200));
  const gz = await ask("/game.js", { headers: { "Accept-Encoding": "gzip" } });
  check(gz.headers["content-encoding"] === "gzip" &&
        gunzipSync(gz.body).toString().startsWith("console.log('the game')"),
        `gzip on request (${gz.body.length} bytes)`);
  writeFileSync(join(site, "game.js.br"), brotliCompressSync("console.log('the brotli copy');"));
  const br = await ask("/game.js", { headers: { "Accept-Encoding": "gzip, br" } });
  check(br.headers["content-encoding"] === "br", "brotli from the build's copy");
  const old = new Date(Date.now() - 60000);
  utimesSync(join(site, "game.js.br"), old, old);
  const stale = await ask("/game.js", { headers: { "Accept-Encoding": "gzip, br" } });
  check(stale.headers["content-encoding"] === "gzip", "a copy older than its file is not used");
  // The build's gzip copy (zopfli's, smaller than the server's own) for a file served gzipped
  // for the first time.
  writeFileSync(join(site, "level.js"), "console.log('a level');\n".repeat(200));
  writeFileSync(join(site, "level.js.gz"), gzipSync("console.log('the gzip copy');"));
  const copied = await ask("/level.js", { headers: { "Accept-Encoding": "gzip" } });
  check(copied.headers["content-encoding"] === "gzip" &&
        gunzipSync(copied.body).toString() === "console.log('the gzip copy');",
        "gzip from the build's copy");

  // A file removed and written again over and over while it is being served gzipped, as a
  // rebuild does during `./play --web`: each request is answered 200 or 404, and the server
  // stays up.
  const churn = spawn(process.execPath, ["-e", `
    const fs = require("node:fs");
    const end = Date.now() + 4000;
    while (Date.now() < end) {
      fs.writeFileSync(${JSON.stringify(join(site, "churn.js"))}, "x".repeat(3000));
      try { fs.unlinkSync(${JSON.stringify(join(site, "churn.js"))}); } catch {}
    }`]);
  const churned = new Promise((done) => churn.on("exit", done));
  const statuses = new Set();
  for (let i = 0; i < 3000 && exited === null; ++i) {
    const answers = await Promise.all(Array.from({ length: 8 }, () =>
        ask("/churn.js", { headers: { "Accept-Encoding": "gzip" } }).catch((e) => ({ status: e.code }))));
    answers.forEach((a) => statuses.add(a.status));
  }
  await churned;
  check(exited === null && await alive(),
        `a file removed while served leaves the server up (exit ${exited})`);
  check([...statuses].every((s) => s === 200 || s === 404),
        `and each request is answered 200 or 404 (${[...statuses]})`);
} catch (error) {
  check(false, error.message);
} finally {
  if (exited === null) server.kill();
  await serverExit;
  if (serverLog) console.log(`server's errors:\n${serverLog}`);
  rmSync(top, { recursive: true, force: true });
}
process.exit(failed ? 1 : 0);
