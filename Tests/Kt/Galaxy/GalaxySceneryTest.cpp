/*
 * Checks that asteroid fields and dust clouds are built reproducibly from a random stream and a
 * shared pool. Helpers build small definitions in memory, and each test hands one to Create along
 * with a stream and a SceneryPool, then inspects the object, the pool's used count and the
 * stream's state. The stream state matters most: it must move by a count known from the definition
 * alone, so the pool's capacity may change what is kept but not what is drawn. Release is given
 * the same pool that Create filled, and must bring its used count back to zero.
 */
#include "Engine/Math/RandomStream.h"
#include "Kt/Galaxy/AsteroidField.h"
#include "Kt/Galaxy/DustClouds.h"
#include "Tests/Support/ReportRecorder.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace Yarv
{
namespace
{

// The stream after count more draws.
int32_t StateAfter(RandomStream stream, int count)
{
    // The stream is passed by value, so these draws advance a copy and the caller's stream keeps
    // its place. Comparing states this way counts each draw made by Create as one GetUnitFloat
    // step.
    for (int i = 0; i < count; ++i)
    {
        stream.GetUnitFloat();
    }
    return stream.GetState();
}

// A negative angle stands for the full circle: -1 gives bearings from 0 to 360, while 90 gives 90
// to 90, a single bearing. The mesh group exists even when meshCount is 0, so the cluster's group
// name still matches.
AsteroidDef MakeAsteroidDef(int meshCount, int clusterCount, int asteroidCount, float maxZOffset, float angle)
{
    AsteroidDef def;
    AsteroidMeshGroup* const pGroup = def.meshGroups.PushBackDefault();
    pGroup->name = L"Rocks";
    for (int i = 0; i < meshCount; ++i)
    {
        pGroup->meshNames.PushBack(L"Rock");
    }
    AsteroidTemplate* const pTemplate = def.templates.PushBackDefault();
    pTemplate->name = L"Belt";
    for (int i = 0; i < clusterCount; ++i)
    {
        AsteroidTemplateCluster* const pCluster = pTemplate->clusters.PushBackDefault();
        pCluster->meshGroupName = L"Rocks";
        pCluster->asteroidCount = asteroidCount;
        pCluster->minDistance = 1.0f;
        pCluster->maxDistance = 2.0f;
        pCluster->maxZOffset = maxZOffset;
        pCluster->minAngle = angle < 0.0f ? 0.0f : angle;
        pCluster->maxAngle = angle < 0.0f ? 360.0f : angle;
        pCluster->minAngularSpeed = 0.1f;
        pCluster->maxAngularSpeed = 0.2f;
    }
    return def;
}

// Each asteroid draws eight numbers, nine with a mesh; one beyond the field's 500 draws nothing,
// and one the pool (a player's own setting) has no room for draws all the same and is dropped, so
// the next planet starts from the same place on every machine whatever its pool.
TEST(AsteroidFieldTest, AsteroidsDrawAFixedCountUpToTheFieldsCapWhateverThePool)
{
    struct Case
    {
        const char* name;
        int meshCount;
        int clusters;
        int perCluster;
        int poolCapacity;
        int instances;
        int draws;
    };
    // In the first case 2 x 300 = 600 asteroids are asked for, 500 fit, and 500 x 9 = 4500 numbers
    // are drawn. With a pool of 120 a single cluster keeps 120 but still draws for 300, which is
    // 2700.
    const Case cases[] = {
        {"two clusters of 300 fill the field", 2, 2, 300, 10000, 500, 500 * 9},
        {"a small pool", 2, 1, 300, 120, 120, 300 * 9},
        {"a small pool and a full field", 2, 2, 300, 120, 120, 500 * 9},
        {"a group without meshes", 0, 1, 10, 10000, 10, 10 * 8},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const AsteroidDef def = MakeAsteroidDef(c.meshCount, c.clusters, c.perCluster, 0.5f, -1.0f);
        SceneryPool pool;
        pool.SetCapacity(c.poolCapacity);
        RandomStream stream;
        stream.Seed(11);
        // Taken before Create, which moves the stream on.
        const int32_t expectedState = StateAfter(stream, c.draws);
        auto pField = std::make_unique<AsteroidField>();
        pField->Create(def, L"Belt", 100.0f, 1000.0f, stream, pool);
        EXPECT_EQ(pField->GetInstanceCount(), c.instances);
        EXPECT_EQ(pool.GetUsedCount(), c.instances);
        EXPECT_EQ(stream.GetState(), expectedState);
        // Index 0 exists in every case, as the smallest field holds 10 instances. A negative mesh
        // index marks an asteroid whose group has no meshes.
        EXPECT_EQ(pField->GetInstance(0).meshIndex >= 0, c.meshCount > 0);
        pField->Release(pool);
        EXPECT_EQ(pool.GetUsedCount(), 0);
    }
}

// Distances are move-area multiples beyond the radius; one bearing and no height put a cluster on
// a line in the planet's plane.
TEST(AsteroidFieldTest, AClusterOnOneBearingWithoutHeightLiesOnALine)
{
    const AsteroidDef def = MakeAsteroidDef(1, 1, 20, 0.0f, 90.0f);
    SceneryPool pool;
    pool.SetCapacity(100);
    RandomStream stream;
    auto pField = std::make_unique<AsteroidField>();
    pField->Create(def, L"Belt", 100.0f, 1000.0f, stream, pool);
    ASSERT_EQ(pField->GetInstanceCount(), 20);
    for (int i = 0; i < pField->GetInstanceCount(); ++i)
    {
        const AsteroidInstance& instance = pField->GetInstance(i);
        EXPECT_EQ(instance.offset.y, 0.0f);
        // Bearing 90 points along negative z, and x gets a tolerance because the trigonometry
        // rounds.
        EXPECT_NEAR(instance.offset.x, 0.0f, 0.01f);
        // Radius 100 plus 1 to 2 times the move area of 1000 gives distances from 1100 to 2100.
        EXPECT_LE(instance.offset.z, -1100.0f);
        EXPECT_GE(instance.offset.z, -2100.0f);
        EXPECT_TRUE(instance.orientation.IsOrthonormal());
    }
    pField->Release(pool);
}

TEST(AsteroidFieldTest, AnUnknownTemplateIsReportedAndAnEmptyNameMakesNothing)
{
    const AsteroidDef def = MakeAsteroidDef(1, 1, 5, 0.0f, -1.0f);
    SceneryPool pool;
    pool.SetCapacity(100);
    RandomStream stream;
    const int32_t state = stream.GetState();
    auto pField = std::make_unique<AsteroidField>();
    pField->Create(def, L"", 1.0f, 1.0f, stream, pool);
    EXPECT_EQ(pField->GetInstanceCount(), 0);
    // Recording starts after the empty name was tried, so the single expected report belongs to
    // the missing template.
    Testing::ExpectedReports reports;
    pField->Create(def, L"Missing", 1.0f, 1.0f, stream, pool);
    EXPECT_EQ(reports.GetExpressions(), std::vector<std::wstring>{L"Asteroid Template not found: Missing\r\n"});
    // Neither call may draw, or whatever is generated next from this stream would change.
    EXPECT_EQ(stream.GetState(), state);
}

DustCloudsDef MakeDustDef()
{
    DustCloudsDef def;
    const wchar_t* const groups[][2] = {{L"Warm", L"dust_a"}, {L"Cool", L"dust_a"}};
    for (const auto& group : groups)
    {
        DustCloudTextureGroup* const pGroup = def.textureGroups.PushBackDefault();
        pGroup->name = group[0];
        pGroup->textureNames.PushBack(group[1]);
        // Wrapping the literal in std::wstring compares the text; two bare pointers would compare
        // addresses.
        pGroup->textureNames.PushBack(group[0] == std::wstring(L"Warm") ? L"dust_warm" : L"dust_cool");
    }
    DustCloudTemplate* const pTemplate = def.templates.PushBackDefault();
    pTemplate->name = L"Haze";
    for (const wchar_t* group : {L"Warm", L"Cool"})
    {
        DustCloudClumpTemplate* const pClump = pTemplate->clumps.PushBackDefault();
        pClump->textureGroupName = group;
        pClump->instanceCount = 3;
        pClump->minDistance = 0.5f;
        pClump->maxDistance = 1.0f;
        pClump->radius = 50.0f;
        pClump->minParticleWidth = 5.0f;
        pClump->maxParticleWidth = 9.0f;
        // Equal bounds fix the particle count, which lets the test work out the total number of
        // draws beforehand.
        pClump->minParticles = 10;
        pClump->maxParticles = 10;
    }
    return def;
}

// A clump of 10 to 10 particles always makes 10; every draw is made whether or not the pool keeps
// the particle; two groups naming one texture share its slot.
TEST(DustCloudsTest, ParticlesDrawAlikeWhateverThePoolKeeps)
{
    const DustCloudsDef def = MakeDustDef();
    // Two clumps of three instances: five draws each, seven per particle.
    const int draws = 2 * 3 * (5 + 10 * 7);
    for (const int capacity : {5000, 25})
    {
        SCOPED_TRACE(capacity);
        SceneryPool pool;
        pool.SetCapacity(capacity);
        RandomStream stream;
        stream.Seed(5);
        const int32_t expectedState = StateAfter(stream, draws);
        auto pClouds = std::make_unique<DustClouds>();
        pClouds->Create(def, L"Haze", 10.0f, 100.0f, stream, pool);
        EXPECT_EQ(stream.GetState(), expectedState);
        // Two clumps of three instances with 10 particles make 60, so a pool of 5000 keeps them
        // all and one of 25 keeps 25.
        EXPECT_EQ(pClouds->GetParticleCount(), capacity < 60 ? capacity : 60);
        // The slots are dust_a, dust_warm and dust_cool, and their number stays 3 even when the
        // pool drops particles.
        EXPECT_EQ(pClouds->GetSlotCount(), 3);
        pClouds->Release(pool);
        EXPECT_EQ(pool.GetUsedCount(), 0);
    }
}

} // namespace
} // namespace Yarv
