#pragma once

#include "Engine/DataStructures/Point.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Render/Color.h"

namespace Yarv
{

class Entity;
class EntityDefName;
class Galaxy;
class IAbility;
class ICapitalShip;
class IShipBuilder;
class IStarBaseUpgrade;
class PlanetUpgradePath;
class Selection;
struct LayeredItemInfo;

// A small horizontal bar under a HUD icon or in an action grid slot: one segment filling its whole
// width, or two for a hull bar with its shields beside it.
struct HUDBarList;
struct HUDBarLayout;
struct HUDBarShapes;

struct HUDBar
{
    struct Segment
    {
        float fraction = 0.0f;
        Color color;
    };

    static constexpr int MAX_SEGMENTS = 2;
    Segment segments[MAX_SEGMENTS];
    int segmentCount = 0;

    // Hull, with shields beside it when the entity has any: nothing for an entity without hull points.
    static void AddHullBar(const Entity& entity, const Galaxy& galaxy, HUDBarList& bars, float alpha);
    // Only for an entity whose antimatter pool holds any.
    static void AddAntiMatterBar(const Entity& entity, const Galaxy& galaxy, HUDBarList& bars, float alpha);
    // The bars of an entity by its kind (ships, planets, structures, fighters, research subjects, stars,
    // squads); an entity outside a galaxy (a definition's reference) and anything else get none.
    static void AddEntityBars(const Entity* pEntity, HUDBarList& bars, float alpha);

    // The bars of action grid slots: each adds at most one plain bar.
    // The highest progress among the planet's modules of the type still under construction; none
    // when none is.
    static void AddModuleBuildBar(const Entity& planet, const EntityDefName& moduleType, HUDBarList& bars, float alpha);
    // Over the selected squad owners, the progress of the first squad of the type one of them
    // builds; none at 0.
    static void AddSquadBuildBar(const Selection& selection, int squadTypeIndex, HUDBarList& bars, float alpha);
    // The progress of the player's first request of the ship type at the builder, while requests of
    // it are queued in the simulation and for the interface; none otherwise.
    static void AddCapitalShipBuildBar(const IShipBuilder& builder, const EntityDefName& type, int playerIndex,
                                       HUDBarList& bars, float alpha);
    static void AddFrigateBuildBar(const IShipBuilder& builder, const EntityDefName& type, int playerIndex,
                                   HUDBarList& bars, float alpha);
    // The level purchase's progress, an empty bar while none is under way.
    static void AddLevelPurchaseBar(const ICapitalShip& capitalShip, HUDBarList& bars, float alpha);
    static void AddPlanetUpgradeBar(const PlanetUpgradePath& path, HUDBarList& bars, float alpha);
    // The remaining cooldown fraction; none when the ability is ready.
    static void AddAbilityCooldownBar(const IAbility& ability, HUDBarList& bars, float alpha);
    static void AddStarBaseUpgradeBar(const IStarBaseUpgrade& upgrade, HUDBarList& bars, float alpha);

    // The rectangles of the list, the anchor being the bottom centre of the lowest bar.
    static HUDBarShapes ComputeShapes(const HUDBarList& bars, const Point& anchor, int width,
                                      const HUDBarLayout& layout);
    // Queues the list's six items into the paint list.
    static void Draw(LayeredItemInfo& paintList, const HUDBarList& bars, const Point& anchor, int width,
                     const HUDBarLayout& layout);
    // The entity's bars with the layout of the HUD icon def.
    static void AddEntityBars(LayeredItemInfo& paintList, const Entity* pEntity, const Point& anchor, int width,
                              float alpha);
};

// The bars of one icon, stacked from the bottom upwards in the order they were added.
struct HUDBarList
{
    static constexpr int MAX_BARS = 3;
    HUDBar bars[MAX_BARS];
    int count = 0;

    // A bar beyond the third is dropped.
    void Add(float fraction, const Color& color);
    void Add(const HUDBar& bar);
};

// Where the bars of a list stand: the size of one bar, the gap between stacked bars and the gap
// between a hull part and its shield part, in pixels.
struct HUDBarLayout
{
    int barHeight = 0;
    int barVerticalGap = 0;
    int barHorizontalGap = 0;
};

// Each of the three places of a list always gives two paint items, so an icon's paint list keeps its
// shape: two rectangles for a hull and shield bar, a rectangle and an empty item for a plain bar, two
// empty items for a place without a bar.
struct HUDBarShapes
{
    static constexpr int ITEM_COUNT = 2 * HUDBarList::MAX_BARS;
    bool isShown[ITEM_COUNT] = {};
    Rectangle areas[ITEM_COUNT];
    Color colors[ITEM_COUNT];
};

} // namespace Yarv
