#pragma once
// The neighbours of the item store: the own craft, the windows, the message list and the
// application.

#include <cstdint>
#include <string>

class CItem;
struct CHARACTER_INFO;
struct ITEM_INSTANCE;

// What the store needs of the craft, the windows and the application. Every operation is the
// host's to answer: a host that left one out would drop the store's work without a word.
class ItemStoreHost
{
public:
    virtual ~ItemStoreHost() = default;
    virtual const CHARACTER_INFO* GetOwnCharacter() = 0;
    // The system message list; lines are dropped while it does not exist.
    virtual bool HasSystemMessageList() = 0;
    virtual void AddSystemMessage(const std::string& text, uint32_t colour, int kind) = 0;
    // The item window's money.
    virtual int64_t GetMoney() = 0;
    virtual void SetMoney(int64_t money) = 0;
    // The craft: a worn item put on, a slot (weapons, armour, radar, accessories, badge) cleared.
    // The item may be one the store does not hold (a try-on): the craft wears it as it is.
    virtual void EquipOnCraft(CItem& item, bool quiet) = 0;
    virtual void ClearCraftSlot(int position, bool quiet) = 0;
    // The worn engine's values read again after an enchantment, the craft flying on as it was.
    virtual void RefreshCraftEngine() = 0;
    // The weapon objects of slot 2 or 4 after the weapon's count changed.
    virtual void RefreshCraftWeapon(int position) = 0;
    // Skill records go to the own craft's skill list.
    virtual void AddSkillRecord(const ITEM_INSTANCE& record) = 0;
    // Craft parameters, item window and item tooltip after the items changed.
    virtual void OnItemsChanged() = 0;
    // The item window's inventory scrolled to its last page, where an item moved into it lands.
    virtual void RefreshItemWindowScroll() = 0;
    // The in-game interface's copy of the worn item numbers, renewed after an equipment change made
    // in a shop, so that leaving the shop's try-ons restores what the craft really wears.
    virtual void RefreshEquipCacheInShop() = 0;
    virtual void SetRequestEnable(int enable) = 0;
    // Wars in progress; negative without the in-game interface.
    virtual int GetWarCount() = 0;
    // Item lines are held back while the tutorial runs.
    virtual bool IsTutorialRunning() = 0;
    // The craft's model file for the armour checksum; empty when the craft has none.
    virtual std::string GetCraftModelFile() = 0;
    // The model file could not be read: the client ends (the application's fatal exit).
    virtual void OnCraftModelUnreadable(const std::string& fileName) = 0;
    // The application finds a quest whose completion conditions are met now.
    virtual bool FindCompletableQuest() = 0;
    // The game screen's centre notice image for that long, then its fade.
    virtual void ShowCenterNotice(int image, float showSeconds, float fadeSeconds) = 0;
    // The item the open building window of that kind holds; null when none is open.
    virtual const CItem* GetBuildingWindowItem(int windowKind) = 0;
    virtual void RemoveBuildingWindowItem(int windowKind) = 0;
    // The insertions and count updates kept during the tutorial go through their handlers again.
    virtual void ReplayTutorialMessages() = 0;
};
