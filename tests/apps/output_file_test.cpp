// A picture already at the output path survives whatever happens to the command writing it: a
// failure, an abandoned write, and on the host the program itself ended by a signal mid-run, which
// it says in one line after it ended its progress line; a full disk shows before the camera
// starts; the temporary of a killed run goes with the next run.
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
#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <mutex>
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
      {"abandoned before the write", Ending::kAbandoned, kOldPicture},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::ofstream(picture_, std::ios::binary | std::ios::trunc) << kOldPicture;
    {
      OutputFile file(picture_.string());
      ASSERT_TRUE(file.Open(sizeof kNewPicture));
      if (c.ending != Ending::kAbandoned) {
        const bool written = file.Write([&](std::FILE* out) {
          EXPECT_NE(std::fputs(kNewPicture, out), EOF);
          EXPECT_EQ(std::fflush(out), 0);
          EXPECT_EQ(Picture(), kOldPicture) << "written in place";
          return c.ending == Ending::kFinished;
        });
        EXPECT_EQ(written, c.ending == Ending::kFinished);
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
  EXPECT_FALSE(file.Open(sizeof kNewPicture));
  EXPECT_EQ(Picture(), kOldPicture);
  EXPECT_EQ(OtherFiles(), std::vector<std::string>{});
  fs::permissions(picture_, fs::perms::owner_write, fs::perm_options::add);  // so it can go
}

#ifndef _WIN32
// Long enough for any start-up, even under the sanitizers; only a broken program waits that long.
constexpr auto kStartLimit = std::chrono::seconds(60);
constexpr auto kPollInterval = std::chrono::milliseconds(10);

// The real program on the simulated camera, with its settings in config and its error stream in a
// file, its output stream on a terminal of the test's when asked and its files' size limited when
// asked. What it writes on the terminal is read as it comes, so that it never waits for the test.
class ProgramRun {
 public:
  struct Setting {
    bool terminal = false;
    rlim_t fileSizeLimit = RLIM_INFINITY;
  };

  ProgramRun(const std::vector<std::string>& commandLine, const fs::path& config,
             const fs::path& errors, Setting setting) {
    std::vector<std::string> arguments = {RQ5500_PROGRAM};
    arguments.insert(arguments.end(), commandLine.begin(), commandLine.end());
    std::vector<char*> argv;
    for (std::string& argument : arguments) argv.push_back(&argument[0]);
    argv.push_back(nullptr);
    std::string configHome = "XDG_CONFIG_HOME=" + config.string();
    std::vector<char*> envp = {&configHome[0]};
    for (char** variable = environ; *variable != nullptr; ++variable) {
      if (std::string(*variable).rfind("XDG_CONFIG_HOME=", 0) != 0) envp.push_back(*variable);
    }
    envp.push_back(nullptr);
    const std::string errorPath = errors.string();
    // The terminal's far end stays open here as well until the program ended, so that reading
    // from it waits for the program rather than failing before it started.
    if (setting.terminal) {
      terminal_ = posix_openpt(O_RDWR | O_NOCTTY);
      if (terminal_ < 0 || grantpt(terminal_) != 0 || unlockpt(terminal_) != 0) return;
      output_ = open(ptsname(terminal_), O_RDWR | O_NOCTTY);
    } else {
      output_ = open("/dev/null", O_WRONLY);
    }
    if (output_ < 0) return;

    child_ = fork();
    if (child_ == 0) {
      // Only calls that are safe between fork and exec.
      const rlimit limit = {setting.fileSizeLimit, RLIM_INFINITY};
      const int output = output_;
      const int error = open(errorPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      if (output < 0 || error < 0 || dup2(output, STDOUT_FILENO) < 0 ||
          dup2(error, STDERR_FILENO) < 0 || setrlimit(RLIMIT_FSIZE, &limit) != 0) {
        _exit(127);
      }
      execve(RQ5500_PROGRAM, argv.data(), envp.data());
      _exit(127);
    }
    if (terminal_ >= 0) {
      reader_ = std::thread([this] {
        char chunk[4096];
        for (ssize_t n; (n = read(terminal_, chunk, sizeof chunk)) > 0;) {
          std::lock_guard<std::mutex> guard(lock_);
          shown_.append(chunk, static_cast<size_t>(n));
        }
      });
    }
  }
  ~ProgramRun() {
    if (child_ > 0 && !ended_) {
      kill(child_, SIGKILL);
      int status = 0;
      waitpid(child_, &status, 0);
    }
    CloseOutput();
    if (terminal_ >= 0) close(terminal_);
  }
  ProgramRun(const ProgramRun&) = delete;
  ProgramRun& operator=(const ProgramRun&) = delete;

  bool Started() const { return child_ > 0; }
  void Signal(int signal) const { kill(child_, signal); }
  // Waits for the program to end, at most kStartLimit; false when it did not.
  bool WaitForEnd(int& status) {
    const auto start = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - start < kStartLimit) {
      const pid_t ended = waitpid(child_, &status, WNOHANG);
      if (ended == child_) {
        ended_ = true;
        CloseOutput();
        return true;
      }
      std::this_thread::sleep_for(kPollInterval);
    }
    return false;
  }
  // Waits until the program wrote text on its terminal; false when it did not in time.
  bool WaitForShown(const std::string& text) {
    const auto start = std::chrono::steady_clock::now();
    while (Shown().find(text) == std::string::npos) {
      if (std::chrono::steady_clock::now() - start > kStartLimit) return false;
      std::this_thread::sleep_for(kPollInterval);
    }
    return true;
  }
  // What the program wrote on its terminal so far.
  std::string Shown() {
    std::lock_guard<std::mutex> guard(lock_);
    return shown_;
  }

 private:
  // Reading the terminal ends once nothing holds its far end open.
  void CloseOutput() {
    if (output_ >= 0) close(output_);
    output_ = -1;
    if (reader_.joinable()) reader_.join();
  }

  pid_t child_ = -1;
  bool ended_ = false;
  int terminal_ = -1;
  int output_ = -1;
  std::thread reader_;
  std::mutex lock_;
  std::string shown_;
};

class ProgramOutputTest : public OutputFileTest {
 protected:
  void SetUp() override {
    OutputFileTest::SetUp();
    logs_ = folder_.string() + "-logs";
    ASSERT_TRUE(fs::create_directories(logs_));
  }
  void TearDown() override {
    std::error_code ignored;
    fs::remove_all(logs_, ignored);
    OutputFileTest::TearDown();
  }

  std::vector<std::string> Capture(const std::vector<std::string>& more) const {
    std::vector<std::string> line = {"capture", "--out", picture_.string()};
    line.insert(line.end(), more.begin(), more.end());
    return line;
  }
  fs::path Config() const { return folder_ / "config"; }
  fs::path Errors() const { return logs_ / "errors.txt"; }
  std::string ErrorsWritten() const {
    std::ifstream file(Errors(), std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
  }
  // Waits until the program's stream started, which saves the settings long after the picture
  // was opened; false when it did not in time.
  // The camera has started and the picture's temporary holds its reserved room, which it gets
  // only after the program has set up its ending signals.
  bool WaitForTheStream() const {
    const fs::path settingsFile = Config() / "Kelvaro" / "RQ5500.ini";
    const auto reserved = [&] {
      std::error_code ignored;
      for (const auto& entry : fs::directory_iterator(picture_.parent_path(), ignored)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind("." + picture_.filename().string() + ".rqtmp-", 0) == 0 &&
            fs::file_size(entry.path(), ignored) > 0) {
          return true;
        }
      }
      return false;
    };
    const auto started = [&] {
      std::error_code missing;
      return fs::file_size(settingsFile, missing) > 0 && !missing && reserved();
    };
    const auto start = std::chrono::steady_clock::now();
    while (!started() && std::chrono::steady_clock::now() - start < kStartLimit) {
      std::this_thread::sleep_for(kPollInterval);
    }
    return started();
  }
  std::string Interrupted() const {
    return "rq5500: interrupted; " + picture_.string() + " left as it was\n";
  }

  fs::path logs_;
};

struct EndingRun {
  const char* name;
  std::vector<std::string> arguments;
  int signal;  // sent once the stream is starting; 0 for none
  std::string errors;
};

TEST_F(ProgramOutputTest, TheProgramKeepsTheOldPictureWhenItFailsOrIsEnded) {
  const EndingRun runs[] = {
      {"no camera", {"--sim-instances", "none"}, 0, "rq5500: no camera attached\n"},
      {"SIGTERM mid-run", {"--frames", "1000000"}, SIGTERM, Interrupted()},
      {"SIGINT mid-run", {"--frames", "1000000"}, SIGINT, Interrupted()},
  };
  for (const EndingRun& run : runs) {
    SCOPED_TRACE(run.name);
    ProgramRun program(Capture(run.arguments), Config(), Errors(), {});
    ASSERT_TRUE(program.Started());
    if (run.signal != 0) {
      EXPECT_TRUE(WaitForTheStream()) << "the program did not start its camera";
      program.Signal(run.signal);
    }
    int status = 0;
    ASSERT_TRUE(program.WaitForEnd(status));
    if (run.signal != 0) {
      EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == run.signal) << "status " << status;
    } else {
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kExitFailure) << "status " << status;
    }
    EXPECT_EQ(ErrorsWritten(), run.errors);
    EXPECT_EQ(Picture(), kOldPicture);
    EXPECT_EQ(OtherFiles(Config()), std::vector<std::string>{});
  }
}

