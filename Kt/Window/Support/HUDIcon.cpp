/*
 * Builds the stacked layers of an entity's icon: selection and busy underlays, status bars, the
 * owner's theme icon, status overlays and a number. The layout definitions are filled from an
 * archive. StartUp then publishes one layout through a file-wide pointer, which the drawing
 * methods read through Get. Drawing methods look at the entity, the selection and the cursor, pick
 * a brush and colour, and register them with the window painter, whose index goes into the
 * caller's paint list. Where nothing is to be drawn they add an empty layer instead, so the
 * positions of later layers do not depend on the entity's state.
 */
#include "Kt/Window/Support/HUDIcon.h"
#include "Kt/Window/Support/PlayerLookBrushes.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeGate.h"
#include "Engine/Time/TimeSystem.h"
#include "Engine/Window/WindowDefs.h"
#include "Engine/Window/WindowPainter.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/Selection.h"
#include "Kt/Core/UserInterface.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAntiMatterPool.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IFleetMember.h"
#include "Kt/Entity/Interfaces/IHyperspace.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPing.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IShipBuilder.h"
#include "Kt/Entity/Interfaces/ISquadOwner.h"
#include "Kt/Entity/Support/EntityType.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/SensorSystem.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Window/HUDWindows/BottomWindow.h"
#include "Kt/Window/Support/HUD.h"
#include "Kt/Window/Support/HUDColor.h"
#include "Kt/Window/Support/InfoCardStringInfo.h"

#include <algorithm>
#include <cwchar>
#include <vector>

