/*
 * Turns the bytes of a standard dialog template into plain structs that a test can compare.
 * ReadDialogTemplate drives one TemplateCursor through the header, the optional font and then the
 * items, in exactly the order the format stores them, since no field carries its own position. The
 * cursor remembers the first read past the end and gives zeros from then on, so the fields are
 * read without checks and the outcome is tested once at the end.
 */
#pragma once
// A reader of the standard binary dialog template for the tests, written from the format
// itself so that it checks the generator rather than repeating it.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace resource_test {

// An ordinal is stored as the word 0xFFFF and then the number; anything else is a zero-terminated
// UTF-16 string. An empty slot is a single zero word and reads as an empty name with isOrdinal
// false.
struct NameOrOrdinal {
  bool isOrdinal = false;
  std::uint16_t ordinal = 0;
  std::u16string name;
  std::size_t offset = 0;  // where the slot starts in the template
};

struct DialogItem {
  std::uint32_t style = 0, extendedStyle = 0;
  std::int16_t x = 0, y = 0, cx = 0, cy = 0;
  std::uint16_t id = 0;
  NameOrOrdinal windowClass, text;
  std::size_t offset = 0;
};

struct DialogTemplate {
  std::uint32_t style = 0, extendedStyle = 0;
  std::uint16_t itemCount = 0;
  std::int16_t x = 0, y = 0, cx = 0, cy = 0;
  NameOrOrdinal menu, windowClass, title;
  std::uint16_t pointSize = 0;
  std::u16string typeface;
  std::vector<DialogItem> items;
  std::size_t end = 0;  // the offset just past the last item
};

class TemplateCursor {
 public:
  explicit TemplateCursor(std::span<const std::uint8_t> b) : bytes(b) {}

  std::uint16_t Word() {
    if (!Has(2)) return 0;
    const auto value = static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
    at += 2;
    return value;
  }
  std::uint32_t Dword() {
    const std::uint32_t low = Word();
    return low | static_cast<std::uint32_t>(Word()) << 16;
  }
  std::int16_t Short() { return static_cast<std::int16_t>(Word()); }
  std::u16string String() {
    std::u16string text;
    // Word gives 0 after a failed read, so a string without a terminator ends the loop too. The
    // terminator is consumed but not stored.
    for (char16_t c = static_cast<char16_t>(Word()); ok && c != 0;
         c = static_cast<char16_t>(Word())) {
      text += c;
    }
    return text;
  }
  NameOrOrdinal Slot() {
    NameOrOrdinal slot;
    slot.offset = at;
    if (Has(2) && bytes[at] == 0xFF && bytes[at + 1] == 0xFF) {
      Word();
      slot.isOrdinal = true;
      slot.ordinal = Word();
    } else {
      slot.name = String();
    }
    return slot;
  }
  // Rounds up relative to the start of the template, so 54 becomes 56 and 56 stays. The result may
  // lie past the end, which the next read reports.
  void AlignToDword() { at = (at + 3) & ~std::size_t{3}; }
  std::size_t Offset() const { return at; }
  bool Ok() const { return ok; }

 private:
  bool Has(std::size_t n) {
    // The position is compared first, because the subtraction would wrap around if it were already
    // past the end. Once false, ok stays false.
    ok = ok && at <= bytes.size() && n <= bytes.size() - at;
    return ok;
  }
  std::span<const std::uint8_t> bytes;
  std::size_t at = 0;
  bool ok = true;
};

constexpr std::uint32_t SETFONT_STYLE = 0x40;

// The template in bytes, or none (error says why) when they are short or not a standard
// template.
inline std::optional<DialogTemplate> ReadDialogTemplate(std::span<const std::uint8_t> bytes,
                                                        std::string& error) {
  if (bytes.size() >= 4 && bytes[0] == 1 && bytes[1] == 0 && bytes[2] == 0xFF && bytes[3] == 0xFF) {
    error = "an extended template";
    return std::nullopt;
  }
  TemplateCursor in(bytes);
  DialogTemplate dialog;
  dialog.style = in.Dword();
  dialog.extendedStyle = in.Dword();
  dialog.itemCount = in.Word();
  dialog.x = in.Short();
  dialog.y = in.Short();
  dialog.cx = in.Short();
  dialog.cy = in.Short();
  dialog.menu = in.Slot();
  dialog.windowClass = in.Slot();
  dialog.title = in.Slot();
  // Without this style bit the font fields are absent, and reading them would swallow the start of
  // the first item.
  if (dialog.style & SETFONT_STYLE) {
    dialog.pointSize = in.Word();
    dialog.typeface = in.String();
  }
  for (std::uint16_t i = 0; i < dialog.itemCount && in.Ok(); ++i) {
    in.AlignToDword();
    DialogItem item;
    item.offset = in.Offset();
    item.style = in.Dword();
    item.extendedStyle = in.Dword();
    item.x = in.Short();
    item.y = in.Short();
    item.cx = in.Short();
    item.cy = in.Short();
    item.id = in.Word();
    item.windowClass = in.Slot();
    item.text = in.Slot();
    if (in.Word() != 0 && in.Ok()) {
      error = "item " + std::to_string(i) + " carries creation data";
      return std::nullopt;
    }
    dialog.items.push_back(item);
  }
  // Items read past the end hold zeros made up by the cursor, so the whole template is dropped
  // here.
  if (!in.Ok()) {
    error = "the template ends early, after " + std::to_string(dialog.items.size()) + " items";
    return std::nullopt;
  }
  dialog.end = in.Offset();
  return dialog;
}

inline std::u16string Utf16(std::string_view ascii) {
  return {ascii.begin(), ascii.end()};
}

}  // namespace resource_test
