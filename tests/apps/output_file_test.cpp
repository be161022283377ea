// A picture already at the output path survives whatever happens to the command writing it: a
// failure, an abandoned write, and on the host the program itself ended by a signal mid-run.
#include "output_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "commands.h"
#include "platform/identity.h"

#ifndef _WIN32
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

extern char** environ;
#endif

namespace cli {
namespace {

namespace fs = std::filesystem;

constexpr char kOldPicture[] = "the picture of an earlier run";
constexpr char kNewPicture[] = "a complete new picture";

class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::Uuid id{};
    ASSERT_TRUE(platform::CreateUuid(id));
    folder_ = fs::temp_directory_path() / ("rq-output-" + std::to_string(id.data1));
    ASSERT_TRUE(fs::create_directories(folder_));
    picture_ = folder_ / "picture.bmp";
    std::ofstream(picture_, std::ios::binary) << kOldPicture;
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  std::string Picture() const {
    std::ifstream file(picture_, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  // Everything in the folder but the picture: temporaries left behind, settings of a child.
  std::vector<std::string> OtherFiles(const fs::path& except = {}) const {
    std::vector<std::string> others;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) {
      if (entry.path() != picture_ && entry.path() != except) {
        others.push_back(entry.path().filename().string());
      }
    }
    return others;
  }

  fs::path folder_;
  fs::path picture_;
};

TEST_F(OutputFileTest, OnlyAFinishedPictureReplacesTheFileThere) {
  enum class Ending { kFinished, kWriteFailed, kAbandoned };
  struct Case {
    const char* name;
    Ending ending;
    const char* expected;
  };
  const Case cases[] = {
      {"finished", Ending::kFinished, kNewPicture},
      {"the write failed", Ending::kWriteFailed, kOldPicture},
      {"abandoned half written", Ending::kAbandoned, kOldPicture},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(picture_, std::ios::binary | std::ios::trunc) << kOldPicture;
    {
      OutputFile file(picture_.string());
      ASSERT_TRUE(file.Open());
      ASSERT_NE(std::fputs(kNewPicture, file.Get()), EOF);
      ASSERT_EQ(std::fflush(file.Get()), 0);
      EXPECT_EQ(Picture(), kOldPicture) << "written in place";
      if (c.ending != Ending::kAbandoned) {
        EXPECT_EQ(file.Finish(c.ending == Ending::kFinished), c.ending == Ending::kFinished);
      }
    }
    EXPECT_EQ(Picture(), c.expected);
    EXPECT_EQ(OtherFiles(), std::vector<std::string>{});
  }
}

TEST_F(OutputFileTest, AReadOnlyPictureIsNotReplaced) {
  fs::permissions(picture_,
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  OutputFile file(picture_.string());
  EXPECT_FALSE(file.Open());
  EXPECT_EQ(Picture(), kOldPicture);
  EXPECT_EQ(OtherFiles(), std::vector<std::string>{});
  fs::permissions(picture_, fs::perms::owner_write, fs::perm_options::add);  // so it can go
}

#ifndef _WIN32
// Long enough for any start-up, even under the sanitizers; only a broken program waits that long.
constexpr auto kStartLimit = std::chrono::seconds(60);

struct ProgramRun {
  const char* name;
  std::vector<std::string> arguments;
  int signal;  // sent once the stream is starting; 0 for none
};

// The real program on the simulated camera, with its settings in the test's folder.
TEST_F(OutputFileTest, TheProgramKeepsTheOldPictureWhenItFailsOrIsEnded) {
  const fs::path config = folder_ / "config";
  const fs::path settingsFile = config / "Kelvaro" / "RQ5500.ini";
  const ProgramRun runs[] = {
      {"no camera", {"--sim-instances", "none"}, 0},
      {"SIGTERM mid-run", {"--frames", "1000000"}, SIGTERM},
      {"SIGINT mid-run", {"--frames", "1000000"}, SIGINT},
  };
  for (const ProgramRun& run : runs) {
    SCOPED_TRACE(run.name);
    std::vector<std::string> arguments = {RQ5500_PROGRAM, "capture", "--out", picture_.string()};
    arguments.insert(arguments.end(), run.arguments.begin(), run.arguments.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(&argument[0]);
    argv.push_back(nullptr);
    std::string configHome = "XDG_CONFIG_HOME=" + config.string();
    std::vector<char*> envp = {&configHome[0]};
    for (char** variable = environ; *variable != nullptr; ++variable) {
      if (std::string(*variable).rfind("XDG_CONFIG_HOME=", 0) != 0) envp.push_back(*variable);
    }
    envp.push_back(nullptr);

    pid_t child = 0;
    ASSERT_EQ(posix_spawn(&child, RQ5500_PROGRAM, nullptr, nullptr, argv.data(), envp.data()), 0);
    if (run.signal != 0) {
      // The stream's start saves the settings, long after the picture was opened.
      const auto started = [&] {
        std::error_code missing;
        return fs::file_size(settingsFile, missing) > 0 && !missing;
      };
      const auto start = std::chrono::steady_clock::now();
      while (!started() && std::chrono::steady_clock::now() - start < kStartLimit) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
      }
      EXPECT_TRUE(started()) << "the program did not start its camera";
      kill(child, started() ? run.signal : SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (run.signal != 0) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == run.signal) << "status " << status;
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kExitFailure) << "status " << status;
    }
    EXPECT_EQ(Picture(), kOldPicture);
    EXPECT_EQ(OtherFiles(config), std::vector<std::string>{});
  }
}
#endif

}  // namespace
}  // namespace cli
