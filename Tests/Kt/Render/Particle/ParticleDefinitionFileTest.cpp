/*
 * Checks how particle effect definitions pass between memory and their text files, and how
 * emitters with a texture animation choose frames. Definitions come either from the shared
 * definition system, which looks them up by name, or from locals built in a test, which are saved
 * to scratch files and loaded into fresh objects. Save and load are judged together: a reread
 * definition saved again must give the same bytes as the first file. Other tests follow name
 * lookup through a shutdown and feed the loader hand-written files, some of them damaged. The last
 * one spawns particles directly and then steps a local simulation system, so resources must be
 * acquired before and released after.
 */
#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Math/RandomStream.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Render/Particle/ParticleAffector.h"
#include "Kt/Render/Particle/ParticleEmitter.h"
#include "Kt/Render/Particle/ParticleSimulation.h"
#include "Kt/Render/Particle/ParticleSimulationDefinition.h"
#include "Kt/Render/Particle/ParticleSimulationSystem.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Engine/Render/Texture/ImageTestSupport.h"
#include "Tests/Kt/Render/Particle/ParticleDefinitionsTest.h"
#include "Tests/Support/ReportRecorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace Yarv
{
namespace
{

// Adds what the round trips need to the base fixture: a place to save files and a way to compare
// them byte by byte.
class ParticleDefinitionFileTest : public Testing::ParticleDefinitionsTest
{
protected:
    // Binary mode keeps line endings as written, so equal strings mean equal files. A file that
    // cannot be opened reads as an empty string, and two of those would compare equal, which is
    // why callers assert that each save succeeded first.
    std::string Read(const std::string& path) const
    {
        std::ifstream file(path, std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    }

    // The path lies directly in the fixture's data folder. Reusing a name reuses its file, so a
    // caller must finish reading one before it saves the next.
    std::string Scratch(const char* name) const { return m_Data.GetPath() + "/" + name; }
};

// Every shipped effect read, written, read again and written again gives the same file; the values
// worked out from the generator's table are there.
TEST_F(ParticleDefinitionFileTest, ShippedEffectsSurviveARoundTrip)
{
    const wchar_t* const names[] = {L"Explosion_Small_Flash", L"Explosion_Small_Debris", L"Explosion_Medium_Flash",
                                    L"Explosion_Fire",        L"Explosion_Large_Flash",  L"Explosion_Large_Debris"};
    // Both scratch files are overwritten on every pass, so each effect is compared before the next
    // one is saved.
    for (const wchar_t* name : names)
    {
        ParticleSimulationDefinition* const pDefinition = g_ParticleSimulationDefinitionSystem.GetDefinition(name);
        ASSERT_NE(pDefinition, nullptr) << Testing::ToNarrow(name);
        EXPECT_STREQ(pDefinition->GetName(), name);
        EXPECT_GT(pDefinition->GetNumEmitters(), 0);
        const std::string first = Scratch("first.particle");
        const std::string second = Scratch("second.particle");
        ASSERT_TRUE(
            ParticleSimulationDefinitionSystem::SaveDefinitionFile(*pDefinition, Testing::ToWide(first).c_str()));
        // A new object starts from defaults, so a key that the loader drops falls back to its
        // default and shows as a difference in the second file, unless the effect used the default
        // anyway.
        ParticleSimulationDefinition reread;
        ParticleSimulationDefinitionSystem::LoadDefinitionFile(reread, Testing::ToWide(first).c_str());
        ASSERT_TRUE(ParticleSimulationDefinitionSystem::SaveDefinitionFile(reread, Testing::ToWide(second).c_str()));
        EXPECT_EQ(Read(first), Read(second)) << Testing::ToNarrow(name);
        // This also proves that the compared text is not empty.
        EXPECT_NE(Read(first).find("numTextures 2"), std::string::npos);
    }

    // Explosion_Small_Flash: burst, colour FFD8A0, size 50, speed 90, life 0.9, count 16.
    ParticleSimulationDefinition* const pBurst =
        g_ParticleSimulationDefinitionSystem.GetDefinition(L"Explosion_Small_Flash");
    // The counts are asserted, not just expected, because the lines below index emitter 1 and
    // affectors 0 and 2.
    ASSERT_EQ(pBurst->GetNumEmitters(), 2);
    ASSERT_EQ(pBurst->GetNumAffectors(), 4);
    EXPECT_FALSE(pBurst->HasInfiniteLifeTime());
    EXPECT_FLOAT_EQ(pBurst->GetTotalLifeTime(), 1.4f);
    const ParticleEmitter& sparks = *pBurst->GetEmitter(1);
    EXPECT_EQ(sparks.GetType(), ParticleEmitterType::Sphere);
    EXPECT_STREQ(sparks.GetName(), L"Sparks");
    // At 160 particles a second the 16 allowed by the emit count are out in 0.1 s, which makes
    // this a burst and not a stream.
    EXPECT_FLOAT_EQ(sparks.m_EmitRate, 160.0f);
    EXPECT_EQ(sparks.m_MaxEmitCount, 16);
    EXPECT_FALSE(sparks.m_HasInfiniteEmitCount);
    // Start speeds spread from half the listed speed of 90 up to the whole of it.
    EXPECT_FLOAT_EQ(sparks.m_ParticleMinStartLinearSpeed, 45.0f);
    EXPECT_FLOAT_EQ(sparks.m_ParticleMaxStartLinearSpeed, 90.0f);
    EXPECT_FLOAT_EQ(sparks.m_ParticleWidth, 4.0f);
    EXPECT_EQ(sparks.m_PipelineEffectID, PipelineEffectID::PARTICLE_ADDITIVE);
    EXPECT_STREQ(sparks.m_TextureNames[0].GetText(), L"ParticleSpark");
    // The green byte D8 is 216, so the channel is 216 / 255, about 0.847.
    EXPECT_NEAR(sparks.m_ParticleStartColor.g, 216.0f / 255.0f, 1e-6f);
    EXPECT_NE(sparks.GetPrimaryTexture(), nullptr);
    // The flash's inflate and fade touch the flash only; drag and the second fade the sparks only.
    EXPECT_EQ(pBurst->GetAffector(0)->GetType(), ParticleAffectorType::LinearInflate);
    EXPECT_TRUE(pBurst->GetAffector(0)->AffectsEmitter(0));
    EXPECT_FALSE(pBurst->GetAffector(0)->AffectsEmitter(1));
    EXPECT_EQ(pBurst->GetAffector(2)->GetType(), ParticleAffectorType::Drag);
    EXPECT_FALSE(pBurst->GetAffector(2)->AffectsEmitter(0));
    EXPECT_TRUE(pBurst->GetAffector(2)->AffectsEmitter(1));
}

// Every emitter and affector kind with values off their defaults keeps them through a file.
TEST_F(ParticleDefinitionFileTest, EveryKindKeepsItsKeysThroughAFile)
{
    ParticleSimulationDefinition definition;
    definition.SetLifeTime(false, 2.5f);
    // The cast relies on CreateEmitter returning the class that matches the kind asked for.
    // Emitters are numbered in the order they are made: ring 0, sphere 1, point 2. The checks
    // after the reread use those indices.
    auto* const pRing = static_cast<ParticleEmitter_Ring*>(definition.CreateEmitter(ParticleEmitterType::Ring));
    pRing->SetName(L"Wave");
    pRing->m_RingRadiusXMin = 3.0f;
    pRing->m_NonRandomSpawnLoopEmittedParticleCount = 12;
    pRing->m_IsSpawnAngleRandom = false;
    pRing->SetBillboardAnchor(6);
    pRing->m_ParticleFacing = 2;
    pRing->m_TextureAnimationSpawnType = TextureAnimationSpawnType::SequentialFrames;
    // A quarter turn about z. Its entries are only 0, 1 and -1, which text holds without rounding,
    // so the matrix can be compared exactly after the reread.
    pRing->m_Orientation = Matrix33(Vector3(0.0f, 1.0f, 0.0f), Vector3(-1.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 1.0f));
    auto* const pSphere = static_cast<ParticleEmitter_Sphere*>(definition.CreateEmitter(ParticleEmitterType::Sphere));
    pSphere->m_SpawnAngleLatitudinalStop = 1.25f;
    pSphere->m_ParticleStartColor = Color(1.0f, 0.0f, 0.0f, 0.5f);
    auto* const pPoint = static_cast<ParticleEmitter_Point*>(definition.CreateEmitter(ParticleEmitterType::Point));
    pPoint->m_AngleVariance = 0.5f;
    pPoint->m_PipelineEffectID = PipelineEffectID::PARTICLE_NOT_ADDITIVE;
    // Affectors are made in enum order, so an affector's index equals its kind; the cast of
    // affector 9 below depends on that. Start times run from 0 to 2.5 in steps of 0.25. Even kinds
    // attach to the ring by its given name, odd ones to "Point", a name the point emitter is never
    // given here and so must have by default.
    for (int kind = 0; kind < ParticleAffectorType::Exposed_By_Controller; ++kind)
    {
        ParticleAffector* const pAffector = definition.CreateAffector(static_cast<ParticleAffectorType::Enum>(kind));
        ASSERT_NE(pAffector, nullptr);
        pAffector->m_StartTime = 0.25f * static_cast<float>(kind);
        pAffector->AddAttachedEmitterName(kind % 2 == 0 ? L"Wave" : L"Point");
    }
    static_cast<ParticleAffector_RotateAboutAxis*>(definition.GetAffector(9))->m_AxisOrigin = Vector3(1.0f, 2.0f, 3.0f);
    const std::string first = Scratch("first.particle");
    ASSERT_TRUE(ParticleSimulationDefinitionSystem::SaveDefinitionFile(definition, Testing::ToWide(first).c_str()));
    ParticleSimulationDefinition reread;
    ParticleSimulationDefinitionSystem::LoadDefinitionFile(reread, Testing::ToWide(first).c_str());
    // The definition was never named before saving, so the name comes from the file name without
    // its folder or extension.
    EXPECT_STREQ(reread.GetName(), L"first");
    ASSERT_EQ(reread.GetNumEmitters(), 3);
    ASSERT_EQ(reread.GetNumAffectors(), 11);
    const auto& ring = static_cast<const ParticleEmitter_Ring&>(*reread.GetEmitter(0));
    EXPECT_STREQ(ring.GetName(), L"Wave");
    EXPECT_FLOAT_EQ(ring.m_RingRadiusXMin, 3.0f);
    EXPECT_EQ(ring.m_NonRandomSpawnLoopEmittedParticleCount, 12);
    EXPECT_FALSE(ring.m_IsSpawnAngleRandom);
    EXPECT_EQ(ring.m_BillboardAnchor, 6);
    // Left and top are not set by the test; they follow from anchor 6. Checking them shows that
    // loading brings them up to date along with the index.
    EXPECT_FLOAT_EQ(ring.GetAnchorLeft(), -1.0f);
    EXPECT_FLOAT_EQ(ring.GetAnchorTop(), 1.0f);
    EXPECT_EQ(ring.m_TextureAnimationSpawnType, TextureAnimationSpawnType::SequentialFrames);
    EXPECT_EQ(ring.m_Orientation, pRing->m_Orientation);
    const auto& sphere = static_cast<const ParticleEmitter_Sphere&>(*reread.GetEmitter(1));
    EXPECT_FLOAT_EQ(sphere.m_SpawnAngleLatitudinalStop, 1.25f);
    // The tolerance is one step of an 8-bit channel. Half of 255 is 127.5, so rounding to 127 or
    // 128 moves the value by only about 0.002.
    EXPECT_NEAR(sphere.m_ParticleStartColor.a, 0.5f, 1.0f / 255.0f);
    EXPECT_EQ(reread.GetEmitter(2)->m_PipelineEffectID, PipelineEffectID::PARTICLE_NOT_ADDITIVE);
    for (int kind = 0; kind < 11; ++kind)
    {
        const ParticleAffector& affector = *reread.GetAffector(kind);
        EXPECT_EQ(affector.GetType(), kind);
        EXPECT_FLOAT_EQ(affector.m_StartTime, 0.25f * static_cast<float>(kind));
        // Kind 4 must touch the ring and not the point emitter, kind 5 the reverse. This shows
        // that attached names are matched to emitters again after loading.
        EXPECT_EQ(affector.AffectsEmitter(0), kind % 2 == 0) << kind;
        EXPECT_EQ(affector.AffectsEmitter(2), kind % 2 == 1) << kind;
    }
    EXPECT_EQ(static_cast<const ParticleAffector_RotateAboutAxis&>(*reread.GetAffector(9)).m_AxisOrigin,
              Vector3(1.0f, 2.0f, 3.0f));
    const std::string second = Scratch("second.particle");
    ASSERT_TRUE(ParticleSimulationDefinitionSystem::SaveDefinitionFile(reread, Testing::ToWide(second).c_str()));
    EXPECT_EQ(Read(first), Read(second));
}

// References with the same name share one definition, and a name without a file gives null and
// adds no entry. A reference must not hold on to its old pointer once the system has shut down.
TEST_F(ParticleDefinitionFileTest, ReferencesResolveOnceAndAgainAfterAShutDown)
{
    const ParticleSimulationDefinitionRef a(L"Explosion_Fire");
    const ParticleSimulationDefinitionRef b(L"Explosion_Fire");
    const ParticleSimulationDefinitionRef missing(L"NoSuchEffect");
    const ParticleSimulationDefinitionRef empty;
    ParticleSimulationDefinition* const pFirst = a.Get();
    ASSERT_NE(pFirst, nullptr);
    EXPECT_EQ(b.Get(), pFirst);
    EXPECT_EQ(g_ParticleSimulationDefinitionSystem.GetNumDefinitions(), 1);
    EXPECT_EQ(missing.Get(), nullptr);
    EXPECT_EQ(empty.Get(), nullptr);
    EXPECT_EQ(g_ParticleSimulationDefinitionSystem.GetNumDefinitions(), 1);
    g_ParticleSimulationDefinitionSystem.ShutDown();
    g_ParticleSimulationDefinitionSystem.SetUp();
    // pFirst is stale from here on. The new pointer is compared with b's and not with pFirst,
    // since new memory may happen to lie at the old address.
    ParticleSimulationDefinition* const pAgain = a.Get();
    ASSERT_NE(pAgain, nullptr);
    EXPECT_EQ(b.Get(), pAgain);
    EXPECT_EQ(g_ParticleSimulationDefinitionSystem.GetNumDefinitions(), 1);
}

// Files are written before their names are first asked for, because a definition already loaded
// would be found without reading the file.
TEST_F(ParticleDefinitionFileTest, AModFileComesFirstAndDamagedFilesAreReported)
{
    UseScratchData();
    // The values differ on purpose from the shipped effect, which has emitters and a finite life,
    // so the checks below tell which of the two files was read.
    WriteDataFile("Particle/Explosion_Fire.particle", "TXT\nParticleSimulation\n\tHasInfiniteLifeTime TRUE\n"
                                                      "\tTotalLifeTime 0\n\tNumEmitters 0\n\tNumAffectors 0\n"
                                                      "\tlength 7\n");
    WriteDataFile("Particle/Unknown.particle", "TXT\nParticleSimulation\n\tHasInfiniteLifeTime FALSE\n"
                                               "\tTotalLifeTime 1\n\tNumEmitters 1\n\tEmitterType \"Cone\"\n"
                                               "\tEmitterContents\n\tNumAffectors 0\n\tlength 0\n");
    ParticleSimulationDefinition* const pOwn = g_ParticleSimulationDefinitionSystem.GetDefinition(L"Explosion_Fire");
    ASSERT_NE(pOwn, nullptr);
    EXPECT_TRUE(pOwn->HasInfiniteLifeTime());
    EXPECT_EQ(pOwn->GetNumEmitters(), 0);
    EXPECT_FLOAT_EQ(pOwn->GetLength(), 7.0f);
    // Reports are expected only from here on, after the well-formed file has loaded.
    Testing::ExpectedReports reports;
    ParticleSimulationDefinition* const pUnknown = g_ParticleSimulationDefinitionSystem.GetDefinition(L"Unknown");
    ASSERT_NE(pUnknown, nullptr);
    // An unknown emitter type costs only that emitter: the definition still loads, and the problem
    // is reported.
    EXPECT_EQ(pUnknown->GetNumEmitters(), 0);
    EXPECT_GT(reports.GetCount(), 0);
    // A damaged count of attached names is refused at once rather than read two billion times.
    WriteDataFile("Particle/Crowded.particle",
                  "TXT\nParticleSimulation\n\tHasInfiniteLifeTime TRUE\n\tTotalLifeTime 0\n\tNumEmitters 0\n"
                  "\tNumAffectors 1\n\tAffectorType \"Drag\"\n\tAffectorContents\n\t\tName \"\"\n"
                  "\t\tnumAttachedEmitters 2000000000\n\tlength 0\n");
    // Two billion still fits a signed 32-bit integer, so it is the limit of 10 that refuses it and
    // not a failed number parse. The affector itself is kept, with no names attached.
    ParticleSimulationDefinition* const pCrowded = g_ParticleSimulationDefinitionSystem.GetDefinition(L"Crowded");
    ASSERT_NE(pCrowded, nullptr);
    ASSERT_EQ(pCrowded->GetNumAffectors(), 1);
    EXPECT_EQ(pCrowded->GetAffector(0)->GetNumAttachedEmitterNames(), 0);
    EXPECT_EQ(reports.GetExpressions().back(), L"numAttachedEmitters <= 10");
}

// An emitter with a texture animation: a 64 x 64 strip of four frames of 32 in rows of two.
TEST_F(ParticleDefinitionFileTest, AnimatedEmittersShowTheirFramesInTurn)
{
    UseScratchData();
    WriteDataFile("Textures/Grid.dds", Testing::MakeDds({Platform::GfxFormat::DXT1, 64, 64, 1, false, 0}));
    WriteDataFile("TextureAnimations/Grid.texanim",
                  "TXT\ntextureFileName \"Grid\"\nnumFrames 4\nnumFramesPerRow 2\nstartTopLeft [ 0 , 0 ]\n"
                  "frameSize [ 32 , 32 ]\nframeStride [ 32 , 32 ]\n");
    ParticleSimulationDefinition definition;
    ParticleEmitter* const pEmitter = definition.CreateEmitter(ParticleEmitterType::Point);
    pEmitter->m_TextureAnimationName = L"Grid.texanim";
    pEmitter->m_TextureAnimationSpawnType = TextureAnimationSpawnType::SequentialFrames;
    // The animation is looked up by the name set above, so the name has to be in place before this
    // call.
    pEmitter->AcquireResources();
    ASSERT_TRUE(pEmitter->HasTextureAnimation());
    EXPECT_EQ(pEmitter->GetPrimaryTexture(), pEmitter->GetTextureAnimation().GetTexture());
    // The counter starts at 0 and moves before use: frames 1, 2, 3, 0, 1.
    RandomStream stream;
    const GalaxyBasis origin;
    int counter = 0;
    std::vector<std::pair<float, float>> corners;
    for (int i = 0; i < 5; ++i)
    {
        Particle particle;
        pEmitter->InitParticle(particle, nullptr, origin, i, counter, stream);
        corners.emplace_back(particle.u[0], particle.v[0]);
        // Picking a frame at spawn sets only the texture corners. The particle's own frame number
        // stays at -1 until the animation on the particle first advances.
        EXPECT_EQ(particle.animationFrame, -1);
    }
    // Corner 0 of frame n is (n % 2 * 32 / 64, n / 2 * 32 / 64) with whole-number n / 2: frame 1
    // gives (0.5, 0), frame 2 (0, 0.5) and frame 3 (0.5, 0.5). Halves are exact in floating point,
    // so plain equality works.
    const std::vector<std::pair<float, float>> expected = {
        {0.5f, 0.0f}, {0.0f, 0.5f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {0.5f, 0.0f}};
    EXPECT_EQ(corners, expected);
    // Ten frames a second on each particle: one frame every 0.1 s of particle time, the first
    // advance showing frame 0.
    pEmitter->m_TextureAnimationOnParticleFPS = 10.0f;
    // With a single particle ever emitted, the first one in the list is the same particle at every
    // step.
    pEmitter->m_HasInfiniteEmitCount = false;
    pEmitter->m_MaxEmitCount = 1;
    ParticleSimulationSystem system;
    system.SetUp(0, 0);
    class Still : public ParticleSimulationController
    {
    public:
        bool GetBasis(GalaxyBasis& basis) const override
        {
            basis = GalaxyBasis();
            return true;
        }
    } controller;
    system.CreateSimulation(&definition, controller);
    std::vector<int> frames;
    for (int step = 0; step < 6; ++step)
    {
        // One quantum for each update, so neighbouring entries in frames are one step apart. A
        // quantum of 0.05 s at 10 frames a second is the 0.5 that the timer gathers.
        system.AccumulateTime(ParticleSimulationSystem::TIME_QUANTUM, 0);
        system.Update();
        const Particle* const p = controller.GetParticleSimulation()->GetEmitterParticles(0).pFirst;
        // -2 marks a missing particle and keeps it apart from -1, a live particle that has not
        // shown a frame yet.
        frames.push_back(p != nullptr ? p->animationFrame : -2);
    }
    // The timer gathers 0.5 a step and moves a frame once it passes 1.
    EXPECT_EQ(frames, (std::vector<int>{-1, -1, 0, 0, 1, 1}));
    // The simulation was made from the definition and the controller, so it is shut down while
    // both are alive and before the emitter gives up its texture.
    system.ShutDown();
    pEmitter->ReleaseResources();
}

} // namespace
} // namespace Yarv
