// Reads the PNG screenshots headless Chromium takes (8-bit RGB or RGBA, not interlaced) into
// pixels, so a test can look at the colour of a region. Node's zlib does the inflating.
import { inflateSync } from "node:zlib";

const SIGNATURE = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);

function paeth(left, up, upLeft) {
  const p = left + up - upLeft;
  const pa = Math.abs(p - left), pb = Math.abs(p - up), pc = Math.abs(p - upLeft);
  if (pa <= pb && pa <= pc) return left;
  return pb <= pc ? up : upLeft;
}

// { width, height, at(x, y) -> [r, g, b] } of a PNG file's bytes.
export function decodePng(bytes) {
  if (!bytes.subarray(0, 8).equals(SIGNATURE)) throw new Error("not a PNG");
  let width = 0, height = 0, channels = 0;
  const data = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString("latin1", at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      const [depth, colour, , , interlace] = body.subarray(8, 13);
      channels = { 2: 3, 6: 4 }[colour];
      if (depth !== 8 || !channels || interlace !== 0) {
        throw new Error(`a PNG of a kind this reader does not know (depth ${depth}, colour ${colour})`);
      }
    } else if (type === "IDAT") {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const pixels = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let i = 0; i < stride; ++i) {
      const left = i >= channels ? pixels[y * stride + i - channels] : 0;
      const up = y > 0 ? pixels[(y - 1) * stride + i] : 0;
      const upLeft = y > 0 && i >= channels ? pixels[(y - 1) * stride + i - channels] : 0;
      const predicted = [0, left, up, (left + up) >> 1, paeth(left, up, upLeft)][filter];
      pixels[y * stride + i] = (line[i] + predicted) & 0xff;
    }
  }
  return {
    width,
    height,
    at(x, y) {
      const i = y * stride + x * channels;
      return [pixels[i], pixels[i + 1], pixels[i + 2]];
    },
  };
}

// The share of the pixels of `box` ({x, y, width, height}) for which `holds([r, g, b])`.
export function shareWhere(image, box, holds) {
  let matching = 0, all = 0;
  for (let y = box.y; y < box.y + box.height; ++y) {
    for (let x = box.x; x < box.x + box.width; ++x) {
      if (holds(image.at(x, y))) ++matching;
      ++all;
    }
  }
  return matching / all;
}

// The share of the pixels of `box` within `tolerance` of `colour` in each of red, green and blue.
export function shareOfColour(image, box, colour, tolerance = 12) {
  return shareWhere(image, box, (pixel) => pixel.every((c, k) => Math.abs(c - colour[k]) <= tolerance));
}

// The share of pixels at which two images of one size differ by more than `tolerance` in any of
// red, green and blue.
export function differingShare(a, b, tolerance = 30) {
  let differing = 0;
  for (let y = 0; y < a.height; ++y) {
    for (let x = 0; x < a.width; ++x) {
      const other = b.at(x, y);
      if (a.at(x, y).some((c, k) => Math.abs(c - other[k]) > tolerance)) ++differing;
    }
  }
  return differing / (a.width * a.height);
}
