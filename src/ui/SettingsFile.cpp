#include "ui/SettingsFile.h"

#include "core/FileReplace.h"
#include "platform/ContentPath.h"
#include "platform/DebugOut.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

namespace
{
constexpr size_t kMaxLineBytes = SETTINGS_TEXT_SIZE - 1;

// Reads one line from `pos` on as the store always has: tabs vanish, a carriage return ends the
// visible text (what follows it on the line is kept in the buffer but never read), a line feed
// ends the line, and a line of 511 bytes is cut there, its rest read as the next line. False when
// the bytes ran out before the line ended: such a line is not used.
bool ReadLine(std::string_view bytes, size_t& pos, char (&line)[SETTINGS_TEXT_SIZE])
{
    std::memset(line, 0, sizeof(line));
    size_t stored = 0;
    while (stored < kMaxLineBytes)
    {
        if (pos >= bytes.size()) return false;
        const char byte = bytes[pos++];
        if (byte == '\t') continue;
        if (byte == '\n') return true;
        line[stored++] = byte == '\r' ? '\0' : byte;
    }
    return true;
}

void CopySettingsText(char (&to)[SETTINGS_TEXT_SIZE], std::string_view text)
{
    const size_t length = std::min(text.size(), kMaxLineBytes);
    std::memcpy(to, text.data(), length);
    to[length] = '\0';
}

std::unique_ptr<SETTINGS_ENTRY> MakeSettingsEntry(std::string_view key, std::string_view value)
{
    auto entry = std::make_unique<SETTINGS_ENTRY>();
    CopySettingsText(entry->szKey, key);
    CopySettingsText(entry->szValue, value);
    return entry;
}
} // namespace

namespace orv
{
std::string ResolveSettingsPath(std::string_view fileName)
{
    if (!IsSafeFileName(fileName)) return {};
    return ResolveContentPath(fileName);
}
} // namespace orv

CSettingsFile::~CSettingsFile()
{
    Clear();
}

int CSettingsFile::Load(const char* fileName)
{
    const std::string path = orv::ResolveSettingsPath(fileName ? fileName : "");
    if (path.empty())
    {
        DbgOut("settings: \"%s\" is not a plain file name", fileName ? fileName : "");
        return 0;
    }
    std::ifstream file(path, std::ios::binary);
    if (!file) return 0;
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    LoadBytes(bytes);
    return 1;
}

void CSettingsFile::LoadBytes(std::string_view bytes)
{
    size_t pos = 0;
    char line[SETTINGS_TEXT_SIZE];
    while (ReadLine(bytes, pos, line))
    {
        const std::string_view text(line);
        const size_t equals = text.find('=');
        if (equals == std::string_view::npos) continue;
        m_Entries.push_back(MakeSettingsEntry(text.substr(0, equals), text.substr(equals + 1)));
    }
}

// Whole keys only: a key that merely begins a stored one ("interh" and "interhide", "btn1" and
// "btn10") names another entry, whatever order the file holds them in.
SETTINGS_ENTRY* CSettingsFile::Find(const char* key) const
{
    for (const auto& entry : m_Entries)
        if (std::strcmp(entry->szKey, key) == 0) return entry.get();
    return nullptr;
}

int CSettingsFile::GetValue(const char* key, char* value) const
{
    const SETTINGS_ENTRY* entry = key ? Find(key) : nullptr;
    if (!entry) return 0;
    std::memcpy(value, entry->szValue, std::strlen(entry->szValue) + 1);
    return 1;
}

void CSettingsFile::SetValue(const char* key, const char* value)
{
    if (SETTINGS_ENTRY* entry = Find(key))
        CopySettingsText(entry->szValue, value);
    else
        AddValue(key, value);
}

void CSettingsFile::AddValue(const char* key, const char* value)
{
    m_Entries.push_back(MakeSettingsEntry(key, value));
}

std::string CSettingsFile::ToText() const
{
    std::string text;
    for (const auto& entry : m_Entries)
    {
        text += entry->szKey;
        text += '=';
        text += entry->szValue;
        text += "\r\n";
    }
    return text;
}

bool CSettingsFile::Save(const char* fileName) const
{
    const std::string path = orv::ResolveSettingsPath(fileName ? fileName : "");
    if (path.empty())
    {
        DbgOut("settings: \"%s\" is not a plain file name", fileName ? fileName : "");
        return false;
    }
    if (orv::ReplaceFileContents(path, ToText())) return true;
    DbgOut("settings: cannot write %s", path.c_str());
    return false;
}

void CSettingsFile::Clear()
{
    m_Entries.clear();
}
