// A small static server for the browser build: hands out one folder on 127.0.0.1 only, with the
// types a browser wants for WebAssembly, gzip-compressed where the browser takes it (each file
// compressed once). Usage: node tools/web_server.mjs FOLDER [PORT]; prints the address.
import { createServer } from "node:http";
import { readFileSync, statSync } from "node:fs";
import { extname, join, normalize, resolve, sep } from "node:path";
import { gzipSync } from "node:zlib";

const kTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".wasm": "application/wasm",
  ".data": "application/octet-stream",
  ".png": "image/png",
};

export function serve(folder, port = 0) {
  const root = resolve(folder);
  const compressed = new Map();
  const server = createServer((request, response) => {
    const path = decodeURIComponent(new URL(request.url, "http://localhost").pathname);
    const file = normalize(join(root, path === "/" ? "index.html" : path));
    // Only files inside the folder, whatever the request's dots and slashes say.
    if (!file.startsWith(root + sep) || !kTypes[extname(file)]) {
      response.writeHead(404).end("not found");
      return;
    }
    let body;
    try {
      if (!statSync(file).isFile()) throw new Error("not a file");
      body = readFileSync(file);
    } catch {
      response.writeHead(404).end("not found");
      return;
    }
    const headers = { "Content-Type": kTypes[extname(file)], "Cache-Control": "no-cache" };
    if (/\bgzip\b/.test(request.headers["accept-encoding"] || "")) {
      const key = `${file}:${statSync(file).mtimeMs}`;
      if (!compressed.has(key)) compressed.set(key, gzipSync(body));
      body = compressed.get(key);
      headers["Content-Encoding"] = "gzip";
    }
    headers["Content-Length"] = body.length;
    response.writeHead(200, headers).end(body);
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
