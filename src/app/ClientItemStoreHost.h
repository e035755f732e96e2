#pragma once
// The application's side of the item store: its message list, request word, quest manager, fatal
// exit, the own craft's worn equipment and skills, the game screen's notices and the tutorial.
// Windows answer nothing while they do not exist.

#include "data/ItemStoreHost.h"

class CClientApplication;

class CClientItemStoreHost final : public ItemStoreHost
{
public:
    explicit CClientItemStoreHost(CClientApplication& app) : m_App(app) {}

    const CHARACTER_INFO* GetOwnCharacter() override;
    bool HasSystemMessageList() override;
    void AddSystemMessage(const std::string& text, uint32_t colour, int kind) override;
    void SetRequestEnable(int enable) override;
    int64_t GetMoney() override;
    void SetMoney(int64_t money) override;
    void ReplayTutorialMessages() override;
    void OnCraftModelUnreadable(const std::string& fileName) override;
    bool FindCompletableQuest() override;
    // The in-game main's wars in progress, which decide the nation marks.
    int GetWarCount() override;
    // Weapons, armour, engine, radar, accessories and badge of the own craft.
    void EquipOnCraft(CItem& item, bool quiet) override;
    void RefreshCraftEngine() override;
    void ClearCraftSlot(int position, bool quiet) override;
    // A weapon whose count changed shows its empty or loaded look again.
    void RefreshCraftWeapon(int position) override;
    void AddSkillRecord(const ITEM_INSTANCE& record) override;
    // The armour's look decides the craft's model number, whose archive the server checks.
    std::string GetCraftModelFile() override;
    bool IsTutorialRunning() override;
    void ShowCenterNotice(int image, float showSeconds, float fadeSeconds) override;
    // The craft's carried weight, the inventory's slots and the item tooltip follow the store: a
    // deleted or replaced item must leave no slot or popup pointing at it.
    void OnItemsChanged() override;
    void RefreshItemWindowScroll() override;
    // Only in the shop state, where the try-ons stand in for the worn items.
    void RefreshEquipCacheInShop() override;
    // The coin inserted in the open lucky machine.
    const CItem* GetBuildingWindowItem(int windowKind) override;
    void RemoveBuildingWindowItem(int windowKind) override;

private:
    CClientApplication& m_App;
};
