#pragma once

#include "Engine/Render/Mesh/Mesh.h"
#include "Kt/Galaxy/GalaxyOrientation.h"
#include "Kt/Galaxy/GalaxyPositionOffset.h"
#include "Kt/Render/Effect/ExplosionEffect.h"

namespace Yarv
{

class RandomStream;

// How a game with a window shows and plays the sub-explosions of dying entities: each burst is a
// one-shot attached effect of the effect system's Explosion pool (whose oldest burst makes way when
// it is full, and which lets a burst go with its entity), a shake of the main camera and the sound
// at the entity. A headless game installs none of it. Presentation only: it reads entities and
// never changes them.
class GameExplosionPresenter : public ExplosionPresenter
{
public:
    // Where a burst sits on its owner.
    struct Placement
    {
        GalaxyPositionOffset offset;
        GalaxyOrientation orientation;
    };

    // A burst of the named particle effect on the owner, made even where no camera sees the owner
    // (but never in a game without a camera, nor on an entity already leaving the galaxy).
    void PlayExplosionParticles(Entity& owner, const wchar_t* particleSystemName,
                                SubExplosionLocation::Enum location) override;
    void ShakeCamera(Entity& owner, float maxSize, float strength, float duration) override;
    void PlaySoundAtEntity(Entity& owner, const wchar_t* soundID) override;

    // The centre: no offset, the owner's own axes. A point on the surface: a vertex of the mesh
    // drawn from the stream (the presentation's, never the simulation's), facing out along its
    // normal; the centre when the mesh is missing, not loaded or has no vertex.
    static Placement ChoosePlacement(const Mesh::Data* pMeshData, SubExplosionLocation::Enum location,
                                     RandomStream& stream);
};

extern GameExplosionPresenter g_GameExplosionPresenter;

} // namespace Yarv
