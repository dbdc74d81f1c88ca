/*
 * Exercises the file layer against a real temporary folder. Store_File must replace a target whole
 * or not at all, keeping its mode, owner, hard links and symbolic links, and must leave no name
 * starting ".zz-" behind. Load_File and Why_Unreadable must refuse missing paths, devices and
 * inputs over a size limit, with an EInOutError that carries the path and a reason. Several tests
 * fork, either directly or through Run_As_User and Run_In_Child, so that a signal, a file-size
 * rlimit or another user's identity touches only the child while the parent inspects the folder
 * afterwards. Tests that need to act as other users skip unless Can_Change_User allows it.
 */
#include "io/file_io.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>

#include "support/child_process.h"
#include "support/file_size_limit.h"
#include "support/temp_dir.h"

namespace zz {
namespace {

using test::Child_Result;
using test::Nobody_Gid;
using test::Nobody_Uid;
using test::Read_File;
using test::Temp_Dir;
using test::Write_File;

namespace fs = std::filesystem;

// Counts every entry of the folder, files and subfolders alike, without descending into them. A
// count of 1 after a save proves that the target is the only entry and that no temporary file
// remains.
std::size_t Files_In(const std::string& folder) {
  std::size_t n = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder)) ++n;
  return n;
}

// Masks with 07777, so only the permission, set-id and sticky bits are kept and the file type bits
// are dropped. The result then compares directly with chmod modes such as 0640. A failed stat is
// recorded as a non-fatal test failure.
mode_t Mode_Of(const std::string& path) {
  struct stat st {};
  EXPECT_EQ(::stat(path.c_str(), &st), 0);
  return st.st_mode & 07777;
}

TEST(FileIo, StoreAndLoadKeepEveryByte) {
  Temp_Dir dir;
  // The explicit length of 7 keeps the embedded zero byte from ending the string. Together with CR
  // LF and bytes outside ASCII, this catches any text-mode or C-string handling that would alter
  // or drop bytes.
  std::string bytes("a\0b\r\n\xFF\x81", 7);
  Store_File(dir.File("x.glo"), bytes);
  EXPECT_EQ(Load_File(dir.File("x.glo")), bytes);
  EXPECT_EQ(Files_In(dir.Path()), 1u) << "no temporary file is left behind";
}

TEST(FileIo, LoadErrorsNameTheFileAndTheReason) {
  Temp_Dir dir;
  // A missing file and a folder must fail the same way. The error stores the exact path, carries a
  // non-empty reason and puts the path into what(), and Why_Unreadable reports that same reason
  // without throwing.
  for (const std::string& path : {dir.File("missing.glo"), dir.Path()}) {
    SCOPED_TRACE(path);
    try {
      Load_File(path);
      FAIL() << "no error";
    } catch (const EInOutError& e) {
      EXPECT_EQ(e.Path(), path);
      EXPECT_FALSE(e.Reason().empty());
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos);
      EXPECT_EQ(Why_Unreadable(path), e.Reason());
    }
  }
  Write_File(dir.File("there.glo"), "x");
  // For a readable file Why_Unreadable returns an empty string, which is how a caller tells a
  // readable file from a reason.
  EXPECT_EQ(Why_Unreadable(dir.File("there.glo")), "");
}

TEST(FileIo, ReplacingKeepsThePermissionBits) {
  Temp_Dir dir;
  std::string path = dir.File("x.glo");
  Write_File(path, "old");
  ::chmod(path.c_str(), 0640);
  // The target already exists with mode 0640. After the replacement, all twelve mode bits must
  // still be 0640, whatever mode a newly made file would otherwise get.
  Store_File(path, "new");
  EXPECT_EQ(Read_File(path), "new");
  EXPECT_EQ(Mode_Of(path), 0640u);
}