namespace Yarv
{

namespace
{

// The layout in use, held without ownership. It is set by StartUp and cleared by ShutDown, and
// while it is null Get falls back to a default-built layout.
const HUDIconDef* s_pStartedDef = nullptr;

// Gives -1 when the entity has no galaxy. An unowned entity also has owner -1, so callers must
// rule out -1 before comparing the two, or nobody's entity would count as the active player's.
int GetActivePlayerIndex(const Entity& entity)
{
    const Galaxy* const pGalaxy = entity.GetGalaxy();
    return pGalaxy != nullptr ? pGalaxy->GetPlayerSystem().GetActivePlayerIndex() : -1;
}

// Until the string system is started the id itself stands in for the text, so callers get a usable
// string at any time.
const wchar_t* LocalText(const wchar_t* stringId)
{
    return g_StringSystem.IsStartedUp() ? g_StringSystem.GetString(stringId) : stringId;
}

} // namespace

// AddUnderlays picks one of these four brushes: the HUD one for any HUD icon, otherwise the star,
// star base or general one, tested in that order.
void HUDIconDef::FrameDef::Load(Archive& archive)
{
    archive.ReadSingleLine(L"hudIconUnderlay", hudIconUnderlay);
    archive.ReadSingleLine(L"mainViewIconUnderlayOther", mainViewIconUnderlayOther);
    archive.ReadSingleLine(L"mainViewIconUnderlayStar", mainViewIconUnderlayStar);
    archive.ReadSingleLine(L"mainViewIconUnderlayStarBase", mainViewIconUnderlayStarBase);
}

void HUDIconDef::FrameDef::Save(Archive&) const
{
    // Layouts are read, never written.
    ASSERT(false);
}

// A HUD icon has three fills because the fill depends on the bars drawn over it: none for a star,
// otherwise with or without an antimatter bar. Main view icons have one fill for each kind of
// entity.
void HUDIconDef::FillDef::Load(Archive& archive)
{
    archive.ReadSingleLine(L"hudIconUnderlayWithAntiMatter", hudIconUnderlayWithAntiMatter);
    archive.ReadSingleLine(L"hudIconUnderlayWithoutAntiMatter", hudIconUnderlayWithoutAntiMatter);
    archive.ReadSingleLine(L"hudIconUnderlayNoBars", hudIconUnderlayNoBars);
    archive.ReadSingleLine(L"mainViewIconUnderlayOther", mainViewIconUnderlayOther);
    archive.ReadSingleLine(L"mainViewIconUnderlayStar", mainViewIconUnderlayStar);
    archive.ReadSingleLine(L"mainViewIconUnderlayStarBase", mainViewIconUnderlayStarBase);
}

void HUDIconDef::FillDef::Save(Archive&) const
{
    ASSERT(false);
}

// Unlike the frames and fills, the busy brushes have no star variant; GetBusyUnderlay sends a star
// through its orbit body, star base and general tests.
void HUDIconDef::IsBusyDef::Load(Archive& archive)
{
    archive.ReadSingleLine(L"hudIconUnderlay", hudIconUnderlay);
    archive.ReadSingleLine(L"mainViewIconUnderlayPlanet", mainViewIconUnderlayPlanet);
    archive.ReadSingleLine(L"mainViewIconUnderlayStarBase", mainViewIconUnderlayStarBase);
    archive.ReadSingleLine(L"mainViewIconUnderlayOther", mainViewIconUnderlayOther);
}

void HUDIconDef::IsBusyDef::Save(Archive&) const
{
    ASSERT(false);
}

void HUDIconDef::Load(Archive& archive)
{
    archive.ReadInt(L"barsOffsetFromIconBottom", barsOffsetFromIconBottom);
    archive.ReadInt(L"barsOffsetFromIconEdge", barsOffsetFromIconEdge);
    archive.ReadInt(L"barHeight", barHeight);
    archive.ReadInt(L"barVerticalGap", barVerticalGap);
    archive.ReadInt(L"barHorizontalGap", barHorizontalGap);
    archive.ReadIntPair(L"playerThemeIconOffsetFromIconCenter", playerThemeIconOffsetFromIconCenter);
    archive.ReadIntPair(L"playerThemeIconSize", playerThemeIconSize);
    archive.ReadIntPair(L"numberOffsetFromIconCorner", numberOffsetFromIconCorner);
    archive.ReadIntPair(L"numberOffsetFromSmallIconCorner", numberOffsetFromSmallIconCorner);
    // The limit is inclusive: with a value of 40, an icon 40 wide uses the small number offset and
    // one 41 wide uses the normal one.
    archive.ReadInt(L"smallIconWidth", smallIconWidth);
    // There are three frames but only two fills, because being under the cursor changes the frame
    // alone.
    archive.ReadBlock(L"frameDefUnderCursor", frameDefUnderCursor);
    archive.ReadBlock(L"frameDefSubSelected", frameDefSubSelected);
    archive.ReadBlock(L"frameDefSelected", frameDefSelected);
    archive.ReadBlock(L"fillDefSubSelected", fillDefSubSelected);
    archive.ReadBlock(L"fillDefSelected", fillDefSelected);
    archive.ReadBlock(L"isBusyDef", isBusyDef);
}

void HUDIconDef::Save(Archive&) const
{
    ASSERT(false);
}

// The definition's address is kept after this returns, so the object must stay alive and in place
// until its ShutDown.
void HUDIconDef::StartUp(WindowDefs& defs)
{
    defs.Register(*this, nullptr, DEF_NAME);
    s_pStartedDef = this;
}

void HUDIconDef::ShutDown(WindowDefs& defs)
{
    // A game shut down before its set-up ran never registered it.
    if (s_pStartedDef == this)
    {
        defs.Unregister(*this);
        // Sends Get back to the default-built layout and makes a second ShutDown of the same
        // definition do nothing.
        s_pStartedDef = nullptr;
    }
}

// Returns a reference that is valid before StartUp and after ShutDown too, so the drawing methods
// need no null test. Fetch it anew for each use, since the layout behind it changes at both calls.
const HUDIconDef& HUDIconDef::Get()
{
    static const HUDIconDef s_Zeros;
    return s_pStartedDef != nullptr ? *s_pStartedDef : s_Zeros;
}

// Copies the three bar measures out of the current layout, so a result taken before StartUp does
// not follow the definition registered later.
HUDBarLayout HUDIconDef::GetBarLayout()
{
    const HUDIconDef& def = Get();
    return HUDBarLayout{def.barHeight, def.barVerticalGap, def.barHorizontalGap};
}

// GetOverlayBrush chooses among these by a fixed priority. Only artifactPlanet is also drawn as a
// second overlay, over a home planet.
void HUDIconOverlayDef::Load(Archive& archive)
{
    archive.ReadSingleLine(L"homePlanet", homePlanet);
    archive.ReadSingleLine(L"artifactPlanet", artifactPlanet);
    archive.ReadSingleLine(L"resourceAsteroidMetal", resourceAsteroidMetal);
    archive.ReadSingleLine(L"resourceAsteroidCrystal", resourceAsteroidCrystal);
    archive.ReadSingleLine(L"unspentAbilityPointsAndUnassignedSquads", unspentAbilityPointsAndUnassignedSquads);
    archive.ReadSingleLine(L"unspentAbilityPoints", unspentAbilityPoints);
    archive.ReadSingleLine(L"unassignedSquads", unassignedSquads);
    archive.ReadSingleLine(L"partiallyStacked", partiallyStacked);
    archive.ReadSingleLine(L"almostFullyStacked", almostFullyStacked);
    archive.ReadSingleLine(L"fullyStacked", fullyStacked);
    archive.ReadSingleLine(L"fleetLeader", fleetLeader);
}

void HUDIconOverlayDef::Save(Archive&) const
{
    ASSERT(false);
}

// Holds a place in the paint list, so that the layers after it keep their positions.
void HUDIcon::AddEmptyItem(LayeredItemInfo& paintList)
{
    paintList.AddLayer(LayeredItemInfo::NOTHING, -1);
}

// Adds exactly one layer on every path. A null brush is a normal input meaning nothing to draw, so
// callers can pass the result of a failed choice straight in.
void HUDIcon::AddBrushItem(LayeredItemInfo& paintList, const Brush* pBrush, const Rectangle& area, const Color& color)
{
    if (pBrush == nullptr)
    {
        AddEmptyItem(paintList);
        return;
    }
    BrushInfo info;
    info.pBrush = pBrush;
    info.area = area;
    info.color = color;
    info.drawType = BrushDrawType::NINE_PART;
    const int index = g_WindowPainter.AddBrushInfo(info);
    // An index of -1 means the painter took no entry, so the layer becomes an empty one rather
    // than a brush layer pointing at nothing.
    paintList.AddLayer(index != -1 ? LayeredItemInfo::BRUSH : LayeredItemInfo::NOTHING, index);
}

// The first rule that matches wins, so the order of the tests is the order of importance. The
// result is the Min end of a pulse, from which GetBusyUnderlay derives the Max end, or -1 when the
// entity is not busy.
int HUDIcon::GetBusyKind(const Entity& entity)
{
    const IPing* const pPing = entity.GetIPingPtr();
    // Tested before ownership, so a ping shows on anyone's entity and hides every other busy
    // state.
    if (pPing != nullptr && pPing->IsPingActive())
    {
        return IsBusyEntityUnderlayKind::PingMin;
    }
    const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(&entity);
    // The states in this block are shown only for the active player's own entities. The test
    // against -1 keeps unowned entities out when there is no active player either.
    if (owner != -1 && owner == GetActivePlayerIndex(entity))
    {
        const IDamage* const pDamage = entity.GetIDamagePtr();
        const IPlanet* const pPlanet = entity.GetIPlanetPtr();
        // Recent damage, recent bombing and the forced hyperspace mark share one pulse, and they
        // come before the fleet warning: a planet that is being bombed shows the attack even with
        // an enemy fleet detected.
        if ((pDamage != nullptr && pDamage->WasDamagedRecently()) ||
            (pPlanet != nullptr && pPlanet->WasRecentlyBombed(false)) || IsShownDamagedInHyperspace(entity))
        {
            return IsBusyEntityUnderlayKind::AttackingMin;
        }
        if (pPlanet != nullptr && IsEnemyFleetDetectedAt(entity, owner))
        {
            return IsBusyEntityUnderlayKind::WarningMin;
        }
        const int order = IOrder::GetCurrentOrderType(&entity);
        if (order == OrderType::DOCK || order == OrderType::AUTODOCK)
        {
            return IsBusyEntityUnderlayKind::DockingMin;
        }
        if (pPlanet != nullptr && pPlanet->IsAllegianceInDanger())
        {
            return IsBusyEntityUnderlayKind::PlanetCultureTakeOverWarningMin;
        }
    }
    // Another player's entity goes straight to the game event rule.
    const bool isOthers = owner != -1 && owner != GetActivePlayerIndex(entity);
    // An unowned entity passes this test, so a rally point set on one still pulses.
    if (!isOthers && IsRallyTargetOfActivePlayer(entity))
    {
        return IsBusyEntityUnderlayKind::RalliedToMin;
    }
    const BottomWindow* const pBottomBar = g_HUD.GetBottomWindow();
    // Compares by address: only the very entity whose game event lies under the cursor pulses.
    if (pBottomBar != nullptr && pBottomBar->GetGameEventEntityUnderCursor() == &entity)
    {
        return IsBusyEntityUnderlayKind::CursorOverGameEventMin;
    }
    return -1;
}

// True when a planet or star builder has this entity as its rally target for the active player.
// The targets are cached in function statics shared by all icons, so the method is not meant for
// calls from several threads at once.
bool HUDIcon::IsRallyTargetOfActivePlayer(const Entity& entity)
{
    const Galaxy* const pGalaxy = entity.GetGalaxy();
    const int activeIndex = GetActivePlayerIndex(entity);
    if (pGalaxy == nullptr || activeIndex == -1)
    {
        return false;
    }
    // The rally points the builders keep for the active player, gathered once a frame: icons ask
    // for every entity they draw.
    static const Galaxy* s_pGalaxy = nullptr;
    static int s_Tick = -1;
    static int s_UpdateCount = -1;
    static int s_PlayerIndex = -1;
    static std::vector<const Entity*> s_Targets;
    const int tick = g_TimeSystem.GetTick();
    const int updateCount = g_TimeSystem.GetUpdateCount();
    // A change in any of the four keys rebuilds the list. If ten icons ask during one update, the
    // first walks all the builders and the other nine only search the result. The first call ever
    // always builds, because the galaxy is not null here while the stored one is.
    if (pGalaxy != s_pGalaxy || tick != s_Tick || updateCount != s_UpdateCount || activeIndex != s_PlayerIndex)
    {
        s_pGalaxy = pGalaxy;
        s_Tick = tick;
        s_UpdateCount = updateCount;
        s_PlayerIndex = activeIndex;
        s_Targets.clear();
        // Only planets and stars are searched for builders; a ship builder of another entity type
        // would need its type added here for its rally target to pulse.
        for (EntityType::Enum type : {EntityType::Planet, EntityType::Star})
        {
            const EntityList& builders = pGalaxy->GetEntityListOfType(type);
            for (EntityList::ConstIterator i = builders.Begin(); i != builders.End(); ++i)
            {
                const IShipBuilder* const pBuilder = (*i)->GetIShipBuilderPtr();
                const Entity* const pTarget = pBuilder != nullptr ? pBuilder->GetRallyTarget(activeIndex) : nullptr;
                if (pTarget != nullptr)
                {
                    s_Targets.push_back(pTarget);
                }
            }
        }
    }
    // The stored pointers are only compared, not followed. Several builders may rally to one
    // entity, and the duplicates this leaves in the list do not change the answer.
    return std::find(s_Targets.begin(), s_Targets.end(), &entity) != s_Targets.end();
}

// Lets a buff force the attack pulse on, but only in the hyperspace state itself; in any other
// state the modifier is ignored here.
bool HUDIcon::IsShownDamagedInHyperspace(const Entity& entity)
{
    const IBuffContainer* const pBuffs = entity.GetIBuffContainerPtr();
    return IHyperspace::GetHyperspaceState(&entity) == IHyperspace::STATE_HYPERSPACE && pBuffs != nullptr &&
           pBuffs->GetBoolModifier(BuffEntityBoolModifierType::ForceIsDamagedOverlayInHyperspace);
}

// Goes by what this player last detected, not by the ships really present, so the warning gives
// away nothing the player has not detected. A planet without an orbit body, or without information
// for the player, counts as quiet.
bool HUDIcon::IsEnemyFleetDetectedAt(const Entity& planet, int playerIndex)
{
    const IOrbitBody* const pWell = planet.GetIOrbitBodyPtr();
    const PlayerOrbitBodyInfo* const pInfo = pWell != nullptr ? pWell->GetPlayerOrbitBodyInfo(playerIndex) : nullptr;
    return pInfo != nullptr && pInfo->GetLastDetectedFleetInfoOfEnemyEntities().GetTotalStrength() > 0.0f;
}

Color HUDIcon::GetPulseColor(int minKind, int maxKind, float alpha)
{
    // One pulse for every busy icon, so that they all pulse in step: half a second up, half down.
    static TimeGate s_Pulse;
    s_Pulse.Update(2.0f, true);
    const float t = s_Pulse.GetValue();
    // Both ends are fetched at full alpha and the caller's alpha is applied once, after the blend.
    // A blended alpha of 0.6 with a caller's alpha of 0.5 gives 0.3; applying it at both steps
    // would dim the icon twice.
    const Color from = g_HUDColor.GetIsBusyEntityUnderlayColor(minKind, 1.0f);
    const Color to = g_HUDColor.GetIsBusyEntityUnderlayColor(maxKind, 1.0f);
    return HUDColor::WithAlpha(Color::Lerp(from, to, t), alpha);
}

// False means there is no busy layer to draw. When the entity is not busy, the brush and colour
// are left untouched; when the layout merely lacks the brush, both have been written, so callers
// must go by the return value.
bool HUDIcon::GetBusyUnderlay(const Entity& entity, float alpha, bool isHUDIcon, bool usePlanetBusyBrush,
                              const Brush*& pBrush, Color& color)
{
    const int kind = GetBusyKind(entity);
    if (kind == -1)
    {
        return false;
    }
    const HUDIconDef::IsBusyDef& busy = HUDIconDef::Get().isBusyDef;
    if (isHUDIcon)
    {
        pBrush = busy.hudIconUnderlay.GetBrush();
    }
    else if (usePlanetBusyBrush && entity.GetIOrbitBodyPtr() != nullptr)
    {
        pBrush = busy.mainViewIconUnderlayPlanet.GetBrush();
    }
    else if (entity.GetIStarBasePtr() != nullptr)
    {
        pBrush = busy.mainViewIconUnderlayStarBase.GetBrush();
    }
    else
    {
        pBrush = busy.mainViewIconUnderlayOther.GetBrush();
    }
    // Relies on each Max following its Min directly in IsBusyEntityUnderlayKind: PingMin is 8, so
    // its partner is PingMax at 9. A value inserted between the two would blend the wrong colours.
    color = GetPulseColor(kind, kind + 1, alpha);
    return pBrush != nullptr;
}

// Adds exactly two layers on every path: the frame first, then either the busy pulse or the
// selection fill.
void HUDIcon::AddUnderlays(LayeredItemInfo& paintList, const Rectangle& area, const Entity* pEntity, bool isHUDIcon,
                           bool usePlanetBusyBrush, float alpha)
{
    const Color white(1.0f, 1.0f, 1.0f, alpha);
    if (pEntity == nullptr || pEntity->GetIPipCloudPtr() != nullptr)
    {
        AddEmptyItem(paintList);
        AddEmptyItem(paintList);
        return;
    }
    const HUDIconDef& def = HUDIconDef::Get();
    const bool isStar = pEntity->GetIStarPtr() != nullptr;
    const bool isStarBase = pEntity->GetIStarBasePtr() != nullptr;
    const bool isSubSelected = g_Selection.GetSubSelectedEntity() == pEntity;
    const bool isSelected = g_Selection.IsSelected(pEntity);
    const HUDIconDef::FrameDef* pFrame = nullptr;
    // The game test comes first so that the user interface is asked only once a game exists. The
    // cursor outranks sub-selection, which outranks plain selection.
    if (g_Game.IsGameCreated() && g_UserInterface.GetEntityUnderCursor() == pEntity)
    {
        pFrame = &def.frameDefUnderCursor;
    }
    else if (isSubSelected)
    {
        pFrame = &def.frameDefSubSelected;
    }
    else if (isSelected)
    {
        pFrame = &def.frameDefSelected;
    }
    const Brush* pFrameBrush = nullptr;
    if (pFrame != nullptr)
    {
        pFrameBrush = isHUDIcon    ? pFrame->hudIconUnderlay.GetBrush()
                      : isStar     ? pFrame->mainViewIconUnderlayStar.GetBrush()
                      : isStarBase ? pFrame->mainViewIconUnderlayStarBase.GetBrush()
                                   : pFrame->mainViewIconUnderlayOther.GetBrush();
    }
    AddBrushItem(paintList, pFrameBrush, area, white);

    const Brush* pBusyBrush = nullptr;
    Color busyColor;
    // The pulse takes the place of the fill, so a selected entity that is busy keeps its frame but
    // loses its fill. The return inside is what holds the count at two layers.
    if (GetBusyUnderlay(*pEntity, alpha, isHUDIcon, usePlanetBusyBrush, pBusyBrush, busyColor))
    {
        AddBrushItem(paintList, pBusyBrush, area, busyColor);
        return;
    }
    // The cursor plays no part here: a selected entity under the cursor gets the cursor's frame
    // with the selected fill, and an unselected one gets a frame and no fill.
    const HUDIconDef::FillDef* const pFill = isSubSelected ? &def.fillDefSubSelected
                                             : isSelected  ? &def.fillDefSelected
                                                           : nullptr;
    const Brush* pFillBrush = nullptr;
    if (pFill != nullptr)
    {
        const IAntiMatterPool* const pPool = pEntity->GetIAntiMatterPoolPtr();
        const bool hasAntiMatter = pPool != nullptr && pPool->HasAntiMatterCapacity();
        pFillBrush = isHUDIcon    ? (isStar          ? pFill->hudIconUnderlayNoBars.GetBrush()
                                     : hasAntiMatter ? pFill->hudIconUnderlayWithAntiMatter.GetBrush()
                                                     : pFill->hudIconUnderlayWithoutAntiMatter.GetBrush())
                     : isStar     ? pFill->mainViewIconUnderlayStar.GetBrush()
                     : isStarBase ? pFill->mainViewIconUnderlayStarBase.GetBrush()
                                  : pFill->mainViewIconUnderlayOther.GetBrush();
    }
    AddBrushItem(paintList, pFillBrush, area, white);
}

bool HUDIcon::ShowsPlayerThemeIcon(const Entity& entity)
{
    if (entity.GetIResearchSubjectPtr() != nullptr || entity.GetIAbilityPtr() != nullptr ||
        entity.GetGalaxy() == nullptr)
    {
        return false;
    }
    // A planet needs an owner to pass. Other entities pass without one, and AddPlayerThemeIcon
    // then adds an empty layer for them.
    return entity.GetIPlanetPtr() == nullptr || IPlayerOwned::GetEntityPlayerOwnerIndex(&entity) != -1;
}

void HUDIcon::AddPlayerThemeIcon(const Rectangle& area, LayeredItemInfo& paintList, float alpha, const Entity& entity)
{
    // Before the simulation starts the entity is treated as unowned, which leads to an empty
    // layer.
    const Entity* const pOwner = g_Game.IsSimulationStarted() ? IPlayerOwned::GetEntityPlayerOwner(&entity) : nullptr;
    const IPlayer* const pPlayer = pOwner != nullptr ? pOwner->GetIPlayerPtr() : nullptr;
    const Brush* const pBrush =
        pPlayer != nullptr ? PlayerLookBrushes::GetPlayerThemeBrush(*pPlayer, PlayerThemeType::IconOverlay) : nullptr;
    // A null player also gives a null brush, so this one test guards the use of pPlayer below.
    if (pBrush == nullptr)
    {
        AddEmptyItem(paintList);
        return;
    }
    // A faction beyond the ten players wears its own colours.
    const Color color =
        pPlayer->GetIndex() > 9 ? Color(1.0f, 1.0f, 1.0f, alpha) : g_HUDColor.GetEntityDisplayColor(entity, alpha);
    const HUDIconDef& def = HUDIconDef::Get();
    // The offset places the icon's top left corner, not its centre. For an area from 100 to 160
    // the centre is 130; an offset of -20 and a width of 16 make the icon run from 110 to 126.
    const int left = (area.m_Left + area.m_Right) / 2 + def.playerThemeIconOffsetFromIconCenter.x;
    const int top = (area.m_Top + area.m_Bottom) / 2 + def.playerThemeIconOffsetFromIconCenter.y;
    AddBrushItem(paintList, pBrush,
                 Rectangle(left, top, left + def.playerThemeIconSize.width, top + def.playerThemeIconSize.height),
                 color);
}

// Adds the bars first and then exactly one layer for the theme icon, which is empty when the icon
// is unwanted, the entity is null or its kind shows none.
void HUDIcon::AddBarsAndThemeIcon(LayeredItemInfo& paintList, const Rectangle& area, float alpha, const Entity* pEntity,
                                  bool withThemeIcon)
{
    const HUDIconDef& def = HUDIconDef::Get();
    const Point anchor{(area.m_Left + area.m_Right) / 2, area.m_Bottom - def.barsOffsetFromIconBottom};
    // The edge offset comes off the whole width once, not off each side: an icon 60 wide with an
    // offset of 8 gets bars 52 wide, centred on the anchor's middle position.
    HUDBar::AddEntityBars(paintList, pEntity, anchor, area.m_Right - area.m_Left - def.barsOffsetFromIconEdge, alpha);
    if (withThemeIcon && pEntity != nullptr && ShowsPlayerThemeIcon(*pEntity))
    {
        AddPlayerThemeIcon(area, paintList, alpha, *pEntity);
    }
    else
    {
        AddEmptyItem(paintList);
    }
}

// True for the home planet of any normal player, not just the active one, as long as the active
// player can see it. The visibility test keeps the overlay from revealing homes not yet found.
bool HUDIcon::IsKnownHomePlanet(const Entity& entity)
{
    const Galaxy* const pGalaxy = entity.GetGalaxy();
    if (pGalaxy == nullptr || entity.GetIPlanetPtr() == nullptr ||
        !pGalaxy->GetSensorSystem().IsEntityVisibleToActivePlayer(entity))
    {
        return false;
    }
    for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        const Entity* const pPlayer = pGalaxy->GetPlayerSystem().GetNormalPlayer(i);
        if (pPlayer != nullptr && pPlayer->GetIPlayerPtr() != nullptr &&
            pPlayer->GetIPlayerPtr()->GetHomePlanet() == &entity)
        {
            return true;
        }
    }
    return false;
}

