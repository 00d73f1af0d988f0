/*
 * Draws the main view's line overlays: travel lines along queued orders, destination markers,
 * weapon and ability range circles and trade routes. Render walks the visibility lists and the
 * selected and hovered entities and passes them to RenderEntity, which picks overlays by entity
 * kind and pass. MoveToLines decides alpha, style, pulse and shape; MoveToRenderer turns those
 * decisions into Prim2D calls between BeginLines and EndLines. Points stay relative to the main
 * camera until they are transformed or projected. StartUp must come first, or Render draws
 * nothing.
 */
#include "Kt/Render/MoveToRenderer.h"

#include "Engine/Core/Core.h"
#include "Engine/DataStructures/Point.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/MathConst.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/Matrix44.h"
#include "Engine/Render/Prim2D.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/CursorCoord.h"
#include "Kt/Core/Cursor.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/Selection.h"
#include "Kt/Core/UserInterface.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IFormationMember.h"
#include "Kt/Entity/Interfaces/IMove.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/IUserInterface.h"
#include "Kt/Entity/Support/BuffLevelFloatTable.h"
#include "Kt/Entity/Support/OrderType.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Galaxy/GalaxyPosition.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Render/CameraSystem.h"
#include "Kt/Render/GalaxyCamera.h"
#include "Kt/Render/VisibilitySystem.h"
#include "Kt/UserInput/UserInputID.h"
#include "Kt/Window/HUDWindows/BottomWindow.h"
#include "Kt/Window/HUDWindows/TopWindow.h"
#include "Kt/Window/Support/HUD.h"
#include "Kt/Window/Support/HUDColor.h"
#include "Kt/Window/Support/UserInputGrid.h"

#include <algorithm>
#include <cmath>

