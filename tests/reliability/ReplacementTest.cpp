// SPDX-License-Identifier: GPL-3.0-or-later
// Files that the program replaces by rename (the settings on Finish, a book on Del Addr) keep
// who may read and write them; files it makes for the first time get the usual mode.
#include "addressbook/AddrBook.h"
#include "settings/ConfigFile.h"
#include "tests/support/Records.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <iostream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Replaced {
    const char* what;
    const char* name;
    std::vector<unsigned char> (*old)();
    void (*replace)();
};

std::vector<unsigned char> twoRecords()
{
    return std::vector<unsigned char>(2 * sizeof(addressbook::TAddrRec), 0);
}

const Replaced replacedFiles[] = {
    {"the settings save", settings::configFileName, firstRunSettingsBytes,
     [] {
         settings::TConfigRec config{};
         settings::SaveConfig(config);
     }},
    {"Del Addr", addressbook::addressBookName, twoRecords,
     [] { addressbook::DeleteRecord(addressbook::addressBookName, 0); }},
};

struct stat statOf(const char* name)
{
    struct stat st {};
    EXPECT_EQ(::stat(name, &st), 0) << name;
    return st;
}

// Restores the process's umask when it goes.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask)
        : previous_(::umask(mask))
    {
    }
    ~ScopedUmask() { ::umask(previous_); }

private:
    mode_t previous_;
};

} // namespace

// Runs as root, who may hand the new file to the old one's owner and group, and again as an
// ordinary user, whose files stay the user's own.
TEST(PermissionsOfAReplacedFile, ModeOwnerAndGroupAreKept)
{
    const ScopedUmask mask(022);
    for (const Replaced& file : replacedFiles) {
        for (const mode_t mode : {0600, 0640, 0604, 0660}) {
            ScopedWorkDir dir;
            writeBytes(file.name, file.old());
            ASSERT_EQ(::chmod(file.name, mode), 0);
            if (::geteuid() == 0) {
                ASSERT_EQ(::chown(file.name, 12345, 23456), 0);
            }
            const struct stat before = statOf(file.name);

            file.replace();
            const struct stat after = statOf(file.name);
            EXPECT_NE(after.st_ino, before.st_ino) << file.what << ": not replaced";
            EXPECT_EQ(after.st_mode & 07777, mode) << file.what << std::oct << ", mode " << mode;
            EXPECT_EQ(after.st_uid, before.st_uid) << file.what;
            EXPECT_EQ(after.st_gid, before.st_gid) << file.what;
        }
    }
    if (!HasFailure())
        std::cout << "permissions: the settings save and Del Addr kept modes 0600, 0640, 0604 "
                     "and 0660"
                  << (::geteuid() == 0 ? ", and the owner and group" : "") << "\n";
}

TEST(PermissionsOfANewFile, UsualModeUnderTheUmask)
{
    for (const mode_t mask : {022, 027, 077}) {
        const ScopedUmask scoped(mask);
        ScopedWorkDir dir;
        settings::TConfigRec config{};
        settings::SaveConfig(config);
        addressbook::AppendRecord(addressbook::addressBookName, addressbook::TAddrRec{});
        for (const char* name : {settings::configFileName, addressbook::addressBookName})
            EXPECT_EQ(statOf(name).st_mode & 07777, 0666 & ~mask) << name << std::oct << mask;
    }
}
