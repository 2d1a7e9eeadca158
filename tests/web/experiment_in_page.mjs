// A long experiment on morv's experiment screen in the page: 4 x 2,000 samples on the
// synthetic population (population 1, 49,000 cases), the designs typed in by keys and
// Select pressed, as a user does. Prints the run's time in the page, how many pictures it
// presented meanwhile (the panels' sample numbers counting) and the longest time the page
// gave its own timers no turn (a frozen page would show it); saves those pictures. Not a
// test (speed is no check); the same keys headless on the desktop build are timed too.
//   node --experimental-websocket tests/web/experiment_in_page.mjs SITE_DIR NATIVE_BIN_DIR [OUT_DIR [SAMPLES]]
// (SAMPLES, up to the field's 9999, instead of 2,000: a longer run shows the numbers
// counting for longer).
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

import { serve } from '../../web/serve.mjs';
import { Player, domKey, findChromium, launch, parseScript } from './browser.mjs';

const [site, bin] = process.argv.slice(2, 4).map(p => path.resolve(p));
const out = path.resolve(process.argv[4] || fs.mkdtempSync(path.join(os.tmpdir(), 'experiment-in-page-')));
fs.mkdirSync(out, { recursive: true });
const samples = Number(process.argv[5] || 2000);
const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

// Keys that fill the form from field 1 (variable, type by Space, size per row), the number
// of samples, and move to "Select" (the Enter that presses it is sent on its own).
function defineKeys(designs, samples) {
  const spaces = { SRSN: 0, SRSW: 1, SYS: 2 };
  let keys = '';
  for (const [variable, type, size] of designs) {
    keys += `text ${variable}\nkey Enter\n${'key Space\n'.repeat(spaces[type])}key Enter\ntext ${size}\nkey Enter\n`;
  }
  return `${keys}${'key Backspace\n'.repeat(4)}text ${samples}\nkey Tab\n`;
}
const designs = [['1', 'SRSN', '100'], ['2', 'SRSW', '100'], ['3', 'SYS', '100'], ['1', 'SRSN', '1000']];
// The database, population 1 (the list opens on it), its experiment list, the first slot.
const toForm = 'key 3\nkey Enter\nkey 3\nkey Enter\n';
const form = toForm + defineKeys(designs, samples);

const { server, port } = await serve(site);
const session = await launch(findChromium());
await session.send('Emulation.setDeviceMetricsOverride', { width: 800, height: 760, deviceScaleFactor: 1, mobile: false });
try {
  await session.send('Page.navigate', { url: `http://127.0.0.1:${port}/morv.html?seed=11` });
  await session.waitFor('window.Module && Module.webHost && Module.webHost.idleSeq === Module.webHost.inputSeq', 30000, 'the first screen');
  const player = new Player(session);
  await player.play(parseScript(form));
  // In the page: when Select's Enter arrives and when the program next waits; every
  // picture presented in between (as the canvas shows it); the longest gap between the
  // ticks of a 4 ms timer (how long the page could not answer a click or a key).
  await session.evaluate(`(() => {
    window.trial = { pressed: null, idle: null, pictures: [], longestGap: 0 };
    document.getElementById('screen').addEventListener('keydown', () => {
      if (trial.pressed !== null) return;
      trial.pressed = performance.now();
      let last = trial.pressed;
      const timer = setInterval(() => {
        const now = performance.now();
        trial.longestGap = Math.max(trial.longestGap, now - last);
        last = now;
        if (trial.idle !== null) clearInterval(timer);
      }, 4);
    }, true);
    const idle = Module.webHost.idle;
    Module.webHost.idle = function (seq) { if (trial.pressed !== null) trial.idle ??= performance.now(); return idle.call(this, seq); };
    const present = Module.webHost.present;
    Module.webHost.present = function (...args) {
      present.apply(this, args);
      if (trial.pressed !== null && trial.idle === null) {
        trial.pictures.push({ ms: performance.now() - trial.pressed, png: document.getElementById('screen').toDataURL('image/png') });
      }
    };
    return true;
  })()`);
  const enter = domKey('Enter');
  const common = { code: enter.code, key: enter.key, windowsVirtualKeyCode: enter.keyCode, modifiers: 0 };
  await session.send('Input.dispatchKeyEvent', { type: 'keyDown', text: '\r', ...common });
  await session.send('Input.dispatchKeyEvent', { type: 'keyUp', ...common });
  await session.waitFor('trial.idle !== null', 600000, 'the run to end');
  const trial = await session.evaluate('trial');
  const distinct = new Set(trial.pictures.map(p => p.png));
  trial.pictures.forEach((picture, i) => fs.writeFileSync(path.join(out, `page-${String(i).padStart(3, '0')}-${picture.ms.toFixed(0)}ms.png`),
    Buffer.from(picture.png.replace(/^data:image\/png;base64,/, ''), 'base64')));
  console.log(`in the page, 4 x ${samples} samples: the run took ${(trial.idle - trial.pressed).toFixed(0)} ms from Select to the next wait for input; ` +
    `${trial.pictures.length} pictures presented meanwhile (${distinct.size} different); the page's longest time ` +
    `without a turn for its timers ${trial.longestGap.toFixed(0)} ms`);
} finally {
  await session.close();
  server.close();
}

// The desktop build headless on the same keys: the whole process, with and without the run.
const work = path.join(site, '..', 'seed', 'morv', 'work');
function timeHeadless(script) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'experiment-desktop-'));
  fs.cpSync(work, dir, { recursive: true });
  fs.writeFileSync(path.join(dir, 'run.script'), script);
  const start = performance.now();
  execFileSync(path.join(bin, 'morv'), ['--video=headless', '--script=run.script', `--shot=${path.join(out, 'desktop.png')}`, '--seed=11'],
    { cwd: dir, stdio: 'ignore' });
  const ms = performance.now() - start;
  fs.rmSync(dir, { recursive: true, force: true });
  return ms;
}
const withRun = Math.min(...[1, 2, 3].map(() => timeHeadless(`${form}key Enter\nwait 1\n`)));
const withoutRun = Math.min(...[1, 2, 3].map(() => timeHeadless(form)));
console.log(`desktop headless (${bin}): ${withRun.toFixed(0)} ms with the run, ${withoutRun.toFixed(0)} ms without, ` +
  `the run about ${(withRun - withoutRun).toFixed(0)} ms`);
console.log(`pictures in ${out}`);