namespace Yarv
{

namespace
{

// The render record the main view's camera keeps.
constexpr int MAIN_VIEW_RECORD = 0;

// Falls in a straight line from 1 at the event to 0 at FADE_SECONDS, so half that time gives 0.5.
// A negative time stands for an event that never happened and gives 0.
float GetSingleFade(double seconds)
{
    return seconds >= 0.0 && seconds < MoveToLines::FADE_SECONDS
               ? 1.0f - static_cast<float>(seconds) / MoveToLines::FADE_SECONDS
               : 0.0f;
}

// The entity's drawn position relative to the main camera.
Vector3 GetRelativeRenderPosition(const GalaxyCamera& camera, const Entity& entity)
{
    const IRender* pRender = entity.GetIRenderPtr();
    // The recorded drawing position is preferred to the spatial one, so that lines and circles sit
    // on the entity as it is drawn.
    const GalaxyPosition position = pRender != nullptr ? pRender->GetCameraRecord(MAIN_VIEW_RECORD).renderBasis.position
                                                       : ISpatial::GetEntityPosition(&entity);
    return GalaxyPosition::DifferenceBySector(camera.GetPosition(), position);
}

const Matrix33& GetRenderRotation(const Entity& entity)
{
    const IRender* pRender = entity.GetIRenderPtr();
    return pRender != nullptr ? pRender->GetCameraRecord(MAIN_VIEW_RECORD).renderBasis.rotation
                              : entity.GetISpatialPtr()->GetSpatialBasis().rotation;
}

bool IsShip(const Entity& entity)
{
    return entity.GetICapitalShipPtr() != nullptr || entity.GetIFrigatePtr() != nullptr ||
           entity.GetISquadPtr() != nullptr;
}

// An exploring ship heads for the well its move ends at: the last of its move's targets.
Entity* GetExploreTarget(const Entity& entity)
{
    const IMove* pMove = entity.GetIMovePtr();
    Entity* pTarget = nullptr;
    if (pMove != nullptr)
    {
        for (auto it = pMove->GetSegments().Begin(); it != pMove->GetSegments().End(); ++it)
        {
            if ((*it).m_target != nullptr)
            {
                // Each target replaces the one before, and segments without a target leave it
                // standing. With no target at all the result is null, and RenderOrderLines passes
                // over the order.
                pTarget = (*it).m_target;
            }
        }
    }
    return pTarget;
}

} // namespace

// Takes the stronger fade, not the sum, so the result stays within 0 to 1. A selection change
// counts only while the entity is selected.
float MoveToLines::GetFade(double secondsSinceOrder, double secondsSinceSelectionChange, bool isSelected)
{
    return std::max(GetSingleFade(secondsSinceOrder), isSelected ? GetSingleFade(secondsSinceSelectionChange) : 0.0f);
}

// Style 1 is a plain line projected to the screen, for long legs. Style 0 is drawn in the world,
// and only that style can pulse.
int MoveToLines::GetLineStyle(float length)
{
    return length >= SCREEN_LINE_LENGTH ? 1 : 0;
}

MoveToLines::PulseSpans MoveToLines::GetPulseSpans(float t)
{
    // The front runs from -0.3 to 1.3, so the pulse slides in at one end of the line and out at
    // the other. At t = 0 all three values clamp to 0, at t = 0.5 they are 0.2, 0.4 and 0.5, and
    // at t = 1 all clamp to 1.
    const float c = 1.6f * t - 0.3f;
    PulseSpans spans;
    spans.start = std::clamp(c - 0.3f, 0.0f, 1.0f);
    spans.peak = std::clamp(c - 0.1f, 0.0f, 1.0f);
    spans.end = std::clamp(c, 0.0f, 1.0f);
    return spans;
}

// Cuts a segment to its visible part. With both ends visible it is kept whole; otherwise evenly
// spaced samples are tested and the span from the first visible one to the last is kept. On false
// the strip is unchanged.
bool MoveToLines::ClipSegment(const Vector3& from, const Vector3& to, int sampleCount, const VisibleTest& isVisible,
                              std::vector<Vector3>& strip, bool appendFirst)
{
    Vector3 first = from;
    Vector3 last = to;
    if (!isVisible(from) || !isVisible(to))
    {
        int firstVisible = -1;
        int lastVisible = -1;
        for (int i = 0; i <= sampleCount; ++i)
        {
            const float t = sampleCount > 0 ? static_cast<float>(i) / static_cast<float>(sampleCount) : 0.0f;
            if (isVisible(from + (to - from) * t))
            {
                firstVisible = firstVisible < 0 ? i : firstVisible;
                lastVisible = i;
            }
        }
        // One visible sample would make a line of no length. A sampleCount of 0 also ends here,
        // before the divisions by it below.
        if (firstVisible < 0 || firstVisible == lastVisible)
        {
            return false;
        }
        first = from + (to - from) * (static_cast<float>(firstVisible) / static_cast<float>(sampleCount));
        last = from + (to - from) * (static_cast<float>(lastVisible) / static_cast<float>(sampleCount));
    }
    // A strip being continued already ends in the previous segment's last point, so adding the
    // start would double that vertex.
    if (appendFirst)
    {
        strip.push_back(first);
    }
    strip.push_back(last);
    return true;
}

// Turns the scaled forward vector about up in equal steps, then repeats the first point to close
// the loop: three points give corners at 0, 120 and 240 degrees and four entries. Forward must be
// a unit vector at right angles to up for the ring to have the radius asked for.
void MoveToLines::GetPolygonOutline(const Vector3& forward, const Vector3& up, float radius, int pointCount,
                                    std::vector<Vector3>& outline)
{
    outline.clear();
    for (int k = 0; k < pointCount; ++k)
    {
        const float angle = static_cast<float>(k) * MathConst::TwoPi() / static_cast<float>(pointCount);
        outline.push_back((forward * radius) * Matrix33::CreateRotationAboutAxis(up, angle));
    }
    if (!outline.empty())
    {
        outline.push_back(outline.front());
    }
}

MoveToLines::OrderLinePiece MoveToLines::LayOutLeg(const OrderLeg& leg, float markerRadius, bool isEmphasised)
{
    OrderLinePiece piece;
    piece.style = GetLineStyle((leg.to - leg.from).GetLength());
    if (leg.isLastLegOfLastOrder && leg.travelLineKind != TravelLineKind::Attacking)
    {
        piece.isDestination = true;
        piece.isCircle = isEmphasised;
        // The marker is centred on the destination. A circle reaches back a full radius, but a
        // triangle's rear edge lies half a radius behind the centre. For a radius of 40 the line
        // stops 40 short of a circle and 20 short of a triangle.
        piece.shortening = isEmphasised ? markerRadius : 0.5f * markerRadius;
        piece.isPulsing = isEmphasised;
        return piece;
    }
    piece.isPulsing = leg.isOfLastOrder && isEmphasised;
    return piece;
}

// A result of -1 means that no line is drawn. An unknown kind asserts and gives -1 too, so a new
// kind needs its own case here.
int MoveToLines::GetTravelLineKind(int orderLineKind)
{
    switch (orderLineKind)
    {
        case IOrder::ORDER_LINE_MOVE:
            return TravelLineKind::Moving;
        case IOrder::ORDER_LINE_HYPERSPACE:
            return TravelLineKind::Hyperspacing;
        case IOrder::ORDER_LINE_ATTACK:
            return TravelLineKind::Attacking;
        case IOrder::ORDER_LINE_NONE:
            return -1;
        default:
            ASSERT_TEXT(false, L"false");
            return -1;
    }
}

// An enemy's range depends on its well being detected, the active player's own does not. Entities
// that are neither own nor enemy show none.
bool MoveToLines::IsWeaponRangeShown(bool isOwnedByActivePlayer, bool isEnemyOfActivePlayer, bool isWellDetected)
{
    return isOwnedByActivePlayer || (isEnemyOfActivePlayer && isWellDetected);
}

float MoveToLines::GetWeaponRangeAlpha(bool isEmphasised, bool isCapitalShipOrStructure)
{
    return isEmphasised ? 1.0f : isCapitalShipOrStructure ? 0.25f : 0.0f;
}

bool MoveToRenderer::s_IsStartedUp = false;
// One clock serves all pulsing lines, which keeps their pulses in step. StartUp sets it and
// DrawTravelLine restarts it.
double MoveToRenderer::s_PulseStart = 0.0;

// Levels count from 0, and a negative currentLevel means no level yet. With the next level shown,
// level 0 of 3 gives circle 0 at alpha 0.5 and circle 1 at alpha 1, no level gives circle 0 alone,
// and level 2, the top, gives only its own circle. Only the returned number of entries is filled.
int MoveToLines::GetAbilityRangeCircles(int currentLevel, int maxLevelCount, bool isNextLevelShown,
                                        AbilityRangeCircle (&circles)[2])
{
    const bool hasLevel = currentLevel >= 0;
    const bool isAtTop = currentLevel >= maxLevelCount - 1;
    int count = 0;
    if (isNextLevelShown && !isAtTop)
    {
        if (hasLevel)
        {
            circles[count++] = AbilityRangeCircle{currentLevel, 0.5f};
        }
        circles[count++] = AbilityRangeCircle{currentLevel + 1, 1.0f};
    }
    else if (hasLevel)
    {
        circles[count++] = AbilityRangeCircle{currentLevel, 1.0f};
    }
    return count;
}

void MoveToRenderer::StartUp()
{
    ASSERT_TEXT(s_pGravityWellTexture == nullptr, L"m_gravityWellTexture == NULL");
    s_pGravityWellTexture = g_TextureSystem.GetFileTexture(L"gravitywell", true);
    s_PulseStart = g_TimeSystem.GetRealTime();
    s_IsStartedUp = true;
}

void MoveToRenderer::ShutDown()
{
    if (s_pGravityWellTexture != nullptr)
    {
        g_TextureSystem.ReleaseFileTexture(s_pGravityWellTexture);
        s_pGravityWellTexture = nullptr;
    }
    s_IsStartedUp = false;
}

void MoveToRenderer::Render(int pass)
{
    // Leaving before BeginLines keeps it paired with EndLines. The galaxy must exist because
    // helpers below call g_Game.GetGalaxy() without asking again.
    if (!s_IsStartedUp || !g_Core.IsDrawing() || !g_Game.IsSimulationStarted() || !g_Game.HasGalaxy())
    {
        return;
    }
    const Entity* const pUnderCursor = g_UserInterface.GetEntityUnderCursor();
    const VisibilitySystem& visibility = g_CameraSystem.GetVisibilitySystem(CameraID::MainView);
    g_Prim2D.BeginLines();
    for (Entity* pEntity : visibility.GetMeshList())
    {
        // The hovered entity is left to the loop over selected and hovered entities further down,
        // and orbit bodies to the near planets' loop.
        if (pEntity != pUnderCursor && pEntity->GetIOrbitBodyPtr() == nullptr)
        {
            RenderEntity(pass, *pEntity);
        }
    }
    const GalaxyCamera& camera = g_CameraSystem.GetGalaxyCamera(CameraID::MainView);
    const int width = static_cast<int>(camera.GetViewport().width);
    const int height = static_cast<int>(camera.GetViewport().height);
    for (Entity* pEntity : visibility.GetIconList())
    {
        const IRender* pRender = pEntity->GetIRenderPtr();
        if (pEntity == pUnderCursor || pEntity->GetIOrbitBodyPtr() != nullptr || pRender == nullptr)
        {
            continue;
        }
        const RenderCameraRecord& record = pRender->GetCameraRecord(MAIN_VIEW_RECORD);
        const int half = record.screenSize / 2;
        // A record not filled this frame could hold an outdated position, so it is passed over.
        // Half the size may lie beyond each edge: a size of 32 still counts at x = -16 but not at
        // -17, so a partly visible icon keeps its overlays.
        if (record.screenFrame == visibility.GetFrameNumber() && record.isProjected && record.screenX + half >= 0 &&
            record.screenY + half >= 0 && record.screenX - half < width && record.screenY - half < height)
        {
            RenderEntity(pass, *pEntity);
        }
    }
    for (Entity* pEntity : visibility.GetNearPlanets())
    {
        RenderEntity(pass, *pEntity);
    }
    // These are drawn even when they are on neither list, so a selected ship's order lines can
    // show while the ship itself is out of view.
    for (Entity* pEntity : {g_Selection.GetSubSelectedEntity(), g_UserInterface.GetEntityUnderCursor(),
                            g_Selection.GetLastSubSelectedEntity()})
    {
        if (pEntity != nullptr && pEntity->GetIOrbitBodyPtr() == nullptr)
        {
            RenderEntity(pass, *pEntity);
        }
    }
    RenderAbilityButtonRange();
    RenderPhaseLanes(pass);
    RenderTradeRoutes();
    RenderOrderPreview(pass);
    RenderPlacementPreview(pass);
    g_Prim2D.EndLines();
}

// Gives 1 while the travel line key is held, the entity is hovered, or it is sub-selected with
// Shift down. Otherwise the strongest fade since its last order, its selection or its mark change
// decides.
float MoveToRenderer::GetEntityAlpha(const Entity& entity)
{
    const UserInterface::Environment environment;
    const bool isFullDisplay = environment.IsInputDown(UserInputID::ShowTravelLines) ||
                               (environment.IsShiftDown() && &entity == g_Selection.GetSubSelectedEntity()) ||
                               &entity == g_UserInterface.GetEntityUnderCursor();
    if (isFullDisplay)
    {
        return 1.0f;
    }
    const IUserInterface* pPart = entity.GetIUserInterfacePtr();
    if (pPart == nullptr)
    {
        return 0.0f;
    }
    // Orders keep real time; the selection marks keep the interface's game clock.
    const double now = g_TimeSystem.GetRealTime();
    const double gameNow = environment.GetGameTime();
    // A negative stamp becomes -1.0, which fades to 0. Plain subtraction would turn a stamp of -1
    // at time 0.5 into an age of 1.5, which could pass for a real event.
    const double sinceOrder = pPart->GetLastUserOrderTime() >= 0.0 ? now - pPart->GetLastUserOrderTime() : -1.0;
    const double sinceSelection = pPart->GetSelectionTime() >= 0.0f ? gameNow - pPart->GetSelectionTime() : -1.0;
    const double sinceMarkChange =
        pPart->GetSelectedMarkChangeTime() >= 0.0f ? gameNow - pPart->GetSelectedMarkChangeTime() : -1.0;
    return std::max(MoveToLines::GetFade(sinceOrder, sinceMarkChange, pPart->IsSelectedMark()),
                    MoveToLines::GetFade(sinceSelection, -1.0, false));
}

bool MoveToRenderer::IsEmphasised(const Entity& entity)
{
    return &entity == g_Selection.GetSubSelectedEntity() || &entity == g_UserInterface.GetEntityUnderCursor();
}

// Order lines are split between the passes: structures draw theirs in pass 0, and only for the
// active player, ships in pass 1. RenderOrderLines then asks IOrder::ShouldShowOrders for both.
void MoveToRenderer::RenderEntity(int pass, Entity& entity)
{
    if (IsShip(entity))
    {
        const float alpha = GetEntityAlpha(entity);
        if (alpha > 0.0f && pass == 1)
        {
            RenderOrderLines(entity, alpha);
        }
    }
    else if (entity.GetIPlanetModulePtr() != nullptr || entity.GetIStarBasePtr() != nullptr)
    {
        const float alpha = GetEntityAlpha(entity);
        const int activeIndex = g_Game.GetGalaxy().GetPlayerSystem().GetActivePlayerIndex();
        if (alpha > 0.0f && pass == 0 && IPlayerOwned::GetEntityPlayerOwnerIndex(&entity) == activeIndex &&
            entity.GetIOrderPtr() != nullptr)
        {
            RenderOrderLines(entity, alpha);
        }
    }
    else if (entity.GetIOrbitBodyPtr() != nullptr)
    {
        RenderGravityWell(entity, pass);
    }
    RenderWeaponRange(entity);
    RenderModuleAbilityRanges(entity);
}

void MoveToRenderer::RenderWeaponRange(const Entity& entity)
{
    const IAttacker* pAttacker = entity.GetIAttackerPtr();
    if (pAttacker == nullptr || !UserInterface::Environment().IsInputDown(UserInputID::ShowWeaponRanges))
    {
        return;
    }
    const PlayerSystem& players = g_Game.GetGalaxy().GetPlayerSystem();
    const int activeIndex = players.GetActivePlayerIndex();
    const Entity* pActive = players.GetActivePlayer();
    const IPlayer* pActivePlayer = pActive != nullptr ? pActive->GetIPlayerPtr() : nullptr;
    const Entity* pWell = IChild::GetEntityOrbitBody(&entity);
    const IOrbitBody* pBody = pWell != nullptr ? pWell->GetIOrbitBodyPtr() : nullptr;
    // A missing link counts against showing the range: without an active player nobody is an
    // enemy, and without a well or its info nothing is detected.
    const PlayerOrbitBodyInfo* pInfo = pBody != nullptr ? pBody->GetPlayerOrbitBodyInfo(activeIndex) : nullptr;
    if (!MoveToLines::IsWeaponRangeShown(IPlayerOwned::GetEntityPlayerOwnerIndex(&entity) == activeIndex,
                                         pActivePlayer != nullptr && pActivePlayer->IsEnemy(&entity),
                                         pInfo != nullptr && pInfo->IsDetected()))
    {
        return;
    }
    const float alpha = MoveToLines::GetWeaponRangeAlpha(
        IsEmphasised(entity), entity.GetICapitalShipPtr() != nullptr || entity.GetIPlanetModulePtr() != nullptr ||
                                  entity.GetIStarBasePtr() != nullptr);
    if (alpha > 0.0f)
    {
        DrawWeaponRange(entity, alpha);
    }
}

void MoveToRenderer::DrawWeaponRange(const Entity& entity, float alpha)
{
    const IAttacker* pAttacker = entity.GetIAttackerPtr();
    if (pAttacker == nullptr)
    {
        return;
    }
    const Entity* pWell = IChild::GetEntityOrbitBody(&entity);
    const GalaxyCamera& camera = g_CameraSystem.GetGalaxyCamera(CameraID::MainView);
    // The rotation comes from the well, so the circle lies in the well's plane and does not tilt
    // with the entity. Outside a well the entity's own rotation serves.
    DrawWeaponRangeAt(entity, GetRelativeRenderPosition(camera, entity),
                      GetRenderRotation(pWell != nullptr ? *pWell : entity), alpha);
}

// The centre and rotation come from the caller and need not be the entity's own. The centre must
// be relative to the main camera, since DrawPolygon adds the camera's position.
void MoveToRenderer::DrawWeaponRangeAt(const Entity& entity, const Vector3& center, const Matrix33& rotation,
                                       float alpha)
{
    const IAttacker* pAttacker = entity.GetIAttackerPtr();
    if (pAttacker == nullptr)
    {
        return;
    }
    DrawPolygon(g_CameraSystem.GetGalaxyCamera(CameraID::MainView), center, rotation.GetForward(), rotation.GetUp(),
                pAttacker->GetAttackRange(), MoveToLines::CIRCLE_POINTS, g_HUDColor.GetAttackRangeColor(alpha));
}

void MoveToRenderer::RenderAbilityButtonRange()
{
    // The HUD's action grid names the ability of the button under the cursor, and whether the
    // button buys its next level.
    BottomWindow* const pBottom = g_HUD.IsVisible() ? g_HUD.GetBottomWindow() : nullptr;
    if (pBottom == nullptr)
    {
        return;
    }
    CursorCoord cursor;
    cursor.x = g_Cursor.GetX();
    cursor.y = g_Cursor.GetY();
    const UserInputGrid::SlotInfo* const pSlot = pBottom->GetUserInputGridWindow().GetGrid().GetSlotUnderCursor(cursor);
    if (pSlot == nullptr)
    {
        return;
    }
    // A slot with no ability to use is read as one that buys a level. If it has no ability to
    // upgrade either, pRender ends up null below and nothing is drawn.
    const bool isNextLevelShown = pSlot->pAbilityToUse == nullptr;
    const Entity* const pAbilityEntity = isNextLevelShown ? pSlot->pCapitalShipAbilityToUpgrade : pSlot->pAbilityToUse;
    const IAbility* const pAbility = pAbilityEntity != nullptr ? pAbilityEntity->GetIAbilityPtr() : nullptr;
    const Entity* const pOwner = pAbility != nullptr ? pAbility->GetOwner() : nullptr;
    const IRender* const pRender = pOwner != nullptr ? pOwner->GetIRenderPtr() : nullptr;
    // The circle is centred on the owner's recorded position, so a record from an earlier frame
    // would put it in the wrong place.
    if (pRender == nullptr || pRender->GetCameraRecord(MAIN_VIEW_RECORD).renderBasisFrame !=
                                  g_CameraSystem.GetVisibilitySystem(CameraID::MainView).GetFrameNumber())
    {
        return;
    }
    RenderAbilityRange(*pAbility, *pOwner, isNextLevelShown);
}

void MoveToRenderer::RenderAbilityRange(const IAbility& ability, const Entity& entity, bool isNextLevelShown)
{
    BuffLevelFloatTable range;
    if (!IAbility::GetAbilityRangeByLevel(ability.GetDefinition(), range))
    {
        return;
    }
    MoveToLines::AbilityRangeCircle circles[2];
    const int count = MoveToLines::GetAbilityRangeCircles(
        ability.GetLevel(UISimulationContext::UI), ability.GetDefinition().m_maxNumLevels, isNextLevelShown, circles);
    const ISpatial* const pSpatial = entity.GetISpatialPtr();
    const float radius = pSpatial != nullptr ? pSpatial->GetSpatialRadius() : 0.0f;
    const GalaxyCamera& camera = g_CameraSystem.GetGalaxyCamera(CameraID::MainView);
    const Entity* const pWell = IChild::GetEntityOrbitBody(&entity);
    const Matrix33 rotation = GetRenderRotation(pWell != nullptr ? *pWell : entity);
    const Vector3 center = GetRelativeRenderPosition(camera, entity);
    for (int i = 0; i < count; ++i)
    {
        // The entity's radius is added to the range, so a range of 2000 on an entity of radius 100
        // is drawn at 2100.
        DrawPolygon(camera, center, rotation.GetForward(), rotation.GetUp(),
                    range.GetValueAtLevel(circles[i].level) + radius, MoveToLines::CIRCLE_POINTS,
                    g_HUDColor.GetAbilityRangeColor(circles[i].alpha));
    }
}

void MoveToRenderer::RenderTradeRoutes()
{
    // The credits' summary in the top bar is the trade network's window: its card lists the trade
    // income the route earns.
    const TopWindow* const pTop = g_HUD.IsVisible() ? g_HUD.GetTopWindow() : nullptr;
    const IPlayer* const pPlayer = GetHUDActivePlayer();
    if (pTop == nullptr || pPlayer == nullptr)
    {
        return;
    }
    const Rectangle& area = pTop->GetResourceSummary(ResourceType::Credits).GetRect();
    const int x = g_Cursor.GetX();
    const int y = g_Cursor.GetY();
    if (x < area.m_Left || x >= area.m_Right || y < area.m_Top || y >= area.m_Bottom)
    {
        return;
    }
    const EntityList& route = pPlayer->GetLongestPath();
    const GalaxyCamera& camera = g_CameraSystem.GetGalaxyCamera(CameraID::MainView);
    const Color color = g_HUDColor.GetCultureConnectionColor(1.0f);
    const Entity* pPrevious = nullptr;
    // The first entity only sets pPrevious, so four entities give three lines and a single one
    // gives none. Style 1 asks for screen lines whatever the length.
    for (EntityList::ConstIterator i = route.ConstBegin(); i != route.ConstEnd(); ++i)
    {
        if (pPrevious != nullptr)
        {
            DrawTravelLine(camera, GetRelativeRenderPosition(camera, *pPrevious),
                           GetRelativeRenderPosition(camera, **i), 1, color, color, false);
        }
        pPrevious = *i;
    }
}

// Chains lines through the order queue. Each order's move segments are built from the previous
// order's target to its own and drawn leg by leg, while point carries the end of one drawn leg to
// the start of the next, across orders as well.
void MoveToRenderer::RenderOrderLines(Entity& entity, float alpha)
{
    const IOrder* pOrder = entity.GetIOrderPtr();
    if (entity.GetGalaxy() == nullptr || pOrder == nullptr || pOrder->GetOrderCount() == 0 ||
        !IOrder::ShouldShowOrders(&entity))
    {
        return;
    }
    const Entity* pSubSelected = g_Selection.GetSubSelectedEntity();
    float multiplier = 1.0f;
    // Formation members draw at half strength, so an alpha of 0.8 becomes 0.4. The sub-selected
    // entity and a formation's leader keep full strength; a member without a formation is dimmed
    // too.
    if (const IFormationMember* pMember = entity.GetIFormationMemberPtr();
        pMember != nullptr && &entity != pSubSelected &&
        (pMember->GetFormation() == nullptr || pMember->GetFormationLeader() != &entity))
    {
        multiplier = 0.5f;
    }
    const GalaxyCamera& camera = g_CameraSystem.GetGalaxyCamera(CameraID::MainView);
    const Entity* pWell = IChild::GetEntityOrbitBody(&entity);
    const Vector3 up = GetRenderRotation(pWell != nullptr ? *pWell : entity).GetUp();
    const float radius = entity.GetISpatialPtr() != nullptr ? entity.GetISpatialPtr()->GetSpatialRadius() : 0.0f;
    const bool isEmphasised = IsEmphasised(entity);
    const float lineAlpha = alpha * multiplier;

    Vector3 point = GetRelativeRenderPosition(camera, entity);
    Entity* pFrom = &entity;
    GalaxyPosition running = ISpatial::GetEntityPosition(&entity);
    const IOrder::OrderSegmentList& orders = pOrder->GetOrders();
    int orderIndex = 0;
    for (auto it = orders.Begin(); it != orders.End(); ++it, ++orderIndex)
    {
        // An exploring ship's order names no target: its line runs to the well it is exploring.
        IOrder::OrderSegment segment = *it;
        if (segment.m_order == OrderType::EXPLORE && segment.m_target == nullptr)
        {
            // segment is a copy, so the entity's own order keeps its empty target.
            segment.m_target = GetExploreTarget(entity);
        }
        Entity* pTo = segment.m_target;
        const bool isLastOrder = orderIndex + 1 == pOrder->GetOrderCount();
        if (pFrom == nullptr || pTo == nullptr)
        {
            // An order without a target clears pFrom, so the order after it has no starting entity
            // and is passed over as well, though its target then starts the next one.
            pFrom = pTo;
            continue;
        }
        IMove::MoveSegmentList legs;
        pOrder->BuildMoveSegmentsForOrder(pFrom, segment, legs, running);
        pFrom = pTo;
        if (legs.Size() == 0)
        {
            continue;
        }
        const IMove::MoveSegment* pFirstLeg = &*legs.Begin();
        const IMove::MoveSegment* pLastLeg = pFirstLeg;
        for (auto leg = legs.Begin(); leg != legs.End(); ++leg)
        {
            pLastLeg = &*leg;
        }
        const int kind = MoveToLines::GetTravelLineKind(pOrder->GetOrderLineKind(segment, pFirstLeg, pLastLeg));
        if (kind < 0)
        {
            continue;
        }
        const Color base = g_HUDColor.GetTravelLineBaseColor(kind, lineAlpha);
        const Color pulse = g_HUDColor.GetTravelLinePulseColor(kind, lineAlpha);
        for (auto leg = legs.Begin(); leg != legs.End(); ++leg)
        {
            // Legs with either flag leave point as it is, so the next line begins where the last
            // drawn one ended.
            if (leg->m_faceDirection || leg->m_rotateToCharge)
            {
                continue;
            }
            MoveToLines::OrderLeg orderLeg;
            orderLeg.from = point;
            orderLeg.to = GalaxyPosition::DifferenceBySector(camera.GetPosition(),
                                                             IMove::MoveSegment::GetDestinationPosition(*leg, true));
            orderLeg.travelLineKind = kind;
            orderLeg.isOfLastOrder = isLastOrder;
            orderLeg.isLastLegOfLastOrder = isLastOrder && &*leg == pLastLeg;
            const MoveToLines::OrderLinePiece piece = MoveToLines::LayOutLeg(orderLeg, radius, isEmphasised);
            if (piece.isDestination)
            {
                // The line stops short of the marker, measured across the up axis.
                const Vector3 across = MoveToLines::GetAcross(orderLeg.to - orderLeg.from, up);
                const Vector3 flat =
                    (orderLeg.to - orderLeg.from) - up * Vector3::GetDot(orderLeg.to - orderLeg.from, up);
                // On a leg no longer than the shortening, the shortened line would run backwards,
                // so only the marker is drawn. With a shortening of 40, a flat length of 30 gives
                // no line.
                if (flat.GetLength() > piece.shortening)
                {
                    DrawTravelLine(camera, orderLeg.from, orderLeg.to - across * piece.shortening, piece.style, base,
                                   pulse, piece.isPulsing);
                }
                DrawPolygon(camera, orderLeg.to, across, up, radius,
                            piece.isCircle ? MoveToLines::CIRCLE_POINTS : MoveToLines::TRIANGLE_POINTS, base);
            }
            else
            {
                DrawTravelLine(camera, orderLeg.from, orderLeg.to, piece.style, base, pulse, piece.isPulsing);
            }
            point = orderLeg.to;
        }
    }
}

void MoveToRenderer::DrawTravelLine(const GalaxyCamera& camera, const Vector3& from, const Vector3& to, int style,
                                    const Color& base, const Color& pulse, bool isPulsing)
{
    if (style == 1)
    {
        DrawScreenLine(camera, from, to, base);
        return;
    }
    if (style != 0)
    {
        ASSERT_TEXT(false, L"false");
        return;
    }
    if (!isPulsing)
    {
        DrawLineRange(camera, from, to, 0.0f, 1.0f, base, base, 1);
        return;
    }
    double t = g_TimeSystem.GetRealTime() - s_PulseStart;
    // The first pulsing line drawn after the second is up restarts the clock, and lines drawn
    // later read the new start and stay in step.
    if (t > 1.0)
    {
        s_PulseStart = g_TimeSystem.GetRealTime();
        t = 0.0;
    }
    const MoveToLines::PulseSpans spans = MoveToLines::GetPulseSpans(static_cast<float>(t));
    // The four ranges meet end to end. At t = 0.5 the line is base up to 0.2, brightens to 0.4,
    // fades to 0.5 and is base from there. Ranges of no length are dropped by DrawLineRange.
    DrawLineRange(camera, from, to, 0.0f, spans.start, base, base, 1);
    DrawLineRange(camera, from, to, spans.start, spans.peak, base, pulse, MoveToLines::PULSE_SEGMENTS);
    DrawLineRange(camera, from, to, spans.peak, spans.end, pulse, base, MoveToLines::PULSE_SEGMENTS);
    DrawLineRange(camera, from, to, spans.end, 1.0f, base, base, 1);
}

// At least one end must be on screen for a line to be drawn; the other may be replaced by a nearer
// point.
void MoveToRenderer::DrawScreenLine(const GalaxyCamera& camera, const Vector3& from, const Vector3& to,
                                    const Color& color)
{
    const int width = static_cast<int>(camera.GetViewport().width);
    const int height = static_cast<int>(camera.GetViewport().height);
    const auto project = [&camera, width, height](const Vector3& point, Point& screen)
    {
        return camera.ProjectToScreen(point, screen.x, screen.y) && screen.x >= 0 && screen.y >= 0 &&
               screen.x < width && screen.y < height;
    };
    Point a{};
    Point b{};
    const bool isFromOn = project(from, a);
    const bool isToOn = project(to, b);
    if (!isFromOn && !isToOn)
    {
        return;
    }
    if (!isFromOn || !isToOn)
    {
        // The end off screen gives way to a point on the line in front of the camera.
        const Vector3& seen = isFromOn ? from : to;
        const Vector3& unseen = isFromOn ? to : from;
        Point& substitute = isFromOn ? b : a;
        const Vector3 toward = (unseen - seen).GetNormalized();
        // Points are relative to the camera, so GetLength() is the distance from it, and a step of
        // 0.9 of that cannot reach the camera. A seen point 1000 away gives a substitute 900 along
        // the line. If that is off screen, the same step is tried back from the unseen end.
        if (!project(seen + toward * (0.9f * seen.GetLength()), substitute) &&
            !project(unseen - toward * (0.9f * unseen.GetLength()), substitute))
        {
            return;
        }
    }
    Prim2D::LineCoords points;
    points.PushBack(a);
    points.PushBack(b);
    g_Prim2D.RenderLines(points, color);
}

void MoveToRenderer::DrawLineRange(const GalaxyCamera& camera, const Vector3& from, const Vector3& to, float first,
                                   float last, const Color& startColor, const Color& endColor, int segmentCount)
{
    ASSERT_TEXT(segmentCount > 0, L"numSegments > 0");
    if (segmentCount <= 0)
    {
        return;
    }
    const float step = (last - first) / static_cast<float>(segmentCount);
    // The pulse gives empty ranges while it enters or leaves the line, and they end here.
    if (step <= 0.0f)
    {
        return;
    }
    GalaxyBasis basis;
    // With the basis at the camera's position, the transform accepts camera-relative points, which
    // is what from and to are.
    basis.position = camera.GetPosition();
    const Matrix44 transform = camera.GetWorldViewProjection(basis);
    const MoveToLines::VisibleTest isVisible = [&camera](const Vector3& point)
    { return camera.IsBeyondNearPlane(camera.GetPosition() + point); };
    const Vector3 direction = to - from;
    std::vector<Vector3> strip;
    for (int i = 0; i < segmentCount; ++i)
    {
        strip.clear();
        const Vector3 a = from + direction * (first + static_cast<float>(i) * step);
        const Vector3 b = from + direction * (first + static_cast<float>(i + 1) * step);
        if (!MoveToLines::ClipSegment(a, b, MoveToLines::CLIP_SAMPLES, isVisible, strip, true))
        {
            continue;
        }
        const float points[2][3] = {{strip[0].x, strip[0].y, strip[0].z}, {strip[1].x, strip[1].y, strip[1].z}};
        // Each segment takes the colour at its start, so four segments mix in 0, 0.25, 0.5 and
        // 0.75 of endColor. The full pulse colour first appears where the next range begins.
        g_Prim2D.RenderLinesTransformed(
            points, 2, transform,
            Color::Lerp(startColor, endColor, static_cast<float>(i) / static_cast<float>(segmentCount)));
    }
}

// Gathers neighbouring visible edges into one strip and ends the strip at an edge that is clipped
// away, so a polygon partly behind the near plane can come out as separate open pieces.
void MoveToRenderer::DrawPolygon(const GalaxyCamera& camera, const Vector3& center, const Vector3& forward,
                                 const Vector3& up, float radius, int pointCount, const Color& color)
{
    std::vector<Vector3> outline;
    MoveToLines::GetPolygonOutline(forward, up, radius, pointCount, outline);
    GalaxyBasis basis;
    basis.position = camera.GetPosition() + center;
    const Matrix44 transform = camera.GetWorldViewProjection(basis);
    const GalaxyPosition origin = basis.position;
    const MoveToLines::VisibleTest isVisible = [&camera, &origin](const Vector3& point)
    { return camera.IsBeyondNearPlane(origin + point); };
    std::vector<Vector3> strip;
    const auto flush = [&strip, &transform, &color]()
    {
        std::vector<float> points;
        for (const Vector3& point : strip)
        {
            points.insert(points.end(), {point.x, point.y, point.z});
        }
        if (strip.size() >= 2)
        {
            g_Prim2D.RenderLinesTransformed(reinterpret_cast<const float(*)[3]>(points.data()),
                                            static_cast<int>(strip.size()), transform, color);
        }
        strip.clear();
    };
    for (size_t k = 0; k + 1 < outline.size(); ++k)
    {
        // strip.empty() is read before the call changes the strip, so an edge adds its start only
        // when it opens one.
        if (!MoveToLines::ClipSegment(outline[k], outline[k + 1], MoveToLines::CLIP_SAMPLES, isVisible, strip,
                                      strip.empty()))
        {
            flush();
        }
    }
    // The loop flushes only at a hidden edge, so the last run, often the whole outline, is drawn
    // here.
    flush();
}

} // namespace Yarv
