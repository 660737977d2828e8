/*
 * Holds the browser side of the editor, with its markup, styles and script, as one string
 * constant. On loading, the script fetches the state and then listens for state and picture
 * events. Each state passes through show, which builds the controls when the layout changes and
 * otherwise refreshes them in place. User actions on the controls are posted as gestures, and the
 * state in the reply goes through show as well, so replies and events share one path. Pictures
 * arrive separately from states and keep their own change number.
 */
#include "app/editor/editor_page.h"

namespace lumatide_host {

// The raw string ends at its closing delimiter with the html tag, so that sequence must not occur
// in the page. States and pictures with an older change number are dropped, since replies and
// events can cross. Refreshing matches controls by position, so their order and kinds must hold
// while the counts stay equal. Promise chains send press, drag and release in order, each after
// the reply to the one before. Two pixels of drag make one step: moving up 5 pixels sends 2 steps
// and carries 1 pixel over. Frame 25 on the slider is posted as 4000 ticks.
const char* const EDITOR_PAGE = R"html(<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Lumatide editor</title>
<!-- Its own icon, so that the browser asks the server for none. -->
<link rel="icon" href="data:image/svg+xml,%3Csvg xmlns='http://www.w3.org/2000/svg' viewBox='0 0 16 16'%3E%3Crect width='16' height='16' fill='%23e77cda'/%3E%3Cpath d='M0 8q4-6 8 0t8 0' stroke='%23f00' stroke-width='3' fill='none'/%3E%3C/svg%3E">
<style>
  body { font: 11px sans-serif; background: #6e6e6e; margin: 16px; }
  [hidden] { display: none !important; }
  .body { font-stretch: condensed; letter-spacing: -0.3px; }
  .page { position: relative; background: #c8c8c8; margin-bottom: 8px; border: 1px solid #444; }
  .title { background: #a0a0a0; padding: 2px 6px; font-weight: bold;
           border-bottom: 1px solid #444; }
  .body { position: relative; }
  .control { position: absolute; box-sizing: border-box; overflow: hidden; white-space: nowrap; }
  .group { border: 1px solid #888; padding: 0 4px; overflow: visible; pointer-events: none; }
  .group > span { background: #c8c8c8; position: relative; top: -7px; padding: 0 2px; }
  div.control:not(.group):not(.spinner) { overflow: visible; }
  button.control { font: inherit; padding: 0; }
  input.control { font: inherit; padding: 0 2px; border: 1px solid #666; }
  .spinner { background: #b0b0b0; border: 1px solid #666; cursor: ns-resize;
             display: flex; flex-direction: column; }
  .spinner > span { flex: 1; display: flex; align-items: center; justify-content: center;
                    border: 1px outset #ddd; }
  .spinner > span::after { content: ""; border: 3px solid transparent; }
  .spinner > .up::after { border-bottom-color: #222; border-top-width: 0; }
  .spinner > .down::after { border-top-color: #222; border-bottom-width: 0; }
  .swatch { border: 1px solid #333; padding: 0; }
  #error { color: #fdd; min-height: 1em; }
  #toolbar { display: flex; gap: 6px; margin-bottom: 8px; align-items: center; }
  #toolbar button, #toolbar input[type=text], #toolbar select { font: inherit; }
  /* Undo and Redo keep their width whatever entry they name, so the toolbar stays put. */
  #undo, #redo { width: 14em; overflow: hidden; text-overflow: ellipsis; white-space: nowrap;
                 text-align: left; }
  #toolbar label { display: flex; align-items: center; gap: 4px; color: #fff; }
  #time { width: 240px; }
  #frame { color: #fff; min-width: 7em; }
  .animate:has(input:checked) { background: #c00; padding: 0 4px; }
  #keys { color: #fdd; }
  #wrote { color: #dfd; }
  #chooser { position: absolute; z-index: 2; background: #eee; border: 1px solid #333;
             display: flex; flex-direction: column; box-shadow: 2px 2px 6px #0008; }
  #chooser > div { font-weight: bold; padding: 2px 6px; background: #a0a0a0; }
  #chooser button { font: inherit; text-align: left; border: 0; background: none;
                    padding: 2px 12px; }
  #chooser button:hover { background: #9cf; }
  img.control { width: auto; }
  #editor { display: flex; gap: 16px; align-items: flex-start; }
  .view { background: #c8c8c8; border: 1px solid #444; padding: 6px; }
  .view > div { font-weight: bold; margin-bottom: 4px; }
  #render { width: 512px; height: 512px; display: block; background: #000; }
  /* The render shown four times, 2 x 2, each at half size: whether the tile is seamless. */
  #render-tiles { width: 512px; height: 512px; background: #000 repeat 0 0 / 256px 256px; }
  .view label { font-weight: normal; margin-left: 8px; }
  #sample { width: 256px; height: 256px; display: block; background: #000; }
  .view select { font: inherit; margin-left: 6px; }
  #preview { width: 128px; height: 128px; display: block; image-rendering: pixelated;
             background: #000; }
</style>
</head>
<body>
<div id="toolbar">
<button id="undo" disabled>Undo</button>
<button id="redo" disabled>Redo</button>
<label>Frame <input id="time" type="range" min="0" max="100" value="0"></label>
<span id="frame">0</span>
<label class="animate"><input id="animate" type="checkbox"> Animate</label>
<span id="keys"></span>
<input id="file-name" type="text" value="lumatide.lts" aria-label="file name">
<button id="save">Save</button>
<button id="export">Export</button>
<select id="export-size" aria-label="export size" title="the side of the exported picture, in pixels">
<option value="512" selected>512</option><option value="1024">1024</option>
<option value="2048">2048</option><option value="4096">4096</option></select>
<span id="wrote"></span>
</div>
<div id="error" role="alert"></div>
<div id="editor">
<div id="pages"></div>
<div id="views">
<div class="view"><div>Render <label><input id="tile" type="checkbox"> 2 &times; 2</label></div>
<img id="render" alt="the texture rendered">
<div id="render-tiles" role="img" aria-label="the render, 2 x 2" hidden></div></div>
<div class="view"><div>Sample <select id="sample-object" aria-label="sample object"></select></div>
<img id="sample" alt="the texture on the sample object"></div>
<div class="view"><div>Viewport preview</div><img id="preview" alt="the viewport preview"></div>
</div>
</div>
<script>
"use strict";
let state = null;

// Posts to the server; the new state is shown, a refusal's reason is shown instead.
async function send(path, body) {
  const response = await fetch(path, {
    method: "POST", headers: {"Content-Type": "application/json"},
    body: JSON.stringify(body || {})});
  if (!response.ok) {
    document.getElementById("error").textContent = await response.text();
    return null;
  }
  const next = await response.json();
  // A value the field kept within its limits is said where a refusal would be.
  document.getElementById("error").textContent = next.notice || "";
  show(next);
  return next;
}

async function post(edit) {
  const next = await send("/api/edit", edit);
  if (next && next.offer) choose(next.offer, edit.control);
  return next;
}

// The editor offered a sub-map slot: the user picks what goes into it.
function choose(offer, controlId) {
  closeChooser();
  const menu = document.createElement("div");
  menu.id = "chooser";
  const title = document.createElement("div");
  title.textContent = offer.name + " map";
  menu.appendChild(title);
  for (const kind of offer.choices) {
    const b = document.createElement("button");
    b.textContent = kind;
    b.dataset.choice = kind;
    b.addEventListener("click", () => {
      closeChooser();
      post({gesture: "choose", slot: offer.slot, map: kind});
    });
    menu.appendChild(b);
  }
  const cancel = document.createElement("button");
  cancel.textContent = "Cancel";
  cancel.addEventListener("click", closeChooser);
  menu.appendChild(cancel);
  const button = document.querySelector('[data-control-id="' + controlId + '"]');
  const r = button.getBoundingClientRect();
  menu.style.left = (r.left + window.scrollX) + "px";
  menu.style.top = (r.bottom + window.scrollY) + "px";
  document.body.appendChild(menu);
}
function closeChooser() {
  const open = document.getElementById("chooser");
  if (open) open.remove();
}

function gesture(page, control, name, extra) {
  return post(Object.assign({page: page, control: control.id, gesture: name}, extra || {}));
}

// A wheel turn or an arrow key: one step up or down, one gesture as a click on an arrow is.
let stepping = Promise.resolve();
function step(page, spinner, steps) {
  stepping = stepping.then(() => gesture(page, spinner, "press"))
    .then(() => gesture(page, spinner, "drag", {steps: steps}))
    .then(() => gesture(page, spinner, "release", {keep: true}));
}
function onWheel(page, spinner, element) {
  element.addEventListener("wheel", ev => {
    if (ev.deltaY === 0) return;
    ev.preventDefault();
    step(page, spinner, ev.deltaY < 0 ? 1 : -1);
  }, {passive: false});
}

// What the field of a spinner's edit control shows now, as the server last said.
function shownText(page, controlId) {
  const c = state.pages[page].controls.find(c => c.id === controlId);
  return c ? c.text : "";
}


function place(element, control) {
  const r = control.rect;
  element.className += " control";
  element.style.left = r.x + "px"; element.style.top = r.y + "px";
  element.style.width = r.width + "px"; element.style.height = r.height + "px";
  element.dataset.controlId = control.id;
  return element;
}

function makeControl(pageIndex, control, controls) {
  const kind = control.class.toLowerCase();
  if (kind === "spinnercontrol") {
    const e = document.createElement("div");
    e.className = "spinner";
    e.append(Object.assign(document.createElement("span"), {className: "up"}),
             Object.assign(document.createElement("span"), {className: "down"}));
    e.addEventListener("contextmenu", ev => ev.preventDefault());
    onWheel(pageIndex, control, e);
    e.addEventListener("pointerdown", ev => {
      if (ev.button !== 0) return;
      e.setPointerCapture(ev.pointerId);
      // The upper arrow steps up and the lower down: a press released without a drag is one
      // step, as on the host's spinners.
      const box = e.getBoundingClientRect();
      const clickSteps = ev.clientY < box.top + box.height / 2 ? 1 : -1;
      let last = ev.clientY, dragged = false, done = false;
      const chain = {p: gesture(pageIndex, control, "press")};
      const move = mv => {
        if (mv.buttons & 2) return finish(false);
        const steps = Math.trunc((last - mv.clientY) / 2);
        if (steps === 0) return;
        last -= steps * 2;
        dragged = true;
        chain.p = chain.p.then(() => gesture(pageIndex, control, "drag", {steps: steps}));
      };
      // Esc or the right button during a drag cancels it, as in the host.
      const escape = kd => {
        if (kd.key !== "Escape") return;
        kd.preventDefault();
        kd.stopPropagation();
        finish(false);
      };
      const right = md => { if (md.button === 2) finish(false); };
      const finish = keep => {
        if (done) return;
        done = true;
        e.removeEventListener("pointermove", move);
        document.removeEventListener("keydown", escape, true);
        document.removeEventListener("pointerdown", right, true);
        document.removeEventListener("mousedown", right, true);
        if (keep && !dragged) {
          chain.p = chain.p.then(() => gesture(pageIndex, control, "drag", {steps: clickSteps}));
        }
        chain.p = chain.p.then(() => gesture(pageIndex, control, "release", {keep: keep}));
      };
      e.addEventListener("pointermove", move);
      document.addEventListener("keydown", escape, true);
      document.addEventListener("pointerdown", right, true);
      document.addEventListener("mousedown", right, true);
      e.addEventListener("pointerup", () => finish(true), {once: true});
      // Capture lost without a release (the window left): nothing is kept.
      e.addEventListener("lostpointercapture", () => finish(false), {once: true});
    });
    return e;
  }
  if (kind === "custedit") {
    const e = document.createElement("input");
    e.type = "text";
    const spinner = controls.find(c => c.edit === control.id);
    // What the user typed is sent once, on Enter or on leaving the field; the field then
    // shows what the spinner made of it.
    // Text that is no number is refused, and the field shows the last good value again.
    const confirm = () => {
      if (!spinner || !e.dataset.typed) return;
      delete e.dataset.typed;
      gesture(pageIndex, spinner, "text", {text: e.value}).then(next => {
        if (!next && !e.dataset.typed) e.value = shownText(pageIndex, control.id);
      });
    };
    e.addEventListener("input", () => { e.dataset.typed = "1"; });
    e.addEventListener("keydown", ev => {
      if (ev.key === "Enter") confirm();
      if (spinner && (ev.key === "ArrowUp" || ev.key === "ArrowDown")) {
        // A step leaves what was typed and not confirmed.
        ev.preventDefault();
        delete e.dataset.typed;
        step(pageIndex, spinner, ev.key === "ArrowUp" ? 1 : -1);
      }
    });
    e.addEventListener("change", confirm);
    if (spinner) onWheel(pageIndex, spinner, e);
    return e;
  }
  if (kind === "colorswatch") {
    const e = document.createElement("input");
    e.type = "color";
    e.className = "swatch";
    // The picker's first change presses the swatch, each change is an intermediate pick, and
    // closing it with a choice completes the pick; leaving it without one cancels the press.
    let pressed = false;
    let chain = Promise.resolve();
    const then = step => { chain = chain.then(step); return chain; };
    e.addEventListener("input", () => {
      // Hex in sRGB, as info and --set read it; the host packs it into the swatch's bytes.
      const hex = e.value;
      if (!pressed) { pressed = true; then(() => gesture(pageIndex, control, "press")); }
      then(() => gesture(pageIndex, control, "pick", {hex: hex}));
    });
    e.addEventListener("change", () => {
      const hex = e.value;
      if (!pressed) then(() => gesture(pageIndex, control, "press"));
      pressed = false;
      then(() => gesture(pageIndex, control, "pick", {hex: hex, complete: true}));
      then(() => gesture(pageIndex, control, "release", {keep: true}));
    });
    e.addEventListener("blur", () => {
      if (!pressed) return;
      pressed = false;
      then(() => gesture(pageIndex, control, "release", {keep: false}));
    });
    return e;
  }
  if (kind === "button" && (control.style & 0xF) === 7) {
    const e = document.createElement("div");
    e.className = "group";
    const label = document.createElement("span");
    e.appendChild(label);
    return e;
  }
  if (control.bitmap !== undefined) {
    // A bitmap static takes its size from the bitmap.
    const e = document.createElement("img");
    e.src = "/api/bitmap?id=" + control.bitmap;
    e.alt = "";
    return e;
  }
  if (kind === "button") {
    const e = document.createElement("button");
    e.addEventListener("click", () => gesture(pageIndex, control, "click"));
    // The texture's Swap exchanges its inputs outside the host's undo, by its design: say so
    // where the user reaches for it.
    if (control.text === "Swap") e.title = "Swap High and Low (this cannot be undone; Swap again to go back)";
    return e;
  }
  const e = document.createElement("div");
  // A static's alignment: SS_LEFT, SS_CENTER or SS_RIGHT.
  if (kind === "static") e.style.textAlign = ["left", "center", "right", "left"][control.style & 3];
  return e;
}

function update(element, control) {
  const kind = control.class.toLowerCase();
  if (kind === "custedit") {
    if (!element.dataset.typed) element.value = control.text;
  } else if (kind === "colorswatch") {
    element.value = control.hex;
    element.title = control.name;
  } else if (kind === "spinnercontrol") {
    element.dataset.value = control.value;
  } else if (element.tagName === "IMG") {
    // the bitmap stays as it is
  } else if (element.className.includes("group")) {
    element.firstChild.textContent = control.text;
  } else {
    element.textContent = control.text;
  }
}

function show(next) {
  if (state && next.change < state.change) return;
  const root = document.getElementById("pages");
  const rebuild = !state || state.pages.length !== next.pages.length ||
    state.pages.some((p, i) => p.controls.length !== next.pages[i].controls.length);
  state = next;
  if (rebuild) {
    root.replaceChildren();
    next.pages.forEach((page, i) => {
      const frame = document.createElement("div");
      frame.className = "page";
      frame.style.width = page.width + "px";
      const title = document.createElement("div");
      title.className = "title";
      title.textContent = page.title;
      const body = document.createElement("div");
      body.className = "body";
      body.style.height = page.height + "px";
      page.controls.forEach(c => body.appendChild(place(makeControl(i, c, page.controls), c)));
      frame.append(title, body);
      root.appendChild(frame);
    });
  }
  next.pages.forEach((page, i) => {
    const body = root.children[i].lastChild;
    page.controls.forEach((c, j) => update(body.children[j], c));
  });
  const undo = document.getElementById("undo"), redo = document.getElementById("redo");
  const undoName = next.undo[next.undo.length - 1], redoName = next.redo[0];
  undo.disabled = undoName === undefined;
  undo.textContent = undoName === undefined ? "Undo" : "Undo " + undoName;
  undo.title = next.undo.slice().reverse().join("\n");
  redo.disabled = redoName === undefined;
  redo.textContent = redoName === undefined ? "Redo" : "Redo " + redoName;
  redo.title = next.redo.join("\n");
  const slider = document.getElementById("time");
  if (!timeSending && timeWanted === null) slider.value = Math.round(next.time / TICKS_PER_FRAME);
  document.getElementById("frame").textContent =
    (next.time / TICKS_PER_FRAME) + " (" + next.time + " ticks)";
  document.getElementById("animate").checked = next.animate;
  const object = document.getElementById("sample-object");
  if (object.options.length !== next.sample.choices.length) {
    object.replaceChildren(...next.sample.choices.map(kind => new Option(kind, kind)));
  }
  object.value = next.sample.object;
  document.getElementById("keys").textContent = next.keys.map(k =>
    k.name + " keys at " + k.times.map(t => t / TICKS_PER_FRAME).join(", ")).join("; ");
}

// The time slider counts frames, 160 ticks each; while one move is on its way only the
// newest position waits to follow it.
const TICKS_PER_FRAME = 160;
let timeSending = false, timeWanted = null;
async function sendTime() {
  if (timeSending || timeWanted === null) return;
  timeSending = true;
  const t = timeWanted;
  timeWanted = null;
  await send("/api/time", {time: t});
  timeSending = false;
  sendTime();
}
document.getElementById("time").addEventListener("input", ev => {
  timeWanted = Number(ev.target.value) * TICKS_PER_FRAME;
  sendTime();
});
document.getElementById("animate").addEventListener("change", ev => {
  send("/api/time", {animate: ev.target.checked});
});
// Save writes the scene, Export the render (.png or .exr), under the name in the field, in the
// folder the editor was started in.
async function write(path) {
  const name = document.getElementById("file-name").value;
  const body = {name: name};
  if (path === "/api/export") body.size = Number(document.getElementById("export-size").value);
  const response = await fetch(path, {
    method: "POST", headers: {"Content-Type": "application/json"},
    body: JSON.stringify(body)});
  const text = response.ok ? "" : await response.text();
  document.getElementById("error").textContent = text;
  // The name written: a scene's gets .lts where it had no extension.
  document.getElementById("wrote").textContent = response.ok ? "Wrote " + (await response.json()).wrote : "";
}
document.getElementById("save").addEventListener("click", () => write("/api/save"));
document.getElementById("export").addEventListener("click", () => write("/api/export"));
document.getElementById("tile").addEventListener("change", ev => {
  document.getElementById("render").hidden = ev.target.checked;
  document.getElementById("render-tiles").hidden = !ev.target.checked;
});
document.getElementById("sample-object").addEventListener("change", ev => {
  send("/api/sample", {object: ev.target.value});
});
document.getElementById("undo").addEventListener("click", () => send("/api/undo"));
document.getElementById("redo").addEventListener("click", () => send("/api/redo"));
// The host's keys for Undo (Ctrl+Z) and Redo (Ctrl+Y, Ctrl+Shift+Z); in a field being typed
// into they are the field's own.
document.addEventListener("keydown", ev => {
  if (ev.key === "Escape") closeChooser();
  if (!(ev.ctrlKey || ev.metaKey) || ev.altKey) return;
  if (ev.target.id === "file-name" || (ev.target.dataset && ev.target.dataset.typed)) return;
  const key = ev.key.toLowerCase();
  if (key === "z" && !ev.shiftKey) {
    ev.preventDefault();
    send("/api/undo");
  } else if (key === "y" || (key === "z" && ev.shiftKey)) {
    ev.preventDefault();
    send("/api/redo");
  }
});

let pictured = -1;
function picture(next) {
  if (next.change < pictured) return;
  pictured = next.change;
  if (next.error) { document.getElementById("error").textContent = next.error; return; }
  const render = document.getElementById("render"), preview = document.getElementById("preview");
  render.src = next.render;
  document.getElementById("render-tiles").style.backgroundImage = "url(" + next.render + ")";
  render.dataset.change = next.change;
  preview.src = next.preview;
  preview.dataset.change = next.change;
  const sample = document.getElementById("sample");
  sample.src = next.sample;
  sample.dataset.change = next.change;
}

fetch("/api/state").then(r => r.json()).then(show);
const events = new EventSource("/api/events");
events.addEventListener("error", () => {
  if (events.readyState === EventSource.CLOSED) {
    document.getElementById("error").textContent =
      "This tab no longer hears the editor (too many tabs open, or the editor stopped): reload it.";
  }
});
events.addEventListener("state", ev => show(JSON.parse(ev.data)));
events.addEventListener("picture", ev => picture(JSON.parse(ev.data)));
</script>
</body>
</html>
)html";

}  // namespace lumatide_host
