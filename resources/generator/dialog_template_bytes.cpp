#include "resources/generator/dialog_template_bytes.h"

#include "resources/generator/byte_writer.h"

namespace {
// A class or text slot: 0xFFFF and the ordinal, or the name as a terminated UTF-16 string.
void WriteNameOrOrdinal(ByteWriter& out, const DialogNameOrOrdinal& slot) {
  if (slot.ordinal != 0) {
    out.U16(0xFFFF);
    out.U16(slot.ordinal);
  } else {
    out.Utf16(slot.name);
  }
}
}  // namespace

std::vector<std::uint8_t> DialogTemplateBytes(const DialogHeaderRow& header,
                                              std::span<const DialogControlRow> controls) {
  ByteWriter out;
  out.U32(header.style);
  out.U32(0);  // extended style
  out.U16(static_cast<std::uint16_t>(controls.size()));
  for (std::int16_t v : {header.x, header.y, header.width, header.height}) out.I16(v);
  out.U16(0);  // no menu
  out.U16(0);  // the default dialog class
  out.Utf16(header.title);
  if (header.style & DS_SETFONT) {
    out.U16(header.fontPoints);
    out.Utf16(header.fontName);
  }
  for (const DialogControlRow& control : controls) {
    out.AlignTo(4);  // every item starts on a DWORD boundary of the template
    out.U32(control.style);
    out.U32(0);  // extended style
    for (std::int16_t v : {control.x, control.y, control.width, control.height}) out.I16(v);
    out.U16(control.id);
    WriteNameOrOrdinal(out, control.windowClass);
    WriteNameOrOrdinal(out, control.text);
    out.U16(static_cast<std::uint16_t>(control.creationData.size()));
    out.Append(control.creationData);
  }
  return out.Bytes();
}
