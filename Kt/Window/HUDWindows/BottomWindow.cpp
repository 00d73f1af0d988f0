/*
 * Runs the bottom bar of the game screen: places it in its parent, draws its skin, its picture and
 * its game event buttons, and answers the cursor over them. BottomWindow owns its child windows as
 * members; Load hands them their layout blocks and then places the bar. The picture and the event
 * buttons keep no copy of what they show: on each draw or cursor call they ask the selection, the
 * active player or the game event system again. Render also stores the cursor, on which the later
 * lookup of the entity under an event button relies.
 */
#include "Kt/Window/HUDWindows/BottomWindow.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/Window/BrushSystem.h"
#include "Engine/Window/WindowDefs.h"
#include "Engine/Window/WindowPainter.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameEvent.h"
#include "Kt/Core/GameEventSystem.h"
#include "Kt/Core/Selection.h"
#include "Kt/Core/UserActionSystem.h"
#include "Kt/Core/UserInterface.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Window/HUDWindows/DetailedInfoCardWindow.h"
#include "Kt/Window/HUDWindows/GameEventWindow.h"
#include "Kt/Window/Support/HUD.h"
#include "Kt/Window/Support/HUDColor.h"
#include "Kt/Window/Support/HUDSkinBrush.h"
#include "Kt/Window/Support/PlayerLookBrushes.h"
#include "Kt/Window/Support/UserInputGrid.h"

