#include "data/InfoDumper.h"

#include "data/Item.h"

#include "platform/ByteReader.h"
#include "platform/ContentPath.h"
#include "platform/DebugOut.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <type_traits>

static_assert(SIZE_ITEM_INSTANCE_RECORD == sizeof(ITEM_INSTANCE));

namespace
{
template <typename Record>
bool CopyRecord(std::span<const uint8_t> from, Record& to, const char* what)
{
    static_assert(std::is_trivially_copyable_v<Record>);
    orv::ByteReader reader(from);
    if (reader.readBytes(&to, sizeof(to))) return true;
    DbgOut("InfoDumper: %s of %zu bytes dropped", what, from.size());
    return false;
}

// Creates the file only when no file of that name exists; a missing folder skips it silently.
bool WriteNewFile(const std::string& name, std::span<const uint8_t> bytes)
{
    std::FILE* file = std::fopen(orv::ResolveContentPath(name).c_str(), "wxb");
    if (!file) return false;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
    return true;
}

bool Exists(const std::string& name)
{
    std::error_code error;
    return std::filesystem::exists(orv::ResolveContentPath(name), error);
}

template <typename Record>
void WriteNumberedFiles(const char* pattern, const std::vector<Record>& records)
{
    int number = 0;
    char name[64];
    for (const auto& record : records)
    {
        do std::snprintf(name, sizeof(name), pattern, number++);
        while (Exists(name));
        WriteNewFile(name, std::span(reinterpret_cast<const uint8_t*>(&record), sizeof(record)));
    }
}

void WriteSingleFile(const char* stem, std::span<const uint8_t> record)
{
    std::string name = std::string(stem) + ".Inf";
    for (int number = 1; Exists(name); ++number)
        name = std::string(stem) + "(" + std::to_string(number) + ").Inf";
    WriteNewFile(name, record);
}
} // namespace

CInfoDumper::CInfoDumper() = default;
CInfoDumper::~CInfoDumper() = default;

bool CInfoDumper::IsPrivileged() const
{
    return m_pOwnCharacter && (m_pOwnCharacter->Race & RACE_OPERATION);
}

void CInfoDumper::ClearItemRecords()
{
    m_ItemRecords.clear();
}

void CInfoDumper::AddItemRecord(std::span<const uint8_t> record)
{
    if (!IsPrivileged()) return;
    std::array<uint8_t, SIZE_ITEM_INSTANCE_RECORD> copy;
    if (CopyRecord(record, copy, "item record")) m_ItemRecords.push_back(copy);
}

void CInfoDumper::AddCharacterRecord(std::span<const uint8_t> record)
{
    CHARACTER_INFO copy;
    if (CopyRecord(record, copy, "pilot record")) m_CharacterRecords.push_back(copy);
}

void CInfoDumper::SetLoginRecord(std::span<const uint8_t> body)
{
    CopyRecord(body, m_LoginRecord, "login reply");
}

void CInfoDumper::SetGameStartRecord(std::span<const uint8_t> body)
{
    CopyRecord(body, m_GameStartRecord, "game-start reply");
}

void CInfoDumper::WriteItemFiles() const
{
    if (IsPrivileged()) WriteNumberedFiles("iteminfo\\iteminfo[%d].Inf", m_ItemRecords);
}

void CInfoDumper::WriteCharacterFiles() const
{
    if (IsPrivileged()) WriteNumberedFiles("characterinfo[%d].Inf", m_CharacterRecords);
}

void CInfoDumper::WriteLoginFile() const
{
    if (IsPrivileged()) WriteSingleFile("characterinfo", m_LoginRecord);
}

void CInfoDumper::WriteGameStartFile() const
{
    if (IsPrivileged()) WriteSingleFile("gamestartinfo", m_GameStartRecord);
}
