/*
 * Holds the editor's whole web page, markup, style and script, as one string. The script draws
 * controls from the state it fetches and posts each gesture to /api/edit; the answer is a new
 * state, which goes through show, as do the state events from /api/events. Picture events set the
 * two images by a separate path. Both paths compare change numbers and drop anything older than
 * what is shown, because answers and events can arrive out of order.
 */
#include "app/editor_page.h"

// The text must not contain the closing mark of this raw string. show rebuilds the elements only
// when the number of pages or controls changes, so a spinner being dragged or a field being typed
// in survives an update; update pairs elements and controls by position, so their order must
// match. A spinner step is two pixels: moving up from 100 to 95 sends 2 steps and sets last to 96,
// which carries the odd pixel over. Its gestures are chained so that press, drags and release
// reach the server in order.
const char* const EDITOR_PAGE = R"html(<!doctype html>
<html lang="en">
<head>
<meta charset="utf-8">
<title>Lumatide editor</title>
<style>
  body { font: 12px sans-serif; background: #6e6e6e; margin: 16px; }
  .page { position: relative; background: #c8c8c8; margin-bottom: 8px; border: 1px solid #444; }
  .title { background: #a0a0a0; padding: 2px 6px; font-weight: bold;
           border-bottom: 1px solid #444; }
  .body { position: relative; }
  .control { position: absolute; box-sizing: border-box; overflow: hidden; white-space: nowrap; }
  .group { border: 1px solid #888; padding: 0 4px; }
  .group > span { background: #c8c8c8; position: relative; top: -8px; padding: 0 2px; }
  button.control { font: inherit; padding: 0; }
  input.control { font: inherit; padding: 0 2px; border: 1px solid #666; }
  .spinner { background: #b0b0b0; border: 1px solid #666; cursor: ns-resize; }
  .swatch { border: 1px solid #333; padding: 0; }
  #error { color: #fdd; min-height: 1em; }
  #editor { display: flex; gap: 16px; align-items: flex-start; }
  .view { background: #c8c8c8; border: 1px solid #444; padding: 6px; }
  .view > div { font-weight: bold; margin-bottom: 4px; }
  #render { width: 512px; height: 512px; display: block; background: #000; }
  #preview { width: 128px; height: 128px; display: block; image-rendering: pixelated;
             background: #000; }
</style>
</head>
<body>
<div id="error" role="alert"></div>
<div id="editor">
<div id="pages"></div>
<div id="views">
<div class="view"><div>Render</div><img id="render" alt="the texture rendered"></div>
<div class="view"><div>Viewport preview</div><img id="preview" alt="the viewport preview"></div>
</div>
</div>
<script>
"use strict";
let state = null;

async function post(edit) {
  const response = await fetch("/api/edit", {
    method: "POST", headers: {"Content-Type": "application/json"}, body: JSON.stringify(edit)});
  document.getElementById("error").textContent = response.ok ? "" : await response.text();
  if (response.ok) show(await response.json());
}

function gesture(page, control, name, extra) {
  return post(Object.assign({page: page, control: control.id, gesture: name}, extra || {}));
}

function hex(rgb) {
  return "#" + rgb.map(c => c.toString(16).padStart(2, "0")).join("");
}
function rgb(text) {
  return [1, 3, 5].map(i => parseInt(text.substr(i, 2), 16));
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
    e.addEventListener("pointerdown", ev => {
      e.setPointerCapture(ev.pointerId);
      let last = ev.clientY;
      const chain = {p: gesture(pageIndex, control, "press")};
      const move = mv => {
        const steps = Math.trunc((last - mv.clientY) / 2);
        if (steps === 0) return;
        last -= steps * 2;
        chain.p = chain.p.then(() => gesture(pageIndex, control, "drag", {steps: steps}));
      };
      const up = () => {
        e.removeEventListener("pointermove", move);
        chain.p = chain.p.then(() => gesture(pageIndex, control, "release", {keep: true}));
      };
      e.addEventListener("pointermove", move);
      e.addEventListener("pointerup", up, {once: true});
    });
    return e;
  }
  if (kind === "custedit") {
    const e = document.createElement("input");
    e.type = "text";
    const spinner = controls.find(c => c.edit === control.id);
    e.addEventListener("keydown", ev => {
      if (ev.key === "Enter" && spinner) gesture(pageIndex, spinner, "text", {text: e.value});
    });
    e.addEventListener("change", () => {
      if (spinner) gesture(pageIndex, spinner, "text", {text: e.value});
    });
    return e;
  }
  if (kind === "colorswatch") {
    const e = document.createElement("input");
    e.type = "color";
    e.className = "swatch";
    e.addEventListener("click", () => gesture(pageIndex, control, "press"));
    e.addEventListener("input", () => gesture(pageIndex, control, "pick", {color: rgb(e.value)}));
    e.addEventListener("change", async () => {
      await gesture(pageIndex, control, "pick", {color: rgb(e.value), complete: true});
      await gesture(pageIndex, control, "release", {keep: true});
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
  if (kind === "button") {
    const e = document.createElement("button");
    e.addEventListener("click", () => gesture(pageIndex, control, "click"));
    return e;
  }
  return document.createElement("div");
}

function update(element, control) {
  const kind = control.class.toLowerCase();
  if (kind === "custedit") {
    if (document.activeElement !== element) element.value = control.text;
  } else if (kind === "colorswatch") {
    element.value = hex(control.color);
    element.title = control.name;
  } else if (kind === "spinnercontrol") {
    element.dataset.value = control.value;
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
}

let pictured = -1;
function picture(next) {
  if (next.change < pictured) return;
  pictured = next.change;
  if (next.error) { document.getElementById("error").textContent = next.error; return; }
  const render = document.getElementById("render"), preview = document.getElementById("preview");
  render.src = next.render;
  render.dataset.change = next.change;
  preview.src = next.preview;
  preview.dataset.change = next.change;
}

fetch("/api/state").then(r => r.json()).then(show);
const events = new EventSource("/api/events");
events.addEventListener("state", ev => show(JSON.parse(ev.data)));
events.addEventListener("picture", ev => picture(JSON.parse(ev.data)));
</script>
</body>
</html>
)html";
