// The editor in a real browser: what a user sees and does, and what the texture then holds.
const { execFileSync } = require("node:child_process");
const fs = require("node:fs");
const path = require("node:path");
const { test, expect, control, state, stateControl, openEditor, startEditor, HOST } =
  require("./editor_fixture");

// A spinner dragged upward by pixels, as a user drags it: press, moves, release.
async function drag(page, id, pixels) {
  const box = await control(page, id).boundingBox();
  const x = box.x + box.width / 2, y = box.y + box.height / 2;
  await page.mouse.move(x, y);
  await page.mouse.down();
  for (let moved = 4; moved <= pixels; moved += 4) await page.mouse.move(x, y - moved);
  await page.mouse.up();
}

// The page's pictures: the change they show and their sources.
async function pictures(page) {
  return page.evaluate(() => ({
    change: Number(document.getElementById("render").dataset.change),
    render: document.getElementById("render").src,
    sample: document.getElementById("sample").src,
    preview: document.getElementById("preview").src,
  }));
}
// Waits until the pictures show at least the change of the server's state.
async function settled(page) {
  const s = await state(page);
  await expect.poll(async () => (await pictures(page)).change).toBeGreaterThanOrEqual(s.change);
  return pictures(page);
}

test("every control stands at its template rectangle", async ({ editorPage: page }) => {
  const s = await state(page);
  expect(s.pages.map(p => p.title)).toEqual(["Coordinates", "Lumatide Setup"]);
  const texture = s.pages[s.pages.length - 1];
  expect(texture.controls).toHaveLength(25);
  const body = await page.locator(".page:last-child .body").boundingBox();
  for (const c of texture.controls) {
    const box = await control(page, c.id).boundingBox();
    const where = "control " + c.id;
    expect(Math.round(box.x - body.x), where).toBe(c.rect.x);
    expect(Math.round(box.y - body.y), where).toBe(c.rect.y);
    if (c.bitmap === undefined) {
      expect(Math.round(box.width), where).toBe(c.rect.width);
      expect(Math.round(box.height), where).toBe(c.rect.height);
    }
  }
  // The banner is the plug-in's bitmap, at its own size.
  const banner = page.locator('[data-control-id="1145"]');
  await expect(banner).toHaveJSProperty("naturalWidth", 307);
  await expect(banner).toHaveJSProperty("naturalHeight", 56);
});

test("a drag changes value, render, sample and preview, and one undo restores them all",
     async ({ editorPage: page }) => {
  const before = await settled(page);
  const field = control(page, 1099);
  await expect(field).toHaveValue("1.500");
  await drag(page, 1100, 40);
  await expect(field).not.toHaveValue("1.500");
  // The release ends the gesture: one entry.
  await expect(page.locator("#undo")).toHaveText("Undo Parameter Change");
  expect((await state(page)).undo).toEqual(["Parameter Change"]);
  const after = await settled(page);
  expect(after.render).not.toBe(before.render);
  expect(after.sample).not.toBe(before.sample);
  expect(after.preview).not.toBe(before.preview);

  await page.locator("#undo").click();
  await expect(field).toHaveValue("1.500");
  await expect(page.locator("#undo")).toBeDisabled();
  const undone = await settled(page);
  expect(undone.render).toBe(before.render);
  expect(undone.sample).toBe(before.sample);
  expect(undone.preview).toBe(before.preview);
});

test("the sample object chosen in one tab is shown in every tab", async ({ editorPage: page, editor }) => {
  const sphere = await settled(page);
  await expect(page.locator("#sample")).toHaveJSProperty("naturalWidth", 256);
  const object = page.locator("#sample-object");
  await expect(object).toHaveValue("sphere");
  expect(await object.locator("option").allTextContents()).toEqual(["sphere", "plane", "cube"]);
  const other = await page.context().newPage();
  await openEditor(other, editor.url);

  await object.selectOption("cube");
  expect((await state(page)).sample.object).toBe("cube");
  const cube = await settled(page);
  expect(cube.sample).not.toBe(sphere.sample);
  expect(cube.render).toBe(sphere.render);
  await expect(other.locator("#sample-object")).toHaveValue("cube");
  await expect.poll(async () => (await pictures(other)).sample).toBe(cube.sample);
  // Not an edit of the texture: nothing to undo.
  await expect(page.locator("#undo")).toBeDisabled();
});

