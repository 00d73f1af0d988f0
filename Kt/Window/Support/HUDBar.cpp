/*
 * Turns the state of game entities and action grid slots into small horizontal bars and then into
 * paint items. The Add functions read an entity interface, bring the value into 0 to 1, take a
 * colour from g_HUDColor and append a bar to the caller's HUDBarList. ComputeShapes then places
 * that list as pixel rectangles, and Draw registers them with the window painter and adds their
 * layers. Bars stack in the order they were added, so the call order within AddEntityBars decides
 * which bar is lowest.
 */
#include "Kt/Window/Support/HUDBar.h"

#include "Engine/Debug/Report.h"
#include "Engine/Window/WindowPainter.h"
#include "Kt/Core/Selection.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IAntiMatterPool.h"
#include "Kt/Entity/Interfaces/IBuildOverTime.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IResearchSubject.h"
#include "Kt/Entity/Interfaces/IScuttle.h"
#include "Kt/Entity/Interfaces/IShipBuilder.h"
#include "Kt/Entity/Interfaces/ISquad.h"
#include "Kt/Entity/Interfaces/ISquadOwner.h"
#include "Kt/Entity/Interfaces/IStarBaseUpgrade.h"
#include "Kt/Entity/Support/PlanetUpgrade.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/SensorSystem.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Window/Support/HUDColor.h"
#include "Kt/Window/Support/HUDIcon.h"

#include <algorithm>
#include <cmath>

