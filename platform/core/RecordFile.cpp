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

// What a file that is neither a regular file nor a directory is, in the user's words.
const char* kindOf(mode_t mode)
{
    if (S_ISFIFO(mode))
        return "a named pipe";
    if (S_ISSOCK(mode))
        return "a socket";
    return "a device";
}

// Opening a named pipe could wait for a writer and opening a device could act on it, so
// such a file is refused before it is opened. A directory is left to the open, which fails
// on it.
void refuseSpecialFile(const std::string& name, mode_t mode)
{
    if (S_ISREG(mode) || S_ISDIR(mode) || S_ISLNK(mode))
        return;
    throw EInOutError(EInOutError::AccessDenied,
                      "\"" + name + "\" is " + kindOf(mode) + ", not a regular file");
}

// Opens without waiting and without taking a terminal, should a special file take the
// checked file's place in between; the descriptor is checked again once open.
constexpr int openFlags = O_RDWR | O_CLOEXEC | O_NONBLOCK | O_NOCTTY;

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

void RecordFile::flushDirectory(const std::string& directory)
{
    shortTransferInjected(FileStep::Flush);
    const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        fail(errno);
    const int result = ::fsync(fd);
    const int error = errno;
    ::close(fd);
    if (result != 0)
        fail(error);
}

std::optional<FilePermissions> RecordFile::permissionsOf(const std::string& name)
{
    struct stat st {};
    if (::stat(name.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return FilePermissions{unsigned(st.st_mode & 07777), unsigned(st.st_uid), unsigned(st.st_gid)};
}

void RecordFile::open(int flags)
{
    if (fd_ >= 0)
        close();
    lock_.emplace();
    struct stat st {};
    // An exclusive creation opens nothing that exists.
    if (!(flags & O_EXCL) && ::stat(name_.c_str(), &st) == 0) {
        try {
            refuseSpecialFile(name_, st.st_mode);
        } catch (...) {
            lock_.reset();
            throw;
        }
    }
    const int fd = ::open(name_.c_str(), flags | openFlags, 0666);
    if (fd < 0) {
        const int error = errno;
        lock_.reset();
        fail(error);
    }
    const int statResult = ::fstat(fd, &st);
    const int statError = errno;
    if (statResult != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        lock_.reset();
        if (statResult != 0)
            fail(statError);
        refuseSpecialFile(name_, st.st_mode);
        fail(EISDIR);
    }
    fd_ = fd;
    offset_ = 0;
}

void RecordFile::reset()
{
    shortTransferInjected(FileStep::Open);
    open(0);
}

void RecordFile::create()
{
    shortTransferInjected(FileStep::Create);
    open(O_CREAT);
}

void RecordFile::rewrite()
{
    // The removal and the creation under one hold of the lock, so that no other copy of the
    // program comes between them.
    SharingLock lock;
    struct stat st {};
    if (::lstat(name_.c_str(), &st) == 0) {
        if (S_ISDIR(st.st_mode))
            fail(EISDIR);
        refuseSpecialFile(name_, st.st_mode);
        // A file left here may be another name of a file that is not ours (a hard link) and
        // a symbolic link may lead anywhere: neither is opened, the name is made anew.
        erase(name_);
    } else if (errno != ENOENT) {
        fail(errno);
    }
    if (!createExclusive())
        fail(EEXIST);
}

bool RecordFile::createExclusive()
{
    shortTransferInjected(FileStep::Create);
    try {
        open(O_CREAT | O_EXCL | O_NOFOLLOW);
    } catch (const EInOutError& e) {
        if (e.code() == EEXIST)
            return false;
        throw;
    }
    return true;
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

void RecordFile::seek(std::int64_t record)
{
    shortTransferInjected(FileStep::Seek);
    if (record < 0)
        fail(EINVAL);
    offset_ = std::int64_t(record) * recordSize_;
}

std::int64_t RecordFile::size()
{
    shortTransferInjected(FileStep::Size);
    struct stat st {};
    if (::fstat(fd_, &st) != 0)
        fail(errno);
    return std::int64_t(st.st_size) / recordSize_;
}

std::int64_t RecordFile::position()
{
    shortTransferInjected(FileStep::Position);
    return offset_ / recordSize_;
}

void RecordFile::truncate(std::int64_t records)
{
    shortTransferInjected(FileStep::Truncate);
    if (::ftruncate(fd_, off_t(records * recordSize_)) != 0)
        fail(errno);
}

void RecordFile::setPermissions(const FilePermissions& permissions)
{
    shortTransferInjected(FileStep::Permissions);
    // Only root may give a file away; an ordinary user may still set a group of their own.
    // Where neither is allowed the file stays the user's, with the permission bits below.
    if (::fchown(fd_, permissions.owner, permissions.group) != 0) {
        if (errno != EPERM)
            fail(errno);
        if (::fchown(fd_, uid_t(-1), permissions.group) != 0 && errno != EPERM)
            fail(errno);
    }
    // After the owner: a change of owner clears the set-user-ID and set-group-ID bits.
    if (::fchmod(fd_, mode_t(permissions.mode)) != 0)
        fail(errno);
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
