// A small static server for the browser build: hands out one folder on 127.0.0.1 only, with the
// types a browser wants for WebAssembly, compressed where the browser takes it (brotli and gzip
// from the copies the build wrote beside each file, gzip made once per file otherwise), and with
// validators, so that a browser that holds a file already gets a 304 instead of the file again.
// Usage: node tools/web_server.mjs FOLDER [PORT]; prints the address.
import { createServer } from "node:http";
import { readFileSync, realpathSync, statSync } from "node:fs";
import { extname, join, normalize, sep } from "node:path";
import { gzipSync } from "node:zlib";

const kTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
  ".webmanifest": "application/manifest+json",
};

// The request's path inside the site, or null when its %-escapes do not decode or it names
// something no file can be called.
function decodedPath(url) {
  let path;
  try {
    path = decodeURIComponent(new URL(url, "http://localhost").pathname);
  } catch {
    return null;
  }
  return path.includes("\0") ? null : path;
}

// The real path of the regular file `path` names inside `root` (itself a real path), or null
// when there is none: missing, a folder or a device, or a link that leads out of the site.
function siteFile(root, path) {
  const named = normalize(join(root, path === "/" ? "index.html" : path));
  if (!named.startsWith(root + sep) || !kTypes[extname(named)]) return null;
  try {
    const real = realpathSync(named);
    if (!real.startsWith(root + sep)) return null;
    const stat = statSync(real);
    return stat.isFile() ? { real, stat } : null;
  } catch {
    return null;
  }
}

// A copy of `file` compressed by the build (FILE.br, FILE.gz), when it is no older than the file.
function readPrecompressed(file, stat, suffix) {
  try {
    const copy = statSync(file + suffix);
    return copy.isFile() && copy.mtimeMs >= stat.mtimeMs ? readFileSync(file + suffix) : null;
  } catch {
    return null;
  }
}

const plain = (response, status, text, headers = {}) =>
  response.writeHead(status, { "Content-Type": "text/plain; charset=utf-8", ...headers }).end(text);

export function serve(folder, port = 0) {
  const root = realpathSync(folder);
  const gzipped = new Map();
  const answer = (request, response) => {
    if (request.method !== "GET" && request.method !== "HEAD") {
      plain(response, 405, "method not allowed", { Allow: "GET, HEAD" });
      return;
    }
    const path = decodedPath(request.url);
    if (path === null) {
      plain(response, 400, "bad address");
      return;
    }
    const found = siteFile(root, path);
    if (!found) {
      plain(response, 404, "not found");
      return;
    }
    const { real, stat } = found;
    const tag = `"${stat.size.toString(16)}-${Math.floor(stat.mtimeMs).toString(16)}"`;
    const headers = {
      "Content-Type": kTypes[extname(real)],
      // Asked again each time, and answered with a 304 while the file is the same.
      "Cache-Control": "no-cache",
      ETag: tag,
      "Last-Modified": stat.mtime.toUTCString(),
      Vary: "Accept-Encoding",
    };
    const known = request.headers["if-none-match"];
    if (known && known.split(/\s*,\s*/).includes(tag)) {
      response.writeHead(304, headers).end();
      return;
    }
    // Read at once: a file removed or replaced since its stat (a rebuild while serving) is a
    // 404 or the new file, never a crash.
    let body;
    try {
      body = readFileSync(real);
    } catch {
      plain(response, 404, "not found");
      return;
    }
    const accepts = request.headers["accept-encoding"] || "";
    const brotli = /\bbr\b/.test(accepts) && readPrecompressed(real, stat, ".br");
    if (brotli) {
      body = brotli;
      headers["Content-Encoding"] = "br";
    } else if (/\bgzip\b/.test(accepts)) {
      const key = `${real}:${stat.mtimeMs}:${stat.size}`;
      if (!gzipped.has(key)) {
        gzipped.set(key, readPrecompressed(real, stat, ".gz") || gzipSync(body, { level: 9 }));
      }
      body = gzipped.get(key);
      headers["Content-Encoding"] = "gzip";
    }
    headers["Content-Length"] = body.length;
    response.writeHead(200, headers);
    response.end(request.method === "HEAD" ? undefined : body);
  };
  const server = createServer((request, response) => {
    try {
      answer(request, response);
    } catch (error) {
      // Whatever one request meets, the server stays up for the next.
      console.error(`web server: ${request.method} ${request.url}: ${error.message}`);
      if (!response.headersSent) plain(response, 500, "server error");
      else response.destroy();
    }
  });
  return new Promise((done) => server.listen(port, "127.0.0.1", () => done(server)));
}

if (import.meta.url === `file://${process.argv[1]}`) {
  const [folder, port] = process.argv.slice(2);
  if (!folder) {
    console.error("usage: node tools/web_server.mjs FOLDER [PORT]");
    process.exit(2);
  }
  const server = await serve(folder, Number(port || 8080));
  console.log(`Trackside in the browser: http://127.0.0.1:${server.address().port}/`);
}