namespace Yarv
{

namespace
{

// Limits a value to 0..1, so 1.2 becomes 1 and -0.1 becomes 0. The argument order matters for a
// NaN: std::max returns its first argument when the comparison is false, which gives 0.
float ClampFraction(float value)
{
    return std::min(1.0f, std::max(0.0f, value));
}

// Rounds to the nearest pixel with halves going away from zero, so 2.5 gives 3; a plain cast would
// cut it to 2.
int RoundToInt(float value)
{
    return static_cast<int>(std::lround(value));
}

// Shared by the ship and structure branches of AddEntityBars. Adds nothing unless the entity is
// being scuttled.
void AddScuttleBar(const Entity& entity, HUDBarList& bars, float alpha)
{
    const IScuttle* const pScuttle = entity.GetIScuttlePtr();
    if (pScuttle != nullptr && pScuttle->IsScuttled())
    {
        const float progress = ClampFraction(pScuttle->GetProgress());
        bars.Add(progress, g_HUDColor.GetDeconstructionColor(progress, alpha));
    }
}

} // namespace

// Wraps the value in a one-segment bar and passes it to the other overload, so the capacity check
// stands in one place.
void HUDBarList::Add(float fraction, const Color& color)
{
    HUDBar bar;
    bar.segments[0].fraction = fraction;
    bar.segments[0].color = color;
    bar.segmentCount = 1;
    Add(bar);
}

void HUDBarList::Add(const HUDBar& bar)
{
    // Keeps count at or below MAX_BARS, which ComputeShapes relies on when it uses a place below
    // count as an array index.
    if (count < MAX_BARS)
    {
        bars[count++] = bar;
    }
}

void HUDBar::AddHullBar(const Entity& entity, const Galaxy& galaxy, HUDBarList& bars, float alpha)
{
    // A missing damage interface is folded into a maximum of 0, so the early return covers it too
    // and pDamage is not null below.
    const IDamage* const pDamage = entity.GetIDamagePtr();
    const float maxHull = pDamage != nullptr ? pDamage->GetMaxHullPoints(&galaxy) : 0.0f;
    // An entity without hull points has no hull to show: the fraction would divide by zero.
    if (maxHull <= 0.0f)
    {
        return;
    }
    HUDBar bar;
    bar.segments[0].fraction = ClampFraction(pDamage->GetCurrentHullPoints() / maxHull);
    // GetEntityHullColor asserts on a maximum of 0, which the return above has already ruled out.
    bar.segments[0].color = g_HUDColor.GetEntityHullColor(entity, galaxy, alpha);
    bar.segmentCount = 1;
    const float maxShields = pDamage->GetMaxShieldPoints(&galaxy);
    // The second segment exists only for an entity with a shield maximum. Its presence also
    // narrows the hull part, since ComputeShapes gives a lone segment the full width. Shields shot
    // down to 0 keep their segment, with fraction 0.
    if (maxShields > 0.0f)
    {
        const float shields = ClampFraction(pDamage->GetCurrentShieldPoints() / maxShields);
        bar.segments[1].fraction = shields;
        bar.segments[1].color = g_HUDColor.GetShieldsColor(shields, alpha);
        bar.segmentCount = 2;
    }
    bars.Add(bar);
}

void HUDBar::AddAntiMatterBar(const Entity& entity, const Galaxy& galaxy, HUDBarList& bars, float alpha)
{
    const IAntiMatterPool* const pPool = entity.GetIAntiMatterPoolPtr();
    const float maxAntiMatter = pPool != nullptr ? pPool->GetMaxAntiMatter(&galaxy) : 0.0f;
    // The maximum decides, not the current amount: a drained pool at 0 of 200 still adds a bar,
    // with fraction 0.
    if (maxAntiMatter > 0.0f)
    {
        const float fraction = ClampFraction(pPool->GetCurrentAntiMatter() / maxAntiMatter);
        bars.Add(fraction, g_HUDColor.GetAntiMatterColor(fraction, alpha));
    }
}

// Walks a chain of interface tests in which the first match wins, so an entity offering several of
// these interfaces gets the bars of the earliest branch only. No branch adds more than three bars,
// the capacity of the list.
void HUDBar::AddEntityBars(const Entity* pEntity, HUDBarList& bars, float alpha)
{
    const Galaxy* const pGalaxy = pEntity != nullptr ? pEntity->GetGalaxy() : nullptr;
    if (pGalaxy == nullptr)
    {
        return;
    }
    const Entity& entity = *pEntity;
    if (entity.GetICapitalShipPtr() != nullptr || entity.GetIFrigatePtr() != nullptr)
    {
        AddHullBar(entity, *pGalaxy, bars, alpha);
        AddAntiMatterBar(entity, *pGalaxy, bars, alpha);
        AddScuttleBar(entity, bars, alpha);
    }
    else if (const IPlanet* const pPlanet = entity.GetIPlanetPtr())
    {
        // Health needs the planet to be visible to the active player; the allegiance bar below
        // depends on ownership alone.
        if (pGalaxy->GetSensorSystem().IsEntityVisibleToActivePlayer(entity))
        {
            const float health = ClampFraction(pPlanet->GetHealthFraction());
            bars.Add(health, g_HUDColor.GetHullColor(health, alpha));
        }
        const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(&entity);
        // Without the test for -1, an unowned planet would count as the player's own whenever the
        // active player index is -1 too.
        if (owner != -1 && owner == pGalaxy->GetPlayerSystem().GetActivePlayerIndex())
        {
            const float allegiance = ClampFraction(pPlanet->GetAllegiance());
            // Allegiance borrows the antimatter colours.
            bars.Add(allegiance, g_HUDColor.GetAntiMatterColor(allegiance, alpha));
        }
    }
    else if (const IBuildOverTime* const pBuild = entity.GetIBuildOverTimePtr())
    {
        AddHullBar(entity, *pGalaxy, bars, alpha);
        AddAntiMatterBar(entity, *pGalaxy, bars, alpha);
        const IScuttle* const pScuttle = entity.GetIScuttlePtr();
        // Tested here as well as inside AddScuttleBar because the else branch needs the answer: a
        // structure being scuttled shows that progress instead of its construction, which also
        // keeps the total at three.
        if (pScuttle != nullptr && pScuttle->IsScuttled())
        {
            AddScuttleBar(entity, bars, alpha);
        }
        else if (!pBuild->IsConstructionFinished())
        {
            const float progress = ClampFraction(pBuild->GetConstructionPerc());
            bars.Add(progress, g_HUDColor.GetConstructionColor(progress, alpha));
        }
    }
    else if (entity.GetIFighterPtr() != nullptr)
    {
        AddHullBar(entity, *pGalaxy, bars, alpha);
    }
    else if (const IResearchSubject* const pSubject = entity.GetIResearchSubjectPtr())
    {
        if (pSubject->IsUpgrading(UISimulationContext::Simulation))
        {
            // The colour is the same at any progress, unlike the gradients of the other bars.
            bars.Add(ClampFraction(pSubject->GetUpgradeProgress()),
                     g_HUDColor.GetResearchUpgradePercentageColor(alpha));
        }
    }
    else if (entity.GetIStarPtr() != nullptr)
    {
        // An empty bar, so that a star's underlay lines up with the icons that have bars.
        bars.Add(0.0f, Color(NAMED_COLOR_BLACK, 1.0f));
    }
    else if (const ISquad* const pSquad = entity.GetISquadPtr())
    {
        const float strength = ClampFraction(pSquad->GetHullFraction(pGalaxy));
        bars.Add(strength, g_HUDColor.GetHullColor(strength, alpha));
    }
}

// Scans all modules of the planet and keeps the largest progress among the matching ones: with two
// under construction at 0.2 and 0.6 the bar shows 0.6.
void HUDBar::AddModuleBuildBar(const Entity& planet, const EntityDefName& moduleType, HUDBarList& bars, float alpha)
{
    const IPlanet* const pPlanet = planet.GetIPlanetPtr();
    if (pPlanet == nullptr)
    {
        return;
    }
    // Kept apart from the progress so that a module just started at 0 still gives an empty bar,
    // while no matching module gives none.
    bool isAnyBuilding = false;
    float highest = 0.0f;
    const EntityList& modules = pPlanet->modules.GetAllModules();
    for (EntityList::ConstIterator i = modules.Begin(); i != modules.End(); ++i)
    {
        const IBuildOverTime* const pBuild = (*i)->GetIBuildOverTimePtr();
        // The null tests come first, since the name comparison reads through the definition.
        if (pBuild == nullptr || pBuild->IsConstructionFinished() || (*i)->GetEntityDef() == nullptr ||
            !((*i)->GetEntityDef()->GetName() == moduleType))
        {
            continue;
        }
        highest = isAnyBuilding ? std::max(highest, pBuild->GetConstructionPerc()) : pBuild->GetConstructionPerc();
        isAnyBuilding = true;
    }
    if (isAnyBuilding)
    {
        const float progress = ClampFraction(highest);
        bars.Add(progress, g_HUDColor.GetConstructionColor(progress, alpha));
    }
}

void HUDBar::AddSquadBuildBar(const Selection& selection, int squadTypeIndex, HUDBarList& bars, float alpha)
{
    // The index must be in range before it reaches GetSquadTypeInfo below.
    if (squadTypeIndex < 0 || squadTypeIndex >= ISquadOwner::SQUAD_TYPE_COUNT)
    {
        return;
    }
    EntityList owners;
    selection.GetSelectedEntitiesForFilter(SelectionFilter::SquadOwners, owners);
    for (EntityList::ConstIterator i = owners.Begin(); i != owners.End(); ++i)
    {
        const ISquadOwner* const pOwner = (*i)->GetISquadOwnerPtr();
        const Entity* const pSquad =
            pOwner != nullptr ? pOwner->GetSquadTypeInfo(squadTypeIndex).GetFirstNonFullSquad() : nullptr;
        if (pSquad == nullptr || pSquad->GetISquadPtr() == nullptr)
        {
            continue;
        }
        const float progress = ClampFraction(pSquad->GetISquadPtr()->GetFighterConstructionProgress());
        if (progress > 0.0f)
        {
            bars.Add(progress, g_HUDColor.GetConstructionColor(progress, alpha));
        }
        // The first owner with a squad that is not full ends the search, even when its progress is
        // 0 and no bar was added. Later owners are not consulted.
        return;
    }
}

namespace
{

// The progress of the player's first request of the type at the builder, while requests of it are
// queued both in the simulation and for the interface.
void AddShipBuildBar(const IShipBuilder& builder, const EntityDefName& type, int playerIndex, bool isCapitalShip,
                     HUDBarList& bars, float alpha)
{
    // Counts the requests of the type in the given context, with the function that fits the ship
    // class.
    const auto count = [&](UISimulationContext context)
    {
        return isCapitalShip ? builder.GetNumCapitalShipRequests(type, playerIndex, context)
                             : builder.GetNumFrigateRequests(type, playerIndex, context);
    };
    if (count(UISimulationContext::UI) <= 0 || count(UISimulationContext::Simulation) <= 0)
    {
        return;
    }
    for (int i = 0; i < builder.GetNumRequests(); ++i)
    {
        const IShipBuilder::ShipRequest& request = builder.GetRequest(i);
        // The player, the ship class and the type must all match. The list is walked from index 0,
        // so the earliest matching entry supplies the progress.
        if (request.requestingPlayerIndex == playerIndex && request.IsCapitalShip() == isCapitalShip &&
            request.GetType() == type)
        {
            const float progress = ClampFraction(request.constructionPercentage);
            bars.Add(progress, g_HUDColor.GetConstructionColor(progress, alpha));
            return;
        }
    }
}

} // namespace

// Differs from the frigate version only in the flag, which selects both the counting function and
// the class of request to look for.
void HUDBar::AddCapitalShipBuildBar(const IShipBuilder& builder, const EntityDefName& type, int playerIndex,
                                    HUDBarList& bars, float alpha)
{
    AddShipBuildBar(builder, type, playerIndex, true, bars, alpha);
}

void HUDBar::AddFrigateBuildBar(const IShipBuilder& builder, const EntityDefName& type, int playerIndex,
                                HUDBarList& bars, float alpha)
{
    AddShipBuildBar(builder, type, playerIndex, false, bars, alpha);
}

// Adds a bar in every case, and reads the purchase progress only while a purchase is under way.
void HUDBar::AddLevelPurchaseBar(const ICapitalShip& capitalShip, HUDBarList& bars, float alpha)
{
    const float progress = capitalShip.GetIsPurchasingNextLevel(UISimulationContext::UI)
                               ? ClampFraction(capitalShip.GetPurchaseProgress())
                               : 0.0f;
    bars.Add(progress, g_HUDColor.GetConstructionColor(progress, alpha));
}

// Adds its bar even at progress 0, unlike the cooldown bar.
void HUDBar::AddPlanetUpgradeBar(const PlanetUpgradePath& path, HUDBarList& bars, float alpha)
{
    const float progress = ClampFraction(path.GetQueuedProgress(UISimulationContext::UI));
    bars.Add(progress, g_HUDColor.GetConstructionColor(progress, alpha));
}

void HUDBar::AddAbilityCooldownBar(const IAbility& ability, HUDBarList& bars, float alpha)
{
    // The cooldown time is the divisor below, so a time of 0 must leave here.
    if (!ability.HasCooldown() || ability.GetCooldownTime() <= 0.0f)
    {
        return;
    }
    // The bar shrinks as the ability recovers: 3 left of 12 gives 0.25.
    const float remaining =
        ClampFraction(ability.GetRemainingCooldown(UISimulationContext::UI) / ability.GetCooldownTime());
    if (remaining > 0.0f)
    {
        bars.Add(remaining, g_HUDColor.GetDeconstructionColor(remaining, alpha));
    }
}

void HUDBar::AddStarBaseUpgradeBar(const IStarBaseUpgrade& upgrade, HUDBarList& bars, float alpha)
{
    const float progress = ClampFraction(upgrade.GetProgress(UISimulationContext::UI));
    bars.Add(progress, g_HUDColor.GetConstructionColor(progress, alpha));
}

// Example: anchor (100, 50), width 40, bar height 4, vertical gap 1. The left edge is 80, the
// lowest bar spans 46 to 50 and the next one starts at 41.
HUDBarShapes HUDBar::ComputeShapes(const HUDBarList& bars, const Point& anchor, int width, const HUDBarLayout& layout)
{
    HUDBarShapes shapes;
    const int left = anchor.x - width / 2;
    int top = anchor.y - layout.barHeight;
    for (int place = 0; place < HUDBarList::MAX_BARS; ++place)
    {
        // Place p owns items 2p and 2p + 1. A plain bar uses the first and leaves the second
        // hidden.
        const int item = 2 * place;
        if (place < bars.count)
        {
            const HUDBar& bar = bars.bars[place];
            if (bar.segmentCount == 1)
            {
                const HUDBar::Segment& segment = bar.segments[0];
                shapes.isShown[item] = true;
                shapes.areas[item] = Rectangle(
                    left, top, left + RoundToInt(static_cast<float>(width) * segment.fraction), top + layout.barHeight);
                shapes.colors[item] = segment.color;
            }
            else if (bar.segmentCount == 2)
            {
                const int firstWidth = RoundToInt(static_cast<float>(width) * 0.75f);
                // The shields take what the hull and the gap leave, so rounding costs no pixel.
                // With width 40 and gap 2 the hull gets 30 and the shields 8, and both add up to
                // 40 again.
                const int secondWidth = width - firstWidth - layout.barHorizontalGap;
                const int secondLeft = left + firstWidth + layout.barHorizontalGap;
                shapes.isShown[item] = true;
                // The fraction scales the hull's own share, not the whole width: 0.5 of 30 gives
                // 15 pixels, and the shields still start at the same place.
                shapes.areas[item] =
                    Rectangle(left, top, left + RoundToInt(static_cast<float>(firstWidth) * bar.segments[0].fraction),
                              top + layout.barHeight);
                shapes.colors[item] = bar.segments[0].color;
                shapes.isShown[item + 1] = true;
                shapes.areas[item + 1] =
                    Rectangle(secondLeft, top,
                              secondLeft + RoundToInt(static_cast<float>(secondWidth) * bar.segments[1].fraction),
                              top + layout.barHeight);
                shapes.colors[item + 1] = bar.segments[1].color;
            }
            else
            {
                ASSERT(false);
            }
        }
        top -= layout.barHeight + layout.barVerticalGap;
    }
    return shapes;
}

void HUDBar::Draw(LayeredItemInfo& paintList, const HUDBarList& bars, const Point& anchor, int width,
                  const HUDBarLayout& layout)
{
    const HUDBarShapes shapes = ComputeShapes(bars, anchor, width, layout);
    for (int item = 0; item < HUDBarShapes::ITEM_COUNT; ++item)
    {
        const int index = shapes.isShown[item]
                              ? g_WindowPainter.AddRectangleInfo(RectangleInfo{shapes.areas[item], shapes.colors[item]})
                              : -1;
        // A layer is added for hidden items too, as NOTHING, so each call adds the same number of
        // layers. An index of -1 from the painter is treated the same way.
        paintList.AddLayer(index != -1 ? LayeredItemInfo::RECTANGLE : LayeredItemInfo::NOTHING, index);
    }
}

// Without a galaxy the list stays empty, yet Draw still adds its layers.
void HUDBar::AddEntityBars(LayeredItemInfo& paintList, const Entity* pEntity, const Point& anchor, int width,
                           float alpha)
{
    HUDBarList bars;
    AddEntityBars(pEntity, bars, alpha);
    Draw(paintList, bars, anchor, width, HUDIconDef::GetBarLayout());
}

} // namespace Yarv
