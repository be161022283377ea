/*
 * Turns the program's arguments into one action and its exit code. RunProgram tests the fixed
 * words first, then looks the first argument up in the table of AllCommands, which also feeds the
 * printed list, so a new entry there is both listed and runnable. An argument that matches nothing
 * ends as a usage error.
 */
#include "program.h"

#include <cstdio>

#include "commands.h"

namespace cli {
namespace {

void PrintHelp() {
  std::printf(
      "Usage: rq5500 COMMAND [OPTIONS]\n"
      "       rq5500 help [COMMAND] | --help | --version\n\n"
      "Drives an RQ5500 monochrome USB camera.\n\n"
      "Commands:\n");
  for (const Command& command : AllCommands()) {
    std::printf("  %-10s %s\n", command.name, command.summary);
  }
  std::printf(
      "\nRun 'rq5500 help COMMAND' or 'rq5500 COMMAND --help' for the options of a command.\n");
}

const Command* FindCommand(const std::string& name) {
  for (const Command& command : AllCommands()) {
    if (name == command.name) return &command;
  }
  return nullptr;
}

int Help(const std::vector<std::string>& args) {
  // args still starts with the word help itself, so two elements mean one command.
  if (args.size() > 2) return Fail(kExitUsage, "help takes one command at most");
  if (args.size() == 1) {
    PrintHelp();
    return kExitOk;
  }
  const Command* command = FindCommand(args[1]);
  if (command == nullptr) {
    return Fail(kExitUsage, "unknown command '" + args[1] + "' (see rq5500 help)");
  }
  return command->run({"--help"});
}

}  // namespace

int RunProgram(const std::vector<std::string>& args, const char* version) {
  if (args.empty()) {
    PrintHelp();
    return kExitUsage;
  }
  const std::string& first = args[0];
  if (first == "--help" || first == "-h") {
    PrintHelp();
    return kExitOk;
  }
  if (first == "--version") {
    std::printf("rq5500 %s\n", version);
    return kExitOk;
  }
  if (first == "help") return Help(args);
  if (const Command* command = FindCommand(first)) {
    return command->run(std::vector<std::string>(args.begin() + 1, args.end()));
  }
  // A position of 0 lets rfind match at the start only, which makes this a prefix test; it merely
  // picks the wording of the error.
  if (first.rfind("-", 0) == 0) return Fail(kExitUsage, "unknown option " + first);
  return Fail(kExitUsage, "unknown command '" + first + "' (see rq5500 help)");
}

}  // namespace cli
