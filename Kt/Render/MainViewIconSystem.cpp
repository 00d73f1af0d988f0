/*
 * Builds one camera's list of screen icons each frame and draws it in two passes. Update sizes the
 * entities of the visibility system's icon list, hands planets of distant systems to their star,
 * adds pip clouds beside their holders and fleets beside their leaders, and sorts the result by
 * depth. The early and late passes then walk that same list and pick entries by isDrawnLate.
 * Cached rectangles and camera records count only for the current frame number. Entries hold plain
 * entity pointers, so EndFrame must empty the list before the next Update, and ShutDown before
 * destruction.
 */
#include "Kt/Render/MainViewIconSystem.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/Prim2D.h"
#include "Engine/Render/Texture/Texture.h"
#include "Engine/String/String.h"
#include "Engine/Window/Brush.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IFleet.h"
#include "Kt/Entity/Interfaces/IFleetMember.h"
#include "Kt/Entity/Interfaces/IMainViewIcon.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IParent.h"
#include "Kt/Entity/Interfaces/IPipCloud.h"
#include "Kt/Entity/Interfaces/IPipCloudContainer.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/IStar.h"
#include "Kt/Entity/Support/PipCloudContainer.h"
#include "Kt/Render/MainViewOverlaySystem.h"
#include "Kt/Render/VisibilitySystem.h"
#include "Kt/Window/Support/HUDColor.h"

#include <algorithm>

