#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/Render/Color.h"
#include "Engine/String/FixedString.h"

#include <vector>

namespace Yarv
{

class Entity;
class FileTexture;
class Galaxy;
class VisibilitySystem;

// The halos a bright star throws across the main view: additive sprites in screen space along the
// line from the star's screen point through the centre of the screen, strongest with the star near
// the centre, gone toward the edges, dimmed by the meshes that cover the star, and fading in and out
// at three alpha units a second of real time. Read from "LensFlare.lensflaredata"; a missing file
// leaves no halos. Drawing only: it reads the camera's lists and never the simulation's stream.
class LensFlare
{
public:
    static constexpr const wchar_t* DATA_FOLDER = L"GameInfo";
    static constexpr const wchar_t* DATA_FILE_NAME = L"LensFlare.lensflaredata";
    static constexpr float FADE_RATE = 3.0f;

    class Halo : public Archivable
    {
    public:
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        FixedString<256> textureName;
        // 1 at the star, 0 at the screen centre, negative beyond the centre.
        float lengthScale = 0.0f;
        // The sprite's size as a multiple of its texture's.
        float imageScale = 0.0f;
        Color imageColor;
        FileTexture* m_pTexture = nullptr;
    };

    // A screen rectangle in pixels.
    struct ScreenRect
    {
        int left = 0;
        int top = 0;
        int right = 0;
        int bottom = 0;
    };

    // How much of a covering mesh counts, by its kind.
    struct SizeScales
    {
        float planetModule = 1.0f;
        float capitalShip = 1.0f;
        float frigate = 1.0f;
        float planet = 1.0f;
        float fighter = 1.0f;
    };

    LensFlare() = default;
    ~LensFlare();
    LensFlare(const LensFlare&) = delete;
    LensFlare& operator=(const LensFlare&) = delete;

    // Reads the data file and takes the halos' textures; a game that draws nothing takes none.
    void Load();
    void Release();
    // After the particles, in the normal scene of the main view.
    void Render(const Galaxy& galaxy, const VisibilitySystem& visibility, int screenWidth, int screenHeight);

    const std::vector<Halo>& GetHalos() const { return m_Halos; }
    const SizeScales& GetSizeScales() const { return m_SizeScales; }
    float GetAlpha() const { return m_Alpha; }

    // The length of [e0, e1] inside [s0, s1] over the length of [s0, s1]; 0 for an empty star
    // interval.
    static float GetCoverage(float s0, float s1, float e0, float e1);
    // 1 with the star within half the centre's distance of the centre, 0 from 1.1 times it.
    static float GetEdgeAlpha(int starX, int starY, int screenWidth, int screenHeight);
    // The alpha moved toward the target by the rate over the seconds, stopping at it.
    static float StepAlpha(float alpha, float target, float seconds);
    // Where a halo lies: its centre on the line from the screen centre to the star, lengthScale of
    // the way, and its size the texture's scaled.
    static ScreenRect PlaceHalo(int starX, int starY, int screenWidth, int screenHeight, float lengthScale,
                                int textureWidth, int textureHeight, float imageScale);
    // The kind's weight of a covering entity.
    float GetSizeScale(const Entity& entity) const;

private:
    std::vector<Halo> m_Halos;
    SizeScales m_SizeScales;
    float m_Alpha = 0.0f;
    double m_LastFadeTime = -1.0;
};

extern LensFlare g_LensFlare;

} // namespace Yarv
