/*
 * Loads archives, each a header followed by entry headers with their data, into a map from name to
 * entry. SetFile records path and key and, on request, calls Load, which reads the file, undoes
 * the XOR cipher and has ParseArchive check and store the entries. Find, GetFirst and GetNext
 * serve from that map, while ReadEntry goes to the file for a single entry and leaves the map
 * alone. The objects also register in a mutex-guarded list, which CountMemory walks to total their
 * memory.
 */
#include "data/GameData.h"

#include "data/ResourcePaths.h"
#include "data/ResourceStrings.h"
#include "platform/ByteReader.h"
#include "platform/ContentPath.h"
#include "platform/DebugOut.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <strings.h>
#include <sys/stat.h>
#include <mutex>
#include <vector>

namespace
{

// Shared by all archives; Find asks it when a select or interface archive lacks a name. Null means
// no fallback.
GameDataMissingEntryFallback g_missingEntryFallback = nullptr;

struct FileCloser
{
    void operator()(FILE* file) const { std::fclose(file); }
};
using FilePtr = std::unique_ptr<FILE, FileCloser>;

FilePtr OpenArchiveFile(const std::string& path, size_t& length)
{
    FilePtr file(std::fopen(orv::ResolveContentPath(path).c_str(), "rb"));
    struct stat info;
    // Only a regular file passes, since fopen can succeed on a directory. `length` is written on
    // success alone.
    if (!file || fstat(fileno(file.get()), &info) != 0 || !S_ISREG(info.st_mode)) return nullptr;
    length = static_cast<size_t>(info.st_size);
    return file;
}

// The key restarts at every chunk boundary of the file, so the key index follows the file offset.
void DecipherChunked(std::vector<uint8_t>& bytes, std::string_view key)
{
    for (size_t chunk = 0; chunk < bytes.size(); chunk += GAMEDATA_CIPHER_CHUNK)
    {
        size_t end = std::min(bytes.size(), chunk + GAMEDATA_CIPHER_CHUNK);
        // A 3-byte key is used as 0, 1, 2, 0 and so on, and starts again at 0 in the next chunk.
        // The key must not be empty, which Load checks beforehand. XOR is its own inverse, so this
        // pass would also encipher.
        for (size_t i = chunk, k = 0; i < end; ++i, k = (k + 1 == key.size() ? 0 : k + 1))
            bytes[i] ^= static_cast<uint8_t>(key[k]);
    }
}

std::unique_ptr<CGameDataEntry> MakeEntry(const GAMEDATA_ENTRY_HEADER& header, const uint8_t* data)
{
    auto entry = std::make_unique<CGameDataEntry>();
    entry->m_Header = header;
    // make_unique zero-fills the array, so the extra byte leaves a NUL after the data. Widening to
    // size_t first keeps the + 1 from wrapping.
    entry->m_pData = std::make_unique<char[]>(size_t{header.nSize} + 1);
    if (header.nSize) std::memcpy(entry->m_pData.get(), data, header.nSize);
    return entry;
}

std::string_view NameOf(const GAMEDATA_ENTRY_HEADER& header)
{
    // A name may fill its whole field without a NUL, hence the bounded length. The view points
    // into the header, which must outlive it.
    return std::string_view(header.szName, strnlen(header.szName, sizeof(header.szName)));
}

} // namespace

std::string_view CGameDataEntry::GetName() const
{
    return NameOf(m_Header);
}

void SetGameDataMissingEntryFallback(GameDataMissingEntryFallback fallback)
{
    g_missingEntryFallback = fallback;
}

namespace
{
std::mutex g_archivesMutex;
// Pointers without ownership: the constructor adds the object and the destructor takes it out.
std::vector<const CGameData*> g_archives;
} // namespace

CGameData::CGameData() : m_itCursor(m_mapEntries.begin())
{
    std::lock_guard lock(g_archivesMutex);
    g_archives.push_back(this);
}

CGameData::~CGameData()
{
    // The body runs before the members are destroyed, so CountMemory cannot meet an archive whose
    // map is already going.
    std::lock_guard lock(g_archivesMutex);
    std::erase(g_archives, this);
}

void CGameData::CountMemory(orv::MemoryOwners& owners)
{
    std::lock_guard lock(g_archivesMutex);
    for (const CGameData* archive : g_archives)
    {
        // ".\Res-Map\2001.dat" counts under its folder.
        const std::string& path = archive->m_strPath;
        const size_t last = path.find_last_of("\\/");
        // In ".\Res-Map\2001.dat" last is 9 and first is 1, so the folder is the 7 characters from
        // position 2. When the only separator is at position 0, the search finds it again, and
        // first == last selects "other".
        const size_t first = last == std::string::npos ? last : path.find_last_of("\\/", last ? last - 1 : 0);
        const std::string folder = last == std::string::npos || first == std::string::npos || first == last
                                       ? std::string("other")
                                       : path.substr(first + 1, last - first - 1);
        uint64_t bytes = 0, entries = 0;
        for (const auto& [name, entry] : archive->m_mapEntries)
            if (entry->GetData())
            {
                bytes += entry->GetSize();
                ++entries;
            }
        orv::AddMemory(owners, "archives " + folder, bytes, entries);
    }
}

