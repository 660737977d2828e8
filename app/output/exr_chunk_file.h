#pragma once
// An OpenEXR file of scanline chunks made elsewhere, through OpenEXR's core library: the header
// and the chunks' offsets are OpenEXR's, the chunks' bytes the caller's, written in order.
#include <cstddef>
#include <string>
#include <vector>

#include "app/output/picture.h"
#include "standin/files/replacing_file.h"

struct _priv_exr_context_t;

namespace lumatide_host {

class ExrChunkFile {
 public:
  // file: opened and not yet committed; path names it in errors.
  ExrChunkFile(standin::ReplacingFile& file, const std::string& path);
  ExrChunkFile(const ExrChunkFile&) = delete;
  ExrChunkFile& operator=(const ExrChunkFile&) = delete;
  ~ExrChunkFile();

  // Writes the header of a width x height picture with the channels names (in the file's order),
  // each half or 32-bit float, its chunks compressed as compression says (ZIP or ZIPS), line
  // order increasing y. False with a one-line error.
  bool Start(int width, int height, const std::vector<const char*>& names, bool half,
             ExrCompression compression, std::string& error);
  // The rows a chunk holds: 16 for ZIP, 1 for ZIPS.
  int ChunkRows() const { return chunkRows; }
  // Writes the chunk whose first row is y, of size bytes as its compression stores them; the
  // chunks come top first, each once. False with a one-line error.
  bool Write(int y, const void* bytes, std::size_t size, std::string& error);
  // Writes the chunks' offsets and ends the file; false with a one-line error.
  bool Finish(std::string& error);

 private:
  bool Failed(int result, std::string& error);

  standin::ReplacingFile& file;
  std::string path;
  std::string message;  // OpenEXR's last, kept rather than printed
  _priv_exr_context_t* context = nullptr;
  int chunkRows = 0;
};

}  // namespace lumatide_host
