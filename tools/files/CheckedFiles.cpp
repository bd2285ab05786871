#include "tools/files/CheckedFiles.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ToolFiles {

namespace {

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

// The mode a file created now gets: the usual 0666 less the umask, which can only be read by
// setting it.
mode_t NewFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The file itself where `path` is a link to one, so that the link stays and its file changes.
std::string Resolved(const std::string& path) {
    char resolved[PATH_MAX];
    return ::realpath(path.c_str(), resolved) ? std::string(resolved) : path;
}

Result<void, FileError> ReplaceRegularFile(const std::string& path, std::string_view contents,
                                           mode_t mode) {
    // mkostemp creates with O_CREAT | O_EXCL: a name taken, by a link or anything else, is never
    // opened but passed over for another.
    const std::size_t slash = path.find_last_of('/');
    const std::size_t nameAt = slash == std::string::npos ? 0 : slash + 1;
    std::string temporary = path.substr(0, nameAt) + "." + path.substr(nameAt) + ".XXXXXX";
    Descriptor file(::mkostemp(temporary.data(), O_CLOEXEC));
    if (file.Get() < 0) return Reason();
    Result<void, FileError> written;
    if (::fchmod(file.Get(), mode) != 0)
        written = Reason();
    else
        written = WriteAndClose(file, contents, true);
    if (written && ::rename(temporary.c_str(), path.c_str()) != 0) written = Reason();
    if (!written) ::unlink(temporary.c_str());
    return written;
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
        if (bytes.size() + static_cast<std::size_t>(count) > MaxFileSize)
            return FileError{"larger than " + std::to_string(MaxFileSize >> 20) + " MiB"};
        bytes.append(buffer, static_cast<std::size_t>(count));
    }
    if (!file.Close()) return Reason();
    return bytes;
}

bool SameFile(const std::string& a, const std::string& b) {
    struct stat first {
    }, second{};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 &&
           first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

Result<void, FileError> WriteWholeFile(const std::string& path, std::string_view contents) {
    const std::string target = Resolved(path);
    struct stat status {};
    if (::stat(target.c_str(), &status) != 0)
        return ReplaceRegularFile(target, contents, NewFileMode());
    if (S_ISREG(status.st_mode))
        return ReplaceRegularFile(target, contents, status.st_mode & 07777);
    if (S_ISDIR(status.st_mode)) return FileError{"is a directory"};
    Descriptor file(::open(target.c_str(), O_WRONLY | O_CLOEXEC));
    if (file.Get() < 0) return Reason();
    return WriteAndClose(file, contents, false);
}

} // namespace ToolFiles