void CGameData::Clear()
{
    m_pHeader.reset();
    m_mapEntries.clear();
    // Clearing the map invalidates a cursor that stood on an entry. Path and key are kept, so Load
    // can run again.
    m_itCursor = m_mapEntries.begin();
}

int CGameData::SetFile(const char* path, int enciphered, const char* key, int keyLength, int loadNow)
{
    m_strPath = path ? path : "";
    // The windows open both archives by the path the resource path builder makes; it is resolved
    // here once, not on every missing image.
    m_bSelectOrInterface = 0;
    for (const char* name : {"select.tex", "interface.tex"})
    {
        std::string built;
        // The comparison ignores case, so the spelling of the caller's path does not matter.
        if (GetResourcePath(built, IDS_FOLDER_TEX, name) && strcasecmp(m_strPath.c_str(), built.c_str()) == 0)
            m_bSelectOrInterface = 1;
    }
    if (enciphered)
    {
        size_t length = key && keyLength > 0 ? static_cast<size_t>(keyLength) : 0;
        // The key is cut at 255 bytes or at its first NUL. A null key or a length of 0 or less
        // leaves it empty, which Load refuses.
        m_strKey.assign(key ? key : "", key ? strnlen(key, std::min<size_t>(length, 255)) : 0);
    }
    m_bEnciphered = enciphered;
    // Without loadNow the 1 only means that the path was recorded; the file has not been touched.
    return loadNow ? Load() : 1;
}

int CGameData::Load()
{
    // The old entries go first, so a failed load leaves the archive empty. Pointers obtained from
    // Find or the cursor are invalid from here on.
    Clear();
    const char* path = m_strPath.c_str();
    if (m_bEnciphered && m_strKey.empty())
    {
        DbgOut("archive %s: enciphered without a key", path);
        return 0;
    }
    size_t length = 0;
    FilePtr file = OpenArchiveFile(m_strPath, length);
    if (!file)
    {
        DbgOut("archive %s: cannot be opened", path);
        return 0;
    }

    std::vector<uint8_t> bytes(length);
    for (size_t done = 0; done < length;)
    {
        size_t want = std::min(length - done, GAMEDATA_CIPHER_CHUNK);
        size_t got = std::fread(bytes.data() + done, 1, want, file.get());
        // Getting nothing before `length` bytes have arrived means a read error or a file that has
        // become shorter since it was measured.
        if (got == 0)
        {
            DbgOut("archive %s: read failed at byte %zu of %zu", path, done, length);
            return 0;
        }
        done += got;
    }
    file.reset();

    if (m_bEnciphered) DecipherChunked(bytes, m_strKey);
    if (!ParseArchive(bytes.data(), bytes.size()))
    {
        // Parsing may have stored some entries before it met the bad one; they are removed here.
        Clear();
        return 0;
    }
    return 1;
}

// Every count and size is checked against the bytes of the file; a record that does not fit fails
// the whole archive rather than leaving a partial one that callers would take for complete.
bool CGameData::ParseArchive(const uint8_t* bytes, size_t size)
{
    const char* path = m_strPath.c_str();
    orv::ByteReader reader(bytes, size);
    auto header = std::make_unique<GAMEDATA_HEADER>(reader.read<GAMEDATA_HEADER>());
    if (!reader.ok())
    {
        DbgOut("archive %s: %zu bytes, shorter than its header", path, size);
        return false;
    }
    // Comparing the count with the file size first rejects an impossible count before any entry is
    // built.
    if (header->nCount > 0 &&
        !reader.needRecords(static_cast<size_t>(header->nCount), sizeof(GAMEDATA_ENTRY_HEADER)))
    {
        DbgOut("archive %s: %d entries cannot fit in %zu bytes", path, header->nCount, size);
        return false;
    }

    for (int32_t i = 0; i < header->nCount; ++i)
    {
        // The offset of this entry's header is kept for the messages, which derive the remaining
        // bytes from it.
        size_t offset = reader.position();
        auto entryHeader = reader.read<GAMEDATA_ENTRY_HEADER>();
        if (!reader.ok())
        {
            DbgOut("archive %s: entry %d of %d cut off at byte %zu", path, i, header->nCount, offset);
            return false;
        }
        std::span<const uint8_t> data = reader.take(entryHeader.nSize);
        if (!reader.ok())
        {
            DbgOut("archive %s: entry %d (%.*s) holds %u bytes, the file has %zu left", path, i,
                   static_cast<int>(NameOf(entryHeader).size()), NameOf(entryHeader).data(),
                   entryHeader.nSize, size - offset - sizeof(GAMEDATA_ENTRY_HEADER));
            return false;
        }
        std::string name(NameOf(entryHeader));
        if (!orv::IsSafeFileName(name))
        {
            // Entry names become file names (tools, caches); one that could leave its folder is dropped.
            DbgOut("archive %s: entry %d has the unusable name \"%s\"", path, i, name.c_str());
            // The entry's data has already been taken, so the reader stands at the next header.
            continue;
        }
        // The later of two entries with one name is the one found.
        m_mapEntries.insert_or_assign(std::move(name), MakeEntry(entryHeader, data.data()));
    }
    // The header is stored only after the last entry has fitted, so GetEntryCount gives 0 after a
    // failed load.
    m_pHeader = std::move(header);
    m_itCursor = m_mapEntries.begin();
    return true;
}