bool HUDIcon::IsKnownArtifactPlanet(const Entity& entity)
{
    const Galaxy* const pGalaxy = entity.GetGalaxy();
    const IPlanet* const pPlanet = entity.GetIPlanetPtr();
    const int activeIndex = GetActivePlayerIndex(entity);
    // Without an active player there is nobody to have discovered the artifact, so the answer is
    // false even when everything is visible.
    if (pGalaxy == nullptr || pPlanet == nullptr || activeIndex == -1 || !pPlanet->artifacts.HasArtifact())
    {
        return false;
    }
    // A player knows of an artifact once it has raised the planet's ArtifactLevel path to the
    // artifact's stage.
    return pGalaxy->GetSensorSystem().IsEverythingVisible() ||
           pPlanet->artifacts.HasPlayerDiscoveredArtifact(activeIndex);
}

// Picks the one main overlay, first match first: own unspent points or squads, then planet marks,
// then resource asteroids, then stacking, then the fleet leader. Null means no overlay.
const Brush* HUDIcon::GetOverlayBrush(const Entity& entity, const HUDIconOverlayDef& def, int stackLevel,
                                      bool showOwnStatus, bool& isArtifactAdded)
{
    // Set before any return, so the caller can read it whichever path is taken.
    isArtifactAdded = false;
    const bool isOwnedByActivePlayer = IPlayerOwned::GetEntityPlayerOwnerIndex(&entity) != -1 &&
                                       IPlayerOwned::GetEntityPlayerOwnerIndex(&entity) == GetActivePlayerIndex(entity);
    const ICapitalShip* const pCapitalShip = entity.GetICapitalShipPtr();
    const ISquadOwner* const pSquadOwner = entity.GetISquadOwnerPtr();
    if (showOwnStatus && (pCapitalShip != nullptr || pSquadOwner != nullptr))
    {
        const bool hasUnspentPoints =
            pCapitalShip != nullptr && pCapitalShip->GetUnspentAbilityPoints(UISimulationContext::UI) >= 1;
        // Squads count as unassigned while fewer are requested than there are command points: 3 of
        // 5 shows the mark, 5 of 5 does not.
        const bool hasUnassignedSquads =
            pSquadOwner != nullptr &&
            pSquadOwner->GetTotalNumRequested(UISimulationContext::UI) < pSquadOwner->GetCommandPoints();
        // When nothing is left to assign, or the entity is not the active player's, control falls
        // through to the fleet leader and stacking rules below.
        if ((hasUnspentPoints || hasUnassignedSquads) && entity.GetGalaxy() != nullptr && isOwnedByActivePlayer)
        {
            return hasUnspentPoints && hasUnassignedSquads ? def.unspentAbilityPointsAndUnassignedSquads.GetBrush()
                   : hasUnspentPoints                      ? def.unspentAbilityPoints.GetBrush()
                                                           : def.unassignedSquads.GetBrush();
        }
    }
    else if (showOwnStatus && entity.GetIPlanetPtr() != nullptr)
    {
        if (IsKnownHomePlanet(entity))
        {
            // The home mark takes the main overlay, so a known artifact is reported through the
            // flag and AddOverlay draws it in the second layer.
            isArtifactAdded = IsKnownArtifactPlanet(entity);
            return def.homePlanet.GetBrush();
        }
        if (IsKnownArtifactPlanet(entity))
        {
            return def.artifactPlanet.GetBrush();
        }
        // With own status shown, a planet ends here and gets no stacking mark.
        return nullptr;
    }
    else if (const IPlanetModule* const pModule = entity.GetIPlanetModulePtr())
    {
        const int resource = pModule->GetDefinition().resourceExtractionType;
        if (resource == 1 || resource == 2)
        {
            return resource == 1 ? def.resourceAsteroidMetal.GetBrush() : def.resourceAsteroidCrystal.GetBrush();
        }
    }
    const Brush* pBrush = nullptr;
    const IFleetMember* const pMember = entity.GetIFleetMemberPtr();
    if (pMember != nullptr && pMember->IsFleetLeader() && isOwnedByActivePlayer)
    {
        pBrush = def.fleetLeader.GetBrush();
    }
    // A stack level from 1 to 3 replaces the fleet leader mark: an own leader at level 2 shows
    // almostFullyStacked. Any other level leaves the leader's brush, or null.
    switch (stackLevel)
    {
        case 1:
            return def.partiallyStacked.GetBrush();
        case 2:
            return def.almostFullyStacked.GetBrush();
        case 3:
            return def.fullyStacked.GetBrush();
        default:
            return pBrush;
    }
}

