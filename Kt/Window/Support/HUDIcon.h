#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/Point.h"
#include "Engine/Math/IntSize.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/Font/Font.h"
#include "Engine/String/FixedString.h"
#include "Engine/Window/Brush.h"
#include "Kt/Window/Support/HUDBar.h"

namespace Yarv
{

class Entity;
class WindowDefs;
struct LayeredItemInfo;

// The look shared by every entity icon of the HUD (empire window, info cards, the action grid) and of
// the main view: the frames and fills of selected entities, the pulsing underlay of busy ones, where
// bars, the owner's emblem and number texts stand. Read from the layout "HUDIcon"; read-only.
class HUDIconDef final : public Archivable
{
public:
    static constexpr const wchar_t* DEF_NAME = L"HUDIcon";

    // A frame: the HUD icon's and the main view's by kind of entity.
    class FrameDef : public Archivable
    {
    public:
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        BrushRef hudIconUnderlay;
        BrushRef mainViewIconUnderlayOther;
        BrushRef mainViewIconUnderlayStar;
        BrushRef mainViewIconUnderlayStarBase;
    };

    class FillDef : public Archivable
    {
    public:
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        BrushRef hudIconUnderlayWithAntiMatter;
        BrushRef hudIconUnderlayWithoutAntiMatter;
        BrushRef hudIconUnderlayNoBars;
        BrushRef mainViewIconUnderlayOther;
        BrushRef mainViewIconUnderlayStar;
        BrushRef mainViewIconUnderlayStarBase;
    };

    class IsBusyDef : public Archivable
    {
    public:
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        BrushRef hudIconUnderlay;
        BrushRef mainViewIconUnderlayPlanet;
        BrushRef mainViewIconUnderlayStarBase;
        BrushRef mainViewIconUnderlayOther;
    };

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // Registers the layout; from then on this def is the one the icons read, until ShutDown.
    void StartUp(WindowDefs& defs);
    void ShutDown(WindowDefs& defs);

    // The def in use: the started one, else one of zeros.
    static const HUDIconDef& Get();
    static HUDBarLayout GetBarLayout();

    int barsOffsetFromIconBottom = 0;
    int barsOffsetFromIconEdge = 0;
    int barHeight = 0;
    int barVerticalGap = 0;
    int barHorizontalGap = 0;
    Point playerThemeIconOffsetFromIconCenter;
    IntSize playerThemeIconSize;
    Point numberOffsetFromIconCorner;
    Point numberOffsetFromSmallIconCorner;
    int smallIconWidth = 0;
    FrameDef frameDefUnderCursor;
    FrameDef frameDefSubSelected;
    FrameDef frameDefSelected;
    FillDef fillDefSubSelected;
    FillDef fillDefSelected;
    IsBusyDef isBusyDef;
};

// The status overlays of an icon, read as the block "iconOverlayDef" of the windows that draw icons.
class HUDIconOverlayDef : public Archivable
{
public:
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    BrushRef homePlanet;
    BrushRef artifactPlanet;
    BrushRef resourceAsteroidMetal;
    BrushRef resourceAsteroidCrystal;
    BrushRef unspentAbilityPointsAndUnassignedSquads;
    BrushRef unspentAbilityPoints;
    BrushRef unassignedSquads;
    BrushRef partiallyStacked;
    BrushRef almostFullyStacked;
    BrushRef fullyStacked;
    BrushRef fleetLeader;
};

// The layers of an entity icon. Each layer queues a fixed number of items into the caller's paint
// list, an empty item where it draws nothing, so that an icon's list has the same shape every frame.
class HUDIcon
{
public:
    // The corners of a number text.
    enum NumberCorner : int
    {
        BottomRight = 0,
        BottomLeft = 1,
        TopLeft = 2,
        TopRight = 3,
        Centre = 4,
    };

    // Two items: the selection frame, then the busy underlay or the selection fill.
    static void AddUnderlays(LayeredItemInfo& paintList, const Rectangle& area, const Entity* pEntity, bool isHUDIcon,
                             bool usePlanetBusyBrush, float alpha);
    // The busy underlay's brush and pulsing colour; false when the entity is not busy.
    static bool GetBusyUnderlay(const Entity& entity, float alpha, bool isHUDIcon, bool usePlanetBusyBrush,
                                const Brush*& pBrush, Color& color);
    // The busy kind of an entity (the Min kind of its colour pair), -1 when it is not busy.
    static int GetBusyKind(const Entity& entity);
    // A ship in hyperspace whose buffs force the damaged look counts as attacked.
    static bool IsShownDamagedInHyperspace(const Entity& entity);
    // The player's last look at the planet's gravity well found enemy fleets of some strength.
    static bool IsEnemyFleetDetectedAt(const Entity& planet, int playerIndex);
    // The blend of the two colours at the shared pulse, times alpha: all busy icons pulse in step.
    static Color GetPulseColor(int minKind, int maxKind, float alpha);

    // Seven items: the entity's three bars (six items) and the owner's emblem.
    static void AddBarsAndThemeIcon(LayeredItemInfo& paintList, const Rectangle& area, float alpha,
                                    const Entity* pEntity, bool withThemeIcon);
    static bool ShowsPlayerThemeIcon(const Entity& entity);
    static void AddPlayerThemeIcon(const Rectangle& area, LayeredItemInfo& paintList, float alpha,
                                   const Entity& entity);

    // Two items: the status overlay and the artifact overlay of a home planet that holds one.
    static void AddOverlay(LayeredItemInfo& paintList, const Entity* pEntity, const HUDIconOverlayDef& def,
                           const Rectangle& area, float alpha, int stackLevel, bool showOwnStatus);
    // The status overlay (first item) and whether a home planet adds the artifact overlay.
    static const Brush* GetOverlayBrush(const Entity& entity, const HUDIconOverlayDef& def, int stackLevel,
                                        bool showOwnStatus, bool& isArtifactAdded);

    // One text item in a corner of the area, inset by the def's number offsets (the small icon's
    // inset for an area at most smallIconWidth wide).
    static void AddNumberText(int corner, const Color& color, const wchar_t* text, LayeredItemInfo& paintList,
                              const Rectangle& area);
    // Where a number text stands: its rectangle and alignment; false for an unknown corner.
    static bool GetNumberTextPlacement(int corner, const Rectangle& area, const HUDIconDef& def, Rectangle& textArea,
                                       TextFormat& format);
    static void AddEmptyItem(LayeredItemInfo& paintList);
    static void AddBrushItem(LayeredItemInfo& paintList, const Brush* pBrush, const Rectangle& area,
                             const Color& color);

    // Empty for 0, else the count in the HUD's count format; the other with its maximum.
    static FixedString<32> FormatCount(int count);
    static FixedString<32> FormatCountWithMax(int count, int maximum);

    static bool IsKnownHomePlanet(const Entity& entity);
    static bool IsKnownArtifactPlanet(const Entity& entity);
    // Some ship builder (a planet or a star) sends the active player's new ships to the entity.
    static bool IsRallyTargetOfActivePlayer(const Entity& entity);
};

} // namespace Yarv
