// SPDX-License-Identifier: GPL-3.0-or-later
// The learner's record in the page: SQLite built for browsers, its file kept
// in the origin's private file system through the pool of sync access
// handles (the "opfs-sahpool" storage, which needs no cross-origin
// isolation), with the schema of record-schema.sql, the one every host uses,
// in the pool's folder ".quendolin-record" (the page looks there for it;
// inside a learning platform each learner has a folder of their own).
// One tab keeps the record at a time: the page holds a Web Lock before it
// starts this worker, and the pool's handles are exclusive besides.
//
// The page asks { op, values, id? }; writes come without an id and are each
// committed on arrival, questions with one and are answered
// { kind: "reply", id, rows } (every value a string). An answer's or a
// game's values are an object by the names of the record's columns
// (record-columns.js). When the record is open the worker says
// { kind: "opened" }, or { kind: "refused", line }.

import { recordColumns } from "./record-columns.js";

// SQLite says on the console that its other storage, which needs cross-origin
// isolation, is not to be had: this record never asks for it.
globalThis.sqlite3ApiConfig = {
  warn: (...words) => { if (!/inability to install OPFS/.test(words.join(" "))) console.warn(...words); },
};
const { default: sqlite3InitModule } = await import("./sqlite3.js");

const fileName = "/record.sqlite3";
// Inside a learning platform the page names the learner's own record by a
// key (sixteen hex digits) in the worker's address.
const learner = new URL(import.meta.url).searchParams.get("learner") ?? "";
const poolName = "quendolin-record" + (/^[0-9a-f]{16}$/.test(learner) ? `-${learner}` : "");
const poolDirectory = `.${poolName}`;
// "QDLN", which the schema's first version sets.
const applicationId = 0x51444c4e;

// An answer's or a game's values come by the names of the record's columns,
// which the build takes from the schema, and go each into its column; a
// setting's and a box's come in the order of their statement.
const byColumns = (table) => ({
  sql: `INSERT INTO ${table} (${recordColumns[table].join(", ")})` +
       ` VALUES (${recordColumns[table].map((column, index) => `?${index + 1}`).join(", ")})`,
  bind: (values) => recordColumns[table].map((column) => values[column] ?? null),
});
const asGiven = (sql) => ({ sql, bind: (values) => values });
const statements = {
  answer: byColumns("answers"),
  game: byColumns("games"),
  setting: asGiven("INSERT INTO settings (key, value) VALUES (?1, ?2)" +
                   " ON CONFLICT (key) DO UPDATE SET value = excluded.value"),
  box: asGiven("INSERT INTO practice_boxes (game, time_kind, box, due_after) VALUES (?1, ?2, ?3, ?4)" +
               " ON CONFLICT (game, time_kind) DO UPDATE SET box = excluded.box, due_after = excluded.due_after"),
};
const questions = {
  settingValue: "SELECT value FROM settings WHERE key = ?1",
  boxes: "SELECT time_kind, box, due_after FROM practice_boxes WHERE game = ?1 ORDER BY time_kind",
  count: "SELECT count(*) FROM answers WHERE game = ?1",
  // The columns in the order the suite reads them; a NULL comes as "".
  answers: `SELECT ${recordColumns.answers.join(", ")} FROM answers ORDER BY id`,
  games: `SELECT ${recordColumns.games.join(", ")} FROM games ORDER BY id`,
};

const withoutRecord = "; the suite runs without a record and leaves it as it is.";

class Refusal extends Error {}

// The schema's sections: the SQL that takes a record to each version.
function migrations(schema) {
  const sections = [];
  for (const line of schema.split("\n")) {
    const marker = /^-- version (\d+)/.exec(line);
    if (marker) sections.push({ version: Number(marker[1]), sql: "" });
    else if (sections.length > 0) sections[sections.length - 1].sql += line + "\n";
  }
  return sections;
}

const inUse = () => new Refusal("The learner's record is in use in another tab, so this tab runs without one.");

async function openPool(sqlite3) {
  try {
    return await sqlite3.installOpfsSAHPoolVfs({ name: poolName, directory: poolDirectory, initialCapacity: 4 });
  } catch (error) {
    if (error?.name === "NoModificationAllowedError" || /NoModificationAllowed/.test(String(error))) throw inUse();
    throw new Refusal("This browser offers no storage for the learner's record, so the suite runs without one.");
  }
}

// What the file is, whose it is, which version, whether it is whole: asked
// before anything is written to it.
function refusalOf(db, version) {
  const id = db.selectValue("PRAGMA application_id");
  const found = db.selectValue("PRAGMA user_version");
  const tables = db.selectValue("SELECT count(*) FROM sqlite_schema");
  if (id !== applicationId && (tables !== 0 || found !== 0 || id !== 0)) return "is not a Quendolin record";
  if (found > version) return `was written by a newer Quendolin (record version ${found}, this one knows ${version})`;
  if (db.selectValue("PRAGMA quick_check") !== "ok") return "is damaged";
  return null;
}

