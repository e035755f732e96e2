#pragma once
// Values agreed with the servers or the content rather than fixed by the client. They come from
// "client.cfg" in the content folder (name = value lines); a missing file or name keeps the default.
// Tests and tools read the same settings.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

struct CLIENT_SETTINGS
{
    std::array<uint8_t, 128> packetKey;      // packet_key: 256 hex digits
    std::string keyAFList;                   // key_aflist: banned-word list archive, 16 characters
    std::string keyHelpText;                 // key_helptext: help text archive, 16 characters
    std::string keyQuest;                    // key_quest: quest script archive, 40 characters
    std::array<uint8_t, 100> screenshotTable; // screenshot_table: 200 hex digits
    std::string itemShopHost;                // itemshop_host
};

// The built-in defaults.
CLIENT_SETTINGS DefaultClientSettings();

// Parses "name = value" lines over the defaults; unknown names and malformed values are reported
// with a diagnostic line and leave the default in place.
CLIENT_SETTINGS ParseClientSettings(std::string_view text);

// The settings of this run, read once from "client.cfg" under the content folder.
const CLIENT_SETTINGS& GetClientSettings();
// Tests: forget the loaded settings so that the next call reads the file again.
void ReloadClientSettings();
