#pragma once
// The numbered file names of an animation's frames: a pattern with one frame-number field,
// "%d" or "%0Nd" (N digits, zero-padded), and "%%" for a percent sign.
#include <cstddef>
#include <string>

namespace lumatide_host {

class FramePattern {
 public:
  // False with a one-line error when text has no frame-number field, more than one, or a "%"
  // followed by anything else. The pattern is never handed to a formatting function.
  bool Parse(const std::string& text, std::string& error);
  // The pattern of a text known to be good, such as a default.
  static FramePattern Of(const std::string& text);
  std::string PathOf(int frame) const;
  // Whether the frame number is in the folder part of the path, so frames have folders of
  // their own.
  bool NumberedFolders() const;
  // How many names PathOf has formed: the cost of checking an animation's names before its
  // first frame, which must not grow with the range.
  std::size_t NamesFormed() const { return formed; }

 private:
  std::string prefix, suffix;
  int width = 0;  // digits to zero-pad to; 0 for none
  mutable std::size_t formed = 0;
};

}  // namespace lumatide_host
