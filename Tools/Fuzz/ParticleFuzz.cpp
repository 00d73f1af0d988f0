// Fuzz target: the particle file reader, and the writer of what it accepted. See README.md for how
// to run it.

#include "Kt/Render/Particle/ParticleSimulationDefinition.h"
#include "Tools/Fuzz/FuzzRecord.h"

using namespace Yarv;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::wstring path = Fuzz::WriteInputFile("fuzz.particle", data, size);
    const std::wstring copyPath = path + L".copy.particle";
    {
        ParticleSimulationDefinition definition;
        ParticleSimulationDefinitionSystem::LoadDefinitionFile(definition, path.c_str());
        // What was read is written again and reads back to as many emitters and affectors, each
        // within its capacity.
        if (ParticleSimulationDefinitionSystem::SaveDefinitionFile(definition, copyPath.c_str()))
        {
            ParticleSimulationDefinition copy;
            ParticleSimulationDefinitionSystem::LoadDefinitionFile(copy, copyPath.c_str());
            if (copy.GetNumEmitters() != definition.GetNumEmitters() ||
                copy.GetNumAffectors() != definition.GetNumAffectors() ||
                definition.GetNumEmitters() > ParticleSimulationDefinition::MAX_EMITTERS ||
                definition.GetNumAffectors() > ParticleSimulationDefinition::MAX_AFFECTORS)
            {
                __builtin_trap();
            }
            Fuzz::RemoveInputFile(copyPath);
        }
    }
    Fuzz::RemoveInputFile(path);
    return 0;
}
