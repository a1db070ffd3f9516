// Plays the game's web build in Debian's headless Chromium as a phone (390 x 844 CSS
// pixels, device pixel ratio 3, touch): the page loads, the game reaches the menu, a
// touch on Play starts a race driven by a held and dragged finger, the bot plays a whole
// loop through the query string, a reload shows the same money and level, and a hidden
// page flushes the store.
//   node browser-test.mjs URL OUT_DIR
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import puppeteer from 'puppeteer-core';

const [url, outDir] = process.argv.slice(2);
if (!url || !outDir) {
  console.error('usage: node browser-test.mjs URL OUT_DIR');
  process.exit(2);
}
fs.mkdirSync(outDir, { recursive: true });
const logFile = fs.createWriteStream(path.join(outDir, 'console.log'));
const phone = { width: 390, height: 844, deviceScaleFactor: 3, isMobile: true, hasTouch: true };
const failures = [];
const started = Date.now();

function say(text) {
  const line = `[${((Date.now() - started) / 1000).toFixed(1)} s] ${text}`;
  console.log(line);
  logFile.write('## ' + line + '\n');
}
function check(ok, what) {
  say((ok ? 'ok   ' : 'FAIL ') + what);
  if (!ok) failures.push(what);
  return ok;
}

const args = ['--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--autoplay-policy=no-user-gesture-required',
              '--disable-background-timer-throttling', '--disable-renderer-backgrounding'];
// Chromium's sandbox cannot start as root; anywhere else it stays on.
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'downhill-chromium-'));
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  userDataDir: profile,
  args,
  protocolTimeout: 300000,
});

/// A page of the game with its console collected.
async function openPage(query = '') {
  const page = await browser.newPage();
  await page.setViewport(phone);
  const lines = [];
  page.on('console', (m) => {
    const text = m.text();
    lines.push(text);
    logFile.write(text + '\n');
  });
  page.on('pageerror', (e) => {
    lines.push('page error: ' + e.message);
    logFile.write('page error: ' + e.message + '\n');
  });
  const cdp = await page.createCDPSession();
  await cdp.send('Network.enable');
  const transfer = { bytes: 0, requests: 0 };
  cdp.on('Network.loadingFinished', (e) => {
    transfer.bytes += e.encodedDataLength;
    transfer.requests += 1;
  });
  page.lines = lines;
  page.transfer = transfer;
  page.openedAt = Date.now();
  await page.goto(url + query, { waitUntil: 'load' });
  return page;
}

/// Waits until a console line matches; returns the line (or null after the timeout).
async function waitForLine(page, pattern, seconds, from = 0) {
  const deadline = Date.now() + seconds * 1000;
  for (;;) {
    for (let i = from; i < page.lines.length; ++i) if (pattern.test(page.lines[i])) return page.lines[i];
    if (Date.now() >= deadline) return null;
    await new Promise((r) => setTimeout(r, 100));
  }
}

async function shot(page, name) {
  const file = path.join(outDir, name + '.png');
  await page.screenshot({ path: file });
  return file;
}

/// How varied the page looks: distinct colours in a coarse sample of a screenshot (a
/// WebGL canvas cannot be read back after its frame, a screenshot can).
async function screenColours(page) {
  const png = await page.screenshot({ encoding: 'base64' });
  return page.evaluate(async (data) => {
    const image = new Image();
    image.src = 'data:image/png;base64,' + data;
    await image.decode();
    const probe = document.createElement('canvas');
    probe.width = 60;
    probe.height = 130;
    const ctx = probe.getContext('2d');
    ctx.drawImage(image, 0, 0, probe.width, probe.height);
    const pixels = ctx.getImageData(0, 0, probe.width, probe.height).data;
    const colours = new Set();
    for (let i = 0; i < pixels.length; i += 4) colours.add((pixels[i] >> 3) << 10 | (pixels[i + 1] >> 3) << 5 | (pixels[i + 2] >> 3));
    const canvas = document.getElementById('canvas');
    return { colours: colours.size, width: canvas.width, height: canvas.height };
  }, png);
}

