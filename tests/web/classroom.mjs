// The pages as a class uses them (called by web_test.mjs): two tabs on one origin, the page
// at rest, a sharp picture on a large screen, keys wherever the focus is and the
// browser's shortcuts left alone, the end of a run, a touch device answering the lesson,
// and the start page's links with the lesson's record downloaded.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import path from 'node:path';

import { Player, cpuMsBetween, parseScript, processTreeCpuMs } from './browser.mjs';
import { readPng } from './png.mjs';

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));
const egaColours = new Set(['0,0,0', '0,0,170', '0,170,0', '0,170,170', '170,0,0', '170,0,170', '170,85,0',
  '170,170,170', '85,85,85', '85,85,255', '85,255,85', '85,255,255', '255,85,85', '255,85,255', '255,255,85',
  '255,255,255']);

export async function classroomChecks(t) {
  const { session, base, check } = t;
  await restingPage(t);
  await sharpPicture(t);
  await session.send('Emulation.setDeviceMetricsOverride', { width: 800, height: 760, deviceScaleFactor: 1, mobile: false });
  await keysAndShortcuts(t);
  await endOfRun(t);
  await twoTabs(t);
  await touchDevice(t);
  await session.send('Emulation.setDeviceMetricsOverride', { width: 800, height: 760, deviceScaleFactor: 1, mobile: false });
  await startPage(t);
  check(true, 'the classroom checks ran to their end');
}

// The page's processes (all of chromium's) over `ms`, in per cent of one core.
async function cpuPercent(session, ms) {
  const before = processTreeCpuMs(session.pid);
  await sleep(ms);
  return cpuMsBetween(before, processTreeCpuMs(session.pid)) * 100 / ms;
}

async function restingPage({ session, base, check, openPage }) {
  const spanMs = 4000;
  await session.send('Page.navigate', { url: 'about:blank' });
  await sleep(1000);
  const blank = await cpuPercent(session, spanMs);
  for (const [what, url] of [['morv on its main menu', `${base}/morv.html`], ['pixrun at an answer', `${base}/pixrun.html`]]) {
    await openPage(session, url);
    await sleep(2500);  // the files saved after the first wait, the last page's processes gone
    const frames = await session.evaluate('Module.webHost.frames');
    const busy = await cpuPercent(session, spanMs);
    const framesAfter = await session.evaluate('Module.webHost.frames');
    console.log(`at rest, ${what}: ${busy.toFixed(1)} % of a core (a blank page ${blank.toFixed(1)} %), ` +
      `${framesAfter - frames} pictures presented in ${spanMs} ms`);
    check(busy - blank < 5, `at rest, ${what}: within a few per cent of a core of a blank page (${busy.toFixed(1)} % against ${blank.toFixed(1)} %)`);
    check(framesAfter === frames, `at rest, ${what}: no picture presented while nothing changes (${framesAfter - frames})`);
  }
}

async function sharpPicture({ session, base, check, openPage, tmp }) {
  for (const ratio of [1, 2]) {
    await session.send('Emulation.setDeviceMetricsOverride', { width: 1920, height: 1080, deviceScaleFactor: ratio, mobile: false });
    await openPage(session, `${base}/morv.html`);
    const rect = await session.evaluate(`(() => { const r = document.getElementById('screen').getBoundingClientRect();
      return { x: r.left, y: r.top, width: r.width, height: r.height }; })()`);
    const shot = await session.send('Page.captureScreenshot', { format: 'png', clip: { ...rect, scale: 1 } });
    const file = path.join(tmp, `sharp-${ratio}.png`);
    fs.writeFileSync(file, Buffer.from(shot.data, 'base64'));
    const picture = readPng(file);
    const colours = new Set();
    for (let i = 0; i < picture.rgb.length; i += 3) colours.add(`${picture.rgb[i]},${picture.rgb[i + 1]},${picture.rgb[i + 2]}`);
    const foreign = [...colours].filter(colour => !egaColours.has(colour));
    console.log(`1920 x 1080 at devicePixelRatio ${ratio}: the picture ${rect.width} x ${rect.height} CSS pixels, ` +
      `a screenshot of ${picture.width} x ${picture.height} with ${colours.size} colours`);
    check(foreign.length === 0 && colours.size <= 16,
      `at 1920 x 1080, devicePixelRatio ${ratio}: the screenshot holds only the picture's colours (${colours.size}, ${foreign.length} others)`);
    check(rect.width === 1280 && picture.width === 1280 * ratio,
      `at 1920 x 1080, devicePixelRatio ${ratio}: the largest whole multiple across (${rect.width} CSS pixels, ${picture.width} device pixels)`);
  }
}

