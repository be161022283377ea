#pragma once
// Declarative options of one command: each command declares what it takes, then parses its
// arguments; any problem comes back as one line of text for the user.

#include <cstdint>
#include <string>
#include <vector>

namespace cli {

class Options {
 public:
  void Flag(const char* name, bool* out, const char* help);
  void Unsigned(const char* name, uint32_t* out, uint32_t min, uint32_t max, const char* help);
  // placeholder: how the help names the value ("FILE", "LOW,HIGH").
  void Text(const char* name, std::string* out, const char* placeholder, const char* help);

  // Parses args (the command's own, after its name); on failure returns false and sets error.
  bool Parse(const std::vector<std::string>& args, std::string& error) const;
  // One line per option, for --help: the name, its value's placeholder and the help.
  std::string Describe() const;

 private:
  enum class Kind { Flag, Unsigned, Text };
  struct Option {
    std::string name;
    Kind kind;
    void* out;
    uint32_t min;
    uint32_t max;
    std::string placeholder;
    std::string help;
  };
  const Option* Find(const std::string& name) const;

  std::vector<Option> options_;
};

// Reads a whole decimal number within [min, max]; false for anything else.
bool ParseUnsigned(const std::string& text, uint32_t min, uint32_t max, uint32_t& out);
// Reads exactly count comma-separated numbers within [min, max] into out.
bool ParseUnsignedList(const std::string& text, size_t count, uint32_t min, uint32_t max,
                       uint32_t* out);
// The picture format that the --out file's name chooses: the index in extensions (".bmp", lower
// case) of the one it ends in, whatever its case. False with error when out is empty or ends in
// none of them.
bool ChooseByExtension(const std::string& out, const std::vector<const char*>& extensions,
                       size_t& chosen, std::string& error);

}  // namespace cli
