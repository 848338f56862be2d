/*
 * Reads files whole under a size limit and turns each failure into a result code plus a text.
 * ReadRegularFile checks the entry by its path, opens it, checks the open descriptor again and
 * then reads in a loop, holding the limit against both the reported size and the bytes that
 * arrive. The content is empty on every result but Read, so a caller never sees part of a file.
 */
#include "tools/FileRead.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace oru::quor {

namespace {

std::string FormatSize(std::size_t bytes)
{
    constexpr std::size_t kibibyte = 1024;
    constexpr std::size_t mebibyte = kibibyte * 1024;
    // Only whole multiples get the larger unit, so the number is never rounded: 1048576 gives "1
    // MiB", 2048 gives "2 KiB", but 1536 stays "1536 bytes".
    if (bytes >= mebibyte && bytes % mebibyte == 0) {
        return std::to_string(bytes / mebibyte) + " MiB";
    }
    if (bytes >= kibibyte && bytes % kibibyte == 0) {
        return std::to_string(bytes / kibibyte) + " KiB";
    }
    return std::to_string(bytes) + " bytes";
}

} // namespace

std::string TooLargeReason(std::size_t limit)
{
    return "larger than " + FormatSize(limit) + ", the most this file may hold";
}

std::string EntryKindName(unsigned mode)
{
    switch (mode & S_IFMT) {
    case S_IFDIR:
        return "a directory";
    case S_IFIFO:
        return "a FIFO";
    case S_IFCHR:
    case S_IFBLK:
        return "a device";
    case S_IFSOCK:
        return "a socket";
    default:
        return "no regular file";
    }
}

FileRead ReadRegularFile(const std::string& path, std::size_t limit, std::string& content, std::string& error)
{
    content.clear();
    // The kind is checked before opening: opening a device can itself have effects.
    struct stat entry {};
    if (stat(path.c_str(), &entry) != 0) {
        // Saved at once, since the calls on the next line may change errno before it is compared.
        const int why = errno;
        error = std::strerror(why);
        return why == ENOENT ? FileRead::Missing : FileRead::Refused;
    }
    if (!S_ISREG(entry.st_mode)) {
        error = "it is " + EntryKindName(entry.st_mode) + ", not a regular file";
        return FileRead::Refused;
    }
    // Without blocking, in case the entry was swapped for a FIFO since.
    const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return FileRead::Refused;
    }
    // fstat looks at the file actually opened, which may differ from the one the path named a
    // moment ago.
    struct stat opened {};
    if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        error = "it is " + EntryKindName(opened.st_mode) + ", not a regular file";
        close(fd);
        return FileRead::Refused;
    }
    if (opened.st_size < 0 || static_cast<unsigned long long>(opened.st_size) > limit) {
        error = TooLargeReason(limit);
        close(fd);
        return FileRead::Refused;
    }
    // Read to the end rather than to the size stat gave: the file may be
    // growing, and the limit holds either way.
    content.resize(static_cast<std::size_t>(opened.st_size));
    std::size_t total = 0;
    while (true) {
        // A full buffer means more may follow. With a limit of 100 and a 100-byte file the buffer
        // grows to 101; the next read returns 0 and the file passes, while one byte more would
        // fill it and be refused here.
        if (total == content.size()) {
            if (content.size() > limit) {
                error = TooLargeReason(limit);
                close(fd);
                content.clear();
                return FileRead::Refused;
            }
            content.resize(std::min(limit + 1, content.size() + 64 * 1024));
        }
        const ssize_t got = read(fd, content.data() + total, content.size() - total);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            error = std::strerror(errno);
            close(fd);
            content.clear();
            return FileRead::Refused;
        }
        if (got == 0) {
            break;
        }
        total += static_cast<std::size_t>(got);
    }
    close(fd);
    // Cuts off the spare room that growing left behind the last byte read.
    content.resize(total);
    return FileRead::Read;
}

} // namespace oru::quor
