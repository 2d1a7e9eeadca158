// A static server for the built pages on 127.0.0.1, for a try in a browser and for the
// browser test (tests/web). Usage: node web/serve.mjs DIR [PORT]   (PORT 0: any free one)
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.mjs': 'text/javascript',
  '.css': 'text/css', '.wasm': 'application/wasm', '.data': 'application/octet-stream',
  '.svg': 'image/svg+xml',
};

function answer(response, status, text) {
  response.writeHead(status, { 'Content-Type': 'text/plain' });
  response.end(`${text}\n`);
}

// Resolves with {server, port} once it listens.
export function serve(root, port = 0) {
  const base = path.resolve(root);
  const server = http.createServer((request, response) => {
    // A path that is no URL or does not decode (a lone "%") is the client's error; the
    // server goes on serving.
    let name;
    try {
      name = decodeURIComponent(new URL(request.url, 'http://localhost').pathname);
    } catch {
      answer(response, 400, 'bad request');
      return;
    }
    if (name.endsWith('/')) name += 'index.html';
    const file = path.join(base, path.normalize(name));
    if (name.includes('\0') || !file.startsWith(base + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      answer(response, 404, 'not found');
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream',
      'Cache-Control': 'no-cache' });
    fs.createReadStream(file).pipe(response);
  });
  return new Promise((resolve, reject) => {
    server.on('error', reject);
    server.listen(port, '127.0.0.1', () => resolve({ server, port: server.address().port }));
  });
}

if (process.argv[1] && path.resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  const [root, port] = process.argv.slice(2);
  if (!root) {
    console.error('usage: node web/serve.mjs DIR [PORT]');
    process.exit(2);
  }
  const { port: listening } = await serve(root, Number(port || 8000));
  console.log(`Serving ${path.resolve(root)} on http://127.0.0.1:${listening}/`);
  console.log(`  morv:   http://127.0.0.1:${listening}/morv.html`);
  console.log(`  pixrun: http://127.0.0.1:${listening}/pixrun.html?lesson=NAME`);
  console.log('Ctrl-C stops the server.');
}
