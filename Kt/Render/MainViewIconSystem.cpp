#include "Kt/Render/MainViewIconSystem.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Render/Color.h"
#include "Engine/Render/Prim2D.h"
#include "Engine/Render/Texture/Texture.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IFleet.h"
#include "Kt/Entity/Interfaces/IFleetMember.h"
#include "Kt/Entity/Interfaces/IMainViewIcon.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/IStar.h"
#include "Kt/Render/VisibilitySystem.h"

#include <algorithm>

namespace Yarv
{

bool MainViewIconSystem::s_HasWarnedFull = false;

namespace
{

EntityType::Enum GetIconEntityType(const Entity& entity)
{
    return entity.GetEntityDef() != nullptr ? entity.GetEntityDef()->GetEntityType() : EntityType::Invalid;
}

// The entity that places an icon in the galaxy: a fleet through its leader, a fleet member through
// its fleet's leader, anything else itself.
const Entity* GetPlacingEntity(const Entity& entity)
{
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

// Placeholder: the owner's display colour of the HUD colour table tints the icon here, with the
// HUD colours; until then the active player's icons are green, other players' red, the rest pale.
Color GetIconColor(const Entity& entity)
{
    switch (GetIconEntityType(entity))
    {
        case EntityType::Star:
            return Color(1.0f, 0.9f, 0.6f, 1.0f);
        default:
            break;
    }
    const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(&entity);
    if (owner < 0)
    {
        return Color(0.78f, 0.8f, 0.84f, 1.0f);
    }
    return IPlayerOwned::IsEntityOwnedByActivePlayer(&entity) ? Color(0.35f, 0.95f, 0.45f, 1.0f)
                                                              : Color(1.0f, 0.35f, 0.3f, 1.0f);
}

} // namespace

MainViewIconSystem::MainViewIconSystem(int cameraID) : m_CameraID(cameraID)
{
    m_Icons.reserve(CAPACITY);
}

MainViewIconSystem::~MainViewIconSystem()
{
    ASSERT_TEXT(m_Icons.size() == 0, L"m_Icons.Size() == 0");
}

float MainViewIconSystem::ComputeNearScale(float distanceToTarget, float focusSize)
{
    const float share = focusSize > 0.0f ? std::min(distanceToTarget / focusSize, 1.0f) : 1.0f;
    return MIN_NEAR_SCALE + (1.0f - MIN_NEAR_SCALE) * std::max(share, 0.0f);
}

float MainViewIconSystem::ComputeFarScale(float distanceToTarget, float nearFadeDistance, float farFadeDistance)
{
    if (farFadeDistance <= nearFadeDistance)
    {
        return distanceToTarget >= farFadeDistance ? 1.0f : 0.0f;
    }
    const float share = (distanceToTarget - nearFadeDistance) / (farFadeDistance - nearFadeDistance);
    return std::clamp(share, 0.0f, 1.0f);
}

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

float MainViewIconSystem::GetKindSize(const Entity& entity)
{
    // Placeholder: the sizes come from the "iconSizes" of the layout "MainViewOverlays", with the
    // main-view overlays; these are its values for now.
    switch (GetIconEntityType(entity))
    {
        case EntityType::Star:
            return 40.0f;
        case EntityType::Planet:
            return 26.0f;
        case EntityType::CapitalShip:
            return 18.0f;
        case EntityType::StarBase:
            return 18.0f;
        case EntityType::Frigate:
            return 12.0f;
        case EntityType::PlanetModuleHangarDefense:
        case EntityType::PlanetModuleShipFactory:
        case EntityType::PlanetModuleStandard:
        case EntityType::PlanetModuleTradePort:
        case EntityType::PlanetModuleRefinery:
        case EntityType::PlanetModuleWeaponDefense:
            return 10.0f;
        case EntityType::ResourceAsteroid:
            return 10.0f;
        case EntityType::Squad:
            return 8.0f;
        case EntityType::SpaceMine:
        case EntityType::CannonShell:
            return 6.0f;
        default:
            return 0.0f;
    }
}

float MainViewIconSystem::GetIconScale(const Entity& entity, float size) const
{
    if (m_Frame.isFrontEndActive)
    {
        return size;
    }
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
    if (type == EntityType::Star || type == EntityType::CannonShell ||
        (&entity == m_Frame.pUnderCursor && pRoot == pFocusRoot))
    {
        return size;
    }
    float distanceShare = 0.0f;
    if (pOrbitBody != nullptr && pOrbitBody != &entity && m_Frame.nearFadeDistance > 0.0f)
    {
        const IRender* const pRender = entity.GetIRenderPtr();
        const float distance = pRender != nullptr ? pRender->GetCameraRecord(m_CameraID).distanceToCamera : 0.0f;
        distanceShare = std::min(1.0f, distance / m_Frame.nearFadeDistance);
    }
    if (pRoot != nullptr && pRoot != pFocusRoot)
    {
        return ScaleSize(size, ScaleRule::OtherSystem, m_NearScale, m_FarScale, distanceShare);
    }
    return ScaleSize(size, ScaleRule::FocusSystem, m_NearScale, m_FarScale, distanceShare);
}

bool MainViewIconSystem::AddIcon(int value, Entity* pEntity, float x, float y, float size, bool isDrawnLate)
{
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
    m_Icons.push_back(entry);
    return true;
}

void MainViewIconSystem::Update(const VisibilitySystem& visibility, const Frame& frame)
{
    ASSERT_TEXT(m_Icons.empty(), L"m_Icons.Size() == 0");
    m_Icons.clear();
    m_Frame = frame;
    m_IsZoomTargetChanged = false;
    m_NearScale = 1.0f;
    m_FarScale = 1.0f;
    if (frame.pFocusOrbitBody != nullptr)
    {
        m_NearScale = ComputeNearScale(frame.distanceToTarget, frame.focusSize);
        m_FarScale = ComputeFarScale(frame.distanceToTarget, frame.nearFadeDistance, frame.farFadeDistance);
    }
    MainViewIconCamera camera;
    camera.cameraID = m_CameraID;
    camera.frame = visibility.GetFrameNumber();
    camera.isFrontEndActive = frame.isFrontEndActive;
    m_FrameNumber = camera.frame;
    for (Entity* pEntity : visibility.GetIconList())
    {
        IMainViewIcon* const pIcon = pEntity->GetIMainViewIconPtr();
        const IRender* const pRender = pEntity->GetIRenderPtr();
        if (pIcon == nullptr || pRender == nullptr)
        {
            continue;
        }
        ASSERT_TEXT(!pIcon->GetVisibility(m_CameraID).IsCacheValid(camera.frame),
                    L"!iconEntity->GetIMainViewIconPtr()->GetVisibility(m_CameraID).IsCacheValid()");
        const RenderCameraRecord& record = pRender->GetCameraRecord(m_CameraID);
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
        if (static_cast<int>(m_Icons.size()) >= CAPACITY - 1)
        {
            // Reported once by AddIcon; the rest of the frame's icons are dropped.
            AddIcon(0, pEntity, 0.0f, 0.0f, 0.0f, false);
            break;
        }
        const bool isPlacedAway = !pEntity->IsOrbitBodyKind();
        pIcon->UpdateIcon(camera, record.screenX, record.screenY, size, isPlacedAway, 0);
        const MainViewIconRectangle& rectangle = pIcon->GetVisibility(m_CameraID).GetCachedRectangle(camera.frame);
        AddIcon(0, pEntity, 0.5f * static_cast<float>(rectangle.left + rectangle.right),
                0.5f * static_cast<float>(rectangle.top + rectangle.bottom), static_cast<float>(size),
                pIcon->IsDrawnLate());
    }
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
    if (!g_Core.IsDrawing() || m_Icons.empty())
    {
        return;
    }
    g_Prim2D.Start();
    for (const IconEntry& entry : m_Icons)
    {
        if (entry.isDrawnLate != isLate)
        {
            continue;
        }
        const Entity& entity = *entry.pEntity;
        // A star seen from afar is drawn by the far-star renderer; its icon is there to be picked.
        const IStar* const pStar = entity.GetIStarPtr();
        if (pStar != nullptr && pStar->IsVisibleToCamera(m_CameraID, m_FrameNumber))
        {
            continue;
        }
        FileTexture* const pTexture = m_Textures.Get(GetIconTextureName(GetIconEntityType(entity)));
        if (pTexture == nullptr)
        {
            continue;
        }
        Color color = GetIconColor(entity);
        color.a *= entity.GetIMainViewIconPtr()->GetVisibility(m_CameraID).GetFade();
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

void MainViewIconSystem::EndFrame()
{
    m_Icons.clear();
    m_NearScale = 1.0f;
    m_FarScale = 1.0f;
    m_Frame.pFocusOrbitBody = nullptr;
    m_Frame.pUnderCursor = nullptr;
}

void MainViewIconSystem::ShutDown()
{
    EndFrame();
    m_Textures.Release();
}

} // namespace Yarv