function record(line) {
  const m = /player record: level (\d+), money (\d+)/.exec(line || '');
  return m ? { level: Number(m[1]), money: Number(m[2]) } : null;
}

async function tap(page, x, y) {
  await page.touchscreen.touchStart(x, y);
  await new Promise((r) => setTimeout(r, 120));
  await page.touchscreen.touchEnd();
}

const figures = {};
try {
  // 1. The page loads and the game reaches the menu.
  let page = await openPage();
  const menu = await waitForLine(page, /screen: menu$/, 120);
  check(menu !== null, 'the game reaches the menu (its log line "screen: menu")');
  figures.menuSeconds = (Date.now() - page.openedAt) / 1000;
  figures.firstLoadBytes = page.transfer.bytes;
  const first = record(await waitForLine(page, /player record:/, 1));
  await new Promise((r) => setTimeout(r, 2500));  // the curtain opens, the menu's buttons come in
  await shot(page, 'menu');
  const menuPixels = await screenColours(page);
  check(menuPixels.width === 1170 && menuPixels.height === 2532,
        `the canvas is the screen in device pixels (${menuPixels.width} x ${menuPixels.height})`);
  check(menuPixels.colours > 40, `the menu is drawn (${menuPixels.colours} colours in the canvas)`);
  check(figures.firstLoadBytes <= 10e6, `the first load is at most 10 MB (${(figures.firstLoadBytes / 1e6).toFixed(2)} MB)`);
  check(!page.lines.some((l) => /^page error|WebGL: INVALID|GL_INVALID/.test(l)), 'no page or WebGL errors');

  // 2. A touch on Play starts a race; the finger holds and drags to drive it.
  const before = page.lines.length;
  await tap(page, 130, 770);  // Play, at the bottom left of the menu
  const race = await waitForLine(page, /screen: race$/, 30, before);
  check(race !== null, 'a touch on Play starts a race ("screen: race")');
  await new Promise((r) => setTimeout(r, 3000));
  await shot(page, 'race-start');
  // The tutorial first ("GOT IT!"), then the finger holds to speed up and drags to steer,
  // to the finish gauge (a tap stops its needle) and the results.
  await tap(page, 195, 576);
  await new Promise((r) => setTimeout(r, 500));
  await page.touchscreen.touchStart(195, 600);
  let gauge = null;
  let results = null;
  for (let i = 0; i < 900 && !gauge && !results; ++i) {
    await new Promise((r) => setTimeout(r, 100));
    await page.touchscreen.touchMove(195 + 25 * Math.sin(i / 15), 600);
    if (i === 60) await shot(page, 'race');
    gauge = await waitForLine(page, /finish gauge$/, 0, before);
    results = await waitForLine(page, /screen: (win|lose)$/, 0, before);
  }
  await page.touchscreen.touchEnd();
  if (check(gauge !== null || results !== null, 'the race by touch reaches its end (' + (gauge || results) + ')') && gauge) {
    await new Promise((r) => setTimeout(r, 400));
    await shot(page, 'gauge');
    await tap(page, 195, 500);  // stops the needle
    results = await waitForLine(page, /screen: (win|lose)$/, 90, before);
    check(results !== null, 'the tap on the gauge leads to the results (' + results + ')');
  }
  if (results) {
    await new Promise((r) => setTimeout(r, 2500));
    await shot(page, 'results');
  }
  check(!page.lines.slice(before).some((l) => /^page error/.test(l)), 'the race runs without page errors');

  // Back to the menu for the next race: the hidden page then pauses a race under way.
  const beforeNext = page.lines.length;
  for (let i = 0; i < 12 && !(await waitForLine(page, /screen: menu$/, 0, beforeNext)); ++i) {
    await tap(page, 195, 670);  // the results' and the leaderboard's Continue (both cover this point)
    await new Promise((r) => setTimeout(r, 2500));
  }
  const menuAgain = await waitForLine(page, /screen: menu$/, 30, beforeNext);
  if (menuAgain) {
    const beforePlay = page.lines.length;
    await tap(page, 130, 770);
    await waitForLine(page, /screen: race$/, 30, beforePlay);
    await new Promise((r) => setTimeout(r, 2000));
    await page.touchscreen.touchStart(195, 600);
    await new Promise((r) => setTimeout(r, 3000));
    await page.touchscreen.touchEnd();
  }

  // 3. A hidden page is the phone's background: the race pauses and the store is flushed.
  const beforeHide = page.lines.length;
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { value: 'hidden', configurable: true });
    Object.defineProperty(document, 'hidden', { value: true, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  check(await waitForLine(page, /page hidden: .*flushed/, 10, beforeHide) !== null, 'a hidden page flushes the store');
  check(await waitForLine(page, /^store: saved to IndexedDB/, 10, beforeHide) !== null, 'the flush reaches IndexedDB');
  const stored = await page.evaluate(() => new Promise((resolve) => {
    const open = indexedDB.open('/libsdl');
    open.onerror = () => resolve(-1);
    open.onsuccess = () => {
      const get = open.result.transaction('FILE_DATA').objectStore('FILE_DATA').get('/libsdl/Studio/DownhillRush/settings.db');
      get.onsuccess = () => resolve(get.result && get.result.contents ? get.result.contents.length : 0);
      get.onerror = () => resolve(-1);
    };
  }));
  check(stored > 0, `IndexedDB holds the store's file (${stored} bytes)`);
  await page.evaluate(() => {
    Object.defineProperty(document, 'visibilityState', { value: 'visible', configurable: true });
    Object.defineProperty(document, 'hidden', { value: false, configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  });
  await new Promise((r) => setTimeout(r, 1500));
  await shot(page, 'paused');
  // Closing the tab flushes too: the next page starts where this one ended.
  const levelAtClose = (results && /win$/.test(results) ? 1 : 0) + (first ? first.level : 1);
  await page.close({ runBeforeUnload: true });

  // 4. The bot plays a whole loop through the query string.
  page = await openPage('?autoplay=1');
  const loopLine = await waitForLine(page, /^\{"loop":1/, 600);
  if (check(loopLine !== null, 'autoplay=1 plays a whole loop and prints its JSON line')) {
    const loop = JSON.parse(loopLine);
    figures.loop = loop;
    check(loop.levelBefore === levelAtClose, `the closed tab kept its level (${loop.levelBefore})`);
    check(loop.moneyAfter === loop.moneyBefore + loop.reward,
          `money: ${loop.moneyBefore} + ${loop.reward} = ${loop.moneyAfter}`);
    const opens = loop.placing >= 1 && loop.placing <= 3 && !loop.destroyed;
    check(loop.levelAfter === loop.levelBefore + (opens ? 1 : 0),
          `level: ${loop.levelBefore} -> ${loop.levelAfter} (placing ${loop.placing})`);
  }
  check(await waitForLine(page, /^game ended: 0/, 60) !== null, 'the bot leaves the game with exit code 0');
  await page.close();

  // 5. A reload shows the same money and level.
  page = await openPage();
  const again = record(await waitForLine(page, /player record:/, 120));
  if (figures.loop && again) {
    check(again.level === figures.loop.levelAfter && again.money === figures.loop.moneyAfter,
          `after a reload: level ${again.level}, money ${again.money}`);
  } else {
    check(false, 'the reloaded page reads the player record');
  }
  await waitForLine(page, /screen: menu$/, 120);
  await new Promise((r) => setTimeout(r, 2500));
  await shot(page, 'menu-after-reload');
  figures.memory = await page.metrics().then((m) => m.JSHeapUsedSize);
  await page.close();
  figures.firstRecord = first;
} catch (e) {
  check(false, 'the test ran to its end: ' + (e && e.stack || e));
} finally {
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
fs.writeFileSync(path.join(outDir, 'figures.json'), JSON.stringify(figures, null, 2) + '\n');
say(failures.length ? `${failures.length} check(s) failed` : 'every check passed');
logFile.end();
process.exit(failures.length ? 1 : 0);
