/*
 * Checks that an edit to a particle file on disk reaches an already loaded definition while an
 * effect is using it. The fixture builds two texts from one shipped file that differ in their life
 * time, then starts the file watcher and both particle systems. The test writes the first text to
 * the scratch data, loads it and runs an effect on it, then overwrites the file and drains the
 * watcher. The definition's address has to stay the same while its life time changes, and the
 * running simulation has to be gone.
 */
#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/WatchedFiles.h"
#include "Engine/File/DataFileSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Galaxy/GalaxyOrientation.h"
#include "Kt/Galaxy/GalaxyPositionOffset.h"
#include "Kt/Render/Effect/EffectParticleSimulation.h"
#include "Kt/Render/Particle/ParticleSimulationDefinition.h"
#include "Kt/Render/Particle/ParticleSimulationSystem.h"
#include "Tests/Engine/Debug/WatchedFilesSupport.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Engine/Render/RenderTestFixture.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace Yarv
{
namespace
{

// The least an entity needs to exist here: it reads and writes nothing, so the effect can have an
// owner without any entity data on disk.
class EffectOwnerDef : public EntityDef
{
public:
    void Load(Archive&) override {}
    void Save(Archive&) const override {}
};

class EffectOwner : public Entity
{
public:
    explicit EffectOwner(const EntityDef& def) : Entity(def) {}
};

// The shipped small flash (a whole life of 1.4 s) with its whole life changed.
std::string ParticleFile(const char* totalLifeTime)
{
    DataFileSystem::Path path;
    EXPECT_TRUE(g_Core.GetDataFileSystem().FindFile(path, L"Particle", L"Explosion_Small_Flash.particle", false));
    // Binary mode keeps the line endings as they are on disk, so the copy differs from the shipped
    // file in the life time alone.
    std::ifstream file(Testing::ToNarrow(path), std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const std::string shipped = "TotalLifeTime 1.400000";
    const size_t at = text.find(shipped);
    EXPECT_NE(at, std::string::npos);
    // A missing life time has already failed the expectation above, which does not stop the
    // function; replace() at npos would throw, so the text is returned unchanged.
    return at == std::string::npos ? text
                                   : text.replace(at, shipped.size(), std::string("TotalLifeTime ") + totalLifeTime);
}

class ParticleChangedCallbackTest : public Testing::RenderTest
{
protected:
    void SetUp() override
    {
        RenderTest::SetUp();
        // Both texts come from the shipped file, so they are built before the test switches to its
        // scratch data.
        m_Original = ParticleFile("2.000000");
        m_Edited = ParticleFile("5.000000");
        UseScratchData();
        Settings::SetBool(SettingIndex::IsWatchedFilesOn, true);
        g_Core.GetWatchedFiles().StartUp();
        g_ParticleSimulationDefinitionSystem.SetUp();
        g_ParticleSimulationSystem.SetUp(0, 0);
    }
    void TearDown() override
    {
        // Shut down in the reverse order of SetUp: simulations go before the definitions they run
        // on, and the watcher goes last.
        g_ParticleSimulationSystem.ShutDown();
        g_ParticleSimulationDefinitionSystem.ShutDown();
        g_Core.GetWatchedFiles().ShutDown();
        RenderTest::TearDown();
    }

    std::string m_Original;
    std::string m_Edited;
};

// A particle file is watched once it is loaded, once however often it is asked for. Edited while an
// effect runs it, the effect is ended first and the definition is read again in place: the same
// object, the new values, and a line in the log.
TEST_F(ParticleChangedCallbackTest, AnEditedParticleFileReplacesItsDefinitionInPlace)
{
    WriteDataFile("Particle/Reloaded_Glow.particle", m_Original);
    WatchedFiles& watchedFiles = g_Core.GetWatchedFiles();
    ASSERT_TRUE(watchedFiles.IsEnabled());
    // Taken before the first load, so the check below measures what this one file adds: two
    // requests for it raise the count by 1, not 2.
    const int watchedBefore = watchedFiles.GetWatchedFileCount();
    ParticleSimulationDefinition* const pDefinition =
        g_ParticleSimulationDefinitionSystem.GetDefinition(L"Reloaded_Glow");
    ASSERT_NE(pDefinition, nullptr);
    EXPECT_FLOAT_EQ(pDefinition->GetTotalLifeTime(), 2.0f);
    EXPECT_EQ(g_ParticleSimulationDefinitionSystem.GetDefinition(L"Reloaded_Glow"), pDefinition);
    EXPECT_EQ(watchedFiles.GetWatchedFileCount(), watchedBefore + 1);

    EffectOwnerDef def;
    EffectOwner owner(def);
    const ParticleSimulationDefinitionRef ref(L"Reloaded_Glow");
    EffectParticleSimulation effect;
    effect.Setup(GalaxyOrientation(), GalaxyPositionOffset(), &owner, 0, 0, 0, 0);
    effect.Start(ref, 0.0f);
    ASSERT_TRUE(effect.HasSimulation());
    // Remembered so that the end of the test can show the reload left the simulation system set up
    // with the same capacity.
    const int particleCapacity = g_ParticleSimulationSystem.GetParticleCapacity();

    WriteDataFile("Particle/Reloaded_Glow.particle", m_Edited);
    const std::string path = m_Data.GetPath() + "/Particle/Reloaded_Glow.particle";
    const std::string output = Testing::DrainWatchedFilesAfterEdit(watchedFiles, path);
    EXPECT_NE(output.find("Effect Reloaded: " + path), std::string::npos) << output;

    EXPECT_EQ(g_ParticleSimulationDefinitionSystem.GetDefinition(L"Reloaded_Glow"), pDefinition);
    EXPECT_FLOAT_EQ(pDefinition->GetTotalLifeTime(), 5.0f);
    EXPECT_EQ(ref.Get(), pDefinition);
    EXPECT_FALSE(effect.HasSimulation()) << "no simulation outlives its old definition";
    EXPECT_TRUE(g_ParticleSimulationSystem.IsSetUp());
    EXPECT_EQ(g_ParticleSimulationSystem.GetNumActiveSimulations(), 0);
    EXPECT_EQ(g_ParticleSimulationSystem.GetParticleCapacity(), particleCapacity);
    // The reference made before the edit still works: it leads to the same definition object, so
    // the effect can start again without a new lookup.
    effect.Start(ref, 0.0f);
    EXPECT_TRUE(effect.HasSimulation());
    effect.Stop();
}

} // namespace
} // namespace Yarv