// A synthetic key event as the page's listener sees it; whether the page kept it from the
// browser, and whether the program got it.
async function pressInPage(session, init) {
  return session.evaluate(`(() => {
    const before = Module.webHost.inputSeq;
    const event = new KeyboardEvent('keydown', Object.assign({ bubbles: true, cancelable: true }, ${JSON.stringify(init)}));
    document.getElementById('help').dispatchEvent(event);
    return { prevented: event.defaultPrevented, taken: Module.webHost.inputSeq !== before };
  })()`);
}

async function keysAndShortcuts({ session, base, check, openPage, runHeadless, comparePage, seedWork }) {
  await openPage(session, `${base}/morv.html`);
  // A click on the help text beside the picture, then a key: it reaches morv.
  const help = await session.evaluate(`(() => { const r = document.getElementById('help').getBoundingClientRect();
    return { x: r.left + 20, y: r.top + 8 }; })()`);
  for (const type of ['mousePressed', 'mouseReleased']) {
    await session.send('Input.dispatchMouseEvent', { type, x: help.x, y: help.y, button: 'left', buttons: type === 'mousePressed' ? 1 : 0, clickCount: 1 });
  }
  const focused = await session.evaluate('document.activeElement.id || document.activeElement.tagName');
  await new Player(session).play(parseScript('key Down\n'));
  const dir = runHeadless('morv', 'key-after-click', { script: 'key Down\n', work: seedWork });
  await comparePage(session, path.join(dir, 'end.png'), `a key after a click beside the picture (the focus on ${focused}) reaches morv`);
  const cases = [
    { what: 'Ctrl-R', init: { code: 'KeyR', key: 'r', ctrlKey: true }, browsers: true },
    { what: 'Ctrl-minus', init: { code: 'Minus', key: '-', ctrlKey: true }, browsers: true },
    { what: 'F12', init: { code: 'F12', key: 'F12' }, browsers: true },
    { what: 'Alt-D', init: { code: 'KeyD', key: 'd', altKey: true }, browsers: true },
    { what: 'F5', init: { code: 'F5', key: 'F5' }, browsers: false },
    { what: 'Alt-M', init: { code: 'KeyM', key: 'm', altKey: true }, browsers: false },
  ];
  for (const c of cases) {
    const { prevented, taken } = await pressInPage(session, c.init);
    check(c.browsers ? !prevented && !taken : prevented && taken,
      `${c.what} ${c.browsers ? 'is left to the browser' : 'reaches morv and not the browser'} (prevented ${prevented}, taken ${taken})`);
  }
  await new Player(session).waitIdle();
}

async function endOfRun({ session, base, check, openPage, bin }) {
  await openPage(session, `${base}/morv.html`);
  await new Player(session).play(parseScript('key Alt-X\nkey y\n'));
  const ended = await session.evaluate(`({ shown: !document.getElementById('ended').hidden,
    canvas: document.getElementById('screen').style.visibility, text: document.getElementById('ended').textContent })`);
  check(ended.shown && ended.canvas === 'hidden' && /morv has ended/.test(ended.text) && /Start again/.test(ended.text),
    `after Alt-X and y the picture's place says that morv has ended and how to start again (${ended.text.replace(/\s+/g, ' ').trim()})`);
  // The whole help text of /? in the page, as the desktop prints it.
  const help = execFileSync(path.join(bin, 'morv'), ['--video=headless', '/?'], { encoding: 'utf8' }).trim().split('\n');
  await openPage(session, `${base}/morv.html?args=/?`);
  const shown = (await session.evaluate(`document.getElementById('ended-output').textContent`)).trim().split('\n');
  check(shown.length === help.length && shown.join('\n') === help.join('\n'),
    `morv.html?args=/? shows the whole help text (${shown.length} of ${help.length} lines)`);
}

