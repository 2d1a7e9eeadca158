// The pages' static server (web/serve.mjs): files of its folder only, and a malformed
// request answered with 400 while the server goes on. Needs no web build.
//   node tests/web/serve_test.mjs
import fs from 'node:fs';
import http from 'node:http';
import os from 'node:os';
import path from 'node:path';

import { serve } from '../../web/serve.mjs';

const root = fs.mkdtempSync(path.join(os.tmpdir(), 'serve-test-'));
fs.writeFileSync(path.join(root, 'index.html'), 'start');
fs.writeFileSync(path.join(root, 'a b.txt'), 'spaced');
fs.writeFileSync(path.join(os.tmpdir(), 'serve-test-outside.txt'), 'outside');

// The raw request line as sent, so that malformed paths reach the server as they are.
function get(port, target) {
  return new Promise((resolve, reject) => {
    const request = http.request({ host: '127.0.0.1', port, path: target, method: 'GET' }, response => {
      let body = '';
      response.on('data', chunk => { body += chunk; });
      response.on('end', () => resolve({ status: response.statusCode, body }));
    });
    request.on('error', reject);
    request.end();
  });
}

const cases = [
  { target: '/', status: 200, body: 'start' },
  { target: '/a%20b.txt', status: 200, body: 'spaced' },
  { target: '/%', status: 400 },
  { target: '/%E0%A4%A', status: 400 },
  { target: '/%zz', status: 400 },
  { target: '/nothing.html', status: 404 },
  { target: '/..%2fserve-test-outside.txt', status: 404 },
  { target: '/%2e%2e/serve-test-outside.txt', status: 404 },
  { target: '/index.html%00', status: 404 },
  // Still serving after all of them.
  { target: '/index.html', status: 200, body: 'start' },
];

const { server, port } = await serve(root);
let failures = 0;
try {
  for (const c of cases) {
    const { status, body } = await get(port, c.target);
    const ok = status === c.status && (c.body === undefined || body === c.body);
    console.log(`${ok ? 'ok' : 'FAILED'}: ${c.target} -> ${status}${ok ? '' : ` (expected ${c.status})`}`);
    if (!ok) failures++;
  }
} finally {
  server.close();
  fs.rmSync(root, { recursive: true, force: true });
}
process.exit(failures ? 1 : 0);
