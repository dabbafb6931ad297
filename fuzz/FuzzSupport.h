// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <unistd.h>

// Shared by the fuzz targets: a private working directory, since the data files always lie
// in the working directory, and a way to stop with a message when a promise is broken.
namespace fuzzsupport {

// Under $POSTWAIN_FUZZ_DIR when it is set (the CI step puts it in memory: the operations
// flush to the disk, which would otherwise bound the executions per second), else /tmp.
inline void enterScratchDirectory()
{
    const char* parent = std::getenv("POSTWAIN_FUZZ_DIR");
    std::string pattern = std::string(parent && *parent ? parent : "/tmp") + "/postwain-XXXXXX";
    if (!::mkdtemp(pattern.data()) || ::chdir(pattern.c_str()) != 0) {
        std::perror("postwain fuzz: working directory");
        std::abort();
    }
}

[[noreturn]] inline void broken(const char* promise)
{
    std::fprintf(stderr, "postwain fuzz: broken promise: %s\n", promise);
    std::abort();
}

inline void require(bool holds, const char* promise)
{
    if (!holds)
        broken(promise);
}

// Replaces `name` with exactly these bytes, outside the record-file layer.
inline void writeFile(const char* name, const std::uint8_t* data, std::size_t size)
{
    ::unlink(name);
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    require(fd >= 0, "the fuzz input can be stored");
    std::size_t done = 0;
    while (done < size) {
        const ssize_t n = ::write(fd, data + done, size - done);
        require(n > 0, "the fuzz input can be stored");
        done += std::size_t(n);
    }
    ::close(fd);
}

inline std::string readFile(const char* name)
{
    std::string bytes;
    const int fd = ::open(name, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return bytes;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
        bytes.append(buffer, std::size_t(n));
    ::close(fd);
    return bytes;
}

} // namespace fuzzsupport
