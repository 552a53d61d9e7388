// The page's side of the browser backend: the canvas painter, pointer and key input, Web Audio
// and the frame scheduling. The wasm side calls in through OrbfallPage; the page calls the wasm
// side through the exported orbfall_* functions.
var OrbfallPage = (function () {
  // The longest link a replay is shared as; a longer record goes as a downloaded file.
  var MAX_REPLAY_LINK = 8000;
  "use strict";
  var canvas = null, ctx = null;
  var view = { x: 0, y: 0, w: 0, h: 0, scale: 1 };
  var FONT = '"DejaVu Sans", "DejaVu Sans Fallback", sans-serif';
  // DejaVu Sans metrics (em fractions): what the desktop's text layout uses for its lines.
  var ASCENT = 0.928, LINE = 1.164;
  var SPRITE_PAD = 2;  // transparent texels around every rasterized sprite
  var STRIDE = 26;     // floats per command (CanvasPainter::kStride)

  function dpr() { return window.devicePixelRatio || 1; }

  function css(r, g, b, a) {
    var c = function (v) { return Math.round(Math.min(1, Math.max(0, v)) * 255); };
    return "rgba(" + c(r) + "," + c(g) + "," + c(b) + "," + Math.min(1, Math.max(0, a)) + ")";
  }

  // --- sprites: white bitmaps from the wasm side, tinted here (multiply, alpha kept) -----------
  var sprites = new Map();  // key -> canvas
  var tinted = new Map();   // key|rgb -> canvas, oldest first
  var MAX_TINTED = 600;

  function makeCanvas(w, h) {
    var c = document.createElement("canvas");
    c.width = w, c.height = h;
    return c;
  }

  function tint(key, rgb) {
    var id = key + "|" + rgb;
    var t = tinted.get(id);
    if (t) {
      tinted.delete(id), tinted.set(id, t);
      return t;
    }
    var base = sprites.get(key);
    if (!base) return null;
    t = makeCanvas(base.width, base.height);
    var c = t.getContext("2d");
    c.drawImage(base, 0, 0);
    c.globalCompositeOperation = "multiply";
    c.fillStyle = rgb;
    c.fillRect(0, 0, t.width, t.height);
    c.globalCompositeOperation = "destination-in";
    c.drawImage(base, 0, 0);
    tinted.set(id, t);
    if (tinted.size > MAX_TINTED) tinted.delete(tinted.keys().next().value);
    return t;
  }

  // --- text ---------------------------------------------------------------------------------
  var widths = new Map();
  var MAX_WIDTHS = 4000;

  function font(px, bold) { return (bold ? "bold " : "") + px + "px " + FONT; }

  function width(text, px, bold) {
    var id = px + (bold ? "b" : "r") + text;
    var w = widths.get(id);
    if (w !== undefined) return w;
    ctx.font = font(px, bold);
    w = ctx.measureText(text).width;
    if (widths.size > MAX_WIDTHS) widths.clear();
    widths.set(id, w);
    return w;
  }

  // Splits at newlines and, with a width, between words (a word wider than the box between
  // characters), as the desktop's text layout does.
  function layout(text, px, bold, maxWidth) {
    var out = [];
    text.split("\n").forEach(function (para) {
      if (!(maxWidth > 0)) return out.push(para);
      var before = out.length, line = "";
      para.split(" ").forEach(function (word) {
        var candidate = line === "" ? word : line + " " + word;
        if (line === "" || width(candidate, px, bold) <= maxWidth) line = candidate;
        else out.push(line), line = word;
        while (width(line, px, bold) > maxWidth && Array.from(line).length > 1) {
          var chars = Array.from(line), fit = 0;
          while (fit < chars.length && width(chars.slice(0, fit + 1).join(""), px, bold) <= maxWidth)
            ++fit;
          if (fit === 0) fit = 1;
          out.push(chars.slice(0, fit).join(""));
          line = chars.slice(fit).join("");
        }
      });
      if (line !== "" || out.length === before) out.push(line);
    });
    return out;
  }

  // Where the lines of a text command go (device pixels), as the desktop's text layout puts them.
  function planText(f, o, text, origin) {
    var s = view.scale;
    var px = Math.round(f[o + 12] * s);
    if (px <= 0) return null;
    var bold = (f[o + 13] & 1) !== 0, wrap = (f[o + 13] & 2) !== 0, shrink = (f[o + 13] & 4) !== 0;
    var alignX = f[o + 14], alignY = f[o + 15];
    var bw = f[o + 4] * s, bh = f[o + 5] * s;
    var bx = origin.x + (f[o + 2] - f[o + 4] / 2) * s, by = origin.y + (f[o + 3] - f[o + 5] / 2) * s;
    var lines = layout(text, px, bold, wrap ? Math.max(1, Math.floor(bw)) : 0);
    if (shrink && !wrap && bw >= 1) {
      var widest = 0;
      lines.forEach(function (l) { widest = Math.max(widest, width(l, px, bold)); });
      if (widest > bw) {
        var fitted = Math.max(1, Math.floor(px * bw / widest));
        var fits = function (size) {
          return lines.every(function (l) { return width(l, size, bold) <= bw; });
        };
        while (fitted > 1 && !fits(fitted)) --fitted;
        px = fitted;
      }
    }
    var skip = Math.round(px * LINE), height = skip;
    var blockH = skip * (lines.length - 1) + height;
    var top = alignY < 0 ? by : alignY > 0 ? by + bh - blockH : by + (bh - blockH) / 2;
    var outline = f[o + 19] > 0 && f[o + 20] > 0 ? Math.max(1, Math.round(f[o + 20] * s)) : 0;
    var plan = { px: px, bold: bold, outline: outline, rotation: f[o + 6], cx: bx + bw / 2,
                 cy: by + bh / 2, lines: [] };
    var x0 = Infinity, x1 = -Infinity;
    for (var i = 0; i < lines.length; ++i) {
      var w = width(lines[i], px, bold);
      var x = Math.round(alignX < 0 ? bx : alignX > 0 ? bx + bw - w : bx + (bw - w) / 2);
      plan.lines.push({ text: lines[i], x: x, y: Math.round(top + i * skip + Math.round(px * ASCENT)) });
      x0 = Math.min(x0, x), x1 = Math.max(x1, x + w);
    }
    // The ink: the line boxes, the outline around them and a little for glyphs that reach past
    // their advance or above the ascent.
    var m = outline + Math.ceil(px * 0.2) + 2;
    plan.ink = rotatedBox(x0 - m, top - m, x1 + m, top + blockH + m, plan.rotation, plan.cx, plan.cy);
    return plan;
  }

  function drawText(f, o, plan) {
    if (!plan) return;
    ctx.save();
    if (plan.rotation !== 0) {
      ctx.translate(plan.cx, plan.cy);
      ctx.rotate(-plan.rotation * Math.PI / 180);
      ctx.translate(-plan.cx, -plan.cy);
    }
    ctx.font = font(plan.px, plan.bold);
    ctx.textBaseline = "alphabetic";
    ctx.textAlign = "left";
    var fill = f[o + 10] > 0 ? css(f[o + 7], f[o + 8], f[o + 9], f[o + 10]) : null;
    if (plan.outline > 0) {
      ctx.strokeStyle = css(f[o + 16], f[o + 17], f[o + 18], f[o + 19]);
      ctx.lineWidth = 2 * plan.outline;
      ctx.lineJoin = "round";
    }
    if (fill) ctx.fillStyle = fill;
    plan.lines.forEach(function (l) {
      if (plan.outline > 0) ctx.strokeText(l.text, l.x, l.y);
      if (fill) ctx.fillText(l.text, l.x, l.y);
    });
    ctx.restore();
  }

  // The box around a box turned by `degrees` (counter-clockwise on screen) about (cx, cy).
  function rotatedBox(x0, y0, x1, y1, degrees, cx, cy) {
    if (Math.abs(degrees) % 360 <= 0.01) return [x0, y0, x1, y1];
    var a = -degrees * Math.PI / 180, c = Math.cos(a), s = Math.sin(a);
    var xs = [], ys = [];
    [[x0, y0], [x1, y0], [x0, y1], [x1, y1]].forEach(function (p) {
      var dx = p[0] - cx, dy = p[1] - cy;
      xs.push(cx + dx * c - dy * s), ys.push(cy + dx * s + dy * c);
    });
    return [Math.min.apply(null, xs), Math.min.apply(null, ys), Math.max.apply(null, xs),
            Math.max.apply(null, ys)];
  }

  // --- shapes -------------------------------------------------------------------------------
  function roundRectPath(x, y, w, h, r) {
    r = Math.max(0, Math.min(r, w / 2, h / 2));
    ctx.beginPath();
    ctx.moveTo(x + r, y);
    ctx.arcTo(x + w, y, x + w, y + h, r);
    ctx.arcTo(x + w, y + h, x, y + h, r);
    ctx.arcTo(x, y + h, x, y, r);
    ctx.arcTo(x, y, x + w, y, r);
    ctx.closePath();
  }

  function drawSprite(f, o, name, origin) {
    var s = view.scale;
    var w = f[o + 4] * s, h = f[o + 5] * s;
    if (w <= 0 || h <= 0) return;
    var cx = origin.x + f[o + 2] * s, cy = origin.y + f[o + 3] * s;
    var rotation = f[o + 6];
    var rotated = Math.abs(rotation) % 360 > 0.01;
    if (rotated) {
      ctx.save();
      ctx.translate(cx, cy);
      ctx.rotate(-rotation * Math.PI / 180);
      ctx.translate(-cx, -cy);
    }
    var x = cx - w / 2, y = cy - h / 2;
    var r = f[o + 7], g = f[o + 8], b = f[o + 9], a = f[o + 10];
    if (name === "square") {
      ctx.fillStyle = css(r, g, b, a);
      ctx.fillRect(x, y, w, h);
    } else if (name === "circle") {
      ctx.fillStyle = css(r, g, b, a);
      ctx.beginPath();
      ctx.ellipse(cx, cy, w / 2, h / 2, 0, 0, 2 * Math.PI);
      ctx.fill();
    } else if (name === "ring") {
      ctx.strokeStyle = css(r, g, b, a);
      ctx.lineWidth = 0.12 * Math.min(w, h);
      ctx.beginPath();
      ctx.ellipse(cx, cy, 0.44 * w, 0.44 * h, 0, 0, 2 * Math.PI);
      ctx.stroke();
    } else if (name === "roundrect") {
      ctx.fillStyle = css(r, g, b, a);
      roundRectPath(x, y, w, h, f[o + 11] * s);
      ctx.fill();
    } else {
      var step = f[o + 25];
      var t = tint(name + "@" + step, css(r, g, b, 1));
      if (t) {
        var sx = w / step, sy = h / step;
        ctx.globalAlpha = Math.min(1, Math.max(0, a));
        ctx.drawImage(t, x - SPRITE_PAD * sx, y - SPRITE_PAD * sy, w + 2 * SPRITE_PAD * sx,
                      h + 2 * SPRITE_PAD * sy);
        ctx.globalAlpha = 1;
      }
    }
    if (rotated) ctx.restore();
  }

  var painter = {
    upload: function (key, rgba, w, h) {
      var c = makeCanvas(w, h);
      c.getContext("2d").putImageData(new ImageData(new Uint8ClampedArray(rgba), w, h), 0, 0);
      sprites.set(key, c);
    },
    drop: function (key) {
      sprites.delete(key);
      tinted.forEach(function (_, id) { if (id.startsWith(key + "|")) tinted.delete(id); });
    },
    // Paints the list. The canvas keeps its pixels, so only the boxes of the commands that
    // changed, appeared or went away since the last list are painted again (everything that
    // overlaps them, in order, clipped to them); a new view, backdrop or shake paints it all.
    paint: function (cmds, count, strings, stringCount, bg, shake, v) {
      view = v;
      var names = new Array(stringCount);
      for (var i = 0; i < stringCount; ++i) names[i] = UTF8ToString(HEAPU32[(strings >> 2) + i]);
      var f = HEAPF32, base = cmds >> 2;
      var origin = { x: v.x + shake[0] * v.scale, y: v.y + shake[1] * v.scale };
      var frame = { key: [v.x, v.y, v.w, v.h, v.scale, bg[0], bg[1], bg[2], shake[0], shake[1],
                          canvas.width, canvas.height].join(","), cmds: new Array(count) };
      for (var n = 0; n < count; ++n) {
        var o = base + n * STRIDE;
        var c = { f: f.slice(o, o + STRIDE), name: names[f[o + 1]] };
        c.f[1] = 0;  // the name's place in this frame's string table, which the next one changes
        c.id = c.name + "|" + c.f.join(",");
        c.plan = c.f[0] === 1 ? planText(c.f, 0, c.name, origin) : null;
        c.ink = inkOf(c, origin);
        frame.cmds[n] = c;
      }
      var damage = last && last.key === frame.key && !fullNext ? changedBoxes(last.cmds, frame.cmds) : null;
      fullNext = false;
      frame.bg = bg, frame.origin = origin, frame.view = v;
      last = frame;
      if (damage && damage.length === 0) return;
      draw(frame, damage);
    },
    // For the browser test: the pixels of the view, painted part by part since the last full
    // paint, against a full paint of the same list. Answers the bytes that differ by more than
    // the rounding of blends (one or two levels); anti-aliased edges cut by a box's border can
    // come out a little differently (tens of bytes), a stale piece would be thousands.
    checkRetained: function () {
      if (!last) return -1;
      var v = last.view, before = ctx.getImageData(v.x, v.y, v.w, v.h).data;  // (seldom: no
      // willReadFrequently, which would keep the canvas off the fast path)
      draw(last, null);
      var after = ctx.getImageData(v.x, v.y, v.w, v.h).data, differ = 0;
      for (var i = 0; i < before.length; ++i) if (Math.abs(before[i] - after[i]) > 3) ++differ;
      return differ;
    },
    // The next paint paints everything (fonts arrived, the surface was resized or lost).
    invalidate: function () { fullNext = true; },
  };

  var last = null, fullNext = false;

  // Paints a frame's commands: all of them, or, box by box, those that touch a damage box,
  // clipped to it. (One plain rectangle per clip: a clip of many rectangles would draw text
  // with other anti-aliasing than the full paint does.)
  function draw(frame, damage) {
    var v = frame.view, bg = frame.bg;
    ctx.setTransform(1, 0, 0, 1, 0, 0);
    ctx.globalAlpha = 1;
    ctx.globalCompositeOperation = "source-over";
    if (!damage) {
      ctx.fillStyle = css(bg[0], bg[1], bg[2], 1);  // the bars: the background itself
      ctx.fillRect(0, 0, canvas.width, canvas.height);
      drawBox(frame, [v.x, v.y, v.x + v.w, v.y + v.h], false);
      window.orbfallPaintedPixels = (window.orbfallPaintedPixels || 0) + v.w * v.h;
      return;
    }
    damage.forEach(function (d) {
      drawBox(frame, d, true);
      window.orbfallPaintedPixels = (window.orbfallPaintedPixels || 0) + (d[2] - d[0]) * (d[3] - d[1]);
    });
  }

  function drawBox(frame, box, onlyTouching) {
    var bg = frame.bg, origin = frame.origin;
    var area = function () {
      ctx.beginPath();
      ctx.rect(box[0], box[1], box[2] - box[0], box[3] - box[1]);
      ctx.clip();
    };
    ctx.save();
    area();
    ctx.fillStyle = css(bg[0], bg[1], bg[2], 1);
    ctx.fillRect(box[0], box[1], box[2] - box[0], box[3] - box[1]);
    var clipKey = "";
    frame.cmds.forEach(function (c) {
      if (!c.ink || (onlyTouching && !overlaps(box, c.ink))) return;
      var g = c.f;
      // A command's own clip, inside the box.
      var key = g[23] > 0 ? g[21] + "," + g[22] + "," + g[23] + "," + g[24] : "";
      if (key !== clipKey) {
        ctx.restore();
        ctx.save();
        area();
        if (key !== "") {
          var b = clipBox(g, origin);
          ctx.beginPath();
          ctx.rect(b[0], b[1], Math.max(0, b[2] - b[0]), Math.max(0, b[3] - b[1]));
          ctx.clip();
        }
        clipKey = key;
      }
      if (g[0] === 0) drawSprite(g, 0, c.name, origin);
      else drawText(g, 0, c.plan);
    });
    ctx.restore();
  }

  function overlaps(a, b) { return a[0] < b[2] && b[0] < a[2] && a[1] < b[3] && b[1] < a[3]; }

  function clipBox(g, origin) {
    var s = view.scale;
    return [Math.max(view.x, Math.round(origin.x + g[21] * s)),
            Math.max(view.y, Math.round(origin.y + g[22] * s)),
            Math.min(view.x + view.w, Math.round(origin.x + (g[21] + g[23]) * s)),
            Math.min(view.y + view.h, Math.round(origin.y + (g[22] + g[24]) * s))];
  }

  // The device pixels a command can touch (whole pixels, inside the view and its clip), or
  // null when it draws nothing.
  function inkOf(c, origin) {
    var g = c.f, s = view.scale, box;
    if (g[0] === 1) {
      if (!c.plan) return null;
      box = c.plan.ink.slice();
    } else {
      var cx = origin.x + g[2] * s, cy = origin.y + g[3] * s, hw = g[4] * s / 2, hh = g[5] * s / 2;
      // Anti-aliased edges and the transparent pad of sprite bitmaps.
      var m = 2 + (g[25] > 0 ? SPRITE_PAD * Math.max(hw, hh) * 2 / g[25] : 0);
      box = rotatedBox(cx - hw - m, cy - hh - m, cx + hw + m, cy + hh + m, g[6], cx, cy);
    }
    var limit = g[23] > 0 ? clipBox(g, origin) : [view.x, view.y, view.x + view.w, view.y + view.h];
    box = [Math.max(limit[0], Math.floor(box[0])), Math.max(limit[1], Math.floor(box[1])),
           Math.min(limit[2], Math.ceil(box[2])), Math.min(limit[3], Math.ceil(box[3]))];
    return box[2] > box[0] && box[3] > box[1] ? box : null;
  }

  // The boxes of what differs between two lists, in order: the commands of each list that the
  // other does not have at the same place in the order. Many boxes, or a large part of the
  // view, give null (paint it all).
  function changedBoxes(before, after) {
    var boxes = [], i = 0, j = 0, LOOK = 12;
    var add = function (c) { if (c.ink) boxes.push(c.ink.slice()); };
    while (i < before.length || j < after.length) {
      if (i < before.length && j < after.length && before[i].id === after[j].id) {
        ++i, ++j;
        continue;
      }
      // Commands gone from the old list, or new ones in the new list, whichever is shorter.
      var skipOld = -1, skipNew = -1;
      for (var k = 1; k <= LOOK && skipOld < 0 && skipNew < 0; ++k) {
        if (j < after.length && i + k < before.length && before[i + k].id === after[j].id) skipOld = k;
        else if (i < before.length && j + k < after.length && after[j + k].id === before[i].id) skipNew = k;
      }
      if (skipOld > 0) {
        while (skipOld-- > 0) add(before[i++]);
      } else if (skipNew > 0) {
        while (skipNew-- > 0) add(after[j++]);
      } else {
        if (i < before.length) add(before[i++]);
        if (j < after.length) add(after[j++]);
      }
      if (boxes.length > 64) return null;
    }
    // Overlapping boxes are merged, so each pixel is painted once.
    for (var merged = true; merged;) {
      merged = false;
      for (var a = 0; a < boxes.length && !merged; ++a)
        for (var b = a + 1; b < boxes.length && !merged; ++b)
          if (overlaps(boxes[a], boxes[b])) {
            var x = boxes[a], y = boxes[b];
            boxes[a] = [Math.min(x[0], y[0]), Math.min(x[1], y[1]), Math.max(x[2], y[2]),
                        Math.max(x[3], y[3])];
            boxes.splice(b, 1);
            merged = true;
          }
    }
    var area = 0;
    boxes.forEach(function (d) { area += (d[2] - d[0]) * (d[3] - d[1]); });
    return area > 0.6 * view.w * view.h ? null : boxes;
  }

  // --- sound: started at the first touch, as browsers require ------------------------------
  var audio = (function () {
    var context = null, clips = new Map(), pending = new Map(), voices = [];
    function unlock() {
      if (context) {
        if (context.state === "suspended") context.resume();
        return;
      }
      var AC = window.AudioContext || window.webkitAudioContext;
      if (!AC) return;
      try { context = new AC(); } catch (e) { context = null; return; }
      pending.forEach(function (clip, name) { build(name, clip.samples, clip.rate); });
      pending.clear();
    }
    function build(name, samples, rate) {
      var buffer = context.createBuffer(1, samples.length, rate);
      buffer.getChannelData(0).set(samples);
      clips.set(name, buffer);
    }
    return {
      unlock: unlock,
      // "none" before the first touch, then the context's state ("running" once it plays).
      state: function () { return context ? context.state : "none"; },
      addClip: function (name, samples, rate) {
        if (context) build(name, samples, rate);
        else pending.set(name, { samples: samples, rate: rate });
      },
      play: function (name) {
        if (!context || context.state !== "running") return;
        var buffer = clips.get(name);
        if (!buffer) return;
        var source = context.createBufferSource();
        source.buffer = buffer;
        source.connect(context.destination);
        source.onended = function () { voices = voices.filter(function (v) { return v !== source; }); };
        voices.push(source);
        source.start();
      },
      stop: function () {
        voices.forEach(function (v) { try { v.stop(); } catch (e) {} });
        voices = [];
      },
    };
  })();

  // --- the frame loop and input ----------------------------------------------------------------
  var rafPending = false, timer = 0, started = false;

  function tick() {
    rafPending = false;
    var start = performance.now();
    var wait = Module._orbfall_frame(start);
    // Read by the browser test and the bench: frames built and the time they took here.
    window.orbfallFrames = (window.orbfallFrames || 0) + 1;
    window.orbfallFrameMs = (window.orbfallFrameMs || 0) + performance.now() - start;
    // 0: the next animation frame; a wait: a timer of the app; below 0: nothing is timed, and the
    // next input event or a reply the app waits for wakes the page.
    if (wait === 0) requestFrame();
    else if (wait > 0) timer = setTimeout(function () { timer = 0; requestFrame(); }, wait);
  }
  function requestFrame() {
    if (rafPending) return;
    rafPending = true;
    requestAnimationFrame(tick);
  }
  // Input, or a reply the app waits for, during a wait: the frame comes now.
  function wake() {
    if (!started) return;
    if (timer) clearTimeout(timer), timer = 0;
    requestFrame();
  }

  // --- what a screen reader reads: the live region's announcements, the canvas's name and a
  // button of the page over each button of the screen, named as the app names it. A page button
  // takes no touches (the canvas does); pressed by a screen reader or a key, it taps its button.
  var live = null, controlsBox = null, controlList = [], controlButtons = [];
  var MAX_SAID = 6;

  function announce(text) {
    if (!live) return;
    var line = document.createElement("p");
    line.textContent = text;
    live.appendChild(line);
    while (live.childNodes.length > MAX_SAID) live.removeChild(live.firstChild);
  }

  function placeControls() {
    if (!controlsBox) return;
    var rect = canvas.getBoundingClientRect();
    var sx = rect.width / canvas.width, sy = rect.height / canvas.height;
    while (controlButtons.length > controlList.length) controlsBox.removeChild(controlButtons.pop());
    controlList.forEach(function (c, i) {
      var b = controlButtons[i];
      if (!b) {
        b = document.createElement("button");
        b.type = "button";
        b.className = "control";
        b.addEventListener("click", function () {
          Module._orbfall_press(i);
          wake();
        });
        controlsBox.appendChild(b);
        controlButtons.push(b);
      }
      if (b.getAttribute("aria-label") !== c.name) b.setAttribute("aria-label", c.name);
      b.style.left = (rect.left + c.x * sx) + "px";
      b.style.top = (rect.top + c.y * sy) + "px";
      b.style.width = (c.w * sx) + "px";
      b.style.height = (c.h * sy) + "px";
    });
  }

  function fitSurface() {
    var w = Math.max(1, Math.round(window.innerWidth * dpr()));
    var h = Math.max(1, Math.round(window.innerHeight * dpr()));
    if (canvas.width !== w || canvas.height !== h) canvas.width = w, canvas.height = h;
  }

  function deviceXY(e) {
    var rect = canvas.getBoundingClientRect();
    return [(e.clientX - rect.left) * canvas.width / rect.width,
            (e.clientY - rect.top) * canvas.height / rect.height];
  }

  var activePointer = null;
  function pointer(type, e) {
    var p = deviceXY(e);
    Module._orbfall_pointer(type, p[0], p[1]);
    wake();
  }

  function listen() {
    canvas.addEventListener("pointerdown", function (e) {
      audio.unlock();
      if (activePointer !== null || (e.pointerType === "mouse" && e.button !== 0)) return;
      activePointer = e.pointerId;
      try { canvas.setPointerCapture(e.pointerId); } catch (err) {}
      e.preventDefault();
      pointer(0, e);
    });
    canvas.addEventListener("pointermove", function (e) {
      if (e.pointerId === activePointer) pointer(1, e);
    });
    var end = function (e) {
      if (e.pointerId !== activePointer) return;
      activePointer = null;
      pointer(2, e);
    };
    canvas.addEventListener("pointerup", end);
    canvas.addEventListener("pointercancel", end);
    canvas.addEventListener("lostpointercapture", end);
    canvas.addEventListener("contextmenu", function (e) { e.preventDefault(); });
    window.addEventListener("keydown", function (e) {
      audio.unlock();
      if (e.repeat || e.ctrlKey || e.altKey || e.metaKey) return;
      // A control of the page itself (a link, a button) keeps its keys; Escape is the app's.
      var t = e.target;
      if (e.key !== "Escape" && t && t !== document.body && t !== canvas &&
          /^(A|BUTTON|INPUT|SELECT|TEXTAREA)$/.test(t.tagName)) return;
      // engine::Key's order; Escape is the back key as well.
      var KEYS = ["ArrowLeft", "ArrowRight", "ArrowUp", "ArrowDown", "Tab", "Enter", " ",
                  "Escape", "r", "h", "b", "1", "2", "3"];
      var index = KEYS.indexOf(e.key.length === 1 ? e.key.toLowerCase() : e.key);
      if (index < 0) return;
      e.preventDefault();
      Module._orbfall_key(index);
      wake();
    });
    // The browser's back gesture is the app's back: one page entry of our own is kept on top.
    if (!history.state || !history.state.orbfall) history.pushState({ orbfall: 1 }, "");
    window.addEventListener("popstate", function () {
      history.pushState({ orbfall: 1 }, "");
      Module._orbfall_back();
      wake();
    });
    window.addEventListener("resize", function () {
      fitSurface();
      placeControls();
      painter.invalidate();
      Module._orbfall_resize(canvas.width, canvas.height);
      wake();
    });
    document.addEventListener("visibilitychange", function () {
      Module._orbfall_focus(document.visibilityState === "visible" ? 1 : 0);
      wake();
    });
    if (document.fonts && document.fonts.addEventListener)
      document.fonts.addEventListener("loadingdone", function () {
        widths.clear();
        painter.invalidate();
        Module._orbfall_redraw();
        wake();
      });
  }

  return {
    painter: painter,
    audio: audio,
    surfaceWidth: function () { return canvas.width; },
    surfaceHeight: function () { return canvas.height; },
    announce: announce,
    wake: wake,
    controls: function (json) {
      controlList = JSON.parse(json);
      placeControls();
    },
    describe: function (lang, label) {
      document.documentElement.lang = lang;
      canvas.setAttribute("aria-label", label);
    },
    setup: function (element) {
      canvas = element;
      live = document.getElementById("announcer");
      controlsBox = document.getElementById("controls");
      ctx = canvas.getContext("2d", { alpha: false });
      fitSurface();
    },
    start: function () {
      started = true;
      // A replay link followed from the open page: the page opens it as it would a new one.
      window.addEventListener("hashchange", function () {
        if (location.hash.indexOf("#replay=") === 0) location.reload();
      });
      listen();
      requestFrame();
    },
    // For a driving script (the browser test): the app's answer to a request, with device
    // positions turned into the page's CSS pixels.
    probe: function (request) {
      var text = allocateUTF8(request);
      var answer = JSON.parse(UTF8ToString(Module._orbfall_probe(text)));
      _free(text);
      if (answer.deviceX !== undefined) {
        var rect = canvas.getBoundingClientRect();
        answer.x = rect.left + answer.deviceX * rect.width / canvas.width;
        answer.y = rect.top + answer.deviceY * rect.height / canvas.height;
      }
      return answer;
    },
    // Replays shared as links: the record rides in the fragment, which never reaches a server.
    replayFragment: function () {
      return location.hash.indexOf("#replay=") === 0 ? location.hash.slice(8) : "";
    },
    // 1: the link is copied; 2: too long for a link, the record is downloaded as a file.
    shareReplay: function (name, text) {
      var link = location.origin + location.pathname + "#replay=" + text;
      if (link.length <= MAX_REPLAY_LINK) {
        window.orbfallSharedLink = link;
        if (navigator.clipboard && navigator.clipboard.writeText)
          navigator.clipboard.writeText(link).catch(function () {});
        return 1;
      }
      var b64 = text.replace(/-/g, "+").replace(/_/g, "/");
      var raw = atob(b64 + "===".slice((b64.length + 3) % 4));
      var bytes = new Uint8Array(raw.length);
      for (var i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
      var a = document.createElement("a");
      a.href = URL.createObjectURL(new Blob([bytes], { type: "application/octet-stream" }));
      a.download = name;
      document.body.appendChild(a);
      a.click();
      a.remove();
      window.orbfallDownloadedReplay = name;
      return 2;
    },
    // Left: a reload opens the app again, not the replay.
    replayLeft: function () {
      if (location.hash.indexOf("#replay=") === 0)
        history.replaceState(null, "", location.pathname + location.search);
    },
    firstFrame: function () {
      window.orbfallFirstFrameMs = performance.now();
      if (Module.onFirstFrame) Module.onFirstFrame(window.orbfallFirstFrameMs);
    },
  };
})();
