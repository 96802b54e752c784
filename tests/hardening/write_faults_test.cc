// Every file the program writes (the output file, the state file, a settings
// file) on a full disk, with its writes refused, in a folder that is not
// writable and as a path that is a folder: each gives its message, and the
// earlier file is exactly as it was, with no half-written file beside it.
// Failing disks are acted out through the file layer's write call, never
// with a device file.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>

#include "report/output_file_writer.h"
#include "settings/replace_file.h"
#include "settings/settings_commands.h"
#include "whole_count.h"

namespace quenlark {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::ScratchDir;
using testing::WholeCount;

// The disk takes the first half of the first write, then has no room left.
int writesSoFar = 0;
ssize_t FullDiskWrite(int fd, const void* bytes, size_t count) {
  if (writesSoFar++ == 0 && count > 1) return ::write(fd, bytes, count / 2);
  errno = ENOSPC;
  return -1;
}
// The device refuses every write.
ssize_t RefusedWrite(int, const void*, size_t) {
  errno = EACCES;
  return -1;
}
ssize_t FailingDeviceWrite(int, const void*, size_t) {
  errno = EIO;
  return -1;
}

// Files in the folder other than `keep` (a half-written replacement left
// behind would show here).
std::vector<std::string> Leftovers(const fs::path& folder, const fs::path& keep) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path() != keep) names.push_back(entry.path().filename().string());
  return names;
}

enum class Fault { kFullDisk, kWritesRefused, kDeviceError, kPathIsFolder, kReadOnlyFolder };

struct WriteCase {
  const char* name;
  Fault fault;
};
const WriteCase kFaults[] = {
    {"full disk", Fault::kFullDisk},
    {"writes refused", Fault::kWritesRefused},
    {"device error", Fault::kDeviceError},
    {"path is a folder", Fault::kPathIsFolder},
};
// A folder's permissions do not bind the superuser, so this one needs a
// user without it.
const WriteCase kReadOnlyFolder = {"folder not writable", Fault::kReadOnlyFolder};

// Sets the fault up for a file at `path` holding `earlier` bytes.
void Arrange(Fault fault, const fs::path& path, const std::string& earlier) {
  writesSoFar = 0;
  if (fault == Fault::kPathIsFolder) {
    fs::create_directory(path);
    std::ofstream(path / "inside.txt") << earlier;
    return;
  }
  std::ofstream(path, std::ios::binary) << earlier;
  if (fault == Fault::kReadOnlyFolder) fs::permissions(path.parent_path(), fs::perms::owner_read | fs::perms::owner_exec);
  FileWriteCall call = fault == Fault::kFullDisk        ? FullDiskWrite
                       : fault == Fault::kWritesRefused ? RefusedWrite
                       : fault == Fault::kDeviceError   ? FailingDeviceWrite
                                                        : nullptr;
  SetReplaceFileWriteCall(call);
  SetOutputFileWriteCall(call);
}

void Restore(const fs::path& folder) {
  SetReplaceFileWriteCall(nullptr);
  SetOutputFileWriteCall(nullptr);
  fs::permissions(folder, fs::perms::owner_all);
}

// The earlier file (or the folder in its place) is as it was.
void ExpectIntact(Fault fault, const fs::path& path, const std::string& earlier, const char* name) {
  if (fault == Fault::kPathIsFolder) {
    EXPECT_TRUE(fs::is_directory(path)) << name;
    EXPECT_EQ(ReadBytes(path / "inside.txt"), earlier) << name;
  } else {
    EXPECT_EQ(ReadBytes(path), earlier) << name;
  }
  EXPECT_EQ(Leftovers(path.parent_path(), path), std::vector<std::string>{}) << name;
}

const Text kText = T("red wine and white wine and red wine and white wine");

