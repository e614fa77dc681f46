// make web-test: the browser build played by touch in the system's headless Chromium at 540×960.
// Waits for the main window, drags the stick to walk onto the first field, taps TRACTOR, checks the
// canvas changed where the tractor is, drives the rows until the field's stage moves on, reloads the
// page and checks the stage came back from IndexedDB; then damages one stored document, and then the
// whole profile, in IndexedDB and checks the game recovers each as on the desktop. One line per step;
// exit 0 on success, 1 on a failure or a time-out (in game seconds; a page that stops drawing counts
// as hung). The page only reports where things are (furrow_probe); every move is a touch.
//
// node tools/web/web-test.mjs [--dir build/web] [--shots DIR] [--fps SECONDS] [--slowdown N] [--stall SECONDS]
// --fps also measures the frame rate for that long on the main window, before the first touch;
// --slowdown N runs the page's CPU N times slower; --stall is how long without a frame counts as hung.
import http from 'node:http';
import fs from 'node:fs';
import os from 'node:os';
import path from 'node:path';
import { createRequire } from 'node:module';

const args = process.argv.slice(2);
const option = (name, fallback) => {
  const i = args.indexOf(name);
  return i >= 0 && i + 1 < args.length ? args[i + 1] : fallback;
};
const root = path.resolve(option('--dir', 'build/web'));
const shots = option('--shots', '');
if (shots) fs.mkdirSync(shots, { recursive: true });
const fpsSeconds = Number(option('--fps', '0'));
// Without a frame for this long the page counts as hung (the game's own waits are in game seconds).
const stallSeconds = Number(option('--stall', '120'));
// Slows the page's CPU this many times (DevTools throttling), to play it as a slow phone would.
const slowdown = Number(option('--slowdown', '1'));
const require = createRequire(path.join(root, 'npm', 'package.json'));
const puppeteer = require('puppeteer-core');

const W = 540, H = 960;
const damagedText = 'Your saved game was damaged. It was put aside and a new game begins.';
const started = Date.now();
const log = (text) => console.log(`web-test: ${text} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
const fail = (text) => {
  console.log(`web-test: FAILED: ${text}`);
  process.exitCode = 1;
  throw new Error(text);
};

// The page and its files, from this machine only.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const served = new Set(['furrow.html', 'furrow.js', 'furrow.wasm', 'furrow.data']);
const server = http.createServer((request, response) => {
  const name = path.basename(new URL(request.url, 'http://localhost').pathname);
  if (name === 'away.html') { // a page of the same origin without the game, to edit its saves from
    response.writeHead(200, { 'Content-Type': 'text/html' });
    response.end('<!doctype html><link rel="icon" href="data:,"><title>away</title>');
    return;
  }
  if (!served.has(name)) {
    response.writeHead(404);
    response.end();
    return;
  }
  fs.readFile(path.join(root, name), (error, data) => {
    if (error) {
      response.writeHead(404);
      response.end();
      return;
    }
    response.writeHead(200, { 'Content-Type': types[path.extname(name)] || 'application/octet-stream' });
    response.end(data);
  });
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const url = `http://127.0.0.1:${server.address().port}/furrow.html`;

const profile = fs.mkdtempSync(path.join(os.tmpdir(), 'furrow-web-'));
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || '/usr/bin/chromium',
  headless: true,
  userDataDir: profile, // IndexedDB survives the reload inside one profile
  // WebGL on the CPU (SwiftShader) unless FURROW_CHROMIUM_GL names other flags, e.g. Mesa's llvmpipe
  // through ANGLE: "--use-angle=gl-egl".
  args: ['--no-sandbox', '--ignore-gpu-blocklist', `--window-size=${W},${H}`,
         ...(process.env.FURROW_CHROMIUM_GL || '--use-angle=swiftshader --enable-unsafe-swiftshader').split(' ')],
});
const page = await browser.newPage();
const errors = [];
let logLevel = 'error';
const said = []; // everything the page printed, for what the game tells the player in its log
page.on('console', (message) => {
  const text = message.text();
  said.push(text);
  if (message.type() !== 'error') return;
  // The game's log reaches the console as errors line by line, whatever its level: its warnings (and
  // their further lines) are not failures.
  const level = /^\[(\w+)\] /.exec(text);
  if (level) logLevel = level[1];
  else if (!text.startsWith('furrow:') && logLevel !== 'error') return;
  if (level && level[1] !== 'error') return;
  errors.push(text);
});
page.on('pageerror', (error) => errors.push(String(error && error.message)));
await page.setViewport({ width: W, height: H, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });
if (slowdown > 1) await page.emulateCPUThrottling(slowdown);

