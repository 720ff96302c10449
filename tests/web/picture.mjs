// SPDX-License-Identifier: GPL-3.0-or-later
// The page in a browser window, as the README shows it: node picture.mjs FILE.png
import { framesShown, launchBrowser, servePage, until } from "./support.mjs";

const file = process.argv[2];
const server = await servePage();
const browser = await launchBrowser();
try {
  const page = await browser.newPage({ viewport: { width: 900, height: 720 } });
  await page.goto(server.url);
  await until(async () => (await framesShown(page)) >= 1, "the first frame");
  await page.waitForTimeout(1500);
  await page.screenshot({ path: file });
} finally {
  await browser.close();
  await server.close();
}
