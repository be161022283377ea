#pragma once
// The operating-system side of PartialFile, used by partial_file.cpp; not for use elsewhere.

#include <cstdint>
#include <cstdio>
#include <string>

namespace platform::detail {

// Opens what replaces path: a new temporary file beside the file that path writes to (target),
// open for writing; nullptr, with nothing created, when the file there is read-only or nothing
// can be created. A path that names no file but a device or pipe is opened directly and leaves
// temporary empty.
std::FILE* OpenReplacement(const std::string& path, std::string& target, std::string& temporary);
// Removes target's temporaries whose writing process no longer runs.
void RemoveAbandonedTemporaries(const std::string& target);
// Cuts the flushed file at size bytes.
bool Truncate(std::FILE* file, uint64_t size);
// Flushes the stream and then the system's buffers of the file to the disk.
bool FlushToDisk(std::FILE* file);
bool MoveOver(const std::string& temporary, const std::string& target);
void RemoveFile(const char* path);
// The system's words for the error of the system call that just failed, and for that of the C
// library's stream call that just failed (the same on the host); empty when it gave none.
std::string SystemFailure();
std::string StreamFailure();

// Makes the program's end requests call EndRequested first, and undoes that.
void InstallEndHandlers();
void RestoreEndHandlers();
// For the end handlers: removes the temporary file that the open PartialFile holds, if any, ends
// an unfinished output line and writes the end notice.
void EndRequested();
// For EndRequested: writes the bytes to the standard output (1) or error (2), as a signal handler
// may.
void WriteStandardStream(int stream, const char* text, size_t length);

}  // namespace platform::detail
