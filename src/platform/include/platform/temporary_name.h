#pragma once
// The names of the temporary files that take a file's place once complete: ".<file name>.rqtmp-"
// and six random characters of [0-9a-z], in the file's own folder (a rename never crosses file
// systems). The marker lets a later save tell a temporary that a killed process left behind from
// a file of the user's.

#include <string>

namespace platform {

// Names are random, so a clash means another writer; after this many the folder is hopeless.
constexpr int kTemporaryNameAttempts = 100;

// The folder part of path with its trailing separator, or "" for a bare name.
std::string FolderPrefix(const std::string& path);
// A fresh candidate name, folder included, for a temporary of target.
std::string NewTemporaryName(const std::string& target);
// Whether name (without a folder) is one of target's temporaries.
bool IsTemporaryNameOf(const std::string& name, const std::string& target);

}  // namespace platform
