/*
 * Lays the lines of a configuration text over built-in defaults and caches the result. The first
 * GetClientSettings call reads the file under a mutex and passes its text to ParseClientSettings,
 * which hands each name and value to ApplySetting. A bad line costs only its own setting, so the
 * caller gets usable values whatever the text holds.
 */
#include "core/Settings.h"

#include "platform/ContentPath.h"
#include "platform/DebugOut.h"

#include <fstream>
#include <mutex>
#include <optional>
#include <sstream>

namespace
{

constexpr const char* kDefaultPacketKey = "666F16D907906B7E6137A33D7B15BACE91FC5B4589A6FC20B48A1115720D936F42B7A06F8B56D7EE56DE053A4B704817250CD501B3770050A4E548CAA0CB4A581CC93720D3C7A3FE19ECCF576B7386B8ABA74FA155FEBA012F07917E60075B63379A55149CD9C4B5090C18CA8446E3A08200CAA6656ABE3506805004F30C8571";
constexpr const char* kDefaultScreenshotTable = "63B41F52BA3EEC5090CF7919F4B36415620749434AD8C679E5D713EFB04E0969B0B8B72615CDC849B6916D30256C28B1BD23D2648E6F439C463AE536640737241164046273CFF0306B093A17D02AFBAD02A1224F128D5A7BF9710E8B71882A1DAAF712B7";

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The text must have exactly two digits for each byte. `out` is written only after the last pair
// has been decoded, so a bad digit near the end leaves the previous table whole.
template <size_t N>
bool ParseHexTable(std::string_view text, std::array<uint8_t, N>& out)
{
    if (text.size() != N * 2) return false;
    std::array<uint8_t, N> table{};
    for (size_t i = 0; i < N; ++i)
    {
        int high = HexValue(text[2 * i]);
        int low = HexValue(text[2 * i + 1]);
        if (high < 0 || low < 0) return false;
        // The first digit is the high half: "6F" gives 6 * 16 + 15 = 111.
        table[i] = static_cast<uint8_t>(high * 16 + low);
    }
    out = table;
    return true;
}

// Archive keys are printable ASCII without NUL, 1 to 255 characters.
bool IsArchiveKey(std::string_view text)
{
    if (text.empty() || text.size() > 255) return false;
    for (char c : text)
        if (c < 0x21 || c > 0x7E) return false;
    return true;
}

std::string_view Trim(std::string_view text)
{
    const char* blanks = " \t\r\n";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    size_t last = text.find_last_not_of(blanks);
    // The result is a view into the caller's text. For " a b" followed by CR, first is 1 and last
    // is 3, so three characters remain.
    return text.substr(first, last - first + 1);
}

std::mutex g_mutex;
// Empty until the first GetClientSettings call, and again after ReloadClientSettings.
std::optional<CLIENT_SETTINGS> g_settings;

} // namespace

CLIENT_SETTINGS DefaultClientSettings()
{
    CLIENT_SETTINGS settings;
    ParseHexTable(kDefaultPacketKey, settings.packetKey);
    ParseHexTable(kDefaultScreenshotTable, settings.screenshotTable);
    settings.keyAFList = "jdebr73eVtlMtFLH";
    settings.keyHelpText = "krtpmqtpmq!58h58";
    settings.keyQuest = "4gtQd8p1LpHI8DouCLacnzgoDXFBK6PHwYjP9l10";
    settings.itemShopHost = "127.0.0.1";
    return settings;
}

// Applies one setting; false when the value is malformed. Unknown names are ignored with a line.
static bool ApplySetting(CLIENT_SETTINGS& settings, std::string_view name, std::string_view value, int lineNumber)
{
    auto key = [&](std::string& field) {
        if (!IsArchiveKey(value)) return false;
        field = value;
        return true;
    };
    if (name == "packet_key") return ParseHexTable(value, settings.packetKey);
    if (name == "screenshot_table") return ParseHexTable(value, settings.screenshotTable);
    if (name == "key_aflist") return key(settings.keyAFList);
    if (name == "key_helptext") return key(settings.keyHelpText);
    if (name == "key_quest") return key(settings.keyQuest);
    if (name == "itemshop_host")
    {
        // A '/', '?', '#' or '@' would let the value reach beyond the host part of a URL.
        if (value.empty() || value.find_first_of("/?#@ ") != std::string_view::npos) return false;
        settings.itemShopHost = value;
        return true;
    }
    // A view has no NUL at its end, so the name is printed with an explicit length.
    DbgOut("client.cfg:%d: unknown setting %.*s\n", lineNumber, static_cast<int>(name.size()), name.data());
    return true;
}

CLIENT_SETTINGS ParseClientSettings(std::string_view text)
{
    CLIENT_SETTINGS settings = DefaultClientSettings();
    int lineNumber = 0;
    while (!text.empty())
    {
        size_t end = text.find('\n');
        std::string_view line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        ++lineNumber;
        // '#' starts a comment only as the first non-blank character; after a value it belongs to
        // the value.
        if (line.empty() || line.front() == '#') continue;

        size_t equals = line.find('=');
        // The first '=' splits the line, so "a = b=c" gives the value "b=c". Without one, the &&
        // keeps ApplySetting from being called.
        bool good = equals != std::string_view::npos &&
                    ApplySetting(settings, Trim(line.substr(0, equals)), Trim(line.substr(equals + 1)), lineNumber);
        if (!good) DbgOut("client.cfg:%d: malformed line, default kept\n", lineNumber);
    }
    return settings;
}

const CLIENT_SETTINGS& GetClientSettings()
{
    std::lock_guard lock(g_mutex);
    if (!g_settings)
    {
        std::ifstream file(orv::ResolveContentPath("client.cfg"), std::ios::binary);
        std::ostringstream text;
        // When the file cannot be opened the text stays empty, and parsing it yields the defaults.
        if (file) text << file.rdbuf();
        g_settings = ParseClientSettings(text.str());
    }
    return *g_settings;
}

void ReloadClientSettings()
{
    std::lock_guard lock(g_mutex);
    // References returned earlier point into the object destroyed here, so callers must fetch the
    // settings again.
    g_settings.reset();
}
