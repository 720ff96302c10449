// SPDX-License-Identifier: GPL-3.0-or-later
// What the page's measurement scripts share: a pause, a median, and the bare
// page they pair the suite with — a 640×350 canvas shown at the given size
// whose 131×81 block changes four times a second, as the clock's pendulum.
export const pause = (seconds) => new Promise((done) => setTimeout(done, seconds * 1000));

export const median = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  const middle = Math.floor(sorted.length / 2);
  return sorted.length % 2 ? sorted[middle] : (sorted[middle - 1] + sorted[middle]) / 2;
};

export const swingingBarePage = (width, height) => `<!DOCTYPE html><body style="margin:0;background:#000">
<canvas width="640" height="350" style="width:${width}px;height:${height}px;image-rendering:pixelated"></canvas>
<script>
const context = document.querySelector("canvas").getContext("2d", { alpha: false, desynchronized: true });
const image = context.createImageData(640, 350);
let step = 0;
(function swing() {
  const shade = 64 * (step++ % 4);
  for (let y = 231; y < 312; ++y) for (let x = 235; x < 366; ++x) image.data.fill(shade, 4 * (y * 640 + x), 4 * (y * 640 + x) + 3);
  context.putImageData(image, 0, 0, 235, 231, 131, 81);
  setTimeout(swing, 250);
})();
</script>`;
