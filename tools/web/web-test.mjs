// make web-test: the browser build played by touch in the system's headless Chromium at 540×960.
// Waits for the main window, drags the stick to walk onto the first field, taps TRACTOR, checks the
// canvas changed where the tractor is, drives the rows until the field's stage moves on, reloads the
// page and checks the stage came back from IndexedDB. One line per step; exit 0 on success, 1 on a
// failure or a time-out. The page only reports where things are (furrow_probe); every move is a touch.
//
// node tools/web/web-test.mjs [--dir build/web] [--shots DIR] [--fps SECONDS]
// --fps also measures the frame rate for that long on the main window, before the first touch.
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
const fpsSeconds = Number(option('--fps', '0'));
const require = createRequire(path.join(root, 'npm', 'package.json'));
const puppeteer = require('puppeteer-core');

const W = 540, H = 960;
const started = Date.now();
const log = (text) => console.log(`web-test: ${text} (${((Date.now() - started) / 1000).toFixed(1)} s)`);
const fail = (text) => {
  console.log(`web-test: FAILED: ${text}`);
  process.exitCode = 1;
  throw new Error(text);
};
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));

// The page and its files, from this machine only.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const served = new Set(['furrow.html', 'furrow.js', 'furrow.wasm', 'furrow.data']);
const server = http.createServer((request, response) => {
  const name = path.basename(new URL(request.url, 'http://localhost').pathname);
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
page.on('console', (message) => {
  if (message.type() === 'error') errors.push(message.text());
});
page.on('pageerror', (error) => errors.push(String(error && error.message)));
await page.setViewport({ width: W, height: H, hasTouch: true, isMobile: true, deviceScaleFactor: 1 });

const probe = async () => {
  const text = await page.evaluate(() =>
    typeof Module !== 'undefined' && Module.calledRun && Module._furrow_probe
      ? Module.ccall('furrow_probe', 'string') : '{}');
  return JSON.parse(text);
};
// Probe positions are canvas pixels; touches are CSS pixels.
const cssScale = async () => page.evaluate(() => {
  const c = document.getElementById('canvas');
  return { x: c.clientWidth / c.width, y: c.clientHeight / c.height, left: c.getBoundingClientRect().left };
});
const waitFor = async (what, seconds, test) => {
  const until = Date.now() + seconds * 1000;
  while (Date.now() < until) {
    const state = await probe();
    if (test(state)) return state;
    if (errors.length) fail(`the page reported: ${errors[0]}`);
    await sleep(50);
  }
  fail(`timed out after ${seconds} s waiting for ${what}`);
};
const shot = async (name) => {
  if (shots) await page.screenshot({ path: path.join(shots, name) });
};

// The stick: a thumb pressed low on the screen and dragged toward where the player should go. Screen
// x follows the world's x, screen y runs against its z.
const anchor = { x: W * 0.5, y: H * 0.6 };
let holding = false;
const steer = async (dx, dz) => {
  const length = Math.hypot(dx, dz) || 1;
  const reach = 0.3;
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

try {
  await page.goto(url);
  const opened = Date.now();
  let state = await waitFor('the main window', 300, (s) => s.mainWindow && s.player && (s.field || s.forSale));
  const startSeconds = (Date.now() - opened) / 1000;
  log(`main window after ${startSeconds.toFixed(1)} s`);
  const renderer = await page.evaluate(() => {
    const gl = document.createElement('canvas').getContext('webgl2');
    const info = gl && gl.getExtension('WEBGL_debug_renderer_info');
    return info ? gl.getParameter(info.UNMASKED_RENDERER_WEBGL) : 'unknown';
  });
  log(`WebGL 2 on ${renderer}`);
  const scale = await cssScale();
  if (Math.abs(scale.x * W - W) > 1 && scale.x !== 1)
    log(`canvas ${await page.evaluate(() => document.getElementById('canvas').width)} px wide`);
  await shot('web-main-window.png');
  if (fpsSeconds > 0) {
    const fps = await page.evaluate((seconds) => new Promise((resolve) => {
      let frames = 0;
      const start = performance.now();
      const tick = () => {
        frames++;
        if (performance.now() - start < seconds * 1000) requestAnimationFrame(tick);
        else resolve(frames / ((performance.now() - start) / 1000));
      };
      requestAnimationFrame(tick);
    }), fpsSeconds);
    log(`${fps.toFixed(1)} frames per second`);
  }


  // A new farm buys its first field first: down the middle road, across to the sign, stand there.
  if (state.forSale) {
    const route = [[0, 10], [0, state.forSale[1]], state.forSale];
    let leg = 0;
    state = await (async () => {
      const until = Date.now() + 240000;
      while (Date.now() < until) {
        const s = await probe();
        if (s.field && !s.forSale) return s;
        if (leg < route.length) {
          const [tx, tz] = route[leg];
          const [px, pz] = s.player.world;
          if (Math.hypot(tx - px, tz - pz) < 0.4) {
            leg++;
            await lift();
          } else {
            await steer(tx - px, tz - pz);
          }
        } else {
          await lift(); // standing still in the area pays
        }
        await sleep(30);
      }
      fail('timed out buying the first field');
    })();
    await lift();
    log('bought the first field');
  }
  log(`the first field is in ${state.field.stage}`);

  // On foot onto the field.
  const tiles = state.field.tiles;
  const centre = tiles.reduce((s, [x, z]) => [s[0] + x / tiles.length, s[1] + z / tiles.length], [0, 0]);
  state = await (async () => {
    const until = Date.now() + 240000;
    while (Date.now() < until) {
      const s = await probe();
      if (s.field && s.field.playerOn) return s;
      await steer(centre[0] - s.player.world[0], centre[1] - s.player.world[1]);
      await sleep(30);
    }
    fail('timed out walking onto the first field');
  })();
  await lift();
  log('on the first field');

  // TRACTOR, tapped where it is drawn.
  state = await waitFor('the TRACTOR button', 60, (s) => s.tractorButton);
  const before = await page.screenshot({ encoding: 'base64' });
  const farmerAt = state.player.canvas;
  const [x0, y0, x1, y1] = state.tractorButton;
  await page.touchscreen.tap(((x0 + x1) / 2) * scale.x + scale.left, ((y0 + y1) / 2) * scale.y);
  state = await waitFor('the tractor', 60, (s) => s.player && s.player.tractor);
  await sleep(500);
  const after = await page.screenshot({ encoding: 'base64' });
  const changed = await boxDifference(before, after, farmerAt[0] * scale.x + scale.left, farmerAt[1] * scale.y, 40);
  if (!(changed > 4)) fail(`the canvas around the player hardly changed (${changed.toFixed(1)} of 255)`);
  log(`in the tractor; the pixels around it changed by ${changed.toFixed(1)} of 255 on average`);
  await shot('web-tractor.png');

  // Rows until the stage moves on.
  const stage = state.field.stage;
  const points = serpentine(tiles);
  let next = 0;
  const driveUntil = Date.now() + 400000;
  while (true) {
    const s = await probe();
    if (s.field.stage !== stage) {
      state = s;
      break;
    }
    if (Date.now() > driveUntil) fail(`timed out driving the ${stage} stage`);
    if (!s.player.tractor) {
      // Off the field the tractor turns back into the farmer: walk back on and get in again.
      if (!s.field.playerOn) {
        await steer(centre[0] - s.player.world[0], centre[1] - s.player.world[1]);
        await sleep(30);
        continue;
      }
      await lift();
      if (s.tractorButton) {
        const [a0, b0, a1, b1] = s.tractorButton;
        await page.touchscreen.tap(((a0 + a1) / 2) * scale.x + scale.left, ((b0 + b1) / 2) * scale.y);
        await sleep(300);
      }
      continue;
    }
    const [px, pz] = s.player.world;
    const [tx, tz] = points[next];
    if (Math.hypot(tx - px, tz - pz) < 0.4) {
      next = (next + 1) % points.length;
      continue;
    }
    await steer(tx - px, tz - pz);
    await sleep(20);
  }
  await lift();
  log(`stage ${state.field.stage} after driving`);
  await shot('web-stage.png');

  // Saved, reloaded, resumed.
  await page.waitForFunction(() => Module.furrowSyncs > 0 && Module.furrowSaved(), { timeout: 20000 });
  const saved = state.field.stage;
  await page.reload();
  state = await waitFor('the main window after the reload', 300, (s) => s.mainWindow && s.field);
  if (state.field.stage !== saved) fail(`after the reload the field is in ${state.field.stage}, not ${saved}`);
  log(`reloaded: the field is still in ${saved}`);
  await shot('web-reloaded.png');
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
