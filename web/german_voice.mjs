// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the page's speech engine: eSpeak NG as the npm package built it
// (espeak-ng.js, with its data in espeak-ng.data), keeping of the data only
// the files the German voice reads, so the page ships no other language.
//   node german_voice.mjs PACKAGE_DIR PAGE_DIR
// The engine finds its files through a table in espeak-ng.js (name, start and
// end in espeak-ng.data); the table is written anew for the kept files.
import { readFileSync, writeFileSync } from "node:fs";
import { join } from "node:path";

const [packageDir, pageDir] = process.argv.slice(2);
if (!packageDir || !pageDir) {
  console.error("usage: node german_voice.mjs PACKAGE_DIR PAGE_DIR");
  process.exit(2);
}

const dataRoot = "/usr/share/espeak-ng-data/";
// The phoneme tables, the intonation, the German dictionary and the voice.
const germanFiles = ["phontab", "phonindex", "phondata", "intonations", "de_dict", "lang/gmw/de"];

const engine = readFileSync(join(packageDir, "espeak-ng.js"), "utf8");
const data = readFileSync(join(packageDir, "espeak-ng.data"));

const tables = [...engine.matchAll(/loadPackage\((\{files:\[[^\]]*\],remote_package_size:(\d+)\})\)/g)];
if (tables.length !== 1) throw new Error(`espeak-ng.js: expected one table of data files, found ${tables.length}`);
const [call, table, size] = tables[0];
if (Number(size) !== data.length) throw new Error(`espeak-ng.data has ${data.length} bytes, its table says ${size}`);

const entries = new Map();
for (const [, filename, start, end] of table.matchAll(/\{filename:"([^"]+)",start:(\d+),end:(\d+)\}/g)) {
  entries.set(filename, { start: Number(start), end: Number(end) });
}

const pieces = [];
const kept = [];
let offset = 0;
for (const name of germanFiles) {
  const entry = entries.get(dataRoot + name);
  if (!entry) throw new Error(`espeak-ng.data has no ${name}`);
  pieces.push(data.subarray(entry.start, entry.end));
  const length = entry.end - entry.start;
  kept.push(`{filename:${JSON.stringify(dataRoot + name)},start:${offset},end:${offset + length}}`);
  offset += length;
}

const keptTable = `loadPackage({files:[${kept.join(",")}],remote_package_size:${offset}})`;
writeFileSync(join(pageDir, "espeak-ng.js"), engine.replace(call, () => keptTable));
writeFileSync(join(pageDir, "espeak-ng.data"), Buffer.concat(pieces));
