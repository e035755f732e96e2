/*
 * Makes concrete window objects and hands them out as interface pointers, so that callers need not
 * include the window classes. Each call to a create or make function gives a new object owned by
 * the caller; only the maker itself is shared.
 */
#include "windows/WindowFactory.h"

#include "faces/SelectWindow.h"
#include "faces/WindowMaker.h"
#include "windows/GameWindowSet.h"
#include "windows/hud/FadingImageOverlay.h"
#include "windows/missions/MissionWindows.h"
#include "windows/select/CharacterSelectWindow.h"

std::unique_ptr<IFadingOverlay> CreateFadingOverlay(int kind, float seconds, int flag)
{
    return std::make_unique<CFadingImageOverlay>(kind, seconds, flag);
}

std::unique_ptr<IMissionWindows> CreateMissionWindows()
{
    return std::make_unique<CMissionWindows>();
}

namespace
{
class CGameWindowMaker final : public IWindowMaker
{
public:
    std::unique_ptr<IGameWindowSet> MakeGameWindowSet() override { return std::make_unique<CGameWindowSet>(); }
    SELECT_SCREEN MakeSelectScreen() override
    {
        auto select = std::make_unique<CCharacterSelectWindow>();
        // Taken before the move, which leaves select null; both members of the result refer to the
        // same window.
        ISelectWindow* face = select.get();
        return {std::move(select), face};
    }
};
} // namespace

IWindowMaker& GameWindowMaker()
{
    static CGameWindowMaker maker;
    return maker;
}
