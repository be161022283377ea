#pragma once
// The names of the temporary files that take a file's place once complete: ".<file name>.rqtmp-",
// the writing process's id in decimal, "-" and six random characters of [0-9a-z], in the file's
// own folder (a rename never crosses file systems). The marker lets a later save tell a temporary
// that a killed process left behind from a file of the user's, and the id whether its writer is
// gone. Names without the id (six random characters alone) were made before the id was added.

#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// Names are random, so a clash means another writer; after this many the folder is hopeless.
constexpr int kTemporaryNameAttempts = 100;

// The folder part of path with its trailing separator, or "" for a bare name.
std::string FolderPrefix(const std::string& path);
// A fresh candidate name, folder included, for a temporary of target written by this process.
std::string NewTemporaryName(const std::string& target);
// The start that every temporary of target has ("." and the file name and the marker).
std::string TemporaryNamePrefix(const std::string& target);
// Whether name (without a folder) is one of target's temporaries, with or without a writer's id.
bool IsTemporaryNameOf(const std::string& name, const std::string& target);
// The id of the process that made name, one of target's temporaries; nothing for a name that is
// not one or holds no id.
std::optional<uint32_t> TemporaryWriter(const std::string& name, const std::string& target);

}  // namespace platform
