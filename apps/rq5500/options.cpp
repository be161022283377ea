/*
 * Matches arguments with declared options and stores the values through the pointers given at
 * declaration. Flag, Unsigned and Text append to one list, which Parse searches and Describe
 * prints in the same order. A variable keeps its default unless its option appears, and it has to
 * outlive Parse. The free functions below check the text of single values, lists and file names.
 */
#include "options.h"

#include <cctype>
#include <cstdlib>

namespace cli {

void Options::Flag(const char* name, bool* out, const char* help) {
  // The kind records what out points to; Parse relies on it to cast the pointer back to the right
  // type.
  options_.push_back({name, Kind::Flag, out, 0, 0, "", help});
}

void Options::Unsigned(const char* name, uint32_t* out, uint32_t min, uint32_t max,
                       const char* help) {
  options_.push_back({name, Kind::Unsigned, out, min, max, "N", help});
}

void Options::Text(const char* name, std::string* out, const char* placeholder, const char* help) {
  options_.push_back({name, Kind::Text, out, 0, 0, placeholder, help});
}

const Options::Option* Options::Find(const std::string& name) const {
  for (const Option& option : options_) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

// Stops at the first bad argument, with the values before it already stored. When an option is
// repeated, the last value wins.
bool Options::Parse(const std::vector<std::string>& args, std::string& error) const {
  for (size_t i = 0; i < args.size(); ++i) {
    std::string name = args[i];
    std::string value;
    bool hasValue = false;
    const size_t equals = name.find('=');
    // Only the first equals sign splits, so "--out=a=b.bmp" gives the value "a=b.bmp". hasValue
    // keeps "--out=", an empty value, apart from "--out" with none.
    if (name.rfind("--", 0) == 0 && equals != std::string::npos) {
      value = name.substr(equals + 1);
      name.resize(equals);
      hasValue = true;
    }
    const Option* option = Find(name);
    if (option == nullptr) {
      error = (name.rfind("-", 0) == 0 ? "unknown option " : "unexpected argument ") + name;
      return false;
    }
    if (option->kind == Kind::Flag) {
      if (hasValue) {
        error = "option " + name + " takes no value";
        return false;
      }
      *static_cast<bool*>(option->out) = true;
      continue;
    }
    if (!hasValue) {
      if (i + 1 >= args.size()) {
        error = "option " + name + " needs a value";
        return false;
      }
      // The next argument is taken whatever it looks like: "--out --help" makes "--help" the file
      // name.
      value = args[++i];
    }
    if (option->kind == Kind::Text) {
      *static_cast<std::string*>(option->out) = value;
    } else if (!ParseUnsigned(value, option->min, option->max,
                              *static_cast<uint32_t*>(option->out))) {
      error = "option " + name + " needs a whole number from " + std::to_string(option->min) +
              " to " + std::to_string(option->max) + ", not '" + value + "'";
      return false;
    }
  }
  return true;
}

std::string Options::Describe() const {
  std::string text;
  for (const Option& option : options_) {
    std::string left = "  " + option.name;
    if (!option.placeholder.empty()) left += " " + option.placeholder;
    // Pads short entries so that the help texts line up; a longer one pushes its text to the
    // right.
    if (left.size() < 24) left.resize(24, ' ');
    text += left + " " + option.help + "\n";
  }
  return text;
}

bool ParseUnsigned(const std::string& text, uint32_t min, uint32_t max, uint32_t& out) {
  // Ten digits are enough for 4294967295, and even 9999999999 fits the 64-bit sum, so the loop
  // cannot overflow.
  if (text.empty() || text.size() > 10) return false;
  uint64_t value = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    value = value * 10 + static_cast<uint64_t>(c - '0');
  }
  if (value < min || value > max) return false;
  // Written only on success, so a rejected text leaves the old value in place.
  out = static_cast<uint32_t>(value);
  return true;
}

bool ParseUnsignedList(const std::string& text, size_t count, uint32_t min, uint32_t max,
                       uint32_t* out) {
  size_t start = 0;
  for (size_t i = 0; i < count; ++i) {
    const size_t comma = text.find(',', start);
    const bool last = i + 1 == count;
    // The comma has to be absent at the last number and present at the others. With a count of 2,
    // "5" fails at the first number and "1,2,3" at the second.
    if (last != (comma == std::string::npos)) return false;
    // At the last number comma is npos, and substr cuts the huge length down to the rest of the
    // text. Numbers ahead of a bad one are already in out.
    if (!ParseUnsigned(text.substr(start, comma - start), min, max, out[i])) return false;
    start = comma + 1;
  }
  return true;
}

namespace {

bool EndsWithIgnoringCase(const std::string& text, const std::string& suffix) {
  if (text.size() < suffix.size()) return false;
  for (size_t i = 0; i < suffix.size(); ++i) {
    const char c = text[text.size() - suffix.size() + i];
    // Only the text is lowered, so suffixes have to be given in lower case. tolower needs the cast
    // because a negative char is outside its domain.
    if (std::tolower(static_cast<unsigned char>(c)) != suffix[i]) return false;
  }
  return true;
}

}  // namespace

bool ChooseByExtension(const std::string& out, const std::vector<const char*>& extensions,
                       size_t& chosen, std::string& error) {
  std::string named;
  for (size_t i = 0; i < extensions.size(); ++i) {
    if (!out.empty() && EndsWithIgnoringCase(out, extensions[i])) {
      chosen = i;
      return true;
    }
    // Collects the names for the error text, here ".bmp or .png". It is complete only when no
    // extension matched, the one case that uses it.
    named += (i == 0                       ? ""
              : i + 1 == extensions.size() ? " or "
                                           : ", ") +
             std::string(extensions[i]);
  }
  error = out.empty() ? "option --out FILE is required (a " + named + " file)"
                      : "option --out needs a file name ending in " + named + ", not '" + out + "'";
  return false;
}

}  // namespace cli
