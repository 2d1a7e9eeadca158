// The pages in a real browser: headless chromium loads them from a local server, plays
// the host scripts of tests/web/scripts as key and mouse events, and compares the page's
// picture with the PNG the native program writes headless for the same script.
//
//   node --experimental-websocket tests/web/web_test.mjs --site=build/web/site \
//        --bin=build/release/bin --tmp=DIR
//
// Exit code 77 (skipped, with the reason on the first line) when the pages or chromium are
// not there.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

import { serve } from '../../web/serve.mjs';
import { Player, findChromium, framePixels, launch, parseScript } from './browser.mjs';
import { classroomChecks } from './classroom.mjs';
import { compareBesideCursor, readPng } from './png.mjs';

const here = path.dirname(fileURLToPath(import.meta.url));
const options = Object.fromEntries(process.argv.slice(2).map(arg => {
  const [name, ...value] = arg.replace(/^--/, '').split('=');
  return [name, value.join('=')];
}));
const site = path.resolve(options.site || 'build/web/site');
const bin = path.resolve(options.bin || 'build/release/bin');
const tmp = path.resolve(options.tmp || fs.mkdtempSync('/tmp/web-test-'));

function skip(reason) {
  console.log(`SKIPPED: ${reason}`);
  process.exit(77);
}
const chromium = findChromium();
if (!fs.existsSync(path.join(site, 'morv.html'))) skip(`no web build in ${site} (scripts/web.sh --build makes one)`);
if (!chromium) skip('no chromium on PATH (scripts/install-deps.sh --web installs it)');

fs.rmSync(tmp, { recursive: true, force: true });
fs.mkdirSync(tmp, { recursive: true });
const seedWork = path.join(site, '..', 'seed', 'morv', 'work');

let failures = 0;
function check(ok, what) {
  console.log(`${ok ? 'ok' : 'FAILED'}: ${what}`);
  if (!ok) failures++;
}

// The native program headless on a script, in a fresh copy of `work` (or an empty folder;
// or again in the folder `dir` of an earlier run).
// Returns the folder; the run's shots are <folder>/<name>.png.
function runHeadless(program, name, { script, args = [], work, dir: again } = {}) {
  const dir = again || path.join(tmp, name);
  fs.mkdirSync(dir, { recursive: true });
  if (work && !again) fs.cpSync(work, dir, { recursive: true });
  const scriptText = (script || '').replace(/^shot (\S+)$/gm, (_, file) => `shot ${path.join(dir, file)}`);
  fs.writeFileSync(path.join(dir, 'run.script'), scriptText);
  execFileSync(path.join(bin, program), ['--video=headless', `--script=${path.join(dir, 'run.script')}`,
    `--shot=${path.join(dir, 'end.png')}`, ...args], { cwd: dir, stdio: ['ignore', 'ignore', 'inherit'] });
  return dir;
}

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

// The page's work folder (its files as the program sees them now) copied into `dir`.
async function copyPageWork(session, dir) {
  const files = await session.evaluate(`(() => {
    const files = {};
    for (const name of Module.FS.readdir('/work')) {
      const p = '/work/' + name;
      if (!Module.FS.isFile(Module.FS.stat(p).mode)) continue;
      const bytes = Module.FS.readFile(p);
      let text = '';
      for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
      files[name] = btoa(text);
    }
    return files;
  })()`);
  fs.rmSync(dir, { recursive: true, force: true });
  fs.mkdirSync(dir, { recursive: true });
  for (const [name, bytes] of Object.entries(files)) fs.writeFileSync(path.join(dir, name), Buffer.from(bytes, 'base64'));
  return dir;
}

async function comparePage(session, png, what) {
  const page = await framePixels(session);
  const result = compareBesideCursor(page, readPng(png));
  check(result.ok, `${what}: ${result.message}`);
}

async function openPage(session, url) {
  await session.send('Page.navigate', { url });
  await session.waitFor('window.Module && Module.webHost && (Module.webHost.idleSeq === Module.webHost.inputSeq || Module.webHost.ended)',
    30000, `${url} to show its first screen`);
}

