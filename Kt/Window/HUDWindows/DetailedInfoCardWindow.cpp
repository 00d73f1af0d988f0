/*
 * Shows one info card at a time for whatever its context describes, such as an entity, a list of
 * entities, an input binding or a category of game events. Show stores the context and Hide
 * empties it. In each frame BuildCard runs twice over that context: Layout runs it to measure the
 * card and derive its place on the screen, then Render runs it again to paint at that place. The
 * context holds plain pointers to entities, so HideIfTarget has to be called before an entity it
 * names goes away.
 */
#include "Kt/Window/HUDWindows/DetailedInfoCardWindow.h"

#include "Engine/Debug/Report.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/KeyboardEventInfo.h"
#include "Engine/Window/WindowDefs.h"
#include "Engine/Window/WindowPainter.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameEvent.h"
#include "Kt/Core/GameEventSystem.h"
#include "Kt/Core/Selection.h"
#include "Kt/Core/UserInterface.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IResearchSubject.h"
#include "Kt/Window/HUDWindows/BottomWindow.h"
#include "Kt/Window/Support/EntityGroup.h"
#include "Kt/Window/Support/HUD.h"
#include "Kt/Window/Support/HUDColor.h"
#include "Kt/Window/Support/HUDSkinBrush.h"
#include "Kt/Window/Support/InfoCardStringInfo.h"
#include "Kt/Window/Support/UserInputInfoCard.h"

#include <algorithm>