test("a typed value beyond the limits is clamped as the host's spinner clamps it, and says so",
     async ({ editorPage: page }) => {
  const field = control(page, 1101);  // UX Iterations: 0 to 10
  await field.fill("50");
  await field.press("Enter");
  await expect(field).toHaveValue("10.000");
  await expect(page.locator("#error")).toHaveText(
      "'50' is above the largest value this field takes: it holds 10.000");
  expect(stateControl(await state(page), 1102).value).toBe(10);
  await field.fill("-3");
  await field.press("Enter");
  await expect(field).toHaveValue("0.000");
  await expect(page.locator("#error")).toHaveText(
      "'-3' is below the smallest value this field takes: it holds 0.000");
  // A value within the limits says nothing.
  await field.fill("0.5");
  await field.press("Enter");
  await expect(field).toHaveValue("0.500");
  await expect(page.locator("#error")).toHaveText("");
});

test("text that is no number is refused, and the field shows the last good value again",
     async ({ editorPage: page }) => {
  const field = control(page, 1099);  // UX Phase
  await field.fill("abc");
  await field.press("Enter");
  await expect(page.locator("#error")).toHaveText("'abc' is not a number: the field shows 1.500 again");
  await expect(field).toHaveValue("1.500");
  await expect(page.locator("#undo")).toBeDisabled();
});

test("Tiling keeps to the coordinate generator's limits, as the command line does",
     async ({ editorPage: page }) => {
  const tiling = page.locator('.page:first-child [data-control-id="102"]');  // Tiling U
  await tiling.fill("0");
  await tiling.press("Enter");
  await expect(tiling).toHaveValue("0.001");
  await expect(page.locator("#error")).toHaveText(
      "'0' is below the smallest value this field takes: it holds 0.001");
});

// The spinner of UX Phase (1100) and its field (1099): what each gesture leaves.
async function arrow(page, id, which) {
  const box = await control(page, id).boundingBox();
  const y = which === "up" ? box.y + box.height / 4 : box.y + box.height * 3 / 4;
  await page.mouse.click(box.x + box.width / 2, y);
}
for (const c of [
  {name: "a click on the upper arrow", act: page => arrow(page, 1100, "up"), steps: 1},
  {name: "a click on the lower arrow", act: page => arrow(page, 1100, "down"), steps: -1},
  {name: "the wheel turned up over the spinner", act: async page => {
    await control(page, 1100).hover();
    await page.mouse.wheel(0, -100);
  }, steps: 1},
  {name: "the wheel turned down over the field", act: async page => {
    await control(page, 1099).hover();
    await page.mouse.wheel(0, 100);
  }, steps: -1},
  {name: "the up arrow key in the field", act: page => control(page, 1099).press("ArrowUp"),
   steps: 1},
  {name: "the down arrow key in the field", act: page => control(page, 1099).press("ArrowDown"),
   steps: -1},
]) {
  test(c.name + " steps the spinner once, one undo entry", async ({ editorPage: page }) => {
    const spinner = control(page, 1100);
    await expect(spinner.locator(".up")).toBeVisible();
    await expect(spinner.locator(".down")).toBeVisible();
    const scale = stateControl(await state(page), 1100).scale;  // a step
    await c.act(page);
    await expect(control(page, 1099)).toHaveValue((1.5 + c.steps * scale).toFixed(3));
    await expect(page.locator("#undo")).toHaveText("Undo Parameter Change");
    expect((await state(page)).undo).toEqual(["Parameter Change"]);
  });
}

// A drag under way, then cancelled the host's way: the value before the press, no entry.
for (const c of [
  {name: "Esc", cancel: page => page.keyboard.press("Escape")},
  {name: "the right button", cancel: page => page.mouse.down({button: "right"})},
]) {
  test(c.name + " during a drag cancels it", async ({ editorPage: page }) => {
    const box = await control(page, 1100).boundingBox();
    const x = box.x + box.width / 2, y = box.y + box.height / 2;
    await page.mouse.move(x, y);
    await page.mouse.down();
    for (let moved = 4; moved <= 40; moved += 4) await page.mouse.move(x, y - moved);
    await expect(control(page, 1099)).not.toHaveValue("1.500");
    await c.cancel(page);
    await expect(control(page, 1099)).toHaveValue("1.500");
    await page.mouse.up({button: "right"});
    await page.mouse.up();
    await page.mouse.move(x, y - 80);
    await expect.poll(async () => stateControl(await state(page), 1100).value).toBeCloseTo(1.5, 6);
    await expect(page.locator("#undo")).toBeDisabled();
  });
}

