// INI files on the host, with the semantics of the Windows profile functions: "[section]" lines
// open a section, "name=value" lines inside it hold entries, section and entry names are trimmed
// and compared without regard to ASCII case, values are trimmed and lose one pair of enclosing
// quotes, the first matching section and entry win. Files are UTF-8; a leading byte-order mark is
// no part of the first line. Every other line, and the mark, are kept as they stand when a value
// is written, and a write that changes nothing leaves the file alone.

#include <string>
#include <vector>

#include "platform/settings_backend.h"
#include "posix_files.h"

namespace platform {
namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; }

std::string Trim(const std::string& text) {
  size_t begin = 0;
  size_t end = text.size();
  while (begin < end && IsBlank(text[begin])) ++begin;
  while (end > begin && IsBlank(text[end - 1])) --end;
  return text.substr(begin, end - begin);
}

std::vector<std::string> SplitLines(const std::string& content) {
  std::vector<std::string> lines;
  size_t start = 0;
  while (start < content.size()) {
    size_t end = content.find('\n', start);
    if (end == std::string::npos) end = content.size();
    lines.push_back(content.substr(start, end - start));
    start = end + 1;
  }
  return lines;
}

// The section a line opens, or false when it opens none.
bool SectionName(const std::string& line, std::string& name) {
  const std::string trimmed = Trim(line);
  const size_t close = trimmed.rfind(']');
  if (trimmed.empty() || trimmed[0] != '[' || close == std::string::npos) return false;
  name = Trim(trimmed.substr(1, close - 1));
  return true;
}

// Splits an entry line into its trimmed name and value.
void SplitEntry(const std::string& line, std::string& name, std::string& value) {
  const size_t equals = line.find('=');
  name = Trim(line.substr(0, equals));
  value = equals == std::string::npos ? std::string() : Trim(line.substr(equals + 1));
}

struct SectionSpan {
  size_t header;  // index of the "[section]" line, lines.size() when absent
  size_t end;     // one past its last line
};

SectionSpan FindSection(const std::vector<std::string>& lines, const std::string& section) {
  std::string name;
  for (size_t i = 0; i < lines.size(); ++i) {
    if (!SectionName(lines[i], name) || !posix::EqualsIgnoringAsciiCase(name, section)) continue;
    size_t end = i + 1;
    while (end < lines.size() && !SectionName(lines[end], name)) ++end;
    return {i, end};
  }
  return {lines.size(), lines.size()};
}

// Index of the entry's line within span, or span.end.
size_t FindEntry(const std::vector<std::string>& lines, SectionSpan span,
                 const std::string& entry) {
  std::string name;
  std::string value;
  for (size_t i = span.header + 1; i < span.end; ++i) {
    SplitEntry(lines[i], name, value);
    if (posix::EqualsIgnoringAsciiCase(name, entry)) return i;
  }
  return span.end;
}

std::string Unquote(const std::string& value) {
  if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0]) {
    return value.substr(1, value.size() - 2);
  }
  return value;
}

int DigitValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'z') return c - 'a' + 10;
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 99;
}

// The system's integer reading of a profile text.
uint32_t ParseProfileInteger(const std::string& text) {
  size_t i = 0;
  while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  uint32_t base = 10;
  if (i + 1 < text.size() && text[i] == '0') {
    const char prefix = text[i + 1];
    base = prefix == 'x' ? 16 : prefix == 'o' ? 8 : prefix == 'b' ? 2 : 10;
    if (base != 10) i += 2;
  }
  uint32_t value = 0;
  for (; i < text.size(); ++i) {
    const int digit = DigitValue(text[i]);
    if (digit >= static_cast<int>(base)) break;
    value = value * base + static_cast<uint32_t>(digit);
  }
  return negative ? 0u - value : value;
}

constexpr char kUtf8ByteOrderMark[] = "\xEF\xBB\xBF";
constexpr size_t kUtf8ByteOrderMarkLength = sizeof kUtf8ByteOrderMark - 1;

struct IniText {
  std::string utf8Path;
  std::string stored;  // the file's bytes as read
  bool byteOrderMark = false;
  std::vector<std::string> lines;
};

bool ReadIniText(const wchar_t* path, IniText& text, bool missingIsEmpty) {
  if (path == nullptr || !posix::ToUtf8(path, text.utf8Path)) return false;
  const posix::ReadResult result = posix::ReadSmallFile(text.utf8Path, text.stored);
  if (result == posix::ReadResult::kFailed) return false;
  if (result == posix::ReadResult::kMissing && !missingIsEmpty) return false;
  text.byteOrderMark = text.stored.compare(0, kUtf8ByteOrderMarkLength, kUtf8ByteOrderMark) == 0;
  text.lines =
      SplitLines(text.byteOrderMark ? text.stored.substr(kUtf8ByteOrderMarkLength) : text.stored);
  return true;
}

}  // namespace

uint32_t ReadIniInt(const wchar_t* path, const wchar_t* section, const wchar_t* name,
                    uint32_t defaultValue) {
  std::string utf8Section;
  std::string utf8Name;
  IniText text;
  if (section == nullptr || name == nullptr || !posix::ToUtf8(section, utf8Section) ||
      !posix::ToUtf8(name, utf8Name) || !ReadIniText(path, text, false)) {
    return defaultValue;
  }
  const std::vector<std::string>& lines = text.lines;
  const SectionSpan span = FindSection(lines, utf8Section);
  const size_t line = span.header == lines.size() ? lines.size() : FindEntry(lines, span, utf8Name);
  if (line >= span.end) return defaultValue;
  std::string entry;
  std::string value;
  SplitEntry(lines[line], entry, value);
  value = Unquote(value);
  return value.empty() ? defaultValue : ParseProfileInteger(value);
}

bool WriteIniString(const wchar_t* path, const wchar_t* section, const wchar_t* name,
                    const wchar_t* value) {
  std::string utf8Section;
  std::string utf8Name;
  std::string utf8Value;
  IniText text;
  // A file that exists but cannot be read is left alone rather than replaced by one entry.
  if (section == nullptr || name == nullptr || value == nullptr ||
      !posix::ToUtf8(section, utf8Section) || !posix::ToUtf8(name, utf8Name) ||
      !posix::ToUtf8(value, utf8Value) || !ReadIniText(path, text, true)) {
    return false;
  }
  std::vector<std::string>& lines = text.lines;
  const SectionSpan span = FindSection(lines, utf8Section);
  if (span.header == lines.size()) {
    if (!lines.empty() && !Trim(lines.back()).empty()) lines.emplace_back();
    lines.push_back('[' + utf8Section + ']');
    lines.push_back(utf8Name + '=' + utf8Value);
  } else {
    const size_t line = FindEntry(lines, span, utf8Name);
    if (line < span.end) {
      std::string entry;
      std::string old;
      SplitEntry(lines[line], entry, old);
      lines[line] = entry + '=' + utf8Value;
    } else {
      // After the section's last non-blank line, so the blank line before the next section stays.
      size_t insertAt = span.end;
      while (insertAt > span.header + 1 && Trim(lines[insertAt - 1]).empty()) --insertAt;
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAt),
                   utf8Name + '=' + utf8Value);
    }
  }
  std::string content = text.byteOrderMark ? kUtf8ByteOrderMark : "";
  for (const std::string& line : lines) content += line + '\n';
  if (content == text.stored) return true;
  return posix::ReplaceSmallFile(text.utf8Path, content);
}

}  // namespace platform