const filesOf = `(() => Module.FS.readdir('/work').filter(name => !name.startsWith('.')))()`;

async function twoTabs({ session, base, check, openPage }) {
  await openPage(session, `${base}/morv.html`);
  const tab = await session.openTab();
  try {
    await openPage(tab, `${base}/morv.html`);
    const notices = [await session.evaluate(`document.getElementById('notice').hidden`),
      await tab.evaluate(`document.getElementById('notice').textContent`)];
    check(notices[0] === true && /another tab/.test(notices[1]),
      `the second tab says it works on a copy (${notices[1].slice(0, 60)}...), the first says nothing`);
    // Tab A imports the iris data as population 3 and saves it.
    await new Player(session).play(parseScript('key 3\nkey Down\nkey Down\nkey Enter\nkey y\ntext /data/iris.csv\nkey Enter\n'));
    check((await session.evaluate(filesOf)).includes('DATA.P03'), 'tab A imported a population (DATA.P03)');
    await sleep(1000);
    // Tab B: a key, a save of the setup, a pause, a reload.
    await new Player(tab).play(parseScript('key Down\nkey 4\nkey Up\nkey Up\nkey Space\nkey Tab\nkey Enter\nwait 2500\nkey Esc\n'));
    await sleep(1000);
    await openPage(tab, `${base}/morv.html`);
    check((await tab.evaluate(filesOf)).includes('DATA.P03'), 'after a key, a save and a reload in tab B, B has A\'s import');
    await openPage(session, `${base}/morv.html`);
    check((await session.evaluate(filesOf)).includes('DATA.P03') && await session.evaluate(`document.getElementById('notice').hidden`),
      'after a reload of tab A, A\'s import is there and A keeps the files');
    // pixrun's lessons have one writer too: the lesson's record written in tab B is not
    // kept, what tab A keeps stays.
    await openPage(session, `${base}/pixrun.html`);
    await openPage(tab, `${base}/pixrun.html`);
    const lessonNotices = [await session.evaluate(`document.getElementById('notice').hidden`),
      await tab.evaluate(`document.getElementById('notice').textContent`)];
    check(lessonNotices[0] === true && /another tab/.test(lessonNotices[1]), 'a second pixrun tab says it works on a copy');
    await new Player(tab).play(parseScript('text Tab B\nkey Enter\n'));
    await sleep(1000);
    await openPage(tab, `${base}/pixrun.html`);
    const record = await tab.evaluate(`(() => { try { return new TextDecoder().decode(Module.FS.readFile('/lessons/sampling.rec')); } catch { return ''; } })()`);
    check(!record.includes('Tab B'), 'what the second pixrun tab wrote was not kept');
  } finally {
    await tab.close();
  }
}

// Waits until the program took the input `send` gives and waits again.
async function inputThen(session, send) {
  const before = await session.evaluate('Module.webHost.inputSeq');
  await send();
  const end = Date.now() + 2000;
  while (Date.now() < end && await session.evaluate('Module.webHost.inputSeq') === before) await sleep(5);
  await new Player(session).waitIdle();
}

async function tap(session, selector) {
  const point = await session.evaluate(`(() => { const r = document.querySelector(${JSON.stringify(selector)}).getBoundingClientRect();
    return { x: r.left + r.width / 2, y: r.top + r.height / 2 }; })()`);
  await session.send('Input.dispatchTouchEvent', { type: 'touchStart', touchPoints: [point] });
  await session.send('Input.dispatchTouchEvent', { type: 'touchEnd', touchPoints: [] });
}