TEST(FileIo, StoringIntoAMissingFolderFailsNamingTheTarget) {
  Temp_Dir dir;
  // Two folder levels are missing. The store must fail rather than create them, and the error
  // names the target path, not the folder where the failure arose.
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
    // The limit lives only inside this block, so the 100000-byte store fails part way through
    // while the later reads run without it. Afterwards the target must hold its old bytes and be
    // the folder's only entry.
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
  // Storing through the link must write the file it points to, and the link must stay a link
  // rather than become a regular file.
  Store_File(link, "new");
  EXPECT_TRUE(std::filesystem::is_symlink(link));
  EXPECT_EQ(Read_File(real), "new");
}

TEST(FileIo, ReadOnlyIsTheOwnerWriteBitForRoot) {
  Temp_Dir dir;
  std::string path = dir.File("x.glo");
  EXPECT_FALSE(Is_Read_Only(path)) << "a missing file is not read-only";
  Write_File(path, "x");
  ::chmod(path.c_str(), 0464);
  // With mode 0464 only the owner's write bit is clear, while group and others may write. That
  // alone makes the file read-only here.
  EXPECT_TRUE(Is_Read_Only(path));
  Make_Writable(path);
  EXPECT_FALSE(Is_Read_Only(path));
  // Make_Writable adds just the owner write bit, turning 0464 into 0664; the group and other bits
  // keep their values.
  EXPECT_EQ(Mode_Of(path), 0664u) << "the other bits stay";
}

TEST(FileIo, AnUncommittedFileChangesNothing) {
  Temp_Dir dir;
  std::string path = dir.File("x.glo");
  Write_File(path, "old");
  {
    // The file is written but never committed. Destroying it at the closing brace must leave "old"
    // in place and remove its temporary file, so the folder still has exactly one entry.
    Atomic_File file(path);
    file.Write("new");
  }
  EXPECT_EQ(Read_File(path), "old");
  EXPECT_EQ(Files_In(dir.Path()), 1u);
}

// Every name in folder that a save left behind (its temporary files).
std::vector<std::string> Leftovers(const std::string& folder) {
  // Only names starting ".zz-" are collected, so ordinary files of a test are ignored. The
  // directory order is unspecified, so callers compare only against an empty vector or a size.
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) {
    const std::string name = entry.path().filename().string();
    if (name.starts_with(".zz-")) names.push_back(name);
  }
  return names;
}

// A folder that the test users can reach: the test folder itself is open to
// its owner alone.
void Open_To_Everyone(const Temp_Dir& dir) { ::chmod(dir.Path().c_str(), 0755); }

// A file or folder with the given owner, group and mode.
void Own(const std::string& path, uid_t uid, gid_t gid, mode_t mode) {
  // The owner is changed before the mode because chown may clear set-id bits. Applying chmod last
  // keeps bits such as the set-group-id in 02775. A failing ASSERT here ends only this helper, not
  // the calling test.
  ASSERT_EQ(::chown(path.c_str(), uid, gid), 0) << path;
  ASSERT_EQ(::chmod(path.c_str(), mode), 0) << path;
}

// The kernel takes these ids as plain numbers, so they are used as an owner and a group without
// any entry in the user database.
constexpr uid_t Other_Uid = 4321;  // the owner of the files the test user works on
constexpr gid_t Team_Gid = 4242;   // a group the test user belongs to

