/*
 * Decodes a binary dialog template into a DialogTemplate: the header, then each item on its DWORD
 * boundary. Parse reads the fields in stored order through a Reader, which moves its position with
 * each successful read. A failed read gives zero or an empty value and makes the later ones fail
 * too, so Parse checks Ok after a group of fields instead of after each one.
 */
#include "standin/windowing/dialog_template.h"

#include "host/winapi.h"

namespace standin {

namespace {
// Little-endian reads that never pass the end; the first failure sticks.
class Reader {
 public:
  // Keeps a view, not a copy, so the bytes must outlive the reader.
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes(bytes) {}

  bool Ok() const { return ok; }
  std::size_t Offset() const { return pos; }

  std::uint16_t Word() {
    if (!Need(2)) return 0;
    const auto v = static_cast<std::uint16_t>(bytes[pos] | bytes[pos + 1] << 8);
    pos += 2;
    return v;
  }
  std::uint32_t Dword() {
    // The low word is read in its own statement because the operands of | have no fixed order of
    // evaluation.
    const std::uint32_t low = Word();
    return low | static_cast<std::uint32_t>(Word()) << 16;
  }
  std::int16_t Short() { return static_cast<std::int16_t>(Word()); }

  // Items start on a DWORD boundary, counted from the start of the template.
  void AlignDword() {
    // Rounds up to a multiple of four: 26 becomes 29 & ~3 = 28, and 28 stays 28.
    const std::size_t aligned = (pos + 3) & ~std::size_t{3};
    if (aligned > bytes.size()) {
      ok = false;
      return;
    }
    pos = aligned;
  }

  std::vector<std::uint8_t> Bytes(std::size_t n) {
    // Checked before the vector is made, so a length beyond the input allocates nothing.
    if (!Need(n)) return {};
    std::vector<std::uint8_t> out(bytes.begin() + static_cast<std::ptrdiff_t>(pos),
                                  bytes.begin() + static_cast<std::ptrdiff_t>(pos + n));
    pos += n;
    return out;
  }

  // A zero-terminated UTF-16 string, as UTF-8.
  std::string String() {
    std::u16string units;
    // A failed read also ends the loop, and the units read so far are then dropped.
    for (std::uint16_t c = Word(); ok && c != 0; c = Word()) units.push_back(char16_t(c));
    return ok ? Utf8(units) : std::string();
  }

  // 0x0000: none; 0xFFFF then an ordinal; otherwise a string.
  TemplateName Name() {
    TemplateName name;
    if (!Need(2)) return name;
    // Looks at the first word without moving on, since for a string it is already the first
    // character, which String must read again.
    const std::uint16_t first = static_cast<std::uint16_t>(bytes[pos] | bytes[pos + 1] << 8);
    if (first == 0x0000) {
      pos += 2;
    } else if (first == 0xFFFF) {
      pos += 2;
      name.ordinal = Word();
    } else {
      name.text = String();
    }
    return name;
  }

 private:
  bool Need(std::size_t n) {
    // Compares with what is left instead of adding n to pos, which could overflow; pos never
    // passes the end, so the subtraction cannot wrap.
    if (!ok || bytes.size() - pos < n) ok = false;
    return ok;
  }

  // Writes a lead byte that tells the length, then six bits per following byte: 0x20AC becomes E2
  // 82 AC.
  static void Append(std::string& out, char32_t cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | cp >> 6);
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | cp >> 12);
      out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | cp >> 18);
      out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
      out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  static std::string Utf8(const std::u16string& units) {
    std::string out;
    for (std::size_t i = 0; i < units.size(); ++i) {
      char32_t cp = units[i];
      const bool high = cp >= 0xD800 && cp < 0xDC00;
      if (high && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
        // Joins a surrogate pair and steps over its second half: D83D DE00 gives 0x10000 + 0xF400
        // + 0x200 = 0x1F600.
        cp = 0x10000 + ((cp - 0xD800) << 10) + (units[++i] - 0xDC00);
      } else if (cp >= 0xD800 && cp < 0xE000) {
        cp = 0xFFFD;  // a lone surrogate
      }
      Append(out, cp);
    }
    return out;
  }

  std::span<const std::uint8_t> bytes;
  std::size_t pos = 0;
  bool ok = true;
};
}  // namespace

std::optional<DialogTemplate> DialogTemplate::Parse(std::span<const std::uint8_t> bytes,
                                                    std::string& error) {
  Reader in(bytes);
  DialogTemplate t;
  t.style = in.Dword();
  t.extendedStyle = in.Dword();
  // An extended template starts with version 1 and signature 0xFFFF.
  if (in.Ok() && t.style == 0xFFFF0001u) {
    error = "extended dialog templates are not supported";
    return std::nullopt;
  }
  const std::uint16_t count = in.Word();
  t.x = in.Short();
  t.y = in.Short();
  t.cx = in.Short();
  t.cy = in.Short();
  t.menu = in.Name();
  t.windowClass = in.Name();
  t.title = in.String();
  t.hasFont = (t.style & DS_SETFONT) != 0;
  // The size and typeface are stored only when the style has DS_SETFONT; reading them otherwise
  // would eat into the items.
  if (t.hasFont) {
    t.pointSize = in.Word();
    t.typeface = in.String();
  }
  if (!in.Ok()) {
    error = "dialog template header is cut short";
    return std::nullopt;
  }
  for (std::uint16_t i = 0; i < count; ++i) {
    // If the boundary lies past the end, the reads below give zeros and the check after them
    // reports the item.
    in.AlignDword();
    DialogItemTemplate item;
    item.offset = in.Offset();
    item.style = in.Dword();
    item.extendedStyle = in.Dword();
    item.x = in.Short();
    item.y = in.Short();
    item.cx = in.Short();
    item.cy = in.Short();
    item.id = in.Word();
    item.windowClass = in.Name();
    item.title = in.Name();
    item.creationData = in.Bytes(in.Word());
    if (!in.Ok()) {
      // Items are numbered from 1 in messages.
      error = "dialog template item " + std::to_string(i + 1) + " of " +
              std::to_string(count) + " is cut short";
      return std::nullopt;
    }
    // Either form of class will do, but one is needed to create the control.
    if (!item.windowClass.ordinal && item.windowClass.text.empty()) {
      error = "dialog template item " + std::to_string(i + 1) + " names no window class";
      return std::nullopt;
    }
    t.items.push_back(std::move(item));
  }
  // Ends with the last item's data; bytes after that are neither read nor counted.
  t.size = in.Offset();
  return t;
}

}  // namespace standin