namespace Yarv
{

namespace
{

void PaintSkinBrush(int slot, const Rectangle& area, const Color& color)
{
    g_WindowPainter.PaintBrush(HUDSkinBrush::GetBrush(slot), area, color);
}

} // namespace

namespace
{

// The layout's block of each action button, in the order the buttons are held.
const wchar_t* const ACTION_BUTTON_KEYS[] = {
    L"openEntityDetailsButton", L"toggleScuttleButton",     L"pingButton",
    L"increaseGameSpeedButton", L"decreaseGameSpeedButton", L"toggleIsAutoPlaceModuleActiveButton"};

// The camera of the galaxy view, whose drawing decides between an event's entity and its planet.
constexpr int EVENT_VIEW_CAMERA = 0;

// The layout's block of each game event button, in the order the buttons are held.
const wchar_t* const GAME_EVENT_BUTTON_KEYS[] = {L"pingGameEventsButton", L"productionGameEventsButton",
                                                 L"allianceGameEventsButton", L"threatGameEventsButton"};

// The helpers below start from this pointer, so without a galaxy they end in null or -1 instead of
// reaching into one.
const Galaxy* GetBottomBarGalaxy()
{
    return g_Game.HasGalaxy() ? &g_Game.GetGalaxy() : nullptr;
}

// Null at any missing link: no galaxy, no active player, or an entity without the player
// interface. Callers need only the one test.
const IPlayer* GetBottomBarPlayer()
{
    const Galaxy* const pGalaxy = GetBottomBarGalaxy();
    const Entity* const pPlayer = pGalaxy != nullptr ? pGalaxy->GetPlayerSystem().GetActivePlayer() : nullptr;
    return pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
}

int GetBottomBarPlayerIndex()
{
    const Galaxy* const pGalaxy = GetBottomBarGalaxy();
    return pGalaxy != nullptr ? pGalaxy->GetPlayerSystem().GetActivePlayerIndex() : -1;
}

// The event a button stands for while the cursor is on it. Drawing, the cursor query and the
// entity lookup share this helper, so they agree on the same event.
const GameEvent* GetBottomBarCategoryEvent(GameEventCategory::Enum category)
{
    return g_Game.HasGalaxy() ? g_Game.GetGameEventSystem().GetSelectedOrNewestEvent(category) : nullptr;
}

} // namespace

// --- The picture ---

void BottomPictureWindow::Render(const CursorCoord&)
{
    // Two layers share the area: the bar's own picture and, over it, that of a new event. A
    // sub-selected entity takes precedence over the active player for the lower layer.
    const Rectangle& area = GetRect();
    Entity* const pSubSelected = g_Selection.GetSubSelectedEntity();
    const Brush* pPicture = nullptr;
    Color color = GetAlphaColor();
    if (pSubSelected != nullptr)
    {
        pPicture = GetEntityInfoCardIconBrush(pSubSelected);
    }
    else if (const IPlayer* const pPlayer = GetBottomBarPlayer())
    {
        pPicture = PlayerLookBrushes::GetPlayerThemeBrush(*pPlayer, PlayerThemeType::Picture);
        // Only the player's picture is tinted with the player colour; the window's alpha is passed
        // along so that the tint keeps the bar's transparency.
        color = g_HUDColor.GetPlayerDisplayColor(GetBottomBarPlayerIndex(), color.a);
    }
    // A new event's picture covers the bar's while its message shows, and fades back with it.
    float fade = 0.0f;
    // GetShownEvent writes the event's share of the picture into fade. Without an event window the
    // call is skipped and the bar's picture keeps its full alpha.
    const GameEvent* const pEvent =
        g_HUD.GetGameEventWindow() != nullptr ? g_HUD.GetGameEventWindow()->GetShownEvent(fade) : nullptr;
    if (pEvent != nullptr)
    {
        // The two alphas add up to the window's own: with a window alpha of 0.8 and a fade of
        // 0.25, the bar's picture gets 0.6 and the event's 0.2.
        color.a *= 1.0f - fade;
    }
    g_WindowPainter.PaintBrush(pPicture, area, color);
    if (pEvent != nullptr)
    {
        // An event with neither a focus entity nor a player of its own borrows the active player's
        // picture, so the faded part of the bar is still filled when there is such a player.
        const Brush* pEventPicture = BottomGameEventCategoryButton::GetEventBrush(*pEvent, 2);
        const IPlayer* const pPlayer = GetBottomBarPlayer();
        if (pEventPicture == nullptr && pPlayer != nullptr)
        {
            pEventPicture = PlayerLookBrushes::GetPlayerPictureBrush(*pPlayer, PlayerPictureType::BottomBarPicture);
        }
        g_WindowPainter.PaintBrush(pEventPicture, area, Color(1.0f, 1.0f, 1.0f, GetAlphaColor().a * fade));
    }
}

bool BottomPictureWindow::OnCursorQuery(const CursorCoord&)
{
    Entity* const pSubSelected = g_Selection.GetSubSelectedEntity();
    if (pSubSelected != nullptr)
    {
        g_DetailedInfoCardWindow.Show(DetailedInfoCardContext(pSubSelected));
        g_UserInterface.SetEntityUnderCursorForHUD(pSubSelected);
    }
    // True with or without a sub-selected entity; only the card and the marked entity depend on
    // one.
    return true;
}

bool BottomPictureWindow::OnCursorUp(const CursorCoord&, int)
{
    Entity* const pSubSelected = g_Selection.GetSubSelectedEntity();
    if (pSubSelected != nullptr)
    {
        g_UserInterface.ZoomToEntity(pSubSelected);
    }
    return true;
}

// --- The game event buttons ---

void BottomGameEventCategoryButton::Def::Load(Archive& archive)
{
    // Each category has a key of its own, made from a fixed prefix and the category's name. The
    // prefix takes 22 of the 64 characters and the terminator one, which leaves 41 for the name; a
    // longer one would not fit the buffer.
    for (int category = 0; category < GameEventCategory::Count; ++category)
    {
        wchar_t key[64];
        std::swprintf(key, 64, L"categoryUnderlayBrush-%ls",
                      GameEventCategory::ToString(static_cast<GameEventCategory::Enum>(category)));
        categoryUnderlayBrushes[category].Read(key, archive);
    }
    archive.ReadRect(L"achievementIconArea", achievementIconArea);
}

void BottomGameEventCategoryButton::Def::Save(Archive&) const
{
    // Layouts are read, never written.
    ASSERT(false);
}

// The definition is kept by reference, so it must outlive the button. Brushes loaded into it after
// construction reach the buttons without another call.
BottomGameEventCategoryButton::BottomGameEventCategoryButton(const Def& def, GameEventCategory::Enum category)
    : ScreenWindow(L"BottomGameEventCategoryButton"), m_Def(def), m_Category(category)
{
}

// The index matters only for an event about a player. A focus entity wins over the player and
// gives the same card icon for both indices. A player index of -1 means that the event names no
// player, and is tested before the player system is asked.
const Brush* BottomGameEventCategoryButton::GetEventBrush(const GameEvent& event, int index)
{
    if (event.focusEntity != nullptr)
    {
        return GetEntityInfoCardIconBrush(event.focusEntity);
    }
    const Galaxy* const pGalaxy = GetBottomBarGalaxy();
    const Entity* const pPlayer = pGalaxy != nullptr && event.focusAction.playerIndex != -1
                                      ? pGalaxy->GetPlayerSystem().GetAnyPlayer(event.focusAction.playerIndex)
                                      : nullptr;
    if (pPlayer == nullptr || pPlayer->GetIPlayerPtr() == nullptr)
    {
        return nullptr;
    }
    return PlayerLookBrushes::GetPlayerPictureBrush(
        *pPlayer->GetIPlayerPtr(), index == 1 ? PlayerPictureType::ButtonIcon : PlayerPictureType::BottomBarPicture);
}

// Under the cursor the button shows the event that the player stepped to, or the newest, at full
// strength, since fade stays 1. Elsewhere it shows what the event system currently presents, and
// GetShownEvent sets the fade.
void BottomGameEventCategoryButton::Render(const CursorCoord& cursor)
{
    const Rectangle& area = GetRect();
    const GameEvent* pEvent = nullptr;
    float fade = 1.0f;
    if (g_Game.HasGalaxy())
    {
        if (area.IsPointInside(cursor.x, cursor.y))
        {
            pEvent = GetBottomBarCategoryEvent(m_Category);
        }
        else
        {
            pEvent = g_Game.GetGameEventSystem().GetShownEvent(m_Category, fade);
        }
    }
    const Color color = GetAlphaColor();
    // The underlay is needed only where the event leaves it visible. At a fade of 0.4 it is
    // painted at the window's alpha and the event over it at 0.4 of that; at 1 it is skipped.
    if (pEvent == nullptr || fade < 1.0f)
    {
        g_WindowPainter.PaintBrush(m_Def.categoryUnderlayBrushes[m_Category].GetBrush(), area, color);
    }
    if (pEvent != nullptr)
    {
        const Color faded(color.r, color.g, color.b, color.a * fade);
        g_WindowPainter.PaintBrush(GetEventBrush(*pEvent, 1), area, faded);
        // The event type's definition names the brush of the button, which is painted after the
        // event's icon and so lies over it, with the same fade.
        const wchar_t* const buttonBrush = g_Game.GetGameEventSystem().GetDef(pEvent->type).hudButtonBrush.GetText();
        g_WindowPainter.PaintBrush(g_Core.GetBrushSystem().FindBrush(buttonBrush), area, faded);
    }
}

// The category's card is shown even when the category holds no event. The entity under the cursor
// is set only for an event that has a focus entity.
bool BottomGameEventCategoryButton::OnCursorQuery(const CursorCoord&)
{
    g_DetailedInfoCardWindow.Show(DetailedInfoCardContext::MakeGameEventCategory(m_Category));
    const GameEvent* const pEvent = GetBottomBarCategoryEvent(m_Category);
    if (pEvent != nullptr && pEvent->focusEntity != nullptr)
    {
        g_UserInterface.SetEntityUnderCursorForHUD(pEvent->focusEntity);
    }
    return true;
}

// Screens close first, with or without a galaxy; only the stepping needs one.
bool BottomGameEventCategoryButton::OnCursorUp(const CursorCoord&, int button)
{
    g_HUD.CloseScreens(false);
    if (g_Game.HasGalaxy())
    {
        // The first button steps to older events, any other to newer ones.
        g_Game.GetGameEventSystem().CycleCategory(m_Category, button != 0);
    }
    return true;
}

// The order of both button arrays is a contract with the key arrays above, because Load pairs them
// by index. The event buttons take a reference to m_GameEventButtonDef, which is declared before
// them and is therefore built earlier and destroyed later.
BottomWindow::BottomWindow()
    : Window(L"BottomWindow"), m_UserInputGridWindow(g_UserActionSystem),
      m_ActionButtons{UserInputActionButton(UserInputID::ActionOpenRenameWindow),
                      UserInputActionButton(UserInputID::ActionToggleScuttle),
                      UserInputActionButton(UserInputID::ActionPing),
                      UserInputActionButton(UserInputID::ActionIncreaseGameSpeed),
                      UserInputActionButton(UserInputID::ActionDecreaseGameSpeed),
                      UserInputActionButton(UserInputID::ActionToggleIsAutoPlaceModuleActive,
                                            SettingIndex::IsAutoPlaceModuleActive)},
      m_GameEventButtons{BottomGameEventCategoryButton(m_GameEventButtonDef, GameEventCategory::Ping),
                         BottomGameEventCategoryButton(m_GameEventButtonDef, GameEventCategory::Production),
                         BottomGameEventCategoryButton(m_GameEventButtonDef, GameEventCategory::Alliance),
                         BottomGameEventCategoryButton(m_GameEventButtonDef, GameEventCategory::Threat)}
{
    // These indices follow the initializer above: 1 is scuttle, 3 and 4 are the game speed
    // buttons. Reordering the buttons means changing them too.
    m_ActionButtons[1].SetKind(UserInputActionButtonKind::Scuttle);
    m_ActionButtons[3].SetKind(UserInputActionButtonKind::GameSpeed);
    m_ActionButtons[4].SetKind(UserInputActionButtonKind::GameSpeed);
    AddChild(&m_UserInputGridWindow);
    AddChild(&m_PictureWindow);
    for (UserInputActionButton& button : m_ActionButtons)
    {
        AddChild(&button);
    }
    AddChild(&m_EntityInfoWindow);
    for (BottomGameEventCategoryButton& button : m_GameEventButtons)
    {
        AddChild(&button);
    }
}

// The children are members and are destroyed before the Window base, so they are detached here
// while they still exist, in the reverse of the order they were added.
BottomWindow::~BottomWindow()
{
    for (BottomGameEventCategoryButton& button : m_GameEventButtons)
    {
        RemoveChild(&button);
    }
    RemoveChild(&m_EntityInfoWindow);
    for (UserInputActionButton& button : m_ActionButtons)
    {
        RemoveChild(&button);
    }
    RemoveChild(&m_PictureWindow);
    RemoveChild(&m_UserInputGridWindow);
}

const UserInputActionButton* BottomWindow::FindActionButton(UserInputID::Enum action) const
{
    for (const UserInputActionButton& button : m_ActionButtons)
    {
        if (button.GetAction() == action)
        {
            return &button;
        }
    }
    return nullptr;
}

void BottomWindow::StartUp(WindowDefs& defs)
{
    defs.Register(*this, this, DEF_NAME);
}

void BottomWindow::ShutDown(WindowDefs& defs)
{
    defs.Unregister(*this);
}

// Placing the bar comes last because it uses the size read at the top. A key missing from either
// array, or in another position, would give a button the wrong block.
void BottomWindow::Load(Archive& archive)
{
    archive.ReadIntPair(L"size", m_Size);
    archive.ReadBlock(L"userInputGridWindow", m_UserInputGridWindow);
    archive.ReadBlock(L"pictureWindow", m_PictureWindow);
    for (int i = 0; i < ACTION_BUTTON_COUNT; ++i)
    {
        archive.ReadBlock(ACTION_BUTTON_KEYS[i], m_ActionButtons[i]);
    }
    archive.ReadBlock(L"entityInfoWindow", m_EntityInfoWindow);
    archive.ReadBlock(L"gameEventCategoryButtonDef", m_GameEventButtonDef);
    for (int i = 0; i < GAME_EVENT_BUTTON_COUNT; ++i)
    {
        archive.ReadBlock(GAME_EVENT_BUTTON_KEYS[i], m_GameEventButtons[i]);
    }
    OnParentRectChanged();
}

void BottomWindow::Save(Archive&) const
{
    // Layouts are read, never written.
    ASSERT(false);
}

// Centres the bar and sets it on the parent's bottom edge. In a parent from 0 to 1920 with its
// bottom at 1080, a size of 1200 by 200 gives left 960 - 600 = 360, and so the area 360, 880,
// 1560, 1080. Without a parent there is nothing to measure against and the rectangle stays as it
// was.
void BottomWindow::OnParentRectChanged()
{
    if (!HasParent())
    {
        return;
    }
    const Rectangle& parent = GetParent()->GetRect();
    const int left = parent.m_Left + (parent.m_Right - parent.m_Left) / 2 - m_Size.width / 2;
    SetRect(Rectangle(left, parent.m_Bottom - m_Size.height, left + m_Size.width, parent.m_Bottom));
}

void BottomWindow::Render(const CursorCoord& cursor)
{
    // Kept for GetGameEventEntityUnderCursor, which gets no cursor of its own. The flag is never
    // reset, so it only tells whether the bar has been drawn at least once.
    m_LastCursor = cursor;
    m_HasCursor = true;
    PaintSkinBrush(HUDSkinBrushType::BottomWindowBackdrop, GetRect(), GetAlphaColor());
}

void BottomWindow::PostRender(const CursorCoord&)
{
    PaintSkinBrush(HUDSkinBrushType::BottomWindowOverlay, GetRect(), GetAlphaColor());
}

// Takes two corners only, so it covers the whole row as long as the layout puts the buttons from
// left to right in array order.
Rectangle BottomWindow::GetGameEventButtonsArea() const
{
    const Rectangle& first = m_GameEventButtons[0].GetRect();
    const Rectangle& last = m_GameEventButtons[GAME_EVENT_BUTTON_COUNT - 1].GetRect();
    return Rectangle(first.m_Left, first.m_Top, last.m_Right, last.m_Bottom);
}

// Null before the first draw and while the bar is hidden, when the stored cursor would be missing
// or stale.
Entity* BottomWindow::GetGameEventEntityUnderCursor() const
{
    return m_HasCursor && IsVisible() ? GetGameEventEntityAt(m_LastCursor.x, m_LastCursor.y) : nullptr;
}

Entity* BottomWindow::GetGameEventEntityAt(int x, int y) const
{
    // Points on an edge do not count: for an area from 100 to 140, x must lie between 101 and 139.
    const auto isStrictlyInside = [x, y](const Rectangle& area)
    { return area.m_Left < x && x < area.m_Right && area.m_Top < y && y < area.m_Bottom; };
    if (!isStrictlyInside(GetRect()))
    {
        return nullptr;
    }
    // The first button that contains the point decides. If its category has no event, or the event
    // no focus entity, the answer is null and the other buttons are not tried.
    for (const BottomGameEventCategoryButton& button : m_GameEventButtons)
    {
        if (!isStrictlyInside(button.GetRect()))
        {
            continue;
        }
        const GameEvent* const pEvent = GetBottomBarCategoryEvent(button.GetCategory());
        Entity* const pEntity = pEvent != nullptr ? pEvent->focusEntity : nullptr;
        if (pEntity == nullptr)
        {
            return nullptr;
        }
        // While its planet is drawn as a mesh the entity itself is shown; otherwise its planet.
        const IChild* const pChild = pEntity->GetIChildPtr();
        // An entity without an orbit body, or one that is its own, stands for itself. An orbit
        // body without a mesh interface counts as not drawn and is returned in place of the
        // entity.
        Entity* const pWell = pChild != nullptr ? pChild->GetOrbitBody() : nullptr;
        const IMesh* const pWellMesh = pWell != nullptr ? pWell->GetIMeshPtr() : nullptr;
        if (pWell == nullptr || pWell == pEntity ||
            (pWellMesh != nullptr && pWellMesh->GetMeshVisibility().IsNear(EVENT_VIEW_CAMERA)))
        {
            return pEntity;
        }
        return pWell;
    }
    return nullptr;
}

void BottomWindow::RebuildActionGrid()
{
    m_UserInputGridWindow.Rebuild();
}

// The performed action, or -1 for an empty slot, is dropped here; a caller that needs it has to
// ask the grid window.
void BottomWindow::ClickActionGridButton(int column, int row, bool isLeft)
{
    m_UserInputGridWindow.PerformSlotAction(column, row, isLeft);
}

} // namespace Yarv
