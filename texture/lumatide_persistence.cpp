#include "texture/lumatide.h"

// The texture's own section holds only the material base; parameters, mapping and sub-maps
// travel as the objects it refers to.
IOResult Lumatide::Save(ISave* isave) noexcept {
  return WithinMemoryOr(IO_ERROR, [&] {
    isave->BeginChunk(BASE_HEADER_CHUNK);
    const IOResult r = MtlBase::Save(isave);
    if (r != IO_OK) return r;
    isave->EndChunk();
    return IO_OK;
  });
}

IOResult Lumatide::Load(ILoad* iload) noexcept {
  return WithinMemoryOr(IO_ERROR, [&] {
    for (;;) {
      if (iload->OpenChunk() != IO_OK) return IO_OK;
      IOResult r = IO_OK;
      if ((iload->CurrentChunkId() & 0xFFFF) == BASE_HEADER_CHUNK) r = MtlBase::Load(iload);
      iload->CloseChunk();
      if (r != IO_OK) return r;
    }
  });
}
