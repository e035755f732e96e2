#pragma once
// Resource archives: every content file of the client is one file of named entries back to back,
// some of them enciphered with a repeating-key XOR. CGameData either loads a whole archive into a
// name map or reads single entries from a plain archive left on disk.

#include "platform/MemoryReport.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#pragma pack(push, 1)
struct GAMEDATA_HEADER
{
    // Only the count is interpreted; the other fields are kept as read.
    int32_t nReserved1 = 1000;
    int32_t nReserved2 = 1000;
    int32_t nReserved3 = 0;
    int32_t nCount = 0; // zero or less: no entries
    int32_t nReserved4 = 0;
};

struct GAMEDATA_ENTRY_HEADER
{
    int32_t nReserved1; // kept with the entry, not interpreted by the archive
    uint32_t nSize;     // data bytes following this header
    int32_t nReserved2; // kept with the entry, not interpreted by the archive
    char szName[12];    // NUL-terminated inside the field when shorter than 12 bytes
};
#pragma pack(pop)

static_assert(sizeof(GAMEDATA_HEADER) == 20);
static_assert(offsetof(GAMEDATA_HEADER, nCount) == 12);
static_assert(sizeof(GAMEDATA_ENTRY_HEADER) == 24);
static_assert(offsetof(GAMEDATA_ENTRY_HEADER, nSize) == 4);
static_assert(offsetof(GAMEDATA_ENTRY_HEADER, szName) == 12);

// Enciphered archives restart the key at every 64 KiB of the file.
constexpr size_t GAMEDATA_CIPHER_CHUNK = 65536;

// One entry: its header as read and its own copy of the data, one byte longer than the data and
// ending in 0 so that text entries serve as NUL-terminated strings.
class CGameDataEntry
{
public:
    GAMEDATA_ENTRY_HEADER m_Header{};
    std::unique_ptr<char[]> m_pData;

    // The name up to its NUL, or all 12 bytes of the field when it has none.
    std::string_view GetName() const;
    uint32_t GetSize() const { return m_Header.nSize; }
    char* GetData() const { return m_pData.get(); }
    void FreeData() { m_pData.reset(); }
};

class CGameData
{
public:
    CGameData();
    virtual ~CGameData();
    CGameData(const CGameData&) = delete;
    CGameData& operator=(const CGameData&) = delete;

    // Names the archive file (a content name such as ".\Res-Tex\x.tex"). An enciphered archive
    // takes keyLength key bytes (up to the first NUL, at most 255); plain ones pass (nullptr, 0).
    // With loadNow the result is that of Load, otherwise 1.
    int SetFile(const char* path, int enciphered, const char* key, int keyLength, int loadNow);

    // Reads the whole archive into the name map: 1, or 0 with no header and no entries when the
    // file is missing, truncated or corrupt (a diagnostic line says why).
    int Load();

    // The loaded entry of that name (case matters), still owned by the archive. A miss in the select
    // or interface archive is handed to the missing-entry fallback when one is installed.
    CGameDataEntry* Find(std::string_view name) const;

    // One entry read straight from a plain archive file; null for a missing file or entry and for
    // every enciphered archive.
    std::unique_ptr<CGameDataEntry> ReadEntry(std::string_view name) const;

    // The header's count as read; 0 before a successful load.
    int GetEntryCount() const;

    // Loaded entries in ascending byte-wise name order; null after the last.
    CGameDataEntry* GetFirst();
    CGameDataEntry* GetNext();

    // 1 when the path given to SetFile is the resource path of "select.tex" or "interface.tex" in
    // the texture folder (any case).
    int IsSelectOrInterfaceArchive() const;

    const std::string& GetPath() const { return m_strPath; }

    // The entry bytes every live archive holds, an owner per content folder ("archives Res-Map").
    // Only while no other thread is loading an archive.
    static void CountMemory(orv::MemoryOwners& owners);

private:
    using EntryMap = std::map<std::string, std::unique_ptr<CGameDataEntry>, std::less<>>;

    void Clear();
    bool ParseArchive(const uint8_t* bytes, size_t size);

    std::unique_ptr<GAMEDATA_HEADER> m_pHeader;
    std::string m_strPath;
    std::string m_strKey;
    int32_t m_bEnciphered = 0;
    int32_t m_bSelectOrInterface = 0;
    EntryMap m_mapEntries;
    EntryMap::iterator m_itCursor;
};

// The interface manager's answer to an image missing from the select or interface archive (its
// placeholder for privileged pilots, null otherwise). None is installed until the manager exists.
using GameDataMissingEntryFallback = CGameDataEntry* (*)(std::string_view name);
void SetGameDataMissingEntryFallback(GameDataMissingEntryFallback fallback);
