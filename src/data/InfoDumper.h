#pragma once
// Copies of the raw records the field server sent, written into files in the working folder when
// a privileged pilot asks for them: owned items, pilot records, the login and game-start replies.

#include "net/CharacterInfo.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

constexpr size_t SIZE_ITEM_INSTANCE_RECORD = 104;
constexpr size_t SIZE_LOGIN_RECORD = 360;
constexpr size_t SIZE_GAMESTART_RECORD = 128;

class CInfoDumper
{
public:
    CInfoDumper();
    virtual ~CInfoDumper();

    // The own pilot record that decides the privilege (administrator bit); null: nobody is.
    void SetOwnCharacter(const CHARACTER_INFO* character) { m_pOwnCharacter = character; }
    bool IsPrivileged() const;

    // Records shorter than their size are dropped with a diagnostic line.
    void ClearItemRecords();
    void AddItemRecord(std::span<const uint8_t> record);
    void AddCharacterRecord(std::span<const uint8_t> record);
    void SetLoginRecord(std::span<const uint8_t> body);
    void SetGameStartRecord(std::span<const uint8_t> body);

    // Each writes nothing unless the pilot is privileged. Numbers count from 0 on every dump, so a
    // second dump replaces the files of the first.
    void WriteItemFiles() const;
    void WriteCharacterFiles() const;
    void WriteLoginFile() const;
    void WriteGameStartFile() const;

    int GetCharacterRecordCount() const { return static_cast<int>(m_CharacterRecords.size()); }
    int GetItemRecordCount() const { return static_cast<int>(m_ItemRecords.size()); }

private:
    std::vector<std::array<uint8_t, SIZE_ITEM_INSTANCE_RECORD>> m_ItemRecords;
    std::vector<CHARACTER_INFO> m_CharacterRecords;
    std::array<uint8_t, SIZE_LOGIN_RECORD> m_LoginRecord{};
    std::array<uint8_t, SIZE_GAMESTART_RECORD> m_GameStartRecord{};
    const CHARACTER_INFO* m_pOwnCharacter = nullptr;
};
