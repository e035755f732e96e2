// Writes the sample content's static-data cache file and its recovery copy into a content folder.

#include "omiwriter/OmiWriter.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: omiwriter CONTENT_DIR\n");
        return 2;
    }
    const std::string dir = std::string(argv[1]) + "/Res-Tex/";
    COmiWriter sample = BuildSampleOmi();
    for (const char* name : {"omi.tex", "omi_o.tex"})
        if (!sample.WriteFile(dir + name))
        {
            std::fprintf(stderr, "omiwriter: cannot write %s%s\n", dir.c_str(), name);
            return 1;
        }
    return 0;
}
