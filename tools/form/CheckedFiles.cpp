/*
 * Reads and writes whole files through POSIX descriptors, turning each failed call into the
 * system's own message. Both entry points hold their descriptor in a local guard, so an early
 * return still closes it, while the successful path closes it explicitly to learn the result.
 * Writing goes through one helper that writes, optionally syncs and then closes, and only when all
 * of that succeeded is a temporary file renamed over its target.
 */
#include "tools/form/CheckedFiles.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FormTool {

namespace {

// Call it straight after the failing call, since a later library call may change errno.
FileError Reason() {
    return {std::strerror(errno)};
}

// Closes on every path; Close reports what the last close said.
class Descriptor {
public:
    explicit Descriptor(int fd) : FFd(fd) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (FFd >= 0) ::close(FFd);
    }
    int Get() const { return FFd; }
    bool Close() {
        const int fd = FFd;
        // Cleared before closing, so the destructor does not close the same number again, even
        // when this close reports an error.
        FFd = -1;
        return ::close(fd) == 0;
    }

private:
    int FFd;
};

Result<void, FileError> WriteAll(int fd, std::string_view contents) {
    while (!contents.empty()) {
        const ssize_t written = ::write(fd, contents.data(), contents.size());
        if (written < 0) {
            if (errno == EINTR) continue;
            return Reason();
        }
        // A write may take only part of the data; the loop goes on with what is left.
        contents.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

// A regular file is synced first: some file systems report a full disk only then.
Result<void, FileError> WriteAndClose(Descriptor& file, std::string_view contents, bool sync) {
    TRY(WriteAll(file.Get(), contents));
    if (sync && ::fsync(file.Get()) != 0) return Reason();
    if (!file.Close()) return Reason();
    return {};
}

} // namespace

Result<std::string, FileError> ReadWholeFile(const std::string& path) {
    Descriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (file.Get() < 0) return Reason();
    struct stat status {};
    if (::fstat(file.Get(), &status) != 0) return Reason();
    if (S_ISDIR(status.st_mode)) return FileError{"is a directory"};
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t count = ::read(file.Get(), buffer, sizeof buffer);
        if (count < 0) {
            if (errno == EINTR) continue;
            return Reason();
        }
        if (count == 0) break;
        // Checked before appending, so the string never outgrows the limit; a file of exactly
        // MaxFileSize bytes still passes.
        if (bytes.size() + static_cast<std::size_t>(count) > MaxFileSize)
            return FileError{"larger than " + std::to_string(MaxFileSize >> 20) + " MiB"};
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    if (!file.Close()) return Reason();
    return bytes;
}

Result<void, FileError> WriteWholeFile(const std::string& path, std::string_view contents) {
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode)) {
        if (S_ISDIR(status.st_mode)) return FileError{"is a directory"};
        Descriptor file(::open(path.c_str(), O_WRONLY | O_CLOEXEC));
        if (file.Get() < 0) return Reason();
        // No sync here, because fsync fails on pipes and terminals.
        return WriteAndClose(file, contents, false);
    }
    const std::string temporary = path + ".tmp";
    Descriptor file(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (file.Get() < 0) return Reason();
    auto written = WriteAndClose(file, contents, true);
    if (written && ::rename(temporary.c_str(), path.c_str()) != 0) written = Reason();
    // The reason is already stored in the result, so unlink cannot alter the message.
    if (!written) ::unlink(temporary.c_str());
    return written;
}

} // namespace FormTool
