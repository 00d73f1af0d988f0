/*
 * Reads the looks of the star and planet halos and the values of the colonize flash from one data
 * file, and holds the two textures that the halo blocks name. Load reads into copies and takes the
 * textures only after the read has succeeded. Release gives the textures back; it must run before
 * the next Load and before destruction, as both assert that no texture is held.
 */
#include "Kt/Render/CoronaSystem.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/FileArchiveSystem.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Render/Texture/TextureSystem.h"

namespace Yarv
{

CoronaSystem g_CoronaSystem;

namespace
{

// The three blocks of the data file, in file order.
class CoronaFileContents : public Archivable
{
public:
    // Only references are kept, so a read writes straight into the caller's three infos, which
    // must outlive this object.
    CoronaFileContents(CoronaSystem::CoronaInfo& star, CoronaSystem::CoronaInfo& planet,
                       CoronaSystem::ColonizePlanetInfo& colonize)
        : m_Star(star), m_Planet(planet), m_Colonize(colonize)
    {
    }

    void Load(Archive& archive) override
    {
        archive.ReadBlock(L"starInfo", m_Star);
        archive.ReadBlock(L"planetInfo", m_Planet);
        archive.ReadBlock(L"colonizePlanetInfo", m_Colonize);
    }
    void Save(Archive& archive) const override
    {
        // Block names and order match Load, so that a written file can be read back.
        archive.WriteBlock(L"starInfo", m_Star);
        archive.WriteBlock(L"planetInfo", m_Planet);
        archive.WriteBlock(L"colonizePlanetInfo", m_Colonize);
    }

private:
    CoronaSystem::CoronaInfo& m_Star;
    CoronaSystem::CoronaInfo& m_Planet;
    CoronaSystem::ColonizePlanetInfo& m_Colonize;
};

} // namespace

void CoronaSystem::CoronaInfo::Fields(ArchiveFields& fields)
{
    fields.Text(L"textureName", textureName);
    fields.Float(L"radiusMultiplier", radiusMultiplier);
}

void CoronaSystem::ColonizePlanetInfo::Fields(ArchiveFields& fields)
{
    fields.Float(L"solidDuration", solidDuration);
    fields.Float(L"fadeInDuration", fadeInDuration);
    fields.Float(L"fadeOutDuration", fadeOutDuration);
    fields.Float(L"size", size);
    fields.Float(L"distanceOffset", distanceOffset);
}

CoronaSystem::~CoronaSystem()
{
    // The global instance is destroyed at program exit, so Release has to be called before then.
    ASSERT(m_pStarCoronaTexture == nullptr && m_pPlanetCoronaTexture == nullptr);
}

void CoronaSystem::Load()
{
    FilePath path;
    if (!g_Core.GetDataFileSystem().FindFile(path, DATA_FOLDER, DATA_FILE_NAME, true))
    {
        return;
    }
    // The copies start from the present values, and a read that fails halfway leaves the members
    // untouched.
    CoronaInfo star = m_StarInfo;
    CoronaInfo planet = m_PlanetInfo;
    ColonizePlanetInfo colonize = m_ColonizePlanetInfo;
    CoronaFileContents contents(star, planet, colonize);
    if (!g_Core.GetFileArchiveSystem().ReadArchivable(path.GetText(), contents))
    {
        return;
    }
    m_StarInfo = star;
    m_PlanetInfo = planet;
    m_ColonizePlanetInfo = colonize;
    ASSERT(m_pStarCoronaTexture == NULL);
    // If both infos name the same file, it is requested twice here and released twice in Release,
    // once for each pointer.
    m_pStarCoronaTexture = g_TextureSystem.GetFileTexture(m_StarInfo.textureName.GetText(), true);
    ASSERT(m_pPlanetCoronaTexture == NULL);
    m_pPlanetCoronaTexture = g_TextureSystem.GetFileTexture(m_PlanetInfo.textureName.GetText(), true);
}

void CoronaSystem::Release()
{
    // The null checks and resets let Release run twice, or after a Load that returned early.
    if (m_pStarCoronaTexture != nullptr)
    {
        g_TextureSystem.ReleaseFileTexture(m_pStarCoronaTexture);
        m_pStarCoronaTexture = nullptr;
    }
    if (m_pPlanetCoronaTexture != nullptr)
    {
        g_TextureSystem.ReleaseFileTexture(m_pPlanetCoronaTexture);
        m_pPlanetCoronaTexture = nullptr;
    }
}

} // namespace Yarv
