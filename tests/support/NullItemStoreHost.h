#pragma once
// A host for an item store whose test needs no neighbour: it answers nothing and keeps nothing.
// Tests that watch a neighbour override the operations they read.

#include "data/ItemStoreHost.h"

class CNullItemStoreHost : public ItemStoreHost
{
public:
    const CHARACTER_INFO* GetOwnCharacter() override { return nullptr; }
    bool HasSystemMessageList() override { return false; }
    void AddSystemMessage(const std::string&, uint32_t, int) override {}
    int64_t GetMoney() override { return 0; }
    void SetMoney(int64_t) override {}
    void EquipOnCraft(CItem&, bool) override {}
    void ClearCraftSlot(int, bool) override {}
    void RefreshCraftEngine() override {}
    void RefreshCraftWeapon(int) override {}
    void AddSkillRecord(const ITEM_INSTANCE&) override {}
    void OnItemsChanged() override {}
    void RefreshItemWindowScroll() override {}
    void RefreshEquipCacheInShop() override {}
    void SetRequestEnable(int) override {}
    int GetWarCount() override { return -1; }
    bool IsTutorialRunning() override { return false; }
    std::string GetCraftModelFile() override { return {}; }
    void OnCraftModelUnreadable(const std::string&) override {}
    bool FindCompletableQuest() override { return false; }
    void ShowCenterNotice(int, float, float) override {}
    const CItem* GetBuildingWindowItem(int) override { return nullptr; }
    void RemoveBuildingWindowItem(int) override {}
    void ReplayTutorialMessages() override {}
};