CGameDataEntry* CGameData::Find(std::string_view name) const
{
    auto found = m_mapEntries.find(name);
    // The map keeps ownership: the pointer is good until the next Clear, Load or destruction.
    if (found != m_mapEntries.end()) return found->second.get();
    if (g_missingEntryFallback && IsSelectOrInterfaceArchive()) return g_missingEntryFallback(name);
    return nullptr;
}

std::unique_ptr<CGameDataEntry> CGameData::ReadEntry(std::string_view name) const
{
    // The bytes are used as they lie in the file, without deciphering, so enciphered archives are
    // refused.
    if (m_bEnciphered || !orv::IsSafeFileName(name)) return nullptr;
    const char* path = m_strPath.c_str();
    size_t length = 0;
    FilePtr file = OpenArchiveFile(m_strPath, length);
    GAMEDATA_HEADER header{};
    header.nCount = 0;
    if (!file || std::fread(&header, sizeof(header), 1, file.get()) != 1) return nullptr;

    size_t offset = sizeof(GAMEDATA_HEADER);
    for (int32_t i = 0; i < header.nCount; ++i)
    {
        uint8_t raw[sizeof(GAMEDATA_ENTRY_HEADER)];
        // The subtraction needs offset to stay within length; the size check below keeps that true
        // from entry to entry.
        if (length - offset < sizeof(raw) ||
            std::fseek(file.get(), static_cast<long>(offset), SEEK_SET) != 0 ||
            std::fread(raw, sizeof(raw), 1, file.get()) != 1)
        {
            DbgOut("archive %s: entry %d of %d cut off at byte %zu", path, i, header.nCount, offset);
            return nullptr;
        }
        orv::ByteReader reader(raw, sizeof(raw));
        auto entryHeader = reader.read<GAMEDATA_ENTRY_HEADER>();
        size_t left = length - offset - sizeof(raw);
        if (entryHeader.nSize > left)
        {
            DbgOut("archive %s: entry %d holds %u bytes, the file has %zu left", path, i, entryHeader.nSize,
                   left);
            return nullptr;
        }
        // The first match ends the walk, whereas the loaded map holds the last of several entries
        // with one name.
        if (NameOf(entryHeader) == name)
        {
            auto entry = std::make_unique<CGameDataEntry>();
            entry->m_Header = entryHeader;
            entry->m_pData = std::make_unique<char[]>(size_t{entryHeader.nSize} + 1);
            // The file position is just behind the entry header read above, so the data needs no
            // seek.
            if (entryHeader.nSize && std::fread(entry->m_pData.get(), entryHeader.nSize, 1, file.get()) != 1)
            {
                DbgOut("archive %s: entry %.*s could not be read", path, static_cast<int>(name.size()),
                       name.data());
                return nullptr;
            }
            return entry;
        }
        // Steps over the data without reading it; the next pass seeks to the following header.
        offset += sizeof(raw) + entryHeader.nSize;
    }
    return nullptr;
}

int CGameData::GetEntryCount() const
{
    // This is the count in the file's header. It includes entries dropped for their names or
    // replaced by a later one of the same name, so GetNext may yield fewer.
    return m_pHeader ? m_pHeader->nCount : 0;
}

CGameDataEntry* CGameData::GetFirst()
{
    m_itCursor = m_mapEntries.begin();
    return m_itCursor == m_mapEntries.end() ? nullptr : m_itCursor->second.get();
}

CGameDataEntry* CGameData::GetNext()
{
    // GetFirst has to come before this: on a fresh cursor the step passes the first entry without
    // returning it. At the end the cursor stays put, so further calls keep returning null.
    if (m_itCursor == m_mapEntries.end() || ++m_itCursor == m_mapEntries.end()) return nullptr;
    return m_itCursor->second.get();
}

int CGameData::IsSelectOrInterfaceArchive() const
{
    return m_bSelectOrInterface;
}
