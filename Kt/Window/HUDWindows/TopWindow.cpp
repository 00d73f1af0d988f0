/*
 * Builds, places and paints the bar at the top of the screen with its resource amounts, ship
 * slots, buttons and two end caps. TopWindow owns these pieces as members, adds them as children
 * in its constructor and passes each its own block of the layout in Load. A new layout or a
 * changed parent rectangle centres the bar first and then places the backdrop and caps from it.
 * The summaries and caps fetch the player through GetHUDActivePlayer on every paint and leave out
 * what needs one when it is null. The summaries share one EconomyInfoCard, which their cursor
 * queries switch to the matching content.
 */
#include "Kt/Window/HUDWindows/TopWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/Window/WindowDefs.h"
#include "Engine/Window/WindowPainter.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Window/Support/HUDColor.h"
#include "Kt/Window/Support/HUDSkinBrush.h"
#include "Kt/Window/Support/PlayerLookBrushes.h"
#include "Kt/Window/WindowDefRead.h"

#include <cmath>
#include <cwchar>

namespace Yarv
{

namespace
{

// TopWindow::Load pairs these by position with the credits, metal and crystal summaries, so the
// order matters.
const wchar_t* const SUMMARY_NAMES[ResourceType::Count] = {L"creditsSummaryWindow", L"metalSummaryWindow",
                                                           L"crystalSummaryWindow"};

// Indexed by TopWindow::Button: a key in the wrong place would load one button's layout into
// another.
const wchar_t* const BUTTON_KEYS[TopWindow::BUTTON_COUNT] = {
    L"openEscapeMenuButton", L"openResearchButton",           L"openPlayersButton",         L"openRelationshipsButton",
    L"openNPCButton",        L"toggleAttachedToEntityButton", L"toggleScreenShotModeButton"};

void PaintTopBarSkin(int slot, const Rectangle& area, const Color& color)
{
    g_WindowPainter.PaintBrush(HUDSkinBrush::GetBrush(slot), area, color);
}

Color GetRed(float alpha)
{
    return Color(NAMED_COLOR_RED, alpha);
}

} // namespace

const IPlayer* GetHUDActivePlayer()
{
    // The galaxy is asked for only once the game is known to have one. Callers get null both for
    // no galaxy and for no active player, and need not tell them apart.
    if (!g_Game.HasGalaxy())
    {
        return nullptr;
    }
    const Entity* const pPlayer = g_Game.GetGalaxy().GetPlayerSystem().GetActivePlayer();
    return pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
}

// The card is kept by reference, so it must outlive this window.
EconomySummaryWindow::EconomySummaryWindow(int resource, EconomyInfoCard& card)
    : ScreenWindow(L"EconomySummaryWindow"), m_Resource(resource), m_Card(card)
{
}

void EconomySummaryWindow::Load(Archive& archive)
{
    ScreenWindow::Load(archive);
    WindowDefRead::ReadFontId(archive, L"fontId", m_FontId);
    archive.ReadRect(L"iconArea", m_IconArea);
    archive.ReadRect(L"textArea", m_TextArea);
}

void EconomySummaryWindow::FormatAmount(float amount, wchar_t (&text)[32])
{
    // The format without decimals does the rounding, so 1249.6 is written as 1250.
    std::swprintf(text, 32, L"%.0f", static_cast<double>(amount));
}

void EconomySummaryWindow::Render(const CursorCoord&)
{
    const IPlayer* const pPlayer = GetHUDActivePlayer();
    if (pPlayer == nullptr)
    {
        return;
    }
    const Rectangle& area = GetRect();
    // The icon and text areas are measured from this window's top-left corner, so both are shifted
    // to where it lies now.
    PaintBrush(HUDSkinBrush::GetResourceHUDIconBrush(m_Resource), OffsetArea(m_IconArea, area.m_Left, area.m_Top));
    wchar_t text[32];
    FormatAmount(pPlayer->GetResourceAmount(static_cast<ResourceType::Enum>(m_Resource), UISimulationContext::UI),
                 text);
    // Only the alpha is taken from the window's own colour; the hue is the HUD's normal one.
    PaintText(text, OffsetArea(m_TextArea, area.m_Left, area.m_Top), TextFormat::H_LEFT, true, m_FontId,
              g_HUDColor.GetNormalColor(GetAlphaColor().a));
}

bool EconomySummaryWindow::OnCursorQuery(const CursorCoord&)
{
    // The card is shared with the other summaries, so each query sets it to this window's
    // resource.
    m_Card.ShowResourceCard(m_Resource);
    return true;
}

SlotSummaryWindow::SlotSummaryWindow(const wchar_t* name, bool isCapitalShips, EconomyInfoCard& card)
    : ScreenWindow(name), m_IsCapitalShips(isCapitalShips), m_Card(card)
{
}

void SlotSummaryWindow::Load(Archive& archive)
{
    ScreenWindow::Load(archive);
    WindowDefRead::ReadFontId(archive, L"fontId", m_FontId);
}

int SlotSummaryWindow::GetShownSupply(float maximum, float used)
{
    // Floor, not a plain cast, matters below zero: a maximum of 100 with 100.5 used gives -0.5 and
    // shows -1, where a cast would show 0. With 98.5 used, 1.5 free shows 1.
    return static_cast<int>(std::floor(maximum - used));
}

void SlotSummaryWindow::Render(const CursorCoord&)
{
    const IPlayer* const pPlayer = GetHUDActivePlayer();
    if (pPlayer == nullptr)
    {
        return;
    }
    const float alpha = GetAlphaColor().a;
    wchar_t text[32];
    // The window's own colour is the default; the branches below replace it with red, keeping the
    // same alpha so the text fades alike.
    Color color = GetAlphaColor();
    if (m_IsCapitalShips)
    {
        const int available = pPlayer->GetAvailableCapitalShipSlots(false, UISimulationContext::UI);
        std::swprintf(text, 32, L"%d", available);
        if (IsCapitalShipCountRed(available))
        {
            color = GetRed(alpha);
        }
    }
    else
    {
        const float maximum = pPlayer->GetMaxSupplySlots(false);
        const float used = pPlayer->GetSupplySlotsUsedByShips(UISimulationContext::UI);
        std::swprintf(text, 32, L"%d", GetShownSupply(maximum, used));
        // Tests the unrounded values, not the number shown: 99.5 used of 100 shows 0 and is not
        // red, while 100.5 used shows -1 and is red.
        if (IsSupplyOverdrawn(maximum, used))
        {
            color = GetRed(alpha);
        }
    }
    PaintText(text, GetRect(), TextFormat::H_CENTER, true, m_FontId, color);
}

bool SlotSummaryWindow::OnCursorQuery(const CursorCoord&)
{
    if (m_IsCapitalShips)
    {
        m_Card.ShowCapitalShipSlotsCard();
    }
    else
    {
        m_Card.ShowShipSlotsCard();
    }
    return true;
}

TopBarCapWindow::TopBarCapWindow(const wchar_t* name, bool isLeft) : Window(name), m_IsLeft(isLeft) {}

void TopBarCapWindow::Load(Archive& archive)
{
    archive.ReadInt(L"highResGapTolerance", m_HighResGapTolerance);
    archive.ReadRect(L"lowResArea", m_LowResArea);
    archive.ReadRect(L"highResArea", m_HighResArea);
    m_LowResBrush.Read(L"lowResBrush", archive);
    m_HighResBrush.Read(L"highResBrush", archive);
    archive.ReadRect(L"playerIconArea", m_PlayerIconArea);
    archive.ReadRect(L"playerNameArea", m_PlayerNameArea);
    WindowDefRead::ReadFontId(archive, L"playerNameFont", m_PlayerNameFont);
}

void TopBarCapWindow::Save(Archive&) const
{
    // Layouts are read, never written.
    ASSERT(false);
}

// Chooses between the two layouts by the free space on this cap's side, so the bar's rectangle
// must be final before the call. The attached flag set here also picks the brush in Render, which
// keeps the picture and the area in step.
void TopBarCapWindow::Place(const Rectangle& display, const Rectangle& bar)
{
    // A bar from 320 to 1600 on a display from 0 to 1920 leaves 320 on either side. With a
    // tolerance of 100 the cap is attached; a gap equal to the tolerance is not enough.
    const int gap = m_IsLeft ? bar.m_Left - display.m_Left : display.m_Right - bar.m_Right;
    m_IsAttached = gap > m_HighResGapTolerance;
    // Cleared on every placing, so a cap that loses its space also stops showing the player.
    m_IsPlayerShown = false;
    if (m_IsAttached)
    {
        // The high-resolution area is measured from the top corner at the bar's near end, the
        // low-resolution one below from the display's top corner on the same side.
        SetRect(OffsetArea(m_HighResArea, m_IsLeft ? bar.m_Left : bar.m_Right, bar.m_Top));
        m_IsPlayerShown = m_IsLeft;
    }
    else
    {
        SetRect(OffsetArea(m_LowResArea, m_IsLeft ? display.m_Left : display.m_Right, display.m_Top));
    }
}

void TopBarCapWindow::Render(const CursorCoord&)
{
    PaintBrushStretched(*this, (m_IsAttached ? m_HighResBrush : m_LowResBrush).GetBrush(), GetRect());
    const IPlayer* const pPlayer = GetHUDActivePlayer();
    // The cap's brush is already painted by now; only the emblem and the name depend on a player.
    if (!m_IsPlayerShown || pPlayer == nullptr)
    {
        return;
    }
    // One colour serves both emblem and name, so they match and fade together with the window.
    const Color color = g_HUDColor.GetPlayerColor(pPlayer->GetIndex(), GetAlphaColor().a);
    g_WindowPainter.PaintBrush(PlayerLookBrushes::GetPlayerThemeBrush(*pPlayer, PlayerThemeType::PlanetIcon),
                               OffsetArea(m_PlayerIconArea, GetRect().m_Left, GetRect().m_Top), color);
    PaintText(pPlayer->GetName().c_str(), OffsetArea(m_PlayerNameArea, GetRect().m_Left, GetRect().m_Top),
              TextFormat::H_LEFT, true, m_PlayerNameFont, color);
}

void TopWindowBackdrop::Render(const CursorCoord&)
{
    PaintTopBarSkin(HUDSkinBrushType::TopWindowBackdrop, GetRect(), GetAlphaColor());
}

// The summaries take a reference to m_EconomyInfoCard, which is declared before them in the class
// and so is constructed first and destroyed last. The button initialisers follow the order of the
// Button enum, because SetKind, Load and the getters reach the buttons by that index. A new button
// needs its place in the enum, in this list and in BUTTON_KEYS.
TopWindow::TopWindow()
    : Window(L"TopWindow"), m_LeftCap(L"leftCap", true), m_RightCap(L"rightCap", false),
      m_CreditsSummary(ResourceType::Credits, m_EconomyInfoCard),
      m_MetalSummary(ResourceType::Metal, m_EconomyInfoCard),
      m_CrystalSummary(ResourceType::Crystal, m_EconomyInfoCard),
      m_Buttons{UserInputActionButton(UserInputID::ActionOpenGameMenuScreen),
                UserInputActionButton(UserInputID::ActionOpenResearchScreen),
                UserInputActionButton(UserInputID::ActionOpenPlayerScreen),
                UserInputActionButton(UserInputID::ActionOpenRelationshipsScreen),
                UserInputActionButton(UserInputID::ActionOpenNPCScreen),
                UserInputActionButton(UserInputID::ActionCameraToggleZoomToCursor, SettingIndex::IsCameraZoomToCursor),
                UserInputActionButton(UserInputID::ActionCameraToggleScreenShotMode)},
      m_ShipSlotSummary(L"ShipSlotSummaryWindow", false, m_EconomyInfoCard),
      m_CapitalShipSlotSummary(L"CapitalShipSlotSummaryWindow", true, m_EconomyInfoCard)
{
    SetConsumesCursorInput(false);
    AddChild(&m_LeftCap);
    AddChild(&m_RightCap);
    AddChild(&m_Backdrop);
    AddChild(&m_CreditsSummary);
    AddChild(&m_MetalSummary);
    AddChild(&m_CrystalSummary);
    // The escape menu button is the one left with the kind it was constructed with.
    m_Buttons[OpenResearchButton].SetKind(UserInputActionButtonKind::Research);
    m_Buttons[OpenPlayersButton].SetKind(UserInputActionButtonKind::PlayerScreen);
    m_Buttons[OpenRelationshipsButton].SetKind(UserInputActionButtonKind::RelationshipsScreen);
    m_Buttons[OpenNPCButton].SetKind(UserInputActionButtonKind::PirateRaid);
    m_Buttons[ToggleAttachedToEntityButton].SetKind(UserInputActionButtonKind::ZoomToCursor);
    m_Buttons[ToggleScreenShotModeButton].SetKind(UserInputActionButtonKind::ScreenShotMode);
    for (UserInputActionButton& button : m_Buttons)
    {
        AddChild(&button);
    }
    AddChild(&m_ShipSlotSummary);
    AddChild(&m_CapitalShipSlotSummary);
}

TopWindow::~TopWindow()
{
    // The children are members and are destroyed before the Window base is. Detaching them here
    // keeps the base from holding pointers to windows that are gone.
    RemoveAllChildren();
}

void TopWindow::StartUp(WindowDefs& defs)
{
    defs.Register(*this, this, DEF_NAME);
}

void TopWindow::ShutDown(WindowDefs& defs)
{
    defs.Unregister(*this);
}

void TopWindow::Load(Archive& archive)
{
    archive.ReadIntPair(L"size", m_Size);
    archive.ReadBlock(SUMMARY_NAMES[0], m_CreditsSummary);
    archive.ReadBlock(SUMMARY_NAMES[1], m_MetalSummary);
    archive.ReadBlock(SUMMARY_NAMES[2], m_CrystalSummary);
    for (int i = 0; i < BUTTON_COUNT; ++i)
    {
        archive.ReadBlock(BUTTON_KEYS[i], m_Buttons[i]);
    }
    archive.ReadBlock(L"shipSlotSummaryWindow", m_ShipSlotSummary);
    archive.ReadBlock(L"capitalShipSlotSummaryWindow", m_CapitalShipSlotSummary);
    archive.ReadBlock(L"leftCap", m_LeftCap);
    archive.ReadBlock(L"rightCap", m_RightCap);
    // Comes last because placing uses the size and the caps' tolerances and areas read above.
    OnParentRectChanged();
}

void TopWindow::Save(Archive&) const
{
    // Layouts are read, never written.
    ASSERT(false);
}

void TopWindow::OnParentRectChanged()
{
    if (!HasParent())
    {
        return;
    }
    const Rectangle& display = GetParent()->GetRect();
    // Half the display's width less half the bar's: a display from 0 to 1920 and a bar 1280 wide
    // give 960 - 640 = 320.
    const int left = display.m_Left + (display.m_Right - display.m_Left) / 2 - m_Size.width / 2;
    SetRect(Rectangle(left, 0, left + m_Size.width, m_Size.height));
    // The bar's own rectangle must be set before this point, since the backdrop copies it and the
    // caps measure their gaps from it.
    m_Backdrop.SetRect(GetRect());
    m_LeftCap.Place(display, GetRect());
    m_RightCap.Place(display, GetRect());
}

void TopWindow::PostRender(const CursorCoord&)
{
    PaintTopBarSkin(HUDSkinBrushType::TopWindowOverlay, GetRect(), GetAlphaColor());
}

const wchar_t* TopWindow::GetButtonKey(int button)
{
    // An index outside the enum gives an empty string rather than a read past the table.
    return button >= 0 && button < BUTTON_COUNT ? BUTTON_KEYS[button] : L"";
}

Rectangle TopWindow::GetOpenResearchButtonArea() const
{
    // The tutorial's order of looking, which is not the order of the layout.
    const int order[] = {OpenEscapeMenuButton,    OpenResearchButton,         OpenPlayersButton,
                         OpenRelationshipsButton, ToggleScreenShotModeButton, ToggleAttachedToEntityButton};
    for (const int button : order)
    {
        // Buttons are matched by the action they carry, not by their index, and the first match in
        // this order wins. The NPC button is not among those searched.
        if (m_Buttons[button].GetAction() == UserInputID::ActionOpenResearchScreen)
        {
            return m_Buttons[button].GetRect();
        }
    }
    return Rectangle(0, 0, 0, 0);
}

const Brush* TopWindow::GetScreenShotModeButtonBrush() const
{
    return m_Buttons[ToggleScreenShotModeButton].GetCurrentBrush();
}

Rectangle TopWindow::GetResourceSummariesArea() const
{
    // Spans from the top-left corner of credits to the bottom-right corner of crystal. Metal is
    // not consulted, so the result covers it only when the layout puts it between the two.
    return Rectangle(m_CreditsSummary.GetRect().m_Left, m_CreditsSummary.GetRect().m_Top,
                     m_CrystalSummary.GetRect().m_Right, m_CrystalSummary.GetRect().m_Bottom);
}

} // namespace Yarv
