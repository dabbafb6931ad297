// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/RecordFile.h"

#include "platform/core/Errors.h"
#include "platform/core/FileFaults.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

[[noreturn]] void fail(int error)
{
    throw EInOutError::fromErrno(error);
}

// Raises the fault that the seam asks for at this step, if any. A short transfer is not
// raised here: the caller shortens its transfer instead.
bool shortTransferInjected(FileStep step)
{
    const auto fault = injectedFault(step);
    if (!fault)
        return false;
    if (fault->shortTransfer)
        return true;
    fail(fault->error);
}

} // namespace

RecordFile::RecordFile(std::string name, int recordSize)
    : name_(std::move(name))
    , recordSize_(recordSize)
{
}

RecordFile::~RecordFile()
{
    if (fd_ >= 0)
        ::close(fd_);
}

bool RecordFile::exists(const std::string& name)
{
    struct stat st {};
    return ::stat(name.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

void RecordFile::erase(const std::string& name)
{
    shortTransferInjected(FileStep::Erase);
    if (::unlink(name.c_str()) != 0)
        fail(errno);
}

void RecordFile::rename(const std::string& from, const std::string& to)
{
    shortTransferInjected(FileStep::Rename);
    if (::rename(from.c_str(), to.c_str()) != 0)
        fail(errno);
}

void RecordFile::flushDirectory()
{
    shortTransferInjected(FileStep::Flush);
    const int fd = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        fail(errno);
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (result != 0)
        fail(error);
}

void RecordFile::open(int flags)
{
    if (fd_ >= 0)
        close();
    lock_.emplace();
    const int fd = ::open(name_.c_str(), flags | O_RDWR | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int error = errno;
        lock_.reset();
        fail(error);
    }
    fd_ = fd;
    offset_ = 0;
}

void RecordFile::reset()
{
    shortTransferInjected(FileStep::Open);
    open(0);
}

void RecordFile::rewrite()
{
    shortTransferInjected(FileStep::Create);
    // A symbolic link in place of the file is refused rather than followed, so that emptying
    // a file of ours can never empty whatever the link points at.
    open(O_CREAT | O_TRUNC | O_NOFOLLOW);
}

void RecordFile::transfer(void* into, const void* from, std::int64_t bytes)
{
    const bool reading = into != nullptr;
    std::int64_t wanted = bytes;
    if (shortTransferInjected(reading ? FileStep::Read : FileStep::Write))
        wanted = bytes / 2;
    std::int64_t done = 0;
    while (done < wanted) {
        const ssize_t n =
            reading ? ::pread(fd_, static_cast<char*>(into) + done, wanted - done, offset_ + done)
                    : ::pwrite(fd_, static_cast<const char*>(from) + done, wanted - done,
                               offset_ + done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0) {
            if (reading || errno != ENOSPC)
                fail(errno);
            break;
        }
        if (n == 0)
            break;
        done += n;
    }
    offset_ += done;
    if (done < bytes)
        throw EInOutError(reading ? EInOutError::ReadBeyondEnd : EInOutError::DiskFull);
}

void RecordFile::read(void* record)
{
    transfer(record, nullptr, recordSize_);
}

void RecordFile::readMany(void* records, std::int32_t count)
{
    transfer(records, nullptr, std::int64_t(recordSize_) * count);
}

void RecordFile::write(const void* record)
{
    transfer(nullptr, record, recordSize_);
}

void RecordFile::writeMany(const void* records, std::int32_t count)
{
    transfer(nullptr, records, std::int64_t(recordSize_) * count);
}

void RecordFile::seek(std::int32_t record)
{
    shortTransferInjected(FileStep::Seek);
    if (record < 0)
        fail(EINVAL);
    offset_ = std::int64_t(record) * recordSize_;
}

std::int32_t RecordFile::size()
{
    shortTransferInjected(FileStep::Size);
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        fail(errno);
    return static_cast<std::int32_t>(st.st_size / recordSize_);
}

std::int32_t RecordFile::position()
{
    shortTransferInjected(FileStep::Position);
    return static_cast<std::int32_t>(offset_ / recordSize_);
}

void RecordFile::flush()
{
    shortTransferInjected(FileStep::Flush);
    if (::fsync(fd_) != 0)
        fail(errno);
}

void RecordFile::close()
{
    if (fd_ < 0)
        return;
    const int fd = fd_;
    fd_ = -1;
    const int result = ::close(fd);
    const int error = errno;
    lock_.reset();
    shortTransferInjected(FileStep::Close);
    if (result != 0)
        fail(error);
}

} // namespace platform
