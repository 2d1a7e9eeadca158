// The page around morv or pixrun (built with emscripten, host/web/web_platform.cpp):
// the canvas, the switches from the URL, the files kept in the browser's storage, the
// keys, the speaker, and the buttons that bring files in and take them out.
//
// Files: the work folder (morv: /work, the database and MORV.CFG; pixrun: /lessons) lives
// in IndexedDB and survives a reload. On the first visit it is filled from what the page
// preloads (/seed). "Open file" puts the picked file into /import (morv: type
// /import/NAME in the "Path: " dialog) or /lessons (pixrun: open it as ?lesson=NAME).
// One tab at a time writes the folder back (a Web Lock, or a BroadcastChannel where the
// page has no locks): another tab of the same program works on a copy and says so.
(() => {
'use strict';

const program = document.body.dataset.program;  // "morv" or "pixrun"
const params = new URLSearchParams(location.search);
const stage = document.getElementById('stage');
const screenCanvas = document.getElementById('screen');
const statusLine = document.getElementById('status');
const notice = document.getElementById('notice');
const endedBox = document.getElementById('ended');

const storedDir = program === 'morv' ? '/work' : '/lessons';
const importDir = program === 'morv' ? '/import' : '/lessons';
const seedDir = program === 'morv' ? '/seed/work' : '/seed/lessons';
const printDir = '/print';

function showStatus(text) {
  statusLine.textContent = text;
}

function showNotice(text, withReload) {
  notice.textContent = text;
  if (withReload) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = 'Reload';
    button.addEventListener('click', () => location.reload());
    notice.append(' ', button);
  }
  notice.hidden = false;
}

// pixrun's lesson: ?lesson=NAME, or the shipped lesson on sampling error.
function lessonName() {
  return params.get('lesson') || 'SAMPLING';
}

// ---- The program's command line from the URL: args=... are the program's own switches
// (space-separated, e.g. args=/M /NM), lesson=NAME and size=N pixrun's operands, screen=
// the morv screen to open and sound=off the page's; every other name=value is a host
// option --name=value (seed, adapter, monochrome ...).
const pageParams = new Set(['args', 'lesson', 'size', 'screen', 'sound']);
function commandLine() {
  const args = [];
  for (const [name, value] of params) {
    if (pageParams.has(name)) continue;
    args.push(value === '' ? `--${name}` : `--${name}=${value}`);
  }
  if (program === 'morv') args.push(`--lpt-dir=${printDir}/`);
  if (params.has('args')) args.push(...params.get('args').split(/\s+/).filter(a => a !== ''));
  if (program === 'pixrun') {
    args.push(lessonName());
    if (params.has('size')) args.push(params.get('size'));
  }
  return args;
}

// morv.html?screen=NAME opens that screen of the main menu: its key is typed once the
// first screen waits for input.
const screenKeys = { tutorial: '1', workbench: '2', experiments: '3', database: '3', setup: '4' };

// ---- The picture: the program's frame, exact, in a hidden canvas of its own size (what a
// test reads); shown in the visible canvas, whose pixels are the screen's device pixels:
// the largest whole multiple of the frame's width that fits, then the rows stretched to
// the monitor's 4 : 3 by nearest neighbour, so only the picture's own colours show. Room
// too small for one whole multiple (a phone upright): the width there is.
const frameCanvas = document.createElement('canvas');
const frameContext = frameCanvas.getContext('2d');
const screenContext = screenCanvas.getContext('2d');
let frameImage = null;
let frameAspect = [4, 3];

// The help and the buttons go beside the picture when that leaves it a larger whole
// multiple than below it (a wide screen), else below.
const sideWidth = 320;

// The largest picture for a room of roomW x roomH device pixels: {width, height, multiple}.
function fitPicture(roomW, roomH, upright) {
  const width = frameCanvas.width || 640;
  const [aspectW, aspectH] = frameAspect;
  const heightFor = w => Math.round(w * aspectH / aspectW);
  let multiple = Math.floor(roomW / width);
  while (multiple > 0 && heightFor(width * multiple) > roomH) multiple--;
  // Upright (a phone), or no room for one whole multiple: all the width there is.
  const deviceW = multiple > 0 && !upright ? width * multiple
    : Math.max(Math.min(roomW, Math.floor(roomH * aspectW / aspectH)), 160);
  return { width: deviceW, height: heightFor(deviceW), multiple: upright ? 0 : multiple };
}

function layout() {
  const ratio = window.devicePixelRatio || 1;
  const full = document.fullscreenElement === stage;
  const viewW = full ? window.innerWidth : document.documentElement.clientWidth - 16;
  const viewH = full ? window.innerHeight : window.innerHeight - 16;
  const upright = !full && viewH > viewW * 1.2;
  const below = document.getElementById('below');
  const belowH = below.offsetHeight + 8;
  const underneath = fitPicture(Math.floor(viewW * ratio), Math.floor((full ? viewH : Math.max(viewH - belowH, 120)) * ratio), upright);
  const beside = full || upright ? null : fitPicture(Math.floor((viewW - sideWidth - 16) * ratio), Math.floor(viewH * ratio), false);
  const side = beside !== null && beside.multiple > underneath.multiple;
  document.body.classList.toggle('side', side);
  const picture = side ? beside : underneath;
  if (screenCanvas.width !== picture.width || screenCanvas.height !== picture.height) {
    screenCanvas.width = picture.width;
    screenCanvas.height = picture.height;
  }
  const cssW = picture.width / ratio;
  screenCanvas.style.width = `${cssW}px`;
  screenCanvas.style.height = `${picture.height / ratio}px`;
  // Centred (below) or at the left (beside), on a whole device pixel.
  const roomCss = full ? window.innerWidth : side ? cssW : viewW;
  const left = Math.max(0, Math.floor((Math.floor(roomCss * ratio) - picture.width) / 2)) / ratio;
  stage.style.width = side ? `${cssW}px` : '';
  screenCanvas.style.marginLeft = `${left}px`;
  endedBox.style.left = `${left}px`;
  endedBox.style.width = screenCanvas.style.width;
  endedBox.style.height = screenCanvas.style.height;
  drawScreen();
}

function drawScreen() {
  screenContext.imageSmoothingEnabled = false;
  screenContext.drawImage(frameCanvas, 0, 0, screenCanvas.width, screenCanvas.height);
}

// ---- The speaker: a square wave, started on the first key or click (browsers allow sound
// only after a gesture).
let audio = null;
let toneHz = 0;

function startAudio() {
  if (audio || params.get('sound') === 'off') return;
  const AudioContext = window.AudioContext || window.webkitAudioContext;
  if (!AudioContext) return;
  const context = new AudioContext();
  const oscillator = context.createOscillator();
  const gain = context.createGain();
  oscillator.type = 'square';
  oscillator.connect(gain);
  gain.connect(context.destination);
  gain.gain.value = 0;
  oscillator.start();
  audio = { context, oscillator, gain };
  applyTone();
}

function applyTone() {
  if (!audio) return;
  const now = audio.context.currentTime;
  const audible = toneHz > 0 && toneHz < 20000;
  if (audible) audio.oscillator.frequency.setValueAtTime(toneHz, now);
  audio.gain.gain.setValueAtTime(audible ? 0.06 : 0, now);
}

for (const type of ['keydown', 'mousedown', 'touchstart']) {
  document.addEventListener(type, startAudio, { capture: true });
}
screenCanvas.addEventListener('contextmenu', event => event.preventDefault());

// ---- Keys: every key pressed while the page is in front goes to the program (wherever
// the focus is, but for the page's own number fields), except the browser's shortcuts
// that neither program uses (the back end decides: host/web/dom_keys.h).
const touchField = document.getElementById('touch-keys');

// Calls an export of the back end with strings, in memory of its own (no stack: the
// program may be asleep in the middle of a call).
function callWithStrings(exported, strings, ...numbers) {
  const pointers = strings.map(text => {
    const bytes = new TextEncoder().encode(`${text}\0`);
    const pointer = Module._malloc(bytes.length);
    Module.HEAPU8.set(bytes, pointer);
    return pointer;
  });
  try {
    return exported(Module.webHost.platform, ...pointers, ...numbers);
  } finally {
    pointers.forEach(pointer => Module._free(pointer));
  }
}

function pressKey(code, key, modifiers) {
  if (!Module.webHost.platform || Module.webHost.ended) return false;
  return callWithStrings(Module._web_key_down, [code, key], modifiers) === 1;
}

function typeText(text) {
  if (!Module.webHost.platform || Module.webHost.ended || text === '') return;
  callWithStrings(Module._web_type_text, [text]);
}

function isPageField(target) {
  return target !== touchField && target instanceof HTMLElement &&
    (target.matches('input, textarea, select') || target.isContentEditable);
}

window.addEventListener('keydown', event => {
  if (event.metaKey || isPageField(event.target)) return;
  if (Module.webHost.ended) {
    if (event.key === 'Enter') startAgain();
    return;
  }
  const modifiers = (event.shiftKey ? 1 : 0) | (event.ctrlKey ? 2 : 0) | (event.altKey ? 4 : 0);
  if (pressKey(event.code, event.key, modifiers)) {
    event.preventDefault();
    event.stopPropagation();
  }
}, true);

// ---- Touch: a tap on the picture focuses a hidden field, which brings up the on-screen
// keyboard; what is typed there goes to the program. The field keeps one blank, so that
// Backspace on an empty answer still has something to delete.
const sentinel = ' ';
function resetTouchField() {
  touchField.value = sentinel;
  touchField.setSelectionRange(1, 1);
}

function showKeyStrip() {
  const strip = document.getElementById('key-strip');
  if (strip.hidden) {
    strip.hidden = false;
    layout();
  }
}

touchField.addEventListener('input', () => {
  const value = touchField.value;
  if (value.length < sentinel.length) pressKey('Backspace', 'Backspace', 0);
  else typeText(value.slice(sentinel.length));
  resetTouchField();
});
screenCanvas.addEventListener('touchend', () => {
  showKeyStrip();
  resetTouchField();
  touchField.focus({ preventScroll: true });
});
if (window.matchMedia && window.matchMedia('(pointer: coarse)').matches) showKeyStrip();

// The keys a touch user lacks, as buttons: [label, KeyboardEvent.code, key, modifiers
// (1 Shift, 2 Ctrl, 4 Alt)].
const fKeys = n => Array.from({ length: n }, (_, i) => [`F${i + 1}`, `F${i + 1}`]);
const arrows = [['\u2191', 'ArrowUp'], ['\u2193', 'ArrowDown'], ['\u2190', 'ArrowLeft'], ['\u2192', 'ArrowRight']];
const stripKeys = program === 'morv'
  ? [['Esc', 'Escape'], ['Enter', 'Enter'], ['Tab', 'Tab'], ['Space', 'Space', ' '], ['\u232B', 'Backspace'], ...arrows,
    ['Ins', 'Insert'], ['Del', 'Delete'], ...fKeys(10), ['Alt-X', 'KeyX', 'x', 4], ['Alt-M', 'KeyM', 'm', 4], ['Alt-P', 'KeyP', 'p', 4]]
  : [['Enter', 'Enter'], ['Esc', 'Escape'], ['\u232B', 'Backspace'], ...arrows, ...fKeys(10),
    ['Alt-X', 'KeyX', 'x', 4], ['Alt-M', 'KeyM', 'm', 4], ['Ctrl-C', 'KeyC', 'c', 2]];

function wireKeyStrip() {
  const strip = document.getElementById('key-strip');
  for (const [label, code, key = code, modifiers = 0] of stripKeys) {
    const button = document.createElement('button');
    button.type = 'button';
    button.textContent = label;
    button.dataset.key = code;
    // Pressing a button must not take the focus from the field (the keyboard stays up).
    button.addEventListener('pointerdown', event => event.preventDefault());
    button.addEventListener('mousedown', event => event.preventDefault());
    button.addEventListener('click', () => pressKey(code, key, modifiers));
    strip.append(button, ' ');
  }
}

// ---- Storage: IndexedDB behind the stored folder, written back when the program waits
// for the user (its work is done then), when the page is hidden and when the program ends
// -- by the one tab that holds the folder's lock.
let writer = false;
let syncing = false;
let syncAgain = false;
let syncTimer = null;
const lockName = `${program}${storedDir}`;

// Resolves true when this tab may write the folder back (it then holds the lock until it
// closes), false when another tab does.
function takeFolder() {
  if (navigator.locks) {
    return new Promise(resolve => {
      navigator.locks.request(lockName, { ifAvailable: true }, lock => {
        resolve(lock !== null);
        // Held as long as the page lives.
        return lock ? new Promise(() => {}) : undefined;
      }).catch(() => resolve(false));
    });
  }
  if (!window.BroadcastChannel) return Promise.resolve(true);
  // Without locks (a page not served over https or from this machine): a tab that holds
  // the folder answers a newcomer's question.
  return new Promise(resolve => {
    const channel = new BroadcastChannel(lockName);
    let answered = false;
    channel.onmessage = message => {
      if (message.data === 'held') answered = true;
    };
    channel.postMessage('who');
    setTimeout(() => {
      if (answered) {
        channel.onmessage = message => {
          if (message.data === 'free') noticeFolderFree();
        };
        resolve(false);
        return;
      }
      channel.onmessage = message => {
        if (message.data === 'who') channel.postMessage('held');
      };
      window.addEventListener('pagehide', () => channel.postMessage('free'));
      resolve(true);
    }, 250);
  });
}

function noticeFolderFree() {
  showNotice(`The other ${program} tab has closed. Reload this page to keep your work from now on ` +
    '(what you did in this tab is not kept).', true);
}

function readOnlyNotice() {
  const what = program === 'morv' ? 'the database and the settings' : 'the lessons\' files (your answers)';
  showNotice(`${program} is open in another tab of this browser, which keeps ${what}. This tab works ` +
    'on a copy: what you change here is not kept. Close the other tab and reload this one to keep your work here.');
  // Told when the other tab goes: the lock is only looked at, never taken, so that the
  // other tab's reload finds it free.
  if (!navigator.locks || !navigator.locks.query) return;
  const look = setInterval(() => {
    navigator.locks.query().then(state => {
      if (state.held.some(lock => lock.name === lockName)) return;
      clearInterval(look);
      noticeFolderFree();
    }, () => clearInterval(look));
  }, 2000);
}

function persist(then) {
  if (!writer) {
    if (then) then();
    return;
  }
  if (syncing) {
    syncAgain = true;
    if (then) afterSync.push(then);
    return;
  }
  if (then) afterSync.push(then);
  syncing = true;
  Module.FS.syncfs(false, error => {
    syncing = false;
    if (error) showStatus(`Could not save to the browser's storage: ${error}`);
    if (syncAgain) {
      syncAgain = false;
      persist();
      return;
    }
    for (const done of afterSync.splice(0)) done();
  });
}
const afterSync = [];

function persistSoon() {
  if (syncTimer === null) {
    syncTimer = setTimeout(() => {
      syncTimer = null;
      persist();
    }, 500);
  }
}

document.addEventListener('visibilitychange', () => {
  if (document.visibilityState === 'hidden') persist();
});

function copyTree(from, to, overwrite) {
  const FS = Module.FS;
  for (const name of FS.readdir(from)) {
    if (name === '.' || name === '..') continue;
    const source = `${from}/${name}`;
    const target = `${to}/${name}`;
    if (FS.isDir(FS.stat(source).mode)) {
      if (!FS.analyzePath(target).exists) FS.mkdir(target);
      copyTree(source, target, overwrite);
    } else if (overwrite || !FS.analyzePath(target).exists) {
      FS.writeFile(target, FS.readFile(source));
    }
  }
}

// Every file under `dir`: [path below dir, bytes].
function filesBelow(dir, prefix = '') {
  const FS = Module.FS;
  const files = [];
  for (const name of FS.readdir(dir)) {
    if (name === '.' || name === '..') continue;
    const path = `${dir}/${name}`;
    if (FS.isDir(FS.stat(path).mode)) files.push(...filesBelow(path, `${prefix}${name}/`));
    else files.push([`${prefix}${name}`, FS.readFile(path)]);
  }
  return files;
}

function prepareFiles() {
  const FS = Module.FS;
  for (const dir of [storedDir, importDir, printDir]) {
    if (!FS.analyzePath(dir).exists) FS.mkdir(dir);
  }
  FS.mount(FS.filesystems.IDBFS, {}, storedDir);
  Module.addRunDependency('stored-files');
  takeFolder().then(mine => {
    writer = mine;
    if (!mine) readOnlyNotice();
    FS.syncfs(true, error => {
      if (error) showStatus(`The browser's storage cannot be read (${error}): files last only until the page closes`);
      if (program === 'morv') {
        // The first visit: the shipped populations. The user's own database stays as it is.
        if (!FS.analyzePath(`${storedDir}/MORV.LST`).exists) copyTree(seedDir, storedDir, false);
        FS.mkdir('/data');
        copyTree('/seed/data', '/data', true);
      } else {
        // Shipped lessons are the program's, brought up to date; the lessons' own files stay.
        copyTree(seedDir, storedDir, true);
      }
      FS.chdir(storedDir);
      Module.removeRunDependency('stored-files');
    });
  });
}

// Back to the shipped files: everything of the folder goes, the page starts afresh.
function resetWork() {
  if (!writer) {
    showStatus('Only the tab that keeps the files can reset them (see the notice above).');
    return;
  }
  const what = program === 'morv' ? 'your populations, experiments and settings' : 'the lessons\' files (answers, records) and the lessons you opened';
  if (!window.confirm(`Delete ${what} in this browser and start afresh?`)) return;
  const FS = Module.FS;
  const remove = dir => {
    for (const name of FS.readdir(dir)) {
      if (name === '.' || name === '..') continue;
      const path = `${dir}/${name}`;
      if (FS.isDir(FS.stat(path).mode)) {
        remove(path);
        FS.rmdir(path);
      } else {
        FS.unlink(path);
      }
    }
  };
  remove(storedDir);
  persist(() => location.reload());
}

// ---- Downloads.
function download(blob, name) {
  const link = document.createElement('a');
  link.href = URL.createObjectURL(blob);
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

// A name safe to use in the virtual file system: letters, digits, dot, dash, underscore.
function safeName(name) {
  const cleaned = name.replace(/[^A-Za-z0-9._-]/g, '_').replace(/^\.+/, '_');
  return cleaned.slice(0, 64) || 'file';
}

function openFile(file) {
  file.arrayBuffer().then(buffer => {
    let name = safeName(file.name);
    // pixrun opens NAME.PIX, the extension in capitals.
    if (program === 'pixrun') name = name.replace(/\.pix$/i, '.PIX');
    const path = `${importDir}/${name}`;
    Module.FS.writeFile(path, new Uint8Array(buffer));
    if (program === 'morv') {
      showStatus(`${file.name} is now ${path}: type that path in the "Path: " dialog`);
    } else {
      persistSoon();
      const lesson = name.replace(/\.PIX$/, '');
      showStatus(name.endsWith('.PIX') ? `${file.name} is now ${path}: open it with pixrun.html?lesson=${lesson}`
        : `${file.name} is now ${path}; pixrun opens lessons packed as .PIX files (pixpack)`);
    }
  }, error => showStatus(`Cannot read ${file.name}: ${error}`));
}

// The lessons' own files (records, what a lesson wrote, lessons opened here): one file as
// it is, more as a zip.
function downloadFiles() {
  const FS = Module.FS;
  const same = (a, b) => a.length === b.length && a.every((byte, i) => byte === b[i]);
  const files = filesBelow(storedDir).filter(([name, bytes]) => {
    const shipped = `${seedDir}/${name}`;
    return !FS.analyzePath(shipped).exists || !same(bytes, FS.readFile(shipped));
  });
  if (files.length === 0) {
    showStatus('No files yet: a lesson\'s record (such as sampling.rec) appears once you answer');
    return;
  }
  if (files.length === 1) {
    const [name, bytes] = files[0];
    download(new Blob([bytes]), name.replace(/\//g, '_'));
  } else {
    download(new Blob([zipStored(files)], { type: 'application/zip' }), 'lesson-files.zip');
  }
  showStatus(`Downloaded ${files.map(([name]) => name).join(', ')}`);
}

// A zip archive of [name, bytes] entries, stored without compression.
function zipStored(files) {
  const crcTable = new Uint32Array(256).map((_, n) => {
    let c = n;
    for (let k = 0; k < 8; k++) c = c & 1 ? 0xEDB88320 ^ (c >>> 1) : c >>> 1;
    return c >>> 0;
  });
  const crc32 = bytes => {
    let c = 0xFFFFFFFF;
    for (const byte of bytes) c = crcTable[(c ^ byte) & 0xFF] ^ (c >>> 8);
    return (c ^ 0xFFFFFFFF) >>> 0;
  };
  const parts = [];
  const central = [];
  let offset = 0;
  for (const [name, bytes] of files) {
    const nameBytes = new TextEncoder().encode(name);
    const crc = crc32(bytes);
    const header = new DataView(new ArrayBuffer(30));
    header.setUint32(0, 0x04034b50, true);
    header.setUint16(4, 10, true);
    header.setUint32(14, crc, true);
    header.setUint32(18, bytes.length, true);
    header.setUint32(22, bytes.length, true);
    header.setUint16(26, nameBytes.length, true);
    parts.push(new Uint8Array(header.buffer), nameBytes, bytes);
    const entry = new DataView(new ArrayBuffer(46));
    entry.setUint32(0, 0x02014b50, true);
    entry.setUint16(4, 20, true);
    entry.setUint16(6, 10, true);
    entry.setUint32(16, crc, true);
    entry.setUint32(20, bytes.length, true);
    entry.setUint32(24, bytes.length, true);
    entry.setUint16(28, nameBytes.length, true);
    entry.setUint32(42, offset, true);
    central.push(new Uint8Array(entry.buffer), nameBytes);
    offset += 30 + nameBytes.length + bytes.length;
  }
  const centralSize = central.reduce((sum, part) => sum + part.length, 0);
  const end = new DataView(new ArrayBuffer(22));
  end.setUint32(0, 0x06054b50, true);
  end.setUint16(8, files.length, true);
  end.setUint16(10, files.length, true);
  end.setUint32(12, centralSize, true);
  end.setUint32(16, offset, true);
  return new Blob([...parts, ...central, new Uint8Array(end.buffer)]);
}

// Print: the jobs captured since the last download, one PNG per page.
const printedBytes = {};

function printFiles() {
  const FS = Module.FS;
  return FS.readdir(printDir).filter(name => /^LPT[1-3]\.PRN$/.test(name));
}

function downloadPrint() {
  const FS = Module.FS;
  let pages = 0;
  for (const name of printFiles()) {
    const path = `${printDir}/${name}`;
    const size = FS.stat(path).size;
    // A port file that got shorter was started afresh: all of it is new.
    const from = size < (printedBytes[name] || 0) ? 0 : printedBytes[name] || 0;
    if (size <= from) continue;
    const pathBytes = new TextEncoder().encode(path + '\0');
    const pathPointer = Module._malloc(pathBytes.length);
    Module.HEAPU8.set(pathBytes, pathPointer);
    const block = Module._web_read_print_job(pathPointer, from);
    Module._free(pathPointer);
    if (!block) continue;
    const view = new DataView(Module.HEAPU8.buffer);
    let at = block;
    const count = view.getInt32(at, true);
    at += 4;
    if (count < 0) {
      let end = at;
      while (Module.HEAPU8[end] !== 0) end++;
      showStatus(`${name}: ${new TextDecoder().decode(Module.HEAPU8.slice(at, end))}`);
      Module._free(block);
      continue;
    }
    for (let i = 0; i < count; i++) {
      const width = view.getInt32(at, true);
      const height = view.getInt32(at + 4, true);
      at += 8;
      const dots = Module.HEAPU8.slice(at, at + width * height);
      at += width * height;
      const canvas = document.createElement('canvas');
      canvas.width = width;
      canvas.height = height;
      const context = canvas.getContext('2d');
      const image = context.createImageData(width, height);
      for (let p = 0; p < dots.length; p++) {
        const value = dots[p] ? 0 : 255;
        image.data[p * 4] = image.data[p * 4 + 1] = image.data[p * 4 + 2] = value;
        image.data[p * 4 + 3] = 255;
      }
      context.putImageData(image, 0, 0);
      pages++;
      const fileName = `print-${pages}.png`;
      canvas.toBlob(blob => download(blob, fileName), 'image/png');
    }
    Module._free(block);
    printedBytes[name] = size;
  }
  showStatus(pages ? `Downloaded ${pages} printed page(s) as PNG` : 'Nothing new was printed (print from morv first)');
}

// CSV: morvdb (its own module) runs "show SLOT EXP --csv" on a copy of the work folder as
// this tab has it; it writes nothing back.
function exportCsv() {
  const slot = document.getElementById('csv-population').value;
  const experiment = document.getElementById('csv-experiment').value;
  showStatus('Reading the experiment ...');
  let out = '';
  let err = '';
  loadScript('morvdb.js').then(() => createMorvdb({
    print: line => { out += line + '\n'; },
    printErr: line => { err += line + '\n'; },
  }).then(tool => {
    tool.FS.mkdir('/work');
    for (const name of Module.FS.readdir(storedDir)) {
      const path = `${storedDir}/${name}`;
      if (Module.FS.isFile(Module.FS.stat(path).mode)) {
        tool.FS.writeFile(`/work/${name}`, Module.FS.readFile(path));
      }
    }
    const code = tool.callMain(['--work', '/work', 'show', slot, experiment, '--csv']);
    if (code !== 0 && code !== undefined || out === '') {
      showStatus(err.trim() || 'morvdb gave nothing');
      return;
    }
    download(new Blob([out], { type: 'text/csv' }), `experiment-${slot}-${experiment}.csv`);
    showStatus(`Downloaded population ${slot}, experiment ${experiment} as CSV`);
  })).catch(error => showStatus(`Cannot export the experiment: ${error}`));
}

function loadScript(src) {
  return new Promise((resolve, reject) => {
    if (document.querySelector(`script[src="${src}"]`)) {
      resolve();
      return;
    }
    const script = document.createElement('script');
    script.src = src;
    script.onload = () => resolve();
    script.onerror = () => reject(new Error(`${src} did not load`));
    document.head.appendChild(script);
  });
}

function toggleFullScreen() {
  if (document.fullscreenElement) document.exitFullscreen();
  else if (stage.requestFullscreen) stage.requestFullscreen().catch(error => showStatus(`No full screen: ${error.message}`));
}

function wireButtons() {
  const on = (id, handler) => {
    const element = document.getElementById(id);
    if (element) element.addEventListener('click', handler);
  };
  const picker = document.getElementById('open-file');
  on('open-button', () => picker.click());
  picker.addEventListener('change', () => {
    for (const file of picker.files) openFile(file);
    picker.value = '';
  });
  on('print-button', downloadPrint);
  on('csv-button', exportCsv);
  on('files-button', downloadFiles);
  on('reset-button', resetWork);
  on('full-button', toggleFullScreen);
  on('again-button', startAgain);
  document.addEventListener('fullscreenchange', layout);
  wireKeyStrip();
  // A button keeps no focus: Enter or Space afterwards is the program's, not a second click.
  for (const button of document.querySelectorAll('button')) {
    button.addEventListener('click', () => button.blur());
  }
}

// ---- The end of the run: the picture gives way to what the program said and how to
// start again.
const output = [];  // the program's lines of output (a help text, an error)

function startAgain() {
  persist(() => location.reload());
}

function showEnded(code) {
  const lines = output.slice(-200);
  let why = code ? ` (exit code ${code})` : '';
  const lesson = `${storedDir}/${lessonName().toUpperCase()}.PIX`;
  if (program === 'pixrun' && !Module.FS.analyzePath(lesson).exists) {
    const lessons = Module.FS.readdir(storedDir).filter(name => /\.PIX$/i.test(name)).map(name => name.replace(/\.PIX$/i, ''));
    why += lessons.length ? `. Lessons here: ${lessons.join(', ')}` : '. No lessons here yet: open one with the button';
  }
  document.getElementById('ended-title').textContent = `${program} has ended${why}.`;
  const text = document.getElementById('ended-output');
  text.textContent = lines.join('\n');
  text.hidden = lines.length === 0;
  endedBox.hidden = false;
  screenCanvas.style.visibility = 'hidden';
  document.getElementById('again-button').focus();
  showStatus('');
}

// ---- The module.
const Module = {
  thisProgram: program,
  arguments: commandLine(),
  preRun: [prepareFiles],
  print: text => {
    console.log(text);
    output.push(text);
  },
  printErr: text => {
    console.warn(text);
    output.push(text);
  },
  onExit: code => {
    Module.webHost.ended = true;
    persist();
    showEnded(code);
  },
  onAbort: what => showStatus(`${program} stopped with an error: ${what}`),
  // What the back end calls (host/web/web_platform.cpp).
  webHost: {
    platform: 0,
    inputSeq: 0,
    idleSeq: -1,
    ended: false,
    frames: 0,
    firstFrameMs: null,
    firstIdleMs: null,
    wakeWait: null,
    attach(platform) {
      this.platform = platform;
    },
    present(pointer, width, height, aspectW, aspectH) {
      if (frameCanvas.width !== width || frameCanvas.height !== height || !frameImage) {
        frameCanvas.width = width;
        frameCanvas.height = height;
        frameImage = frameContext.createImageData(width, height);
        frameAspect = [aspectW, aspectH];
        layout();
      }
      frameImage.data.set(Module.HEAPU8.subarray(pointer, pointer + width * height * 4));
      frameContext.putImageData(frameImage, 0, 0);
      drawScreen();
      if (this.firstFrameMs === null) this.firstFrameMs = performance.now();  // since the page was asked for
      this.frames++;
    },
    tone(frequency) {
      toneHz = frequency;
      applyTone();
    },
    input(seq) {
      this.inputSeq = seq;
    },
    idle(seq) {
      if (this.firstIdleMs === null) {
        this.firstIdleMs = performance.now();  // the first screen is up
        openScreen();
      }
      this.idleSeq = seq;
      persistSoon();
    },
    // The program waits for input: `done` once a key or mouse change comes, or after `ms`.
    waitForInput(ms, done) {
      const timer = setTimeout(() => this.wake(), ms);
      this.wakeWait = () => {
        clearTimeout(timer);
        done();
      };
    },
    // Called from the back end's own event handlers: the program resumes once they have
    // returned (a microtask), never inside them.
    wake() {
      const wake = this.wakeWait;
      this.wakeWait = null;
      if (wake) queueMicrotask(wake);
    },
    showCursor(visible) {
      screenCanvas.style.cursor = visible ? 'default' : 'none';
    },
    frameSize() {
      return { width: frameCanvas.width || 640, height: frameCanvas.height || 350 };
    },
    // The exact picture (for tests): RGBA bytes of the frame, base64.
    frameBase64() {
      const data = frameContext.getImageData(0, 0, frameCanvas.width, frameCanvas.height).data;
      let text = '';
      for (let i = 0; i < data.length; i += 0x8000) {
        text += String.fromCharCode.apply(null, data.subarray(i, i + 0x8000));
      }
      return { width: frameCanvas.width, height: frameCanvas.height, rgba: btoa(text) };
    },
  },
};

// The screen the URL asks for, typed once the first screen waits.
function openScreen() {
  const key = program === 'morv' && screenKeys[params.get('screen')];
  if (key) pressKey(`Digit${key}`, key, 0);
}

Module.monitorRunDependencies = left => {
  if (left === 0) showStatus('');
};
window.Module = Module;
window.addEventListener('resize', layout);
wireButtons();
layout();
showStatus('Loading ...');
})();