// The child runs as Nobody_Uid in Team_Gid, and the file belongs to Other_Uid with mode 0664, so
// the child may write it but cannot chown it. The test requires the owner, group and mode to be
// unchanged afterwards, and no leftovers in the team folder.
TEST(FileIo, ARewriteByAnotherMemberOfTheGroupKeepsOwnerGroupAndMode) {
  if (!test::Can_Change_User()) GTEST_SKIP() << "needs root to act as other users";
  Temp_Dir dir;
  Open_To_Everyone(dir);
  const std::string team = dir.File("team");
  fs::create_directory(team);
  Own(team, Other_Uid, Team_Gid, 02775);  // group-writable, new files in the group
  const std::string path = team + "/team.glo";
  Write_File(path, "the old glossary");
  Own(path, Other_Uid, Team_Gid, 0664);
  // The lambda runs in the child and returns an empty string on success or text describing what
  // went wrong. The parent receives that text as result.report.
  const Child_Result result = test::Run_As_User(Nobody_Uid, Team_Gid, [&]() -> std::string {
    if (Is_Read_Only(path)) return "a group-writable file counts as read-only";
    Store_File(path, "the new glossary");
    return {};
  });
  ASSERT_TRUE(result.started);
  // A signal of 0 means the child ended normally rather than being killed, so an exception or
  // crash inside Store_File would show up here.
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.report, "");
  EXPECT_EQ(Read_File(path), "the new glossary");
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_uid, Other_Uid) << "the file still belongs to its owner";
  EXPECT_EQ(st.st_gid, Team_Gid);
  EXPECT_EQ(st.st_mode & 07777, 0664u);
  EXPECT_EQ(Leftovers(team), std::vector<std::string>{});
}

TEST(FileIo, ARewriteKeepsHardLinksAndRootKeepsTheOwner) {
  Temp_Dir dir;
  const std::string path = dir.File("a.glo");
  const std::string other_name = dir.File("b.glo");
  Write_File(path, "old");
  fs::create_hard_link(path, other_name);
  // The other name must read the new content and the link count must stay 2. This shows that the
  // save reached the shared file instead of giving path a separate new file.
  Store_File(path, "new and longer");
  EXPECT_EQ(Read_File(other_name), "new and longer") << "the link is not split";
  EXPECT_EQ(fs::hard_link_count(path), 2u);
  // Storing a shorter content must truncate the file. "new and longer" is 14 bytes and "short" is
  // 5, so reading back anything but "short" means 9 old bytes were left at the end.
  Store_File(other_name, "short");
  EXPECT_EQ(Read_File(path), "short") << "a shorter content is cut to its length";

  // Giving the file to Other_Uid needs chown rights, so this part runs only where the test process
  // can change users.
  if (test::Can_Change_User()) {
    const std::string owned = dir.File("owned.glo");
    Write_File(owned, "old");
    Own(owned, Other_Uid, Team_Gid, 0640);
    Store_File(owned, "new");  // as root: through the rename
    struct stat st {};
    ASSERT_EQ(::stat(owned.c_str(), &st), 0);
    // Even a save done as root, which could make a new file owned by root, must hand back the
    // original owner, group and mode 0640.
    EXPECT_EQ(st.st_uid, Other_Uid);
    EXPECT_EQ(st.st_gid, Team_Gid);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Read_File(owned), "new");
  }
  EXPECT_EQ(Leftovers(dir.Path()), std::vector<std::string>{});
}

// Each case gets its own folder so that the folder owner can differ from case to case. Everything
// belongs to Team_Gid, and the check runs as Nobody_Uid in that group. Group write on another
// user's file is enough to count as writable, while a writable file in a 0755 folder owned by
// another user still counts as read-only.
TEST(FileIo, ReadOnlyIsWhatThisUserCannotReplace) {
  if (!test::Can_Change_User()) GTEST_SKIP() << "needs root to act as other users";
  Temp_Dir dir;
  Open_To_Everyone(dir);
  struct Case {
    const char* what;
    uid_t file_owner;
    mode_t file_mode;
    uid_t folder_owner;
    mode_t folder_mode;
    bool read_only;
  };
  const Case cases[] = {
      {"own file", Nobody_Uid, 0644, Nobody_Uid, 0755, false},
      {"own file, owner-write bit clear", Nobody_Uid, 0444, Nobody_Uid, 0755, true},
      {"another user's file, 0644", Other_Uid, 0644, Nobody_Uid, 0755, true},
      {"another user's file, group-writable", Other_Uid, 0664, Nobody_Uid, 0755, false},
      {"writable file, folder not writable", Nobody_Uid, 0644, Other_Uid, 0755, true},
  };
  std::vector<std::string> paths;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string folder = dir.File("case" + std::to_string(i));
    fs::create_directory(folder);
    paths.push_back(folder + "/x.glo");
    Write_File(paths.back(), "x");
    Own(paths.back(), cases[i].file_owner, Team_Gid, cases[i].file_mode);
    Own(folder, cases[i].folder_owner, Team_Gid, cases[i].folder_mode);
  }
  // The child collects the description of every case whose answer differs. One report therefore
  // lists all wrong cases, and an empty report means every case matched.
  const Child_Result result = test::Run_As_User(Nobody_Uid, Team_Gid, [&] {
    std::string wrong;
    for (std::size_t i = 0; i < std::size(cases); ++i) {
      if (Is_Read_Only(paths[i]) != cases[i].read_only) wrong += std::string(cases[i].what) + "; ";
    }
    return wrong;
  });
  ASSERT_TRUE(result.started);
  EXPECT_EQ(result.report, "");
}

