// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/core/FileReplacement.h"

#include "platform/core/Errors.h"

#include <cerrno>
#include <climits>
#include <filesystem>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// As many links in a row as the system itself follows before it gives up.
constexpr int maxLinks = 40;
// Names tried for the new version of a linked file before the creation is given up.
constexpr int uniqueNameAttempts = 100;

[[noreturn]] void fail(int error)
{
    throw EInOutError::fromErrno(error);
}

// The file that `name` leads to through its symbolic links: `name` itself when it is no
// link; a name that does not exist (yet) when the last link leads nowhere.
std::filesystem::path linkTarget(const std::string& name)
{
    std::filesystem::path path = name;
    for (int links = 0;; ++links) {
        struct stat st {};
        if (::lstat(path.c_str(), &st) != 0) {
            if (errno == ENOENT)
                return path;
            fail(errno);
        }
        if (!S_ISLNK(st.st_mode))
            return path;
        if (links == maxLinks)
            fail(ELOOP);
        char text[PATH_MAX];
        const ssize_t length = ::readlink(path.c_str(), text, sizeof text);
        if (length < 0)
            fail(errno);
        if (std::size_t(length) == sizeof text)
            fail(ENAMETOOLONG);
        const std::filesystem::path next(std::string(text, std::size_t(length)));
        path = next.is_absolute() ? next : path.parent_path() / next;
    }
}

// A name beside `target` that is unlikely to be taken, as "Address.Fil.k3Xq9Z".
std::string uniqueNameBeside(const std::string& target)
{
    static std::mt19937 random{std::random_device{}()};
    static constexpr char letters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::uniform_int_distribution<std::size_t> pick(0, sizeof letters - 2);
    std::string name = target + ".";
    for (int i = 0; i < 6; ++i)
        name += letters[pick(random)];
    return name;
}

} // namespace

FileReplacement::FileReplacement(std::string name, std::string scratchName, int recordSize)
    : name_(std::move(name))
    , scratchName_(std::move(scratchName))
    , recordSize_(recordSize)
{
}

FileReplacement::~FileReplacement()
{
    if (!file_ || placed_)
        return;
    const std::string scratch = file_->name();
    file_.reset();
    ::unlink(scratch.c_str());
}

void FileReplacement::begin()
{
    const std::filesystem::path target = linkTarget(name_);
    target_ = target.string();
    directory_ = target.has_parent_path() ? target.parent_path().string() : std::string(".");

    // Until the creation succeeds, what stands under the name is not ours to remove.
    if (target_ == name_) {
        file_.emplace(scratchName_, recordSize_);
        try {
            file_->rewrite();
        } catch (...) {
            file_.reset();
            throw;
        }
    } else {
        for (int attempt = 0; !file_; ++attempt) {
            if (attempt == uniqueNameAttempts)
                fail(EEXIST);
            file_.emplace(uniqueNameBeside(target_), recordSize_);
            bool created = false;
            try {
                created = file_->createExclusive();
            } catch (...) {
                file_.reset();
                throw;
            }
            if (!created)
                file_.reset();
        }
    }
    if (const auto old = RecordFile::permissionsOf(target_))
        file_->setPermissions(*old);
}

void FileReplacement::putInPlace()
{
    RecordFile::rename(file_->name(), target_);
    placed_ = true;
}

void FileReplacement::flushDirectory()
{
    RecordFile::flushDirectory(directory_);
}

} // namespace platform
