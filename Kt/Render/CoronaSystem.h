#pragma once

#include "Engine/Archive/ArchiveFields.h"
#include "Engine/String/FixedString.h"

namespace Yarv
{

class FileTexture;

// The look of the glowing halos behind stars and planets and of the flash of a planet just
// colonized: it reads the data file and keeps the two corona textures; the entity mesh renderer
// draws with them.
class CoronaSystem
{
public:
    static constexpr const wchar_t* DATA_FOLDER = L"GameInfo";
    static constexpr const wchar_t* DATA_FILE_NAME = L"Corona.coronadata";

    class CoronaInfo : public FieldsArchivable<CoronaInfo>
    {
    public:
        void Fields(ArchiveFields& fields);

        FixedString<256> textureName;
        // The corona billboard's size is the entity's bounding diameter times this.
        float radiusMultiplier = 0.0f;
    };

    class ColonizePlanetInfo : public FieldsArchivable<ColonizePlanetInfo>
    {
    public:
        void Fields(ArchiveFields& fields);

        float fadeInDuration = 0.0f;
        float fadeOutDuration = 0.0f;
        float solidDuration = 0.0f;
        float size = 0.0f;
        float distanceOffset = 0.0f;
    };

    CoronaSystem() = default;
    ~CoronaSystem();
    CoronaSystem(const CoronaSystem&) = delete;
    CoronaSystem& operator=(const CoronaSystem&) = delete;

    // Reads the file (a missing one is reported, and nothing is read or loaded) and takes both
    // textures.
    void Load();
    void Release();

    const CoronaInfo& GetStarInfo() const { return m_StarInfo; }
    const CoronaInfo& GetPlanetInfo() const { return m_PlanetInfo; }
    const ColonizePlanetInfo& GetColonizePlanetInfo() const { return m_ColonizePlanetInfo; }
    const FileTexture* GetStarCoronaTexture() const { return m_pStarCoronaTexture; }
    const FileTexture* GetPlanetCoronaTexture() const { return m_pPlanetCoronaTexture; }

private:
    CoronaInfo m_StarInfo;
    CoronaInfo m_PlanetInfo;
    ColonizePlanetInfo m_ColonizePlanetInfo;
    FileTexture* m_pStarCoronaTexture = nullptr;
    FileTexture* m_pPlanetCoronaTexture = nullptr;
};

extern CoronaSystem g_CoronaSystem;

} // namespace Yarv
