#pragma once

#include "Kt/Render/NamedTextureCache.h"

#include <cstdint>

namespace Yarv
{

class Entity;
class FarStarSystem;
class Galaxy;
class GalaxyCamera;
class SkyboxProperties;

// Draws the star systems a camera sees from afar: each star as a camera-facing icon, and around it
// the far-star system's three point lists, each with the far-star cloud texture of that star's sky.
// Both are placed in the star's pseudo camera space, so that a far system keeps one apparent size
// however far the camera is. The star icons' textures are taken when first drawn and kept until
// shut-down; a game whose frames reach no screen takes none.
class FarStarRenderer
{
public:
    FarStarRenderer() = default;
    FarStarRenderer(const FarStarRenderer&) = delete;
    FarStarRenderer& operator=(const FarStarRenderer&) = delete;

    void ShutDown();

    // Every star of the galaxy seen from afar by the camera in this frame (frameNumber being the
    // camera's visibility frame), in the galaxy's list order.
    void Render(int cameraID, uint32_t frameNumber, const GalaxyCamera& camera, const Galaxy& galaxy,
                const FarStarSystem& farStars);
    void RenderIcon(const Entity& star, const GalaxyCamera& camera, const FarStarSystem& farStars);
    void RenderFarIcons(const Entity& star, const GalaxyCamera& camera, const FarStarSystem& farStars,
                        const SkyboxProperties* pProperties, float alpha);

    int GetIconTextureCount() const { return m_IconTextures.GetCount(); }

private:
    NamedTextureCache m_IconTextures;
};

extern FarStarRenderer g_FarStarRenderer;

} // namespace Yarv
