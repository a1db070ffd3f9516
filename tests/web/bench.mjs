// The benchmark race in Debian's headless Chromium as a phone: prints the game's --bench
// JSON line, the page's memory and the bytes it fetched, one JSON object per run.
//   node bench.mjs URL DPR [QUERY]     e.g. node bench.mjs http://127.0.0.1:8026/ 3 bench
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const [url, dpr = '3', query = 'bench'] = process.argv.slice(2);
const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'downhill-bench-'));
const browser = await puppeteer.launch({ executablePath: process.env.CHROMIUM || '/usr/bin/chromium', headless: true,
                                         userDataDir: profile, args, protocolTimeout: 600000 });
try {
  const page = await browser.newPage();
  await page.setViewport({ width: 390, height: 844, deviceScaleFactor: Number(dpr), isMobile: true, hasTouch: true });
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  let bytes = 0;
  cdp.on('Network.loadingFinished', (e) => { bytes += e.encodedDataLength; });
  let result = null;
  const resolution = [];
  page.on('console', (m) => {
    const text = m.text();
    if (/^\{.*"frameMs"/.test(text)) result = JSON.parse(text);
    const r = /render resolution (\d+x\d+)/.exec(text);
    if (r) resolution.push(r[1]);
  });
  const opened = Date.now();
  await page.goto(url + '?' + query, { waitUntil: 'load' });
  while (!result && Date.now() - opened < 600000) await new Promise((r) => setTimeout(r, 200));
  const metrics = await page.metrics();
  const wasmHeap = await page.evaluate(() => (typeof HEAP8 !== 'undefined' ? HEAP8.length : 0));
  console.log(JSON.stringify({ dpr: Number(dpr), query, bench: result, scalerSettled: resolution.at(-1) || null,
                               jsHeapMiB: +(metrics.JSHeapUsedSize / 1048576).toFixed(1),
                               wasmHeapMiB: +(wasmHeap / 1048576).toFixed(1), bytes, seconds: (Date.now() - opened) / 1000 }));
} finally {
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
