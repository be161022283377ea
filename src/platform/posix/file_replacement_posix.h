#pragma once
// Replacing a file as a whole through a temporary file beside it, for the host's settings files
// and the program's pictures: a symbolic link is written through to its target, a read-only file
// is left alone, the new file keeps the old one's permissions, and temporaries that a killed
// process left behind are recognised by their name and removed later.

#include <sys/types.h>

#include <string>

namespace platform {
namespace posix {

// The file a write of path lands in: path itself, or the end of the chain of symbolic links that
// path names (which need not exist yet).
std::string WriteTarget(const std::string& path);

enum class TargetKind { kMissing, kRegular, kReadOnly, kOther };

// What lies at target (without following a link at target itself, see WriteTarget). A regular
// file counts as read-only when nobody may write it (the read-only attribute of Windows) or this
// process may not.
TargetKind InspectTarget(const std::string& target);

// Creates a temporary file beside target, open for writing, with target's owner and permissions
// when target is a regular file and newFileMode (less the umask) otherwise. Returns the descriptor
// and the temporary's name, or -1.
int CreateReplacement(const std::string& target, mode_t newFileMode, std::string& temporary);

// Removes target's temporaries that no write in progress can still be using: a write holds its
// temporary for moments, so one untouched for far longer was left by a process that died.
void RemoveStaleTemporaries(const std::string& target);

// Writes content to a temporary file beside path's write target, flushes it and renames it over
// the target, so a crash leaves either the old or the new file; then removes stale temporaries.
// False, with nothing changed, when the target is read-only or not a regular file.
bool ReplaceFileAtomically(const std::string& path, const std::string& content);

}  // namespace posix
}  // namespace platform
