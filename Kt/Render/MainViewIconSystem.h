#pragma once

#include "Engine/Window/Brush.h"
#include "Kt/Render/NamedTextureCache.h"
#include "Kt/Render/PipCloudBrushInfo.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace Yarv
{

class Brush;
class Entity;
class Rectangle;
class GalaxyCamera;
class MainViewOverlaySystemDef;
struct MainViewIconCamera;
struct MainViewIconRectangle;
class VisibilitySystem;

// One camera's flat icons for what is too small to draw as a mesh: each frame it lays out the
// visibility system's icon list (farthest first) at the entities' screen points, sizes each icon
// by its kind and by how far the camera is from the focused orbit body, and draws the icons in two
// passes around the meshes. The entity's IMainViewIcon keeps the place in its per-camera cache, so
// that picking and band boxes see the icons exactly where they are drawn. Drawing state only.
class MainViewIconSystem
{
public:
    static constexpr int CAPACITY = 2000;
    // Icons of the star system of the focus shrink toward this share of their size as they lie
    // farther away, and every icon of that system when the camera is very close.
    static constexpr float MIN_NEAR_SCALE = 0.2f;

    struct IconEntry
    {
        Entity* pEntity = nullptr;
        int value = 0;
        float x = 0.0f;
        float y = 0.0f;
        float size = 0.0f;
        int cameraID = 0;
        bool isDrawnLate = false;
        // The icon's fade, or a far system's fade for the icons it lays out.
        float alpha = 1.0f;
        // How deep the icon lies (its distance to the camera): its entity's, its far star's for a
        // far system's icons, its holder's for a pip cloud and its leader's for a fleet.
        float depth = 0.0f;
    };

    // What the frame tells the layout: the camera's distance to its target, the orbit body it
    // focuses (null for none) with its size, the entity under the cursor and the fade distances of
    // other systems' icons.
    struct Frame
    {
        float distanceToTarget = 0.0f;
        const Entity* pFocusOrbitBody = nullptr;
        float focusSize = 0.0f;
        const Entity* pUnderCursor = nullptr;
        float nearFadeDistance = 0.0f;
        float farFadeDistance = 0.0f;
        bool isFrontEndActive = false;
        // What places a far system's planets about its star: the camera, and how far off (in the
        // system's extents) the far-star drawing sees every system from. Without a camera or a
        // multiplier, a far system shows only its star's icon.
        const GalaxyCamera* pCamera = nullptr;
        float planetPseudoCameraSpaceMultiplier = 0.0f;
        // The player whose fleets show their icons (-1: none).
        int localPlayerIndex = -1;
    };

    // How an icon's size follows the focus: kept, faded with distance in the focus's system, or
    // faded with the camera's distance in another system.
    enum class ScaleRule
    {
        Unscaled,
        FocusSystem,
        OtherSystem,
    };

    // The icon sizes are the overlay def's (none without one).
    MainViewIconSystem(int cameraID, const MainViewOverlaySystemDef* pOverlayDef = nullptr);
    ~MainViewIconSystem();
    MainViewIconSystem(const MainViewIconSystem&) = delete;
    MainViewIconSystem& operator=(const MainViewIconSystem&) = delete;

    // Lays out this frame's icons from the visibility system's icon list. A system seen from afar
    // shows its star's icon with its planets about it; a well seen from beyond its children's icon
    // distance shows its pip clouds around its icon. The icons placed for entities outside the
    // list join the visibility system's placed icons, where picking finds them.
    void Update(VisibilitySystem& visibility, const Frame& frame);
    // False, and nothing kept, once the frame holds CAPACITY - 1 icons (warned once a run).
    bool AddIcon(int value, Entity* pEntity, float x, float y, float size, bool isDrawnLate, float alpha = 1.0f,
                 float depth = 0.0f);
    // The pip clouds' rings ("PipCloudBrush.brushlayout"), read when the game starts drawing.
    bool LoadPipCloudBrushes() { return m_PipCloudBrushes.Load(); }
    const PipCloudBrushSet& GetPipCloudBrushes() const { return m_PipCloudBrushes; }
    // Set when the camera was sent to another entity; the icons hear of it in the next layout.
    void SetZoomTargetChanged() { m_IsZoomTargetChanged = true; }
    bool IsZoomTargetChanged() const { return m_IsZoomTargetChanged; }

    // The icons drawn before the meshes, and those drawn after the planets, deepest first (icons of
    // one depth in the order they were laid out). A frame that reaches no screen draws nothing.
    void RenderEarlyIcons();
    void RenderLateIcons();
    void EndFrame();
    void ShutDown();

    // The drawn size of an icon of the entity whose kind gives it the size in pixels.
    float GetIconScale(const Entity& entity, float size) const;

    const std::vector<IconEntry>& GetIcons() const { return m_Icons; }
    float GetNearScale() const { return m_NearScale; }
    float GetFarScale() const { return m_FarScale; }

    // The pieces of the scale, as pure functions of the numbers that drive them.
    // A: 0.2 when the camera is on its target, 1 once it is the focus's size away.
    static float ComputeNearScale(float distanceToTarget, float focusSize);
    // B: 0 up to the near fade distance, 1 from the far one.
    static float ComputeFarScale(float distanceToTarget, float nearFadeDistance, float farFadeDistance);
    // distanceShare is the icon's distance to the camera over the near fade distance, at most 1.
    static float ScaleSize(float size, ScaleRule rule, float nearScale, float farScale, float distanceShare);
    // The icon's size in pixels by the entity's kind, before scaling; 0 for a kind without an icon.
    float GetKindSize(const Entity& entity) const;
    static float GetKindSize(const Entity& entity, const MainViewOverlaySystemDef& def);

    static bool HasWarnedFull() { return s_HasWarnedFull; }
    // Orders the frame's icons deepest first, keeping the layout's order among equal depths, so
    // that nearer icons are drawn over farther ones and a far system's icons stand together at
    // its star's depth.
    static void SortByDepth(std::vector<IconEntry>& icons);

    // The pip clouds of a far well, in the icon area about its icon's centre, for the clouds of
    // the kinds the main view shows that hold anything.
    void LayOutPipClouds(VisibilitySystem& visibility, const MainViewIconCamera& camera, const Entity& holder,
                         const MainViewIconRectangle& holderRectangle, float alpha);
    // A system seen from afar: its star's icon and its planets'.
    void LayOutFarSystem(VisibilitySystem& visibility, const MainViewIconCamera& camera, Entity& star);
    // A fleet of the local player: its icon stands at the top right of its leader's icon, or of the
    // leader's screen point while the leader is drawn as a mesh. False when it shows none.
    bool LayOutFleet(VisibilitySystem& visibility, const MainViewIconCamera& camera, Entity& fleet);
    // The centre of a fleet icon of the size beside the leader's place on screen.
    static void GetFleetIconCenter(const MainViewIconRectangle& leader, int size, int& x, int& y);

private:
    // A planet whose star is seen from afar: its star lays it out.
    bool IsPlacedByFarStar(const Entity& entity, const MainViewIconCamera& camera) const;
    void RenderIcons(bool isLate);
    void RenderPipCloud(const IconEntry& entry);
    void RenderPipCloudOverlay(const IconEntry& entry, const Rectangle& area);
    const Brush* GetPipCloudOverlayBrush(const Entity& cloud);

    int m_CameraID;
    const MainViewOverlaySystemDef* m_pOverlayDef;
    std::vector<IconEntry> m_Icons;
    bool m_IsZoomTargetChanged = false;
    float m_NearScale = 1.0f;
    float m_FarScale = 1.0f;
    Frame m_Frame;
    uint32_t m_FrameNumber = 0;
    NamedTextureCache m_Textures;
    PipCloudBrushSet m_PipCloudBrushes;
    // The pip clouds' overlays by kind: the plain look and the one under the cursor.
    static constexpr int PIP_CLOUD_OVERLAY_LOOKS = 2;
    BrushRef m_PipCloudOverlays[PipCloudType::Count][PIP_CLOUD_OVERLAY_LOOKS];
    static bool s_HasWarnedFull;
};

} // namespace Yarv
