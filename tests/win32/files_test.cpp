// The file services on the real Windows calls (run under Wine on Linux).
#include "platform/win32/files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/win32/text.h"

namespace {

// A fresh folder for one test, named in UTF-8 with a character outside ASCII.
class Win32FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH];
    GetTempPathW(MAX_PATH, temp);
    dir = wintext::ToUtf8(temp) + "tidybas-files-\xC3\xA9-" +
          std::to_string(GetCurrentProcessId()) + "-" +
          ::testing::UnitTest::GetInstance()->current_test_info()->name();
    CreateDirectoryW(wintext::FromUtf8(dir).c_str(), nullptr);
  }
  void TearDown() override {
    // Whatever a test left in its folder, then the folder.
    WIN32_FIND_DATAW found;
    const std::wstring wdir = wintext::FromUtf8(dir);
    HANDLE h = FindFirstFileW((wdir + L"\\*").c_str(), &found);
    if (h != INVALID_HANDLE_VALUE) {
      do {
        const std::wstring p = wdir + L"\\" + found.cFileName;
        if (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)
          RemoveDirectoryW(p.c_str());
        else
          DeleteFileW(p.c_str());
      } while (FindNextFileW(h, &found));
      FindClose(h);
    }
    RemoveDirectoryW(wdir.c_str());
  }
  std::string Path(const std::string& name) const { return dir + "\\" + name; }
  // The folder's entries, in order, to see that no temporary file stays behind.
  std::vector<std::string> Names() const {
    WIN32_FIND_DATAW found;
    std::vector<std::string> names;
    HANDLE h = FindFirstFileW((wintext::FromUtf8(dir) + L"\\*").c_str(), &found);
    if (h == INVALID_HANDLE_VALUE) return names;
    do {
      const std::wstring name = found.cFileName;
      if (name != L"." && name != L"..") names.push_back(wintext::ToUtf8(name));
    } while (FindNextFileW(h, &found));
    FindClose(h);
    std::sort(names.begin(), names.end());
    return names;
  }
  int Entries() const { return static_cast<int>(Names().size()); }

  void Plant(const std::string& name) const {
    HANDLE h = CreateFileW(wintext::FromUtf8(Path(name)).c_str(), GENERIC_WRITE, 0, nullptr,
                           CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(h, INVALID_HANDLE_VALUE) << name;
    DWORD written = 0;
    WriteFile(h, "half a save", 11, &written, nullptr);
    CloseHandle(h);
  }

  std::string dir;
  Win32Files files;
  platform::FileStamp stamp;  // of the last read or write
};

TEST_F(Win32FilesTest, WriteThenReadGivesTheSameBytes) {
  // NUL bytes, CR LF, lone LF and bytes above 127 all survive.
  const std::string cases[] = {"", std::string("a\0b\r\nc\nd\xE9\xFF", 11), "PRINT 1\r\n"};
  for (const std::string& bytes : cases) {
    const std::string path = Path("prog \xE2\x82\xAC.bas");
    std::string error;
    ASSERT_TRUE(files.Write(path, bytes, error, stamp)) << error;
    std::string back = "old";
    ASSERT_TRUE(files.Read(path, back, error, stamp)) << error;
    EXPECT_EQ(back, bytes);
    EXPECT_EQ(Entries(), 1) << "a temporary file stayed behind";
  }
}

TEST_F(Win32FilesTest, WriteReplacesAnExistingFileWhole) {
  const std::string path = Path("prog.bas");
  std::string error;
  ASSERT_TRUE(files.Write(path, std::string(10000, 'x'), error, stamp));
  ASSERT_TRUE(files.Write(path, "short", error, stamp));
  std::string back;
  ASSERT_TRUE(files.Read(path, back, error, stamp));
  EXPECT_EQ(back, "short");
}

TEST_F(Win32FilesTest, AFailedWriteLeavesTheTargetAndReportsTheReason) {
  // The target's folder has become a file: nothing can be created inside it.
  const std::string blocker = Path("sub");
  std::string error;
  ASSERT_TRUE(files.Write(blocker, "I am a file", error, stamp));
  EXPECT_FALSE(files.Write(blocker + "\\prog.bas", "new", error, stamp));
  EXPECT_FALSE(error.empty());

  // A target that cannot be replaced (a folder of that name) stays as it was.
  const std::wstring folder = wintext::FromUtf8(Path("folder.bas"));
  ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
  error.clear();
  EXPECT_FALSE(files.Write(Path("folder.bas"), "new", error, stamp));
  EXPECT_FALSE(error.empty());
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  ASSERT_NE(attributes, INVALID_FILE_ATTRIBUTES);
  EXPECT_TRUE(attributes & FILE_ATTRIBUTE_DIRECTORY);
  EXPECT_EQ(Entries(), 2) << "a temporary file stayed behind";
}

