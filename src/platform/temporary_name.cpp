#include "platform/temporary_name.h"

#include <random>

#include "platform/process.h"

namespace platform {
namespace {

constexpr char kTemporaryMarker[] = ".rqtmp-";
constexpr char kWriterEnd = '-';
constexpr size_t kSuffixLength = 6;
constexpr size_t kMostWriterDigits = 10;  // a 32-bit process id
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

bool IsSuffixCharacter(char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// What follows target's prefix in name when name is one of its temporaries: the writer's digits
// (empty for a name without them) and the random suffix.
struct TemporaryParts {
  std::string writer;
  bool valid = false;
};

TemporaryParts Split(const std::string& name, const std::string& target) {
  const std::string prefix = TemporaryNamePrefix(target);
  TemporaryParts parts;
  if (name.size() < prefix.size() + kSuffixLength || name.compare(0, prefix.size(), prefix) != 0) {
    return parts;
  }
  const size_t suffix = name.size() - kSuffixLength;
  for (size_t i = suffix; i < name.size(); ++i) {
    if (!IsSuffixCharacter(name[i])) return parts;
  }
  if (suffix > prefix.size()) {
    // "<digits>-" before the suffix.
    const size_t digits = suffix - 1 - prefix.size();
    if (name[suffix - 1] != kWriterEnd || digits == 0 || digits > kMostWriterDigits) return parts;
    parts.writer = name.substr(prefix.size(), digits);
    for (const char c : parts.writer) {
      if (!IsDigit(c)) return parts;
    }
  }
  parts.valid = true;
  return parts;
}

}  // namespace

std::string FolderPrefix(const std::string& path) {
  const size_t separator = path.find_last_of(kSeparators);
  return separator == std::string::npos ? std::string() : path.substr(0, separator + 1);
}

std::string TemporaryNamePrefix(const std::string& target) {
  return '.' + FileName(target) + kTemporaryMarker;
}

std::string NewTemporaryName(const std::string& target) {
  // Unpredictable, though exclusive creation rather than the name is what keeps it safe.
  std::random_device source;
  std::uniform_int_distribution<uint32_t> pick(0, kSuffixBase - 1);
  std::string name = FolderPrefix(target) + TemporaryNamePrefix(target) +
                     std::to_string(CurrentProcessId()) + kWriterEnd;
  for (size_t i = 0; i < kSuffixLength; ++i) name += kSuffixAlphabet[pick(source)];
  return name;
}

bool IsTemporaryNameOf(const std::string& name, const std::string& target) {
  return Split(name, target).valid;
}

std::optional<uint32_t> TemporaryWriter(const std::string& name, const std::string& target) {
  const TemporaryParts parts = Split(name, target);
  if (!parts.valid || parts.writer.empty()) return std::nullopt;
  const uint64_t id = std::stoull(parts.writer);
  if (id > UINT32_MAX) return std::nullopt;
  return static_cast<uint32_t>(id);
}

}  // namespace platform