// Ctrl+C during the progress display: the progress line ends before the program says why it ends.
TEST_F(ProgramOutputTest, AnInterruptionEndsTheProgressLine) {
  ProgramRun program(Capture({"--frames", "1000000"}), Config(), Errors(), {true});
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(program.WaitForShown("\r[")) << "no progress line";
  program.Signal(SIGINT);
  int status = 0;
  ASSERT_TRUE(program.WaitForEnd(status));
  EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGINT) << "status " << status;
  const std::string shown = program.Shown();
  ASSERT_GT(shown.size(), 80u);
  EXPECT_EQ(shown.back(), '\n') << "the output ends in: " << shown.substr(shown.size() - 80);
  EXPECT_EQ(ErrorsWritten(), Interrupted());
}

// A file-size limit stands in for a full disk, which the program finds before it starts the
// camera, not after the frames it was asked for.
TEST_F(ProgramOutputTest, AFullDiskFailsBeforeTheCapture) {
  ProgramRun::Setting limited;
  limited.fileSizeLimit = 1 << 16;
  ProgramRun program(Capture({"--frames", "1000000"}), Config(), Errors(), limited);
  ASSERT_TRUE(program.Started());
  int status = 0;
  ASSERT_TRUE(program.WaitForEnd(status)) << "the program went on capturing";
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kExitFailure) << "status " << status;
  EXPECT_EQ(ErrorsWritten(),
            "rq5500: cannot write " + picture_.string() + ": " + std::strerror(EFBIG) + "\n");
  EXPECT_EQ(Picture(), kOldPicture);
  EXPECT_EQ(OtherFiles(Config()), std::vector<std::string>{});
}

// A killed run cannot remove its temporary; the next run that writes the picture does.
TEST_F(ProgramOutputTest, TheNextRunRemovesTheTemporaryOfAKilledOne) {
  {
    ProgramRun killed(Capture({"--frames", "1000000"}), Config(), Errors(), {});
    ASSERT_TRUE(killed.Started());
    ASSERT_TRUE(WaitForTheStream());
    killed.Signal(SIGKILL);
    int status = 0;
    ASSERT_TRUE(killed.WaitForEnd(status));
  }
  ASSERT_EQ(OtherFiles(Config()).size(), 1u) << "the killed run left no temporary";
  ProgramRun next(Capture({"--frames", "1", "--sim-unpaced"}), Config(), Errors(), {});
  ASSERT_TRUE(next.Started());
  int status = 0;
  ASSERT_TRUE(next.WaitForEnd(status));
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == kExitOk) << ErrorsWritten();
  EXPECT_NE(Picture(), kOldPicture);
  EXPECT_EQ(OtherFiles(Config()), std::vector<std::string>{});
}
#endif

}  // namespace
}  // namespace cli
