// The WebSocket client side that Chromium's DevTools protocol needs, over Node's own http: text
// messages each way, pings answered. Node 18 (Debian's) has no WebSocket of its own, and the
// browser tests must run there too.
import { randomBytes } from "node:crypto";
import { request } from "node:http";

const kText = 0x1;
const kClose = 0x8;
const kPing = 0x9;
const kPong = 0xa;

export class DevToolsSocket {
  // Resolves with a socket connected to the ws:// `address`.
  static open(address) {
    const url = new URL(address);
    return new Promise((resolve, reject) => {
      const handshake = request({
        host: url.hostname, port: url.port, path: url.pathname + url.search,
        headers: { Connection: "Upgrade", Upgrade: "websocket", "Sec-WebSocket-Version": "13",
                   "Sec-WebSocket-Key": randomBytes(16).toString("base64") },
      });
      handshake.on("upgrade", (response, socket, head) => resolve(new DevToolsSocket(socket, head)));
      handshake.on("response", (response) =>
        reject(new Error(`no WebSocket at ${address} (HTTP ${response.statusCode})`)));
      handshake.on("error", reject);
      handshake.end();
    });
  }

  constructor(socket, head) {
    this.socket = socket;
    this.chunks = head.length ? [head] : [];
    this.buffered = head.length;
    this.needed = 2;  // bytes before the next frame can be read
    this.parts = [];
    this.onmessage = () => {};
    socket.setNoDelay(true);
    socket.on("data", (chunk) => {
      this.chunks.push(chunk);
      this.buffered += chunk.length;
      this.readFrames();
    });
    socket.on("error", () => {});  // the browser gone: its commands time out
  }

  readFrames() {
    while (this.buffered >= this.needed) {
      const bytes = this.chunks.length === 1 ? this.chunks[0] : Buffer.concat(this.chunks);
      this.chunks = [bytes];
      const frame = DevToolsSocket.frameAt(bytes);
      if (!frame || bytes.length < frame.end) {
        this.needed = frame ? frame.end : bytes.length + 1;
        return;
      }
      this.chunks = frame.end < bytes.length ? [bytes.subarray(frame.end)] : [];
      this.buffered = bytes.length - frame.end;
      this.needed = 2;
      this.take(frame.opcode, frame.fin, bytes.subarray(frame.start, frame.end));
    }
  }

  // The frame at the start of `bytes`: its kind and where its payload lies, or null when its
  // header is not all there yet. Frames from a server are never masked.
  static frameAt(bytes) {
    if (bytes.length < 2) return null;
    let length = bytes[1] & 0x7f;
    let start = 2;
    if (length === 126) {
      if (bytes.length < 4) return null;
      length = bytes.readUInt16BE(2);
      start = 4;
    } else if (length === 127) {
      if (bytes.length < 10) return null;
      length = Number(bytes.readBigUInt64BE(2));
      start = 10;
    }
    return { fin: (bytes[0] & 0x80) !== 0, opcode: bytes[0] & 0x0f, start, end: start + length };
  }

  take(opcode, fin, payload) {
    if (opcode === kPing) {
      this.write(kPong, payload);
    } else if (opcode === kClose) {
      this.socket.end();
    } else if (opcode === kText || opcode === 0) {
      this.parts.push(Buffer.from(payload));
      if (!fin) return;
      const text = Buffer.concat(this.parts).toString("utf8");
      this.parts = [];
      this.onmessage(text);
    }
  }

  // One frame from the client: always masked, as the protocol asks.
  write(opcode, payload) {
    const mask = randomBytes(4);
    let header;
    if (payload.length < 126) {
      header = Buffer.from([0x80 | opcode, 0x80 | payload.length]);
    } else if (payload.length < 65536) {
      header = Buffer.alloc(4);
      header.writeUInt16BE(payload.length, 2);
      header[1] = 0x80 | 126;
    } else {
      header = Buffer.alloc(10);
      header.writeBigUInt64BE(BigInt(payload.length), 2);
      header[1] = 0x80 | 127;
    }
    header[0] = 0x80 | opcode;
    const masked = Buffer.from(payload);
    for (let i = 0; i < masked.length; ++i) masked[i] ^= mask[i & 3];
    this.socket.write(Buffer.concat([header, mask, masked]));
  }

  send(text) {
    this.write(kText, Buffer.from(text, "utf8"));
  }

  close() {
    if (this.socket.destroyed) return;
    this.write(kClose, Buffer.alloc(0));
    this.socket.end();
  }
}