void CheckOutputFile(const WriteCase& c) {
  {
    ScratchDir scratch;
    fs::path folder = scratch.path() / "out";
    fs::create_directory(folder);
    fs::path out = folder / "report.txt";
    const std::string earlier = "the earlier report\r\n";
    Arrange(c.fault, out, earlier);

    WholeCount count;
    count.model.txbOutputFile = PathToText(out);
    count.model.chkDisableOutputToFile = false;
    CountOutcome outcome = count.CountText(kText);
    Restore(folder);

    ExpectIntact(c.fault, out, earlier, c.name);
    if (c.fault == Fault::kFullDisk || c.fault == Fault::kDeviceError || c.fault == Fault::kWritesRefused) {
      // The listing knew the file failed; the window's box stays empty after
      // the message.
      EXPECT_TRUE(count.session.listing.outputFileFailed) << c.name;
      EXPECT_EQ(count.Box(), Text()) << c.name << ": " << EncodeUtf8(count.Box());
    }
    switch (c.fault) {
      case Fault::kFullDisk:
      case Fault::kDeviceError:
        // The listing's common error report, with the system's description.
        ASSERT_EQ(count.frontEnd.messages.size(), 1u) << c.name;
        EXPECT_EQ(count.frontEnd.messages[0].text,
                  T("At ListWords error #") + IntegerText(c.fault == Fault::kFullDisk ? ENOSPC : EIO) +
                      T(".\r\nDescription: ") + DecodeUtf8(std::strerror(c.fault == Fault::kFullDisk ? ENOSPC : EIO)))
            << c.name;
        break;
      case Fault::kWritesRefused:
        ASSERT_EQ(count.frontEnd.messages.size(), 1u) << c.name;
        EXPECT_EQ(count.frontEnd.messages[0].title, U"Permission denied") << c.name;
        break;
      case Fault::kPathIsFolder:
      case Fault::kReadOnlyFolder:
        // Refused before counting, with the explanation in the output box.
        EXPECT_EQ(outcome, CountOutcome::kRefused) << c.name;
        EXPECT_TRUE(count.Box().starts_with(T("Error: ") +
                                            DecodeUtf8(std::strerror(c.fault == Fault::kPathIsFolder ? EISDIR : EACCES))))
            << c.name << ": " << EncodeUtf8(count.Box());
        break;
    }
  }
}

// The state file and a settings file are written by the same replacement,
// each behind its own command and message title.
void CheckSavedSettings(const WriteCase& c) {
  struct Command {
    const char* name;
    const char32_t* title;
    bool (*save)(const fs::path&, const SettingsModel&, FrontEnd&);
  };
  const Command kCommands[] = {
      {"state file", U"Save state",
       [](const fs::path& p, const SettingsModel& m, FrontEnd& fe) {
         return SaveSettingsToStateFile(m, PathToText(p), fe);
       }},
      {"settings file", U"Save settngs",
       [](const fs::path& p, const SettingsModel& m, FrontEnd& fe) { return SaveSettingsToFile(PathToText(p), m, fe); }},
  };
  SettingsModel model = StartUpSettings();
  model.txbFolder = T("/data/texts");
  for (const Command& command : kCommands) {
    {
      ScratchDir scratch;
      fs::path folder = scratch.path() / "settings";
      fs::create_directory(folder);
      fs::path file = folder / "saved.zova";
      const std::string earlier = "\"earlier settings\"\r\n";
      Arrange(c.fault, file, earlier);
      testing::ScriptedFrontEnd frontEnd;
      bool saved = command.save(file, model, frontEnd);
      Restore(folder);

      std::string name = std::string(command.name) + ", " + c.name;
      EXPECT_FALSE(saved) << name;
      ExpectIntact(c.fault, file, earlier, name.c_str());
      int error = c.fault == Fault::kFullDisk       ? ENOSPC
                  : c.fault == Fault::kDeviceError  ? EIO
                  : c.fault == Fault::kPathIsFolder ? EISDIR
                                                    : EACCES;
      ASSERT_EQ(frontEnd.messages.size(), 1u) << name;
      EXPECT_EQ(frontEnd.messages[0].text,
                T("Error when attempting to save state: ") + DecodeUtf8(std::strerror(error)))
          << name;
      EXPECT_EQ(frontEnd.messages[0].title, command.title) << name;
    }
  }
}

TEST(WriteFaults, OutputFileKeepsTheEarlierReport) {
  for (const WriteCase& c : kFaults) CheckOutputFile(c);
}

TEST(WriteFaults, StateFileAndSettingsFileKeepTheEarlierFile) {
  for (const WriteCase& c : kFaults) CheckSavedSettings(c);
}

TEST(WriteFaults, NotWritableFolderKeepsEveryEarlierFile) {
  if (testing::RunningAsRoot()) GTEST_SKIP() << "a folder's permissions do not bind the superuser";
  CheckOutputFile(kReadOnlyFolder);
  CheckSavedSettings(kReadOnlyFolder);
}

}  // namespace
}  // namespace quenlark
