/*
 * Builds temporary names for a target file and recognises them again. Both directions share Prefix
 * and kSuffixLength, so a name made by NewTemporaryName passes IsTemporaryNameOf once its folder
 * is removed. IsSuffixCharacter repeats kSuffixAlphabet as ranges, so the two must change
 * together.
 */
#include "platform/temporary_name.h"

#include <cstdint>
#include <random>

namespace platform {
namespace {

constexpr char kTemporaryMarker[] = ".rqtmp-";
constexpr size_t kSuffixLength = 6;
constexpr char kSuffixAlphabet[] = "0123456789abcdefghijklmnopqrstuvwxyz";
// sizeof counts the terminator: 37 - 1 = 36 characters, picked by index 0 to 35.
constexpr uint32_t kSuffixBase = sizeof kSuffixAlphabet - 1;
#ifdef _WIN32
constexpr char kSeparators[] = "\\/";
#else
constexpr char kSeparators[] = "/";
#endif

std::string FileName(const std::string& path) {
  const size_t separator = path.find_last_of(kSeparators);
  return separator == std::string::npos ? path : path.substr(separator + 1);
}

std::string Prefix(const std::string& target) { return '.' + FileName(target) + kTemporaryMarker; }

bool IsSuffixCharacter(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); }

}  // namespace

std::string FolderPrefix(const std::string& path) {
  const size_t separator = path.find_last_of(kSeparators);
  return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

std::string NewTemporaryName(const std::string& target) {
  // Unpredictable, though exclusive creation rather than the name is what keeps it safe.
  std::random_device source;
  std::uniform_int_distribution<uint32_t> pick(0, kSuffixBase - 1);
  // For "/a/b.txt" this is "/a/" + ".b.txt.rqtmp-", to which the loop adds the six random
  // characters.
  std::string name = FolderPrefix(target) + Prefix(target);
  for (size_t i = 0; i < kSuffixLength; ++i) name += kSuffixAlphabet[pick(source)];
  return name;
}

bool IsTemporaryNameOf(const std::string& name, const std::string& target) {
  const std::string prefix = Prefix(target);
  // The exact length matters as much as the prefix: for "b.txt" the prefix has 13 characters, so
  // only names of 19 can pass, and the loop below then checks the last six.
  if (name.size() != prefix.size() + kSuffixLength || name.compare(0, prefix.size(), prefix) != 0) {
    return false;
  }
  for (size_t i = prefix.size(); i < name.size(); ++i) {
    if (!IsSuffixCharacter(name[i])) return false;
  }
  return true;
}

}  // namespace platform
