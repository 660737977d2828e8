// A fresh `lumatide-host edit` for each test, in a folder of its own, and a page opened on it.
const { test: base, expect } = require("@playwright/test");
const { spawn } = require("node:child_process");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const readline = require("node:readline");

// Resolved here, since each editor runs in a folder of its own.
const HOST = process.env.LUMATIDE_HOST && path.resolve(process.env.LUMATIDE_HOST);

// Starts the editor in folder; resolves to {url, child} once it printed its address.
function startEditor(folder, args = []) {
  return new Promise((resolve, reject) => {
    if (!HOST) return reject(new Error("LUMATIDE_HOST must name the lumatide-host to test"));
    const child = spawn(HOST, ["edit", "--no-browser", ...args], {
      cwd: folder, stdio: ["ignore", "pipe", "pipe"]});
    let errors = "";
    child.stderr.on("data", d => { errors += d; });
    child.on("error", reject);
    child.on("exit", code => reject(new Error("lumatide-host edit ended (" + code + "): " + errors)));
    readline.createInterface({input: child.stdout}).once("line", url => resolve({url, child}));
  });
}

const test = base.extend({
  folder: async ({}, use) => {
    const folder = fs.mkdtempSync(path.join(os.tmpdir(), "lumatide-editor-"));
    await use(folder);
    fs.rmSync(folder, {recursive: true, force: true});
  },
  editor: async ({folder}, use) => {
    const editor = await startEditor(folder);
    await use(editor);
    // Ctrl-C, as a user stops it; it must end cleanly.
    editor.child.removeAllListeners("exit");
    const ended = new Promise(done => editor.child.once("exit", (code, signal) => done({code, signal})));
    editor.child.kill("SIGINT");
    expect(await ended).toEqual({code: 0, signal: null});
  },
  // The editor's page, loaded, with its first picture shown.
  editorPage: async ({page, editor}, use) => {
    await openEditor(page, editor.url);
    await use(page);
  },
});

async function openEditor(page, url) {
  await page.goto(url);
  await expect(page.locator("#render")).toHaveAttribute("data-change", /\d+/);
  await expect(page.locator('[data-control-id="1100"]')).toBeVisible();
}

// The page's control with that id, on the texture's page (the last).
function control(page, id) {
  return page.locator('.page:last-child [data-control-id="' + id + '"]');
}

// The server's state, as the page reads it.
async function state(page) {
  return page.evaluate(() => fetch("/api/state").then(r => r.json()));
}
function stateControl(s, id) {
  return s.pages[s.pages.length - 1].controls.find(c => c.id === id);
}

module.exports = { test, expect, control, state, stateControl, openEditor, startEditor, HOST };
