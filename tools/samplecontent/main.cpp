// samplecontent DIR: writes the sample content folder (every file the client opens at start) with
// the archive keys of DIR/client.cfg, or of the built-in settings when it has none.
#include "platform/ContentPath.h"
#include "samplecontent/SampleContent.h"

#include <cstdio>
#include <string>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: samplecontent DIR\n");
        return 2;
    }
    orv::SetContentDir(argv[1]);
    std::string error;
    if (!BuildSampleContent(argv[1], error))
    {
        std::fprintf(stderr, "samplecontent: %s\n", error.c_str());
        return 1;
    }
    return 0;
}