// Adds exactly two layers on every path: the main overlay and the extra artifact mark.
void HUDIcon::AddOverlay(LayeredItemInfo& paintList, const Entity* pEntity, const HUDIconOverlayDef& def,
                         const Rectangle& area, float alpha, int stackLevel, bool showOwnStatus)
{
    if (pEntity == nullptr)
    {
        AddEmptyItem(paintList);
        AddEmptyItem(paintList);
        return;
    }
    const Color white(1.0f, 1.0f, 1.0f, alpha);
    bool isArtifactAdded = false;
    // Has to come before the next call, because GetOverlayBrush fills isArtifactAdded here.
    AddBrushItem(paintList, GetOverlayBrush(*pEntity, def, stackLevel, showOwnStatus, isArtifactAdded), area, white);
    AddBrushItem(paintList, isArtifactAdded ? def.artifactPlanet.GetBrush() : nullptr, area, white);
}

bool HUDIcon::GetNumberTextPlacement(int corner, const Rectangle& area, const HUDIconDef& def, Rectangle& textArea,
                                     TextFormat& format)
{
    const bool isSmall = area.m_Right - area.m_Left <= def.smallIconWidth;
    const Point& inset = isSmall ? def.numberOffsetFromSmallIconCorner : def.numberOffsetFromIconCorner;
    format = TextFormat();
    format.isNoClip = 1;
    // All four sides are inset and the alignment then selects the corner, so one rectangle serves
    // them all. An area of 0, 0, 60, 60 with an inset of 4, 2 becomes 4, 2, 56, 58, and bottom
    // right text ends at 56, 58.
    textArea = Rectangle(area.m_Left + inset.x, area.m_Top + inset.y, area.m_Right - inset.x, area.m_Bottom - inset.y);
    switch (corner)
    {
        case BottomRight:
            format.horizontalAlignment = TextFormat::H_RIGHT;
            format.verticalAlignment = TextFormat::V_BOTTOM;
            return true;
        case BottomLeft:
            format.horizontalAlignment = TextFormat::H_LEFT;
            format.verticalAlignment = TextFormat::V_BOTTOM;
            return true;
        case TopLeft:
            format.horizontalAlignment = TextFormat::H_LEFT;
            format.verticalAlignment = TextFormat::V_TOP;
            return true;
        case TopRight:
            format.horizontalAlignment = TextFormat::H_RIGHT;
            format.verticalAlignment = TextFormat::V_TOP;
            return true;
        case Centre:
            format.horizontalAlignment = TextFormat::H_CENTER;
            format.verticalAlignment = TextFormat::V_CENTER;
            // Centred text has no corner to keep clear of, so it takes the whole area back.
            textArea = area;
            return true;
        default:
            ASSERT(false);
            return false;
    }
}

