/*
 * Works out what the cursor points at: an entity, a set of entities inside a dragged box, or a
 * spot on a body's plane. PickEntityUnderCursor clears the previous picks and then runs models
 * before icons, each in a zoom pass and a cursor pass that share best distances and targets held
 * in members. ComputeCursorPoint takes that pick as its reference, so picking has to run first;
 * with nothing under the cursor it intersects the pick ray with the plane of the reference body.
 * Rays and centers are relative to the camera position, which puts the ray origin at zero.
 */
#include "Kt/Core/UserInterface.h"

#include "Engine/Math/Math.h"
#include "Engine/Math/Primatives/Plane.h"
#include "Engine/Math/Primatives/PrimitiveIntersector.h"
#include "Engine/Math/Primatives/Ray.h"
#include "Engine/Math/Primatives/Sphere.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Kt/Core/Cursor.h"
#include "Kt/Core/Selection.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IBuildOverTime.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IFleet.h"
#include "Kt/Entity/Interfaces/IMainViewIcon.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPipCloud.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/IResourceAsteroid.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/SensorSystem.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Render/CameraController.h"
#include "Kt/Render/CameraSystem.h"
#include "Kt/Render/GalaxyCamera.h"
#include "Kt/Render/VisibilitySystem.h"

#include <algorithm>

