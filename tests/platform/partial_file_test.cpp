// A picture's temporary file: it names its writer, so that the next writer of the same picture
// removes what a killed one left; a failure says the system's reason; the room a picture needs is
// taken when the file opens, and what it did not use is cut off again.
#include "platform/partial_file.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/identity.h"
#include "platform/process.h"
#include "platform/temporary_name.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace platform {
namespace {

namespace fs = std::filesystem;

// The id of a process that has ended. On Windows the handle kept here stops the id from being
// given to another process; elsewhere ids come round again only after many more processes.
class EndedProcess {
 public:
  EndedProcess() {
#ifdef _WIN32
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    wchar_t line[] = L"cmd.exe /c exit 0";
    if (CreateProcessW(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                       &process)) {
      WaitForSingleObject(process.hProcess, INFINITE);
      CloseHandle(process.hThread);
      handle_ = process.hProcess;
      id_ = process.dwProcessId;
    }
#else
    const pid_t child = fork();
    if (child == 0) _exit(0);
    int status = 0;
    if (child > 0 && waitpid(child, &status, 0) == child) id_ = static_cast<uint32_t>(child);
#endif
  }
  ~EndedProcess() {
#ifdef _WIN32
    if (handle_ != nullptr) CloseHandle(handle_);
#endif
  }
  EndedProcess(const EndedProcess&) = delete;
  EndedProcess& operator=(const EndedProcess&) = delete;

  uint32_t Id() const { return id_; }

 private:
  uint32_t id_ = 0;
#ifdef _WIN32
  HANDLE handle_ = nullptr;
#endif
};

class PartialFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Uuid id{};
    ASSERT_TRUE(CreateUuid(id));
    folder_ = fs::temp_directory_path() / ("rq-partial-" + std::to_string(id.data1));
    ASSERT_TRUE(fs::create_directories(folder_));
    picture_ = folder_ / "picture.bmp";
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  static void WriteText(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
  }
  static std::string ReadText(const fs::path& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  // The temporaries of the picture in its folder.
  std::vector<fs::path> Temporaries() const {
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) {
      if (IsTemporaryNameOf(entry.path().filename().string(), picture_.string())) {
        found.push_back(entry.path());
      }
    }
    return found;
  }

  fs::path folder_;
  fs::path picture_;
};

TEST_F(PartialFileTest, OpeningRemovesTheTemporariesOfWritersThatAreGone) {
  const EndedProcess ended;
  ASSERT_NE(ended.Id(), 0u);
  ASSERT_FALSE(ProcessRunning(ended.Id()));
  const std::string dead = std::to_string(ended.Id());
  const std::string running = std::to_string(CurrentProcessId());
  const struct {
    std::string name;
    bool kept;
  } left[] = {
      {".picture.bmp.rqtmp-" + dead + "-a1b2c3", false},
      {".picture.bmp.rqtmp-" + running + "-a1b2c3", true},  // its writer may still be at it
      {".picture.bmp.rqtmp-a1b2c3", true},                  // whose writer nobody can tell
      {".other.bmp.rqtmp-" + dead + "-a1b2c3", true},       // another picture's
      {"picture.bmp.rqtmp-" + dead + "-a1b2c3", true},      // a file of the user's
  };
  for (const auto& file : left) WriteText(folder_ / file.name, "partial");

  PartialFile file(picture_.string());
  ASSERT_TRUE(file.Open());
  for (const auto& other : left) {
    EXPECT_EQ(fs::exists(folder_ / other.name), other.kept) << other.name;
  }
  // This writer's own temporary names it, beside the one planted under its id.
  size_t named = 0;
  for (const fs::path& temporary : Temporaries()) {
    named +=
        TemporaryWriter(temporary.filename().string(), picture_.string()) == CurrentProcessId();
  }
  EXPECT_EQ(named, 2u);
  file.Discard();
}

TEST_F(PartialFileTest, TheRoomReservedIsTakenAtOnceAndWhatWasNotUsedIsCut) {
  constexpr uint64_t kReserved = 100000;
  const std::string picture = "a picture shorter than its room";
  PartialFile file(picture_.string());
  ASSERT_TRUE(file.Open(kReserved));
  const std::vector<fs::path> temporaries = Temporaries();
  ASSERT_EQ(temporaries.size(), 1u);
  EXPECT_EQ(fs::file_size(temporaries[0]), kReserved);
  ASSERT_GE(std::fputs(picture.c_str(), file.Get()), 0);
  ASSERT_TRUE(file.Commit()) << file.Failure();
  EXPECT_EQ(ReadText(picture_), picture);
  EXPECT_TRUE(Temporaries().empty());
}

TEST_F(PartialFileTest, AFailureSaysWhy) {
  WriteText(picture_, "kept");
  fs::permissions(picture_,
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  const struct {
    const char* name;
    fs::path path;
    int error;  // what the host's system says
  } cases[] = {
      {"no such folder", folder_ / "missing" / "picture.bmp", ENOENT},
      {"a read-only file", picture_, EACCES},
  };
  std::vector<std::string> reasons;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PartialFile file(c.path.string());
    EXPECT_FALSE(file.Open());
    EXPECT_FALSE(file.Failure().empty());
#ifndef _WIN32
    EXPECT_EQ(file.Failure(), std::strerror(c.error));
#endif
    reasons.push_back(file.Failure());
  }
  EXPECT_NE(reasons[0], reasons[1]);
  EXPECT_EQ(ReadText(picture_), "kept");
  fs::permissions(picture_, fs::perms::owner_write, fs::perm_options::add);  // so it can go
}

#ifndef _WIN32
// A file-size limit stands in for a full disk: the room that cannot be had fails the open at
// once, and nothing is left behind.
TEST_F(PartialFileTest, RoomThatCannotBeHadFailsTheOpen) {
  rlimit before{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &before), 0);
  rlimit small = before;
  small.rlim_cur = 4096;
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  PartialFile file(picture_.string());
  const bool opened = file.Open(1 << 20);
  const std::string reason = file.Failure();
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &before), 0);
  EXPECT_FALSE(opened);
  EXPECT_EQ(reason, std::strerror(EFBIG));
  EXPECT_TRUE(Temporaries().empty());
  EXPECT_FALSE(fs::exists(picture_));
}
#endif

}  // namespace
}  // namespace platform
