/*
 * Swaps eight family bindings on construction and restores them on destruction. Each pointer
 * member keeps what was bound before, or null if nothing was.
 */
#include "support/FakeWindows.h"

namespace
{
// Binds the fake in place of the family bound now, which it returns.
template <class Family>
Family* BindInstead(Family& fake)
{
    // The typed null only selects the family; no object is passed.
    Family* before = faces::Bound(static_cast<const Family*>(nullptr));
    if (before) faces::Unbind(*before);
    faces::Bind(fake);
    return before;
}

// With a null `before`, the family is left unbound, as it was found.
template <class Family>
void BindAgain(Family& fake, Family* before)
{
    faces::Unbind(fake);
    if (before) faces::Bind(*before);
}
} // namespace

// The fakes are declared ahead of the pointers, so they are fully built before these initialisers
// bind them.
CFakeWindows::CFakeWindows()
    : m_pHudBefore(BindInstead<IHudWindows>(hud)),
      m_pCharacterBefore(BindInstead<ICharacterWindows>(character)),
      m_pCityBefore(BindInstead<ICityWindows>(city)), m_pItemsBefore(BindInstead<IItemWindows>(items)),
      m_pShopsBefore(BindInstead<IShopWindows>(shops)), m_pSocialBefore(BindInstead<ISocialWindows>(social)),
      m_pMissionsBefore(BindInstead<IMissionWindows>(missions)), m_pWarBefore(BindInstead<IWarWindows>(war))
{
    ResetFaceRecord();
}

CFakeWindows::~CFakeWindows()
{
    // Restores in the reverse of the binding order.
    BindAgain<IWarWindows>(war, m_pWarBefore);
    BindAgain<IMissionWindows>(missions, m_pMissionsBefore);
    BindAgain<ISocialWindows>(social, m_pSocialBefore);
    BindAgain<IShopWindows>(shops, m_pShopsBefore);
    BindAgain<IItemWindows>(items, m_pItemsBefore);
    BindAgain<ICityWindows>(city, m_pCityBefore);
    BindAgain<ICharacterWindows>(character, m_pCharacterBefore);
    BindAgain<IHudWindows>(hud, m_pHudBefore);
    ResetFaceRecord();
}