// Probe positions are canvas pixels; touches are CSS pixels.
const cssScale = async () => page.evaluate(() => {
  const c = document.getElementById('canvas');
  return { x: c.clientWidth / c.width, y: c.clientHeight / c.height, left: c.getBoundingClientRect().left };
});
const checkErrors = () => {
  if (errors.length) fail(`the page reported: ${errors[0]}`);
};

// The game's frames pace the test: every step reads the state of a frame the test has not seen yet,
// so a slow page only slows the test. The page itself waits on animation frames, without timers here.
// The state is read in the same call that sees the new frame: each round trip to the page lets it draw
// more frames before the test answers.
let seenFrame = -1;
const nextFrame = async () => {
  let text = '{}';
  try {
    const handle = await page.waitForFunction(
      (after) => typeof Module !== 'undefined' && Module.calledRun && Module._furrow_frame &&
        Module._furrow_frame() > after && Module.ccall('furrow_probe', 'string'),
      { polling: 'raf', timeout: stallSeconds * 1000 }, seenFrame);
    text = await handle.jsonValue();
  } catch (error) {
    checkErrors();
    fail(`the page drew no frame for ${stallSeconds} s`);
  }
  checkErrors();
  const state = JSON.parse(text);
  if (state.time) seenFrame = state.time.frame;
  return state;
};
// Plays `step` once per state read until it returns a state; fails after `gameSeconds` of game time.
// A slow page draws several frames between two reads: `span` is the game time since the last one, the
// time for which the stick set now will hold.
const play = async (what, gameSeconds, step) => {
  let from = null, last = null;
  while (true) {
    const s = await nextFrame();
    if (!s.time) continue;
    if (from === null) from = s.time.seconds;
    s.span = last === null ? s.time.dt : s.time.seconds - last;
    last = s.time.seconds;
    const done = await step(s);
    if (done) return done;
    if (s.time.seconds - from > gameSeconds) fail(`timed out after ${gameSeconds} game seconds ${what}`);
  }
};
const waitFor = (what, gameSeconds, test) => play(`waiting for ${what}`, gameSeconds, (s) => test(s) && s);
const frames = async (count) => {
  for (let i = 0; i < count; i++) await nextFrame();
};
const shot = async (name) => {
  if (shots) await page.screenshot({ path: path.join(shots, name) });
};

// The stick: a thumb pressed low on the screen and dragged toward where the player should go. Screen
// x follows the world's x, screen y runs against its z. The stick measures the drag in fractions of the
// screen (viewport units): no speed inside minRad, full speed from maxRad.
const anchor = { x: W * 0.5, y: H * 0.6 };
let holding = false;
const steer = async (dx, dz, share, stick) => {
  const length = Math.hypot(dx, dz) || 1;
  const reach = stick ? stick.minRad + Math.min(1, Math.max(0.05, share)) * (stick.maxRad - stick.minRad) : 0.3;
  if (!holding) {
    await page.touchscreen.touchStart(anchor.x, anchor.y);
    holding = true;
  }
  await page.touchscreen.touchMove(anchor.x + (dx / length) * reach * W, anchor.y - (dz / length) * reach * H);
};
const lift = async () => {
  if (holding) await page.touchscreen.touchEnd();
  holding = false;
};
// Toward a point, slowing to arrive: until the test's next read the stick holds for about as long as
// since its last (`span`, several frames on a slow page), and that time covers at most half of what is
// left, so even a read that comes twice as late stops at the point, however slowly the page draws and
// the test reads. Returns the distance left.
const approach = async (s, [tx, tz]) => {
  const [px, pz] = s.player.world;
  const left = Math.hypot(tx - px, tz - pz);
  const fullStep = Math.max(s.player.speed, 0.5) * Math.max(s.span || 0, s.time.dt, 1 / 60);
  await steer(tx - px, tz - pz, left / 2 / fullStep, s.stick);
  return left;
};
const inside = (point, [x0, z0, x1, z1], share) => {
  const cx = (x0 + x1) / 2, cz = (z0 + z1) / 2;
  return Math.abs(point[0] - cx) <= ((x1 - x0) / 2) * share && Math.abs(point[1] - cz) <= ((z1 - z0) / 2) * share;
};

