/*
 * Turns the program arguments into LAUNCHER_FIELDS. The fields are read into a local copy that
 * reaches the caller only when all of them are accepted, and the login string is wiped from argv
 * and from that copy either way.
 */
#include "net/LauncherLine.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string.h>

namespace
{

constexpr int kLoginKeyField = 6;

template <size_t N>
bool CopyText(const char* field, char (&member)[N])
{
    size_t length = strnlen(field, N);
    // The zero needs a place too: a 16-byte member takes at most 15 characters.
    if (length >= N) return false;
    memcpy(member, field, length);
    member[length] = '\0';
    return true;
}

// A decimal field must be a whole number. Read as the launcher's pattern reads it, "12x" would
// stop after 12 and leave the fields after it unread, with no address or account to log in with.
bool ReadDecimal(const char* field, int32_t& member)
{
    if (*field == '\0') return false;
    // strtol sets errno on overflow but does not clear it on success.
    errno = 0;
    char* end = nullptr;
    long value = strtol(field, &end, 10);
    // The range test matters where long is wider than 32 bits.
    if (*end != '\0' || errno == ERANGE || value < INT32_MIN || value > INT32_MAX) return false;
    member = static_cast<int32_t>(value);
    return true;
}

bool ReadFields(char** field, LAUNCHER_FIELDS& out)
{
    return CopyText(field[1], out.szFieldServerIP) && ReadDecimal(field[2], out.nFieldServerPort) &&
           CopyText(field[3], out.szIMServerIP) && ReadDecimal(field[4], out.nIMServerPort) &&
           CopyText(field[5], out.szAccountName) && CopyText(field[kLoginKeyField], out.szLoginKey) &&
           ReadDecimal(field[7], out.nFullScreenMode) && ReadDecimal(field[8], out.nFullScreenWidth) &&
           ReadDecimal(field[9], out.nFullScreenHeight) && ReadDecimal(field[10], out.nGraphicsClass);
}

} // namespace

bool HasLauncherFieldCount(int argc, const char* const* argv)
{
    // One more than the fields, for the program name in argv[0].
    return argv != nullptr && argc == LAUNCHER_FIELD_COUNT + 1;
}

bool ReadLauncherLine(int argc, char** argv, LAUNCHER_FIELDS& out)
{
    if (!HasLauncherFieldCount(argc, argv)) return false;
    LAUNCHER_FIELDS fields;
    bool accepted = ReadFields(argv, fields);
    // Must follow ReadFields, which copies the string from here.
    explicit_bzero(argv[kLoginKeyField], strlen(argv[kLoginKeyField]));
    if (accepted) out = fields;
    WipeLauncherSecret(fields);
    return accepted;
}

void WipeLauncherSecret(LAUNCHER_FIELDS& fields)
{
    // The caller's accepted copy still holds the string until the caller wipes it here.
    explicit_bzero(fields.szLoginKey, sizeof(fields.szLoginKey));
}