// Plays a script in the page; every "shot NAME" line is compared with the headless NAME.
async function playAndCompare(session, script, headlessDir, what) {
  const player = new Player(session, {
    onShot: name => comparePage(session, path.join(headlessDir, name), `${what}, shot ${name}`),
  });
  await player.play(parseScript(script));
  // The headless run ends with the script; its last picture is end.png.
  await comparePage(session, path.join(headlessDir, 'end.png'), `${what}, at the end`);
}

const { server, port } = await serve(site);
const base = `http://127.0.0.1:${port}`;
const session = await launch(chromium);
const errors = [];
session.on(event => {
  if (event.method === 'Runtime.exceptionThrown') errors.push(event.params.exceptionDetails.exception?.description || event.params.exceptionDetails.text);
});
// One CSS pixel a frame pixel across, whatever the machine's screen.
await session.send('Emulation.setDeviceMetricsOverride', { width: 800, height: 760, deviceScaleFactor: 1, mobile: false });

try {
  // morv's first screen, as the desktop draws it.
  const started = Date.now();
  await openPage(session, `${base}/morv.html`);
  console.log(`morv: first screen ${Date.now() - started} ms after the page was asked for`);
  const mainDir = runHeadless('morv', 'main', { work: seedWork });
  await comparePage(session, path.join(mainDir, 'end.png'), 'morv main screen');

  // The sample-design tutorial with keys and the mouse, seeded alike.
  const tutorial = fs.readFileSync(path.join(here, 'scripts', 'tutorial.script'), 'utf8');
  const tutorialDir = runHeadless('morv', 'tutorial', { script: tutorial, args: ['--seed=7'], work: seedWork });
  await openPage(session, `${base}/morv.html?seed=7`);
  await playAndCompare(session, tutorial, tutorialDir, 'tutorial');

  // Settings saved in the page are there after a reload: the setup menu changes Music and
  // saves; after the reload the setup file has the new bytes and the menu shows them as
  // a second desktop run in the same work folder does.
  const setupBefore = await session.evaluate(`Array.from(Module.FS.readFile('/work/MORV.CFG')).join(',')`);
  const setupChange = fs.readFileSync(path.join(here, 'scripts', 'setup-change.script'), 'utf8');
  await new Player(session).play(parseScript(setupChange));
  const setupSaved = await session.evaluate(`Array.from(Module.FS.readFile('/work/MORV.CFG')).join(',')`);
  check(setupSaved !== setupBefore, `the setup menu saved the setup file (${setupBefore} -> ${setupSaved})`);
  await openPage(session, `${base}/morv.html`);
  const setupAfter = await session.evaluate(`Array.from(Module.FS.readFile('/work/MORV.CFG')).join(',')`);
  check(setupAfter === setupSaved, 'the saved setup file is there after a reload');
  const setupDir = runHeadless('morv', 'setup', { script: setupChange, work: seedWork });
  runHeadless('morv', 'setup', { script: 'key 4\n', dir: setupDir });
  await new Player(session).play(parseScript('key 4\n'));
  await comparePage(session, path.join(setupDir, 'end.png'), 'the setup menu after the reload');
  await new Player(session).play(parseScript('key Esc\n'));

  // An experiment saved in the work folder exports as CSV through the page's morvdb.
  const lines = await session.evaluate(`(async () => {
    await new Promise((resolve, reject) => { const s = document.createElement('script'); s.src = 'morvdb.js'; s.onload = resolve; s.onerror = reject; document.head.appendChild(s); });
    let out = '';
    const tool = await createMorvdb({ print: line => { out += line + '\\n'; }, printErr: () => {} });
    tool.FS.mkdir('/work');
    for (const name of Module.FS.readdir('/work')) {
      const p = '/work/' + name;
      if (Module.FS.isFile(Module.FS.stat(p).mode)) tool.FS.writeFile('/work/' + name, Module.FS.readFile(p));
    }
    const start = performance.now();
    const code = tool.callMain(['--work', '/work', 'run', '1', '--samples', '2000', '--condition', '1:SRSN:100',
      '--condition', '2:SRSW:100', '--condition', '3:SYS:100', '--condition', '1:SRSN:1000', '--seed', '11', '--csv']);
    return { code, out, ms: performance.now() - start };
  })()`);
  check(lines.code === 0 && lines.out.trim().split('\n').length === 5,
    `morvdb runs in the page and writes CSV (${lines.out.split('\n')[0].slice(0, 40)}...)`);
  console.log(`morvdb in the page: a 4 x 2,000-sample experiment in ${lines.ms.toFixed(0)} ms`);

  // An experiment conducted on the experiment screen in the page is saved in its work
  // folder: after a reload the experiment list names it as the desktop does after the same
  // keys in a copy of the page's folder, and the page's CSV button gives what the desktop's
  // morvdb gives of it.
  const experimentWork = await copyPageWork(session, path.join(tmp, 'experiment-work'));
  const experiment = fs.readFileSync(path.join(here, 'scripts', 'experiment-save.script'), 'utf8');
  const experimentDir = runHeadless('morv', 'experiment', { script: experiment, args: ['--seed=7'], work: experimentWork });
  await openPage(session, `${base}/morv.html?seed=7`);
  await playAndCompare(session, experiment, experimentDir, 'an experiment conducted on the screen');
  // A user's pause before the reload: the page writes its files to the browser's storage
  // half a second after the program waits for input.
  await sleep(1000);
  const listAgain = fs.readFileSync(path.join(here, 'scripts', 'experiment-list.script'), 'utf8');
  runHeadless('morv', 'experiment', { script: listAgain, dir: experimentDir });
  await openPage(session, `${base}/morv.html`);
  await playAndCompare(session, listAgain, experimentDir, 'the experiment list after a reload');
  const downloads = path.join(tmp, 'downloads');
  fs.mkdirSync(downloads, { recursive: true });
  await session.send('Page.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await session.evaluate(`(() => {
    document.getElementById('csv-population').value = '2';
    document.getElementById('csv-experiment').value = '1';
    document.getElementById('csv-button').click();
    return true;
  })()`);
  const csvFile = path.join(downloads, 'experiment-2-1.csv');
  for (let i = 0; i < 100 && !fs.existsSync(csvFile); i++) await sleep(50);
  const csv = fs.existsSync(csvFile) ? fs.readFileSync(csvFile, 'utf8') : '';
  const desktopCsv = execFileSync(path.join(bin, 'morvdb'), ['--work', experimentDir, 'show', '2', '1', '--csv'], { encoding: 'utf8' });
  check(csv.startsWith('condition,') && csv.trim().split('\n').length === 5 && csv === desktopCsv,
    `after a reload the saved experiment downloads as CSV, as the desktop's (${csv.trim().split('\n').length} lines)`);

  // Alt-P prints the screen to the page's printer port; the print button gives it as PNG.
  await new Player(session).play(parseScript('key Alt-P\nkey y\n'));
  await session.evaluate(`document.getElementById('print-button').click(), true`);
  const printFile = path.join(downloads, 'print-1.png');
  for (let i = 0; i < 100 && !fs.existsSync(printFile); i++) await sleep(50);
  if (fs.existsSync(printFile)) {
    const print = readPng(printFile);
    check(print.width >= 640 && print.height >= 350, `the printed screen downloads as a PNG of ${print.width} x ${print.height}`);
  } else {
    check(false, `the print button gave no PNG (${await session.evaluate("document.getElementById('status').textContent")})`);
  }

  // pixrun: a lesson opened from disk through the page's file button, then run with typed
  // answers.
  const lessonSource = path.join(here, 'scripts', 'WEBQUIZ.PIL');
  const lessonDir = path.join(tmp, 'lesson');
  fs.mkdirSync(lessonDir, { recursive: true });
  fs.copyFileSync(lessonSource, path.join(lessonDir, 'WEBQUIZ.PIL'));
  fs.copyFileSync(path.join(here, 'scripts', 'WEBDRAW.PIL'), path.join(lessonDir, 'WEBDRAW.PIL'));
  execFileSync(path.join(bin, 'pixpack'), [path.join(lessonDir, 'WEBQUIZ.PIL')]);
  execFileSync(path.join(bin, 'pixpack'), [path.join(lessonDir, 'WEBDRAW.PIL')], { stdio: 'ignore' });
  // Picked as a file of another machine might be named: the page gives it pixrun's .PIX.
  const picked = path.join(tmp, 'picked');
  fs.mkdirSync(picked, { recursive: true });
  fs.copyFileSync(path.join(lessonDir, 'WEBQUIZ.PIX'), path.join(picked, 'webquiz.pix'));
  fs.renameSync(path.join(lessonDir, 'WEBQUIZ.PIX'), path.join(lessonDir, 'webquiz.PIX'));
  await openPage(session, `${base}/pixrun.html?lesson=NOSUCH`).catch(() => {});
  const { root } = await session.send('DOM.getDocument');
  const { nodeId } = await session.send('DOM.querySelector', { nodeId: root.nodeId, selector: '#open-file' });
  await session.send('DOM.setFileInputFiles', { nodeId, files: [path.join(picked, 'webquiz.pix'), path.join(lessonDir, 'WEBDRAW.PIX')] });
  await session.waitFor(`Module.FS.analyzePath('/lessons/webquiz.PIX').exists && Module.FS.analyzePath('/lessons/WEBDRAW.PIX').exists`,
    5000, 'the picked lessons in /lessons');
  await session.evaluate(`new Promise(resolve => Module.FS.syncfs(false, () => resolve(true)))`);
  const quiz = fs.readFileSync(path.join(here, 'scripts', 'quiz.script'), 'utf8');
  const quizDir = runHeadless('pixrun', 'quiz', { script: quiz, args: ['webquiz'], work: lessonDir });
  await openPage(session, `${base}/pixrun.html?lesson=webquiz`);
  await playAndCompare(session, quiz, quizDir, 'pixrun lesson');

  // The page says the lesson waits only once it does: the looks at the keyboard between
  // the steps of a drawing are no wait, so the answer typed on the signal is not thrown
  // away by the question's flush.
  const word = 'text ok\nkey Enter\n';
  const drawDir = runHeadless('pixrun', 'draw', { script: word, args: ['WEBDRAW'], work: lessonDir });
  await openPage(session, `${base}/pixrun.html?lesson=WEBDRAW`);
  await playAndCompare(session, word, drawDir, 'a word typed when the page says a drawing lesson waits');

  // The lessons that ship: each one's first screen as the desktop draws it.
  const shipped = path.join(site, '..', 'seed', 'pixrun', 'lessons');
  const shippedNames = fs.readdirSync(shipped).filter(name => /\.PIX$/i.test(name))
    .map(file => file.replace(/\.PIX$/i, ''));
  check(shippedNames.includes('SAMPLING'), 'the lesson on sampling error is preloaded');
  for (const name of shippedNames) {
    const dir = runHeadless('pixrun', `lesson-${name}`, { args: [name], work: shipped });
    await openPage(session, `${base}/pixrun.html?lesson=${name}`);
    await comparePage(session, path.join(dir, 'end.png'), `shipped lesson ${name}, first screen`);
    // The page without a lesson in its URL (the start page's link) opens this one, and
    // takes typed answers: a name, a wrong answer and its hint, the right one.
    if (name === 'SAMPLING') {
      const answers = 'text Ann\nkey Enter\nkey Space\ntext the 4\nkey Enter\nshot hint.png\n' +
        'text all 10\nkey Enter\n';
      const answered = runHeadless('pixrun', 'sampling-answered', { script: answers, args: [name], work: shipped });
      await openPage(session, `${base}/pixrun.html`);
      await playAndCompare(session, answers, answered, 'pixrun.html without a lesson, answered');
    }
  }

  // Two tabs, the page at rest, a large screen, keys and shortcuts, the end of a run, a
  // touch device, the start page.
  await classroomChecks({ session, base, check, openPage, runHeadless, comparePage, seedWork, shipped, tmp, bin });
} catch (error) {
  check(false, error.stack || String(error));
} finally {
  for (const error of errors) check(false, `the page threw: ${error}`);
  await session.close();
  server.close();
}
console.log(failures ? `${failures} check(s) failed` : 'all browser checks passed');
process.exit(failures ? 1 : 0);
