/*
 * Builds draw lists for the renderer's tests: two helpers fill in a single command, and Gallery
 * combines them into one busy canvas. Commands are painted in list order, so later ones lie on
 * top. Tests change and index commands of the returned list, so a new order here can change what
 * they measure.
 */
#pragma once

#include "engine/DrawList.h"
#include "platform/shared/Sprites.h"

namespace sdltest {

// Centre and size are in canvas units; other fields keep the defaults of DrawCmd.
inline engine::DrawCmd Sprite(const std::string& name, engine::Vec2 c, engine::Vec2 s,
                              engine::Color col, float rotation = 0, float radius = 0) {
  engine::DrawCmd d;
  d.sprite = name, d.center = c, d.size = s, d.color = col, d.rotation = rotation,
  d.radius = radius;
  return d;
}

// The size is the box in which the text is placed, separate from the font size.
inline engine::DrawCmd Text(const std::string& text, engine::Vec2 c, engine::Vec2 s, float fontSize,
                            engine::Color col, bool bold = false) {
  engine::DrawCmd d;
  d.kind = engine::DrawCmd::Kind::Text;
  d.text = text, d.center = c, d.size = s, d.fontSize = fontSize, d.color = col, d.bold = bold;
  return d;
}

// Every sprite in a grid over tiles, a panel with text: the look of the renderer on one canvas.
inline engine::DrawList Gallery() {
  using engine::Color;
  engine::DrawList list;
  list.background = Color::Hex(0x1d2330);
  const Color palette[] = {Color::Hex(0xff6b6b), Color::Hex(0xffd93d), Color::Hex(0x6bcb77),
                           Color::Hex(0x4d96ff), Color::Hex(0xc77dff), Color::Hex(0xff9f45)};
  auto& names = platform::shared::SpriteNames();
  const float cell = 150;
  for (size_t i = 0; i < names.size(); ++i) {
    // Seven columns, 150 apart: sprite 8 has x = 90 + (8 % 7) * 150 = 240 and y = 420 + 150 = 570.
    // Six colours over seven columns shift by one from row to row.
    float x = 90 + (i % 7) * cell, y = 420 + (i / 7) * cell;
    Color c = palette[i % 6];
    list.cmds.push_back(Sprite("roundrect", {x, y}, {136, 136}, Color::Hex(0x2c3445), 0, 24));
    // Icons are drawn smaller and in white, so they need the coloured disc beneath them.
    bool icon = names[i].rfind("icon_", 0) == 0;
    if (icon) list.cmds.push_back(Sprite("circle", {x, y}, {118, 118}, c));
    list.cmds.push_back(Sprite(names[i], {x, y}, {icon ? 80.0f : 110.0f, icon ? 80.0f : 110.0f},
                               icon ? Color::White() : c, 0, 20));
  }
  list.cmds.push_back(Sprite("circle", {540, 1480}, {150, 150}, Color::Hex(0x9aa3b5)));
  list.cmds.push_back(Sprite("crack2", {540, 1480}, {150, 150}, Color::Hex(0x3b4252)));
  list.cmds.push_back(Sprite("roundrect", {800, 1480}, {240, 110}, Color::Hex(0x6bcb77), 15, 30));
  list.cmds.push_back(Sprite("star", {280, 1480}, {120, 120}, Color::Hex(0xffd93d), 20));
  auto title = Text("ığüşöç İĞÜŞÖÇ", {540, 120}, {1000, 120}, 84, Color::White(), true);
  title.outline = Color::Hex(0x000000), title.outlineWidth = 5;
  list.cmds.push_back(title);
  list.cmds.push_back(Text("12,345", {540, 230}, {1000, 100}, 72, Color::Hex(0xffd93d), true));
  list.cmds.push_back(Sprite("roundrect", {540, 1730}, {920, 300}, Color::Hex(0xf4f1ea), 0, 48));
  auto body =
      Text("Größe, naïve façade, çalışkan ağaç şişe: the quick brown fox jumps over the lazy dog.",
           {540, 1730}, {860, 260}, 40, Color::Hex(0x2c3445));
  // The sentence is wider than its box at this size, so it has to break into lines.
  body.wrap = true;
  list.cmds.push_back(body);
  return list;
}

}  // namespace sdltest
