// The plain services: in-memory settings, the host bridge registry and the disk file system.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "engine/services/FileSystem.h"
#include "engine/services/HostBridge.h"
#include "engine/services/SettingsStore.h"

namespace {

namespace fs = std::filesystem;
using namespace eng;

// The getters do not convert between types: once "n" holds the int 3, asking for it as a string
// gives the caller's default "def", not "3".
TEST(MemorySettingsStore, DefaultsForAbsentKeysAndForValuesOfAnotherType) {
  MemorySettingsStore s;
  EXPECT_EQ(s.getInt("n", 7), 7);
  EXPECT_TRUE(s.getBool("b", true));
  EXPECT_EQ(s.getString("s", "d"), "d");
  s.setInt("n", 3);
  s.setBool("b", false);
  s.setString("s", "x");
  EXPECT_EQ(s.getInt("n", 7), 3);
  EXPECT_FALSE(s.getBool("b", true));
  EXPECT_EQ(s.getString("s"), "x");
  EXPECT_EQ(s.getBool("n", true), true);
  EXPECT_EQ(s.getString("n", "def"), "def");
  EXPECT_EQ(s.getInt("s", -1), -1);
  EXPECT_EQ(s.typeOf("n"), SettingType::Int);
  EXPECT_EQ(s.typeOf("b"), SettingType::Bool);
  EXPECT_EQ(s.typeOf("s"), SettingType::String);
  EXPECT_FALSE(s.has("absent"));

  // flushed() is a snapshot taken by flush(), not a live view: the 3 stored before the flush stays
  // there while the later 4 is only pending.
  EXPECT_TRUE(s.flushed().empty());
  s.flush();
  s.setInt("n", 4);
  EXPECT_EQ(std::get<int>(s.flushed().at("n")), 3);
  EXPECT_EQ(s.flushCount(), 1);
}

TEST(HostBridge, FindsOnlyTheExactClassMethodAndSignature) {
  HostBridge h;
  h.registerStatic("a/B", "m", "(I)V", [](const std::vector<HostValue>& args) {
    return HostValue(std::get<int>(args.at(0)) * 2);
  });
  // The result points to the stored callable and is null when nothing matches, so it is asserted
  // before being dereferenced; 21 then comes back doubled as 42.
  const HostMethod* m = h.findStatic("a/B", "m", "(I)V");
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(std::get<int>((*m)({HostValue(21)})), 42);
  // Each of these three lookups changes one part of the registered key, so a match on just two
  // parts would show up here.
  EXPECT_EQ(h.findStatic("a/B", "m", "()V"), nullptr);
  EXPECT_EQ(h.findStatic("a/C", "m", "(I)V"), nullptr);
  EXPECT_EQ(h.findStatic("a/B", "n", "(I)V"), nullptr);
  h.clear();
  EXPECT_EQ(h.findStatic("a/B", "m", "(I)V"), nullptr);
}

class DiskFileSystemTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // mkdtemp overwrites the X's in this buffer, so root_ can only be taken from it after the call
    // succeeds.
    std::string tmpl = (fs::temp_directory_path() / "pelnor-fs-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    root_ = tmpl;
    // a.txt is in both directories with different text, so its content tells which one was
    // searched first; sub/b.bin is only in the second.
    write(root_ / "one" / "a.txt", "from one");
    write(root_ / "two" / "a.txt", "from two");
    // The explicit length keeps the zero byte; built from the literal alone, the string would end
    // after "x".
    write(root_ / "two" / "sub" / "b.bin", std::string("x\0y", 3));
  }
  void TearDown() override { fs::remove_all(root_); }
  static void write(const fs::path& p, const std::string& bytes) {
    fs::create_directories(p.parent_path());
    // The temporary stream closes at the end of this statement, so the bytes are in the file
    // before a test reads it.
    std::ofstream(p, std::ios::binary) << bytes;
  }
  fs::path root_;
};

TEST_F(DiskFileSystemTest, SearchesPathsInOrderAndPassesAbsolutePathsThrough) {
  DiskFileSystem f((root_ / "data").string());
  f.addSearchPath((root_ / "one").string());
  // The trailing slash must not be doubled in the path that fullPath builds below.
  f.addSearchPath((root_ / "two").string() + "/");
  EXPECT_EQ(f.readAsset("a.txt"), "from one");
  EXPECT_EQ(f.readAsset("sub/b.bin"), std::string("x\0y", 3));
  EXPECT_EQ(f.fullPath("sub/b.bin"), (root_ / "two" / "sub" / "b.bin").string());
  std::string abs = (root_ / "two" / "a.txt").string();
  EXPECT_EQ(f.fullPath(abs), abs);
  EXPECT_EQ(f.readAsset(abs), "from two");
  EXPECT_TRUE(f.exists("a.txt"));
}

TEST_F(DiskFileSystemTest, MissingAssetsAndDirectoriesGiveNothing) {
  DiskFileSystem f((root_ / "data").string());
  EXPECT_EQ(f.readAsset("a.txt"), std::nullopt);  // no search path yet
  f.addSearchPath((root_ / "two").string());
  // "sub" exists but is a directory, and an empty name would join to the search path itself;
  // neither counts as an asset.
  for (const char* name : {"missing.png", "sub", "", "/no/such/file"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(f.fullPath(name), "");
    EXPECT_EQ(f.readAsset(name), std::nullopt);
  }
}

TEST_F(DiskFileSystemTest, WritableDirEndsWithASlashAndIsCreated) {
  // Neither "new" nor "nested" exists yet, so the whole chain has to be created.
  DiskFileSystem f((root_ / "new" / "nested").string());
  EXPECT_EQ(f.writableDir(), (root_ / "new" / "nested").string() + "/");
  EXPECT_TRUE(fs::is_directory(root_ / "new" / "nested"));
  // A directory given with its slash keeps just that one.
  DiskFileSystem g((root_ / "data").string() + "/");
  EXPECT_EQ(g.writableDir(), (root_ / "data").string() + "/");
}

}  // namespace
