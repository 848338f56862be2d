#pragma once

#include <cstddef>
#include <string>

namespace oru::quor {

enum class FileRead {
    Read,    // content holds the whole file
    Missing, // nothing of that name (or a link to nothing)
    Refused, // there, but no regular file, unreadable or too large: error says why
};

// Reads the whole file at path (a link is followed) into content, but only a
// regular file of at most limit bytes. A FIFO, a device or a directory is never
// read and the open never waits, so a file of the wrong kind cannot hang the game
// or fill its memory. error is the reason, to follow the caller's own message.
FileRead ReadRegularFile(const std::string& path, std::size_t limit, std::string& content, std::string& error);

// Why a file of size bytes exceeds limit, naming the limit ("larger than 1 MiB, the most ...").
std::string TooLargeReason(std::size_t limit);

// The kind of a file system entry that is not a regular file, for messages:
// "a directory", "a FIFO", "a device", "a socket".
std::string EntryKindName(unsigned mode);

} // namespace oru::quor