TEST_F(Win32FilesTest, ReadingAFolderOrAMissingFileFailsWithAReason) {
  std::string bytes = "unchanged", error;
  EXPECT_FALSE(files.Read(dir, bytes, error, stamp));
  EXPECT_FALSE(error.empty());
  error.clear();
  EXPECT_FALSE(files.Read(Path("missing.bas"), bytes, error, stamp));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(bytes, "unchanged");
}

// What a save killed half-way leaves beside the file, put there by hand.
TEST_F(Win32FilesTest, WriteRemovesTheTemporariesThatKilledSavesOfTheFileLeft) {
  const std::string path = Path("prog \xE2\x82\xAC.bas");
  std::string error;
  ASSERT_TRUE(files.Write(path, "old", error, stamp)) << error;
  const std::vector<std::string> stale = {".prog \xE2\x82\xAC.bas.tidybas-Ab12Cd",
                                          ".prog \xE2\x82\xAC.bas.tidybas-000000"};
  std::vector<std::string> kept = {
      ".prog \xE2\x82\xAC.bas.tidybas-Ab12C",
      ".prog \xE2\x82\xAC.bas.tidybas-Ab12Cde",
      ".other.bas.tidybas-Ab12Cd",
      ".tidybas-Ab12Cd",
      "prog \xE2\x82\xAC.bas.1234.tmp",  // what saves here were named before
  };
  for (const std::string& name : stale) Plant(name);
  for (const std::string& name : kept) Plant(name);
  const std::string folder = ".prog \xE2\x82\xAC.bas.tidybas-folder";
  ASSERT_TRUE(CreateDirectoryW(wintext::FromUtf8(Path(folder)).c_str(), nullptr));
  ASSERT_TRUE(files.Write(path, "new", error, stamp)) << error;
  std::string back;
  ASSERT_TRUE(files.Read(path, back, error, stamp)) << error;
  EXPECT_EQ(back, "new");
  kept.push_back(folder);
  kept.push_back("prog \xE2\x82\xAC.bas");
  std::sort(kept.begin(), kept.end());
  EXPECT_EQ(Names(), kept);
}

// A stamp tells the file and its state apart: the one read is the one written,
// a later write changes it, and another file put under the name is another.
TEST_F(Win32FilesTest, StampsFollowWritesAndTellFilesApart) {
  const std::string path = Path("prog.bas"), other = Path("other.bas");
  std::string error, back;
  EXPECT_FALSE(files.Stamp(path).exists);
  ASSERT_TRUE(files.Write(path, "one", error, stamp)) << error;
  const platform::FileStamp written = stamp;
  EXPECT_TRUE(written.exists);
  EXPECT_EQ(written.size, 3u);
  EXPECT_EQ(files.Stamp(path), written);
  ASSERT_TRUE(files.Read(path, back, error, stamp)) << error;
  EXPECT_EQ(stamp, written);

  ASSERT_TRUE(files.Write(other, "two", error, stamp)) << error;
  ASSERT_TRUE(MoveFileExW(wintext::FromUtf8(other).c_str(), wintext::FromUtf8(path).c_str(),
                          MOVEFILE_REPLACE_EXISTING));
  const platform::FileStamp replaced = files.Stamp(path);
  EXPECT_TRUE(replaced.volume == written.volume && replaced.file != written.file);
  ASSERT_TRUE(DeleteFileW(wintext::FromUtf8(path).c_str()));
  EXPECT_FALSE(files.Stamp(path).exists);
}

// A file with a second name keeps it: the save writes over the file itself,
// and a backup that a save cut short left is not written over.
TEST_F(Win32FilesTest, AFileWithASecondHardLinkKeepsIt) {
  const std::string path = Path("prog.bas"), other = Path("link.bas");
  std::string error, back;
  ASSERT_TRUE(files.Write(path, "' the old text, longer than the new", error, stamp)) << error;
  ASSERT_TRUE(
      CreateHardLinkW(wintext::FromUtf8(other).c_str(), wintext::FromUtf8(path).c_str(), nullptr));
  ASSERT_TRUE(files.Write(path, "' new", error, stamp)) << error;
  ASSERT_TRUE(files.Read(other, back, error, stamp)) << error;
  EXPECT_EQ(back, "' new");
  EXPECT_EQ(Names(), (std::vector<std::string>{"link.bas", "prog.bas"}));

  Plant(".prog.bas.tidybas-old");
  EXPECT_FALSE(files.Write(path, "' newer", error, stamp));
  EXPECT_NE(error.find(".prog.bas.tidybas-old"), std::string::npos) << error;
  ASSERT_TRUE(files.Read(other, back, error, stamp)) << error;
  EXPECT_EQ(back, "' new");
}

}  // namespace