namespace Yarv
{

DetailedInfoCardWindow g_DetailedInfoCardWindow;

DetailedInfoCardContext::DetailedInfoCardContext(DetailedInfoCardContextCallback* pCallbackIn)
    : kind(Callback), pCallback(pCallbackIn)
{
}

DetailedInfoCardContext::DetailedInfoCardContext(Entity* pTarget) : kind(EntityKind), m_pTarget(pTarget) {}

// The subject is a second entity that the card depends on; HideIfTarget watches it in the same way
// as the target.
DetailedInfoCardContext::DetailedInfoCardContext(Entity* pTarget, Entity* pSubjectIn, bool flagIn, int value0,
                                                 int value1)
    : kind(EntityKind), m_pTarget(pTarget), pSubject(pSubjectIn), flag(flagIn), slotValue0(value0), slotValue1(value1)
{
}

// The two slot values are shared between kinds. For user input they carry the input's ID and its
// parameter, which BuildCard hands on in that order.
DetailedInfoCardContext::DetailedInfoCardContext(int userInputID, int parameter)
    : kind(UserInput), slotValue0(userInputID), slotValue1(parameter)
{
}

DetailedInfoCardContext::DetailedInfoCardContext(const StatisticInfo& statisticIn)
    : kind(Statistic), statistic(statisticIn)
{
}

// The vector is copied, so the caller may change or drop its own list afterwards. The entities in
// it are not owned and have to outlive the card.
DetailedInfoCardContext::DetailedInfoCardContext(const std::vector<Entity*>& entitiesIn)
    : kind(EntityList), entities(entitiesIn)
{
}

DetailedInfoCardContext::DetailedInfoCardContext(const PlayerInfo& playerIn) : kind(Player), player(playerIn) {}

// Starts from a default context, so everything except the kind and the category keeps its default.
DetailedInfoCardContext DetailedInfoCardContext::MakeGameEventCategory(int category)
{
    DetailedInfoCardContext context;
    context.kind = GameEventCategory;
    context.gameEventCategory = category;
    return context;
}

// Leaves the entity list, the statistic and the player data as they are. Hide clears the list
// itself after calling this; other callers that need it empty must do the same.
void DetailedInfoCardContext::Reset()
{
    kind = None;
    pCallback = nullptr;
    m_pTarget = nullptr;
    pSubject = nullptr;
    flag = false;
    slotValue0 = -1;
    slotValue1 = -1;
    text = nullptr;
    gameEventCategory = -1;
}

// Decides whether the card may use the placement at the top of the screen. For an entity that
// depends on its being a research subject; kinds not named here answer false.
bool DetailedInfoCardContext::IsForFullScreenDialog() const
{
    switch (kind)
    {
        case Callback:
            return pCallback != nullptr && pCallback->IsForFullScreenDialog();
        case EntityKind:
            return m_pTarget != nullptr && m_pTarget->GetIResearchSubjectPtr() != nullptr;
        case Player:
            return player.isForFullScreenDialog;
        default:
            return false;
    }
}

DetailedInfoCardWindow::DetailedInfoCardWindow() : Window(L"DetailedInfoCardWindow")
{
    SetIsVisible(false);
}

// The target must have been dropped by now, which Hide and therefore ShutDown do. As there is a
// global instance, ShutDown has to run before the program destroys its globals.
DetailedInfoCardWindow::~DetailedInfoCardWindow()
{
    ASSERT_TEXT(m_Context.m_pTarget == nullptr, L"context.m_pTarget == NULL");
}

void DetailedInfoCardWindow::StartUp(WindowDefs& defs)
{
    defs.Register(m_Def, nullptr, InfoCardDef::DEF_NAME);
    m_IsStarted = true;
}

// Hiding comes first so that no entity pointer remains in the context. The started flag makes a
// second call, or one without StartUp, skip the unregistering.
void DetailedInfoCardWindow::ShutDown(WindowDefs& defs)
{
    Hide();
    InfoCardStringInfo::ClearCache();
    // A game shut down before its set-up ran never registered it.
    if (m_IsStarted)
    {
        defs.Unregister(m_Def);
        m_IsStarted = false;
    }
}

// Replaces the previous context as a whole, so a later call simply takes over the card without a
// Hide in between.
void DetailedInfoCardWindow::Show(const DetailedInfoCardContext& context)
{
    m_Context = context;
    SetIsVisible(true);
}

void DetailedInfoCardWindow::Hide()
{
    m_Context.Reset();
    m_Context.entities.clear();
    SetIsVisible(false);
}

// Hides the whole card even if the entity is just one of many in its list; the list is not
// shortened.
void DetailedInfoCardWindow::HideIfTarget(const Entity* pEntity)
{
    const bool isListed =
        std::find(m_Context.entities.begin(), m_Context.entities.end(), pEntity) != m_Context.entities.end();
    // The null test is needed because unused target and subject pointers are null too: without it,
    // a null argument would match and hide cards that have nothing to do with an entity.
    if (pEntity != nullptr && (m_Context.m_pTarget == pEntity || m_Context.pSubject == pEntity || isListed))
    {
        Hide();
    }
}

// Picks the point the card hangs from and reports the matching mode, which later selects the
// backdrop and the way the width is computed. The mode is set to the screen's corner first, so
// each early return of the corner is already paired with the right mode.
Point DetailedInfoCardWindow::ComputePlacement(const PlacementInput& input, const InfoCardDef& def, int& mode)
{
    const Point corner{input.screen.m_Right, input.screen.m_Bottom};
    mode = InfoCardPlacement::ScreenBottomRight;
    if (!input.isHUDVisible)
    {
        return corner;
    }
    if (input.isForFullScreenDialog)
    {
        const int x = input.screen.m_Left + (input.screen.m_Right - input.screen.m_Left) / 2 +
                      def.offsetFromTopCenterWhenFullScreenDialogOpen.x;
        const int y = input.screen.m_Top + def.offsetFromTopCenterWhenFullScreenDialogOpen.y;
        // Falls back to the corner if even the narrowest card would reach the right edge. On a
        // screen from 0 to 1920 with a minimum width of 500, an offset of 400 gives x = 1360 and
        // 1860, which fits; an offset of 500 gives 1960, which does not.
        if (x + def.minWidth >= input.screen.m_Right)
        {
            return corner;
        }
        mode = InfoCardPlacement::TopCenter;
        return Point{x, y};
    }
    // The corner is used when a card of minimum width fits beside the bottom bar. With a width of
    // 300 on a 1920 screen, a bar ending at 1500 leaves room (1800), while one ending at 1700 does
    // not (2000), so the card is then anchored to the bar instead. An open screen always means the
    // corner here.
    if (input.bottomBar.m_Right + def.minWidth < input.screen.m_Right || input.isAnyScreenVisible)
    {
        return corner;
    }
    mode = InfoCardPlacement::BottomBarBottomRight;
    return Point{input.bottomBar.m_Right + def.offsetFromBottomBarBottomRight.x,
                 input.bottomBar.m_Bottom + def.offsetFromBottomBarBottomRight.y};
}

// Returns the content area, without the backdrop's margins. In the bottom modes the width comes
// from the backdrop image: with an anchor of (1920, 1080), an image width of 400, margins of 20
// and a card height of 200, the width is 360, the left edge 1540 and the top 860.
Rectangle DetailedInfoCardWindow::ComputeCardArea(const Point& anchor, int mode, const IntSize& cardSize,
                                                  const Rectangle& margins, int imageWidth)
{
    const int leftMargin = margins.m_Left;
    const int rightMargin = margins.m_Right;
    const int bottomMargin = margins.m_Bottom;
    const bool isTopCenter = mode == InfoCardPlacement::TopCenter;
    const int width = (isTopCenter ? cardSize.width : imageWidth) - leftMargin - rightMargin;
    // At the top centre the width cancels out, so the card extends to the right from just left of
    // the anchor. In the other modes it extends to the left and ends one margin short of the
    // anchor.
    const int left = anchor.x - rightMargin - width + (isTopCenter ? width : 0);
    const int top = anchor.y - bottomMargin - cardSize.height;
    return Rectangle(left, top, left + width, top + cardSize.height);
}

DetailedInfoCardWindow::PlacementInput DetailedInfoCardWindow::GetPlacementInput(const Rectangle& screen) const
{
    PlacementInput input;
    input.screen = screen;
    input.isHUDVisible = g_HUD.IsStartedUp() && g_HUD.IsVisible();
    input.isForFullScreenDialog = m_Context.IsForFullScreenDialog();
    // Without a bottom window the bar's rectangle keeps its default value.
    if (const BottomWindow* const pBottom = g_HUD.GetBottomWindow())
    {
        input.bottomBar = pBottom->GetRect();
    }
    input.isAnyScreenVisible = g_HUD.IsStartedUp() && g_HUD.IsAnyScreenVisible();
    return input;
}

// Runs once to measure and once to paint, so whatever is added here must come out the same in both
// passes. Content that differed between them would no longer fit the area computed from the first.
void DetailedInfoCardWindow::BuildCard(InfoCardRenderState& state) const
{
    switch (m_Context.kind)
    {
        case DetailedInfoCardContext::Callback:
            if (m_Context.pCallback != nullptr)
            {
                m_Context.pCallback->BuildInfoCard(state);
            }
            break;
        case DetailedInfoCardContext::UserInput:
            UserInputInfoCard::Build(state, state.alpha, m_Context.slotValue0, m_Context.slotValue1);
            break;
        case DetailedInfoCardContext::EntityKind:
            if (m_Context.m_pTarget != nullptr)
            {
                // Placeholder: the entity card's identity, orders, production, defence, squads and
                // descriptions follow its header here, with the entity card.
                InfoCard::AddEntityHeader(state, m_Context.m_pTarget, InfoCard::GetEntityName(m_Context.m_pTarget),
                                          nullptr);
            }
            break;
        case DetailedInfoCardContext::Text:
            InfoCard::AddText(state, m_Context.text, g_HUDColor.GetHighlightColor(1.0f));
            break;
        case DetailedInfoCardContext::EntityList:
            // During Render the group has already been summed and is reused for both passes.
            // Outside it, as when Layout is called on its own, the group is built from the
            // context's entities.
            if (m_pPaintedGroup != nullptr)
            {
                AddEntityListCard(state, *m_pPaintedGroup);
            }
            else
            {
                AddEntityListCard(state, m_Context.entities);
            }
            break;
        case DetailedInfoCardContext::GameEventCategory:
        {
            // With Alt held over the sub-selected entity's event, that entity's card stands instead.
            Entity* const pUnderCursor = g_UserInterface.GetEntityUnderCursor();
            if (KeyboardEventInfo::IsAltDown() && pUnderCursor != nullptr &&
                pUnderCursor == g_Selection.GetSubSelectedEntity())
            {
                // Placeholder: the entity card's body follows its header here, with the entity card.
                InfoCard::AddEntityHeader(state, pUnderCursor, InfoCard::GetEntityName(pUnderCursor), nullptr);
            }
            else
            {
                AddGameEventCategoryCard(state, m_Context.gameEventCategory);
            }
            break;
        }
        default:
            // Placeholder: the statistic and player cards are built here, with the statistics screen
            // and the player cards.
            break;
    }
}

// Adds the category's icon and title, then its events. A category out of range adds nothing at
// all, and without a galaxy the card ends after the title.
void DetailedInfoCardWindow::AddGameEventCategoryCard(InfoCardRenderState& state, int category)
{
    if (category < 0 || category >= GameEventCategory::Count)
    {
        return;
    }
    const auto categoryEnum = static_cast<GameEventCategory::Enum>(category);
    // The brush is found by offset from the ping category, so the brush types must follow the same
    // order as the categories: the category two after Ping uses the brush two after
    // GameEventCategoryPing. The default category has no icon.
    const Brush* const pIcon =
        category == GameEventCategory::Default
            ? nullptr
            : HUDSkinBrush::GetBrush(HUDSkinBrushType::GameEventCategoryPing + category - GameEventCategory::Ping);
    const auto localText = [](const wchar_t* stringId)
    { return g_StringSystem.IsStartedUp() ? g_StringSystem.GetString(stringId) : stringId; };
    const wchar_t* const values[] = {localText(GameEventCategory::GetStringID(categoryEnum))};
    const auto title =
        InfoCardStringInfo::FormatText(localText(L"IDS_INFOCARD_GAMEEVENTCATEGORYTITLEFORMAT"), values, 1);
    InfoCard::AddIconHeader(state, pIcon, title.GetText());
    InfoCard::AddCategoryGap(state);
    if (!g_Game.HasGalaxy())
    {
        return;
    }
    // The events stand indented under the title.
    constexpr int EVENT_INDENT = 16;
    const GameEventSystem& events = g_Game.GetGameEventSystem();
    const GameEvent* const pHighlighted = events.GetSelectedEvent(categoryEnum);
    const int savedX = state.x;
    state.x += EVENT_INDENT;
    // Runs from the last event down to the first, so with three events the order on the card is 2,
    // 1, 0.
    for (int i = events.GetEventCount(categoryEnum) - 1; i >= 0; --i)
    {
        const GameEvent& event = events.GetEvent(categoryEnum, i);
        // Compares addresses, not contents, so two events with the same text are still told apart.
        // Only the selected event also shows its detail text.
        if (&event == pHighlighted)
        {
            InfoCard::AddWrappedText(state, event.contextString.GetText(), g_HUDColor.GetHighlightColor(state.alpha));
            if (!event.detailString.IsEmpty())
            {
                InfoCard::AddWrappedText(state, event.detailString.GetText(), g_HUDColor.GetNormalColor(state.alpha));
            }
        }
        else
        {
            InfoCard::AddWrappedText(state, event.contextString.GetText(), g_HUDColor.GetSubValueColor(state.alpha));
        }
        InfoCard::AddCategoryGap(state);
    }
    // Puts the indent back, so that anything added to the same card afterwards starts at the
    // original left edge.
    state.x = savedX;
}

// Groups the entities with the same flag that Render uses, so a list card looks the same whether
// or not the group was prepared beforehand.
void DetailedInfoCardWindow::AddEntityListCard(InfoCardRenderState& state, const std::vector<Entity*>& entities)
{
    EntityGroup group;
    group.AddEntities(entities, true);
    AddEntityListCard(state, group);
}

void DetailedInfoCardWindow::AddEntityListCard(InfoCardRenderState& state, const EntityGroup& group)
{
    group.AddHeaderLines(state, state.alpha);
    group.AddItemLines(state, state.alpha, EntityGroupStatKind::HullAndShield, true, true);
}

// Measures the card, picks its anchor and derives the two rectangles from them. The content area
// is returned; the backdrop's area and the mode go out through the parameters.
Rectangle DetailedInfoCardWindow::Layout(const Rectangle& screen, Rectangle& backdropArea, int& mode) const
{
    IntSize measured;
    InfoCardRenderState measure;
    measure.pSize = &measured;
    BuildCard(measure);
    // The minimum width is a floor: a measured width of 180 with a minimum of 250 gives 250. This
    // width only takes effect at the top centre, since the bottom modes use the image's width.
    const IntSize cardSize{std::max(m_Def.minWidth, measured.width), measured.height};
    const Point anchor = ComputePlacement(GetPlacementInput(screen), m_Def, mode);
    const Brush* const pBackdrop = HUDSkinBrush::GetBrush(mode == InfoCardPlacement::TopCenter
                                                              ? HUDSkinBrushType::InfoCardAttachedToScreenEdgeBackdrop
                                                              : HUDSkinBrushType::InfoCardAttachedToBottomBackdrop);
    Rectangle margins;
    int imageWidth = 0;
    if (pBackdrop != nullptr)
    {
        const Brush::Margins& content = pBackdrop->GetContentMargins();
        // This rectangle holds four margin widths, not coordinates on the screen.
        margins = Rectangle(content.left, content.top, content.right, content.bottom);
        const Rectangle& image = pBackdrop->GetStateArea(BrushState::NORMAL);
        imageWidth = image.m_Right - image.m_Left;
    }
    const Rectangle area = ComputeCardArea(anchor, mode, cardSize, margins, imageWidth);
    // Adds the margins back around the content. In the bottom modes this puts the backdrop's right
    // and bottom edges exactly on the anchor: content ending at 1900 and 1060 with margins of 20
    // gives 1920 and 1080.
    backdropArea = Rectangle(area.m_Left - margins.m_Left, area.m_Top - margins.m_Top, area.m_Right + margins.m_Right,
                             area.m_Bottom + margins.m_Bottom);
    return area;
}

// Needs a parent, because the parent's rectangle serves as the screen on which the card is placed.
void DetailedInfoCardWindow::Render(const CursorCoord&)
{
    if (m_Context.kind == DetailedInfoCardContext::None || !HasParent())
    {
        return;
    }
    // A pip cloud of two thousand ships is summed once a frame, not once to measure and again to paint.
    EntityGroup group;
    if (m_Context.kind == DetailedInfoCardContext::EntityList)
    {
        group.AddEntities(m_Context.entities, true);
        // Points at a local variable, so it is valid only until this method returns. Layout and
        // BuildCard read it in between.
        m_pPaintedGroup = &group;
    }
    Rectangle backdropArea;
    int mode = InfoCardPlacement::ScreenBottomRight;
    const Rectangle area = Layout(GetParent()->GetRect(), backdropArea, mode);
    const Brush* const pBackdrop = HUDSkinBrush::GetBrush(mode == InfoCardPlacement::TopCenter
                                                              ? HUDSkinBrushType::InfoCardAttachedToScreenEdgeBackdrop
                                                              : HUDSkinBrushType::InfoCardAttachedToBottomBackdrop);
    // The backdrop is painted before the card's content, which would otherwise be covered by it.
    // Without a brush the content is painted alone.
    if (pBackdrop != nullptr)
    {
        BrushInfo info;
        info.pBrush = pBackdrop;
        info.area = backdropArea;
        info.color = GetAlphaColor();
        info.drawType = BrushDrawType::NINE_PART;
        g_WindowPainter.PaintBrush(info);
    }
    IntSize size;
    // Differs from the measuring state in having a position, the window's alpha and the rendering
    // flag set. The size is collected again but not used.
    InfoCardRenderState paint;
    paint.x = area.m_Left;
    paint.y = area.m_Top;
    paint.alpha = GetAlpha();
    paint.isRendering = true;
    paint.pSize = &size;
    BuildCard(paint);
    // Must be cleared before the local group is destroyed, or a later BuildCard would read a
    // dangling pointer. A new early return above this line would need to clear it too.
    m_pPaintedGroup = nullptr;
}

} // namespace Yarv