function migrate(db, sections) {
  const found = db.selectValue("PRAGMA user_version");
  for (const { version, sql } of sections) {
    if (version <= found) continue;
    try {
      db.exec(`BEGIN IMMEDIATE;\n${sql}\nPRAGMA user_version = ${version};\nCOMMIT;`);
    } catch (error) {
      try { db.exec("ROLLBACK"); } catch {}
      throw new Refusal(`The learner's record in this browser could not be brought to version ${version}` +
                        ` (${error.message})${withoutRecord}`);
    }
  }
}

async function openRecord() {
  const [schema, sqlite3] = await Promise.all([
    fetch("record-schema.sql").then((response) => {
      if (!response.ok) throw new Error(`record-schema.sql: ${response.status}`);
      return response.text();
    }),
    sqlite3InitModule({ print() {}, printErr() {} }),
  ]);
  const pool = await openPool(sqlite3);
  const sections = migrations(schema);
  const version = sections.length > 0 ? sections[sections.length - 1].version : 0;
  let db;
  try {
    db = new pool.OpfsSAHPoolDb(fileName);
  } catch (error) {
    throw new Refusal(`The learner's record in this browser cannot be read (${error.message})${withoutRecord}`);
  }
  try {
    // One suite at a time, as in the window. The journal stays SQLite's
    // rollback journal: this storage has no shared memory for WAL, and each
    // commit is on the disk when it returns all the same.
    db.exec("PRAGMA locking_mode = EXCLUSIVE");
    db.exec("BEGIN EXCLUSIVE");
    const refusal = refusalOf(db, version);
    db.exec("ROLLBACK");
    if (refusal) throw new Refusal(`The learner's record in this browser ${refusal}${withoutRecord}`);
    migrate(db, sections);
  } catch (error) {
    db.close();
    if (error instanceof Refusal) throw error;
    const reason = /SQLITE_NOTADB/.test(error.message) ? "is not a Quendolin record"
                 : /SQLITE_CORRUPT/.test(error.message) ? "is damaged" : `cannot be read (${error.message})`;
    throw new Refusal(`The learner's record in this browser ${reason}${withoutRecord}`);
  }
  return db;
}

// Writes the storage refused (it is full), in order, for the next chance.
const waiting = [];
let toldWaiting = false;

function writeWaiting(db) {
  if (waiting.length === 0) return true;
  try {
    db.exec("BEGIN IMMEDIATE");
    for (const request of waiting) run(db, request);
    db.exec("COMMIT");
  } catch {
    try { db.exec("ROLLBACK"); } catch {}
    return false;
  }
  waiting.length = 0;
  if (toldWaiting) postMessage({ kind: "notice", line: "The answers kept in memory are now written to the record." });
  toldWaiting = false;
  return true;
}

function run(db, { op, values }) {
  db.exec({ sql: statements[op].sql, bind: statements[op].bind(values) });
}

function write(db, request) {
  if (waiting.length === 0) {
    try {
      run(db, request);
      return;
    } catch (error) {
      waiting.push(request);
      if (!toldWaiting) {
        postMessage({ kind: "notice", line: /SQLITE_FULL/.test(error.message)
          ? "The browser's storage is full: answers are kept in memory and written to the record when there is room."
          : `The record cannot be written (${error.message}): answers are kept in memory and written at the next chance.` });
      }
      toldWaiting = true;
      return;
    }
  }
  waiting.push(request);
  writeWaiting(db);
}

function answer(db, request) {
  writeWaiting(db);
  let rows = [];
  try {
    rows = db.exec({ sql: questions[request.op], bind: request.values, rowMode: "array", returnValue: "resultRows" });
  } catch (error) {
    console.warn(`record: ${error.message}`);
  }
  postMessage({ kind: "reply", id: request.id, rows: rows.map((row) => row.map((value) => String(value ?? ""))) });
}

const opened = openRecord();
opened.then(() => postMessage({ kind: "opened" }), (error) => {
  postMessage({ kind: "refused", line: error instanceof Refusal ? error.message
    : `The learner's record could not be opened (${error?.message ?? error}), so the suite runs without one.` });
});

onmessage = (event) => {
  const request = event.data;
  opened.then((db) => {
    if (request.op in statements) write(db, request);
    else if (request.op in questions) answer(db, request);
  }, () => {
    if (request.id !== undefined) postMessage({ kind: "reply", id: request.id, rows: [] });
  });
};
