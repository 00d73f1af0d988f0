/*
 * Responds to a changed effect file by clearing the effects, restarting the simulation system at
 * its former size and then reloading the one definition named.
 */
#include "Kt/Debug/ParticleChangedCallback.h"

#include "Engine/Debug/Report.h"
#include "Kt/Render/Effect/EffectSystem.h"
#include "Kt/Render/Particle/ParticleSimulationDefinition.h"
#include "Kt/Render/Particle/ParticleSimulationSystem.h"

namespace Yarv
{

void ParticleChangedCallback::OnFileChanged(const wchar_t* fileName)
{
    g_EffectSystem.Clear();
    if (g_ParticleSimulationSystem.IsSetUp())
    {
        // Both capacities are read before ShutDown so that SetUp can be given the same sizes.
        const int maxParticles = g_ParticleSimulationSystem.GetParticleCapacity();
        const int maxSimulations = g_ParticleSimulationSystem.GetSimulationCapacity();
        g_ParticleSimulationSystem.ShutDown();
        g_ParticleSimulationSystem.SetUp(maxParticles, maxSimulations);
    }
    g_ParticleSimulationDefinitionSystem.ReloadDefinition(fileName);
    LOG(L"Effect Reloaded: %s\n", fileName);
}

} // namespace Yarv
