/*
 * Keeps byte copies of server records and writes them to files for a pilot whose Race has the
 * operation bit. The Add and Set methods copy each body into memory through one length-checked
 * helper; the Write methods later put those copies on disk unchanged. The privilege is read afresh
 * through the own-character pointer at every check, so that record must stay alive while it is set
 * here.
 */
#include "data/InfoDumper.h"

#include "data/Item.h"

#include "platform/ByteReader.h"
#include "platform/ContentPath.h"
#include "platform/DebugOut.h"

#include <cstdio>
#include <type_traits>

// The header gives the size as a plain number; a change to the struct's layout stops the build
// here.
static_assert(SIZE_ITEM_INSTANCE_RECORD == sizeof(ITEM_INSTANCE));

namespace
{
template <typename Record>
bool CopyRecord(std::span<const uint8_t> from, Record& to, const char* what)
{
    // The bytes land straight on the object, which is defined only for trivially copyable types.
    static_assert(std::is_trivially_copyable_v<Record>);
    orv::ByteReader reader(from);
    if (reader.readBytes(&to, sizeof(to))) return true;
    DbgOut("InfoDumper: %s of %zu bytes dropped", what, from.size());
    return false;
}

// The names come from fixed patterns and a count, never from the records. A second dump writes the
// same names again and replaces the first; a missing folder skips the file silently.
void WriteFile(const char* name, std::span<const uint8_t> bytes)
{
    std::FILE* file = std::fopen(orv::ResolveContentPath(name).c_str(), "w+b");
    if (!file) return;
    std::fwrite(bytes.data(), 1, bytes.size(), file);
    std::fclose(file);
}

template <typename Record>
void WriteNumberedFiles(const char* pattern, const std::vector<Record>& records)
{
    // The longer pattern takes 23 characters plus at most 10 digits, so the name fits.
    char name[64];
    for (size_t number = 0; number < records.size(); ++number)
    {
        std::snprintf(name, sizeof(name), pattern, static_cast<int>(number));
        WriteFile(name, std::span(reinterpret_cast<const uint8_t*>(&records[number]), sizeof(Record)));
    }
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
    // Checked on arrival too: item records that come before the own pilot is set are not kept,
    // while the other kinds are stored for everyone.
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
    // Before any login reply this writes 360 zero bytes, as the array starts zeroed.
    if (IsPrivileged()) WriteFile("characterinfo.Inf", m_LoginRecord);
}

void CInfoDumper::WriteGameStartFile() const
{
    if (IsPrivileged()) WriteFile("gamestartinfo.Inf", m_GameStartRecord);
}
