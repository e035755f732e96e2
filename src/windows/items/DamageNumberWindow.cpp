/*
 * Hit reports become list entries that hold a unit index, a style and split decimal digits;
 * ticking ages them and drawing looks the unit up anew each frame. No unit pointer is kept, so a
 * unit may vanish while its number is still running. Position comes from the entry's seconds and
 * opacity from its fade step, and ticking alone removes entries. Pictures that were not made are
 * skipped when drawing.
 */
#include "windows/items/DamageNumberWindow.h"

#include "platform/ByteReader.h"
#include "ui/UIImage.h"
#include "windows/items/ItemWindowHost.h"
#include "world/Scene.h"
#include "world/Unit.h"

#include <cstdio>
#include <string>

namespace
{
constexpr float kDamageStepSeconds = 0.1f;
constexpr int kDamageLastStep = 10;
constexpr float kDamageRisePerSecond = 60.0f;
constexpr int kDamageRiseStart = 72;
constexpr int kDamageMissOffset = 20;

struct DAMAGE_DIGIT_GLYPHS
{
    int Width;
    int Height;
};
constexpr DAMAGE_DIGIT_GLYPHS kDamageNormalGlyphs{18, 15};
constexpr DAMAGE_DIGIT_GLYPHS kDamageCriticalGlyphs{22, 19};
} // namespace

CDamageNumberWindow::CDamageNumberWindow() : m_Pictures(CWindowPictures::AddTo(*this)) {}

CDamageNumberWindow::~CDamageNumberWindow() = default;

HRESULT CDamageNumberWindow::InitDeviceObjects()
{
    m_Pictures.Add(m_pNormal, "DgNormal");
    m_Pictures.Add(m_pCritical, "DgCriti");
    m_Pictures.Add(m_pMiss, "DgMiss");
    return S_OK;
}

void CDamageNumberWindow::AddDamage(std::span<const uint8_t> shown)
{
    orv::ByteReader reader(shown);
    const auto index = reader.read<uint16_t>();
    const auto damage = reader.read<uint16_t>();
    const auto style = reader.read<uint8_t>();
    // All three fields are read first and checked once, so a record that is too short adds
    // nothing.
    if (reader.ok()) AddDamage(index, damage, style);
}

void CDamageNumberWindow::AddDamage(uint16_t unitIndex, int damage, int style)
{
    DAMAGE_ENTRY entry;
    entry.UnitIndex = unitIndex;
    entry.Style = style;
    // A minus sign counts as the digit 0.
    for (char c : std::to_string(damage)) entry.Digits.push_back(c >= '0' && c <= '9' ? c - '0' : 0);
    m_Numbers.push_back(std::move(entry));
}

void CDamageNumberWindow::Tick()
{
    Tick(itemwin::FrameSeconds());
}

void CDamageNumberWindow::Tick(float seconds)
{
    // One step timer for all numbers, counted down once per number examined.
    for (auto it = m_Numbers.begin(); it != m_Numbers.end();)
    {
        m_fStepTimer -= seconds;
        it->Seconds += seconds;
        // The timer restarts at a full 0.1 s and drops the overshoot. The step goes to the number
        // being examined when it runs out; a single number passes step 10 after roughly 1.1 s.
        if (m_fStepTimer < 0.0f)
        {
            m_fStepTimer = kDamageStepSeconds;
            ++it->FadeStep;
        }
        if (it->FadeStep > kDamageLastStep)
            it = m_Numbers.erase(it);
        else
            ++it;
    }
}

void CDamageNumberWindow::DrawDigits(const DAMAGE_ENTRY& entry, int x, int y, DWORD colour, float scale)
{
    // Any style other than miss and critical is drawn with the normal digits.
    const bool critical = entry.Style == DAMAGE_STYLE_CRITICAL;
    CUIImage* image = critical ? m_pCritical : m_pNormal;
    if (!image) return;
    const DAMAGE_DIGIT_GLYPHS glyphs = critical ? kDamageCriticalGlyphs : kDamageNormalGlyphs;
    int offset = 0;
    for (int digit : entry.Digits)
    {
        // The digits lie side by side in one picture: a normal 3 is cut from x 54 to 72.
        image->SetRect(digit * glyphs.Width, 0, digit * glyphs.Width + glyphs.Width, glyphs.Height);
        image->SetScale(scale, scale);
        image->SetColor(colour);
        DrawImageAt(image, static_cast<float>(x + offset), static_cast<float>(y));
        // The advance is cut to whole pixels after each digit: at scale 1.25 the normal digits
        // start at 0, 22 and 44.
        offset = static_cast<int>(offset + scale * static_cast<float>(glyphs.Width));
    }
}

void CDamageNumberWindow::Render()
{
    if (!g_pScene) return;
    // The factor is 1/1024, so a screen 1280 wide gives scale 1.25.
    const float scale = static_cast<float>(itemwin::ScreenWidth()) * 0.0009765625f;
    for (const DAMAGE_ENTRY& entry : m_Numbers)
    {
        const CUnit* unit = g_pScene->FindUnit(entry.UnitIndex);
        if (!unit || unit->m_nScreenZ <= 0) continue;
        const int x = unit->m_nScreenX;
        const int y = static_cast<int>(unit->m_nScreenY - entry.Seconds * kDamageRisePerSecond - kDamageRiseStart);
        // Step 0 gives alpha 255, step 5 gives 127 and step 10 gives 0, so an entry is already
        // invisible when it is erased.
        const DWORD alpha = static_cast<DWORD>((1.0f - entry.FadeStep * 0.1f) * 255.0f);
        const DWORD colour = alpha << 24 | 0xFFFFFF;
        if (entry.Style == DAMAGE_STYLE_MISS)
        {
            if (!m_pMiss) continue;
            m_pMiss->SetColor(colour);
            DrawImageAt(m_pMiss, static_cast<float>(x - kDamageMissOffset), static_cast<float>(y));
        }
        else
            DrawDigits(entry, x, y, colour, scale);
    }
}
