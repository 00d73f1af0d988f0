#pragma once

#include "Engine/Time/TimeGate.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"

#include <cstdint>

namespace Yarv
{

class GalaxyCamera;
class GalaxyBasis;

// What one camera's frame tells an icon: which camera and frame it is, and whether the front end
// shows (which hides every icon).
struct MainViewIconCamera
{
    int cameraID = 0;
    uint32_t frame = 0;
    bool isFrontEndActive = false;
};

// An icon's place on screen, in pixels, edges included.
struct MainViewIconRectangle
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    bool Contains(int x, int y) const { return x >= left && x <= right && y >= top && y <= bottom; }
    // Touching edges overlap.
    bool Overlaps(int otherLeft, int otherTop, int otherRight, int otherBottom) const
    {
        return left <= otherRight && otherLeft <= right && top <= otherBottom && otherTop <= bottom;
    }
};

// What one layer of an icon is drawn with. Brushes are kept by name until the window toolkit
// draws them; a marker layer takes its brush from the race's HUD skin instead of the name, and so
// does a layer that names a kind of HUD skin brush.
struct MainViewIconLayerInfo
{
    const wchar_t* brushName = nullptr;
    bool isHUDSkinMarker = false;
    int hudSkinBrushKind = -1;
    int uniqueID = -1;
};

// One camera's state of an icon: the place the frame gave it, stamped with the camera's frame so
// that a stale place is never used, and the fade that shows and hides it over half a second of real
// time. Drawing state only: never saved nor summed.
class MainViewIconVisibility
{
public:
    static constexpr float FADE_RATE = 2.0f;
    static constexpr uint32_t NO_FRAME = 0xFFFFFFFFu;

    bool IsCacheValid(uint32_t frame) const { return m_CacheFrame == frame; }
    // Asserts that the frame has no place yet.
    void SetCache(uint32_t frame, const MainViewIconRectangle& rectangle, int value);
    const MainViewIconRectangle& GetCachedRectangle(uint32_t frame) const;
    int GetCachedValue(uint32_t frame) const;
    // Forgets the frame's place, as if the icon had not been laid out.
    void ClearCache() { m_CacheFrame = NO_FRAME; }

    // Moves the fade toward shown or hidden. An icon that never asked to show does not start.
    void UpdateFade(bool isFadeIn);
    bool IsFadeStarted() const { return m_IsFadeStarted; }
    // Hidden and fading toward hidden: what the camera then leaves out.
    bool IsFadedOut() const { return m_Fade.IsClosed(); }
    float GetFade() const { return m_Fade.GetValue(); }

private:
    uint32_t m_CacheFrame = NO_FRAME;
    MainViewIconRectangle m_Rectangle;
    int m_CachedValue = 0;
    TimeGate m_Fade;
    bool m_IsFadeStarted = false;
};

// The part of an entity that the main view shows as a flat icon when the camera is far from it:
// whether the icon may show for a camera, where it goes on screen and which brushes its layers
// take. The entity type answers the hooks; the shared rules are here.
class IMainViewIcon : public EntityInterface
{
public:
    static constexpr int CAMERA_COUNT = 1;
    // Seconds after MarkShown during which the icon counts as shown recently.
    static constexpr float SHOWN_RECENTLY_SECONDS = 4.0f;

    explicit IMainViewIcon(Entity* pOwner) : EntityInterface(pOwner) {}

    // Whether the entity's icon may show for the camera this frame.
    virtual bool IsIconVisibleToCamera(const MainViewIconCamera& camera) const = 0;
    // Whether the icon is drawn after the meshes rather than before them.
    virtual bool IsDrawnLate() const { return false; }
    virtual bool IsLayerDrawn(int) const { return true; }
    // Fills the layer's brush; false for a layer the icon does not have.
    virtual bool GetLayeredIconInfo(int layer, MainViewIconLayerInfo& info) const = 0;

    MainViewIconVisibility& GetVisibility(int) { return m_Visibility; }
    const MainViewIconVisibility& GetVisibility(int) const { return m_Visibility; }

    // The shared test the types build on. False when the show flag is off or the front end shows;
    // false when the camera is beyond the entity's gravity well's children icon distance (the well's
    // pip clouds stand for its children), unless the well is ignored; false when the entity's star
    // system is seen from afar; with a mesh, true exactly when the mesh is not drawn at this
    // distance; without one, true when the entity is in a gravity well.
    bool IsIconVisible(const MainViewIconCamera& camera, bool isShown, bool isGravityWellIgnored) const;

    static MainViewIconRectangle MakeRectangle(int width, int height, int centerX, int centerY);
    // The rectangle of the given size at the centre, moved off the gravity well's icon when asked,
    // becomes the camera's place for the icon this frame.
    void UpdateIcon(const MainViewIconCamera& camera, int centerX, int centerY, int size, bool isPlacedAwayFromParent,
                    int value);
    // Icons over their gravity well's icon fan out from it, each in a direction of its own.
    static void PlaceAwayFromParent(MainViewIconRectangle& rectangle, int entityID, int parentX, int parentY);
    // Along the camera's view: negative behind the camera.
    static float GetSignedDepth(const GalaxyCamera& camera, const GalaxyBasis& basis);

    void MarkShown();
    bool WasShownRecently() const;

    static bool DoesEntitySupportIMainViewIcon(const Entity* pEntity);

protected:
    virtual ~IMainViewIcon() = default;

    // The common layers of a unit: its own brush, then, when it has one, its race's marker.
    bool GetUnitLayeredIconInfo(int layer, const wchar_t* brushName, bool hasMarker, MainViewIconLayerInfo& info) const;
    // The common rule of ships and structures: hidden while the entity is hidden from drawing,
    // else the shared test.
    bool IsUnitIconVisible(const MainViewIconCamera& camera) const;

private:
    float m_ShownTime = -100.0f;
    MainViewIconVisibility m_Visibility;
};

} // namespace Yarv
