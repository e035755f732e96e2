/*
 * Checks the built-in client settings, then parses a text that mixes good and bad lines to see
 * which values replace the defaults. Each bad line is judged alone and does not stop the lines
 * after it.
 */
#include "core/Settings.h"

#include <gtest/gtest.h>

TEST(ClientSettings, DefaultsHaveTheDocumentedShapes)
{
    CLIENT_SETTINGS settings = DefaultClientSettings();
    EXPECT_EQ(settings.keyAFList.size(), 16u);
    EXPECT_EQ(settings.keyHelpText.size(), 16u);
    EXPECT_EQ(settings.keyQuest.size(), 40u);
    EXPECT_NE(settings.packetKey, decltype(settings.packetKey){});
    EXPECT_NE(settings.screenshotTable, decltype(settings.screenshotTable){});
}

TEST(ClientSettings, FileValuesReplaceDefaultsAndBadLinesKeepThem)
{
    // 256 hex digits give 128 bytes. Only the last digit is set, so byte 127 becomes 0x0F and byte
    // 0 stays 0x00.
    std::string key(256, '0');
    key[255] = 'F';
    CLIENT_SETTINGS defaults = DefaultClientSettings();
    CLIENT_SETTINGS settings = ParseClientSettings("# comment\n"
                                                   "packet_key = " +
                                                   key +
                                                   "\r\n"
                                                   "key_quest=abc\n"
                                                   "key_aflist = \n"
                                                   "screenshot_table = 12\n"
                                                   "itemshop_host = evil/path\n"
                                                   "no equals sign\n"
                                                   "unknown = 1\n");
    EXPECT_EQ(settings.packetKey[127], 0x0F);
    EXPECT_EQ(settings.packetKey[0], 0x00);
    EXPECT_EQ(settings.keyQuest, "abc");
    // An empty value counts as bad and does not clear the setting.
    EXPECT_EQ(settings.keyAFList, defaults.keyAFList);
    // Two digits are too few to fill the table, so none of it is changed.
    EXPECT_EQ(settings.screenshotTable, defaults.screenshotTable);
    EXPECT_EQ(settings.itemShopHost, defaults.itemShopHost);
}
