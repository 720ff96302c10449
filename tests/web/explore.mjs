import { framesShown, launchBrowser, servePage, until } from "./support.mjs";
const server = await servePage();
const browser = await launchBrowser();
const context = await browser.newContext({ viewport: { width: 1024, height: 768 } });
const page = await context.newPage();
await page.goto(server.url);
await until(async () => (await framesShown(page)) >= 1, "first frame");
await page.evaluate(() => { const s = Module.onScreen; Module.onScreen = (n) => { window.screenInView = n; s(n); }; });
const sleep = (ms) => new Promise((d) => setTimeout(d, ms));
async function dump(label) {
  await sleep(1500);
  const r = await page.evaluate(() => ({ screen: window.screenInView, lines: Module.screenLines().filter((l) => l.trim()),
    strip: [...document.querySelectorAll("#keys > *")].map((e) => e.dataset?.key ?? "text") }));
  console.log(`== ${label} [${r.screen}] strip: ${r.strip.join(" ")}`);
  for (const l of r.lines) console.log("   |" + l);
}
const keys = async (...ks) => { for (const k of ks) { await page.keyboard.press(k); await sleep(150); } };
await sleep(2500);
await dump("menu");
await keys("Enter"); await sleep(4000); await dump("clock");
await keys("F2"); await dump("timebox"); await keys("Enter", "Enter");
await keys("F8"); await dump("set panel"); await keys("x", "Enter", "x", "Enter"); await dump("set game");
await keys("Enter"); await sleep(1000); await dump("set wrong"); await keys("x"); await keys("Escape"); await dump("card");
await keys("Enter"); await sleep(1000);
await keys("F10"); await dump("quiz panel"); await keys("x", "Enter", "x", "Enter", "x", "Enter"); await dump("quiz typing");
await keys("Escape"); await sleep(500); await dump("after quiz esc");
await keys("F10", "x", "Enter", "x", "Enter", "x", "x", "Enter"); await dump("quiz choosing");
await keys("Escape"); await sleep(500); await keys("Escape"); await sleep(1000); await dump("menu again");
await keys(" ", "Enter"); await sleep(8000); await dump("calendar");
await keys("F2"); await dump("date entry"); await keys("Escape"); await sleep(500);
await keys("F8"); await dump("ftd settings"); await keys("Enter"); await dump("find the day");
await keys("Escape"); await sleep(1000); await dump("ftd card"); await keys("Enter"); await sleep(1000);
await keys("F1"); await dump("calendar help"); await keys("Escape"); await sleep(800); await keys("Escape"); await sleep(1000);
await keys(" ", "Enter"); await sleep(3000); await dump("mesurio menu"); await keys("Enter"); await dump("mesurio table");
await keys("F2"); await dump("rate"); await keys("Escape"); await keys("F1"); await dump("mesurio help");
await browser.close(); await server.close();
