// Headless chromium driven over its DevTools protocol (no packages: Node's own WebSocket,
// run node with --experimental-websocket), and the host script format played as real
// browser input events.
import { spawn } from 'node:child_process';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';

const sleep = ms => new Promise(resolve => setTimeout(resolve, ms));

// ---- chromium, from PATH or $CHROMIUM.
export function findChromium() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || '').split(':')) {
    for (const name of ['chromium', 'chromium-browser']) {
      const candidate = path.join(dir, name);
      if (fs.existsSync(candidate)) return candidate;
    }
  }
  return null;
}

export async function launch(executable, { width = 800, height = 800 } = {}) {
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'web-test-profile-'));
  const args = [
    '--headless', '--disable-gpu', '--disable-quic', '--no-first-run',
    '--disable-background-networking', '--disable-component-update', '--disable-sync',
    '--autoplay-policy=no-user-gesture-required', '--hide-scrollbars',
    `--window-size=${width},${height}`, `--user-data-dir=${profile}`,
    '--remote-debugging-port=0', 'about:blank',
  ];
  // Chromium will not start as root with its sandbox; users are not root.
  if (process.getuid?.() === 0) args.unshift('--no-sandbox');
  const child = spawn(executable, args, { stdio: ['ignore', 'ignore', 'pipe'] });
  let stderr = '';
  child.stderr.on('data', chunk => { stderr += chunk; });
  const portFile = path.join(profile, 'DevToolsActivePort');
  for (let i = 0; !fs.existsSync(portFile) || fs.readFileSync(portFile, 'utf8').split('\n').length < 2; i++) {
    if (i > 200 || child.exitCode !== null) throw new Error(`chromium did not start:\n${stderr}`);
    await sleep(50);
  }
  const port = fs.readFileSync(portFile, 'utf8').split('\n')[0].trim();
  const targets = await (await fetch(`http://127.0.0.1:${port}/json/list`)).json();
  const page = targets.find(t => t.type === 'page');
  const session = await connect(page.webSocketDebuggerUrl);
  session.pid = child.pid;
  // A second tab of the same browser (one origin, one storage), driven like the first.
  session.openTab = async () => {
    const target = await (await fetch(`http://127.0.0.1:${port}/json/new?about:blank`, { method: 'PUT' })).json();
    const tab = await connect(target.webSocketDebuggerUrl);
    tab.close = async () => {
      await fetch(`http://127.0.0.1:${port}/json/close/${target.id}`);
      tab.socket.close();
    };
    return tab;
  };
  session.close = async () => {
    session.socket.close();
    child.kill();
    await new Promise(resolve => child.exitCode !== null ? resolve() : child.on('exit', resolve));
    // Helpers of chromium may still write there for a moment.
    for (let i = 0; i < 20; i++) {
      try {
        fs.rmSync(profile, { recursive: true, force: true });
        break;
      } catch {
        await sleep(100);
      }
    }
  };
  return session;
}

async function connect(url) {
  const socket = new WebSocket(url);
  await new Promise((resolve, reject) => {
    socket.onopen = resolve;
    socket.onerror = reject;
  });
  let nextId = 1;
  const pending = new Map();
  const listeners = [];
  socket.onmessage = message => {
    const data = JSON.parse(message.data);
    if (data.id && pending.has(data.id)) {
      const { resolve, reject } = pending.get(data.id);
      pending.delete(data.id);
      if (data.error) reject(new Error(`${data.error.message} ${data.error.data || ''}`));
      else resolve(data.result);
    } else if (data.method) {
      for (const listener of listeners) listener(data);
    }
  };
  const session = {
    socket,
    send(method, params = {}) {
      const id = nextId++;
      socket.send(JSON.stringify({ id, method, params }));
      return new Promise((resolve, reject) => pending.set(id, { resolve, reject }));
    },
    on(listener) { listeners.push(listener); },
    async evaluate(expression) {
      const result = await session.send('Runtime.evaluate', { expression, returnByValue: true, awaitPromise: true });
      if (result.exceptionDetails) throw new Error(`${expression}: ${result.exceptionDetails.text} ${result.exceptionDetails.exception?.description || ''}`);
      return result.result.value;
    },
    async waitFor(expression, timeoutMs, what) {
      const end = Date.now() + timeoutMs;
      for (;;) {
        const value = await session.evaluate(expression);
        if (value) return value;
        if (Date.now() > end) throw new Error(`timed out waiting for ${what || expression}`);
        await sleep(20);
      }
    },
  };
  await session.send('Runtime.enable');
  await session.send('Page.enable');
  return session;
}

