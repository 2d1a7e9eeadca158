// The sampling engine in wasm against the native build: morvdb's "run" of a 4 x 2,000-sample
// experiment on the synthetic population, in node (the page runs the same wasm), and the
// native morvdb on the same work folder. Prints both times; not a test (speed is no check).
//   NODE_PATH=... node --no-experimental-fetch tests/web/time_experiment.mjs SITE_DIR NATIVE_MORVDB
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import { createRequire } from 'node:module';
import os from 'node:os';
import path from 'node:path';

const [site, nativeMorvdb] = process.argv.slice(2).map(p => path.resolve(p));
const work = path.join(site, '..', 'seed', 'morv', 'work');
const args = ['run', '1', '--samples', '2000', '--condition', '1:SRSN:100', '--condition', '2:SRSW:100',
  '--condition', '3:SYS:100', '--condition', '1:SRSN:1000', '--seed', '11'];
const runs = 5;

function best(times) {
  return Math.min(...times).toFixed(0);
}

const native = [];
const copy = fs.mkdtempSync(path.join(os.tmpdir(), 'morvdb-time-'));
fs.cpSync(work, copy, { recursive: true });
let nativeOut = '';
for (let i = 0; i < runs; i++) {
  const start = performance.now();
  nativeOut = execFileSync(nativeMorvdb, ['--work', copy, ...args], { encoding: 'utf8' });
  native.push(performance.now() - start);
}

const require = createRequire(import.meta.url);
const createMorvdb = require(path.join(site, 'morvdb.js'));
const wasm = [];
const wasmRun = [];
let wasmOut = '';
for (let i = 0; i < runs; i++) {
  let out = '';
  const start = performance.now();
  const tool = await createMorvdb({ print: line => { out += line + '\n'; }, printErr: () => {} });
  tool.FS.mkdir('/work');
  for (const name of fs.readdirSync(work)) tool.FS.writeFile(`/work/${name}`, fs.readFileSync(path.join(work, name)));
  const run = performance.now();
  tool.callMain(['--work', '/work', ...args]);
  wasm.push(performance.now() - start);
  wasmRun.push(performance.now() - run);
  wasmOut = out;
}
fs.rmSync(copy, { recursive: true, force: true });
console.log(`4 x 2,000 samples (best of ${runs}): native ${best(native)} ms, wasm in node ${best(wasm)} ms ` +
  `(${(Math.min(...wasm) / Math.min(...native)).toFixed(2)} x) with loading the module and the files, ` +
  `${best(wasmRun)} ms for the run alone (native: the whole process)`);
console.log(nativeOut === wasmOut ? 'the same estimates from both' : `the estimates differ:\n${nativeOut}\n---\n${wasmOut}`);
