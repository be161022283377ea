#pragma once
// The operating-system side of PartialFile, used by partial_file.cpp; not for use elsewhere.

#include <cstdio>
#include <string>

namespace platform::detail {

// Opens what replaces path: a new temporary file beside the file that path writes to (target),
// open for writing; nullptr, with nothing created, when the file there is read-only or nothing
// can be created. A path that names no file but a device or pipe is opened directly and leaves
// temporary empty.
std::FILE* OpenReplacement(const std::string& path, std::string& target, std::string& temporary);
// Flushes the stream and then the system's buffers of the file to the disk.
bool FlushToDisk(std::FILE* file);
bool MoveOver(const std::string& temporary, const std::string& target);
void RemoveFile(const char* path);

// Makes the program's end requests call RemoveTemporaryOnEnd first, and undoes that.
void InstallEndHandlers();
void RestoreEndHandlers();
// For the end handlers: removes the temporary file that the open PartialFile holds, if any.
void RemoveTemporaryOnEnd();

}  // namespace platform::detail
