/*
 * Lets the mission windows run in a test without a client behind them. A test writes the public
 * fields of the host, runs window code, then reads back what that code said or asked for from the
 * recording vectors, which keep call order. The quest side works through a global instead: a
 * script is compiled into a private manager, and g_pQuestManager points at it until the scope
 * ends. Both objects are meant to be constructed before the window under test and to outlive it,
 * which the fixtures get by declaring them first.
 */
#pragma once
// What the mission window tests share: a host that records what the windows say and answers from
// small tables instead of reaching an application, and a quest manager of the test's own quests.

#include "data/GameData.h"
#include "data/InfoRecords.h"
#include "data/QuestManager.h"
#include "net/CharacterInfo.h"
#include "net/Request.h"
#include "windows/missions/MissionWindowHost.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace mission_test
{

// Nothing here is reset between calls, so a test that runs several cases on one host clears the
// vectors it compares before each case.
class CRecordingMissionHost : public IMissionWindowHost
{
public:
    CRecordingMissionHost() : m_Scoped(*this)
    {
        // Level 10 is below the level 20 and level 30 quests of the test scripts, so those start
        // out refused until a test raises own.Level.
        own.InfluenceType = 2;
        own.Level = 10;
    }

    const CHARACTER_INFO* OwnCharacter() override { return &own; }
    void OwnPosition(float& x, float& z) override
    {
        x = posX;
        z = posZ;
    }
    void AddMessage(const char* text, uint32_t, int) override { lines.push_back(text); }
    void AddMessageBox(const char* text, int type, int32_t param1, int32_t) override
    {
        // The second parameter is dropped, so a test can check only the text, the type and param1
        // of a box.
        boxes.push_back({text, type, param1});
    }
    void PlaySound(int number) override { sounds.push_back(number); }
    void PlaySoundAtCraft(int number) override { sounds.push_back(number); }
    float ElapsedTime() override { return frame; }
    const ITEM_INFO* ItemInfo(int32_t item) override
    {
        // find is used rather than operator[], so asking for an unknown item yields null and does
        // not add an empty record. The returned pointer stays valid while further items are added,
        // as map nodes do not move.
        auto found = items.find(item);
        return found == items.end() ? nullptr : &found->second;
    }
    const MONSTER_INFO* MonsterInfo(int32_t monster) override
    {
        auto found = monsters.find(monster);
        return found == monsters.end() ? nullptr : &found->second;
    }
    const MAP_INFO* MapInfo(uint16_t map) override
    {
        auto found = maps.find(map);
        return found == maps.end() ? nullptr : &found->second;
    }
    int32_t OwnedItemCount(int32_t item) override
    {
        // An item without an entry gives -1, which keeps it apart from an entry whose count is 0.
        auto found = owned.find(item);
        return found == owned.end() ? -1 : found->second;
    }
    // With archive left null every picture lookup fails, and the windows have to lay themselves
    // out without pictures.
    CGameDataEntry* FindImage(const char* name) override { return archive ? archive->Find(name) : nullptr; }
    int IsCityMode() override { return cityMode; }
    int IsNoSortieMap() override { return noSortieMap; }
    // One bit per slot: the default value is 1 + 32 + 64 = 97, so slot 5 gives (97 >> 5) & 1 = 1
    // and slot 1 gives 0.
    int IsEquipped(int slot) override { return (equipped >> slot) & 1; }
    int IsCraftDead() override { return dead; }
    int IsTakeoffBlocked() override { return blocked; }
    int FormationState() override { return formationState; }
    int FormationShape() override { return formationShape; }
    void SuspendFlightFormation() override { ++suspended; }
    void BringToFront(int layer) override { fronts.push_back(layer); }
    int StartImageSequence(const char* archive, uint8_t, int32_t, int32_t value2) override
    {
        // The parameter hides the field of the same name. Only it and value2 are kept, joined as
        // in "Influence.tex:112", and the 1 returned below reports success to the caller.
        sequences.push_back(std::string(archive) + ":" + std::to_string(value2));
        return 1;
    }
    int32_t FindCompletableQuest() override { return completable; }
    void StartSortie(int32_t quest) override { sorties.push_back(quest); }
    int IsCountdownRunning() override { return countdownRunning; }
    float CountdownSeconds() override { return countdown; }
    // The host never counts down by itself: the time moves only when window code writes it back
    // here.
    void SetCountdownSeconds(float seconds) override { countdown = seconds; }
    void StopCountdown() override { countdownRunning = 0; }
    void ShowCenterNotice(int image) override { notices.push_back(image); }
    // Null text is stored as an empty string, because assigning a null pointer to std::string is
    // undefined.
    void SetToolTip(int, int, const char* text) override { tooltip = text ? text : ""; }
    void SetGaugePosition(int x, int y, int width) override
    {
        gaugeX = x;
        gaugeY = y;
        gaugeWidth = width;
    }
    void ShowItemToolTip(CItem* item, int x, int y) override
    {
        tooltipItem = item;
        tooltipX = x;
        tooltipY = y;
    }
    void SetInfoSecret(int secret) override { secrets.push_back(secret); }
    void PrepareFormationForQuest(const char*) override {}
    void ClearFormationCreateState() override {}
    // Only the type is kept, so the contents of a request cannot be checked through this host.
    void SendField(const CRequest& request) override { sent.push_back(request.Type); }

    void AddItem(int32_t number, const char* name, uint8_t kind = 0)
    {
        ITEM_INFO info{};
        info.ItemNum = static_cast<uint32_t>(number);
        info.Kind = kind;
        // The record starts zeroed and at most size - 1 bytes are copied, so a long name is cut
        // but still ends in a zero byte.
        std::strncpy(info.ItemName, name, sizeof(info.ItemName) - 1);
        items[number] = info;
    }
    void AddMonster(int32_t number, const char* name)
    {
        MONSTER_INFO info{};
        info.MonsterNum = static_cast<uint32_t>(number);
        std::strncpy(info.Name, name, sizeof(info.Name) - 1);
        monsters[number] = info;
    }

    struct BOX
    {
        std::string text;
        int type;
        int32_t param1;
    };

    CHARACTER_INFO own{};
    CGameData* archive = nullptr; // the interface pictures
    float posX = 0, posZ = 0;
    std::vector<std::string> lines;
    std::vector<BOX> boxes;
    std::vector<int> sounds;
    float frame = 0.0f;
    std::map<int32_t, ITEM_INFO> items;
    std::map<int32_t, MONSTER_INFO> monsters;
    std::map<uint16_t, MAP_INFO> maps;
    std::map<int32_t, int32_t> owned;
    int cityMode = 1, noSortieMap = 0, dead = 0, blocked = 0;
    // Slots 0, 5 and 6 are filled, the ones the take-off tests name radar, armour and engine.
    int equipped = (1 << POS_RADAR_SLOT) | (1 << 5) | (1 << 6);
    int formationState = 0, formationShape = 0, suspended = 0;
    std::vector<int> fronts;
    std::vector<std::string> sequences;
    int32_t completable = 0;
    std::vector<int32_t> sorties;
    int countdownRunning = 0;
    float countdown = 0;
    std::vector<int> notices;
    std::string tooltip;
    CItem* tooltipItem = nullptr;
    int tooltipX = 0, tooltipY = 0;
    int gaugeX = 0, gaugeY = 0, gaugeWidth = 0;
    std::vector<int> secrets;
    std::vector<uint16_t> sent;

private:
    static constexpr int POS_RADAR_SLOT = 0;
    // Declared last, so it is constructed after all the fields the host answers from and destroyed
    // before them.
    CScopedMissionHost m_Scoped;
};

// The test's quests, compiled from script text, as g_pQuestManager for the test's lifetime.
class CScopedQuests
{
public:
    explicit CScopedQuests(const std::string& script) : m_pPrevious(g_pQuestManager)
    {
        m_Manager.CompileQuestTexts({"\n", script});
        g_pQuestManager = &m_Manager;
    }
    // Putting back the earlier pointer, not null, lets scopes nest as long as they end in reverse
    // order.
    ~CScopedQuests() { g_pQuestManager = m_pPrevious; }
    CQuestManager& operator*() { return m_Manager; }
    CQuestManager* operator->() { return &m_Manager; }
    // Tests call this again for the same quest to move it from running to completed. Fields other
    // than the index and state stay zero.
    void SetState(int32_t quest, uint8_t state)
    {
        CHARACTER_QUEST entry{};
        entry.QuestIndex = quest;
        entry.QuestState = state;
        m_Manager.AddCharacterQuest(entry);
    }

private:
    CQuestManager m_Manager;
    CQuestManager* m_pPrevious;
};

} // namespace mission_test
