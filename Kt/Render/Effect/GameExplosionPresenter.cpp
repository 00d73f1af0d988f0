/*
 * Passes the bursts, shakes and sounds of sub-explosions on to the effect system, the main camera
 * and the game sound. For a burst it first chooses a placement on the owner's mesh, then creates
 * an attached effect there. It keeps no state of its own between calls.
 */
#include "Kt/Render/Effect/GameExplosionPresenter.h"

#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Render/CameraController.h"
#include "Kt/Render/CameraSystem.h"
#include "Kt/Render/Effect/AttachedEffect.h"
#include "Kt/Render/Effect/EffectSystem.h"
#include "Kt/Sound/GameSound.h"

namespace Yarv
{

GameExplosionPresenter g_GameExplosionPresenter;

GameExplosionPresenter::Placement GameExplosionPresenter::ChoosePlacement(const Mesh::Data* pMeshData,
                                                                          SubExplosionLocation::Enum location,
                                                                          RandomStream& stream)
{
    Placement placement;
    // A default placement is the centre. These cases return before the stream is used, so only a
    // surface burst on a loaded mesh with vertices draws a number.
    if (location != SubExplosionLocation::Surface || pMeshData == nullptr || !pMeshData->isLoaded ||
        pMeshData->m_Vertices.Size() == 0)
    {
        return placement;
    }
    const Mesh::Vertex& vertex = pMeshData->m_Vertices[stream.GetIndex(pMeshData->m_Vertices.Size())];
    placement.offset = GalaxyPositionOffset(GALAXY_SPACE_RELATIVE, vertex.position);
    // A zero-length normal has no direction to normalize, so such a vertex keeps its offset but
    // takes the default orientation.
    if (vertex.normal.GetLengthSquared() > 0.0f)
    {
        placement.orientation = GalaxyOrientation(GALAXY_SPACE_RELATIVE, vertex.normal.GetNormalized());
    }
    return placement;
}

void GameExplosionPresenter::PlayExplosionParticles(Entity& owner, const wchar_t* particleSystemName,
                                                    SubExplosionLocation::Enum location)
{
    const Mesh* const pMesh = IMesh::GetEntityMesh(&owner);
    // An owner without a mesh passes null here and gets its burst at the centre instead of none.
    const Placement placement = ChoosePlacement(pMesh != nullptr ? &pMesh->GetData() : nullptr, location,
                                                g_Core.GetNonDeterministicRandomStream());
    // The sound name stays empty because sounds arrive separately through PlaySoundAtEntity.
    AttachedEffectInfo info(particleSystemName, &owner, placement.offset, placement.orientation, L"", 0);
    info.isPersistent = true;
    g_EffectSystem.CreateAttachedEffect(nullptr, info, AttachedEffectType::Explosion, 0.0f);
}

void GameExplosionPresenter::ShakeCamera(Entity& owner, float maxSize, float strength, float duration)
{
    // Without a started camera system there is no main camera controller to ask, so the shake is
    // dropped.
    if (g_CameraSystem.IsStartedUp())
    {
        g_CameraSystem.GetMainCameraController().ShakeCamera(&owner, GalaxyPositionOffset(), maxSize, strength,
                                                             duration);
    }
}

void GameExplosionPresenter::PlaySoundAtEntity(Entity& owner, const wchar_t* soundID)
{
    GameSound::PlaySoundAtEntity(owner, soundID);
}

} // namespace Yarv
