// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A fresh empty directory that is the working directory for the lifetime of the object.
class ScopedWorkDir {
public:
    ScopedWorkDir();
    ~ScopedWorkDir();
    ScopedWorkDir(const ScopedWorkDir&) = delete;
    ScopedWorkDir& operator=(const ScopedWorkDir&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path previous_;
    std::filesystem::path path_;
};

std::vector<unsigned char> readBytes(const std::string& name);
void writeBytes(const std::string& name, const std::vector<unsigned char>& bytes);
bool fileExists(const std::string& name);
// A Unix domain socket of that name, with no one listening.
void makeSocket(const std::string& name);
// The number of descriptors the process has open.
int openDescriptorCount();
