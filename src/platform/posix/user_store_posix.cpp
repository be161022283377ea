// The host's typed value store. Key "A\B" of the user's root is the folder
// <config>/rq5500/registry/a/b; its values live in the file "%values" there, one per line:
// "<type> <name> <data>", type "dword" (decimal data) or "sz" (text), name and data in UTF-8 with
// spaces, controls and '%' written as %XX. Key components are stored lower-cased and
// percent-encoded except for [a-z0-9_-], so no component can be ".", "..", or the values file's
// name. Lines this code cannot parse are skipped by reads and kept by writes.

#include <filesystem>
#include <new>
#include <string>
#include <system_error>

#include "platform/settings_backend.h"
#include "posix_files.h"

namespace platform {
namespace {

constexpr char kStoreFolder[] = "/rq5500/registry";
constexpr char kValuesFile[] = "/%values";
constexpr char kDwordType[] = "dword";
constexpr char kStringType[] = "sz";

struct HostKey {
  std::string valuesPath;
  bool writable;
};

HostKey* AsHostKey(UserKey key) { return static_cast<HostKey*>(key); }

char HexDigit(unsigned value) {
  return static_cast<char>(value < 10 ? '0' + value : 'A' + value - 10);
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

void AppendEscaped(unsigned char byte, std::string& out) {
  out += '%';
  out += HexDigit(byte >> 4);
  out += HexDigit(byte & 0xF);
}

std::string EncodeField(const std::string& text) {
  std::string out;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte <= 0x20 || byte == 0x7F || c == '%') {
      AppendEscaped(byte, out);
    } else {
      out += c;
    }
  }
  return out;
}

bool DecodeField(const std::string& text, std::string& out) {
  out.clear();
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '%') {
      out += text[i];
      continue;
    }
    if (i + 2 >= text.size()) return false;
    const int high = HexValue(text[i + 1]);
    const int low = HexValue(text[i + 2]);
    if (high < 0 || low < 0) return false;
    out += static_cast<char>(high * 16 + low);
    i += 2;
  }
  return true;
}

std::string EncodeKeyComponent(const std::string& component) {
  std::string out;
  for (const char c : component) {
    const char lower = c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    if ((lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9') || lower == '_' ||
        lower == '-') {
      out += lower;
    } else {
      AppendEscaped(static_cast<unsigned char>(c), out);
    }
  }
  return out;
}

// The key's folder; false for a path with an empty component or text that is not Unicode.
bool KeyFolder(const wchar_t* keyPath, std::string& folder) {
  std::string path;
  if (keyPath == nullptr || !posix::ToUtf8(keyPath, path) || !posix::ConfigFolder(folder)) {
    return false;
  }
  folder += kStoreFolder;
  size_t start = 0;
  while (true) {
    const size_t end = path.find('\\', start);
    const std::string component = path.substr(start, end - start);
    if (component.empty()) return false;
    folder += '/';
    folder += EncodeKeyComponent(component);
    if (end == std::string::npos) return true;
    start = end + 1;
  }
}

struct StoredValue {
  std::string type;
  std::string name;
  std::string data;
};

// Splits "<type> <name> <data>"; false for a line that does not have that form.
bool ParseLine(const std::string& line, StoredValue& out) {
  const size_t first = line.find(' ');
  if (first == std::string::npos) return false;
  const size_t second = line.find(' ', first + 1);
  if (second == std::string::npos) return false;
  out.type = line.substr(0, first);
  return DecodeField(line.substr(first + 1, second - first - 1), out.name) &&
         DecodeField(line.substr(second + 1), out.data);
}

bool ParseDword(const std::string& text, uint32_t& value) {
  if (text.empty() || text.size() > 10) return false;
  uint64_t result = 0;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
    result = result * 10 + static_cast<uint64_t>(c - '0');
  }
  if (result > UINT32_MAX) return false;
  value = static_cast<uint32_t>(result);
  return true;
}