// CPU time (ms) used so far by the process `pid` and each of its descendants (Linux
// /proc): a map from process id to its time.
export function processTreeCpuMs(pid) {
  const ticksPerSecond = 100;  // USER_HZ on Linux
  const children = new Map();
  const times = new Map();
  for (const entry of fs.readdirSync('/proc')) {
    if (!/^[0-9]+$/.test(entry)) continue;
    let stat;
    try {
      stat = fs.readFileSync(`/proc/${entry}/stat`, 'utf8');
    } catch {
      continue;  // gone meanwhile
    }
    // The fields after the command, which is in parentheses and may hold blanks.
    const fields = stat.slice(stat.lastIndexOf(')') + 2).split(' ');
    const parent = Number(fields[1]);
    if (!children.has(parent)) children.set(parent, []);
    children.get(parent).push(Number(entry));
    times.set(Number(entry), (Number(fields[11]) + Number(fields[12])) * 1000 / ticksPerSecond);
  }
  const tree = new Map();
  for (const todo = [pid]; todo.length;) {
    const next = todo.pop();
    tree.set(next, times.get(next) || 0);
    todo.push(...(children.get(next) || []));
  }
  return tree;
}

// The CPU time (ms) the processes of `after` used since `before` (processTreeCpuMs): a
// process that ended meanwhile is not counted, one that started counts whole.
export function cpuMsBetween(before, after) {
  let ms = 0;
  for (const [pid, time] of after) ms += time - (before.get(pid) || 0);
  return ms;
}

// ---- The host script's keys as DOM key events: the US keyboard, as the script means.
const namedKeys = {
  Enter: ['Enter', 'Enter', 13], Esc: ['Escape', 'Escape', 27], Tab: ['Tab', 'Tab', 9],
  Space: ['Space', ' ', 32], Backspace: ['Backspace', 'Backspace', 8],
  Up: ['ArrowUp', 'ArrowUp', 38], Down: ['ArrowDown', 'ArrowDown', 40],
  Left: ['ArrowLeft', 'ArrowLeft', 37], Right: ['ArrowRight', 'ArrowRight', 39],
  Ins: ['Insert', 'Insert', 45], Del: ['Delete', 'Delete', 46], Home: ['Home', 'Home', 36],
  End: ['End', 'End', 35], PgUp: ['PageUp', 'PageUp', 33], PgDn: ['PageDown', 'PageDown', 34],
};
for (let n = 1; n <= 10; n++) namedKeys[`F${n}`] = [`F${n}`, `F${n}`, 111 + n];
const shifted = { '!': '1', '@': '2', '#': '3', '$': '4', '%': '5', '^': '6', '&': '7', '*': '8', '(': '9', ')': '0',
  '_': '-', '+': '=', '{': '[', '}': ']', '|': '\\', ':': ';', '"': "'", '~': '`', '<': ',', '>': '.', '?': '/' };
const punctuation = { '-': 'Minus', '=': 'Equal', '[': 'BracketLeft', ']': 'BracketRight', '\\': 'Backslash',
  ';': 'Semicolon', "'": 'Quote', '`': 'Backquote', ',': 'Comma', '.': 'Period', '/': 'Slash', ' ': 'Space' };

// {code, key, keyCode, modifiers, text} for a script key name; modifiers: 1 Alt, 2 Ctrl, 8 Shift.
export function domKey(name) {
  const combo = /^(Alt|Ctrl)-(.)$/.exec(name);
  if (combo) {
    const base = domKey(combo[2].toLowerCase());
    return { ...base, modifiers: combo[1] === 'Alt' ? 1 : 2, text: undefined };
  }
  if (namedKeys[name]) {
    const [code, key, keyCode] = namedKeys[name];
    return { code, key, keyCode, modifiers: 0, text: key === ' ' ? ' ' : key === 'Enter' ? '\r' : undefined };
  }
  if (name.length !== 1) throw new Error(`no key ${name}`);
  const c = name;
  let modifiers = 0;
  let base = c;
  if (/[A-Z]/.test(c)) {
    modifiers = 8;
    base = c.toLowerCase();
  } else if (shifted[c]) {
    modifiers = 8;
    base = shifted[c];
  }
  let code;
  if (/[a-z]/.test(base)) code = `Key${base.toUpperCase()}`;
  else if (/[0-9]/.test(base)) code = `Digit${base}`;
  else if (punctuation[base]) code = punctuation[base];
  else throw new Error(`no key types ${c}`);
  const keyCode = /[a-z]/.test(base) ? base.toUpperCase().charCodeAt(0) : base.charCodeAt(0);
  return { code, key: c, keyCode, modifiers, text: c };
}

