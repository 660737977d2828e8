/*
 * A test sets the header fields and fills the item list, directly or through the two factories,
 * and Build then writes it all into a new byte vector. Build is const, so one object can be
 * changed and built again. All multi-byte values pass through Word, low byte first, and nothing is
 * checked for consistency on the way.
 */
#pragma once
// Builds the bytes of a standard binary dialog template by hand, field by field, for tests.
#include <cstdint>
#include <string>
#include <vector>

#include "host/winapi.h"

class TemplateBytes {
 public:
  struct Item {
    std::uint32_t style = WS_CHILD | WS_VISIBLE;
    std::int16_t x = 0, y = 0, cx = 10, cy = 10;
    std::uint16_t id = 0;
    std::uint16_t classAtom = 0;  // nonzero: 0xFFFF + atom, else className as a string
    std::string className;
    std::uint16_t titleOrdinal = 0;  // nonzero: 0xFFFF + ordinal, else title as a string
    std::string title;
    std::vector<std::uint8_t> extra;
  };

  // An item whose class is a predefined atom, and one whose class is given by name.
  static Item AtomItem(std::uint16_t atom, std::uint16_t id, std::string title, std::int16_t x,
                       std::int16_t y, std::int16_t cx, std::int16_t cy, std::uint32_t style) {
    Item item = Place(id, x, y, cx, cy, style);
    item.classAtom = atom;
    item.title = std::move(title);
    return item;
  }
  static Item NamedItem(std::string className, std::uint16_t id, std::int16_t x, std::int16_t y,
                        std::int16_t cx, std::int16_t cy, std::uint32_t style) {
    Item item = Place(id, x, y, cx, cy, style);
    item.className = std::move(className);
    return item;
  }

  std::uint32_t style = WS_CHILD | WS_VISIBLE | DS_SETFONT;
  std::int16_t x = 0, y = 0, cx = 100, cy = 50;
  std::string title;
  std::uint16_t pointSize = 8;
  std::string face = "MS Sans Serif";
  std::vector<Item> items;

  std::vector<std::uint8_t> Build() const {
    std::vector<std::uint8_t> b;
    Dword(b, style);
    Dword(b, 0);
    // The count is cut to 16 bits, the width of the field in the template.
    Word(b, static_cast<std::uint16_t>(items.size()));
    for (std::int16_t v : {x, y, cx, cy}) Word(b, static_cast<std::uint16_t>(v));
    Word(b, 0);  // no menu
    Word(b, 0);  // the dialog class
    String(b, title);
    // A reader looks at the same style bit to decide whether font data follows, so writing it
    // without DS_SETFONT would shift every item.
    if (style & DS_SETFONT) {
      Word(b, pointSize);
      String(b, face);
    }
    // Each item starts at a multiple of four bytes from the start of the template. With the
    // default header the font ends at byte 54, so two zeros put the first item at 56.
    for (const Item& item : items) {
      while (b.size() % 4) b.push_back(0);
      Dword(b, item.style);
      Dword(b, 0);
      for (std::int16_t v : {item.x, item.y, item.cx, item.cy}) {
        Word(b, static_cast<std::uint16_t>(v));
      }
      Word(b, item.id);
      if (item.classAtom) {
        Word(b, 0xFFFF);
        Word(b, item.classAtom);
      } else {
        String(b, item.className);
      }
      if (item.titleOrdinal) {
        Word(b, 0xFFFF);
        Word(b, item.titleOrdinal);
      } else {
        String(b, item.title);
      }
      // The size covers the extra bytes alone, so an item without any ends in a zero word.
      Word(b, static_cast<std::uint16_t>(item.extra.size()));
      b.insert(b.end(), item.extra.begin(), item.extra.end());
    }
    return b;
  }

 private:
  static Item Place(std::uint16_t id, std::int16_t x, std::int16_t y, std::int16_t cx,
                    std::int16_t cy, std::uint32_t style) {
    Item item;
    item.id = id;
    item.x = x;
    item.y = y;
    item.cx = cx;
    item.cy = cy;
    item.style = style;
    return item;
  }
  static void Word(std::vector<std::uint8_t>& b, std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v & 0xFF));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
  }
  static void Dword(std::vector<std::uint8_t>& b, std::uint32_t v) {
    Word(b, static_cast<std::uint16_t>(v & 0xFFFF));
    Word(b, static_cast<std::uint16_t>(v >> 16));
  }
  // ASCII only: each character one UTF-16 unit.
  static void String(std::vector<std::uint8_t>& b, const std::string& s) {
    // The cast to an unsigned byte keeps a negative char from widening to 0xFFxx. An empty string
    // is just the zero terminator.
    for (char c : s) Word(b, static_cast<std::uint8_t>(c));
    Word(b, 0);
  }
};

constexpr std::uint16_t BUTTON_ATOM = 0x0080;
constexpr std::uint16_t STATIC_ATOM = 0x0082;
