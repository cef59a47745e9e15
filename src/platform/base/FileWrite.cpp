#include "platform/base/FileWrite.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace Engine {
namespace {
bool Fail(std::string& error, const std::string& what, const std::string& temporary, int fd) {
    error = what + " (" + std::strerror(errno) + ")";
    if (fd >= 0) ::close(fd);
    if (!temporary.empty()) ::unlink(temporary.c_str());
    return false;
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            if (n == 0) errno = EIO;
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}
}  // namespace

bool CanWriteFileAt(const std::string& path) {
    namespace fs = std::filesystem;
    if (IsSpecialFile(path)) return ::access(path.c_str(), W_OK) == 0;
    std::error_code ec;
    if (fs::is_directory(path, ec)) return false;
    fs::path folder = fs::path(path).parent_path();
    if (folder.empty()) folder = ".";
    fs::create_directories(folder, ec);
    return fs::is_directory(folder, ec) && ::access(folder.c_str(), W_OK | X_OK) == 0;
}

std::string TemporaryNameFor(const std::string& path) { return path + ".tmp-" + std::to_string(::getpid()); }

bool IsSpecialFile(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode);
}

bool WriteFileAtomically(const std::string& path, std::string_view bytes, std::string& error) {
    if (IsSpecialFile(path)) {
        // A device or a pipe cannot be renamed over: it is written straight.
        const int fd = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) return Fail(error, "cannot open " + path, "", -1);
        if (!WriteAll(fd, bytes)) return Fail(error, "cannot write " + path, "", fd);
        if (::close(fd) != 0) return Fail(error, "cannot close " + path, "", -1);
        return true;
    }
    const std::string temporary = TemporaryNameFor(path);
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (fd < 0) return Fail(error, "cannot create " + temporary, temporary, -1);
    if (!WriteAll(fd, bytes)) return Fail(error, "cannot write " + temporary, temporary, fd);
    if (::fsync(fd) != 0) return Fail(error, "cannot flush " + temporary, temporary, fd);
    if (::close(fd) != 0) return Fail(error, "cannot close " + temporary, temporary, -1);
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        return Fail(error, "cannot rename " + temporary + " to " + path, temporary, -1);
    }
    return true;
}

}  // namespace Engine
