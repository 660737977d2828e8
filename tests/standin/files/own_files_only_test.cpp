// Replacing files in a folder held open: whatever is swapped in under the folder's name or the
// file's after the scope began, the write stays in the folder that was opened and follows no
// link.
#include "standin/files/own_files_only.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "standin/files/replacing_file.h"
#include "support/temp_folder.h"

using namespace standin;

namespace {
// Writes text to target through ReplacingFile; the error, or "" when it was written.
std::string Replace(const std::string& target, const std::string& text) {
  ReplacingFile file(target);
  std::string error;
  if (!file.Open(error)) return error;
  file.Write(text.data(), text.size());
  return file.Commit(error) ? "" : error;
}

TEST(OwnFilesOnly, AFolderSwappedForALinkAfterItOpenedIsNotFollowed) {
  TempFolder root, elsewhere;
  const std::filesystem::path folder = root / "work";
  std::filesystem::create_directory(folder);
  const OwnFilesOnly own(folder.string());
  std::string error;
  ASSERT_TRUE(own.Opened(error)) << error;
  // The folder's name now leads elsewhere; the folder opened is under another name.
  std::filesystem::rename(folder, root / "moved");
  std::filesystem::create_directory_symlink(elsewhere.Path(), folder);
  EXPECT_EQ(Replace((folder / "out.png").string(), "new"), "");
  EXPECT_EQ(elsewhere.Files(), std::vector<std::string>{});
  std::ifstream written(root / "moved" / "out.png");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(written), {}), "new");
}

TEST(OwnFilesOnly, ALinkUnderTheNameIsRefusedAndLeftAsItWas) {
  TempFolder folder, elsewhere;
  std::ofstream(elsewhere / "kept.png") << "kept";
  std::filesystem::create_symlink(elsewhere / "kept.png", folder / "out.png");
  const OwnFilesOnly own(folder.Path().string());
  const std::string error = Replace((folder / "out.png").string(), "new");
  EXPECT_NE(error.find("it is a symlink"), std::string::npos) << error;
  EXPECT_EQ(elsewhere.Read("kept.png"), "kept");
  EXPECT_TRUE(std::filesystem::is_symlink(folder / "out.png"));
  EXPECT_EQ(folder.Files(), std::vector<std::string>{"out.png"});  // no temporary left
}

TEST(OwnFilesOnly, AFolderThatCannotBeOpenedIsSaidSo) {
  TempFolder root;
  const OwnFilesOnly own((root / "gone").string());
  std::string error;
  EXPECT_FALSE(own.Opened(error));
  EXPECT_NE(error.find("cannot open the folder"), std::string::npos) << error;
  EXPECT_NE(error.find("No such file or directory"), std::string::npos) << error;
}

}  // namespace