// Store_File must refuse anything that is not a regular file, whether reached directly or through
// a link. A named pipe, a device and a broken or looping link each get their own reason, and a
// folder gets the system's "Is a directory" text.
TEST(FileIo, OnlyRegularFilesAreReplaced) {
  Temp_Dir dir;
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0644), 0);
  fs::create_symlink(fifo, dir.File("to-fifo"));
  fs::create_symlink(dir.File("nothing"), dir.File("dangling"));
  // loop-a and loop-b point at each other, so following either never reaches a file.
  fs::create_symlink(dir.File("loop-b"), dir.File("loop-a"));
  fs::create_symlink(dir.File("loop-a"), dir.File("loop-b"));
  fs::create_directory(dir.File("folder"));
  struct Case {
    std::string path;
    std::string reason;
  };
  std::vector<Case> cases = {
      {fifo, "a named pipe, not a file"},
      {dir.File("to-fifo"), "a named pipe, not a file"},
      {dir.File("dangling"), "a symbolic link to a file that does not exist"},
      {dir.File("loop-a"), "a symbolic link in a loop of links"},
      {dir.File("folder"), "Is a directory"},
  };
  // A device of its own, like /dev/null, where the system allows making one.
  const std::string device = dir.File("null");
  // Making a character device needs privileges. Where mknod fails, the device case is simply left
  // out, so the test still passes unprivileged.
  if (::mknod(device.c_str(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
    cases.push_back({device, "a device, not a file"});
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    // symlink_status describes the name itself, not its target. Comparing its type before and
    // after proves that no link, pipe or folder was replaced by a regular file.
    const fs::file_status before = fs::symlink_status(c.path);
    try {
      Store_File(c.path, "glossary");
      ADD_FAILURE() << "stored";
    } catch (const EInOutError& error) {
      EXPECT_EQ(error.Path(), c.path);
      EXPECT_EQ(error.Reason(), c.reason);
    }
    EXPECT_EQ(fs::symlink_status(c.path).type(), before.type()) << "it is still what it was";
  }
  // Storing through the dangling link must not create the file the link names.
  EXPECT_FALSE(fs::exists(dir.File("nothing")));
  EXPECT_EQ(Leftovers(dir.Path()), std::vector<std::string>{});
}

TEST(FileIo, InputsAreFilesOrPipesUpToALimit) {
  Temp_Dir dir;
  // A device is refused before it is read (and before it is opened).
  for (const std::string& device : {std::string("/dev/zero"), dir.File("zero")}) {
    if (device != "/dev/zero") fs::create_symlink("/dev/zero", device);
    SCOPED_TRACE(device);
    try {
      Load_File(device);
      ADD_FAILURE() << "read";
    } catch (const EInOutError& error) {
      EXPECT_EQ(error.Path(), device);
      EXPECT_EQ(error.Reason(), "a device, not a file");
    }
    EXPECT_EQ(Why_Unreadable(device), "a device, not a file");
  }

  // A regular file above the limit is refused without being read.
  Write_File(dir.File("big.txt"), std::string(2048, 'b'));
  // The limit is inclusive: a 2048-byte file loads with a limit of 2048 and is refused at 2047.
  // The refusal states the limit in its reason.
  EXPECT_EQ(Load_File(dir.File("big.txt"), 2048).size(), 2048u);
  try {
    Load_File(dir.File("big.txt"), 2047);
    ADD_FAILURE() << "read";
  } catch (const EInOutError& error) {
    EXPECT_EQ(error.Reason(), "larger than 2047 bytes, the most an input may hold");
  }

  // A named pipe is read like a pipe: whole when it ends, refused when it
  // runs past the limit.
  const std::string fifo = dir.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  // A named pipe with no writer is acceptable input, and the question must return at once. Opening
  // a pipe for reading would block until a writer appears.
  EXPECT_EQ(Why_Unreadable(fifo), "") << "asked without a writer, and without waiting for one";
  // The pipe is read twice. In the first round the writer sends one short block and exits; in the
  // second it writes 65536-byte blocks until a write fails.
  for (const bool endless : {false, true}) {
    SCOPED_TRACE(endless ? "endless" : "ends");
    const pid_t writer = ::fork();
    ASSERT_GE(writer, 0);
    if (writer == 0) {
      // Opening the pipe for writing blocks until the parent's Load_File opens it for reading, so
      // the two processes meet here.
      const int fd = ::open(fifo.c_str(), O_WRONLY);
      const std::string block = endless ? std::string(65536, '\0') : "apple\r\npear\r\n";
      do {
        if (::write(fd, block.data(), block.size()) < 0) break;  // the reader is gone
      } while (endless);
      ::_exit(0);
    }
    if (endless) {
      try {
        // The limit is 1 << 20 = 1048576 bytes, which the reason spells "1 MiB". The endless
        // writer exceeds it with its seventeenth 65536-byte block, so the load must fail instead
        // of reading for ever.
        Load_File(fifo, std::size_t{1} << 20);
        ADD_FAILURE() << "read to the end of an endless pipe";
      } catch (const EInOutError& error) {
        EXPECT_EQ(error.Path(), fifo);
        EXPECT_EQ(error.Reason(), "larger than 1 MiB, the most an input may hold");
      }
    } else {
      EXPECT_EQ(Load_File(fifo), "apple\r\npear\r\n");
    }
    // The writer is reaped each round, so no finished child lingers into the next round or the
    // next test.
    int status = 0;
    ::waitpid(writer, &status, 0);
  }
  // Where only a regular file will do, a pipe is refused without waiting for
  // a writer.
  try {
    // With Input_Kinds::Files_Only the pipe is refused by its type, giving the same reason
    // Store_File uses. No writer exists at this point, so opening the pipe would hang.
    Load_File(fifo, Input_Size_Limit, Input_Kinds::Files_Only);
    ADD_FAILURE() << "read";
  } catch (const EInOutError& error) {
    EXPECT_EQ(error.Reason(), "a named pipe, not a file");
  }
}

// A save that a signal ends leaves the target as it was and no temporary
// file behind: the signal comes from outside while the save is part-way.
TEST(FileIo, ASignalDuringASaveRemovesTheTemporaryFiles) {
  // Each signal is tried in a fresh folder. A child installs the handler, holds one Temporary_File
  // and one Atomic_File with 100000 bytes written, and waits until the parent kills it.
  for (const int signal_number : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal_number);
    Temp_Dir dir;
    const std::string path = dir.File("x.glo");
    Write_File(path, "the old content");
    int ready[2];
    int never[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(never), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The handler is installed in the child only, so the parent's own signal handling stays as
      // it was.
      Remove_Temporary_Files_On_Signals();
      Temporary_File merge_temp(dir.Path(), ".zz-merge-", ".glo");
      Atomic_File file(path);
      file.Write(std::string(100000, 'n'));
      // This byte tells the parent that both temporary files exist. Without it, the kill could
      // arrive before they were created, and the test would prove nothing.
      static_cast<void>(::write(ready[1], "r", 1));
      char byte;
      // The child itself keeps the write end of never open and nobody writes to it, so this read
      // cannot see end of file and blocks until the signal arrives.
      static_cast<void>(::read(never[0], &byte, 1));  // waits for the signal
      ::_exit(0);
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    // Counted before the kill: one name from the Temporary_File and one from the Atomic_File, both
    // starting ".zz-".
    EXPECT_EQ(Leftovers(dir.Path()).size(), 2u) << "both temporary files exist";
    ::kill(child, signal_number);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // The child must die by the very signal sent, so the handler may remove files but must not
    // turn the signal into a normal exit.
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number)
        << "the process ends as the signal says";
    // The parent closes its four ends; the child's copies ended with the child.
    for (const int fd : {ready[0], ready[1], never[0], never[1]}) ::close(fd);
    EXPECT_EQ(Read_File(path), "the old content");
    EXPECT_EQ(Leftovers(dir.Path()), std::vector<std::string>{});
  }
}

