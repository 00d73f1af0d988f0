#pragma once

#include "Engine/DataStructures/Point.h"
#include "Engine/Math/IntSize.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Window/Brush.h"
#include "Engine/Window/WindowDefs.h"
#include "Kt/Window/Support/HUDIcon.h"

namespace Yarv
{

class Entity;
class VisibilitySystem;
struct LayeredItemInfo;

// The look of the main view's overlays, read from the layout "MainViewOverlays" and read again
// whenever that file is reloaded: the icon sizes by kind, where bars, names and emblems stand, the
// overlay icons and the fade of far systems' icon clouds. Read only; a def that was never read holds
// zeros (no icon then has a size).
class MainViewOverlaySystemDef final : public WindowDef
{
public:
    static constexpr const wchar_t* DEF_NAME = L"MainViewOverlays";

    // Width and height in pixels of the main view's icon of each kind.
    class IconSizes final : public Archivable
    {
    public:
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        IntSize capitalShip;
        IntSize cannonShell;
        IntSize frigate;
        IntSize squad;
        IntSize module;
        IntSize spaceMine;
        IntSize planet;
        IntSize resourceAsteroid;
        IntSize starBase;
        IntSize star;
        IntSize solarSystem;
        IntSize solarSystemPlanet;
        IntSize fleet;
    };

    void Load(Archive& archive) override;

    IconSizes iconSizes;
    // Pixels from a planet's screen centre to its owner's emblem.
    int planetPlayerThemeOffsetFromCenter = 0;
    // Pixels from the top of a planet's screen rectangle to its name.
    int planetNameOffsetFromTop = 0;
    int planetNameFontId = -1;
    // The bars under a mesh are as wide as the mesh on screen, within these pixels.
    int meshBarsMinWidth = 0;
    int meshBarsMaxWidth = 0;
    // Pixels from a capital ship's bar anchor to its level.
    Point capitalShipLevelOffset;
    // World units between the lines of the tactical grid.
    float tacticalGridLineSpacing = 0.0f;
    HUDIconOverlayDef iconOverlayDef;
    BrushRef solarSystemIconPlanet;
    BrushRef solarSystemIconCapitalShip;
    BrushRef solarSystemIconFrigate;
    // A far system's icon clouds fade in between these shares of ten of its extents.
    float farStarCloudFadeInBeginPerc = 0.0f;
    float farStarCloudFadeInEndPerc = 0.0f;
    // Pixels from a fleet's icon to its leader's overlay icon.
    Point fleetLeaderIconOffset;

    // The def the running game reads (the camera system's, once it started), else one of zeros.
    static const MainViewOverlaySystemDef& Get();
    static void SetCurrent(const MainViewOverlaySystemDef* pDef);
};

// One camera's overlays, drawn in the HUD pass over the scene: the status bars and names under what
// the camera draws as meshes and under its icons, and the overlay icons (home planet, fleet leader,
// unspent points) of the icons. Presentation only: it reads the frame's lists and draws nothing for
// a game whose frames reach no screen.
class MainViewOverlaySystem
{
public:
    MainViewOverlaySystem(int cameraID, const MainViewOverlaySystemDef* pDef) : m_CameraID(cameraID), m_pDef(pDef) {}

    // Draws the overlays of the frame's lists; nothing while the HUD is hidden.
    void Render(const VisibilitySystem& visibility) const;

    // The bars under a mesh are as wide as its screen rectangle, within the def's limits.
    static int GetMeshBarWidth(int rectangleWidth, int minWidth, int maxWidth);
    // Where the bars under a mesh stand: its centre, a quarter of its width below its middle, and
    // not above the bottom of its name plate when one is shown.
    static Point GetMeshAnchor(const Rectangle& screenRectangle, bool hasNamePlate, int namePlateHeight);
    // Where a planet's name plate stands on its mesh: centred, its top a quarter of the rectangle's
    // height above the middle.
    static Rectangle GetMeshNamePlate(const Rectangle& screenRectangle, int namePlateHeight);
    // The bars under an icon stand at the middle of its bottom edge.
    static Point GetIconAnchor(const Rectangle& iconRectangle);

    // Whether the entity shows its bars, its name and its owner's emblem this frame.
    static bool ShouldShowBars(const Entity& entity);
    static bool ShouldShowName(const Entity& entity);
    static bool ShouldShowPlayerIcon(const Entity& entity);

private:
    // Each adds a fixed number of items to the entity's paint list: the bars six, the names three
    // (name, level, emblem), the overlay icons two.
    void RenderBars(LayeredItemInfo& paintList, const Entity& entity, const Point& anchor, int width,
                    float alpha) const;
    void RenderNames(LayeredItemInfo& paintList, const Entity& entity, const Rectangle& area, const Point& anchor,
                     bool isIcon, float alpha) const;
    void RenderIconOverlays(LayeredItemInfo& paintList, const Entity& entity, const Rectangle& iconArea,
                            float alpha) const;
    int GetNamePlateHeight() const;

    int m_CameraID;
    const MainViewOverlaySystemDef* m_pDef;
};

} // namespace Yarv