for (const c of [
  {name: "Ctrl+Z then Ctrl+Y", undo: "Control+z", redo: "Control+y"},
  {name: "Ctrl+Z then Ctrl+Shift+Z", undo: "Control+z", redo: "Control+Shift+z"},
]) {
  test(c.name + " undo and redo the last gesture", async ({ editorPage: page }) => {
    await arrow(page, 1100, "up");
    await expect(control(page, 1099)).toHaveValue("1.600");
    // The release has made the entry.
    await expect(page.locator("#undo")).toHaveText("Undo Parameter Change");
    await page.locator("body").click({position: {x: 2, y: 2}});
    await page.keyboard.press(c.undo);
    await expect(control(page, 1099)).toHaveValue("1.500");
    await expect(page.locator("#redo")).toHaveText("Redo Parameter Change");
    await page.keyboard.press(c.redo);
    await expect(control(page, 1099)).toHaveValue("1.600");
  });
}

test("a color pick is one undo entry, and one undo restores the color",
     async ({ editorPage: page }) => {
  const swatch = control(page, 1133);
  // The picker's hex is sRGB, as info and --set read it; the swatch holds the linear bytes.
  await expect(swatch).toHaveValue("#e77cda");
  await swatch.fill("#4080c0");
  await expect.poll(async () => stateControl(await state(page), 1133).color).toEqual([13, 55, 134]);
  await expect(page.locator("#undo")).toHaveText("Undo Color Change");
  expect((await state(page)).undo).toEqual(["Color Change"]);
  await page.locator("#undo").click();
  await expect(page.locator("#redo")).toHaveText("Redo Color Change");
  await expect(swatch).toHaveValue("#e77cda");
  await expect(page.locator("#undo")).toBeDisabled();
  await page.locator("#redo").click();
  await expect(swatch).toHaveValue("#4080c0");
});

test("Swap exchanges the two inputs, and says it cannot be undone", async ({ editorPage: page }) => {
  await expect(control(page, 1132)).toHaveAttribute("title", /cannot be undone/);
  await control(page, 1132).click();
  await expect(control(page, 1133)).toHaveValue("#ff0000");
  await expect(control(page, 1134)).toHaveValue("#e77cda");
});

test("a map button assigns a checker map to its slot and none takes it away",
     async ({ editorPage: page }) => {
  const before = await settled(page);
  const high = control(page, 1135);
  await expect(high).toHaveText("[ Undefined ]");
  await high.click();
  await page.locator('#chooser [data-choice="checker"]').click();
  await expect(high).toHaveText(/Checker/);
  await expect(control(page, 1136)).toHaveText("[ Undefined ]");
  expect((await settled(page)).render).not.toBe(before.render);
  await high.click();
  await page.locator('#chooser [data-choice="none"]').click();
  await expect(high).toHaveText("[ Undefined ]");
  expect((await settled(page)).render).toBe(before.render);
});

test("a second tab follows the first", async ({ editorPage: page, editor, context }) => {
  const second = await context.newPage();
  await openEditor(second, editor.url);
  await drag(page, 1104, 24);
  // The release ends the drag: its value is the last.
  await expect(page.locator("#undo")).toHaveText("Undo Parameter Change");
  const value = await control(page, 1103).inputValue();
  expect(value).not.toBe("2.000");
  await expect(control(second, 1103)).toHaveValue(value);
  await expect(second.locator("#undo")).toHaveText("Undo Parameter Change");
  await control(second, 1132).click();
  await expect(control(page, 1133)).toHaveValue("#ff0000");
});

test("with Animate on, an edit at frame 10 sets a key that the saved scene holds",
     async ({ editorPage: page, folder }) => {
  await page.locator("#animate").check();
  await page.locator("#time").fill("10");
  await expect(page.locator("#frame")).toHaveText("10 (1600 ticks)");
  const field = control(page, 1099);
  await field.fill("3");
  await field.press("Enter");
  await expect(page.locator("#keys")).toHaveText("UX Phase keys at 0, 10");
  // Back at frame 0 the panel shows the value kept there.
  await page.locator("#time").fill("0");
  await expect(field).toHaveValue("1.500");

  await page.locator("#file-name").fill("animated.lts");
  await page.locator("#save").click();
  await expect(page.locator("#wrote")).toHaveText("Wrote animated.lts");
  const info = execFileSync(HOST, ["scene", "info", "animated.lts"], { cwd: folder }).toString();
  expect(info).toContain("key at frame 0 (0 ticks): 1.5");
  expect(info).toContain("key at frame 10 (1600 ticks): 3");

  await page.locator("#file-name").fill("animated.png");
  await page.locator("#export").click();
  await expect(page.locator("#wrote")).toHaveText("Wrote animated.png");
  expect(fs.readFileSync(path.join(folder, "animated.png")).subarray(1, 4).toString()).toBe("PNG");
  // A name that leaves the folder is refused, with the reason shown.
  await page.locator("#file-name").fill("../escaped.lts");
  await page.locator("#save").click();
  await expect(page.locator("#error")).toContainText("give only a file name");
  expect(fs.existsSync(path.join(folder, "..", "escaped.lts"))).toBe(false);
});

