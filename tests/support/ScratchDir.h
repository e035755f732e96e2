#pragma once
// A fresh folder under the system's temporary folder for one test, removed with everything in it
// when the test ends.

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class ScratchDir
{
public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return m_path; }
    // Writes a file under the folder (creating the folders on the way) and returns its full path.
    std::string writeFile(std::string_view relativePath, const std::vector<uint8_t>& bytes) const;
    static std::vector<uint8_t> readFile(const std::filesystem::path& path);

private:
    std::filesystem::path m_path;
};
