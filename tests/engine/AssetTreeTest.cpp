// Finding the asset tree from the executable's place, and the one line about a tree not built.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>

#include "app/AssetTree.h"

namespace {

namespace fs = std::filesystem;

// Checks how the asset folder is located, reported when unbuilt and searched by language, using
// real files in a scratch directory. Each test starts with a fresh root, lays out marker files
// under it and compares the returned paths and messages. The markers are empty, so the cases
// differ in which files exist and not in what they hold.
class AssetTreeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string tmpl = (fs::temp_directory_path() / "pelnor-tree-XXXXXX").string();
    // mkdtemp writes the final name over the X's in place, so it needs a writable string. root_ is
    // set after it succeeds, because TearDown deletes that path recursively.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
  }
  void TearDown() override {
    std::error_code ec;
    // The error_code form reports a failed deletion through ec instead of throwing out of the
    // teardown.
    fs::remove_all(root_, ec);
  }
  void touch(const fs::path& p) {
    // ofstream does not create folders, so the parents must exist first.
    fs::create_directories(p.parent_path());
    std::ofstream(p) << "";
  }
  fs::path root_;
};

TEST_F(AssetTreeTest, BuildTreeAndInstalledPrefixEachFindTheirOwnTree) {
  // The cache sits one folder above the executable's own, which makes build/assets the expected
  // answer despite the relative path passed in.
  touch(root_ / "build/CMakeCache.txt");
  touch(root_ / "build/app/pelnor");
  auto built = app::locateAssetTree((root_ / "build/app/pelnor").string(), "../share/pelnor");
  EXPECT_EQ(built.dir, (root_ / "build/assets").string());
  EXPECT_NE(built.remedy.find("cmake --build " + (root_ / "build").string()), std::string::npos)
      << built.remedy;

  // An unpacked package anywhere: no CMake cache beside it, so its own prefix holds the assets.
  touch(root_ / "pkg/usr/bin/pelnor");
  auto installed = app::locateAssetTree((root_ / "pkg/usr/bin/pelnor").string(), "../share/pelnor");
  // usr/bin joined with ../share/pelnor must come back as usr/share/pelnor; the comparison is
  // textual, so a leftover \"..\" would fail.
  EXPECT_EQ(installed.dir, (root_ / "pkg/usr/share/pelnor").string());
  EXPECT_NE(installed.remedy.find("reinstall"), std::string::npos) << installed.remedy;
}

TEST_F(AssetTreeTest, OnlyAStampedTreeCountsAsBuilt) {
  struct Case {
    const char* name;
    bool makeDir, stamp;
    const char* says;  // empty: no line
  };
  // No folder, a folder without the stamp and a folder with it: the first two need different
  // wording.
  const Case cases[] = {
      {"none", false, false, "is missing"},
      {"empty", true, false, "was never built"},
      {"built", true, true, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::path dir = root_ / c.name;
    if (c.makeDir) fs::create_directories(dir);
    if (c.stamp) touch(dir / app::kAssetStamp);
    auto line = app::missingAssetTreeLine(dir.string(), "do this");
    if (!*c.says) {
      EXPECT_FALSE(line) << *line;
      continue;
    }
    ASSERT_TRUE(line);
    EXPECT_NE(line->find(dir.string()), std::string::npos) << *line;
    EXPECT_NE(line->find(c.says), std::string::npos) << *line;
    EXPECT_NE(line->find("do this"), std::string::npos) << *line;
    EXPECT_EQ(line->find('\n'), std::string::npos);
  }
}

TEST_F(AssetTreeTest, TheTraditionalAnswerSearchesItsEditionFirstWhenItWasBuilt) {
  const fs::path tree = root_ / "assets";
  const std::string edition = (tree / app::kTraditionalFolder).string();
  struct Case {
    const char* name;
    bool treeBuilt, editionBuilt;
    bool editionPackaged;  // no stamp, only its texts (the browser's asset package)
    const char* language;
    std::vector<std::string> dirs;
    bool line;
  };
  const Case cases[] = {
      {"both, TW", true, true, false, "TW", {edition, tree.string()}, false},
      {"both, CN", true, true, false, "CN", {tree.string()}, false},
      {"both, other", true, true, false, "EN", {tree.string()}, false},
      {"no edition, TW", true, false, false, "TW", {tree.string()}, true},
      {"packaged, TW", false, false, true, "TW", {edition, tree.string()}, false},
      // The missing tree has its own line already.
      {"no tree, TW", false, false, false, "TW", {tree.string()}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one path, so a stamp left by the case before would make an unbuilt edition
    // look built.
    fs::remove_all(tree);
    fs::create_directories(tree);
    if (c.treeBuilt) touch(tree / app::kAssetStamp);
    if (c.editionBuilt) touch(fs::path(edition) / app::kAssetStamp);
    if (c.editionPackaged) touch(fs::path(edition) / "strData.xml");
    const app::EditionSearch found = app::editionSearchPaths(tree.string(), c.language);
    // Vector equality checks the order too: the edition has to come before the common tree.
    EXPECT_EQ(found.dirs, c.dirs);
    // Has to be an ASSERT, since the message is dereferenced below.
    ASSERT_EQ(found.line.has_value(), c.line);
    if (c.line) {
      EXPECT_NE(found.line->find("Simplified"), std::string::npos) << *found.line;
    }
  }
}

}  // namespace