test("the coordinate generator's page above the texture's edits the mapping",
     async ({ editorPage: page }) => {
  const before = await settled(page);
  const tiling = page.locator('.page:first-child [data-control-id="102"]');  // Tiling U
  await expect(tiling).toHaveValue("1.000");
  await tiling.fill("2");
  await tiling.press("Enter");
  await expect(tiling).toHaveValue("2.000");
  await expect(page.locator("#undo")).toHaveText("Undo Parameter Change");
  expect((await settled(page)).render).not.toBe(before.render);
  await page.locator("#undo").click();
  await expect(tiling).toHaveValue("1.000");
  expect((await settled(page)).render).toBe(before.render);
});

test("the editor starts from --set, --key and --map as the picture commands do",
     async ({ page, folder }) => {
  const editor = await startEditor(folder, ["--set", "ux-phase=2.5", "--map", "high=checker",
                                            "--key", "vy-phase@0=1", "--key", "vy-phase@1s=3"]);
  try {
    await openEditor(page, editor.url);
    await expect(control(page, 1099)).toHaveValue("2.500");
    await expect(control(page, 1135)).toHaveText(/Checker/);
    await expect(page.locator("#keys")).toHaveText("VY Phase keys at 0, 30");
    // None of them is an edit the user can undo.
    await expect(page.locator("#undo")).toBeDisabled();
  } finally {
    editor.child.removeAllListeners("exit");
    editor.child.kill("SIGINT");
  }
});

test("the toolbar stays put as the Undo label grows", async ({ editorPage: page }) => {
  const before = await page.locator("#time").boundingBox();
  await page.locator('.page:first-child [data-control-id="102"]').fill("2");
  await page.locator('.page:first-child [data-control-id="102"]').press("Enter");
  await expect(page.locator("#undo")).toHaveText("Undo Parameter Change");
  expect(await page.locator("#time").boundingBox()).toEqual(before);
});

test("the page asks for no icon it lacks, and nothing it asks for is missing",
     async ({ page, editor }) => {
  const missing = [];
  page.on("response", r => { if (r.status() === 404) missing.push(r.url()); });
  await openEditor(page, editor.url);
  await settled(page);
  expect(missing).toEqual([]);
  expect(await page.locator('link[rel="icon"]').getAttribute("href")).toMatch(/^data:image\/svg/);
});

test("the render shown 2 x 2 is the same picture four times", async ({ editorPage: page }) => {
  const shown = await settled(page);
  await page.locator("#tile").check();
  await expect(page.locator("#render")).toBeHidden();
  const tiles = page.locator("#render-tiles");
  await expect(tiles).toBeVisible();
  expect(await tiles.evaluate(e => e.style.backgroundImage)).toBe('url("' + shown.render + '")');
  expect(await tiles.evaluate(e => getComputedStyle(e).backgroundSize)).toBe("256px 256px");
  expect(await tiles.evaluate(e => getComputedStyle(e).backgroundRepeat)).toBe("repeat");
  await page.locator("#tile").uncheck();
  await expect(page.locator("#render")).toBeVisible();
});

test("Export writes the render at the size chosen", async ({ editorPage: page, folder }) => {
  await page.locator("#export-size").selectOption("1024");
  await page.locator("#file-name").fill("big.png");
  await page.locator("#export").click();
  await expect(page.locator("#wrote")).toHaveText("Wrote big.png");
  const png = fs.readFileSync(path.join(folder, "big.png"));
  expect(png.readUInt32BE(16)).toBe(1024);
  expect(png.readUInt32BE(20)).toBe(1024);
});

test("the editor at its default state", async ({ editorPage: page }) => {
  await settled(page);
  const out = process.env.LUMATIDE_SCREENSHOT;
  await page.screenshot({ path: out || test.info().outputPath("editor.png"), fullPage: true });
});
