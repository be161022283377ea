// The program's words for its user: help for the program and for each command, either way it is
// asked for, usage lines that name each option as its option text does, and only options that mean
// something to the command. On the host, the camera that --camera chooses is the one each picture
// command reads.
#include "program.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands.h"

#ifndef _WIN32
#include <unistd.h>

#include "sim/process_bus.h"
#include "test_support/store_fixture.h"
#endif

namespace cli {
namespace {

struct ProgramAnswer {
  int code;
  std::string output;
};

ProgramAnswer RunCaptured(const std::vector<std::string>& args) {
  testing::internal::CaptureStdout();
  const int code = RunProgram(args, "0.0");
  return {code, testing::internal::GetCapturedStdout()};
}

// The "--name VALUE" pieces of the usage line (the help's first line) whose value is named.
std::vector<std::string> UsageOptions(const std::string& help) {
  const std::string usage = help.substr(0, help.find('\n'));
  std::vector<std::string> options;
  for (size_t at = usage.find("--"); at != std::string::npos; at = usage.find("--", at + 2)) {
    const size_t nameEnd = usage.find(' ', at);
    if (nameEnd == std::string::npos || usage[nameEnd + 1] == '[' || usage[nameEnd + 1] == '-') {
      continue;
    }
    options.push_back(usage.substr(at, usage.find(' ', nameEnd + 1) - at));
  }
  return options;
}

TEST(Program, HelpComesBothWaysAndAgreesWithTheOptions) {
  const ProgramAnswer overview = RunCaptured({"help"});
  EXPECT_EQ(overview.code, kExitOk);
  EXPECT_EQ(overview.output.rfind("Usage: rq5500 COMMAND", 0), 0u) << overview.output;
  EXPECT_EQ(RunCaptured({"--help"}).output, overview.output);
  for (const Command& command : AllCommands()) {
    SCOPED_TRACE(command.name);
    const ProgramAnswer asked = RunCaptured({"help", command.name});
    const ProgramAnswer own = RunCaptured({command.name, "--help"});
    EXPECT_EQ(asked.code, kExitOk);
    EXPECT_EQ(own.code, kExitOk);
    EXPECT_EQ(asked.output, own.output);
    EXPECT_EQ(own.output.rfind(std::string("Usage: rq5500 ") + command.name, 0), 0u);
    EXPECT_NE(overview.output.find(std::string("  ") + command.name + " "), std::string::npos);
    for (const std::string& option : UsageOptions(own.output)) {
      EXPECT_NE(own.output.find("\n  " + option + " "), std::string::npos)
          << "the usage says " << option << ", the options do not: " << own.output;
    }
  }
  testing::internal::CaptureStderr();
  EXPECT_EQ(RunProgram({"help", "frobnicate"}, "0.0"), kExitUsage);
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "rq5500: unknown command 'frobnicate' (see rq5500 help)\n");
}

TEST(Program, EachCommandOffersWhatMeansSomethingThere) {
  const struct {
    const char* command;
    std::vector<std::string> offered;
    std::vector<std::string> absent;
  } cases[] = {
      {"list", {"--help"}, {"--camera", "--sim-unpaced", "--frames", "--out"}},
      {"raw", {"--camera N", "--out FILE", "--level N"}, {"--target"}},
      {"capture", {"--camera N", "--out FILE", "--levels LOW,HIGH", "--level N"}, {}},
      {"stream", {"--camera N", "--out FILE", "--levels LOW,HIGH", "--level N"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const std::string help = RunCaptured({c.command, "--help"}).output;
    for (const std::string& option : c.offered) {
      EXPECT_NE(help.find("\n  " + option + " "), std::string::npos) << option;
    }
    for (const std::string& option : c.absent) {
      EXPECT_EQ(help.find("\n  " + option + " "), std::string::npos) << option;
    }
  }
  // The levels give the sensor's frame rates.
  EXPECT_NE(
      RunCaptured({"raw", "--help"}).output.find("0 gives 7.5 frames/s, 1 gives 15.0 frames/s"),
      std::string::npos);
}

#ifndef _WIN32
namespace fs = std::filesystem;

// Cameras at instances 1 and 3; each picture command reads from the one --camera names, and one
// that is not attached is refused before anything is read.
class CameraChoiceTest : public StoreTest {};

TEST_F(CameraChoiceTest, EachPictureCommandReadsTheChosenCamera) {
  const fs::path folder = fs::temp_directory_path() / ("rq-choice-" + std::to_string(::getpid()));
  fs::create_directories(folder);
  const struct {
    const char* command;
    const char* picture;
  } commands[] = {{"raw", "raw.pgm"}, {"capture", "capture.bmp"}, {"stream", "stream.bmp"}};
  for (const auto& c : commands) {
    SCOPED_TRACE(c.command);
    const std::vector<std::string> line = {
        c.command,         "--frames", "1",     "--sim-unpaced",
        "--sim-instances", "1,3",      "--out", (folder / c.picture).string()};
    std::vector<std::string> chosen = line;
    chosen.insert(chosen.end(), {"--camera", "3"});
    EXPECT_EQ(RunCaptured(chosen).code, kExitOk);
    ASSERT_NE(sim::ProcessBus().At(3), nullptr);
    EXPECT_GT(sim::ProcessBus().At(3)->ReadsStarted(), 0u);
    EXPECT_EQ(sim::ProcessBus().At(1)->ReadsStarted(), 0u);

    std::vector<std::string> absent = line;
    absent.insert(absent.end(), {"--camera", "2"});
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunCaptured(absent).code, kExitFailure);
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "rq5500: no camera attached at instance 2 (rq5500 list shows the attached ones)\n");
  }
  for (unsigned slot : {1u, 3u}) sim::ProcessBus().Detach(slot);
  std::error_code ignored;
  fs::remove_all(folder, ignored);
}
#endif

}  // namespace
}  // namespace cli
