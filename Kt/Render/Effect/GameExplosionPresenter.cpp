#include "Kt/Render/Effect/GameExplosionPresenter.h"

#include "Kt/Entity/Entity.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyOrientation.h"
#include "Kt/Galaxy/GalaxyPositionOffset.h"
#include "Kt/Render/CameraController.h"
#include "Kt/Render/CameraSystem.h"
#include "Kt/Render/Effect/EffectParticleSimulation.h"
#include "Kt/Render/Particle/ParticleSimulationDefinition.h"
#include "Kt/Sound/GameSound.h"

namespace Yarv
{

GameExplosionPresenter g_GameExplosionPresenter;

struct GameExplosionPresenter::Burst
{
    EffectParticleSimulation simulation;
    const Entity* pEntity = nullptr;
    int entityID = -1;
    uint64_t order = 0;
};

GameExplosionPresenter::GameExplosionPresenter() = default;

GameExplosionPresenter::~GameExplosionPresenter() = default;

void GameExplosionPresenter::PlayExplosionParticles(Entity& owner, const wchar_t* particleSystemName,
                                                    SubExplosionLocation::Enum location)
{
    const ParticleSimulationDefinitionRef ref(particleSystemName);
    if (ref.Get() == nullptr)
    {
        return;
    }
    // Placeholder: each burst becomes a persistent attached effect of the effect system's Explosion pool
    // (no parent, start delay 0) once that system exists; until then the bursts live here.
    if (m_Bursts == nullptr)
    {
        m_Bursts.reset(new Burst[MAX_BURSTS]);
    }
    Burst* pFree = nullptr;
    Burst* pOldest = nullptr;
    for (int i = 0; i < MAX_BURSTS && pFree == nullptr; ++i)
    {
        Burst& burst = m_Bursts[i];
        if (burst.order == 0)
        {
            pFree = &burst;
        }
        else if (pOldest == nullptr || burst.order < pOldest->order)
        {
            pOldest = &burst;
        }
    }
    Burst& burst = pFree != nullptr ? *pFree : *pOldest;
    burst.simulation.Stop();
    // Placeholder: a "Surface" burst takes a random point of the mesh's surface point list, drawn from
    // the presentation's random stream, once meshes carry such a list; until then it sits at the centre.
    (void)location;
    burst.simulation.Setup(GalaxyOrientation(), GalaxyPositionOffset(), &owner, 0, 0, 0, 0);
    burst.simulation.Start(ref, 0.0f);
    if (!burst.simulation.HasSimulation())
    {
        burst.order = 0;
        burst.pEntity = nullptr;
        return;
    }
    burst.pEntity = &owner;
    burst.entityID = owner.GetEntityID();
    burst.order = m_NextOrder++;
}

void GameExplosionPresenter::ShakeCamera(Entity& owner, float maxSize, float strength, float duration)
{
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

void GameExplosionPresenter::Update(const Galaxy* pGalaxy)
{
    if (m_Bursts == nullptr)
    {
        return;
    }
    for (int i = 0; i < MAX_BURSTS; ++i)
    {
        Burst& burst = m_Bursts[i];
        if (burst.order == 0)
        {
            continue;
        }
        if (!burst.simulation.HasSimulation())
        {
            burst.simulation.ForgetEntity();
            burst.pEntity = nullptr;
            burst.order = 0;
            continue;
        }
        if (burst.pEntity != nullptr && (pGalaxy == nullptr || pGalaxy->GetEntityByID(burst.entityID) != burst.pEntity))
        {
            burst.simulation.ForgetEntity();
            burst.pEntity = nullptr;
        }
    }
}

void GameExplosionPresenter::OnEntityReleased(const Entity* pEntity)
{
    if (m_Bursts == nullptr)
    {
        return;
    }
    for (int i = 0; i < MAX_BURSTS; ++i)
    {
        Burst& burst = m_Bursts[i];
        if (burst.order != 0 && burst.pEntity == pEntity)
        {
            burst.simulation.ForgetEntity();
            burst.pEntity = nullptr;
        }
    }
}

void GameExplosionPresenter::Clear()
{
    if (m_Bursts == nullptr)
    {
        return;
    }
    for (int i = 0; i < MAX_BURSTS; ++i)
    {
        Burst& burst = m_Bursts[i];
        burst.simulation.Stop();
        burst.simulation.ForgetEntity();
        burst.pEntity = nullptr;
        burst.order = 0;
    }
}

int GameExplosionPresenter::GetActiveBurstCount() const
{
    if (m_Bursts == nullptr)
    {
        return 0;
    }
    int count = 0;
    for (int i = 0; i < MAX_BURSTS; ++i)
    {
        count += m_Bursts[i].order != 0 ? 1 : 0;
    }
    return count;
}

} // namespace Yarv