export function parseScript(text) {
  const steps = [];
  for (const raw of text.split('\n')) {
    const line = raw.replace(/\r$/, '');
    const trimmed = line.trim();
    if (trimmed === '' || trimmed.startsWith('#')) continue;
    const [command] = trimmed.split(/\s+/, 1);
    const rest = line.slice(line.indexOf(command) + command.length + 1);
    const numbers = trimmed.split(/\s+/).slice(1).map(Number);
    switch (command) {
      case 'key': steps.push({ kind: 'key', name: rest === ' ' || rest === '' ? 'Space' : rest.trim() || 'Space' }); break;
      case 'text': for (const c of rest) steps.push({ kind: 'key', name: c === ' ' ? 'Space' : c }); break;
      case 'mouse': steps.push({ kind: 'mouse', x: numbers[0], y: numbers[1] }); break;
      case 'click':
        steps.push({ kind: 'mouse', x: numbers[0], y: numbers[1], press: 'left' });
        steps.push({ kind: 'mouse', release: 'left' });
        break;
      case 'press': steps.push({ kind: 'mouse', press: rest.trim() || 'left' }); break;
      case 'release': steps.push({ kind: 'mouse', release: rest.trim() || 'left' }); break;
      case 'wait': steps.push({ kind: 'wait', ms: numbers[0] }); break;
      case 'shot': steps.push({ kind: 'shot', path: rest.trim() }); break;
      default: throw new Error(`script line not understood: ${line}`);
    }
  }
  return steps;
}

// Plays a script in the page like the headless back end does: each step once the program
// waits for input again (Module.webHost.idleSeq caught up with inputSeq).
export class Player {
  constructor(session, { onShot } = {}) {
    this.session = session;
    this.onShot = onShot;
    this.pointer = { x: 0, y: 0, buttons: 0 };
  }

  async waitIdle(timeoutMs = 60000) {
    await this.session.waitFor('Module.webHost && (Module.webHost.idleSeq === Module.webHost.inputSeq || Module.webHost.ended)',
      timeoutMs, 'the program to wait for input');
  }

  async input(send) {
    const before = await this.session.evaluate('Module.webHost.inputSeq');
    await send();
    // Events the program takes count; one it ignores (a move within the same pixel) not.
    const end = Date.now() + 1000;
    while (Date.now() < end && await this.session.evaluate('Module.webHost.inputSeq') === before) await sleep(5);
    await this.waitIdle();
  }

  async canvasPoint(x, y) {
    const rect = await this.session.evaluate(`(() => { const r = document.getElementById('screen').getBoundingClientRect();
      return { left: r.left, top: r.top, width: r.width, height: r.height }; })()`);
    const size = await this.session.evaluate('Module.webHost.frameSize()');
    // The CSS pixel that holds the centre of frame pixel (x, y).
    const cssX = Math.floor((x + 0.5) * rect.width / size.width);
    const cssY = Math.floor((y + 0.5) * rect.height / size.height);
    return { x: rect.left + cssX + 0.5, y: rect.top + cssY + 0.5 };
  }

  async key(name) {
    const k = domKey(name);
    const common = { code: k.code, key: k.key, windowsVirtualKeyCode: k.keyCode, modifiers: k.modifiers };
    await this.input(async () => {
      await this.session.send('Input.dispatchKeyEvent', { type: k.text ? 'keyDown' : 'rawKeyDown', text: k.text, ...common });
      await this.session.send('Input.dispatchKeyEvent', { type: 'keyUp', ...common });
    });
  }

  async mouse(step) {
    const bit = { left: 1, right: 2, middle: 4 };
    if (step.x !== undefined) {
      this.pointer.x = step.x;
      this.pointer.y = step.y;
    }
    const point = await this.canvasPoint(this.pointer.x, this.pointer.y);
    let type = 'mouseMoved';
    let button = 'none';
    if (step.press) {
      type = 'mousePressed';
      button = step.press;
      this.pointer.buttons |= bit[step.press];
    } else if (step.release) {
      type = 'mouseReleased';
      button = step.release;
      this.pointer.buttons &= ~bit[step.release];
    }
    await this.input(async () => {
      if (type !== 'mouseMoved') {
        // A press or release happens where the pointer is: move there first.
        await this.session.send('Input.dispatchMouseEvent', { type: 'mouseMoved', x: point.x, y: point.y,
          buttons: type === 'mousePressed' ? this.pointer.buttons & ~bit[button] : this.pointer.buttons | bit[button] });
      }
      await this.session.send('Input.dispatchMouseEvent', { type, x: point.x, y: point.y, button,
        buttons: this.pointer.buttons, clickCount: type === 'mouseMoved' ? 0 : 1 });
    });
  }

  async play(steps) {
    for (const step of steps) {
      if (step.kind === 'key') await this.key(step.name);
      else if (step.kind === 'mouse') await this.mouse(step);
      else if (step.kind === 'wait') {
        await sleep(step.ms);
        await this.waitIdle();
      } else if (step.kind === 'shot' && this.onShot) await this.onShot(step.path);
    }
  }
}

// The page's exact picture as RGB bytes, {width, height, rgb}.
export async function framePixels(session) {
  const frame = await session.evaluate('Module.webHost.frameBase64()');
  const rgba = Buffer.from(frame.rgba, 'base64');
  const rgb = Buffer.alloc(frame.width * frame.height * 3);
  for (let i = 0, j = 0; i < rgba.length; i += 4, j += 3) {
    rgb[j] = rgba[i];
    rgb[j + 1] = rgba[i + 1];
    rgb[j + 2] = rgba[i + 2];
  }
  return { width: frame.width, height: frame.height, rgb };
}
