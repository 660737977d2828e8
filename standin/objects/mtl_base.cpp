/*
 * Saves, loads and copies the name and G-buffer id that MtlBase keeps, and gives defaults for the
 * rest: no sub-maps, no panel, valid forever. The display names are put together from the type
 * name, the slot name and the map in the slot.
 */
#include <string>

#include "host/mtlbase.h"
#include "standin/files/chunk_reader.h"
#include "standin/files/chunk_writer.h"

using namespace standin;

namespace {
constexpr std::uint16_t NAME_CHUNK = 0x0001;
constexpr std::uint16_t GBUFFER_CHUNK = 0x0002;
}  // namespace

// The base's state is two sub-chunks: the name (its bytes) and the G-buffer id (int32).
IOResult MtlBase::Save(ISave* isave) {
  isave->BeginChunk(NAME_CHUNK);
  bool ok = WriteBytes(isave, name.data(), name.Length());
  isave->EndChunk();
  isave->BeginChunk(GBUFFER_CHUNK);
  // The write stands before ok, so the id is still written when the name failed.
  ok = WriteI32(isave, gBufferId) && ok;
  isave->EndChunk();
  return ok ? IO_OK : IO_ERROR;
}

IOResult MtlBase::Load(ILoad* iload) {
  IOResult opened;
  while ((opened = iload->OpenChunk()) == IO_OK) {
    IOResult r = IO_OK;
    switch (iload->CurrentChunkId()) {
      case NAME_CHUNK: {
        std::string text;
        char buffer[256];
        std::size_t read = 0;
        // A 300-byte name arrives as 256 and 44 bytes, and the short read ends the loop. One of
        // exactly 256 needs a second read, where zero bytes or IO_END marks the end.
        while ((r = iload->Read(buffer, sizeof buffer, &read)) == IO_OK && read > 0) {
          text.append(buffer, read);
          if (read < sizeof buffer) break;
        }
        if (r == IO_END) r = IO_OK;
        // A name with a zero byte inside is refused, and the old name stays.
        if (text.find('\0') != std::string::npos) r = IO_ERROR;
        if (r == IO_OK) name = CStr(std::move(text));
        break;
      }
      case GBUFFER_CHUNK: {
        std::int32_t id = 0;
        r = ReadI32(iload, id);
        if (r == IO_OK) gBufferId = id;
        break;
      }
      default:
        break;  // a later version's chunk: skipped
    }
    // Closed before the result is looked at, so a failed read leaves no chunk open.
    iload->CloseChunk();
    if (r != IO_OK) return r;
  }
  return opened == IO_END ? IO_OK : opened;  // a broken chunk is an error, not the end
}

unsigned int MtlBase::CoordRequirements(int) { return 0; }
int MtlBase::SubMapCount() { return 0; }
TextureMap* MtlBase::GetSubMap(int) { return nullptr; }
void MtlBase::SetSubMap(int, TextureMap*) {}
CStr MtlBase::GetSubTexmapSlotName(int) { return CStr(); }
void MtlBase::UpdateCache(TimeTick, Interval&) {}
void MtlBase::ResetToDefaults() {}
Interval MtlBase::ValidityAt(TimeTick) { return FOREVER; }
EditorPanel* MtlBase::CreatePanel(HWND, MtlEditorParams*) { return nullptr; }

CStr MtlBase::GetFullName() {
  CStr type;
  GetTypeName(type);
  if (name.Length() == 0) return type;
  return CStr(name.str() + " (" + type.str() + ")");
}

CStr MtlBase::GetSubTexmapTVName(int i) {
  std::string slot = GetSubTexmapSlotName(i).str();
  if (slot.empty()) slot = "Map " + std::to_string(i);
  // The index is checked before GetSubMap sees it; an empty slot 2 without a name gives "Map 2:
  // None".
  TextureMap* map = (i >= 0 && i < SubMapCount()) ? GetSubMap(i) : nullptr;
  return CStr(slot + ": " + (map ? map->GetFullName().str() : std::string("None")));
}

// No base assignment is called: what the base classes hold stays this object's own.
MtlBase& MtlBase::operator=(const MtlBase& source) {
  if (this != &source) {
    name = source.name;
    gBufferId = source.gBufferId;
  }
  return *this;
}
