/*
 * Picks and stores the skybox of a star's system, and places the icons that stand for the system
 * once a camera is far away. Visibility, fade and depth all come from the distance that the star's
 * render part recorded for a camera, and a record from another frame counts as no distance, so
 * distances must be recorded before these questions are asked. Both icon methods go through
 * ProjectFarOffset, which moves the system along its true direction to a distance set by
 * GetFarRadius, then hand the screen point to the icon system.
 */
#include "Kt/Entity/Interfaces/IStar.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"
#include "Engine/Math/RandomStream.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IMainViewIcon.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Galaxy/GalaxyPosition.h"
#include "Kt/Render/GalaxyCamera.h"
#include "Kt/Render/MainViewIconSystem.h"
#include "Kt/Render/MainViewOverlaySystem.h"

namespace Yarv
{

// One function serves loading and saving. Colors and name lists go through the archive itself, so
// they branch on the direction, and both branches must keep the same labels in the same order.
void IStarDefinition::Fields(ArchiveFields& fields)
{
    Archive& archive = fields.GetArchive();
    if (fields.IsWriting())
    {
        archive.WriteColor(L"coronaStartColor", coronaStartColor);
        archive.WriteColor(L"coronaEndColor", coronaEndColor);
    }
    else
    {
        archive.ReadColor(L"coronaStartColor", coronaStartColor);
        archive.ReadColor(L"coronaEndColor", coronaEndColor);
    }
    fields.Float(L"coronaStartColorDistance", coronaStartColorDistance);
    fields.Float(L"coronaEndColorDistance", coronaEndColorDistance);
    fields.Text(L"farIcon", farIcon);
    if (fields.IsWriting())
    {
        ArchiveArray::Write(archive, L"coloredSkyboxMeshNameCount", L"meshName", coloredSkyboxMeshNames);
        ArchiveArray::Write(archive, L"deepSpaceSkyboxMeshNameCount", L"meshName", deepSpaceSkyboxMeshNames);
    }
    else
    {
        ArchiveArray::Read(archive, L"coloredSkyboxMeshNameCount", L"meshName", coloredSkyboxMeshNames);
        ArchiveArray::Read(archive, L"deepSpaceSkyboxMeshNameCount", L"meshName", deepSpaceSkyboxMeshNames);
    }
    fields.Text(L"iconTextureName", iconTextureName);
}

void IStar::ChooseSkybox(bool isSimulationRandom, RandomStream& localStream)
{
    // Holds both lists at full length. The entries point into the definition, and the chosen name
    // is copied before the function returns.
    FixedVector<const IStarDefinition::MeshName*, 2 * IStarDefinition::MAX_SKYBOX_MESH_NAMES> candidates;
    // Before the settings are set up neither kind is allowed, and the choice falls through to the
    // case without candidates.
    const bool isColored = Settings::IsSetup() && Settings::GetBool(SettingIndex::UseColoredSkybox);
    const bool isDeepSpace = Settings::IsSetup() && Settings::GetBool(SettingIndex::UseDeepSpaceSkybox);
    if (isColored)
    {
        for (int i = 0; i < m_pDef->coloredSkyboxMeshNames.Size(); ++i)
        {
            candidates.PushBack(&m_pDef->coloredSkyboxMeshNames[i]);
        }
    }
    if (isDeepSpace)
    {
        for (int i = 0; i < m_pDef->deepSpaceSkyboxMeshNames.Size(); ++i)
        {
            candidates.PushBack(&m_pDef->deepSpaceSkyboxMeshNames[i]);
        }
    }
    RandomStream& stream = isSimulationRandom ? g_Core.GetDeterministicRandomStream() : localStream;
    if (candidates.Size() > 0)
    {
        // Both ends of the range can be drawn. With three colored and two deep space names the
        // index runs from 0 to 4, and 3 is the first deep space name.
        const IStarDefinition::MeshName& chosen = *candidates[stream.GetInt(0, candidates.Size() - 1)];
        m_SkyboxMeshName = chosen;
        m_SkyboxMeshNameForProperties = chosen;
        return;
    }
    if (isSimulationRandom)
    {
        // Takes the draw that the pick above would have taken and drops the result. Without it, a
        // machine with both kinds switched off would fall one draw behind the others.
        stream.GetUnitFloat();
    }
    // With no candidate there is no skybox mesh, yet the properties still come from the first deep
    // space name if the definition has one. This is the one case where ChooseSkybox lets the two
    // names differ.
    m_SkyboxMeshName.Clear();
    if (m_pDef->deepSpaceSkyboxMeshNames.Size() > 0)
    {
        m_SkyboxMeshNameForProperties = m_pDef->deepSpaceSkyboxMeshNames[0];
    }
    else
    {
        m_SkyboxMeshNameForProperties.Clear();
    }
}

void IStar::Read(Archive& archive)
{
    // The limit of 256 is the capacity of both strings. Labels and order must match Write.
    archive.ReadString(L"skyboxMeshName", m_SkyboxMeshName.GetText(), 256);
    archive.ReadString(L"skyboxMeshNameForProperties", m_SkyboxMeshNameForProperties.GetText(), 256);
    archive.ReadFloat(L"planetExtentsRadius", m_PlanetExtentsRadius);
    // The skybox mesh and its properties are looked up again here once the skybox renderer keeps them.
}

void IStar::Write(Archive& archive) const
{
    archive.WriteString(L"skyboxMeshName", m_SkyboxMeshName.GetText(), 256);
    archive.WriteString(L"skyboxMeshNameForProperties", m_SkyboxMeshNameForProperties.GetText(), 256);
    archive.WriteFloat(L"planetExtentsRadius", m_PlanetExtentsRadius);
}

float IStar::GetFarRadius() const
{
    // The radius starts at -1 until it is set, so the minimum also covers a star without a known
    // extent: -1 and 1.0e6 both give 1.5e6, while 4.0e6 stays as it is.
    return Math::Max(m_PlanetExtentsRadius, MIN_FAR_RADIUS);
}

bool IStar::IsVisibleToCamera(int cameraID, uint32_t frameNumber) const
{
    const IRender* const pRender = GetOwner()->GetIRenderPtr();
    if (pRender == nullptr)
    {
        return false;
    }
    const RenderCameraRecord& record = pRender->GetCameraRecord(cameraID);
    // A stale distance answers false and leaves the helper alone, so its remembered near or far
    // state carries over to the next valid frame.
    if (record.distanceFrame != frameNumber)
    {
        return false;
    }
    // The helper answers whether the camera is still near, hence the negation. At the minimum
    // radius the limit lies at 1.5e7.
    return !m_FarVisibility.Update(cameraID, record.distanceToCamera, FAR_DISTANCE_EXTENTS * GetFarRadius());
}

float IStar::GetFarIconAlpha(int cameraID, uint32_t frameNumber) const
{
    const IRender* const pRender = GetOwner()->GetIRenderPtr();
    if (pRender == nullptr || pRender->GetCameraRecord(cameraID).distanceFrame != frameNumber)
    {
        return 0.0f;
    }
    const MainViewOverlaySystemDef& overlays = MainViewOverlaySystemDef::Get();
    return GetFarIconAlpha(pRender->GetCameraRecord(cameraID).distanceToCamera, GetFarRadius(),
                           overlays.farStarCloudFadeInBeginPerc, overlays.farStarCloudFadeInEndPerc);
}

float IStar::GetIconDepth(const MainViewIconCamera& camera) const
{
    const IRender* const pRender = GetOwner()->GetIRenderPtr();
    if (pRender == nullptr)
    {
        return 0.0f;
    }
    const RenderCameraRecord& record = pRender->GetCameraRecord(camera.cameraID);
    return record.distanceFrame == camera.frame ? record.distanceToCamera : 0.0f;
}

float IStar::GetFarIconAlpha(float distance, float farRadius, float fadeBegin, float fadeEnd)
{
    // A ratio of 1 is ten extents. At a distance of 1.8e7 and a radius of 1.5e6 it is 1.2, and a
    // fade from 1.0 to 1.4 then gives an alpha of 0.5.
    const float ratio = distance / (FAR_DISTANCE_EXTENTS * farRadius);
    if (fadeEnd <= fadeBegin)
    {
        // No fade: the icons show at once from the end ratio.
        return ratio >= fadeEnd ? 1.0f : 0.0f;
    }
    return Math::InterpolateLinearClamped(0.0f, fadeBegin, 1.0f, fadeEnd, ratio);
}

Vector3 IStar::GetPseudoCameraSpacePosition(const Vector3& starFromCamera, const Vector3& starOffset,
                                            float multiplier) const
{
    // The pseudo camera stands multiplier x extent from the star on the line to the real camera.
    const float length = starFromCamera.GetLength();
    // A camera exactly at the star has no direction to keep, so the z axis is used instead of
    // dividing by zero.
    const Vector3 towardStar = length > 0.0f ? starFromCamera * (1.0f / length) : Vector3(0.0f, 0.0f, 1.0f);
    // The distance to the star is replaced but the offset keeps its true size. With multiplier 2
    // and radius 1.5e6 the star lies 3.0e6 away, and a planet 1.5e6 to its side appears at half
    // that depth sideways, wherever the real camera is.
    return starOffset + towardStar * (multiplier * GetFarRadius());
}

bool IStar::ProjectFarOffset(const GalaxyCamera& camera, const Vector3& starOffset, float multiplier, int& x, int& y,
                             float& depth) const
{
    const Vector3 starFromCamera =
        GalaxyPosition::DifferenceBySector(camera.GetPosition(), ISpatial::GetEntityPosition(GetOwner()));
    return camera.ProjectToScreen(GetPseudoCameraSpacePosition(starFromCamera, starOffset, multiplier), x, y, &depth);
}

bool IStar::UpdateFarIcon(MainViewIconSystem& icons, const MainViewIconCamera& camera, const GalaxyCamera& galaxyCamera,
                          int size)
{
    Entity* const pOwner = GetOwner();
    IMainViewIcon* const pIcon = pOwner->GetIMainViewIconPtr();
    int x = 0;
    int y = 0;
    float depth = 0.0f;
    // The direction alone places the star: any multiplier gives its screen point.
    if (pIcon == nullptr || size <= 0 || !ProjectFarOffset(galaxyCamera, Vector3(0.0f, 0.0f, 0.0f), 1.0f, x, y, depth))
    {
        return false;
    }
    pIcon->UpdateIcon(camera, x, y, size, false, 0);
    // The depth from the projection belongs to the pseudo camera, so the icon is listed at the
    // real distance instead. A refusal by the icon system is passed on as false.
    return icons.AddIcon(0, pOwner, static_cast<float>(x), static_cast<float>(y), static_cast<float>(size),
                         pIcon->IsDrawnLate(), GetFarIconAlpha(camera.cameraID, camera.frame), GetIconDepth(camera));
}

bool IStar::PlacePlanetIcon(MainViewIconSystem& icons, const MainViewIconCamera& camera,
                            const GalaxyCamera& galaxyCamera, Entity& planet, float multiplier, int size)
{
    ASSERT_TEXT(planet.GetIPlanetPtr() != nullptr, L"planet->GetIPlanetPtr() != NULL");
    IMainViewIcon* const pIcon = planet.GetIMainViewIconPtr();
    if (pIcon == nullptr || planet.GetIPlanetPtr() == nullptr || size <= 0 || multiplier <= 0.0f)
    {
        return false;
    }
    ASSERT_TEXT(!pIcon->GetVisibility(camera.cameraID).IsCacheValid(camera.frame),
                L"!planet->GetIMainViewIconPtr()->GetVisibility(cameraID).IsCacheValid()");
    // An icon whose visibility was already worked out for this camera and frame is refused, which
    // keeps the planet from being placed twice in one frame.
    if (pIcon->GetVisibility(camera.cameraID).IsCacheValid(camera.frame))
    {
        return false;
    }
    // From the star to the planet, in the same order of arguments as from the camera to the star
    // in ProjectFarOffset. Swapping them would mirror the planets about the star.
    const Vector3 offset = GalaxyPosition::DifferenceBySector(ISpatial::GetEntityPosition(GetOwner()),
                                                              ISpatial::GetEntityPosition(&planet));
    int x = 0;
    int y = 0;
    float depth = 0.0f;
    if (!ProjectFarOffset(galaxyCamera, offset, multiplier, x, y, depth))
    {
        return false;
    }
    pIcon->UpdateIcon(camera, x, y, size, false, 0);
    // At the star's depth: the system's icons stand together where the star is.
    return icons.AddIcon(0, &planet, static_cast<float>(x), static_cast<float>(y), static_cast<float>(size),
                         pIcon->IsDrawnLate(), GetFarIconAlpha(camera.cameraID, camera.frame), GetIconDepth(camera));
}

// Null counts as no star.
bool IStar::IsStar(const Entity* pEntity)
{
    return pEntity != nullptr && pEntity->GetIStarPtr() != nullptr;
}

} // namespace Yarv
