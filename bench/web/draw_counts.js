// Run in the page before its own script (bench/web/frame_rate.mjs --counts): counts what each
// frame sends to WebGL2, by the program that draws it, told apart by its shader text: "solid"
// (the world's shapes), "sky", "stretch" (the view stretched over the canvas), "interface" (the
// flat layer), "other". window.tsDrawCounts() gives the counts a frame since the page started or
// since window.tsDrawCountsReset():
// draw calls and vertices (index count times instances) by program, buffer uploads and their bytes,
// and the size of the view's own target.
(() => {
  const gl = WebGL2RenderingContext.prototype;
  const sources = new WeakMap(), kinds = new WeakMap();
  const kindOf = (text) =>
      text.includes("sampler2D uView;") ? "stretch" : text.includes("uFlat") ? "sky" :
      text.includes("uPixels") ? "interface" : text.includes("uViewProjection") ? "solid" : "other";
  const wrap = (name, before) => {
    const call = gl[name];
    gl[name] = function (...args) {
      before.apply(this, args);
      return call.apply(this, args);
    };
  };
  wrap("shaderSource", (shader, text) => sources.set(shader, text));
  wrap("attachShader", (program, shader) => {
    const text = (sources.get(program) || "") + (sources.get(shader) || "");
    sources.set(program, text);
    kinds.set(program, kindOf(text));
  });
  let drawing = "other", frames = 0, target = "";
  wrap("useProgram", (program) => { drawing = (program && kinds.get(program)) || "other"; });
  const counts = {};
  const add = (key, n) => { counts[key] = (counts[key] || 0) + n; };
  const draw = (vertices) => function (...args) {
    add(`${drawing} draws`, 1);
    add(`${drawing} vertices`, vertices(args));
  };
  wrap("drawArrays", draw((a) => a[2]));
  wrap("drawElements", draw((a) => a[1]));
  wrap("drawElementsInstanced", draw((a) => a[1] * a[4]));
  wrap("drawArraysInstanced", draw((a) => a[2] * a[3]));
  // WebGL2's form (target, source, usage, offset, length) gives the length; the older one the view.
  wrap("bufferData", (t, data, usage, offset, length) => {
    add("uploads", 1);
    add("upload bytes", length || (data && data.byteLength) || 0);
  });
  wrap("renderbufferStorage", (t, format, width, height) => { target = `${width} x ${height}`; });
  const tick = () => { ++frames; requestAnimationFrame(tick); };
  requestAnimationFrame(tick);
  window.tsDrawCountsReset = () => {
    for (const key of Object.keys(counts)) delete counts[key];
    frames = 0;
  };
  window.tsDrawCounts = () => {
    const each = Object.entries(counts).map(([key, n]) => `${key} ${(n / frames).toFixed(1)}`);
    return `${each.join(", ")}; the view's target ${target || "none (drawn into the canvas)"}`;
  };
})();
