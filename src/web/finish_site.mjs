// The last step of the browser build, run on the site folder after each build: draws the home
// screen icons, writes the service worker with the hash of this build's files (so a browser that
// kept an older build fetches the new one), and writes a brotli and a gzip copy beside each file,
// which the server hands out to browsers that take them. Usage:
// node finish_site.mjs SITE WORKER_TEMPLATE.
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
import { existsSync, readFileSync, statSync, writeFileSync } from "node:fs";
import { join } from "node:path";
import { fileURLToPath } from "node:url";
import { brotliCompressSync, constants, deflateSync, gzipSync } from "node:zlib";

const [site, template] = process.argv.slice(2);
const kPlayed = ["index.html", "trackside_web.js", "trackside_web.wasm", "trackside_web.data",
                 "manifest.webmanifest", "icon-192.png", "icon-512.png"];

// PNG ----------------------------------------------------------------------------------------

const crcTable = Array.from({ length: 256 }, (_, n) => {
  let c = n;
  for (let k = 0; k < 8; ++k) c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
  return c >>> 0;
});
function crc32(bytes) {
  let c = 0xffffffff;
  for (const b of bytes) c = crcTable[(c ^ b) & 0xff] ^ (c >>> 8);
  return (c ^ 0xffffffff) >>> 0;
}
function chunk(type, data) {
  const head = Buffer.alloc(8);
  head.writeUInt32BE(data.length, 0);
  head.write(type, 4, "latin1");
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(crc32(Buffer.concat([head.subarray(4), data])), 0);
  return Buffer.concat([head, data, crc]);
}
// An RGBA picture of `size` x `size` as a PNG file.
function png(size, rgba) {
  const header = Buffer.alloc(13);
  header.writeUInt32BE(size, 0);
  header.writeUInt32BE(size, 4);
  header.set([8, 6, 0, 0, 0], 8);
  const rows = Buffer.alloc(size * (size * 4 + 1));
  for (let y = 0; y < size; ++y) rgba.copy(rows, y * (size * 4 + 1) + 1, y * size * 4, (y + 1) * size * 4);
  return Buffer.concat([Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]), chunk("IHDR", header),
                        chunk("IDAT", deflateSync(rows, { level: 9 })), chunk("IEND", Buffer.alloc(0))]);
}

// The icon: the front of a train on the game's blue, in the HUD's colours. Shapes in units of
// the icon's side, y down; the last shape that covers a point gives its colour.
const inRoundedBox = (x, y, [left, top, right, bottom], r) => {
  const dx = Math.max(left + r - x, 0, x - (right - r));
  const dy = Math.max(top + r - y, 0, y - (bottom - r));
  return x >= left && x <= right && y >= top && y <= bottom && dx * dx + dy * dy <= r * r;
};
const inCircle = (x, y, cx, cy, r) => (x - cx) ** 2 + (y - cy) ** 2 <= r * r;
const kShapes = [
  [[51, 128, 230], (x, y) => inRoundedBox(x, y, [0, 0, 1, 1], 0.2)],
  [[33, 34, 38], (x, y) => inRoundedBox(x, y, [0.14, 0.83, 0.86, 0.88], 0.02)],
  [[33, 34, 38], (x, y) => inRoundedBox(x, y, [0.33, 0.74, 0.41, 0.85], 0.01) ||
                           inRoundedBox(x, y, [0.59, 0.74, 0.67, 0.85], 0.01)],
  [[242, 242, 242], (x, y) => inRoundedBox(x, y, [0.25, 0.14, 0.75, 0.78], 0.1)],
  [[33, 34, 38], (x, y) => inRoundedBox(x, y, [0.31, 0.22, 0.69, 0.45], 0.05)],
  [[204, 38, 26], (x, y) => y >= 0.52 && y <= 0.57 && inRoundedBox(x, y, [0.25, 0.14, 0.75, 0.78], 0.1)],
  [[255, 216, 74], (x, y) => inCircle(x, y, 0.36, 0.66, 0.045) || inCircle(x, y, 0.64, 0.66, 0.045)],
];
function drawIcon(size) {
  const samples = 4;  // per axis, for smooth edges
  const rgba = Buffer.alloc(size * size * 4);
  for (let py = 0; py < size; ++py) {
    for (let px = 0; px < size; ++px) {
      const sum = [0, 0, 0, 0];
      for (let sy = 0; sy < samples; ++sy) {
        for (let sx = 0; sx < samples; ++sx) {
          const x = (px + (sx + 0.5) / samples) / size, y = (py + (sy + 0.5) / samples) / size;
          let colour = null;
          for (const [c, covers] of kShapes) if (covers(x, y)) colour = c;
          if (!colour) continue;
          for (let k = 0; k < 3; ++k) sum[k] += colour[k];
          sum[3] += 255;
        }
      }
      const n = samples * samples, covered = sum[3] / 255;
      const at = (py * size + px) * 4;
      for (let k = 0; k < 3; ++k) rgba[at + k] = covered ? Math.round(sum[k] / covered) : 0;
      rgba[at + 3] = Math.round(sum[3] / n);
    }
  }
  return png(size, rgba);
}

// Drawn again only when this script, which holds the drawing, is newer than them.
const drawnBy = statSync(fileURLToPath(import.meta.url)).mtimeMs;
for (const size of [192, 512]) {
  const file = join(site, `icon-${size}.png`);
  if (!existsSync(file) || statSync(file).mtimeMs < drawnBy) writeFileSync(file, drawIcon(size));
}

// The worker and the compressed copies ---------------------------------------------------------

// Gzip for browsers that take no brotli: zopfli's (pigz -11) where pigz is installed, some 8%
// smaller than zlib's best and read by every gzip reader, else zlib's best.
function gzipped(file, bytes) {
  try {
    return execFileSync("pigz", ["-11", "-n", "-c", file], { maxBuffer: 1 << 30, stdio: ["ignore", "pipe", "ignore"] });
  } catch {
    return gzipSync(bytes, { level: 9 });
  }
}
const kCopies = [
  [".br", (file, bytes) => brotliCompressSync(bytes, {
    params: { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_LGWIN]: 24,
              [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length },
  })],
  [".gz", gzipped],
];

const build = createHash("sha256");
for (const name of kPlayed) build.update(name).update(readFileSync(join(site, name)));
const hash = build.digest("hex").slice(0, 16);
const worker = readFileSync(template, "utf8")
                   .replace("@BUILD@", hash)
                   .replace("@FILES@", JSON.stringify(["./", ...kPlayed]));
const workerFile = join(site, "service_worker.js");
if (!existsSync(workerFile) || readFileSync(workerFile, "utf8") !== worker) writeFileSync(workerFile, worker);

for (const name of [...kPlayed, "service_worker.js"]) {
  const file = join(site, name);
  for (const [suffix, compress] of kCopies) {
    const copy = file + suffix;
    if (existsSync(copy) && statSync(copy).mtimeMs >= statSync(file).mtimeMs) continue;
    writeFileSync(copy, compress(file, readFileSync(file)));
  }
}
console.log(`site ${site}: build ${hash}`);
