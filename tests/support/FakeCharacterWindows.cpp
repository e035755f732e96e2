/*
 * Stands in for the character windows by passing calls on under an "Interface::Method" string.
 * Actions go to NoteFaceCall with their arguments, getters take their result from FaceAnswer, and
 * WndProc does both, noting the message before it asks for the answer.
 */
#include "support/FakeCharacterWindows.h"

#include "support/FakeFaceRecordInternal.h"
#include "ui/UIWindow.h"

ICharacterInfoWindow* CFakeCharacterWindows::CharacterInfoWindow()
{
    // Handed back as it stands, without a note of the call.
    return characterInfoWindowFace;
}

void CFakeCharacterWindows::RenderCharacterInfo()
{
    NoteFaceCall("ICharacterWindows::RenderCharacterInfo");
}

void CFakeCharacterWindows::OnItemUseTimer(int32_t skillNumber)
{
    NoteFaceCall("ICharacterWindows::OnItemUseTimer", skillNumber);
}

int CFakeCharacterInfoWindow::WndProc(UINT msg, WPARAM wParam, LPARAM lParam)
{
    NoteFaceCall("ICharacterInfoWindow::WndProc", msg, wParam, lParam);
    // Passes UI_MESSAGE_NOT_CONSUMED where the getters pass an empty value.
    return FaceAnswer<int>("ICharacterInfoWindow::WndProc", UI_MESSAGE_NOT_CONSUMED, msg, wParam, lParam);
}

void CFakeCharacterInfoWindow::Render()
{
    NoteFaceCall("ICharacterInfoWindow::Render");
}

void CFakeCharacterInfoWindow::Tick()
{
    NoteFaceCall("ICharacterInfoWindow::Tick");
}

BOOL CFakeCharacterInfoWindow::IsShown() const
{
    return FaceAnswer<BOOL>("ICharacterInfoWindow::IsShown", {});
}

void CFakeCharacterInfoWindow::SetShown(BOOL shown)
{
    // Stores nothing here: IsShown takes its value from FaceAnswer, not from a field set by this
    // call.
    NoteFaceCall("ICharacterInfoWindow::SetShown", shown);
}

void CFakeCharacterInfoWindow::EndShopSkill()
{
    NoteFaceCall("ICharacterInfoWindow::EndShopSkill");
}

void CFakeCharacterInfoWindow::ShowServerInfo(int32_t page)
{
    NoteFaceCall("ICharacterInfoWindow::ShowServerInfo", page);
}

void CFakeCharacterInfoWindow::ShowSkillIcons()
{
    NoteFaceCall("ICharacterInfoWindow::ShowSkillIcons");
}

uint64_t CFakeCharacterInfoWindow::GetSelectedItem() const
{
    return FaceAnswer<uint64_t>("ICharacterInfoWindow::GetSelectedItem", {});
}

void CFakeCharacterInfoWindow::ClearSelectedItem()
{
    // Likewise changes no field that GetSelectedItem reads.
    NoteFaceCall("ICharacterInfoWindow::ClearSelectedItem");
}

void CFakeCharacterInfoWindow::UseSkill(int32_t skillNumber)
{
    NoteFaceCall("ICharacterInfoWindow::UseSkill", skillNumber);
}
