#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Render/Color.h"
#include "Engine/String/FixedString.h"
#include "Kt/Galaxy/GalaxyPosition.h"

#include <memory>
#include <vector>

namespace Yarv
{

class Entity;
class FileCubeTexture;
class FileTexture;
class Galaxy;
class Mesh;

// The light under one skybox mesh: what the entity meshes, the dust and the far stars take while
// the camera is under that sky.
class SkyboxProperties : public Archivable
{
public:
    static constexpr int FAR_STAR_ICON_CLOUD_TEXTURE_COUNT = 3;

    SkyboxProperties() = default;
    virtual ~SkyboxProperties();
    SkyboxProperties(const SkyboxProperties&) = delete;
    SkyboxProperties& operator=(const SkyboxProperties&) = delete;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // Takes and gives back the textures the names call for.
    void LoadTextures();
    void ReleaseTextures();

    int index = -1;
    FixedString<256> meshName;
    Color diffuseLiteColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    Color diffuseDarkColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    Color ambientLiteColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    Color ambientDarkColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    Color specularColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    Color dustCloudColor = Color(1.0f, 1.0f, 1.0f, 1.0f);
    FixedString<256> farStarIconCloudTextureNames[FAR_STAR_ICON_CLOUD_TEXTURE_COUNT];
    FileTexture* m_farStarIconCloudTextures[FAR_STAR_ICON_CLOUD_TEXTURE_COUNT] = {};
    FixedString<256> environmentMapName;
    FileCubeTexture* m_pEnvironmentMap = nullptr;
};

// The sphere of distant space drawn first in each scene: the stars mesh always, and on it either
// the galaxy's backdrop (kept in saves) or, without one, the coloured sky of the star whose system
// the camera is in. It also answers which light applies to the camera at the moment.
class SkyboxRenderer : public Archivable
{
public:
    static constexpr const wchar_t* MANIFEST_NAME = L"skybox.manifest";
    static constexpr const wchar_t* STARS_FILE_NAME = L"SkyBoxProperties.skyboxstarsdata";
    static constexpr const wchar_t* PROPERTIES_FILE_NAME = L"SkyBoxProperties.skyboxbackdropdata";

    SkyboxRenderer() = default;
    virtual ~SkyboxRenderer();
    SkyboxRenderer(const SkyboxRenderer&) = delete;
    SkyboxRenderer& operator=(const SkyboxRenderer&) = delete;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    void StartUp();
    void Shutdown();
    bool IsStartedUp() const { return m_IsStartedUp; }

    void SetBackdrop(const wchar_t* meshName);
    void ReleaseBackdrop();
    const FixedString<256>& GetBackdropName() const { return m_BackdropName; }
    // Steps to the next backdrop the manifest lists, wrapping after the last; false when it lists none.
    bool SelectNextBackdrop();
    void ReloadProperties();

    SkyboxProperties* FindProperties(const wchar_t* meshName);
    int GetPropertiesCount() const { return static_cast<int>(m_PropertiesVector.size()); }
    int GetCachedBackdropMeshNameCount() const { return static_cast<int>(m_CachedBackdropMeshNames.size()); }
    const wchar_t* GetCachedBackdropMeshName(int index) const;

    // Draws the main view's sky; with isBloomSource the bloom variant and the glow's multiplier.
    void Render(bool isBloomSource);

    // The light of the camera's sky; white (and index -1, no cube) when that sky has no properties.
    Color GetDiffuseLiteColor(int cameraID);
    Color GetDiffuseDarkColor(int cameraID);
    Color GetAmbientLiteColor(int cameraID);
    Color GetAmbientDarkColor(int cameraID);
    Color GetSpecularColor(int cameraID);
    Color GetDustCloudColor();
    int GetPropertiesIndex(int cameraID);
    FileCubeTexture* GetReflectionCubeMap(int cameraID);

    // The star whose sky the camera is under: the system of the followed entity while the eye is
    // within that star's planet extents, else the star nearest the point looked at (the first in
    // list order on a tie); null without stars.
    static Entity* FindSkyboxStar(const Galaxy* pGalaxy, const Entity* pFollowed, const GalaxyPosition& eye,
                                  const GalaxyPosition& target);
    // The star's coloured sky fades from full within 0.9 of its planet extents to nothing at twice
    // them, and is gone while the star is out of this frame.
    static float GetColoredSkyboxIntensity(float planetExtentsRadius, float eyeDistance, bool isSeenThisFrame);

    // The properties a star's own sky names (its far-star clouds come from them); null without.
    const SkyboxProperties* GetStarProperties(const Entity* pStar);
    // The active properties for the camera (the backdrop's, else the skybox star's own, else null).
    const SkyboxProperties* GetActiveProperties(int cameraID);

private:
    struct StarSkybox
    {
        FixedString<256> meshName;
        Mesh* pMesh = nullptr;
        bool isPropertiesLooked = false;
        SkyboxProperties* pProperties = nullptr;
    };

    Entity* GetSkyboxStar(int cameraID) const;
    Color GetActiveColor(int cameraID, Color SkyboxProperties::*pColor);
    StarSkybox* GetStarSkybox(const Entity* pStar, bool isMeshWanted);
    // The star's coloured sky and its intensity as the main camera sees it (null and 0 for none).
    void FindStarSky(Entity* pStar, const Mesh*& pSkyMesh, float& skyScale);
    void ReadProperties();
    void ReleaseProperties();
    void ReleaseStarSkyboxes();
    // Draws the mesh's texture scaled by scale, with the second mesh's texture (laid on the same
    // sphere) added over it scaled by skyScale, in one pass of the scene (never for the bloom source).
    void RenderMesh(const Mesh* pMesh, bool isBloomSource, float scale, const Mesh* pSkyMesh = nullptr,
                    float skyScale = 0.0f) const;

    bool m_IsStartedUp = false;
    std::vector<FixedString<256>> m_CachedBackdropMeshNames;
    FixedString<256> m_BackdropName;
    FixedString<256> m_StarsMeshName;
    Mesh* m_pStarsMesh = nullptr;
    Mesh* m_pBackdropMesh = nullptr;
    std::vector<std::unique_ptr<SkyboxProperties>> m_PropertiesVector;
    Matrix33 m_Orientation;
    SkyboxProperties* m_pBackdropProperties = nullptr;
    // The coloured skies of the galaxy's stars, loaded when first drawn, one per mesh name.
    std::vector<StarSkybox> m_StarSkyboxes;
};

extern SkyboxRenderer g_SkyboxRenderer;

} // namespace Yarv
