#pragma once
// The launcher starts the client with exactly ten fields, in the order
// "%s %d %s %d %s %s %d %d %d %d": field-server address and port, IM-server address and port,
// account, login string, full-screen mode, full-screen width and height, graphics class.

#include <cstdint>

struct LAUNCHER_FIELDS
{
    char szFieldServerIP[32] = {};
    int32_t nFieldServerPort = 6003;
    char szIMServerIP[16] = {};
    int32_t nIMServerPort = 0;
    char szAccountName[20] = {};
    char szLoginKey[40] = {};    // secret: never logged, dumped or shown
    int32_t nFullScreenMode = 0; // 0 windowed, any other value full screen
    int32_t nFullScreenWidth = 800;
    int32_t nFullScreenHeight = 600;
    int32_t nGraphicsClass = 2; // 0, 1 or 2: the default graphics preset
};

constexpr int LAUNCHER_FIELD_COUNT = 10;

// True when argv (the program name, then the fields) holds exactly the ten fields.
bool HasLauncherFieldCount(int argc, const char* const* argv);

// Reads the ten fields into out. A text longer than its member or a number that is not a whole
// decimal refuses the line: false, and out keeps no part of it. The login string is wiped from
// argv once read, refused or not, so that it does not stay in the process's argument memory.
bool ReadLauncherLine(int argc, char** argv, LAUNCHER_FIELDS& out);

// Zeroes the secret of the fields in a way the compiler may not drop.
void WipeLauncherSecret(LAUNCHER_FIELDS& fields);