// Exceeding RLIMIT_FSIZE normally raises SIGXFSZ, which ends the process by default. Here the
// store must instead throw with the system's "File too large" text, and the child must end
// normally with the old content intact.
TEST(FileIo, AWriteBeyondTheFileSizeLimitFailsInsteadOfEndingTheProgram) {
  Temp_Dir dir;
  const std::string path = dir.File("x.glo");
  Write_File(path, "old");
  const Child_Result result = test::Run_In_Child([&]() -> std::string {
    Remove_Temporary_Files_On_Signals();
    rlimit limit{};
    ::getrlimit(RLIMIT_FSIZE, &limit);
    // Only the soft limit is lowered, to 100 bytes, and only in the child, so the 5000-byte store
    // crosses it while the parent's files are unaffected.
    limit.rlim_cur = 100;
    ::setrlimit(RLIMIT_FSIZE, &limit);
    try {
      Store_File(path, std::string(5000, 'n'));
    } catch (const EInOutError& error) {
      // Any other error's full text is returned, so the parent's report shows what went wrong.
      return error.Reason() == "File too large" ? "" : error.what();
    }
    return "stored";
  });
  ASSERT_TRUE(result.started);
  EXPECT_EQ(result.signal, 0);
  EXPECT_EQ(result.report, "");
  EXPECT_EQ(Read_File(path), "old");
  EXPECT_EQ(Leftovers(dir.Path()), std::vector<std::string>{});
}