namespace Yarv
{

namespace
{

// The record of this frame's main camera, or null when the frame did not draw the entity.
const RenderCameraRecord* GetPickRecord(const Entity* pEntity, uint32_t frame)
{
    const IRender* const pRender = pEntity->GetIRenderPtr();
    if (pRender == nullptr)
    {
        return nullptr;
    }
    const RenderCameraRecord& record = pRender->GetCameraRecord(0);
    return record.renderBasisFrame == frame ? &record : nullptr;
}

// The render basis and the screen position carry separate frame stamps, so a record that
// GetPickRecord accepts may still hold no usable screen position for this frame.
bool IsPickScreenSpaceValid(const RenderCameraRecord& record, uint32_t frame)
{
    return record.screenFrame == frame && record.isProjected;
}

// Takes the largest of the render, mesh and spatial radii, because the sphere built from it is the
// first rejection test: one smaller than the model would discard rays before the mesh test could
// see them. An entity with none of the three interfaces gets 0.
float GetPickRadius(const Entity* pEntity)
{
    float radius = 0.0f;
    if (const IRender* const pRender = pEntity->GetIRenderPtr())
    {
        radius = pRender->GetRenderRadius();
    }
    if (const IMesh* const pMesh = pEntity->GetIMeshPtr())
    {
        radius = Math::Max(radius, pMesh->GetMeshRadius());
    }
    if (const ISpatial* const pSpatial = pEntity->GetISpatialPtr())
    {
        radius = Math::Max(radius, pSpatial->GetSpatialRadius());
    }
    return radius;
}

// A vector given in galaxy axes, in the axes of the basis (its rows).
Vector3 ToPickBasisAxes(const Vector3& vector, const Matrix33& rotation)
{
    // Dotting with the three rows multiplies by the transpose, which undoes the rotation as long
    // as the rows are perpendicular unit vectors.
    return Vector3(Vector3::GetDot(vector, rotation.GetCross()), Vector3::GetDot(vector, rotation.GetUp()),
                   Vector3::GetDot(vector, rotation.GetForward()));
}

// Half the chord a sphere of the radius leaves at the height: the bound of a ring cut at it.
float GetCrossSectionRadius(float radius, float height)
{
    if (radius <= 0.0f)
    {
        return 0.0f;
    }
    // For radius 5 and height 3 the ratio is 0.6 and the result is the root of 25 * 0.64, which is
    // 4. A height beyond the radius clamps to a ratio of 1 or -1 and gives 0 instead of the root
    // of a negative number.
    const float ratio = Math::Clamp(height / radius, -1.0f, 1.0f);
    return Math::Sqrt(Math::Max(0.0f, radius * radius * (1.0f - ratio * ratio)));
}

// The place of each icon the main camera drew this frame, in drawing order.
template <typename Visit>
void ForEachPickIcon(const VisibilitySystem& visibility, Visit visit)
{
    const uint32_t frame = visibility.GetFrameNumber();
    for (Entity* pEntity : visibility.GetIconList())
    {
        const MainViewIconVisibility& icon = pEntity->GetIMainViewIconPtr()->GetVisibility(0);
        if (icon.IsCacheValid(frame))
        {
            visit(pEntity, icon.GetCachedRectangle(frame));
        }
    }
    // Then the icons the layout placed for what the list does not hold: a far system's planets and
    // the pip clouds that stand for a far well's children.
    for (Entity* pEntity : visibility.GetPlacedIconList())
    {
        const MainViewIconVisibility& icon = pEntity->GetIMainViewIconPtr()->GetVisibility(0);
        if (icon.IsCacheValid(frame))
        {
            visit(pEntity, icon.GetCachedRectangle(frame));
        }
    }
}

// Zooming to a pip cloud goes to what holds it, and to a fleet to its leader.
Entity* GetIconZoomEntity(Entity* pEntity)
{
    if (const IPipCloud* const pCloud = pEntity->GetIPipCloudPtr())
    {
        return pCloud->GetHolder();
    }
    if (const IFleet* const pFleet = pEntity->GetIFleetPtr())
    {
        return pFleet->GetLeader();
    }
    return pEntity;
}

} // namespace

bool UserInterface::IsPickable(const Entity* pEntity)
{
    // Pip clouds and fleets are accepted ahead of the interface and death checks that other
    // entities must pass. A null entity falls through to the last return and yields false.
    if (pEntity != nullptr && (pEntity->GetIPipCloudPtr() != nullptr || pEntity->GetIFleetPtr() != nullptr))
    {
        return true;
    }
    return pEntity != nullptr && pEntity->GetIUserInterfacePtr() != nullptr && !IDamage::IsEntityDead(pEntity);
}

bool UserInterface::CanZoomToEntity(const Entity* pEntity)
{
    // Debris may be zoomed to although it needs no user interface, so this accepts entities that
    // IsPickable turns down.
    if (pEntity == nullptr || (pEntity->GetIUserInterfacePtr() == nullptr && pEntity->GetIDebrisPtr() == nullptr))
    {
        return false;
    }
    const Galaxy* const pGalaxy = pEntity->GetGalaxy();
    if (pGalaxy == nullptr)
    {
        return false;
    }
    const int localIndex = pGalaxy->GetPlayerSystem().GetActivePlayerIndex();
    // The test against -1 matters because an entity's owner index can be -1 as well; without it,
    // having no active player would make such an entity count as owned.
    return pGalaxy->GetSensorSystem().IsPotentiallyVisible(*pEntity) ||
           (localIndex != -1 && IPlayerOwned::GetEntityPlayerOwnerIndex(pEntity) == localIndex);
}

bool UserInterface::ZoomToEntityEx(Entity* pEntity, CameraID cameraID, bool isFlight, bool useDistance, float distance)
{
    if (!CanZoomToEntity(pEntity) || !g_CameraSystem.IsStartedUp())
    {
        return false;
    }
    g_CameraSystem.ZoomToEntity(cameraID, pEntity, isFlight, useDistance, distance);
    return true;
}

bool UserInterface::GetPickRay(int x, int y, Ray& ray) const
{
    const GalaxyCamera* const pCamera = m_pEnvironment->GetMainCamera();
    if (pCamera == nullptr)
    {
        return false;
    }
    const GalaxyPosition nearPoint = pCamera->UnprojectFromScreen(x, y);
    // Callers must express their centers as differences from the same camera position, or the
    // intersection tests would mix two coordinate frames.
    ray = Ray(Vector3(), GalaxyPosition::DifferenceBySector(pCamera->GetPosition(), nearPoint));
    // A zero direction cannot be intersected with anything, so it is reported as failure. The ray
    // has been overwritten by then and must not be used after a false result.
    return ray.m_Direction.GetLengthSquared() > 0.0f;
}

Entity* UserInterface::GetEntityUnderCursor() const
{
    // The HUD's entity is a fallback: it counts when the main view has no pick of its own.
    if (m_pEntityUnderCursor == nullptr)
    {
        return m_pEntityUnderCursorForHUD;
    }
    const IResourceAsteroid* const pAsteroid =
        m_pEntityUnderCursor != nullptr ? m_pEntityUnderCursor->GetIResourceAsteroidPtr() : nullptr;
    Entity* const pExtractor = pAsteroid != nullptr ? pAsteroid->GetExtractor() : nullptr;
    return pExtractor != nullptr && IsExtractorShownToLocalPlayer(*pExtractor) ? pExtractor : m_pEntityUnderCursor;
}

// An extractor stands in for its asteroid once its construction has begun; before that only for its
// owner and those the owner holds a cease-fire with.
bool UserInterface::IsExtractorShownToLocalPlayer(const Entity& extractor) const
{
    const IBuildOverTime* const pBuild = extractor.GetIBuildOverTimePtr();
    // An extractor without a build interface is treated like one whose construction has begun.
    if (pBuild == nullptr || !pBuild->IsConstructionPercZero())
    {
        return true;
    }
    const Galaxy* const pGalaxy = m_pEnvironment->GetGalaxy();
    const int localIndex = pGalaxy != nullptr ? pGalaxy->GetPlayerSystem().GetActivePlayerIndex() : -1;
    const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(&extractor);
    // Without both indices neither ownership nor a treaty can be established, so the asteroid
    // itself stays the answer.
    if (localIndex == -1 || ownerIndex == -1)
    {
        return false;
    }
    if (ownerIndex == localIndex)
    {
        return true;
    }
    const Entity* const pOwner = IPlayerOwned::GetPlayerFromIndex(ownerIndex, &extractor);
    const IPlayer* const pOwnerPlayer = pOwner != nullptr ? pOwner->GetIPlayerPtr() : nullptr;
    return pOwnerPlayer != nullptr &&
           pOwnerPlayer->HasAllianceTypeWith(localIndex, AllianceType::CeaseFire, UISimulationContext::UI);
}

void UserInterface::PickEntityUnderCursor()
{
    // The reset comes before the early return so that a band box drag, an absent view or a failed
    // ray leaves no pick from an earlier frame. FLT_MAX lets the first real measure win.
    m_ClosestScreenDistance = FLT_MAX;
    m_CursorBestDistance = FLT_MAX;
    m_ZoomBestDistance = FLT_MAX;
    m_PickContext = EntityUnderCursorContext::Invalid;
    m_pEntityUnderCursor = nullptr;
    m_pEntityUnderCursorForZoomToCursor = nullptr;
    m_pClosestScreenEntity = nullptr;
    Ray ray;
    // A successful GetPickRay also proves that the main camera exists, which FindModelPick
    // dereferences without a check.
    if (IsBandBoxActive() || m_pEnvironment->GetMainVisibility() == nullptr ||
        !GetPickRay(m_pCursor->GetX(), m_pCursor->GetY(), ray))
    {
        return;
    }
    // The zoom pass goes first so that a model directly under the cursor can replace its choice.
    // In the other order the zoom pass could overwrite that model with one that is merely nearer
    // on the screen.
    FindModelPick(true, ray);
    if (FindModelPick(false, ray))
    {
        m_pEntityUnderCursorForZoomToCursor = m_pEntityUnderCursor;
    }
    // An icon hit wins over any model.
    FindIconPick(true);
    FindIconPick(false);
}

void UserInterface::FindIconPick(bool isZoomPass)
{
    const int cursorX = m_pCursor->GetX();
    const int cursorY = m_pCursor->GetY();
    // Both icon passes write straight over what the model passes stored, which is how icons take
    // precedence.
    Entity*& pTarget = isZoomPass ? m_pEntityUnderCursorForZoomToCursor : m_pEntityUnderCursor;
    ForEachPickIcon(*m_pEnvironment->GetMainVisibility(),
                    [&](Entity* pEntity, const MainViewIconRectangle& rectangle)
                    {
                        if (!IsPickable(pEntity))
                        {
                            return;
                        }
                        if (isZoomPass)
                        {
                            const int centerX = (rectangle.right - rectangle.left) / 2 + rectangle.left;
                            const int centerY = (rectangle.bottom - rectangle.top) / 2 + rectangle.top;
                            const float dx = static_cast<float>(centerX - cursorX);
                            const float dy = static_cast<float>(centerY - cursorY);
                            const float distance = Math::Sqrt(dx * dx + dy * dy);
                            // This distance is in plain pixels and shared with the zoom pass over
                            // models, so the closest entity is chosen across models and icons. The
                            // icon need not lie under the cursor for it.
                            if (distance < m_ClosestScreenDistance)
                            {
                                m_ClosestScreenDistance = distance;
                                m_pClosestScreenEntity = GetIconZoomEntity(pEntity);
                            }
                            // The best zoom distance left by the model pass is in squared pixels,
                            // hence the squaring. An icon centered 3 across and 4 down from the
                            // cursor has distance 5 and is compared as 25; if a model already
                            // scored 20, the icon is passed over.
                            if (!(distance * distance < m_ZoomBestDistance))
                            {
                                return;
                            }
                        }
                        // The best distance stays: of several icons under the cursor, the last drawn wins.
                        if (rectangle.Contains(cursorX, cursorY))
                        {
                            pTarget = pEntity;
                            m_PickContext = EntityUnderCursorContext::MainViewIcon;
                        }
                    });
}

bool UserInterface::FindModelPick(bool isZoomPass, const Ray& ray)
{
    const GalaxyCamera& camera = *m_pEnvironment->GetMainCamera();
    const VisibilitySystem& visibility = *m_pEnvironment->GetMainVisibility();
    const uint32_t frame = visibility.GetFrameNumber();
    const Vector3 forward = camera.GetBasis().rotation.GetForward();
    const float cursorX = static_cast<float>(m_pCursor->GetX());
    const float cursorY = static_cast<float>(m_pCursor->GetY());
    // The passes rank by different measures and so keep separate bests: the cursor pass by squared
    // distance from the camera to the center, the zoom pass by squared pixels from the cursor to
    // the projected center.
    float& bestDistance = isZoomPass ? m_ZoomBestDistance : m_CursorBestDistance;
    Entity*& pTarget = isZoomPass ? m_pEntityUnderCursorForZoomToCursor : m_pEntityUnderCursor;
    bool isFound = false;
    for (Entity* pEntity : visibility.GetMeshList())
    {
        const RenderCameraRecord* const pRecord = GetPickRecord(pEntity, frame);
        if (pRecord == nullptr || (isZoomPass && pEntity->GetIMeshPtr() == nullptr))
        {
            continue;
        }
        const Vector3 center = GalaxyPosition::DifferenceBySector(camera.GetPosition(), pRecord->renderBasis.position);
        // A center behind the camera, or level with it, is dropped before the sphere test.
        if (Vector3::GetDot(center, forward) <= 0.0f)
        {
            continue;
        }
        float measure = center.GetLengthSquared();
        if (isZoomPass)
        {
            // An entity without a valid screen position keeps FLT_MAX, and since the final
            // comparison is strict it can never win the zoom pass.
            measure = FLT_MAX;
            if (IsPickScreenSpaceValid(*pRecord, frame))
            {
                const float dx = static_cast<float>(pRecord->screenX) - cursorX;
                const float dy = static_cast<float>(pRecord->screenY) - cursorY;
                measure = dx * dx + dy * dy;
                const float screenDistance = Math::Sqrt(measure);
                // This runs before the sphere test, so the closest entity on the screen is known
                // even when the ray hits no model at all.
                if (screenDistance < m_ClosestScreenDistance)
                {
                    m_ClosestScreenDistance = screenDistance;
                    m_pClosestScreenEntity = pEntity;
                }
            }
        }
        IntersectionResult<2> sphereHits;
        if (!PrimitiveIntersector::IntersectRaySphere(&sphereHits, Sphere(center, GetPickRadius(pEntity)), ray))
        {
            continue;
        }
        const Mesh* const pMesh = IMesh::GetEntityMesh(pEntity);
        // Small models keep the sphere as their pick shape, which makes them easier to hit. Past
        // PRECISE_PICK_WIDTH the ray must strike the mesh itself, so pointing at the empty space
        // around a large model does not select it. The zoom pass stays with the sphere.
        if (!isZoomPass && IsPickScreenSpaceValid(*pRecord, frame) && pRecord->screenSize > PRECISE_PICK_WIDTH &&
            pMesh != nullptr)
        {
            const Matrix33& rotation = pRecord->renderBasis.rotation;
            // The ray is moved into the mesh's frame rather than the mesh into the ray's: the
            // origin is shifted by the center and then turned, while the direction is just turned.
            const Ray localRay(ToPickBasisAxes(ray.m_Origin - center, rotation),
                               ToPickBasisAxes(ray.m_Direction, rotation));
            if (!pMesh->Intersect(localRay, nullptr, nullptr))
            {
                continue;
            }
        }
        if (pEntity->GetIOrbitBodyPtr() != nullptr)
        {
            // A body seen through its own plane, raised to its elevation, is not picked: what lies on
            // the plane in front of it is.
            const Vector3 up = pRecord->renderBasis.rotation.GetUp();
            const Vector3 planePoint = center + up * pEntity->GetIOrbitBodyPtr()->GetMoveHeight();
            IntersectionResult<1> planeHit;
            // With the plane hit at 80 and the first sphere hit at 100 the body is skipped; with
            // the plane at 120 it stays a candidate. A plane hit behind the ray origin does not
            // hide the body.
            if (PrimitiveIntersector::IntersectRayPlane(&planeHit, ray, Plane::FromNormalAndPoint(up, planePoint)) &&
                planeHit.m_IntersectionPoints[0] >= 0.0f &&
                planeHit.m_IntersectionPoints[0] < sphereHits.m_IntersectionPoints[0])
            {
                continue;
            }
        }
        // Pickability is checked before the best distance is lowered, so a dead entity in front
        // does not block a live one behind it. On equal measures the earlier entry in the mesh
        // list stays.
        if (measure < bestDistance && IsPickable(pEntity))
        {
            bestDistance = measure;
            pTarget = pEntity;
            m_PickContext = EntityUnderCursorContext::MainViewMesh;
            isFound = true;
        }
    }
    return isFound;
}

bool UserInterface::IsBandBoxActive() const
{
    // This check must come first, because GetBandBoxRect asserts that the band box is on.
    if (!m_IsBandBoxOn)
    {
        return false;
    }
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    GetBandBoxRect(left, top, right, bottom);
    // Both sides must exceed 2 pixels, so a click with a slight tremor is not a drag. From 100 to
    // 102 is still inactive and 103 is enough, but a box 50 wide and 2 high stays inactive too.
    return right - left > 2 && bottom - top > 2;
}

void UserInterface::GetBandBoxRect(int& left, int& top, int& right, int& bottom) const
{
    ASSERT_TEXT(m_IsBandBoxOn, L"m_IsBandBoxOn");
    const int x = m_pCursor->GetX();
    const int y = m_pCursor->GetY();
    // The drag may run in either direction on each axis: pressed at x 300 with the cursor now at
    // 120, left is 120 and right is 300.
    left = std::min(m_DownX[0], x);
    right = std::max(m_DownX[0], x);
    top = std::min(m_DownY[0], y);
    bottom = std::max(m_DownY[0], y);
}

void UserInterface::UpdateBandBoxedEntities()
{
    // Clearing comes ahead of the early return, so the set is empty as soon as the box is no
    // longer active.
    m_BandBoxedEntities.Clear();
    const VisibilitySystem* const pVisibility = m_pEnvironment->GetMainVisibility();
    if (!IsBandBoxActive() || pVisibility == nullptr)
    {
        return;
    }
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    GetBandBoxRect(left, top, right, bottom);
    const uint32_t frame = pVisibility->GetFrameNumber();
    for (Entity* pEntity : pVisibility->GetMeshList())
    {
        const RenderCameraRecord* const pRecord = GetPickRecord(pEntity, frame);
        if (pRecord == nullptr || !IsPickScreenSpaceValid(*pRecord, frame) || !IsPickable(pEntity))
        {
            continue;
        }
        // A model is caught by its projected center, edges included, however much of its shape
        // lies inside the box. Icons below are caught by overlap instead.
        if (pRecord->screenX >= left && pRecord->screenX <= right && pRecord->screenY >= top &&
            pRecord->screenY <= bottom)
        {
            m_BandBoxedEntities.Add(pEntity, GroupSelection::NO_CLASS);
        }
    }
    ForEachPickIcon(*pVisibility,
                    [&](Entity* pEntity, const MainViewIconRectangle& rectangle)
                    {
                        // Fleets and pip clouds are turned away explicitly because IsPickable
                        // would let them through.
                        if (pEntity->GetIFleetPtr() != nullptr || pEntity->GetIPipCloudPtr() != nullptr ||
                            !rectangle.Overlaps(left, top, right, bottom) || !IsPickable(pEntity))
                        {
                            return;
                        }
                        m_BandBoxedEntities.Add(pEntity, GroupSelection::NO_CLASS);
                    });
}

Entity* UserInterface::GetReferenceOrbitBody() const
{
    const Galaxy* const pGalaxy = m_pEnvironment->GetGalaxy();
    const GalaxyCamera* const pCamera = m_pEnvironment->GetMainCamera();
    if (pGalaxy == nullptr || pCamera == nullptr || pGalaxy->GetPlayerSystem().GetActivePlayer() == nullptr)
    {
        return nullptr;
    }
    // The camera's zoom focus decides when there is one; the distance search below is the
    // fallback.
    if (const CameraController* const pController = m_pEnvironment->GetMainCameraController())
    {
        if (pController->GetZoomFocus().orbitBody != nullptr)
        {
            return pController->GetZoomFocus().orbitBody;
        }
    }
    // The nearest star, or the nearer of its bodies; the star on a tie.
    Entity* pNearest = nullptr;
    float nearestDistance = FLT_MAX;
    const EntityList& stars = const_cast<Galaxy*>(pGalaxy)->GetEntityListOfType(EntityType::Star);
    for (EntityList::ConstIterator i = stars.Begin(); i != stars.End(); ++i)
    {
        const float distance =
            GalaxyPosition::DifferenceBySector(pCamera->GetPosition(), ISpatial::GetEntityPosition(*i))
                .GetLengthSquared();
        if (distance < nearestDistance)
        {
            nearestDistance = distance;
            pNearest = *i;
        }
    }
    // The star is kept apart because pNearest changes during the planet loop, and the parent test
    // must go on comparing with the star.
    const Entity* const pStar = pNearest;
    const EntityList& planets = const_cast<Galaxy*>(pGalaxy)->GetEntityListOfType(EntityType::Planet);
    for (EntityList::ConstIterator i = planets.Begin(); i != planets.End(); ++i)
    {
        const IChild* const pChild = (*i)->GetIChildPtr();
        // Planets of other stars are skipped even if they are nearer to the camera. When there is
        // no star, the parent does not matter and the nearest planet wins.
        if (pStar != nullptr && (pChild == nullptr || pChild->GetParent() != pStar))
        {
            continue;
        }
        const float distance =
            GalaxyPosition::DifferenceBySector(pCamera->GetPosition(), ISpatial::GetEntityPosition(*i))
                .GetLengthSquared();
        // The star's distance carries over as the bar to beat. With squared distances of 100 for
        // the star and 64 and 81 for two planets, the first planet wins and the second changes
        // nothing.
        if (distance < nearestDistance)
        {
            nearestDistance = distance;
            pNearest = *i;
        }
    }
    return pNearest;
}

bool UserInterface::IsCameraNearOrbitBody(const Entity* pBody) const
{
    const GalaxyCamera* const pCamera = m_pEnvironment->GetMainCamera();
    // Callers use a true result as proof that the body, its orbit body interface and the camera
    // are present.
    if (pBody == nullptr || pBody->GetIOrbitBodyPtr() == nullptr || pCamera == nullptr)
    {
        return false;
    }
    const float distance =
        GalaxyPosition::DifferenceBySector(pCamera->GetPosition(), ISpatial::GetEntityPosition(pBody)).GetLength();
    return distance < pBody->GetIOrbitBodyPtr()->GetNearCameraDistance();
}

bool UserInterface::GetPlaneOffset(const Ray& ray, const Vector3& center, const Vector3& up, float height,
                                   float innerRadius, float outerRadius, Vector3& offset)
{
    IntersectionResult<1> hit;
    // On a miss, or a hit behind the camera, offset is left untouched; callers pass in their
    // previous value and keep it.
    if (!PrimitiveIntersector::IntersectRayPlane(&hit, ray, Plane::FromNormalAndPoint(up, center + up * height)) ||
        hit.m_IntersectionPoints[0] <= 0.0f)
    {
        return false;
    }
    Vector3 inPlane = ray.GetPoint(hit.m_IntersectionPoints[0]) - center;
    // Removing the part along up leaves an offset within the plane, so callers add the height
    // separately.
    inPlane = inPlane - up * Vector3::GetDot(inPlane, up);
    const float length = inPlane.GetLength();
    // The ring narrows with height. With radii 30 and 50 and height 30 the bounds are 0 and 40, so
    // a hit 60 from the axis is pulled in to 40.
    const float clamped =
        Math::Clamp(length, GetCrossSectionRadius(innerRadius, height), GetCrossSectionRadius(outerRadius, height));
    // A hit exactly on the axis has no direction to be pushed along, so the offset stays zero; the
    // test also prevents a division by zero.
    offset = length > 0.0f ? inPlane * (clamped / length) : inPlane;
    return true;
}

CursorPoint UserInterface::ComputeCursorPoint(UserActionMode::Enum mode, Entity* pReferenceBody)
{
    // While the button is held the point is frozen, so moving the mouse during a press does not
    // shift the target.
    if (IsButtonDown(0))
    {
        return m_LastCursorPoint;
    }
    CursorPoint point;
    switch (mode)
    {
        case UserActionMode::Move:
            point.pActor = m_pSelection->GetFirstEntityForFilter(SelectionFilter::Movers);
            break;
        case UserActionMode::Attack:
            point.pActor = m_pSelection->GetFirstEntityForFilter(SelectionFilter::Attackers);
            break;
        case UserActionMode::UseAbility:
        {
            point.pActor = m_pSelection->GetFirstEntityForFilter(SelectionFilter::AbilityUsers);
            const UserActionSystem::ActionState& state = m_pActions->GetActionState();
            const Entity* const pAbility = m_pActions->GetAbilityInSlot(state.pAbilityUser, state.abilityIndex);
            point.isAbilityUntargetable = pAbility != nullptr && !pAbility->GetIAbilityPtr()->NeedsPositionTarget();
            break;
        }
        case UserActionMode::SetRallyPoint:
            // The builder whose rally point is set: a factory module or a star base stands in for its
            // planet here, where no module builder would.
            point.pActor = m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::ShipBuilders);
            break;
        case UserActionMode::PlacePlanetModule:
            point.pActor = m_pSelection->GetSubSelectedEntityForFilter(SelectionFilter::ModuleBuilders);
            break;
        default:
            break;
    }
    Ray ray;
    const GalaxyCamera* const pCamera = m_pEnvironment->GetMainCamera();
    if (point.pActor == nullptr)
    {
        // No actor, no point.
    }
    else if (Entity* const pUnder = GetEntityUnderCursor())
    {
        point.pReference = GetRepresentativeEntity(pUnder);
    }
    else if (pReferenceBody != nullptr && IsCameraNearOrbitBody(pReferenceBody) &&
             GetPickRay(m_pCursor->GetX(), m_pCursor->GetY(), ray))
    {
        const IOrbitBody& body = *pReferenceBody->GetIOrbitBodyPtr();
        point.pReference = pReferenceBody;
        point.isPointInSpace = true;
        // The last offset is the starting value because GetPlaneOffset leaves it alone when the
        // ray misses the plane. An offset belonging to another body would be meaningless here, so
        // that case starts from zero.
        point.offset = m_LastCursorPoint.pReference == pReferenceBody ? m_LastCursorPoint.offset : Vector3();
        point.height = GetPlaneHeight(pReferenceBody, mode);
        // A body with neither a mesh nor a wormhole has nothing in the middle to keep clear of, so
        // its inner radius is 0 and points reach the center.
        const bool hasInnerRing = pReferenceBody->GetIMeshPtr() != nullptr || body.IsWormhole();
        const ISpatial* const pSpatial = pReferenceBody->GetISpatialPtr();
        float innerRadius = hasInnerRing && pSpatial != nullptr ? pSpatial->GetSpatialRadius() : 0.0f;
        float outerRadius = body.GetMoveAreaRadius();
        const IPlanet* const pPlanet = pReferenceBody->GetIPlanetPtr();
        if (mode == UserActionMode::PlacePlanetModule && pPlanet != nullptr &&
            m_pActions->GetActionState().pPlanet == pReferenceBody)
        {
            // A module stands in its planet's placement band, a little inside its edges.
            const EntityDefName& moduleType = m_pActions->GetActionState().moduleType;
            innerRadius = hasInnerRing ? pPlanet->modules.GetNearCursorPlacementDistance(moduleType) : 0.0f;
            outerRadius = pPlanet->modules.GetFarCursorPlacementDistance(moduleType);
        }
        const GalaxyBasis bodyBasis = IRender::GetEntityBasis(pReferenceBody, true);
        const Vector3 center = GalaxyPosition::DifferenceBySector(pCamera->GetPosition(), bodyBasis.position);
        GetPlaneOffset(ray, center, bodyBasis.rotation.GetUp(), point.height, innerRadius, outerRadius, point.offset);
    }
    // The point is stored even when it has no actor or no reference, which discards the remembered
    // offset: the next point in space then starts from zero.
    m_LastCursorPoint = point;
    return point;
}

} // namespace Yarv
