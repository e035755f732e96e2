#include "windows/select/CharacterSelectWindow.h"

#include "app/AppServices.h"
#include "core/ByteReader.h"
#include "net/FieldSocketManager.h"
#include "net/MessageTypes.h"

#include <cstring>

CCharacterSelectWindow::CCharacterSelectWindow()
{
    g_pCharacterSelectWindow = this;
}

CCharacterSelectWindow::~CCharacterSelectWindow()
{
    if (g_pCharacterSelectWindow == this) g_pCharacterSelectWindow = nullptr;
}

void CCharacterSelectWindow::SetSlot(int index, CHARACTER_SUMMARY summary)
{
    if (index < 0 || index >= SELECT_SLOT_COUNT) return;
    m_Summaries[index] = summary;
}

int CCharacterSelectWindow::StoreCharacterInfo(CHARACTER_INFO character)
{
    for (int i = 0; i < SELECT_SLOT_COUNT; ++i)
    {
        if (m_Summaries[i].CharacterUniqueNumber == 0 ||
            m_Summaries[i].CharacterUniqueNumber != character.CharacterUniqueNumber)
            continue;
        m_Records[i] = character;
        return 1;
    }
    return 0;
}

void CCharacterSelectWindow::ClearSlot(int index)
{
    if (index >= 0 && index < SELECT_SLOT_COUNT) m_Records[index] = CHARACTER_INFO{};
}

int CCharacterSelectWindow::GetSelectedSlot() const
{
    return m_pSelectScene ? m_pSelectScene->m_nIndex : 0;
}

int CCharacterSelectWindow::FindFirstOccupiedSlot() const
{
    for (int i = 0; i < SELECT_SLOT_COUNT; ++i)
        if (m_Summaries[i].CharacterUniqueNumber != 0) return i;
    return -1;
}

int CCharacterSelectWindow::FindFreeSlot() const
{
    for (int i = 0; i < SELECT_SLOT_COUNT; ++i)
        if (m_Summaries[i].CharacterUniqueNumber == 0) return i;
    return -1;
}

int CCharacterSelectWindow::CountOccupiedSlots() const
{
    int count = 0;
    for (const CHARACTER_SUMMARY& summary : m_Summaries)
        if (summary.CharacterUniqueNumber != 0) ++count;
    return count;
}

void CCharacterSelectWindow::SelectCarouselSlot(int index)
{
    if (m_pSelectScene) m_pSelectScene->SelectSlot(index);
}

void CCharacterSelectWindow::RequestCharacter()
{
    for (CHARACTER_INFO& record : m_Records) record = CHARACTER_INFO{};
    const int slot = GetSelectedSlot();
    if (slot < 0 || slot >= SELECT_SLOT_COUNT || m_Summaries[slot].CharacterUniqueNumber == 0) return;
    orv::ByteWriter body;
    body.write(GetAppAccountUniqueNumber()).write(m_Summaries[slot].CharacterUniqueNumber);
    if (g_pFieldSocketManager)
        g_pFieldSocketManager->SendMsg(T_FC_CHARACTER_GET_CHARACTER, body.bytes().data(),
                                       static_cast<int>(body.size()));
}