// Mean difference of the pixels in a box around a point, between two screenshots.
const boxDifference = async (before, after, cx, cy, half) => {
  return page.evaluate(async (a, b, cx, cy, half) => {
    const load = (data) => new Promise((resolve) => {
      const image = new Image();
      image.onload = () => resolve(image);
      image.src = 'data:image/png;base64,' + data;
    });
    const [ia, ib] = await Promise.all([load(a), load(b)]);
    const canvas = document.createElement('canvas');
    canvas.width = ia.width;
    canvas.height = ia.height;
    const context = canvas.getContext('2d');
    const read = (image) => {
      context.drawImage(image, 0, 0);
      return context.getImageData(Math.max(0, cx - half), Math.max(0, cy - half), half * 2, half * 2).data;
    };
    const pa = read(ia), pb = read(ib);
    let sum = 0;
    for (let i = 0; i < pa.length; i += 4)
      sum += Math.abs(pa[i] - pb[i]) + Math.abs(pa[i + 1] - pb[i + 1]) + Math.abs(pa[i + 2] - pb[i + 2]);
    return sum / (pa.length / 4) / 3;
  }, before, after, Math.round(cx), Math.round(cy), half);
};

// Rows of tiles from the south, driven east then west, as a player mows a field.
const serpentine = (tiles) => {
  const rows = new Map();
  for (const [x, z] of tiles) {
    const key = Math.round(z * 100);
    const row = rows.get(key) || [x, x];
    rows.set(key, [Math.min(row[0], x), Math.max(row[1], x)]);
  }
  const ordered = [...rows.entries()].sort((a, b) => a[0] - b[0]);
  const points = [];
  ordered.forEach(([key, [west, east]], r) => {
    const z = key / 100;
    const ends = [[west - 0.3, z], [east + 0.3, z]];
    points.push(...(r % 2 === 0 ? ends : ends.reverse()));
  });
  return points.concat([...points].reverse());
};

// The saves as the page keeps them: IndexedDB database "/data", one record per file of /data.
const editSaves = (edit) => page.evaluate(async (edit) => {
  const db = await new Promise((resolve, reject) => {
    const open = indexedDB.open('/data');
    open.onsuccess = () => resolve(open.result);
    open.onerror = () => reject(open.error);
  });
  const store = db.transaction(['FILE_DATA'], 'readwrite').objectStore('FILE_DATA');
  const request = (r) => new Promise((resolve, reject) => {
    r.onsuccess = () => resolve(r.result);
    r.onerror = () => reject(r.error);
  });
  const paths = await request(store.getAllKeys());
  const file = '/data/profile.sqlite3';
  let changed = 0;
  if (edit.document) {
    // The document's first byte follows its key in the table's row: "{" becomes "#", which no JSON
    // reader accepts. Older copies in free pages may match too; they are never read.
    const entry = await request(store.get(file));
    const bytes = entry.contents;
    const key = new TextEncoder().encode(edit.document + '{');
    for (let i = 0; i + key.length <= bytes.length; i++) {
      let k = 0;
      while (k < key.length && bytes[i + k] === key[k]) k++;
      if (k === key.length) {
        bytes[i + key.length - 1] = '#'.charCodeAt(0);
        changed++;
      }
    }
    await request(store.put(entry, file));
  }
  if (edit.pages) {
    // One page of the table overwritten with junk, as a torn sector leaves it.
    const entry = await request(store.get(file));
    entry.contents.fill(0xab, 4096 + 16, Math.min(entry.contents.length, 4096 + 16 + 2000));
    changed = entry.contents.length;
    await request(store.put(entry, file));
  }
  db.close();
  return { paths, changed };
}, edit);
const documents = async () => JSON.parse(await page.evaluate(() => Module.ccall('furrow_documents', 'string')));
// Away from the game (so it cannot write meanwhile), the saves edited, and the game opened again.
const reopenWith = async (edit) => {
  await page.waitForFunction(() => Module.furrowSyncs > 0 && Module.furrowSaved(), { timeout: 60000 });
  await page.goto(new URL('away.html', url).href);
  const result = await editSaves(edit);
  said.length = 0;
  await page.goto(url);
  seenFrame = -1;
  await nextFrame();
  return result;
};

