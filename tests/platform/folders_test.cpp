// Folders: made, found, and removed only inside the folder named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/toolkit.hpp"
#include "test_support.hpp"

namespace {

namespace fs = std::filesystem;

TEST(Folders, MakeFindAndRemoveWithContents) {
  testsupport::TempDir dir("folders");
  const std::string root = dir.path().string() + "/Imagenes/";
  const std::string sub = root + "PLACA";
  EXPECT_FALSE(platform::folder_exists(sub));
  // Makes the missing parents too: neither the root nor PLACA exists yet.
  EXPECT_EQ(platform::make_folder(sub + "/deep"), 0);
  EXPECT_TRUE(platform::folder_exists(sub));
  std::ofstream(sub + "/deep/a.png") << "x";
  // The second argument is the folder that removal must stay inside; the root itself is still
  // there afterwards.
  EXPECT_EQ(platform::remove_folder(sub, root), 0);
  EXPECT_FALSE(platform::folder_exists(sub));
  EXPECT_EQ(platform::remove_folder(sub, root), 0);  // absent: nothing to do
  EXPECT_TRUE(platform::folder_exists(root));
}

TEST(Folders, RemovalIsRefusedOutsideTheFolderNamed) {
  testsupport::TempDir dir("folders_out");
  const fs::path root = dir.path() / "Imagenes", other = dir.path() / "Resultados";
  fs::create_directories(root / "PLACA");
  fs::create_directories(other);
  std::ofstream(other / "keep.rst") << "x";
  // A link that sits inside the root but leads out of it.
  fs::create_directory_symlink(other, root / "enlace");
  // The root in three spellings, a folder beside it, the link and a path that climbs out with
  // "..". Each is refused with 1, so the comparison cannot rest on the path's text alone.
  for (const fs::path& p : {root, root / ".", root / "PLACA" / "..", other, root / "enlace", root / ".." / "Resultados"}) {
    EXPECT_EQ(platform::remove_folder(p.string(), root.string() + "/"), 1) << p;
  }
  EXPECT_TRUE(fs::exists(other / "keep.rst"));
  EXPECT_TRUE(fs::is_directory(root / "PLACA"));
  // An empty path is refused as well, not taken as absent.
  EXPECT_EQ(platform::remove_folder("", root.string()), 1);
}

}  // namespace
