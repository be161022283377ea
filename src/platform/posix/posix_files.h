#pragma once
// File and text helpers shared by the host's settings backend (UTF-8 paths and contents).

#include <string>

namespace platform {
namespace posix {

// Store files are a few kilobytes; anything larger than this is treated as unreadable.
constexpr size_t kMaxStoreFileBytes = 1 << 20;

enum class ReadResult { kOk, kMissing, kFailed };

// Reads a whole regular file of at most kMaxStoreFileBytes. Anything else at path (a folder, a
// named pipe, a device) is kFailed, found without waiting.
ReadResult ReadSmallFile(const std::string& path, std::string& content);
// Replaces the file at path by content as ReplaceFileAtomically does. Content larger than
// ReadSmallFile reads is refused (false, the file as it was): once written, no later read of the
// file would succeed, nor any write, which reads the file first.
bool ReplaceSmallFile(const std::string& path, const std::string& content);
// Creates path and any missing parents (private to the user).
bool MakeFolderTree(const std::string& path);
// The user's config folder: $XDG_CONFIG_HOME when absolute, else ~/.config; created when missing.
bool ConfigFolder(std::string& path);

// Wide text (UTF-32 on the host) to UTF-8 and back; false for text that is not valid Unicode.
bool ToUtf8(const wchar_t* text, std::string& out);
bool FromUtf8(const std::string& text, std::wstring& out);

bool EqualsIgnoringAsciiCase(const std::string& a, const std::string& b);

}  // namespace posix
}  // namespace platform
