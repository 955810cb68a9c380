// SPDX-License-Identifier: MIT
#pragma once
// A private folder for one test, removed with everything in it when the test ends.

#include <string>
#include <vector>

class TempDir {
public:
    explicit TempDir(const std::string& prefix = "corvane-test");
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;

    const std::string& path() const { return m_path; }
    std::string file(const std::string& name) const { return m_path + "/" + name; }

    void write(const std::string& name, const std::string& bytes) const;
    std::string read(const std::string& name) const;

private:
    std::string m_path;
};

// The bytes of the file at `path`, empty when there is none.
std::string ReadFile(const std::string& path);
// The names in a folder, hidden ones too, sorted; none when the folder is not there.
std::vector<std::string> FolderEntries(const std::string& folder);
