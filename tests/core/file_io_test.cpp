/*
 * Checks the file helpers against a real temporary folder. Store_File writes through a temporary
 * file that replaces the target only once it is complete, and Load_File reads the bytes back
 * unchanged. Failures surface as EInOutError carrying the path and a reason. Files_In counts
 * folder entries to show that no temporary file is left behind, and Mode_Of reads permission bits
 * to show they survive a replace. Atomic_File is the lower-level writer, and its changes take
 * effect only when committed.
 */
#include "core/file_io.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace zz {
namespace {

using test::Read_File;
using test::Temp_Dir;
using test::Write_File;

std::size_t Files_In(const std::string& folder) {
  std::size_t n = 0;
  // [[maybe_unused]] because only the number of entries matters; subfolders count too.
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

mode_t Mode_Of(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0);
  // Keeps the permission, setuid, setgid and sticky bits and drops the file-type bits, so results
  // compare directly with octal literals such as 0640.
  return st.st_mode & 07777;
}

TEST(FileIo, StoreAndLoadKeepEveryByte) {
  Temp_Dir dir;
  // The length 7 is passed explicitly because the embedded 0 byte would end a C-string early; CR
  // LF and high bytes show that no text translation takes place.
  std::string bytes("a\0b\r\n\xFF\x81", 7);
  Store_File(dir.File("x.glo"), bytes);
  EXPECT_EQ(Load_File(dir.File("x.glo")), bytes);
  EXPECT_EQ(Files_In(dir.Path()), 1u) << "no temporary file is left behind";
}

TEST(FileIo, LoadErrorsNameTheFileAndTheReason) {
  Temp_Dir dir;
  // A missing file and a folder are unreadable for different reasons; each must throw an error
  // whose message contains the path.
  for (const std::string& path : {dir.File("missing.glo"), dir.Path()}) {
    SCOPED_TRACE(path);
    try {
      Load_File(path);
      FAIL() << "no error";
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.Path(), path);
      EXPECT_FALSE(e.Reason().empty());
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
      // Why_Unreadable gives the same reason without throwing, and an empty string for a readable
      // file.
      EXPECT_EQ(Why_Unreadable(path), e.Reason());
    }
  }
  Write_File(dir.File("there.glo"), "x");
  EXPECT_EQ(Why_Unreadable(dir.File("there.glo")), "");
}

TEST(FileIo, ReplacingKeepsThePermissionBits) {
  Temp_Dir dir;
  std::string path = dir.File("x.glo");
  Write_File(path, "old");
  ::chmod(path.c_str(), 0640);
  Store_File(path, "new");
  EXPECT_EQ(Read_File(path), "new");
  // The replacement file is new, so it must take over the old mode instead of the default mode.
  EXPECT_EQ(Mode_Of(path), 0640u);
}

TEST(FileIo, StoringIntoAMissingFolderFailsNamingTheTarget) {
  Temp_Dir dir;
  std::string path = dir.File("no/such/folder.glo");
  try {
    Store_File(path, "x");
    FAIL() << "no error";
  } catch (const EInOutError& e) {
    EXPECT_EQ(e.Path(), path);
  }
}

TEST(FileIo, AFailurePartWayLeavesTheOldFileWhole) {
  Temp_Dir dir;
  std::string path = dir.File("x.glo");
  Write_File(path, "the old content");
  {
    // The limit caps the size of written files for its scope, so the 100000-byte write fails part
    // way; the braces lift the cap before the checks read files.
    test::File_Size_Limit limit(10);
    EXPECT_THROW(Store_File(path, std::string(100000, 'n')), EInOutError);
  }
  EXPECT_EQ(Read_File(path), "the old content");
  EXPECT_EQ(Files_In(dir.Path()), 1u) << "the temporary file is removed";
}

TEST(FileIo, SavingThroughALinkReplacesTheFileItPointsTo) {
  Temp_Dir dir;
  std::string real = dir.File("real.glo");
  std::string link = dir.File("link.glo");
  Write_File(real, "old");
  std::filesystem::create_symlink(real, link);
  Store_File(link, "new");
  // The link itself must survive, so the target is rewritten and the link is not swapped for a
  // regular file.
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(Read_File(real), "new");
}

TEST(FileIo, ReadOnlyIsTheOwnerWriteBit) {
  Temp_Dir dir;
  std::string path = dir.File("x.glo");
  EXPECT_FALSE(Is_Read_Only(path)) << "a missing file is not read-only";
  Write_File(path, "x");
  ::chmod(path.c_str(), 0464);
  // Mode 0464 lacks only the owner write bit; group write is set, yet the file still counts as
  // read-only.
  EXPECT_TRUE(Is_Read_Only(path));
  Make_Writable(path);
  EXPECT_FALSE(Is_Read_Only(path));
  EXPECT_EQ(Mode_Of(path), 0664u) << "the other bits stay";
}

TEST(FileIo, AnUncommittedFileChangesNothing) {
  Temp_Dir dir;
  std::string path = dir.File("x.glo");
  Write_File(path, "old");
  {
    // Destroyed without a commit: the written bytes are discarded, and the count of 1 below shows
    // the temporary file is gone.
    Atomic_File file(path);
    file.Write("new");
  }
  EXPECT_EQ(Read_File(path), "old");
  EXPECT_EQ(Files_In(dir.Path()), 1u);
}

}  // namespace
}  // namespace zz