// Drives the page from a new farm to the first field's next stage. Returns the state at the end.
const playFirstField = async () => {
  let state = await waitFor('the main window', 120, (s) => s.mainWindow && !s.loading && s.player && s.stick && (s.field || s.forSale));
  // A new farm buys its first field first: down the middle road, across to the sign, then stand still
  // in the sign's area with the stick released until it pays.
  if (state.forSale) {
    const area = state.forSaleArea;
    const route = [[0, 10], [0, state.forSale[1]], state.forSale];
    let leg = 0;
    state = await play('buying the first field', 300, async (s) => {
      if (s.field && !s.forSale) return s;
      if (leg < route.length - 1) {
        if ((await approach(s, route[leg])) < 1.0) leg++; // passing points need not be hit
        return null;
      }
      // In the middle half of the area the stick lets go; it takes hold again only if the player
      // drifts out of the middle three quarters.
      const settled = inside(s.player.world, area, 0.5), drifted = !inside(s.player.world, area, 0.75);
      if (holding ? !settled : drifted) await approach(s, route[leg]);
      else await lift();
      return null;
    });
    await lift();
    log(`bought the first field at ${state.time.seconds.toFixed(1)} game s`);
  }
  log(`the first field is in ${state.field.stage}`);

  // On foot onto the field.
  const tiles = state.field.tiles;
  const centre = tiles.reduce((s, [x, z]) => [s[0] + x / tiles.length, s[1] + z / tiles.length], [0, 0]);
  state = await play('walking onto the first field', 120, async (s) => {
    if (s.field && s.field.playerOn) return s;
    await approach(s, centre);
    return null;
  });
  await lift();
  log('on the first field');

  // TRACTOR, tapped where it is drawn.
  state = await waitFor('the TRACTOR button', 20, (s) => s.tractorButton);
  const before = await page.screenshot({ encoding: 'base64' });
  const farmerAt = state.player.canvas;
  const tap = async ([x0, y0, x1, y1]) =>
    page.touchscreen.tap(((x0 + x1) / 2) * scale.x + scale.left, ((y0 + y1) / 2) * scale.y);
  await tap(state.tractorButton);
  state = await waitFor('the tractor', 20, (s) => s.player && s.player.tractor);
  await frames(3); // the swap's dust settles
  const after = await page.screenshot({ encoding: 'base64' });
  const changed = await boxDifference(before, after, farmerAt[0] * scale.x + scale.left, farmerAt[1] * scale.y, 40);
  if (!(changed > 4)) fail(`the canvas around the player hardly changed (${changed.toFixed(1)} of 255)`);
  log(`in the tractor; the pixels around it changed by ${changed.toFixed(1)} of 255 on average`);
  await shot('web-tractor.png');

  // Rows until the stage moves on.
  const stage = state.field.stage;
  const points = serpentine(tiles);
  let next = 0;
  let tapped = -1;
  state = await play(`driving the ${stage} stage`, 600, async (s) => {
    if (s.field.stage !== stage) return s;
    if (!s.player.tractor) {
      // Off the field the tractor turns back into the farmer: walk back on and get in again.
      if (!s.field.playerOn) {
        await approach(s, centre);
        return null;
      }
      await lift();
      if (s.tractorButton && s.time.frame > tapped + 2) {
        await tap(s.tractorButton);
        tapped = s.time.frame;
      }
      return null;
    }
    if ((await approach(s, points[next])) < 0.4) next = (next + 1) % points.length;
    return null;
  });
  await lift();
  log(`stage ${state.field.stage} after driving, at ${state.time.seconds.toFixed(1)} game s`);
  await shot('web-stage.png');
  return state;
};