// Bytes the text takes as a terminated UTF-16 string, as the Windows registry reports it.
uint32_t Utf16Size(const std::string& utf8) {
  uint32_t units = 1;
  for (const char c : utf8) {
    const auto byte = static_cast<unsigned char>(c);
    if ((byte & 0xC0) != 0x80) ++units;
    if (byte >= 0xF0) ++units;
  }
  return units * 2;
}

// Replaces (or adds) the line of name in the key's values file.
bool StoreLine(UserKey key, const wchar_t* name, const char* type, const std::string& data) {
  HostKey* hostKey = AsHostKey(key);
  std::string utf8Name;
  if (hostKey == nullptr || !hostKey->writable || name == nullptr ||
      !posix::ToUtf8(name, utf8Name)) {
    return false;
  }
  std::string content;
  // A file that exists but cannot be read is left alone rather than replaced by one value.
  if (posix::ReadSmallFile(hostKey->valuesPath, content) == posix::ReadResult::kFailed) {
    return false;
  }
  const std::string newLine = std::string(type) + ' ' + EncodeField(utf8Name) + ' ' + data;
  std::string updated;
  bool placed = false;
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    const std::string line = content.substr(start, end - start);
    start = end + 1;
    StoredValue stored;
    if (ParseLine(line, stored) && posix::EqualsIgnoringAsciiCase(stored.name, utf8Name)) {
      if (placed) continue;
      updated += newLine;
      placed = true;
    } else {
      updated += line;
    }
    updated += '\n';
  }
  if (!placed) updated += newLine + '\n';
  // A save that changes nothing costs no flush and no rename.
  if (updated == content) return true;
  return posix::ReplaceSmallFile(hostKey->valuesPath, updated);
}

}  // namespace

UserKey OpenUserKey(const wchar_t* keyPath, KeyAccess access) {
  std::string folder;
  if (!KeyFolder(keyPath, folder) || !posix::MakeFolderTree(folder)) return nullptr;
  return new (std::nothrow) HostKey{folder + kValuesFile, access == KeyAccess::kFull};
}

void CloseUserKey(UserKey key) { delete AsHostKey(key); }

bool DeleteUserKeyTree(const wchar_t* keyPath) {
  std::string folder;
  if (!KeyFolder(keyPath, folder)) return false;
  std::error_code error;
  return std::filesystem::remove_all(folder, error) > 0 && !error;
}

bool QueryUserValue(UserKey key, const wchar_t* name, ValueInfo& out) {
  const HostKey* hostKey = AsHostKey(key);
  std::string utf8Name;
  std::string content;
  if (hostKey == nullptr || name == nullptr || !posix::ToUtf8(name, utf8Name) ||
      posix::ReadSmallFile(hostKey->valuesPath, content) != posix::ReadResult::kOk) {
    return false;
  }
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    StoredValue stored;
    const bool parsed = ParseLine(content.substr(start, end - start), stored);
    start = end + 1;
    if (!parsed || !posix::EqualsIgnoringAsciiCase(stored.name, utf8Name)) continue;
    if (stored.type == kDwordType) {
      uint32_t value = 0;
      if (!ParseDword(stored.data, value)) return false;
      out = {ValueType::kDword, 4, value};
    } else if (stored.type == kStringType) {
      out = {ValueType::kString, Utf16Size(stored.data), 0};
    } else {
      out = {ValueType::kOther, static_cast<uint32_t>(stored.data.size()), 0};
    }
    return true;
  }
  return false;
}

bool SetUserDword(UserKey key, const wchar_t* name, uint32_t value) {
  return StoreLine(key, name, kDwordType, std::to_string(value));
}

bool SetUserString(UserKey key, const wchar_t* name, const wchar_t* value) {
  std::string utf8Value;
  if (value == nullptr || !posix::ToUtf8(value, utf8Value)) return false;
  return StoreLine(key, name, kStringType, EncodeField(utf8Value));
}

}  // namespace platform
