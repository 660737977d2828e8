/*
 * Puts chunks that are already compressed into an OpenEXR file, with the library's output going to
 * a ReplacingFile through a callback. Start opens the context and writes the header, Write adds
 * one chunk, and Finish closes the context, in that order. The results of these steps pass through
 * Failed, which makes the one-line error.
 */
#include "app/output/exr_chunk_file.h"

#include <OpenEXR/openexr.h>

#include "standin/base/printable_text.h"

namespace lumatide_host {

namespace {
ExrChunkFile* Owner(exr_const_context_t context) {
  void* owner = nullptr;
  exr_get_user_data(context, &owner);
  return static_cast<ExrChunkFile*>(owner);
}
}  // namespace

ExrChunkFile::ExrChunkFile(standin::ReplacingFile& file, const std::string& path)
    : file(file), path(path) {}

ExrChunkFile::~ExrChunkFile() {
  // The context is still set here when Finish never ran. Closing it may call the write callback
  // again, so the file must outlive this object.
  if (context) exr_finish(&context);
}

bool ExrChunkFile::Failed(int result, std::string& error) {
  if (result == EXR_ERR_SUCCESS) return false;
  // The file's own error comes first, since the library learns only that a write returned -1.
  error = file.Failed() ? file.Error()
                        : "cannot write " + standin::QuotedName(path) + ": " +
                              (message.empty() ? exr_get_default_error_message(result) : message);
  return true;
}

bool ExrChunkFile::Start(int width, int height, const std::vector<const char*>& names, bool half,
                         ExrCompression compression, std::string& error) {
  exr_context_initializer_t init = EXR_DEFAULT_CONTEXT_INITIALIZER;
  init.user_data = this;
  init.error_handler_fn = [](exr_const_context_t context, exr_result_t, const char* text) {
    if (ExrChunkFile* owner = Owner(context)) owner->message = text;
  };
  // OpenEXR writes the header in order and goes back once, for the chunks' offsets.
  init.write_fn = [](exr_const_context_t, void* owner, const void* bytes, uint64_t size,
                     uint64_t offset, exr_stream_error_func_ptr_t) -> int64_t {
    standin::ReplacingFile& out = static_cast<ExrChunkFile*>(owner)->file;
    // Seeks only when the offset is not where the last write ended; -1 reports the failure to
    // OpenEXR.
    if (offset != out.Position() && !out.Seek(offset)) return -1;
    return out.Write(bytes, size) ? static_cast<int64_t>(size) : -1;
  };
  const exr_compression_t kind =
      compression == ExrCompression::ZIPS ? EXR_COMPRESSION_ZIPS : EXR_COMPRESSION_ZIP;
  int part = 0;
  // The first failing call ends the chain, so error describes that one.
  if (Failed(exr_start_write(&context, path.c_str(), EXR_WRITE_FILE_DIRECTLY, &init), error) ||
      Failed(exr_add_part(context, nullptr, EXR_STORAGE_SCANLINE, &part), error) ||
      Failed(exr_initialize_required_attr_simple(context, part, width, height, kind), error)) {
    return false;
  }
  for (const char* name : names) {
    if (Failed(exr_add_channel(context, part, name, half ? EXR_PIXEL_HALF : EXR_PIXEL_FLOAT,
                               EXR_PERCEPTUALLY_LOGARITHMIC, 1, 1),
               error)) {
      return false;
    }
  }
  int32_t rows = 0;
  if (Failed(exr_write_header(context), error) ||
      Failed(exr_get_scanlines_per_chunk(context, part, &rows), error)) {
    return false;
  }
  chunkRows = rows;
  return true;
}

bool ExrChunkFile::Write(int y, const void* bytes, std::size_t size, std::string& error) {
  // Part 0 is the single part that Start added.
  return !Failed(exr_write_scanline_chunk(context, 0, y, bytes, size), error);
}

bool ExrChunkFile::Finish(std::string& error) {
  const exr_result_t result = exr_finish(&context);
  // Null keeps the destructor from closing the context a second time.
  context = nullptr;
  return !Failed(result, error);
}

}  // namespace lumatide_host
