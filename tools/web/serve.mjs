// SPDX-License-Identifier: Apache-2.0
// A small static server for the page folder, on 127.0.0.1 only (for trying the page and for the
// browser tests; a school hosts the folder on any static web server instead).
//
//   node tools/web/serve.mjs DIR [PORT] [--log]   # PORT 0 (default 8640) picks a free one
//
// Prints "serving http://127.0.0.1:PORT/" once it listens; with --log also one line for each
// request it answers, "GET /data.pack 200" (the browser tests count them). Only GET and HEAD of files inside
// DIR are answered; every answer says "no-cache", so that a new build is seen at once (the
// page's service worker keeps its own copy for going offline).
import { createServer } from 'node:http';
import { createReadStream, statSync } from 'node:fs';
import { extname, join, normalize, resolve, sep } from 'node:path';

const TYPES = {
  '.html': 'text/html; charset=utf-8',
  '.js': 'text/javascript; charset=utf-8',
  '.mjs': 'text/javascript; charset=utf-8',
  '.css': 'text/css; charset=utf-8',
  '.json': 'application/json',
  '.webmanifest': 'application/manifest+json',
  '.wasm': 'application/wasm',
  '.svg': 'image/svg+xml',
  '.png': 'image/png',
  '.mp3': 'audio/mpeg',
  '.ogg': 'audio/ogg',
  '.wav': 'audio/wav',
  '.ttf': 'font/ttf',
  '.atlas': 'text/plain; charset=utf-8',
  '.plist': 'application/xml',
  '.txt': 'text/plain; charset=utf-8',
};

const args = process.argv.slice(2);
const log = args.includes('--log');
const [dir, portArg] = args.filter((a) => a !== '--log');
const root = resolve(dir || '.');
const port = Number(portArg ?? 8640);

function fileFor(urlPath) {
  let path;
  try {
    path = decodeURIComponent(urlPath);
  } catch {
    return null;
  }
  if (path.includes('\0')) return null;
  const full = normalize(join(root, path));
  if (full !== root && !full.startsWith(root + sep)) return null;
  try {
    const st = statSync(full);
    if (st.isDirectory()) return fileFor(join(path, 'index.html'));
    return st.isFile() ? { full, size: st.size } : null;
  } catch {
    return null;
  }
}

const server = createServer((req, res) => {
  if (log) res.on('finish', () => console.log(`${req.method} ${req.url} ${res.statusCode}`));
  if (req.method !== 'GET' && req.method !== 'HEAD') {
    res.writeHead(405, { Allow: 'GET, HEAD' }).end();
    return;
  }
  const url = new URL(req.url, 'http://127.0.0.1');
  const file = fileFor(url.pathname);
  if (!file) {
    res.writeHead(404, { 'Content-Type': 'text/plain' }).end('not found\n');
    return;
  }
  res.writeHead(200, {
    'Content-Type': TYPES[extname(file.full).toLowerCase()] || 'application/octet-stream',
    'Content-Length': file.size,
    'Cache-Control': 'no-cache',
  });
  if (req.method === 'HEAD') res.end();
  else createReadStream(file.full).pipe(res);
});

server.listen(port, '127.0.0.1', () => {
  console.log(`serving http://127.0.0.1:${server.address().port}/ from ${root}`);
});
for (const signal of ['SIGINT', 'SIGTERM']) process.on(signal, () => {
  server.close(() => process.exit(0));
  server.closeAllConnections();
});
