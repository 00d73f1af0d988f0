#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Render/Texture/TextureSystem.h"
#include "Engine/String/FixedString.h"
#include "Kt/Render/Particle/ParticleEmitter.h"
#include "Kt/Render/Particle/ParticleSimulationDefinition.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Kt/Render/Particle/ParticleDefinitionsTest.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <string>

namespace Yarv
{
namespace
{

class ShippedEffectNamesTest : public Testing::ParticleDefinitionsTest
{
protected:
    // Every value of a key matching the pattern in the shipped "GameInfo" files (entities, weapons,
    // buffs, explosions, jumps, the gameplay constants).
    static std::set<std::string> CollectNames(const std::regex& line)
    {
        DataFileSystem::Path constants;
        EXPECT_TRUE(g_Core.GetDataFileSystem().FindFile(constants, L"GameInfo", L"Gameplay.constants", false));
        const std::filesystem::path folder = std::filesystem::path(Testing::ToNarrow(constants)).parent_path();
        std::set<std::string> names;
        for (const std::filesystem::directory_entry& entry : std::filesystem::directory_iterator(folder))
        {
            std::ifstream file(entry.path());
            std::string text;
            while (std::getline(file, text))
            {
                std::smatch match;
                if (std::regex_search(text, match, line) && !match[1].str().empty())
                {
                    names.insert(match[1].str());
                }
            }
        }
        return names;
    }
};

// A name the data gives an engine, a weapon, a buff, an explosion, a jump or a hull's change has its
// ".particle" file, and a trail or beam texture its picture: otherwise the effect is made, coloured
// and timed but shows nothing.
TEST_F(ShippedEffectNamesTest, EveryEffectAndTextureTheDataNamesHasItsFile)
{
    const std::set<std::string> effects = CollectNames(
        std::regex(R"(^\s*\w*(?:EffectName\w*|[Pp]articleSystemName|nullMeshParticleEffect)\s+"([^"]*)\")"));
    // Engines, weapon muzzles, shots and hits, buffs, explosions, jumps and hull changes: well over
    // a hundred keys name some 80 effects.
    EXPECT_GE(effects.size(), 70u);
    for (const char* expected : {"Exhaust_Halden", "Exhaust_Sorr_Fighter", "Exhaust_EntryVehicle_Sorr",
                                 "Hit_Sorr_Plasma", "Missile_Halden_Missile", "MeshUpgrade_Marauder"})
    {
        EXPECT_EQ(effects.count(expected), 1u) << expected;
    }
    for (const std::string& name : effects)
    {
        ParticleSimulationDefinition* const pDefinition =
            g_ParticleSimulationDefinitionSystem.GetDefinition(Testing::ToWide(name).c_str());
        ASSERT_NE(pDefinition, nullptr) << name;
        EXPECT_GT(pDefinition->GetNumEmitters(), 0) << name;
    }

    const std::set<std::string> textures =
        CollectNames(std::regex(R"(^\s*(?:\w*[Tt]rail[Tt]extureName|beam\w*TextureName)\s+"([^"]*)\")"));
    for (const char* expected : {"Trail_Halden", "Trail_Sorr", "BeamGlow_Sorr", "BeamCore_Sorr"})
    {
        EXPECT_EQ(textures.count(expected), 1u) << expected;
    }
    for (const std::string& name : textures)
    {
        FixedString<256> title;
        FixedString<256> path;
        EXPECT_TRUE(g_TextureSystem.FindTextureFile(Testing::ToWide(name).c_str(), title, path)) << name;
    }
}

// An engine's plume runs until its ship stops it and streams its flares backward out of the
// nozzle (the effect's forward axis, which the hull's "Exhaust" points turn to the stern), while
// its glow stays on the nozzle; a shot's head flies with the shot.
TEST_F(ShippedEffectNamesTest, EnginesAndShotsRunUntilStoppedAndStreamBackward)
{
    struct Case
    {
        const wchar_t* name;
        const wchar_t* streamed;
        float rate;
        float speed;
        float width;
    };
    const Case cases[] = {
        {L"Exhaust_Halden", L"Plume", 30.0f, 140.0f, 24.0f},
        {L"Exhaust_Sorr_Fighter", L"Plume", 30.0f, 60.0f, 4.0f},
        {L"Projectile_Sorr_Plasma", L"Tail", 40.0f, 6.0f, 8.4f},
        {L"Missile_Halden_Missile", L"Tail", 30.0f, 6.0f, 6.0f},
    };
    for (const Case& entry : cases)
    {
        SCOPED_TRACE(Testing::ToNarrow(entry.name));
        ParticleSimulationDefinition* const pDefinition =
            g_ParticleSimulationDefinitionSystem.GetDefinition(entry.name);
        ASSERT_NE(pDefinition, nullptr);
        EXPECT_TRUE(pDefinition->HasInfiniteLifeTime());
        ASSERT_EQ(pDefinition->GetNumEmitters(), 2);
        const ParticleEmitter& held = *pDefinition->GetEmitter(0);
        EXPECT_TRUE(held.m_AreParticlesAttached);
        EXPECT_TRUE(held.m_HasInfiniteEmitCount);
        EXPECT_FLOAT_EQ(held.m_ParticleMaxStartLinearSpeed, 0.0f);
        const ParticleEmitter& streamed = *pDefinition->GetEmitter(1);
        EXPECT_STREQ(streamed.GetName(), entry.streamed);
        EXPECT_EQ(streamed.GetType(), ParticleEmitterType::Point);
        EXPECT_FALSE(streamed.m_AreParticlesAttached);
        EXPECT_TRUE(streamed.m_HasInfiniteEmitCount);
        EXPECT_FLOAT_EQ(streamed.m_EmitRate, entry.rate);
        EXPECT_FLOAT_EQ(streamed.m_ParticleMaxStartLinearSpeed, entry.speed);
        EXPECT_FLOAT_EQ(streamed.m_ParticleWidth, entry.width);
    }
    // A plume leaves the nozzle in a cone of 0.08 radians about the stern.
    const ParticleEmitter_Point& plume = static_cast<const ParticleEmitter_Point&>(
        *g_ParticleSimulationDefinitionSystem.GetDefinition(L"Exhaust_Halden")->GetEmitter(1));
    EXPECT_FLOAT_EQ(plume.m_AngleVariance, 0.08f);
}

} // namespace
} // namespace Yarv