namespace Yarv
{

// Shared by every instance, so a full list is logged once for the whole run, whichever camera
// meets it first.
bool MainViewIconSystem::s_HasWarnedFull = false;

namespace
{

// An entity without a definition becomes Invalid, which has a size of 0 in GetKindSize and so gets
// no icon from Update.
EntityType::Enum GetIconEntityType(const Entity& entity)
{
    return entity.GetEntityDef() != nullptr ? entity.GetEntityDef()->GetEntityType() : EntityType::Invalid;
}

// The entity that places an icon in the galaxy: a fleet through its leader, a fleet member through
// its fleet's leader, anything else itself.
const Entity* GetPlacingEntity(const Entity& entity)
{
    // The two steps chain: a member leads to its fleet, and that fleet to its leader. Where a link
    // is missing the last entity found stands, so a fleet without a leader places itself.
    const Entity* pPlacing = &entity;
    if (const IFleetMember* const pMember = entity.GetIFleetMemberPtr())
    {
        if (pMember->GetFleet() != nullptr)
        {
            pPlacing = pMember->GetFleet();
        }
    }
    if (const IFleet* const pFleet = pPlacing->GetIFleetPtr())
    {
        if (pFleet->GetLeader() != nullptr)
        {
            pPlacing = pFleet->GetLeader();
        }
    }
    return pPlacing;
}

// Null for an entity that is no child; GetIconScale then treats it as outside the focused body.
const Entity* GetOrbitBodyOf(const Entity& entity)
{
    const IChild* const pChild = entity.GetIChildPtr();
    return pChild != nullptr ? pChild->GetOrbitBody() : nullptr;
}

// The top of the entity's parent chain: its star system's star (a star is its own).
const Entity* GetRootOf(const Entity& entity)
{
    if (GetIconEntityType(entity) == EntityType::Star)
    {
        return &entity;
    }
    const IChild* const pChild = entity.GetIChildPtr();
    return pChild != nullptr ? pChild->GetStar() : nullptr;
}

// How deep the entity's icon lies: its distance to the camera, which the visibility system sorts
// its icon list by; 0 when the distance is not of this frame.
float GetIconDepth(const Entity& entity, int cameraID, uint32_t frame)
{
    const IRender* const pRender = entity.GetIRenderPtr();
    if (pRender == nullptr)
    {
        return 0.0f;
    }
    const RenderCameraRecord& record = pRender->GetCameraRecord(cameraID);
    // An old distance would sort the icon by a place it has left. The fallback of 0 sorts last, so
    // such an icon is drawn over the others of its pass.
    return record.distanceFrame == frame ? record.distanceToCamera : 0.0f;
}

// Each group returns one literal, which lets RenderIcons compare names by pointer. Two equal names
// at different addresses would only cost another lookup.
const wchar_t* GetIconTextureName(EntityType::Enum type)
{
    switch (type)
    {
        case EntityType::Planet:
        case EntityType::Star:
            return L"MainViewIcon_Planet";
        case EntityType::CapitalShip:
        case EntityType::Frigate:
        case EntityType::Squad:
            return L"MainViewIcon_Ship";
        case EntityType::Fleet:
            return L"MainViewIcon_Fleet";
        case EntityType::StarBase:
        case EntityType::PlanetModuleHangarDefense:
        case EntityType::PlanetModuleShipFactory:
        case EntityType::PlanetModuleStandard:
        case EntityType::PlanetModuleTradePort:
        case EntityType::PlanetModuleRefinery:
        case EntityType::PlanetModuleWeaponDefense:
        case EntityType::ResourceAsteroid:
            return L"MainViewIcon_Structure";
        default:
            return L"MainViewIcon_Dot";
    }
}

// Stars keep a warm white; everything else takes its owner's display colour from the HUD colour
// table (the neutral colour without an owner).
Color GetIconColor(const Entity& entity)
{
    // The alpha is 1 in both cases here; RenderIcons multiplies the entry's fade into it.
    if (GetIconEntityType(entity) == EntityType::Star)
    {
        return Color(1.0f, 0.9f, 0.6f, 1.0f);
    }
    return g_HUDColor.GetEntityDisplayColor(entity, 1.0f);
}

} // namespace

// The overlay definition is kept as a plain pointer and must stay alive as long as this system
// uses it. It may be null: sizes are then 0 and far systems are not laid out.
MainViewIconSystem::MainViewIconSystem(int cameraID, const MainViewOverlaySystemDef* pOverlayDef)
    : m_CameraID(cameraID), m_pOverlayDef(pOverlayDef)
{
    // AddIcon stays below CAPACITY, so this one reservation keeps the list from growing during a
    // frame.
    m_Icons.reserve(CAPACITY);
}

MainViewIconSystem::~MainViewIconSystem()
{
    ASSERT_TEXT(m_Icons.size() == 0, L"m_Icons.Size() == 0");
}

// Runs from MIN_NEAR_SCALE at the target up to 1 at focusSize and beyond. A distance of 500 with a
// focusSize of 1000 lies halfway between the two. A focusSize of 0 or less means no shrinking.
float MainViewIconSystem::ComputeNearScale(float distanceToTarget, float focusSize)
{
    const float share = focusSize > 0.0f ? std::min(distanceToTarget / focusSize, 1.0f) : 1.0f;
    return MIN_NEAR_SCALE + (1.0f - MIN_NEAR_SCALE) * std::max(share, 0.0f);
}

// Rises from 0 at the near distance to 1 at the far one: with 1000 and 3000, a distance of 1500
// gives 0.25.
float MainViewIconSystem::ComputeFarScale(float distanceToTarget, float nearFadeDistance, float farFadeDistance)
{
    // Equal distances would divide by zero and reversed ones would turn the fade around, so both
    // become a plain switch at the far distance.
    if (farFadeDistance <= nearFadeDistance)
    {
        return distanceToTarget >= farFadeDistance ? 1.0f : 0.0f;
    }
    const float share = (distanceToTarget - nearFadeDistance) / (farFadeDistance - nearFadeDistance);
    return std::clamp(share, 0.0f, 1.0f);
}

// OtherSystem follows the far fade alone: size 40 at a farScale of 0.25 gives 10. FocusSystem
// slides from nearScale at a distanceShare of 0 to MIN_NEAR_SCALE at 1, so icons farther from the
// camera shrink further.
float MainViewIconSystem::ScaleSize(float size, ScaleRule rule, float nearScale, float farScale, float distanceShare)
{
    switch (rule)
    {
        case ScaleRule::OtherSystem:
            return size * farScale;
        case ScaleRule::FocusSystem:
            return size * (nearScale + (MIN_NEAR_SCALE - nearScale) * distanceShare);
        case ScaleRule::Unscaled:
        default:
            return size;
    }
}

// Without an overlay definition each kind has size 0, which makes the callers skip the icon.
float MainViewIconSystem::GetKindSize(const Entity& entity) const
{
    return m_pOverlayDef != nullptr ? GetKindSize(entity, *m_pOverlayDef) : 0.0f;
}

// Only the width of each definition entry is read, as icons are laid out square. A new entity type
// needs a case here, or it falls to 0 and Update passes it over.
float MainViewIconSystem::GetKindSize(const Entity& entity, const MainViewOverlaySystemDef& def)
{
    const MainViewOverlaySystemDef::IconSizes& sizes = def.iconSizes;
    switch (GetIconEntityType(entity))
    {
        case EntityType::Star:
            return static_cast<float>(sizes.star.width);
        case EntityType::Planet:
            return static_cast<float>(sizes.planet.width);
        case EntityType::CapitalShip:
            return static_cast<float>(sizes.capitalShip.width);
        case EntityType::StarBase:
            return static_cast<float>(sizes.starBase.width);
        case EntityType::Frigate:
            return static_cast<float>(sizes.frigate.width);
        case EntityType::PlanetModuleHangarDefense:
        case EntityType::PlanetModuleShipFactory:
        case EntityType::PlanetModuleStandard:
        case EntityType::PlanetModuleTradePort:
        case EntityType::PlanetModuleRefinery:
        case EntityType::PlanetModuleWeaponDefense:
            return static_cast<float>(sizes.module.width);
        case EntityType::ResourceAsteroid:
            return static_cast<float>(sizes.resourceAsteroid.width);
        case EntityType::Squad:
            return static_cast<float>(sizes.squad.width);
        case EntityType::SpaceMine:
            return static_cast<float>(sizes.spaceMine.width);
        case EntityType::CannonShell:
            return static_cast<float>(sizes.cannonShell.width);
        case EntityType::Fleet:
            return static_cast<float>(sizes.fleet.width);
        default:
            return 0.0f;
    }
}

// Decides how far an icon shrinks by where it lies relative to the focused orbit body. Around that
// body, or with no focus, it keeps its full size; elsewhere in the same system it follows the near
// scale, and in another system the far scale.
float MainViewIconSystem::GetIconScale(const Entity& entity, float size) const
{
    if (m_Frame.isFrontEndActive)
    {
        return size;
    }
    // The leader's place decides for a fleet and its members, so they do not scale apart when a
    // member lags in another orbit.
    const Entity* const pPlacing = GetPlacingEntity(entity);
    const Entity* const pOrbitBody = GetOrbitBodyOf(*pPlacing);
    const Entity* const pRoot = GetRootOf(*pPlacing);
    const Entity* const pFocus = m_Frame.pFocusOrbitBody;
    if (pFocus == nullptr || pOrbitBody == pFocus)
    {
        return size;
    }
    const Entity* const pFocusRoot = GetRootOf(*pFocus);
    const EntityType::Enum type = GetIconEntityType(entity);
    // The entity under the cursor is spared only within the focused system; in another one it
    // shrinks with its neighbours. Stars and cannon shells are spared everywhere.
    if (type == EntityType::Star || type == EntityType::CannonShell ||
        (&entity == m_Frame.pUnderCursor && pRoot == pFocusRoot))
    {
        return size;
    }
    float distanceShare = 0.0f;
    // An entity that is its own orbit body, or has none, keeps a share of 0 and so the plain near
    // scale. The test on nearFadeDistance also guards the division below: a distance of 600
    // against 1000 gives 0.6.
    if (pOrbitBody != nullptr && pOrbitBody != &entity && m_Frame.nearFadeDistance > 0.0f)
    {
        const IRender* const pRender = entity.GetIRenderPtr();
        const float distance = pRender != nullptr ? pRender->GetCameraRecord(m_CameraID).distanceToCamera : 0.0f;
        distanceShare = std::min(1.0f, distance / m_Frame.nearFadeDistance);
    }
    // An entity whose root is unknown is not counted as foreign and falls through to the focused
    // system's rule.
    if (pRoot != nullptr && pRoot != pFocusRoot)
    {
        return ScaleSize(size, ScaleRule::OtherSystem, m_NearScale, m_FarScale, distanceShare);
    }
    return ScaleSize(size, ScaleRule::FocusSystem, m_NearScale, m_FarScale, distanceShare);
}

// Appends one entry for this camera and returns false when the list is full. Callers must look at
// the result before they report an icon as placed.
bool MainViewIconSystem::AddIcon(int value, Entity* pEntity, float x, float y, float size, bool isDrawnLate,
                                 float alpha, float depth)
{
    // The list stops one short of CAPACITY. Update tests the same limit, so the two must change
    // together.
    if (static_cast<int>(m_Icons.size()) >= CAPACITY - 1)
    {
        if (!s_HasWarnedFull)
        {
            s_HasWarnedFull = true;
            LOG(L"*** Warning: MaxNum MainView Icons Exceeded ***\n");
        }
        return false;
    }
    IconEntry entry;
    entry.pEntity = pEntity;
    entry.value = value;
    entry.x = x;
    entry.y = y;
    entry.size = size;
    entry.cameraID = m_CameraID;
    entry.isDrawnLate = isDrawnLate;
    entry.alpha = alpha;
    entry.depth = depth;
    m_Icons.push_back(entry);
    return true;
}

// True for a planet whose parent star is shown as a distant system this frame. LayOutFarSystem
// places such planets, and taking them from the icon list as well would lay them out twice.
bool MainViewIconSystem::IsPlacedByFarStar(const Entity& entity, const MainViewIconCamera& camera) const
{
    if (entity.GetIPlanetPtr() == nullptr)
    {
        return false;
    }
    const IChild* const pChild = entity.GetIChildPtr();
    const Entity* const pParent = pChild != nullptr ? pChild->GetParent() : nullptr;
    const IStar* const pStar = pParent != nullptr ? pParent->GetIStarPtr() : nullptr;
    return pStar != nullptr && pStar->IsVisibleToCamera(m_CameraID, camera.frame);
}

// Lays out a distant system from its star: the star's icon first, then those of its planets. The
// entity must have a star interface, which is used unchecked; Update tests it before the call.
void MainViewIconSystem::LayOutFarSystem(VisibilitySystem& visibility, const MainViewIconCamera& camera, Entity& star)
{
    if (m_Frame.pCamera == nullptr || m_pOverlayDef == nullptr)
    {
        return;
    }
    IStar& iStar = *star.GetIStarPtr();
    // When the star's own icon is not placed, its planets are left out too.
    if (!iStar.UpdateFarIcon(*this, camera, *m_Frame.pCamera, m_pOverlayDef->iconSizes.solarSystem.width))
    {
        return;
    }
    const IParent* const pParent = star.GetIParentPtr();
    if (pParent == nullptr)
    {
        return;
    }
    const EntityList& children = pParent->GetChildren();
    for (EntityList::ConstIterator i = children.ConstBegin(); i != children.ConstEnd(); ++i)
    {
        Entity* const pPlanet = *i;
        // A star's children need not be planets, and a hidden planet must not show through its
        // icon.
        if (pPlanet->GetIPlanetPtr() == nullptr || IRender::IsEntityHidden(pPlanet))
        {
            continue;
        }
        if (iStar.PlacePlanetIcon(*this, camera, *m_Frame.pCamera, *pPlanet, m_Frame.planetPseudoCameraSpaceMultiplier,
                                  m_pOverlayDef->iconSizes.solarSystemPlanet.width))
        {
            // Only planets that really got an icon are reported, so the visibility system lists
            // nothing without a rectangle of this frame.
            visibility.AddPlacedIcon(pPlanet);
        }
    }
}

// With the leader's right edge at 200, its top at 100 and a size of 20, the centre is (210, 90),
// and the icon spans 200 to 220 across and 80 to 100 down.
void MainViewIconSystem::GetFleetIconCenter(const MainViewIconRectangle& leader, int size, int& x, int& y)
{
    // Its bottom-left corner on the leader's top-right corner.
    x = leader.right + size / 2;
    y = leader.top - size / 2;
}

// Places a fleet's icon at its leader's corner. Returns true only when the icon was cached, listed
// and reported; it has to run after the leaders are laid out, since it reads their rectangles of
// this frame.
bool MainViewIconSystem::LayOutFleet(VisibilitySystem& visibility, const MainViewIconCamera& camera, Entity& fleet)
{
    const IFleet* const pFleet = fleet.GetIFleetPtr();
    IMainViewIcon* const pIcon = fleet.GetIMainViewIconPtr();
    if (pFleet == nullptr || pIcon == nullptr || camera.isFrontEndActive)
    {
        return false;
    }
    Entity* const pLeader = pFleet->GetLeader();
    ASSERT_TEXT(pLeader != nullptr, L"leader != 0");
    // Only fleets of the local player get an icon, and a negative index means there is no such
    // player. The cache test turns away a fleet already laid out this frame.
    if (pLeader == nullptr || m_Frame.localPlayerIndex < 0 ||
        IPlayerOwned::GetEntityPlayerOwnerIndex(pLeader) != m_Frame.localPlayerIndex ||
        pIcon->GetVisibility(m_CameraID).IsCacheValid(camera.frame))
    {
        return false;
    }
    // The leader's icon when it has one this frame, else a point where it is drawn.
    MainViewIconRectangle leader;
    const IMainViewIcon* const pLeaderIcon = pLeader->GetIMainViewIconPtr();
    const IRender* const pRender = pLeader->GetIRenderPtr();
    if (pLeaderIcon != nullptr && pLeaderIcon->GetVisibility(m_CameraID).IsCacheValid(camera.frame))
    {
        leader = pLeaderIcon->GetVisibility(m_CameraID).GetCachedRectangle(camera.frame);
    }
    else if (pRender != nullptr && pRender->GetCameraRecord(m_CameraID).screenFrame == camera.frame &&
             pRender->GetCameraRecord(m_CameraID).isProjected)
    {
        const RenderCameraRecord& record = pRender->GetCameraRecord(m_CameraID);
        leader = IMainViewIcon::MakeRectangle(record.screenSize, record.screenSize, record.screenX, record.screenY);
    }
    else
    {
        return false;
    }
    const float kindSize = GetKindSize(fleet);
    // The cast drops fractions, so a size scaled below one pixel becomes 0 and the icon is left
    // out.
    const int size = kindSize > 0.0f ? static_cast<int>(GetIconScale(fleet, kindSize)) : 0;
    if (size <= 0)
    {
        return false;
    }
    int x = 0;
    int y = 0;
    GetFleetIconCenter(leader, size, x, y);
    pIcon->UpdateIcon(camera, x, y, size, false, 0);
    const MainViewIconRectangle& rectangle = pIcon->GetVisibility(m_CameraID).GetCachedRectangle(camera.frame);
    // The centre is taken from the cached rectangle and not from x and y, so the drawn icon
    // matches what the fleet's icon keeps. The leader's depth sorts the fleet along with its
    // leader.
    if (!AddIcon(0, &fleet, 0.5f * static_cast<float>(rectangle.left + rectangle.right),
                 0.5f * static_cast<float>(rectangle.top + rectangle.bottom), static_cast<float>(size), true, 1.0f,
                 GetIconDepth(*pLeader, m_CameraID, camera.frame)))
    {
        return false;
    }
    visibility.AddPlacedIcon(&fleet);
    return true;
}

// Adds the pip clouds around an orbit body's icon while the body counts as far for this camera.
// The clouds take over the holder's fade and depth, so they appear, vanish and sort together with
// it.
void MainViewIconSystem::LayOutPipClouds(VisibilitySystem& visibility, const MainViewIconCamera& camera,
                                         const Entity& holder, const MainViewIconRectangle& holderRectangle,
                                         float alpha)
{
    const IOrbitBody* const pOrbitBody = holder.GetIOrbitBodyPtr();
    const IPipCloudContainer* const pHolder = holder.GetIPipCloudContainerPtr();
    const PipCloudContainer* const pContainer = pHolder != nullptr ? pHolder->GetPipCloudContainer() : nullptr;
    if (pOrbitBody == nullptr || pContainer == nullptr || !pOrbitBody->IsFarForCamera(m_CameraID, camera.frame))
    {
        return;
    }
    const int centerX = holderRectangle.left + (holderRectangle.right - holderRectangle.left) / 2;
    const int centerY = holderRectangle.top + (holderRectangle.bottom - holderRectangle.top) / 2;
    const float depth = GetIconDepth(holder, m_CameraID, camera.frame);
    for (int type = 0; type < PipCloudType::Count; ++type)
    {
        const PipCloudType::Enum cloudType = static_cast<PipCloudType::Enum>(type);
        Entity* const pCloud = pContainer->GetCloud(cloudType);
        const IPipCloud* const pIPipCloud = pContainer->GetIPipCloud(cloudType);
        // Kinds not shown in the main view, clouds with no entities and clouds without an icon
        // interface are passed over; the others still get their turn.
        if (!PipCloudBrushSet::IsMainViewVisible(cloudType) || pCloud == nullptr || pIPipCloud == nullptr ||
            pIPipCloud->GetEntities().Size() == 0 || pCloud->GetIMainViewIconPtr() == nullptr)
        {
            continue;
        }
        // The cloud's icon is its area about the holder's icon centre.
        const Rectangle& offset = pIPipCloud->GetPipCloudDef().mainViewIconAreaOffsetFromCenter;
        // The width of the area serves for both sides, so the icon is square about the area's
        // centre. An area from -40 to 40 across and 10 to 90 down gives size 80, centred 50 pixels
        // below the holder's centre.
        const int size = offset.m_Right - offset.m_Left;
        const int x = centerX + (offset.m_Left + offset.m_Right) / 2;
        const int y = centerY + (offset.m_Top + offset.m_Bottom) / 2;
        IMainViewIcon* const pIcon = pCloud->GetIMainViewIconPtr();
        if (size <= 0 || pIcon->GetVisibility(m_CameraID).IsCacheValid(camera.frame))
        {
            continue;
        }
        pIcon->UpdateIcon(camera, x, y, size, false, type);
        if (!AddIcon(type, pCloud, static_cast<float>(x), static_cast<float>(y), static_cast<float>(size), true, alpha,
                     depth))
        {
            // A full list would refuse the remaining clouds as well, so the loop ends here.
            return;
        }
        visibility.AddPlacedIcon(pCloud);
    }
}

// Rebuilds the list for the frame. It needs the visibility system's lists and the camera records
// of the same frame number, and EndFrame must have run since the last call.
void MainViewIconSystem::Update(VisibilitySystem& visibility, const Frame& frame)
{
    ASSERT_TEXT(m_Icons.empty(), L"m_Icons.Size() == 0");
    m_Icons.clear();
    m_Frame = frame;
    m_IsZoomTargetChanged = false;
    m_NearScale = 1.0f;
    m_FarScale = 1.0f;
    // Both scales are set before any icon is laid out, because GetIconScale reads them. Without a
    // focus they stay at 1.
    if (frame.pFocusOrbitBody != nullptr)
    {
        m_NearScale = ComputeNearScale(frame.distanceToTarget, frame.focusSize);
        m_FarScale = ComputeFarScale(frame.distanceToTarget, frame.nearFadeDistance, frame.farFadeDistance);
    }
    MainViewIconCamera camera;
    camera.cameraID = m_CameraID;
    camera.frame = visibility.GetFrameNumber();
    camera.isFrontEndActive = frame.isFrontEndActive;
    // Kept for RenderIcons, which has to ask the stars about this same frame when it draws later.
    m_FrameNumber = camera.frame;
    for (Entity* pEntity : visibility.GetIconList())
    {
        IMainViewIcon* const pIcon = pEntity->GetIMainViewIconPtr();
        const IRender* const pRender = pEntity->GetIRenderPtr();
        if (pIcon == nullptr || pRender == nullptr)
        {
            continue;
        }
        // A planet of a system seen from afar is laid out by its star (while it fades out of the list).
        if (IsPlacedByFarStar(*pEntity, camera))
        {
            continue;
        }
        // An icon is laid out once a frame; a rectangle that is already valid here means the
        // entity was listed twice or placed by another path.
        ASSERT_TEXT(!pIcon->GetVisibility(m_CameraID).IsCacheValid(camera.frame),
                    L"!iconEntity->GetIMainViewIconPtr()->GetVisibility(m_CameraID).IsCacheValid()");
        if (static_cast<int>(m_Icons.size()) >= CAPACITY - 1)
        {
            // Reported once by AddIcon; the rest of the frame's icons are dropped.
            AddIcon(0, pEntity, 0.0f, 0.0f, 0.0f, false);
            // The call above only reaches the warning in AddIcon; its zero values are never
            // stored.
            break;
        }
        IStar* const pStar = pEntity->GetIStarPtr();
        if (pStar != nullptr && pStar->IsVisibleToCamera(m_CameraID, camera.frame))
        {
            // A distant star takes its whole system with it and skips the ordinary path, which
            // would give it a second entry.
            LayOutFarSystem(visibility, camera, *pEntity);
            continue;
        }
        const RenderCameraRecord& record = pRender->GetCameraRecord(m_CameraID);
        // Without a projection of this frame the record holds no usable screen point.
        if (record.screenFrame != camera.frame || !record.isProjected)
        {
            continue;
        }
        const float kindSize = GetKindSize(*pEntity);
        if (kindSize <= 0.0f)
        {
            continue;
        }
        const int size = static_cast<int>(GetIconScale(*pEntity, kindSize));
        if (size <= 0)
        {
            continue;
        }
        // Everything but orbit bodies is flagged, and UpdateIcon receives the flag together with
        // the projected point.
        const bool isPlacedAway = !pEntity->IsOrbitBodyKind();
        pIcon->UpdateIcon(camera, record.screenX, record.screenY, size, isPlacedAway, 0);
        const MainViewIconRectangle& rectangle = pIcon->GetVisibility(m_CameraID).GetCachedRectangle(camera.frame);
        const float fade = pIcon->GetVisibility(m_CameraID).GetFade();
        // The result can be ignored, since the room for one entry was checked at the top of the
        // loop.
        AddIcon(0, pEntity, 0.5f * static_cast<float>(rectangle.left + rectangle.right),
                0.5f * static_cast<float>(rectangle.top + rectangle.bottom), static_cast<float>(size),
                pIcon->IsDrawnLate(), fade, GetIconDepth(*pEntity, m_CameraID, camera.frame));
        if (pEntity->IsOrbitBodyKind())
        {
            // Runs after UpdateIcon because the clouds are centred on the holder's finished
            // rectangle.
            LayOutPipClouds(visibility, camera, *pEntity, rectangle, fade);
        }
    }
    // The fleets place themselves from their leaders, once those are laid out.
    for (Entity* pFleet : visibility.GetFleetList())
    {
        LayOutFleet(visibility, camera, *pFleet);
    }
    // Sorting waits until fleets, clouds and distant planets are in, as they are appended out of
    // depth order.
    SortByDepth(m_Icons);
}

// Puts the farthest first, so nearer icons are painted over them: depths 500, 900 and 0 become
// 900, 500, 0. The sort is stable, which keeps clouds after the holder whose depth they share.
void MainViewIconSystem::SortByDepth(std::vector<IconEntry>& icons)
{
    std::stable_sort(icons.begin(), icons.end(),
                     [](const IconEntry& a, const IconEntry& b) { return a.depth > b.depth; });
}

void MainViewIconSystem::RenderEarlyIcons()
{
    RenderIcons(false);
}

void MainViewIconSystem::RenderLateIcons()
{
    RenderIcons(true);
}

void MainViewIconSystem::RenderIcons(bool isLate)
{
    // Leaves before Start, so a pass without a screen or without icons opens no drawing batch.
    if (!g_Core.IsDrawing() || m_Icons.empty())
    {
        return;
    }
    g_Prim2D.Start();
    // Neighbouring icons are mostly of one kind: its texture is looked up once for the run.
    const wchar_t* pLastName = nullptr;
    // The null name matches no literal, so the first icon looks its texture up. A texture that is
    // not found is remembered for the run too, and its icons are skipped.
    FileTexture* pLastTexture = nullptr;
    for (const IconEntry& entry : m_Icons)
    {
        if (entry.isDrawnLate != isLate)
        {
            continue;
        }
        // Entities are dereferenced here without a check; each must stay alive from Update until
        // EndFrame.
        const Entity& entity = *entry.pEntity;
        // A star seen from afar is drawn by the far-star renderer; its icon is there to be picked.
        const IStar* const pStar = entity.GetIStarPtr();
        if (pStar != nullptr && pStar->IsVisibleToCamera(m_CameraID, m_FrameNumber))
        {
            continue;
        }
        if (entity.GetIPipCloudPtr() != nullptr)
        {
            // Clouds draw with textures of their own, which is why the ordinary path sets its
            // texture for each icon and does not rely on the last one.
            RenderPipCloud(entry);
            continue;
        }
        const wchar_t* const pName = GetIconTextureName(GetIconEntityType(entity));
        if (pName != pLastName)
        {
            pLastName = pName;
            pLastTexture = m_Textures.Get(pName);
        }
        FileTexture* const pTexture = pLastTexture;
        if (pTexture == nullptr)
        {
            continue;
        }
        Color color = GetIconColor(entity);
        color.a *= entry.alpha;
        // The far edges are the near ones plus the full size, so odd sizes survive: size 25 at x
        // 100 spans 88 to 113.
        const int half = static_cast<int>(entry.size) / 2;
        const int centerX = static_cast<int>(entry.x);
        const int centerY = static_cast<int>(entry.y);
        g_Prim2D.SetTextureIfChanged(pTexture);
        g_Prim2D.RenderRectangle(Rectangle(centerX - half, centerY - half,
                                           centerX - half + static_cast<int>(entry.size),
                                           centerY - half + static_cast<int>(entry.size)),
                                 color);
    }
    g_Prim2D.Stop();
}

// Draws a cloud as an overlay with a ring of coloured segments on top. The entry's entity must
// have a pip cloud interface; RenderIcons has tested that.
void MainViewIconSystem::RenderPipCloud(const IconEntry& entry)
{
    const IPipCloud& cloud = *entry.pEntity->GetIPipCloudPtr();
    const PipCloudBrushInfo& ring = m_PipCloudBrushes.Get(cloud.GetPipCloudType());
    FileTexture* const pTexture = m_Textures.Get(ring.segmentLayout.textureName.GetText());
    // The texture's width and height divide the segment boxes below, so neither may be 0.
    if (pTexture == nullptr || ring.segmentCount <= 0 || pTexture->GetWidth() <= 0 || pTexture->GetHeight() <= 0)
    {
        return;
    }
    PipCloudSegments segments;
    cloud.ComputeOverlaySegments(ring.segmentCount, segments);
    const int half = static_cast<int>(entry.size) / 2;
    const Point areaTopLeft{static_cast<int>(entry.x) - half, static_cast<int>(entry.y) - half};
    // The overlay goes first to lie behind the segments. It may change the current texture, so the
    // ring's texture is set only after it.
    RenderPipCloudOverlay(entry, Rectangle(areaTopLeft.x, areaTopLeft.y, areaTopLeft.x + static_cast<int>(entry.size),
                                           areaTopLeft.y + static_cast<int>(entry.size)));
    const float width = static_cast<float>(pTexture->GetWidth());
    const float height = static_cast<float>(pTexture->GetHeight());
    g_Prim2D.SetTextureIfChanged(pTexture);
    for (int segment = 0; segment < segments.litCount; ++segment)
    {
        // A group is either one of two reserved values, with colours of their own, or a player
        // index for the display colour.
        const int group = segments.groups[segment];
        const Color color =
            group == PipCloudSegments::GROUP_SELECTED ? g_HUDColor.GetPipColor(PipKind::Selected, entry.alpha)
            : group == PipCloudSegments::GROUP_OTHER  ? g_HUDColor.GetUnknownColor(entry.alpha)
                                                      : g_HUDColor.GetPlayerDisplayColor(group, entry.alpha);
        const Rectangle box = ring.GetSegmentPixelBox(segment);
        Prim2D::TextureCoords coords;
        // Boxes are in texture pixels and coordinates in fractions: a left edge of 32 in a texture
        // 256 wide becomes 0.125.
        const float u0 = static_cast<float>(box.m_Left) / width;
        const float u1 = static_cast<float>(box.m_Right) / width;
        const float v0 = static_cast<float>(box.m_Top) / height;
        const float v1 = static_cast<float>(box.m_Bottom) / height;
        // The corners run from top left to top right, bottom right and bottom left.
        coords.u[0] = u0;
        coords.v[0] = v0;
        coords.u[1] = u1;
        coords.v[1] = v0;
        coords.u[2] = u1;
        coords.v[2] = v1;
        coords.u[3] = u0;
        coords.v[3] = v1;
        g_Prim2D.RenderTexturedRectangle(ring.GetSegmentArea(segment, areaTopLeft), color, 0.0f, coords);
    }
}

// Finds the brush named by the cloud's first icon layer, or returns null when there is no name.
// References are kept by name, so a cloud that alternates between looks does not set a name again
// each frame.
const Brush* MainViewIconSystem::GetPipCloudOverlayBrush(const Entity& cloud)
{
    MainViewIconLayerInfo info;
    const IMainViewIcon* const pIcon = cloud.GetIMainViewIconPtr();
    const IPipCloud* const pCloud = cloud.GetIPipCloudPtr();
    if (pIcon == nullptr || pCloud == nullptr || !pIcon->GetLayeredIconInfo(0, info) || info.brushName == nullptr ||
        info.brushName[0] == L'\0')
    {
        return nullptr;
    }
    const int type = pCloud->GetPipCloudType();
    // The type indexes m_PipCloudOverlays, so a value outside the table must not pass.
    if (type < 0 || type >= PipCloudType::Count)
    {
        return nullptr;
    }
    // One reference a kind and look, kept while the definitions name the same brush.
    BrushRef* const pRefs = m_PipCloudOverlays[type];
    // All slots are searched for the name before any is filled; otherwise an empty slot ahead of a
    // match would take the same name twice.
    for (int look = 0; look < PIP_CLOUD_OVERLAY_LOOKS; ++look)
    {
        if (String::IsEqual(pRefs[look].GetName(), info.brushName))
        {
            return pRefs[look].GetBrush();
        }
    }
    for (int look = 0; look < PIP_CLOUD_OVERLAY_LOOKS; ++look)
    {
        // When no slot is free the last one is renamed, so a further look displaces only the one
        // kept there.
        if (pRefs[look].IsEmpty() || look == PIP_CLOUD_OVERLAY_LOOKS - 1)
        {
            pRefs[look].SetName(info.brushName);
            return pRefs[look].GetBrush();
        }
    }
    // Not reached while PIP_CLOUD_OVERLAY_LOOKS is at least 1, because the loop above returns at
    // its last slot.
    return nullptr;
}

void MainViewIconSystem::RenderPipCloudOverlay(const IconEntry& entry, const Rectangle& area)
{
    // The cloud's overlay behind its segments: the one under the cursor while the holder is.
    const Brush* const pBrush = GetPipCloudOverlayBrush(*entry.pEntity);
    // Without a brush or its normal texture the cloud is drawn with its segments alone.
    const FileTexture* const pTexture = pBrush != nullptr ? pBrush->GetStateTexture(BrushState::NORMAL) : nullptr;
    if (pTexture == nullptr)
    {
        return;
    }
    const BrushQuad& quad = pBrush->GetNormalTextureCoordinates();
    Prim2D::TextureCoords coords;
    for (int corner = 0; corner < 4; ++corner)
    {
        coords.u[corner] = quad.u[corner];
        coords.v[corner] = quad.v[corner];
    }
    g_Prim2D.SetTextureIfChanged(pTexture);
    // White leaves the texture's colours as they are, so only the entry's alpha acts on it.
    g_Prim2D.RenderTexturedRectangle(area, Color(1.0f, 1.0f, 1.0f, entry.alpha), 0.0f, coords);
}

// Drops the entity pointers of the frame, which may not be valid later, and resets the scales. The
// emptied list keeps its reserved memory for the next Update.
void MainViewIconSystem::EndFrame()
{
    m_Icons.clear();
    m_NearScale = 1.0f;
    m_FarScale = 1.0f;
    m_Frame.pFocusOrbitBody = nullptr;
    m_Frame.pUnderCursor = nullptr;
}

// The list is emptied first, which the destructor asserts, and then the icon textures and ring
// brushes are let go.
void MainViewIconSystem::ShutDown()
{
    EndFrame();
    m_Textures.Release();
    m_PipCloudBrushes.Clear();
}

} // namespace Yarv
