#pragma once

#include "Engine/Archive/ArchiveFields.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Math/Vector3.h"
#include "Engine/Render/Color.h"
#include "Engine/String/FixedString.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Render/MeshVisibilityHelper.h"

#include <cstdint>

namespace Yarv
{

class Archive;
class Entity;
class GalaxyCamera;
class MainViewIconSystem;
class RandomStream;
struct MainViewIconCamera;

// The look of a star and of the skybox around its system, read from its definition file.
class IStarDefinition : public FieldsArchivable<IStarDefinition>
{
public:
    static constexpr int MAX_SKYBOX_MESH_NAMES = 10;
    using MeshName = FixedString<256>;

    void Fields(ArchiveFields& fields);

    Color coronaStartColor = Color(0.0f, 0.0f, 0.0f, 0.0f);
    Color coronaEndColor = Color(0.0f, 0.0f, 0.0f, 0.0f);
    float coronaStartColorDistance = 0.0f;
    float coronaEndColorDistance = 0.0f;
    FixedString<256> farIcon;
    FixedVector<MeshName, MAX_SKYBOX_MESH_NAMES> coloredSkyboxMeshNames;
    FixedVector<MeshName, MAX_SKYBOX_MESH_NAMES> deepSpaceSkyboxMeshNames;
    FixedString<256> iconTextureName;
};

// What makes a gravity well a star: the skybox around its system and the extent of its planets.
class IStar : public EntityInterface
{
public:
    IStar(Entity* pOwner, const IStarDefinition& def) : EntityInterface(pOwner), m_pDef(&def) {}

    const IStarDefinition& GetStarDef() const { return *m_pDef; }

    // Picks the skybox among the kinds the settings allow. With the simulation flag the pick comes
    // from the simulation stream, which then takes exactly one draw whatever the settings leave, so
    // machines with different settings stay in step; without it from the given local stream.
    void ChooseSkybox(bool isSimulationRandom, RandomStream& localStream);

    const FixedString<256>& GetSkyboxMeshName() const { return m_SkyboxMeshName; }
    const FixedString<256>& GetSkyboxMeshNameForProperties() const { return m_SkyboxMeshNameForProperties; }
    float GetPlanetExtentsRadius() const { return m_PlanetExtentsRadius; }
    void SetPlanetExtentsRadius(float radius) { m_PlanetExtentsRadius = radius; }

    void Read(Archive& archive);
    void Write(Archive& archive) const;

    static bool IsStar(const Entity* pEntity);

    // Seen from afar, a system is drawn as an icon with its spiral of far-star points. Its extent
    // for that is its planets' radius, but never less than this.
    static constexpr float MIN_FAR_RADIUS = 1.5e6f;
    // Past ten extents the system is seen from afar.
    static constexpr float FAR_DISTANCE_EXTENTS = 10.0f;
    float GetFarRadius() const;
    // Whether the camera sees the system from afar in this frame (the star's distance to it being
    // of this frame), deciding within the helper's margin either side of ten extents.
    // Asking updates the drawing state below: never saved nor summed.
    bool IsVisibleToCamera(int cameraID, uint32_t frameNumber) const;
    // The far icons fade in between two ratios of the camera's distance to ten extents (the main
    // view overlays' "farStarCloudFadeInBeginPerc" and "farStarCloudFadeInEndPerc"); 0 while the
    // distance is not of this frame.
    float GetFarIconAlpha(int cameraID, uint32_t frameNumber) const;
    static float GetFarIconAlpha(float distance, float farRadius, float fadeBegin, float fadeEnd);
    // How deep the star lies for the camera (its distance, as the icon list sorts by), which its
    // far icons and its planets' are drawn at; 0 while the distance is not of this frame.
    float GetIconDepth(const MainViewIconCamera& camera) const;
    // Far drawing places the system as if seen from multiplier x its extent away, in its true
    // direction: what lies at starOffset from the star is drawn at the returned vector from the
    // camera. starFromCamera is the star's position relative to the camera.
    Vector3 GetPseudoCameraSpacePosition(const Vector3& starFromCamera, const Vector3& starOffset,
                                         float multiplier) const;

    // Where on screen what lies at starOffset from the star is drawn from the pseudo camera of that
    // multiplier; false when it falls off the view. Projected with the real camera's orientation.
    bool ProjectFarOffset(const GalaxyCamera& camera, const Vector3& starOffset, float multiplier, int& x, int& y,
                          float& depth) const;
    // While the system is seen from afar: the star's own icon of the size at its screen point, handed
    // to the icon system with the far icons' fade. False when the star is off the view.
    bool UpdateFarIcon(MainViewIconSystem& icons, const MainViewIconCamera& camera, const GalaxyCamera& galaxyCamera,
                       int size);
    // One planet of the system seen from afar, about the star's icon: its offset from the star is
    // seen from the pseudo camera of the multiplier, so the planets keep their arrangement at one
    // apparent size however far the camera is. False when it falls off the view.
    bool PlacePlanetIcon(MainViewIconSystem& icons, const MainViewIconCamera& camera, const GalaxyCamera& galaxyCamera,
                         Entity& planet, float multiplier, int size);

protected:
    virtual ~IStar() = default;

private:
    const IStarDefinition* m_pDef;
    FixedString<256> m_SkyboxMeshName;
    FixedString<256> m_SkyboxMeshNameForProperties;
    float m_PlanetExtentsRadius = -1.0f;
    // Drawing state, never saved nor summed: asking updates it.
    mutable MeshVisibilityHelper m_FarVisibility;
};

} // namespace Yarv