void HUDIcon::AddNumberText(int corner, const Color& color, const wchar_t* text, LayeredItemInfo& paintList,
                            const Rectangle& area)
{
    FontTextInfo info;
    // The placement call also fills the area and format of info, so it must succeed before the
    // rest is set. Adds one layer on every path: empty text or an unknown corner gives an empty
    // one.
    if (text == nullptr || text[0] == 0 ||
        !GetNumberTextPlacement(corner, area, HUDIconDef::Get(), info.area, info.format))
    {
        AddEmptyItem(paintList);
        return;
    }
    info.text = text;
    info.color = color;
    info.fontId = FontID::HudIconNumberOverlay;
    const int index = g_WindowPainter.AddFontTextInfo(info);
    paintList.AddLayer(index != -1 ? LayeredItemInfo::FONT_TEXT : LayeredItemInfo::NOTHING, index);
}

// Zero gives an empty string, which AddNumberText turns into an empty layer, so an icon with
// nothing to count shows no number.
FixedString<32> HUDIcon::FormatCount(int count)
{
    FixedString<32> result;
    if (count != 0)
    {
        // Sixteen characters hold any 32-bit value: the longest, -2147483648, takes 11 and the
        // terminator one more.
        wchar_t number[16];
        std::swprintf(number, 16, L"%d", count);
        const wchar_t* const values[] = {number};
        result = InfoCardStringInfo::FormatText(LocalText(L"IDS_HUDICON_NUMENTITIES_FORMAT"), values, 1).GetText();
    }
    return result;
}

// Unlike FormatCount this also formats zero, so an empty group still shows its count against the
// maximum.
FixedString<32> HUDIcon::FormatCountWithMax(int count, int maximum)
{
    wchar_t number[16];
    wchar_t maximumText[16];
    std::swprintf(number, 16, L"%d", count);
    std::swprintf(maximumText, 16, L"%d", maximum);
    // The order is part of the contract with the format text: the count is the first value and the
    // maximum the second.
    const wchar_t* const values[] = {number, maximumText};
    FixedString<32> result;
    result = InfoCardStringInfo::FormatText(LocalText(L"IDS_HUDICON_NUMENTITIESWITHMAX_FORMAT"), values, 2).GetText();
    return result;
}

} // namespace Yarv
