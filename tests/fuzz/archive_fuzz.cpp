// Feeds arbitrary files to the archive reader: whole loads (plain and enciphered), lookups,
// enumeration and single-entry reads must stay inside the file and never crash.
#include "data/GameData.h"
#include "platform/DebugOut.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

namespace
{

const std::string& FuzzFilePath()
{
    static const std::string path = []
    {
        std::string pattern = "/tmp/archive_fuzz-XXXXXX";
        int fd = mkstemp(pattern.data());
        if (fd >= 0) close(fd);
        orv::SetDebugLineHook([](std::string_view) {});
        return pattern;
    }();
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string& path = FuzzFilePath();
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    CGameData plain;
    if (plain.SetFile(path.c_str(), 0, nullptr, 0, 1))
    {
        for (CGameDataEntry* entry = plain.GetFirst(); entry; entry = plain.GetNext())
        {
            if (entry->GetData()[entry->GetSize()] != 0) std::abort();
            if (plain.Find(entry->GetName()) != entry) std::abort();
        }
    }
    plain.ReadEntry("info");
    plain.ReadEntry("xxx");

    CGameData ciphered;
    ciphered.SetFile(path.c_str(), 1, "0123456789abcdef", 16, 1);
    ciphered.Find("AFList");
    return 0;
}
