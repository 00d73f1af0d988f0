/*
 * Draws the quick trade and bounty panel and turns its button presses into user actions. The outer
 * window holds one window for metal and one for crystal, both with a buy and a sell button, and a
 * pirate window with a bounty button. Presses go to g_UserActionSystem, which also supplies the
 * trade amounts; prices, bounties and the raid countdown are read from the galaxy when a text is
 * asked for or the panel is drawn. Whether pirates are active decides the backdrop and whether the
 * pirate part shows, and the top window's right cap picks between the normal and the
 * high-resolution layout.
 */
#include "Kt/Window/HUDWindows/QuickMarketWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/DirectX/DirectInput.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/Window/WindowDefs.h"
#include "Engine/Window/WindowPainter.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/UserActionSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/Market.h"
#include "Kt/Galaxy/PirateRaidSystem.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Window/HUDWindows/TopWindow.h"
#include "Kt/Window/Support/HUD.h"
#include "Kt/Window/Support/HUDColor.h"
#include "Kt/Window/Support/MarketScreenInfoCard.h"
#include "Kt/Window/Support/PlayerLookBrushes.h"
#include "Kt/Window/WindowDefRead.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

namespace Yarv
{

namespace
{

// Any resource other than metal is taken as crystal, so a further resource would need a branch of
// its own here.
UserInputID::Enum GetTradeAction(int resource, bool isBuy)
{
    if (resource == ResourceType::Metal)
    {
        return isBuy ? UserInputID::ActionBuyMetal : UserInputID::ActionSellMetal;
    }
    return isBuy ? UserInputID::ActionBuyCrystal : UserInputID::ActionSellCrystal;
}

bool IsShiftDown()
{
    return g_DirectInput.IsShiftDown();
}

} // namespace

// False without a galaxy, and the check order keeps GetGalaxy from being called then. A true
// result therefore also tells QuickPirateWindow::Render that there is a galaxy to read.
bool ArePiratesOn()
{
    return g_Game.HasGalaxy() && g_Game.GetGalaxy().GetPirateRaidSystem().GetState() != PirateRaidState::Inactive;
}

QuickMarketTradeButton::QuickMarketTradeButton(const wchar_t* name, int resource, bool isBuy)
    : ScreenButton(name, nullptr), m_Resource(resource), m_IsBuy(isBuy)
{
    // The button is its own listener, so its presses arrive in OnScreenButtonPressed below.
    SetCallback(this);
}

void QuickMarketTradeButton::Load(Archive& archive)
{
    ScreenButton::Load(archive);
    archive.ReadSingleLine(L"icon", m_Icon);
}

void QuickMarketTradeButton::FormatTotal(float unitPrice, float amount, wchar_t (&text)[32])
{
    // Rounds the whole product, not the unit price, to the nearest integer with halves going away
    // from zero: 2.75 for 50 units is 137.5 and shows as 138.
    std::swprintf(text, 32, L"%d", static_cast<int>(std::lround(unitPrice * amount)));
}

const wchar_t* QuickMarketTradeButton::GetText() const
{
    // Emptied first, so the text is blank without a galaxy. The buffer belongs to the button,
    // which keeps the returned pointer usable until the next call rewrites it.
    m_Text[0] = 0;
    if (!g_Game.HasGalaxy())
    {
        return m_Text;
    }
    const Market& market = g_Game.GetGalaxy().GetMarket();
    const ResourceType::Enum resource = static_cast<ResourceType::Enum>(m_Resource);
    // The buy price depends on the active player, while the sell price is asked for by resource
    // alone.
    const float price = m_IsBuy ? market.GetBuyPrice(resource, g_Game.GetActivePlayerIndex()).GetValue()
                                : market.GetSellPrice(resource).GetValue();
    // Shift is read on every call, so the total follows the key without the button being told of a
    // change.
    const float amount = g_UserActionSystem.GetPressAmount(m_IsBuy ? PressAmountKind::Buy : PressAmountKind::Sell)
                             .GetIncrease(IsShiftDown());
    FormatTotal(price, amount, m_Text);
    return m_Text;
}

Color QuickMarketTradeButton::GetTextColor() const
{
    const float alpha = GetAlphaColor().a;
    return m_IsBuy ? g_HUDColor.GetMarketBuyPriceColor(alpha) : g_HUDColor.GetMarketSellPriceColor(alpha);
}

void QuickMarketTradeButton::OnScreenButtonPressed(ScreenButton& screenButton, ButtonPressType::Enum)
{
    ASSERT_TEXT(&screenButton == this, L"screenButton == this");
    // The action id carries the resource and the direction but no amount, so the amount shown by
    // GetText is not handed over here.
    g_UserActionSystem.Perform(GetTradeAction(m_Resource, m_IsBuy), true);
}

bool QuickMarketTradeButton::OnCursorQuery(const CursorCoord& cursor)
{
    // The base still gets the query, but its answer is dropped: this button returns true in every
    // case, with or without an info card to fill.
    ScreenButton::OnCursorQuery(cursor);
    if (MarketScreenInfoCard* const pCard = g_HUD.GetMarketScreenInfoCard())
    {
        const ResourceType::Enum resource = static_cast<ResourceType::Enum>(m_Resource);
        const ButtonPressAmount& amount =
            g_UserActionSystem.GetPressAmount(m_IsBuy ? PressAmountKind::Buy : PressAmountKind::Sell);
        if (m_IsBuy)
        {
            pCard->ShowBuyButtonCard(resource, false, m_Icon.GetBrush(), amount);
        }
        else
        {
            pCard->ShowSellButtonCard(resource, false, m_Icon.GetBrush(), amount);
        }
    }
    return true;
}

QuickMarketResourceWindow::QuickMarketResourceWindow(int resource)
    : ScreenWindow(L"QuickMarketResourceWindow"), m_BuyButton(L"BuyButton", resource, true),
      m_SellButton(L"SellButton", resource, false)
{
    AddChild(&m_BuyButton);
    AddChild(&m_SellButton);
}

QuickMarketResourceWindow::~QuickMarketResourceWindow()
{
    // The buttons are members that die before the base window does, so they are taken out of its
    // child list first.
    RemoveAllChildren();
}

void QuickMarketResourceWindow::Load(Archive& archive)
{
    ScreenWindow::Load(archive);
    archive.ReadBlock(L"buyButton", m_BuyButton);
    archive.ReadBlock(L"sellButton", m_SellButton);
}

QuickPirateWindow::IncreaseBountyOnHighestEnemyButton::IncreaseBountyOnHighestEnemyButton(
    ScreenButtonCallback* pCallback)
    : ScreenButton(L"IncreaseBountyOnHighestEnemyButton", pCallback)
{
}

void QuickPirateWindow::IncreaseBountyOnHighestEnemyButton::Load(Archive& archive)
{
    ScreenButton::Load(archive);
    archive.ReadSingleLine(L"icon", m_Icon);
}

Color QuickPirateWindow::IncreaseBountyOnHighestEnemyButton::GetTextColor() const
{
    // An index of -1 means there is no enemy to name and so no player colour to look up; the
    // window's own colour stands in.
    return m_PlayerIndex != -1 ? g_HUDColor.GetPlayerColor(m_PlayerIndex, GetAlphaColor().a) : GetAlphaColor();
}

// Clears the text and the icon before anything else, so nothing of the previous enemy remains when
// the index is -1 or the player can't be found. Any other index needs a galaxy, which Render has
// made sure of through ArePiratesOn.
void QuickPirateWindow::IncreaseBountyOnHighestEnemyButton::Refresh(int playerIndex, float bounty)
{
    m_PlayerIndex = playerIndex;
    m_Text[0] = 0;
    m_pPlayerIcon = nullptr;
    if (playerIndex != -1)
    {
        std::swprintf(m_Text, 32, L"%d", static_cast<int>(std::lround(bounty)));
        const Entity* const pPlayer = g_Game.GetGalaxy().GetPlayerSystem().GetNormalPlayer(playerIndex);
        if (pPlayer != nullptr && pPlayer->GetIPlayerPtr() != nullptr)
        {
            m_pPlayerIcon =
                PlayerLookBrushes::GetPlayerThemeBrush(*pPlayer->GetIPlayerPtr(), PlayerThemeType::PlanetIcon);
        }
    }
}

QuickPirateWindow::QuickPirateWindow() : ScreenWindow(L"QuickPirateWindow"), m_BountyButton(this)
{
    AddChild(&m_BountyButton);
}

QuickPirateWindow::~QuickPirateWindow()
{
    RemoveAllChildren();
}

void QuickPirateWindow::Load(Archive& archive)
{
    ScreenWindow::Load(archive);
    archive.ReadRect(L"wantedPictureArea", m_WantedPictureArea);
    archive.ReadRect(L"wantedNameArea", m_WantedNameArea);
    archive.ReadRect(L"wantedAmountIconArea", m_WantedAmountIconArea);
    archive.ReadRect(L"wantedAmountTextArea", m_WantedAmountTextArea);
    WindowDefRead::ReadFontId(archive, L"wantedAmountTextFont", m_WantedAmountTextFont);
    archive.ReadRect(L"timeBarArea", m_TimeBarArea);
    archive.ReadBlock(L"increaseBountyOnHighestEnemyButton", m_BountyButton);
}

Rectangle QuickPirateWindow::GetTimeBarFill(const Rectangle& bar, float fraction)
{
    // The clamp keeps the fill inside the bar, and the width is cut down to whole pixels. A bar
    // from 10 to 210 with a fraction of 0.25 is filled from 10 to 60; a fraction of 1.3 fills it
    // to 210.
    const float clamped = std::clamp(fraction, 0.0f, 1.0f);
    const int width = static_cast<int>(static_cast<float>(bar.m_Right - bar.m_Left) * clamped);
    return Rectangle(bar.m_Left, bar.m_Top, bar.m_Left + width, bar.m_Bottom);
}

float QuickPirateWindow::GetCountdownFraction(float remaining, float total)
{
    // The bar grows as time runs out: 30 left of 120 gives 0.75. A total of 0 gives a full bar
    // instead of a division by zero. More time left than the total gives a negative value, such as
    // -0.25 for 150 of 120, which GetTimeBarFill clamps to an empty bar.
    return total > 0.0f ? 1.0f - remaining / total : 1.0f;
}

bool QuickPirateWindow::IsWindowEnabled(const Window* pChild) const
{
    // Only the bounty button has conditions. It needs an enemy to act on, as found by the latest
    // Refresh, and an active player who has not lost.
    if (pChild != &m_BountyButton)
    {
        return true;
    }
    const Entity* const pActive = g_Game.HasGalaxy() ? g_Game.GetGalaxy().GetPlayerSystem().GetActivePlayer() : nullptr;
    return m_BountyButton.GetPlayerIndex() != -1 && pActive != nullptr && !pActive->GetIPlayerPtr()->HasLost();
}

void QuickPirateWindow::OnScreenButtonPressed(ScreenButton& screenButton, ButtonPressType::Enum)
{
    ASSERT_TEXT(&screenButton == &m_BountyButton, L"screenButton == this");
    g_UserActionSystem.Perform(UserInputID::ActionIncreaseBountyOnHighestEnemy, true);
}

void QuickPirateWindow::Render(const CursorCoord&)
{
    const bool arePiratesOn = ArePiratesOn();
    // Set before the early return, so that the button is hidden as well when the pirates are
    // inactive, and comes back once they are not.
    m_BountyButton.SetIsVisible(arePiratesOn);
    if (!arePiratesOn)
    {
        return;
    }
    const Galaxy& galaxy = g_Game.GetGalaxy();
    const PlayerSystem& players = galaxy.GetPlayerSystem();
    const int enemy = g_UserActionSystem.FindHighestBountyEnemy();
    // Without an enemy the bounty is passed as 0 rather than looked up with an index of -1.
    m_BountyButton.Refresh(enemy, enemy != -1 ? players.GetTotalBountyOnPlayer(enemy, UISimulationContext::UI) : 0.0f);
    const Rectangle& area = GetRect();
    const PirateRaidSystem& raids = galaxy.GetPirateRaidSystem();
    // This is the player the raids are aimed at now, which need not be the enemy on the button,
    // since that one comes from the bounty search above. With no target the picture, icon and
    // amount are left out, but the time bar below is still drawn.
    if (const Entity* const pTarget = raids.GetCurrentTargetPlayer())
    {
        const IPlayer* const pPlayer = pTarget->GetIPlayerPtr();
        // The layout's areas are relative to this window, so they are shifted by its top left
        // corner before painting.
        g_WindowPainter.PaintBrush(PlayerLookBrushes::GetPlayerPictureBrush(*pPlayer, PlayerPictureType::ButtonIcon),
                                   OffsetArea(m_WantedPictureArea, area.m_Left, area.m_Top), GetAlphaColor());
        g_WindowPainter.PaintBrush(PlayerLookBrushes::GetPlayerThemeBrush(*pPlayer, PlayerThemeType::PlanetIcon),
                                   OffsetArea(m_WantedAmountIconArea, area.m_Left, area.m_Top),
                                   g_HUDColor.GetPlayerColor(pPlayer->GetIndex(), GetAlphaColor().a));
        wchar_t text[32];
        std::swprintf(text, 32, L"%d",
                      static_cast<int>(
                          std::lround(players.GetTotalBountyOnPlayer(pPlayer->GetIndex(), UISimulationContext::UI))));
        PaintText(text, OffsetArea(m_WantedAmountTextArea, area.m_Left, area.m_Top), TextFormat::H_LEFT, true,
                  m_WantedAmountTextFont, g_HUDColor.GetPlayerColor(pPlayer->GetIndex(), GetAlphaColor().a));
    }
    const float fraction = GetCountdownFraction(raids.GetTimeToNextStep(), raids.GetTotalWaitingTime());
    // Placeholder: the NPC screen's countdown colours (its def's "barColor0" to "barColor2", blended by
    // the fraction) colour the bar here, with the NPC screen.
    g_WindowPainter.PaintRectangle(GetTimeBarFill(OffsetArea(m_TimeBarArea, area.m_Left, area.m_Top), fraction),
                                   g_HUDColor.GetWarningColor(GetAlphaColor().a), PaintBlend::NORMAL);
}

QuickMarketWindow::QuickMarketWindow(const TopWindow& topWindow)
    : Window(L"QuickMarketWindow"), m_TopWindow(topWindow), m_MetalWindow(ResourceType::Metal),
      m_CrystalWindow(ResourceType::Crystal)
{
    SetConsumesCursorInput(false);
    AddChild(&m_MetalWindow);
    AddChild(&m_CrystalWindow);
    AddChild(&m_PirateWindow);
}

QuickMarketWindow::~QuickMarketWindow()
{
    RemoveAllChildren();
}

void QuickMarketWindow::StartUp(WindowDefs& defs)
{
    defs.Register(*this, this, DEF_NAME);
    Settings::AddCallback(this);
}

void QuickMarketWindow::ShutDown(WindowDefs& defs)
{
    // Takes back both registrations in the reverse order of StartUp, so neither list still refers
    // to this window afterwards.
    Settings::RemoveCallback(this);
    defs.Unregister(*this);
}

void QuickMarketWindow::Load(Archive& archive)
{
    archive.ReadRect(L"topRightRefArea", m_TopRightRefArea);
    archive.ReadRect(L"highResTopRightRefArea", m_HighResTopRightRefArea);
    archive.ReadRect(L"backdropArea", m_BackdropArea);
    archive.ReadRect(L"noPiratesBackdropArea", m_NoPiratesBackdropArea);
    archive.ReadSingleLine(L"backdrop", m_Backdrop);
    archive.ReadSingleLine(L"highResBackdrop", m_HighResBackdrop);
    archive.ReadSingleLine(L"noPiratesBackdrop", m_NoPiratesBackdrop);
    archive.ReadSingleLine(L"noPiratesHighResBackdrop", m_NoPiratesHighResBackdrop);
    archive.ReadBlock(L"metalWindow", m_MetalWindow);
    archive.ReadBlock(L"crystalWindow", m_CrystalWindow);
    archive.ReadBlock(L"pirateWindow", m_PirateWindow);
    // Has to follow the reads above, since it chooses between the two reference areas.
    Place();
}

void QuickMarketWindow::Save(Archive&) const
{
    // Layouts are read, never written.
    ASSERT(false);
}

void QuickMarketWindow::OnSettingChanged(int index)
{
    if (index == SettingIndex::ShowQuickNPCWindow)
    {
        // Handles changes made while the window is registered; Place applies the value that is
        // already set when it runs.
        SetIsVisible(Settings::GetBool(SettingIndex::ShowQuickNPCWindow));
    }
}

Rectangle QuickMarketWindow::ComputeArea(const Rectangle& parent, const Rectangle& reference)
{
    // Horizontal edges are offsets from the parent's right side and vertical ones from its top.
    // With the right at 1280 and the top at 0, a reference of -260, 30, -20, 90 gives 1020, 30,
    // 1260, 90.
    return Rectangle(parent.m_Right + reference.m_Left, parent.m_Top + reference.m_Top,
                     parent.m_Right + reference.m_Right, parent.m_Top + reference.m_Bottom);
}

void QuickMarketWindow::Place()
{
    // Before the settings are set up the visibility is left as it is. This comes ahead of the
    // parent check, so it also applies to a window that has no parent yet.
    if (Settings::IsSetup())
    {
        SetIsVisible(Settings::GetBool(SettingIndex::ShowQuickNPCWindow));
    }
    if (!HasParent())
    {
        return;
    }
    // The cap is looked at only when Place runs, so a change there moves the window at the next
    // call, whereas Render changes the backdrop at its next frame.
    const Rectangle area = ComputeArea(GetParent()->GetRect(),
                                       m_TopWindow.IsRightCapAttached() ? m_HighResTopRightRefArea : m_TopRightRefArea);
    const Rectangle& current = GetRect();
    // An unchanged area is not set again, so repeated calls cost no more than the comparison.
    if (area.m_Left != current.m_Left || area.m_Top != current.m_Top || area.m_Right != current.m_Right ||
        area.m_Bottom != current.m_Bottom)
    {
        SetRect(area);
    }
}

void QuickMarketWindow::Render(const CursorCoord&)
{
    // Two conditions pick one of four brushes: the cap selects the resolution and the pirates
    // select the set. The area depends on the pirates alone.
    const bool isHighRes = m_TopWindow.IsRightCapAttached();
    const Rectangle& area = GetRect();
    if (ArePiratesOn())
    {
        PaintBrushStretched(*this, (isHighRes ? m_HighResBackdrop : m_Backdrop).GetBrush(),
                            OffsetArea(m_BackdropArea, area.m_Left, area.m_Top));
    }
    else
    {
        PaintBrushStretched(*this, (isHighRes ? m_NoPiratesHighResBackdrop : m_NoPiratesBackdrop).GetBrush(),
                            OffsetArea(m_NoPiratesBackdropArea, area.m_Left, area.m_Top));
    }
}

} // namespace Yarv
