// Reading PNG files (palette or grey of 1 to 8 bits, 8-bit RGB or RGBA, not interlaced) into RGB bytes, with
// Node's zlib: enough for the shots the programs write and the pages they are compared with.
import fs from 'node:fs';
import zlib from 'node:zlib';

export function readPng(file) {
  const bytes = fs.readFileSync(file);
  if (bytes.readUInt32BE(0) !== 0x89504e47) throw new Error(`${file}: not a PNG file`);
  let at = 8;
  let width = 0, height = 0, depth = 0, colour = 0, interlace = 0;
  let palette = null;
  const data = [];
  while (at < bytes.length) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString('latin1', at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === 'IHDR') {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      depth = body[8];
      colour = body[9];
      interlace = body[12];
    } else if (type === 'PLTE') palette = body;
    else if (type === 'IDAT') data.push(body);
    else if (type === 'IEND') break;
    at += 12 + length;
  }
  const channels = { 0: 1, 2: 3, 3: 1, 6: 4 }[colour];
  const packed = (colour === 0 || colour === 3) && [1, 2, 4].includes(depth);
  if ((depth !== 8 && !packed) || interlace !== 0 || !channels) throw new Error(`${file}: PNG kind not read here`);
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = packed ? Math.ceil(width * depth / 8) : width * channels;
  const pixels = Buffer.alloc(stride * height);
  const bpp = packed ? 1 : channels;  // bytes back to the pixel the filters look at
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    const out = pixels.subarray(y * stride, (y + 1) * stride);
    const up = y > 0 ? pixels.subarray((y - 1) * stride, y * stride) : Buffer.alloc(stride);
    for (let x = 0; x < stride; x++) {
      const a = x >= bpp ? out[x - bpp] : 0;
      const b = up[x];
      const c = x >= bpp ? up[x - bpp] : 0;
      let value = line[x];
      if (filter === 1) value += a;
      else if (filter === 2) value += b;
      else if (filter === 3) value += (a + b) >> 1;
      else if (filter === 4) {
        const p = a + b - c;
        const pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
        value += pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
      }
      out[x] = value & 0xff;
    }
  }
  // Samples of fewer than 8 bits, leftmost pixel in the high bits, rows byte-aligned.
  const sample = i => {
    if (!packed) return pixels[i];
    const x = i % width, y = Math.floor(i / width);
    const byte = pixels[y * stride + Math.floor(x * depth / 8)];
    const shift = 8 - depth - (x * depth) % 8;
    const value = (byte >> shift) & ((1 << depth) - 1);
    return colour === 0 ? Math.round(value * 255 / ((1 << depth) - 1)) : value;
  };
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; i++) {
    if (colour === 3) palette.copy(rgb, i * 3, sample(i) * 3, sample(i) * 3 + 3);
    else if (colour === 0) rgb[i * 3] = rgb[i * 3 + 1] = rgb[i * 3 + 2] = sample(i);
    else pixels.copy(rgb, i * 3, i * channels, i * channels + 3);
  }
  return { width, height, rgb };
}

// How many pixels differ, the first that does, and the box around them all. Pixels inside
// `ignore` ({x, y, width, height}: the page's mouse cursor, which headless runs do not
// draw) are left out.
export function comparePictures(a, b, ignore = null) {
  if (a.width !== b.width || a.height !== b.height) {
    return { differing: -1, message: `sizes differ: ${a.width} x ${a.height} against ${b.width} x ${b.height}` };
  }
  let differing = 0;
  let first = null;
  let box = null;
  for (let i = 0; i < a.width * a.height; i++) {
    const j = i * 3;
    const x = i % a.width, y = Math.floor(i / a.width);
    if (ignore && x >= ignore.x && x < ignore.x + ignore.width && y >= ignore.y && y < ignore.y + ignore.height) continue;
    if (a.rgb[j] !== b.rgb[j] || a.rgb[j + 1] !== b.rgb[j + 1] || a.rgb[j + 2] !== b.rgb[j + 2]) {
      box = box ? { x0: Math.min(box.x0, x), y0: Math.min(box.y0, y), x1: Math.max(box.x1, x), y1: Math.max(box.y1, y) } : { x0: x, y0: y, x1: x, y1: y };
      if (!first) first = { x: i % a.width, y: Math.floor(i / a.width), a: [...a.rgb.subarray(j, j + 3)], b: [...b.rgb.subarray(j, j + 3)] };
      differing++;
    }
  }
  const where = box ? `, all within (${box.x0}, ${box.y0}) - (${box.x1}, ${box.y1})` : '';
  return { differing, first, box, message: first ? `${differing} pixels differ, the first at (${first.x}, ${first.y}): ${first.a} against ${first.b}${where}` : 'same pixels' };
}

// The page against a headless shot: the same pixels, but for morv's mouse cursor, which
// only a window draws: a 16 x 16 box at most, in black and white.
export function compareBesideCursor(page, shot) {
  const result = comparePictures(page, shot);
  if (result.differing <= 0) return { ok: result.differing === 0, message: result.message };
  const { box } = result;
  const small = box.x1 - box.x0 < 16 && box.y1 - box.y0 < 16;
  let cursorColours = true;
  for (let y = box.y0; y <= box.y1 && cursorColours; y++) {
    for (let x = box.x0; x <= box.x1; x++) {
      const j = (y * page.width + x) * 3;
      const differs = page.rgb[j] !== shot.rgb[j] || page.rgb[j + 1] !== shot.rgb[j + 1] || page.rgb[j + 2] !== shot.rgb[j + 2];
      const value = page.rgb[j];
      const blackOrWhite = (value === 0 || value === 255) && page.rgb[j + 1] === value && page.rgb[j + 2] === value;
      if (differs && !blackOrWhite) cursorColours = false;
    }
  }
  const ok = small && cursorColours;
  return { ok, message: ok ? `same pixels but for the mouse cursor (${result.differing} pixels at (${box.x0}, ${box.y0}))` : result.message };
}
