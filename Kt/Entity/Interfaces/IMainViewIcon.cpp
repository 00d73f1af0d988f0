/*
 * Decides whether an entity's main view icon shows for a camera, works out its screen rectangle
 * and caches that with a value for one frame. UpdateIcon builds the rectangle, may shift it off
 * the icon of the entity's gravity well, and stores it through SetCache; the cached getters assert
 * that the frame asked for is the one stored. Because the shift needs the well's own cache for the
 * same frame, wells have to be updated before the entities around them. Fading and the time of
 * last showing are kept apart from that cache.
 */
#include "Kt/Entity/Interfaces/IMainViewIcon.h"

#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/IStar.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Render/GalaxyCamera.h"

#include <cmath>

namespace Yarv
{

// Asserts that nothing is cached for this frame yet, so a second store in the same frame is
// reported. The check has to precede the write to m_CacheFrame.
void MainViewIconVisibility::SetCache(uint32_t frame, const MainViewIconRectangle& rectangle, int value)
{
    ASSERT_TEXT(!IsCacheValid(frame), L"!IsCacheValid()");
    m_CacheFrame = frame;
    m_Rectangle = rectangle;
    m_CachedValue = value;
}

const MainViewIconRectangle& MainViewIconVisibility::GetCachedRectangle(uint32_t frame) const
{
    ASSERT_TEXT(IsCacheValid(frame), L"IsCacheValid()");
    return m_Rectangle;
}

int MainViewIconVisibility::GetCachedValue(uint32_t frame) const
{
    ASSERT_TEXT(IsCacheValid(frame), L"IsCacheValid()");
    return m_CachedValue;
}

void MainViewIconVisibility::UpdateFade(bool isFadeIn)
{
    if (!m_IsFadeStarted)
    {
        // A fade-out before the first fade-in has nothing to fade, so the gate stays untouched
        // until the icon is first wanted.
        if (!isFadeIn)
        {
            return;
        }
        m_IsFadeStarted = true;
        m_Fade.SetValue(0.0f);
    }
    // Turning restarts the gate's clock, so it turns only when the direction changes.
    if (isFadeIn && !m_Fade.IsOpening())
    {
        m_Fade.Open();
    }
    else if (!isFadeIn && m_Fade.IsOpening())
    {
        m_Fade.Close();
    }
    m_Fade.Update(FADE_RATE, false);
}

// The tests run from general to particular: a far well hides the icon unless the caller ignores
// wells, and a star visible to the camera hides it too. After that an entity with a mesh shows its
// icon only while the mesh is not near, and one without a mesh only if it has a well.
bool IMainViewIcon::IsIconVisible(const MainViewIconCamera& camera, bool isShown, bool isGravityWellIgnored) const
{
    if (!isShown || camera.isFrontEndActive)
    {
        return false;
    }
    const Entity* const pOwner = GetOwner();
    const IChild* const pChild = pOwner->GetIChildPtr();
    const Entity* const pWell = pChild != nullptr ? pChild->GetOrbitBody() : nullptr;
    if (pWell != nullptr && !isGravityWellIgnored &&
        pWell->GetIOrbitBodyPtr()->IsFarForCamera(camera.cameraID, camera.frame))
    {
        return false;
    }
    const Entity* const pStar = pChild != nullptr ? pChild->GetStar() : nullptr;
    if (pStar != nullptr && pStar->GetIStarPtr()->IsVisibleToCamera(camera.cameraID, camera.frame))
    {
        return false;
    }
    if (const IMesh* const pMesh = pOwner->GetIMeshPtr())
    {
        return !pMesh->GetMeshVisibility().IsNear(camera.cameraID);
    }
    return pWell != nullptr;
}

// Halving is in integers, so an odd size loses a pixel: 25 around 100 gives 88 to 112, 24 wide.
MainViewIconRectangle IMainViewIcon::MakeRectangle(int width, int height, int centerX, int centerY)
{
    MainViewIconRectangle rectangle;
    rectangle.left = centerX - width / 2;
    rectangle.right = centerX + width / 2;
    rectangle.top = centerY - height / 2;
    rectangle.bottom = centerY + height / 2;
    return rectangle;
}

void IMainViewIcon::PlaceAwayFromParent(MainViewIconRectangle& rectangle, int entityID, int parentX, int parentY)
{
    if (!rectangle.Contains(parentX, parentY))
    {
        return;
    }
    // (0, -1) turned by the entity's own angle: ids 20 apart share a direction.
    const double angle =
        (40.0 + static_cast<double>(((entityID % 20) + 20) % 20) * 14.0) * (3.14159265358979323846 / 180.0);
    const double directionX = std::sin(angle);
    const double directionY = -std::cos(angle);
    const int centerX = rectangle.left + (rectangle.right - rectangle.left) / 2;
    const int centerY = rectangle.top + (rectangle.bottom - rectangle.top) / 2;
    const double radius = static_cast<double>(rectangle.right - rectangle.left) / 2.0;
    const double separation =
        std::hypot(static_cast<double>(centerX - parentX), static_cast<double>(centerY - parentY));
    // Moves only by what the half width lacks. With a width of 24 centred on the parent and id 0,
    // the distance is 12 and the move is 8 right and 9 up. Near a corner the separation can exceed
    // the half width, and zero then stops a move backwards.
    const double distance = radius - separation > 0.0 ? radius - separation : 0.0;
    const int moveX = static_cast<int>(std::lround(directionX * distance));
    const int moveY = static_cast<int>(std::lround(directionY * distance));
    rectangle.left += moveX;
    rectangle.right += moveX;
    rectangle.top += moveY;
    rectangle.bottom += moveY;
}

void IMainViewIcon::UpdateIcon(const MainViewIconCamera& camera, int centerX, int centerY, int size,
                               bool isPlacedAwayFromParent, int value)
{
    MainViewIconRectangle rectangle = MakeRectangle(size, size, centerX, centerY);
    if (isPlacedAwayFromParent)
    {
        const IChild* const pChild = GetOwner()->GetIChildPtr();
        const Entity* const pWell = pChild != nullptr ? pChild->GetOrbitBody() : nullptr;
        const IMainViewIcon* const pWellIcon = pWell != nullptr ? pWell->GetIMainViewIconPtr() : nullptr;
        const IRender* const pWellRender = pWell != nullptr ? pWell->GetIRenderPtr() : nullptr;
        // An entity that is its own orbit body must not be pushed off itself.
        if (pWell != GetOwner() && pWellIcon != nullptr && pWellRender != nullptr &&
            pWellIcon->GetVisibility(camera.cameraID).IsCacheValid(camera.frame))
        {
            const RenderCameraRecord& record = pWellRender->GetCameraRecord(camera.cameraID);
            // A screen position from another frame, or one not projected, would shift the icon off
            // a stale point; the icon then stays centred.
            if (record.screenFrame == camera.frame && record.isProjected)
            {
                PlaceAwayFromParent(rectangle, GetOwner()->GetEntityID(), record.screenX, record.screenY);
            }
        }
    }
    m_Visibility.SetCache(camera.frame, rectangle, value);
}

float IMainViewIcon::GetSignedDepth(const GalaxyCamera& camera, const GalaxyBasis& basis)
{
    // Only the part of the offset along the camera's forward axis counts, so sideways distance
    // adds nothing.
    const Vector3 offset = GalaxyPosition::DifferenceBySector(camera.GetPosition(), basis.position);
    return Vector3::GetDot(offset, camera.GetBasis().rotation.GetForward());
}

void IMainViewIcon::MarkShown()
{
    m_ShownTime = g_TimeSystem.GetGameTime();
}

bool IMainViewIcon::WasShownRecently() const
{
    // Strictly less: at exactly SHOWN_RECENTLY_SECONDS the icon no longer counts as recent.
    return g_TimeSystem.GetGameTime() - m_ShownTime < SHOWN_RECENTLY_SECONDS;
}

bool IMainViewIcon::DoesEntitySupportIMainViewIcon(const Entity* pEntity)
{
    return pEntity != nullptr && pEntity->GetIMainViewIconPtr() != nullptr;
}

bool IMainViewIcon::GetUnitLayeredIconInfo(int layer, const wchar_t* brushName, bool hasMarker,
                                           MainViewIconLayerInfo& info) const
{
    // Reset before the layer is looked at, so earlier contents are lost even when the result is
    // false.
    info = MainViewIconLayerInfo();
    info.uniqueID = GetOwner()->GetEntityID();
    switch (layer)
    {
        case 0:
            info.brushName = brushName;
            return true;
        case 1:
            info.isHUDSkinMarker = hasMarker;
            return hasMarker;
        default:
            return false;
    }
}

bool IMainViewIcon::IsUnitIconVisible(const MainViewIconCamera& camera) const
{
    return !IRender::IsEntityHidden(GetOwner()) && IsIconVisible(camera, true, false);
}

} // namespace Yarv