let scale = null;
try {
  await page.goto(url);
  const opened = Date.now();
  // Loading and compiling come before the game's first frame, so that wait is the stall guard's.
  await nextFrame();
  let state = await waitFor('the main window', 120, (s) => s.mainWindow && !s.loading && s.player);
  const startSeconds = (Date.now() - opened) / 1000;
  log(`main window after ${startSeconds.toFixed(1)} s`);
  const renderer = await page.evaluate(() => {
    const gl = document.createElement('canvas').getContext('webgl2');
    const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
    return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : 'unknown';
  });
  log(`WebGL 2 on ${renderer}`);
  scale = await cssScale();
  if (Math.abs(scale.x * W - W) > 1 && scale.x !== 1)
    log(`canvas ${await page.evaluate(() => document.getElementById('canvas').width)} px wide`);
  await shot('web-main-window.png');
  if (fpsSeconds > 0) {
    // The game's own frames over the page's clock.
    const fps = await page.evaluate((seconds) => new Promise((resolve) => {
      const first = Module._furrow_frame();
      const start = performance.now();
      const tick = () => {
        if (performance.now() - start < seconds * 1000) requestAnimationFrame(tick);
        else resolve((Module._furrow_frame() - first) / ((performance.now() - start) / 1000));
      };
      requestAnimationFrame(tick);
    }), fpsSeconds);
    log(`${fps.toFixed(1)} frames per second`);
  }

  state = await playFirstField();

  // Saved, reloaded, resumed.
  await page.waitForFunction(() => Module.furrowSyncs > 0 && Module.furrowSaved(), { timeout: 60000 });
  const saved = state.field.stage;
  await page.reload();
  seenFrame = -1;
  await nextFrame();
  state = await waitFor('the main window after the reload', 120, (s) => s.mainWindow && !s.loading && s.field);
  if (state.field.stage !== saved) fail(`after the reload the field is in ${state.field.stage}, not ${saved}`);
  log(`reloaded: the field is still in ${saved}`);
  await shot('web-reloaded.png');

  // One damaged document: it is kept aside under "<key>.corrupt", its record starts again from its
  // defaults, the log says so as on the desktop, and the other documents are as they were.
  const damagedKey = 'Project.Meta.UserStorageData';
  const kept = await documents();
  if (!kept[damagedKey]) fail(`no document '${damagedKey}' among ${Object.keys(kept).join(', ')}`);
  const edited = await reopenWith({ document: damagedKey });
  if (!edited.changed) fail(`'${damagedKey}' was not found in the stored file`);
  state = await waitFor('the main window with one document damaged', 120, (s) => s.mainWindow && !s.loading && s.field);
  const recovered = await documents();
  const aside = recovered[`${damagedKey}.corrupt`];
  if (aside !== '#' + kept[damagedKey].slice(1)) fail(`'${damagedKey}.corrupt' does not hold the damaged text`);
  if (recovered[damagedKey] === undefined || recovered[damagedKey] === kept[damagedKey])
    fail(`'${damagedKey}' did not start again from its defaults`);
  for (const key of Object.keys(kept))
    if (key !== damagedKey && recovered[key] !== kept[key]) fail(`the document '${key}' changed with '${damagedKey}'`);
  const warning = said.find((line) => line.includes(`the document '${damagedKey}' was rejected`));
  if (!warning) fail('the page did not say the document was rejected');
  if (state.field.stage !== saved) fail(`with '${damagedKey}' damaged the field is in ${state.field.stage}, not ${saved}`);
  log(`a damaged document is kept as '${damagedKey}.corrupt'; the other ${Object.keys(kept).length - 1} are untouched`);

  // A damaged database: set aside as profile.sqlite3.damaged-1, the player told on screen, a new farm.
  await reopenWith({ pages: true });
  state = await waitFor('the message of a damaged profile', 60, (s) => s.overlay);
  if (state.overlay !== damagedText) fail(`the page said "${state.overlay}", not "${damagedText}"`);
  state = await waitFor('the main window of a new farm', 120, (s) => s.mainWindow && !s.loading && (s.forSale || s.field));
  if (!state.forSale) fail('after a damaged profile the first field is still bought');
  await shot('web-damaged.png');
  await page.waitForFunction(() => Module.furrowSyncs > 0 && Module.furrowSaved(), { timeout: 60000 });
  const { paths } = await editSaves({});
  if (!paths.includes('/data/profile.sqlite3.damaged-1')) fail(`the damaged profile was not kept (${paths.join(', ')})`);
  log('a damaged profile is kept as profile.sqlite3.damaged-1, the player is told, a new farm begins');
  console.log('web-test: 1 passed, 0 failed');
} catch (error) {
  if (!process.exitCode) {
    console.log(`web-test: FAILED: ${error.message}`);
    process.exitCode = 1;
  }
  console.log('web-test: 0 passed, 1 failed');
  await shot('web-failure.png').catch(() => {});
} finally {
  await browser.close();
  server.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
