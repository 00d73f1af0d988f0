#pragma once

#include "Engine/Archive/ArchiveFields.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Math/Vector3.h"
#include "Engine/String/FixedString.h"

namespace Yarv
{

class FileTexture;
class GalaxyCamera;
class RandomStream;

// A shell of camera-facing star sprites at a fixed distance around the viewer, drawn right after
// the skybox; now and then one of them twinkles (fades out and back in). It draws only from the
// render-only random stream, so the simulation's stream never sees it.
class Starscape
{
public:
    static constexpr int STAR_COUNT = 50;
    static constexpr int MAX_TEXTURES = 10;
    static constexpr const wchar_t* DATA_FOLDER = L"GameInfo";
    static constexpr const wchar_t* DATA_FILE_NAME = L"Starscape.starscapedata";

    struct Star
    {
        Vector3 position;
        float width = 0.0f;
        float height = 0.0f;
        bool isBlinking = false;
        float blinkTime = 0.0f;
        float blinkValue = 0.0f;
    };

    // The numbers of the data file, in file order.
    class Data : public FieldsArchivable<Data>
    {
    public:
        void Fields(ArchiveFields& fields);

        float starWidth = 0.0f;
        float starHeight = 0.0f;
        float starDistance = 0.0f;
        float starBlinksPerSecond = 1.0f;
        float starFadeDuration = 1.0f;
        FixedArray<FixedString<256>, MAX_TEXTURES> starTextureNames;
    };

    Starscape() = default;
    ~Starscape();
    Starscape(const Starscape&) = delete;
    Starscape& operator=(const Starscape&) = delete;

    // Reads the data file (a missing one is reported and keeps the values), places the stars and,
    // where frames reach a screen, takes the textures.
    void Load(RandomStream& stream, bool isLoadingTextures);
    // Places the stars from the data, on the shell around the viewer.
    void PlaceStars(RandomStream& stream);
    void Release();
    // Once per simulation tick (or front-end step) with 0.01 s: blinking runs at the same pace
    // whatever the frame rate.
    void Update(RandomStream& stream, float seconds);
    void Render(const GalaxyCamera& camera) const;

    Data& GetData() { return m_Data; }
    const Star& GetStar(int index) const { return m_Stars[index]; }
    int GetTextureCount() const { return m_Textures.Size(); }
    // Stars past textures × this (when 50 is no multiple of the texture count) are not drawn.
    static int GetStarsPerTexture(int textureCount) { return textureCount > 0 ? STAR_COUNT / textureCount : 0; }

private:
    FixedArray<Star, STAR_COUNT> m_Stars;
    FixedVector<FileTexture*, MAX_TEXTURES> m_Textures;
    float m_BlinkAccumulator = 0.0f;
    Data m_Data;
};

} // namespace Yarv