async function touchDevice({ session, base, check, openPage, runHeadless, comparePage, shipped }) {
  await session.send('Emulation.setDeviceMetricsOverride', { width: 400, height: 800, deviceScaleFactor: 2, mobile: true });
  await session.send('Emulation.setTouchEmulationEnabled', { enabled: true, maxTouchPoints: 1 });
  try {
    await openPage(session, `${base}/pixrun.html`);
    const width = await session.evaluate(`document.getElementById('screen').getBoundingClientRect().width`);
    check(width <= 400 && width >= 360, `upright on a phone the picture fits the screen's width (${width} of 400 CSS pixels)`);
    await tap(session, '#screen');
    const state = await session.evaluate(`({ focus: document.activeElement.id, strip: !document.getElementById('key-strip').hidden })`);
    check(state.focus === 'touch-keys' && state.strip, `a tap on the picture focuses the field for the on-screen keyboard and shows the key strip (${JSON.stringify(state)})`);
    const type = text => inputThen(session, () => session.send('Input.insertText', { text }));
    const enter = () => inputThen(session, () => tap(session, '#key-strip [data-key="Enter"]'));
    await type('Ann');
    await enter();
    await type(' ');
    for (const c of 'all 10') await type(c);
    await enter();
    const answers = 'text Ann\nkey Enter\nkey Space\ntext all 10\nkey Enter\n';
    const dir = runHeadless('pixrun', 'touch-answered', { script: answers, args: ['SAMPLING'], work: shipped });
    await comparePage(session, path.join(dir, 'end.png'), 'the first question answered through the on-screen keyboard and the key strip');
  } finally {
    await session.send('Emulation.setTouchEmulationEnabled', { enabled: false });
  }
}

async function startPage({ session, base, check, openPage, runHeadless, comparePage, seedWork, shipped, tmp }) {
  await session.send('Page.navigate', { url: `${base}/index.html` });
  await session.waitFor(`document.readyState === 'complete' && document.getElementById('start-lesson')`, 10000, 'the start page');
  const links = await session.evaluate(`({ tutorial: document.getElementById('start-tutorial').href,
    lesson: document.getElementById('start-lesson').href, icon: document.querySelector('link[rel=icon]').href })`);
  const icon = await fetch(links.icon);
  check(icon.ok && /svg/.test(icon.headers.get('content-type')), `the start page has a favicon (${links.icon})`);
  // Seeded alike, so that the boxes hold the same values.
  await openPage(session, `${links.tutorial}&seed=7`);
  const tutorialDir = runHeadless('morv', 'start-tutorial', { script: 'key 1\n', args: ['--seed=7'], work: seedWork });
  await comparePage(session, path.join(tutorialDir, 'end.png'), `the start page's link ${links.tutorial.replace(base, '')} opens the tutorial`);
  await openPage(session, links.lesson);
  const lessonDir = runHeadless('pixrun', 'start-lesson', { args: ['SAMPLING'], work: shipped });
  await comparePage(session, path.join(lessonDir, 'end.png'), `the start page's link ${links.lesson.replace(base, '')} opens the lesson`);
  await new Player(session).play(parseScript('text Bea\nkey Enter\n'));
  const downloads = path.join(tmp, 'lesson-downloads');
  fs.mkdirSync(downloads, { recursive: true });
  await session.send('Page.setDownloadBehavior', { behavior: 'allow', downloadPath: downloads });
  await session.evaluate(`document.getElementById('files-button').click(), true`);
  let file = null;
  for (let i = 0; i < 100 && !file; i++) {
    file = fs.readdirSync(downloads).find(name => !name.endsWith('.crdownload')) || null;
    if (!file) await sleep(50);
  }
  const bytes = file ? fs.readFileSync(path.join(downloads, file)).toString('latin1') : '';
  check(bytes.includes('sampling.rec') || file === 'sampling.rec', `Download files gives the lesson's record (${file})`);
  check(bytes.includes('student: Bea'), 'the downloaded record holds the answer just given');
  // Reset my work: the lessons' own files are gone after the page starts afresh.
  await session.evaluate(`(window.confirm = () => true, document.getElementById('reset-button').click(), true)`);
  await sleep(500);
  await session.waitFor(`window.Module && Module.webHost && Module.webHost.idleSeq === Module.webHost.inputSeq`, 30000, 'the page after a reset');
  const after = await session.evaluate(`Module.FS.readdir('/lessons')`);
  check(!after.includes('sampling.rec') && after.includes('SAMPLING.PIX'),
    `Reset my work leaves the shipped lessons and nothing else (${after.filter(name => !name.startsWith('.')).join(', ')})`);
}
