// Feeds arbitrary files to the archive reader: whole loads (plain and enciphered), lookups,
// enumeration and single-entry reads must stay inside the file and never crash.
#include "data/GameData.h"
#include "platform/DebugOut.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

namespace
{

// One file for the whole run, removed at exit.
char g_path[] = "/tmp/archive_fuzz-XXXXXX";

const char* FuzzFilePath()
{
    static const bool made = []
    {
        int fd = mkstemp(g_path);
        if (fd >= 0) close(fd);
        std::atexit([] { unlink(g_path); });
        orv::SetDebugLineHook([](std::string_view) {});
        return fd >= 0;
    }();
    return made ? g_path : nullptr;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const char* path = FuzzFilePath();
    FILE* file = path ? std::fopen(path, "wb") : nullptr;
    if (!file) return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    CGameData plain;
    if (plain.SetFile(path, 0, nullptr, 0, 1))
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
    ciphered.SetFile(path, 1, "0123456789abcdef", 16, 1);
    ciphered.Find("AFList");
    return 0;
}
