#pragma once

#include "Kt/Render/Particle/ParticleSimulationDefinition.h"
#include "Tests/Engine/Render/RenderTestFixture.h"

namespace Yarv::Testing
{

// A started core with the particle definitions system set up, as a drawn game has it.
class ParticleDefinitionsTest : public RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        g_ParticleSimulationDefinitionSystem.SetUp();
    }
    void TearDown() override
    {
        g_ParticleSimulationDefinitionSystem.ShutDown();
        RenderTest::TearDown();
    }
};

} // namespace Yarv::Testing
