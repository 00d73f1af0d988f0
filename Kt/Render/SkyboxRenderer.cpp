/*
 * Draws the distant sky around the main camera and answers which light colours and reflection cube
 * belong to the sky a camera is under. StartUp reads three data files: the stars mesh name, the
 * backdrop manifest and the property records. Render and the light getters then choose between the
 * galaxy's backdrop and the sky of the star picked by FindSkyboxStar. Star skies are cached by
 * mesh name and filled on demand. The cache and the backdrop hold raw pointers into the property
 * records, so releasing the records must also clear those pointers. Shutdown gives back the meshes
 * and textures before the destructors check for them.
 */
#include "Kt/Render/SkyboxRenderer.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/Render/Mesh/MeshSystem.h"
#include "Engine/Render/PipelineEffect/PipelineEffect.h"
#include "Engine/Render/PipelineEffect/PipelineEffectSystem.h"
#include "Engine/Render/Texture/Texture.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/IStar.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Render/CameraSystem.h"
#include "Kt/Render/EntityMeshRenderer.h"
#include "Kt/Render/PostProcess.h"

namespace Yarv
{

SkyboxRenderer g_SkyboxRenderer;

namespace
{

// The stars mesh's file: one key.
class SkyboxStarsFile : public Archivable
{
public:
    // Holds a reference, so Load writes straight into the caller's string, which must outlive this
    // object.
    explicit SkyboxStarsFile(FixedString<256>& name) : m_Name(name) {}
    void Load(Archive& archive) override { archive.ReadString(L"starsMesh", m_Name.GetText(), 256); }
    void Save(Archive& archive) const override { archive.WriteString(L"starsMesh", m_Name.GetText(), 256); }

private:
    FixedString<256>& m_Name;
};

// The list of backdrop meshes: a count, then one name per entry. Load appends to the caller's
// vector without clearing it, so the caller passes an empty one.
class SkyboxManifestFile : public Archivable
{
public:
    explicit SkyboxManifestFile(std::vector<FixedString<256>>& names) : m_Names(names) {}
    void Load(Archive& archive) override
    {
        const int count = ArchiveArray::ReadCount(archive, L"meshFileCount");
        // A failed read ends the loop, so a damaged count can't keep it adding names.
        for (int i = 0; i < count && !archive.HasFailed(); ++i)
        {
            FixedString<256> name;
            archive.ReadString(L"meshFileName", name.GetText(), 256);
            m_Names.push_back(name);
        }
    }
    void Save(Archive& archive) const override
    {
        archive.WriteInt(L"meshFileCount", static_cast<int>(m_Names.size()));
        for (const FixedString<256>& name : m_Names)
        {
            archive.WriteString(L"meshFileName", name.GetText(), 256);
        }
    }

private:
    std::vector<FixedString<256>>& m_Names;
};

// The properties file: a count, then that many records read in place.
class SkyboxPropertiesFile : public Archivable
{
public:
    explicit SkyboxPropertiesFile(std::vector<std::unique_ptr<SkyboxProperties>>& records) : m_Records(records) {}
    void Load(Archive& archive) override
    {
        const int count = ArchiveArray::ReadCount(archive, L"numProperties");
        // A negative count cast to size_t would become a huge reservation, so it is taken as 0
        // here, and the loop below then runs no times.
        m_Records.reserve(static_cast<size_t>(count > 0 ? count : 0));
        for (int i = 0; i < count && !archive.HasFailed(); ++i)
        {
            // Each record has its own allocation, so its address stays the same when the vector
            // moves its elements. The backdrop and the star skies keep raw pointers to these
            // records.
            m_Records.push_back(std::make_unique<SkyboxProperties>());
            SkyboxProperties& record = *m_Records.back();
            // The index isn't stored in the file. It is the record's position there, and
            // GetPropertiesIndex hands it out.
            record.index = i;
            archive.ReadBlock(L"properties", record);
            // Must follow ReadBlock, since the textures are looked up by the names it has just
            // read.
            record.LoadTextures();
        }
    }
    void Save(Archive& archive) const override
    {
        archive.WriteInt(L"numProperties", static_cast<int>(m_Records.size()));
        for (const std::unique_ptr<SkyboxProperties>& pRecord : m_Records)
        {
            archive.WriteBlock(L"properties", *pRecord);
        }
    }

private:
    std::vector<std::unique_ptr<SkyboxProperties>>& m_Records;
};

constexpr const wchar_t* SKYBOX_DATA_FOLDER = L"GameInfo";

// Returns false when the file isn't found, with the contents left as they were. The callers here
// ignore the result and carry on with whatever was read.
bool ReadSkyboxFile(const wchar_t* folder, const wchar_t* name, Archivable& contents)
{
    FilePath path;
    if (!g_Core.GetDataFileSystem().FindFile(path, folder, name, true))
    {
        return false;
    }
    return g_Core.GetFileArchiveSystem().ReadArchivable(path.GetText(), contents);
}

// Entry i names the colour at entry i of the arrays in SkyboxProperties::Load and Save. A new
// colour needs a key here, a pointer at the same place in both arrays and a higher bound in both
// loops.
const wchar_t* const SKYBOX_COLOR_KEYS[] = {L"diffuseLiteColor", L"diffuseDarkColor", L"ambientLiteColor",
                                            L"ambientDarkColor", L"specularColor",    L"dustCloudColor"};

} // namespace

// Releases nothing itself: the owner has to call ReleaseTextures first, as
// SkyboxRenderer::ReleaseProperties does, or these checks fire.
SkyboxProperties::~SkyboxProperties()
{
    for (const FileTexture* pTexture : m_farStarIconCloudTextures)
    {
        ASSERT_TEXT(pTexture == NULL, L"m_farStarIconCloudTextures.At(i) == NULL");
    }
    ASSERT(m_pEnvironmentMap == NULL);
}

// Reads the keys in the order Save writes them; the two must be changed together. It fills in
// names and colours only, and the textures wait for LoadTextures.
void SkyboxProperties::Load(Archive& archive)
{
    Color* const colors[] = {&diffuseLiteColor, &diffuseDarkColor, &ambientLiteColor,
                             &ambientDarkColor, &specularColor,    &dustCloudColor};
    archive.ReadString(L"meshName", meshName.GetText(), 256);
    for (int i = 0; i < 6; ++i)
    {
        archive.ReadColor(SKYBOX_COLOR_KEYS[i], *colors[i]);
    }
    const int elementCount = ArchiveArray::ReadCount(archive, L"numFarStarIconCloudTextureNames");
    ASSERT_TEXT(elementCount == FAR_STAR_ICON_CLOUD_TEXTURE_COUNT, L"elementCount == data->Size()");
    // Runs to the file's count, not the array's size. With a count of 2, slots 0 and 1 are filled
    // and slot 2 keeps the name it had; with 5, names 3 and 4 are read and dropped.
    for (int i = 0; i < elementCount && !archive.HasFailed(); ++i)
    {
        FixedString<256> name;
        archive.ReadString(L"textureName", name.GetText(), 256);
        // More names than slots are read past, so that the keys after them stay in step.
        if (i < FAR_STAR_ICON_CLOUD_TEXTURE_COUNT)
        {
            farStarIconCloudTextureNames[i] = name;
        }
    }
    archive.ReadString(L"environmentMapName", environmentMapName.GetText(), 256);
}

// Writes the full number of texture names even when some are empty, so a file saved here meets the
// count check in Load.
void SkyboxProperties::Save(Archive& archive) const
{
    const Color* const colors[] = {&diffuseLiteColor, &diffuseDarkColor, &ambientLiteColor,
                                   &ambientDarkColor, &specularColor,    &dustCloudColor};
    archive.WriteString(L"meshName", meshName.GetText(), 256);
    for (int i = 0; i < 6; ++i)
    {
        archive.WriteColor(SKYBOX_COLOR_KEYS[i], *colors[i]);
    }
    archive.WriteInt(L"numFarStarIconCloudTextureNames", FAR_STAR_ICON_CLOUD_TEXTURE_COUNT);
    for (const FixedString<256>& name : farStarIconCloudTextureNames)
    {
        archive.WriteString(L"textureName", name.GetText(), 256);
    }
    archive.WriteString(L"environmentMapName", environmentMapName.GetText(), 256);
}

// Expects every slot to be null. Loading twice without ReleaseTextures between would overwrite
// pointers that still have to be given back.
void SkyboxProperties::LoadTextures()
{
    for (int i = 0; i < FAR_STAR_ICON_CLOUD_TEXTURE_COUNT; ++i)
    {
        ASSERT(m_farStarIconCloudTextures[i] == NULL);
        m_farStarIconCloudTextures[i] = g_TextureSystem.GetFileTexture(farStarIconCloudTextureNames[i].GetText(), true);
    }
    ASSERT(m_pEnvironmentMap == NULL);
    m_pEnvironmentMap = g_TextureSystem.GetFileCubeTexture(environmentMapName.GetText());
}

// Sets each pointer to null once it is given back, which both LoadTextures and the destructor
// check for. Slots that hold nothing are skipped, so it can follow a partial load or an earlier
// release.
void SkyboxProperties::ReleaseTextures()
{
    for (FileTexture*& pTexture : m_farStarIconCloudTextures)
    {
        if (pTexture != nullptr)
        {
            g_TextureSystem.ReleaseFileTexture(pTexture);
            pTexture = nullptr;
        }
    }
    if (m_pEnvironmentMap != nullptr)
    {
        g_TextureSystem.ReleaseFileCubeTexture(m_pEnvironmentMap);
        m_pEnvironmentMap = nullptr;
    }
}

// Checks that Shutdown came first. The global renderer is destroyed at program exit, so Shutdown
// has to be called before then.
SkyboxRenderer::~SkyboxRenderer()
{
    ASSERT(m_pBackdropMesh == NULL);
    ASSERT_TEXT(m_PropertiesVector.empty(), L"m_propertiesVector.Size() == 0");
    ASSERT(m_pBackdropProperties == NULL);
}

// Goes through SetBackdrop so that the mesh and the properties change along with the saved name.
// An empty name leaves the galaxy without a backdrop mesh, and the star skies show instead.
void SkyboxRenderer::Load(Archive& archive)
{
    FixedString<256> name;
    archive.ReadString(L"meshName", name.GetText(), 256);
    SetBackdrop(name.GetText());
}

void SkyboxRenderer::Save(Archive& archive) const
{
    archive.WriteString(L"meshName", m_BackdropName.GetText(), 256);
}

// Expects a fresh or shut down renderer, as the checks on the mesh, the manifest names and the
// records show. A file that isn't found doesn't stop it.
void SkyboxRenderer::StartUp()
{
    SkyboxStarsFile starsFile(m_StarsMeshName);
    ReadSkyboxFile(SKYBOX_DATA_FOLDER, STARS_FILE_NAME, starsFile);
    ASSERT(m_pStarsMesh == NULL);
    m_pStarsMesh = EntityMeshRenderer::GetPlainMesh(m_StarsMeshName.GetText());
    ASSERT(m_CachedBackdropMeshNames.empty());
    m_CachedBackdropMeshNames.clear();
    SkyboxManifestFile manifest(m_CachedBackdropMeshNames);
    ReadSkyboxFile(L"", MANIFEST_NAME, manifest);
    ReadProperties();
    // Set last, once the data is in place. SetBackdrop, GetStarSkybox and Render test it before
    // they load or draw a mesh, so a backdrop set earlier than this has its name stored but no
    // mesh.
    m_IsStartedUp = true;
}

void SkyboxRenderer::Shutdown()
{
    ReleaseBackdrop();
    // ReleaseBackdrop drops the mesh and the record but keeps the name, so the name is cleared
    // separately.
    m_BackdropName.Clear();
    m_CachedBackdropMeshNames.clear();
    ReleaseStarSkyboxes();
    ReleaseProperties();
    if (m_pStarsMesh != nullptr)
    {
        g_MeshSystem.ReleaseMesh(m_pStarsMesh);
        m_pStarsMesh = nullptr;
    }
    m_IsStartedUp = false;
}

void SkyboxRenderer::ReadProperties()
{
    ASSERT_TEXT(m_PropertiesVector.empty(), L"m_propertiesVector.Size() == 0");
    SkyboxPropertiesFile file(m_PropertiesVector);
    ReadSkyboxFile(SKYBOX_DATA_FOLDER, PROPERTIES_FILE_NAME, file);
}

// Textures go back first, because clearing the vector destroys the records and their destructor
// expects empty slots. Every raw pointer to a record is then cleared, and resetting
// isPropertiesLooked makes each star sky search the new records at its next use.
void SkyboxRenderer::ReleaseProperties()
{
    for (std::unique_ptr<SkyboxProperties>& pRecord : m_PropertiesVector)
    {
        pRecord->ReleaseTextures();
    }
    m_PropertiesVector.clear();
    m_pBackdropProperties = nullptr;
    for (StarSkybox& skybox : m_StarSkyboxes)
    {
        skybox.isPropertiesLooked = false;
        skybox.pProperties = nullptr;
    }
}

// Gives back the meshes and drops the cache entries. Pointers returned by GetStarSkybox are
// invalid afterwards.
void SkyboxRenderer::ReleaseStarSkyboxes()
{
    for (StarSkybox& skybox : m_StarSkyboxes)
    {
        if (skybox.pMesh != nullptr)
        {
            g_MeshSystem.ReleaseMesh(skybox.pMesh);
        }
    }
    m_StarSkyboxes.clear();
}

// Replaces the backdrop. A null name counts as an empty one. The name is stored even when no mesh
// can be loaded, because Save writes the name alone.
void SkyboxRenderer::SetBackdrop(const wchar_t* meshName)
{
    m_BackdropName = meshName != nullptr ? meshName : L"";
    ReleaseBackdrop();
    // A game whose frames reach no screen keeps the name for its saves and loads no mesh.
    if (!m_BackdropName.IsEmpty() && m_IsStartedUp)
    {
        LOG(L"Skybox mesh created: %s\n", m_BackdropName.GetText());
        m_pBackdropMesh = EntityMeshRenderer::GetPlainMesh(m_BackdropName.GetText());
    }
    // Has to come after ReleaseBackdrop, which clears this pointer.
    m_pBackdropProperties = FindProperties(m_BackdropName.GetText());
}

void SkyboxRenderer::ReleaseBackdrop()
{
    if (m_pBackdropMesh != nullptr)
    {
        g_MeshSystem.ReleaseMesh(m_pBackdropMesh);
        m_pBackdropMesh = nullptr;
    }
    m_pBackdropProperties = nullptr;
}

// Returns the first record in file order whose mesh name matches, so a later duplicate is never
// reached. The record stays owned by the renderer, and the pointer is valid until
// ReleaseProperties runs.
SkyboxProperties* SkyboxRenderer::FindProperties(const wchar_t* meshName)
{
    for (std::unique_ptr<SkyboxProperties>& pRecord : m_PropertiesVector)
    {
        if (pRecord->meshName == meshName)
        {
            return pRecord.get();
        }
    }
    LOG(L"Warning: No skybox properties found for %s.\n", meshName);
    return nullptr;
}

// An index out of range yields an empty string after the checks. Otherwise the text belongs to the
// manifest list, which Shutdown clears.
const wchar_t* SkyboxRenderer::GetCachedBackdropMeshName(int index) const
{
    ASSERT(index >= 0);
    ASSERT_TEXT(index < GetCachedBackdropMeshNameCount(), L"i < m_CurrentSize");
    return index >= 0 && index < GetCachedBackdropMeshNameCount() ? m_CachedBackdropMeshNames[index].GetText() : L"";
}

bool SkyboxRenderer::SelectNextBackdrop()
{
    const int count = GetCachedBackdropMeshNameCount();
    if (count == 0)
    {
        return false;
    }
    FixedString<256> current = m_BackdropName;
    // Without a backdrop the step starts from the sky now on show, the main view star's. Its name
    // goes through GetFileTitle before it is compared with the manifest's names.
    if (current.IsEmpty())
    {
        const Entity* const pStar = GetSkyboxStar(static_cast<int>(CameraID::MainView));
        if (pStar != nullptr && !pStar->GetIStarPtr()->GetSkyboxMeshName().IsEmpty())
        {
            FileSystem::GetFileTitle(current.GetStringBuffer(), pStar->GetIStarPtr()->GetSkyboxMeshName().GetText());
        }
    }
    int index = 0;
    for (int i = 0; i < count; ++i)
    {
        if (m_CachedBackdropMeshNames[i] == current.GetText())
        {
            index = i;
            break;
        }
    }
    // The remainder wraps the step: with 3 names and the current one at index 2, (2 + 1) % 3 gives
    // 0. A name not in the list counts as index 0, so the step goes to index 1, or back to 0 when
    // there is one name.
    SetBackdrop(m_CachedBackdropMeshNames[(index + 1) % count].GetText());
    return true;
}

// Releases the old records first, since ReadProperties expects an empty list. The backdrop's
// record is then found again by name, as the old pointer went with the old records.
void SkyboxRenderer::ReloadProperties()
{
    ReleaseProperties();
    SkyboxStarsFile starsFile(m_StarsMeshName);
    ReadSkyboxFile(SKYBOX_DATA_FOLDER, STARS_FILE_NAME, starsFile);
    ReadProperties();
    m_pBackdropProperties = m_BackdropName.IsEmpty() ? nullptr : FindProperties(m_BackdropName.GetText());
    // The stars' own records are looked up again when next asked for.
}

Entity* SkyboxRenderer::FindSkyboxStar(const Galaxy* pGalaxy, const Entity* pFollowed, const GalaxyPosition& eye,
                                       const GalaxyPosition& target)
{
    // A followed entity without a child interface, or whose star lacks a star or spatial
    // interface, falls through to the nearest star. The distance limit is inclusive: with extents
    // of 1000, an eye at exactly 1000 still counts as inside.
    if (pFollowed != nullptr && pFollowed->GetIChildPtr() != nullptr)
    {
        Entity* const pStar = pFollowed->GetIChildPtr()->GetStar();
        if (pStar != nullptr && pStar->GetIStarPtr() != nullptr && pStar->GetISpatialPtr() != nullptr &&
            GalaxyPosition::DifferenceBySector(eye, pStar->GetISpatialPtr()->GetSpatialPosition()).GetLength() <=
                pStar->GetIStarPtr()->GetPlanetExtentsRadius())
        {
            return pStar;
        }
    }
    return pGalaxy != nullptr ? pGalaxy->FindNearestStar(target) : nullptr;
}

// Linear fade between the two distances. With extents of 1000 the sky is full up to 900 and gone
// from 2000; at 1450 it is (2000 - 1450) / (2000 - 900) = 0.5. Extents of 0 make both limits 0,
// and one of the two early returns then catches any distance from 0 up, so the division by zero
// isn't reached.
float SkyboxRenderer::GetColoredSkyboxIntensity(float planetExtentsRadius, float eyeDistance, bool isSeenThisFrame)
{
    if (!isSeenThisFrame)
    {
        return 0.0f;
    }
    const float fullDistance = 0.9f * planetExtentsRadius;
    const float noneDistance = 2.0f * planetExtentsRadius;
    if (eyeDistance <= fullDistance)
    {
        return 1.0f;
    }
    if (eyeDistance >= noneDistance)
    {
        return 0.0f;
    }
    return (noneDistance - eyeDistance) / (noneDistance - fullDistance);
}

// Only the eye position depends on cameraID. The galaxy, the followed entity and the point looked
// at come from the main camera controller for every camera.
Entity* SkyboxRenderer::GetSkyboxStar(int cameraID) const
{
    CameraSystem& cameras = g_CameraSystem;
    const CameraID id = static_cast<CameraID>(cameraID);
    const CameraController& controller = cameras.GetMainCameraController();
    return FindSkyboxStar(controller.GetGalaxy(), controller.GetZoomTarget(), cameras.GetGalaxyCamera(id).GetPosition(),
                          controller.GetTargetBasis().position);
}

// Finds or creates the cache entry for the star's mesh name. The result points into
// m_StarSkyboxes, and a later call may add an entry and move the others, so use it before calling
// again.
SkyboxRenderer::StarSkybox* SkyboxRenderer::GetStarSkybox(const Entity* pStar, bool isMeshWanted)
{
    const IStar* const pIStar = pStar != nullptr ? pStar->GetIStarPtr() : nullptr;
    // A game whose frames reach no screen reads no sky: its stars' skies stay unloaded.
    if (pIStar == nullptr || !m_IsStartedUp)
    {
        return nullptr;
    }
    // The record follows the name the star chose for its properties, the mesh the one it draws.
    const FixedString<256>& meshName = pIStar->GetSkyboxMeshName();
    const FixedString<256>& propertiesName = pIStar->GetSkyboxMeshNameForProperties();
    StarSkybox* pFound = nullptr;
    for (StarSkybox& skybox : m_StarSkyboxes)
    {
        if (skybox.meshName == meshName.GetText())
        {
            pFound = &skybox;
            break;
        }
    }
    if (pFound == nullptr)
    {
        m_StarSkyboxes.push_back(StarSkybox());
        pFound = &m_StarSkyboxes.back();
        pFound->meshName = meshName;
    }
    // The mesh is loaded only for drawing. An entry made earlier by a light query has no mesh yet
    // and gets it here.
    if (isMeshWanted && pFound->pMesh == nullptr && !meshName.IsEmpty())
    {
        pFound->pMesh = EntityMeshRenderer::GetPlainMesh(meshName.GetText());
    }
    // The flag tells "searched and found nothing" from "not searched yet". Without it a star with
    // no matching record would search the list and log the warning again on every query.
    if (!pFound->isPropertiesLooked)
    {
        pFound->isPropertiesLooked = true;
        pFound->pProperties = propertiesName.IsEmpty() ? nullptr : FindProperties(propertiesName.GetText());
    }
    return pFound;
}

// Passes false for the mesh, so asking for a star's light doesn't load its sky mesh.
const SkyboxProperties* SkyboxRenderer::GetStarProperties(const Entity* pStar)
{
    const StarSkybox* const pSkybox = GetStarSkybox(pStar, false);
    return pSkybox != nullptr ? pSkybox->pProperties : nullptr;
}

const SkyboxProperties* SkyboxRenderer::GetActiveProperties(int cameraID)
{
    // The loaded mesh decides, not the name. A backdrop on show without a record gives null, and
    // so white light, rather than the star's colours.
    if (m_pBackdropMesh != nullptr)
    {
        return m_pBackdropProperties;
    }
    const StarSkybox* const pSkybox = GetStarSkybox(GetSkyboxStar(cameraID), false);
    return pSkybox != nullptr ? pSkybox->pProperties : m_pBackdropProperties;
}

// The member pointer selects the colour, so the public colour getters share one choice of sky and
// one white fallback.
Color SkyboxRenderer::GetActiveColor(int cameraID, Color SkyboxProperties::*pColor)
{
    const SkyboxProperties* const pProperties = GetActiveProperties(cameraID);
    return pProperties != nullptr ? pProperties->*pColor : Color(1.0f, 1.0f, 1.0f, 1.0f);
}

Color SkyboxRenderer::GetDiffuseLiteColor(int cameraID)
{
    return GetActiveColor(cameraID, &SkyboxProperties::diffuseLiteColor);
}

Color SkyboxRenderer::GetDiffuseDarkColor(int cameraID)
{
    return GetActiveColor(cameraID, &SkyboxProperties::diffuseDarkColor);
}

Color SkyboxRenderer::GetAmbientLiteColor(int cameraID)
{
    return GetActiveColor(cameraID, &SkyboxProperties::ambientLiteColor);
}

Color SkyboxRenderer::GetAmbientDarkColor(int cameraID)
{
    return GetActiveColor(cameraID, &SkyboxProperties::ambientDarkColor);
}

Color SkyboxRenderer::GetSpecularColor(int cameraID)
{
    return GetActiveColor(cameraID, &SkyboxProperties::specularColor);
}

// Takes no camera: dust is lit by the main view's sky.
Color SkyboxRenderer::GetDustCloudColor()
{
    return GetActiveColor(static_cast<int>(CameraID::MainView), &SkyboxProperties::dustCloudColor);
}

int SkyboxRenderer::GetPropertiesIndex(int cameraID)
{
    const SkyboxProperties* const pProperties = GetActiveProperties(cameraID);
    return pProperties != nullptr ? pProperties->index : -1;
}

// The cube texture still belongs to its record. Don't keep it across ReloadProperties or Shutdown,
// which release it.
FileCubeTexture* SkyboxRenderer::GetReflectionCubeMap(int cameraID)
{
    const SkyboxProperties* const pProperties = GetActiveProperties(cameraID);
    return pProperties != nullptr ? pProperties->m_pEnvironmentMap : nullptr;
}

void SkyboxRenderer::Render(bool isBloomSource)
{
    if (!m_IsStartedUp)
    {
        return;
    }
    const int cameraID = static_cast<int>(CameraID::MainView);
    Entity* const pStar = GetSkyboxStar(cameraID);
    // Reset on every call, so that without a star the sky doesn't keep the turn of the last one.
    // RenderMesh reads this member, so it has to be set before the draws below.
    m_Orientation = Matrix33();
    if (pStar != nullptr && pStar->GetISpatialPtr() != nullptr)
    {
        m_Orientation = pStar->GetISpatialPtr()->GetSpatialBasis().rotation;
    }
    // Placeholder: the engine debug switches "HideStars" and "HideSkybox" leave out the stars mesh and
    // the sky here, once the engine's debug switches exist.
    const Mesh* pSkyMesh = nullptr;
    float skyScale = 0.0f;
    if (m_pBackdropMesh != nullptr)
    {
        pSkyMesh = m_pBackdropMesh;
        // A backdrop is drawn at full strength whatever the distance to the star; only star skies
        // fade.
        skyScale = 1.0f;
    }
    else
    {
        FindStarSky(pStar, pSkyMesh, skyScale);
    }
    // In the scene the star field and the sky over it are one full-screen pass: the sky's sphere has
    // the star field's triangles and texture coordinates, only a smaller radius, so its texture lies
    // on the same pixels. A texture alone, and the bloom source, are drawn a sphere at a time.
    if (!isBloomSource && m_pStarsMesh != nullptr && pSkyMesh != nullptr && skyScale > 0.0f)
    {
        RenderMesh(m_pStarsMesh, false, 1.0f, pSkyMesh, skyScale);
        return;
    }
    // The stars go first and the sky over them. RenderMesh returns at once for a null mesh or a
    // scale of 0, so a missing stars mesh or sky needs no test here.
    RenderMesh(m_pStarsMesh, isBloomSource, 1.0f);
    RenderMesh(pSkyMesh, isBloomSource, skyScale);
}

// Clears both outputs first, so each early exit means "no sky". The mesh is loaded before the fade
// is worked out, so a star's sky may be loaded while its intensity is still 0.
void SkyboxRenderer::FindStarSky(Entity* pStar, const Mesh*& pSkyMesh, float& skyScale)
{
    pSkyMesh = nullptr;
    skyScale = 0.0f;
    StarSkybox* const pSkybox = GetStarSkybox(pStar, true);
    // An entry exists only for a star that is not null and has a star interface, which the code
    // below relies on when it uses pStar.
    if (pSkybox == nullptr || pSkybox->pMesh == nullptr)
    {
        return;
    }
    const int cameraID = static_cast<int>(CameraID::MainView);
    const GalaxyCamera& camera = g_CameraSystem.GetGalaxyCamera(CameraID::MainView);
    const RenderCameraRecord* const pRecord =
        pStar->GetIRenderPtr() != nullptr ? &pStar->GetIRenderPtr()->GetCameraRecord(cameraID) : nullptr;
    // The star counts as seen when its record for this camera carries the visibility system's
    // current frame number. A number left from an earlier frame makes the sky vanish.
    const bool isSeen =
        pRecord != nullptr &&
        pRecord->distanceFrame == g_CameraSystem.GetVisibilitySystem(CameraID::MainView).GetFrameNumber();
    const float eyeDistance =
        GalaxyPosition::DifferenceBySector(camera.GetPosition(), pStar->GetISpatialPtr()->GetSpatialPosition())
            .GetLength();
    const float scale = GetColoredSkyboxIntensity(pStar->GetIStarPtr()->GetPlanetExtentsRadius(), eyeDistance, isSeen);
    if (scale > 0.0f)
    {
        pSkyMesh = pSkybox->pMesh;
        skyScale = scale;
    }
}

void SkyboxRenderer::RenderMesh(const Mesh* pMesh, bool isBloomSource, float scale, const Mesh* pSkyMesh,
                                float skyScale) const
{
    // Also keeps scale above 0 for the division by it further down.
    if (pMesh == nullptr || scale <= 0.0f)
    {
        return;
    }
    // One texture goes through the effect that reads one: the bloom source's, with no threshold and
    // no glow multiplier in the scene (the same colours as the scene's effect), since reading a
    // second texture for nothing costs the software renderer a third more on every pixel.
    const bool isCombined = pSkyMesh != nullptr && skyScale > 0.0f;
    PipelineEffect* const pEffect = g_PipelineEffectSystem.GetPipelineEffectPtr(
        isCombined ? PipelineEffectID::KT_SKYBOX : PipelineEffectID::KT_SKYBOX_BLOOM);
    // Without the effect the mesh is left out of the frame.
    if (pEffect == nullptr)
    {
        return;
    }
    const GalaxyCamera& camera = g_CameraSystem.GetGalaxyCamera(CameraID::MainView);
    GalaxyBasis basis;
    basis.position = camera.GetPosition();
    basis.rotation = m_Orientation;
    // The sphere moves with the camera: only its turn reaches the world matrix.
    const Matrix44 world = camera.GetRelativeWorldMatrix(basis);
    const PostProcessData& glow = g_PostProcess.GetData();
    pEffect->SetMatrix(PipelineEffectParam::g_World, world);
    pEffect->SetMatrix(PipelineEffectParam::g_WorldViewProjection, world * camera.GetViewProjection());
    pEffect->SetFloat(PipelineEffectParam::intensityThreshold, isBloomSource ? glow.skyboxIntensityThreshold : 0.0f);
    // In the scene this is the fade alone, for example 0.5 for a half-faded sky. For the bloom
    // source the glow's multiplier is applied on top: 0.5 with a multiplier of 2 gives 1.
    pEffect->SetFloat(PipelineEffectParam::colorMultiplier,
                      scale * (isBloomSource ? glow.skyboxColorMultiplier : 1.0f));
    // The sky's texture, ready to sample: laid over the star field, its mesh is not drawn itself.
    FileTexture* pSkyTexture = nullptr;
    if (isCombined)
    {
        Mesh* const pSky = const_cast<Mesh*>(pSkyMesh);
        // A mesh that is drawn gets its render info on the way, but this one only lends its
        // texture, so its info and textures are prepared by hand before its subsets are read.
        if (!pSky->HasInfoForRendering())
        {
            pSky->CreateRenderInfo();
        }
        pSky->EnsureTexturesLoaded();
        // The first subset's material supplies the texture for the whole sphere. A mesh without
        // subsets gives -1 and so no texture.
        const int material = pSky->GetSubsets().empty() ? -1 : pSky->GetSubsets()[0].attributeId;
        pSkyTexture = material >= 0 ? pSky->GetDiffuseTexture(material) : nullptr;
    }
    if (isCombined)
    {
        pEffect->SetTexture(PipelineEffectParam::g_TextureDiffuse1, pSkyTexture);
        // The sky's strength is set relative to scale, which colorMultiplier already carries:
        // skyScale 0.5 with scale 1 gives 0.5. Without a texture it is 0, so the star field is
        // drawn with no sky share.
        pEffect->SetFloat(PipelineEffectParam::EnvironmentScalar, pSkyTexture != nullptr ? skyScale / scale : 0.0f);
    }
    // Comes after the last parameter is set and before the passes begin, so that the passes draw
    // with these values.
    pEffect->CommitChanges();
    pEffect->Begin();
    // Drawing makes the mesh's render info on first use; the mesh is shared and not otherwise changed.
    Mesh* const pDrawn = const_cast<Mesh*>(pMesh);
    const int passCount = pEffect->GetNumPasses();
    for (int pass = 0; pass < passCount; ++pass)
    {
        pEffect->BeginPass(pass);
        pDrawn->Render(pEffect);
        pEffect->EndPass();
    }
    pEffect->End();
}

} // namespace Yarv
