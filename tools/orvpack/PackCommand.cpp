/*
 * Parses the command line once and hands the result to one of three commands. The first positional
 * argument is the archive in each of them; what follows is the input files for create or the entry
 * names for extract. Create goes through WriteArchive, while list and extract share LoadArchive,
 * which turns the reader's diagnostics into a single error line. Failures come back as status 1
 * from the command, and a command line that fits none of them gets the usage text and status 2.
 */
#include "orvpack/PackCommand.h"

#include "orvpack/ArchiveWriter.h"

#include "data/GameData.h"
#include "platform/DebugOut.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <ostream>

namespace fs = std::filesystem;

namespace orvpack
{
namespace
{

constexpr const char* kUsage = "usage: orvpack create OUT [--key KEY] FILE... | list ARCHIVE [--key KEY] | "
                               "extract ARCHIVE [--key KEY] [-o DIR] [ENTRY...]";

struct Arguments
{
    std::string command;
    std::string key;
    std::string outputDir = ".";
    std::vector<std::string> positional;
};

// Options may stand anywhere after the command, and a repeated one keeps its last value. The
// command word itself is not checked here but in RunOrvpack.
std::optional<Arguments> ParseArguments(const std::vector<std::string>& args)
{
    if (args.empty()) return std::nullopt;
    Arguments parsed;
    parsed.command = args[0];
    for (size_t i = 1; i < args.size(); ++i)
    {
        if (args[i] == "--key" || args[i] == "-o")
        {
            if (i + 1 == args.size()) return std::nullopt;
            std::string& value = args[i] == "--key" ? parsed.key : parsed.outputDir;
            // The next argument is taken as the value whatever it looks like, so "--key -o" sets
            // the key to "-o".
            value = args[++i];
        }
        else
            parsed.positional.push_back(args[i]);
    }
    if (parsed.positional.empty()) return std::nullopt;
    return parsed;
}

// An empty file gives an empty vector; nullopt means that opening or reading failed.
std::optional<std::vector<uint8_t>> ReadWholeFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    // The extra parentheses round the first iterator keep this from being parsed as a function
    // declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) return std::nullopt;
    return bytes;
}

// Every input is read before the archive is written, so an unreadable file leaves OUT untouched.
// With no input files the result is an archive holding just its header.
int Create(const Arguments& args, std::ostream& err)
{
    std::vector<ArchiveEntry> entries;
    for (size_t i = 1; i < args.positional.size(); ++i)
    {
        const std::string& file = args.positional[i];
        std::optional<std::vector<uint8_t>> data = ReadWholeFile(file);
        if (!data)
        {
            err << "orvpack: cannot read " << file << '\n';
            return 1;
        }
        // Folders are dropped, so "a/x.txt" and "b/x.txt" become two entries that are both named
        // "x.txt".
        entries.push_back({fs::path(file).filename().string(), std::move(*data)});
    }
    std::string error;
    if (!WriteArchive(args.positional[0], entries, args.key, error))
    {
        err << "orvpack: " << error << '\n';
        return 1;
    }
    return 0;
}

// Loads with the client's reader; its last diagnostic line becomes the one-line error.
bool LoadArchive(CGameData& archive, const Arguments& args, std::ostream& err)
{
    std::string reason = "cannot be loaded";
    // Each diagnostic line overwrites the one before, and the initial text remains if none
    // arrives. The hook refers to a local variable, so it must be removed before this function
    // returns.
    orv::SetDebugLineHook([&reason](std::string_view line) { reason = line; });
    std::string path = fs::absolute(args.positional[0]).string();
    int loaded = archive.SetFile(path.c_str(), args.key.empty() ? 0 : 1, args.key.c_str(),
                                 static_cast<int>(args.key.size()), 1);
    orv::SetDebugLineHook(nullptr);
    if (!loaded) err << "orvpack: " << args.positional[0] << ": " << reason << '\n';
    return loaded != 0;
}

int List(const Arguments& args, std::ostream& out, std::ostream& err)
{
    CGameData archive;
    if (!LoadArchive(archive, args, err)) return 1;
    // The position of the walk is kept in the archive object, so a second walk must not start
    // inside this one.
    for (CGameDataEntry* entry = archive.GetFirst(); entry; entry = archive.GetNext())
        out << entry->GetName() << ' ' << entry->GetSize() << '\n';
    return 0;
}

int Extract(const Arguments& args, std::ostream& err)
{
    CGameData archive;
    if (!LoadArchive(archive, args, err)) return 1;
    std::vector<const CGameDataEntry*> wanted;
    if (args.positional.size() == 1)
        for (CGameDataEntry* entry = archive.GetFirst(); entry; entry = archive.GetNext())
            wanted.push_back(entry);
    // All requested names are looked up before anything is written, so one missing entry means no
    // file is extracted.
    for (size_t i = 1; i < args.positional.size(); ++i)
    {
        const CGameDataEntry* entry = archive.Find(args.positional[i]);
        if (!entry)
        {
            err << "orvpack: " << args.positional[0] << ": no entry " << args.positional[i] << '\n';
            return 1;
        }
        wanted.push_back(entry);
    }

    std::error_code ec;
    // The error code overload does not throw, and its result is not examined: if the folder is
    // unusable, opening the first file fails and is reported below.
    fs::create_directories(args.outputDir, ec);
    for (const CGameDataEntry* entry : wanted)
    {
        // The reader only hands out names that are plain file names, so this stays inside DIR.
        fs::path target = fs::path(args.outputDir) / std::string(entry->GetName());
        std::ofstream file(target, std::ios::binary | std::ios::trunc);
        file.write(entry->GetData(), entry->GetSize());
        // Closing before the test brings out errors in flushing. Files extracted before a failure
        // stay on disk.
        file.close();
        if (!file)
        {
            err << "orvpack: cannot write " << target.string() << '\n';
            return 1;
        }
    }
    return 0;
}

} // namespace

int RunOrvpack(const std::vector<std::string>& args, std::ostream& out, std::ostream& err)
{
    std::optional<Arguments> parsed = ParseArguments(args);
    if (parsed && parsed->command == "create") return Create(*parsed, err);
    // List accepts exactly one positional argument; any extra one falls through to the usage text.
    if (parsed && parsed->command == "list" && parsed->positional.size() == 1) return List(*parsed, out, err);
    if (parsed && parsed->command == "extract") return Extract(*parsed, err);
    err << kUsage << '\n';
    return 2;
}

} // namespace orvpack
