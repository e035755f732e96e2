#pragma once
// A small text file of key=value lines kept in memory in file order: "setupinfo.ver" and the
// joystick key files. Values are text; callers convert numbers themselves. Keys compare exactly
// (same length, same bytes, case counts); a key may occur twice, and lookups find the first.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

constexpr int SETTINGS_TEXT_SIZE = 512;

struct SETTINGS_ENTRY
{
    char szKey[SETTINGS_TEXT_SIZE];   // at most 511 bytes and a terminator
    char szValue[SETTINGS_TEXT_SIZE]; // may be empty
};

class CSettingsFile
{
public:
    CSettingsFile() = default;
    virtual ~CSettingsFile();
    CSettingsFile(const CSettingsFile&) = delete;
    CSettingsFile& operator=(const CSettingsFile&) = delete;

    // Appends the entries of the file (a plain name in the content folder) to those held: 1 when
    // it could be opened, even with no usable line, 0 when not (or for a name that is not a plain
    // file name). Callers that reload call Clear first.
    int Load(const char* fileName);
    // The same for file bytes already in memory.
    void LoadBytes(std::string_view bytes);

    // Copies the first matching value and its terminator into `value` (SETTINGS_TEXT_SIZE bytes);
    // 0 and `value` untouched when the key is missing.
    int GetValue(const char* key, char* value) const;
    // Replaces the first matching value, or adds the pair at the end when the key is missing.
    void SetValue(const char* key, const char* value);
    // Adds the pair at the end without looking for the key.
    void AddValue(const char* key, const char* value);
    // Writes every entry in order as key=value CR LF under the name given (a plain file name in
    // the content folder). The old file stays whole when the write fails: false then.
    bool Save(const char* fileName) const;
    // What Save writes.
    std::string ToText() const;
    void Clear();
    const std::vector<std::unique_ptr<SETTINGS_ENTRY>>& GetEntries() const { return m_Entries; }

private:
    SETTINGS_ENTRY* Find(const char* key) const;

    std::vector<std::unique_ptr<SETTINGS_ENTRY>> m_Entries;
};

namespace orv
{
// The real path of a settings or option file: only a plain name in the content folder, since
// names come from typing and from data; empty for any other name.
std::string ResolveSettingsPath(std::string_view fileName);
} // namespace orv
