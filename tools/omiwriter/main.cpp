// Writes the sample content's static-data cache file, its recovery copy and the game-rule tables
// into a content folder.

#include "omiwriter/OmiWriter.h"
#include "omiwriter/RuleTableWriter.h"

#include <cstdio>
#include <fstream>
#include <string>

// Returns 2 for a wrong argument count and 1 at the first file that cannot be written, leaving the
// files already written in place.
int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: omiwriter CONTENT_DIR\n");
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/Res-Tex/";
    COmiWriter sample = BuildSampleOmi();
    // Both names receive the same bytes. This loop has to come first: WriteFile creates the
    // Res-Tex folder, which the ofstream below would not do.
    for (const char* name : {"omi.tex", "omi_o.tex"})
        if (!sample.WriteFile(dir + name))
        {
            std::fprintf(stderr, "omiwriter: cannot write %s%s\n", dir.c_str(), name);
            return 1;
        }
    // Both tables are built in full before the first of them is opened for writing.
    for (const auto& [name, bytes] : {std::pair{"stattable.tbl", BuildSampleStatTable()},
                                      std::pair{"exptable.tbl", BuildSampleExperienceTable()}})
    {
        std::ofstream file(dir + name, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!file)
        {
            std::fprintf(stderr, "omiwriter: cannot write %s%s\n", dir.c_str(), name);
            return 1;
        }
    }
    return 0;
}