TEST(FileIo, TemporaryFilesAreNewEveryTimeAndGoWhenDone) {
  Temp_Dir dir;
  // A file with a fixed name sits in the folder beforehand. It must read the same afterwards, so
  // temporary names neither reuse nor remove an existing file.
  Write_File(dir.File("$merge$.glo"), "someone's file");
  {
    Temporary_File first(dir.Path(), ".zz-merge-", ".glo");
    Temporary_File second(dir.Path(), ".zz-merge-", ".glo");
    // Two temporary files with the same prefix and suffix get distinct paths. Both exist while
    // alive, and both are gone when the block closes.
    EXPECT_NE(first.Path(), second.Path());
    EXPECT_TRUE(first.Path().starts_with(dir.File(".zz-merge-")));
    EXPECT_TRUE(first.Path().ends_with(".glo"));
    EXPECT_TRUE(File_Exists(first.Path()) && File_Exists(second.Path()));
  }
  EXPECT_EQ(Leftovers(dir.Path()), std::vector<std::string>{});
  EXPECT_EQ(Read_File(dir.File("$merge$.glo")), "someone's file");
  try {
    // Creating a temporary file in a missing folder throws, and the error names that folder.
    Temporary_File none(dir.File("missing"), ".zz-merge-", ".glo");
    ADD_FAILURE() << "created";
  } catch (const EInOutError& error) {
    EXPECT_EQ(error.Path(), dir.File("missing"));
  }
}

}  // namespace
}  // namespace zz
