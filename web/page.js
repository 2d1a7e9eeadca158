// The page around morv or pixrun (built with emscripten, host/web/web_platform.cpp):
// the canvas, the switches from the URL, the files kept in the browser's storage, the
// speaker, and the buttons that bring files in and take them out.
//
// Files: the work folder (morv: /work, the database and MORV.CFG; pixrun: /lessons) lives
// in IndexedDB and survives a reload. On the first visit it is filled from what the page
// preloads (/seed). "Open file" puts the picked file into /import (morv: type
// /import/NAME in the "Path: " dialog) or /lessons (pixrun: open it as ?lesson=NAME).
(() => {
'use strict';

const program = document.body.dataset.program;  // "morv" or "pixrun"
const params = new URLSearchParams(location.search);
const screenCanvas = document.getElementById('screen');
const statusLine = document.getElementById('status');

const storedDir = program === 'morv' ? '/work' : '/lessons';
const importDir = program === 'morv' ? '/import' : '/lessons';
const printDir = '/print';

function showStatus(text) {
  statusLine.textContent = text;
}

// pixrun's lesson: ?lesson=NAME, or the shipped lesson on sampling error.
function lessonName() {
  return params.get('lesson') || 'SAMPLING';
}

// ---- The program's command line from the URL: args=... are the program's own switches
// (space-separated, e.g. args=/M /NM), lesson=NAME and size=N pixrun's operands; every
// other name=value is a host option --name=value (seed, adapter, monochrome ...).
function commandLine() {
  const args = [];
  for (const [name, value] of params) {
    if (name === 'args' || name === 'lesson' || name === 'size') continue;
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

// ---- The picture: the program's frame, exact, in a hidden canvas of its own size (what a
// screenshot or a test reads); shown in the visible canvas at whole multiples of its
// pixels, the browser smoothing only the last step to the 4 : 3 box.
const frameCanvas = document.createElement('canvas');
const frameContext = frameCanvas.getContext('2d');
const screenContext = screenCanvas.getContext('2d');
let frameImage = null;
let frameAspect = [4, 3];

function layout() {
  const ratio = window.devicePixelRatio || 1;
  const width = frameCanvas.width || 640;
  const height = frameCanvas.height || 350;
  const availableW = document.documentElement.clientWidth - 16;
  const availableH = window.innerHeight - document.getElementById('below').offsetHeight - 24;
  let cssW = Math.min(availableW, availableH * frameAspect[0] / frameAspect[1]);
  // A whole number of device pixels per frame pixel across when that fills most of the
  // room; otherwise all of it, the whole multiples smoothed in the last step.
  const step = width / ratio;
  const whole = Math.floor(cssW / step) * step;
  if (whole >= 0.85 * cssW) cssW = whole;
  cssW = Math.max(Math.floor(cssW), 160);
  const cssH = Math.round(cssW * frameAspect[1] / frameAspect[0]);
  screenCanvas.style.width = `${cssW}px`;
  screenCanvas.style.height = `${cssH}px`;
  const factorX = Math.max(1, Math.ceil(cssW * ratio / width));
  const factorY = Math.max(1, Math.ceil(cssH * ratio / height));
  if (screenCanvas.width !== width * factorX || screenCanvas.height !== height * factorY) {
    screenCanvas.width = width * factorX;
    screenCanvas.height = height * factorY;
  }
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

// ---- Storage: IndexedDB behind the stored folder, written back when the program waits
// for the user (its work is done then), when the page is hidden and when the program ends.
let syncing = false;
let syncAgain = false;
let syncTimer = null;

function persist() {
  if (syncing) {
    syncAgain = true;
    return;
  }
  syncing = true;
  Module.FS.syncfs(false, error => {
    syncing = false;
    if (error) showStatus(`Could not save to the browser's storage: ${error}`);
    if (syncAgain) {
      syncAgain = false;
      persist();
    }
  });
}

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

function prepareFiles() {
  const FS = Module.FS;
  for (const dir of [storedDir, importDir, printDir]) {
    if (!FS.analyzePath(dir).exists) FS.mkdir(dir);
  }
  FS.mount(FS.filesystems.IDBFS, {}, storedDir);
  Module.addRunDependency('stored-files');
  FS.syncfs(true, error => {
    if (error) showStatus(`The browser's storage cannot be read (${error}): files last only until the page closes`);
    if (program === 'morv') {
      // The first visit: the shipped populations. The user's own database stays as it is.
      if (!FS.analyzePath(`${storedDir}/MORV.LST`).exists) copyTree('/seed/work', storedDir, false);
      FS.mkdir('/data');
      copyTree('/seed/data', '/data', true);
    } else {
      // Shipped lessons are the program's, brought up to date; the lessons' own files stay.
      copyTree('/seed/lessons', storedDir, true);
    }
    FS.chdir(storedDir);
    Module.removeRunDependency('stored-files');
  });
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

// CSV: morvdb (its own module) runs "show SLOT EXP --csv" on a copy of the work folder.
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

function wireButtons() {
  const picker = document.getElementById('open-file');
  document.getElementById('open-button').addEventListener('click', () => picker.click());
  picker.addEventListener('change', () => {
    for (const file of picker.files) openFile(file);
    picker.value = '';
    screenCanvas.focus();
  });
  const printButton = document.getElementById('print-button');
  if (printButton) printButton.addEventListener('click', downloadPrint);
  const csvButton = document.getElementById('csv-button');
  if (csvButton) csvButton.addEventListener('click', exportCsv);
  // The program takes the keys typed while the canvas has the focus: it has it from the
  // start, and gets it back after a button (the page's number fields keep theirs).
  for (const button of document.querySelectorAll('button')) {
    button.addEventListener('click', () => screenCanvas.focus());
  }
  screenCanvas.addEventListener('mousedown', () => screenCanvas.focus());
  screenCanvas.focus();
}

// ---- The module.
let lastError = '';  // the program's last line of output, shown when it ends
const Module = {
  thisProgram: program,
  arguments: commandLine(),
  preRun: [prepareFiles],
  print: text => {
    console.log(text);
    if (text.trim() !== '') lastError = text;
  },
  printErr: text => {
    console.warn(text);
    if (text.trim() !== '') lastError = text;
  },
  onExit: code => {
    Module.webHost.ended = true;
    persist();
    let why = lastError ? `: ${lastError}` : code ? ` (exit code ${code})` : '';
    const lesson = `${storedDir}/${lessonName().toUpperCase()}.PIX`;
    if (program === 'pixrun' && !Module.FS.analyzePath(lesson).exists) {
      const lessons = Module.FS.readdir(storedDir).filter(name => /\.PIX$/i.test(name)).map(name => name.replace(/\.PIX$/i, ''));
      why += lessons.length ? ` (lessons here: ${lessons.join(', ')})` : ' (no lessons here yet: open one with the button)';
    }
    showStatus(`${program} has ended${why}. Reload the page to start again.`);
  },
  onAbort: what => showStatus(`${program} stopped with an error: ${what}`),
  // What the back end calls (host/web/web_platform.cpp).
  webHost: {
    inputSeq: 0,
    idleSeq: -1,
    ended: false,
    frames: 0,
    firstFrameMs: null,
    firstIdleMs: null,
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
      if (this.firstIdleMs === null) this.firstIdleMs = performance.now();  // the first screen is up
      this.idleSeq = seq;
      persistSoon();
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

Module.monitorRunDependencies = left => {
  if (left === 0) showStatus('');
};
window.Module = Module;
window.addEventListener('resize', layout);
wireButtons();
layout();
showStatus('Loading ...');
})();
