#include "Engine/Archive/CheckSum.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityPool.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyBasis.h"
#include "Kt/Galaxy/GalaxySystems.h"
#include "Kt/Galaxy/SpatialSystem.h"
#include "Tests/Kt/Galaxy/GalaxyDataFixture.h"

#include <gtest/gtest.h>
#include <vector>

namespace Yarv
{

// The real spatial step, and no other system: the rest are not what this fixture is about.
class SpatialStepOnlyGalaxySystems : public GalaxySystems
{
public:
    void RunUpdateStep(Galaxy& galaxy, GalaxyUpdateStep step, const GalaxyStepTime& time) override
    {
        if (step == GalaxyUpdateStep::SPATIAL)
        {
            GalaxySystems::RunUpdateStep(galaxy, step, time);
        }
    }
};

class GalaxySpatialStepTest : public Testing::GalaxyDataTest
{
protected:
    void SetUp() override
    {
        m_Galaxy.SetSystems(&m_Systems);
        GalaxyDataTest::SetUp();
    }

    void TearDown() override
    {
        GalaxyDataTest::TearDown();
        m_Galaxy.SetSystems(nullptr);
    }

    std::vector<Entity*> GetSpatialEntities() const
    {
        const EntityList& list = m_Galaxy.GetSpatialSystem().GetEntities();
        std::vector<Entity*> entities;
        for (EntityList::ConstIterator i = list.Begin(); i != list.End(); ++i)
        {
            entities.push_back(*i);
        }
        return entities;
    }

    void UpdateAtTick(int tick)
    {
        g_TimeSystem.SetGameTime(tick, tick * 0.01);
        m_Galaxy.Update();
    }

    SpatialStepOnlyGalaxySystems m_Systems;
};

// Every tick's spatial step offers each drawn entity a sample; the entity keeps those of its own
// period.
TEST_F(GalaxySpatialStepTest, EveryDrawnEntityIsSampledOnItsPeriod)
{
    Entity* const pStar = m_Galaxy.CreateEntity(L"TestStar");
    ASSERT_NE(pStar, nullptr);
    m_Galaxy.FlushCreatedEntities();
    UpdateAtTick(0);
    const IRender& render = *pStar->GetIRenderPtr();
    const int period = render.GetTicksPerBasisSample();
    ASSERT_GT(period, 1);

    const int lastBefore = render.GetLastSampleTick();
    for (int tick = 1; tick < period; ++tick)
    {
        UpdateAtTick(tick);
    }
    EXPECT_EQ(render.GetLastSampleTick(), lastBefore);
    UpdateAtTick(period);
    EXPECT_EQ(render.GetLastSampleTick(), period);
    UpdateAtTick(2 * period);
    EXPECT_EQ(render.GetLastSampleTick(), 2 * period);
}

// The quick checksum is the galaxy's positions: an entity that moves changes it, one that stays
// does not.
TEST_F(GalaxySpatialStepTest, QuickCheckSumFollowsWhereEntitiesAre)
{
    Entity* const pStar = m_Galaxy.CreateEntity(L"TestStar");
    ASSERT_NE(pStar, nullptr);
    m_Galaxy.FlushCreatedEntities();
    const int32_t before = m_Galaxy.GetCheckSum(false);
    EXPECT_EQ(m_Galaxy.GetCheckSum(false), before);
    GalaxyBasis moved;
    moved.SetLookAt(GalaxyPosition(1, 0, -2, Vector3(125.0f, 0.0f, 50.0f)), Vector3(0.0f, 0.0f, 1.0f));
    pStar->GetISpatialModificationPtr()->SetSpatialBasis(moved);
    EXPECT_NE(m_Galaxy.GetCheckSum(false), before);
}

// The quick checksum reads each basis where the entity noted it: it sums exactly what every spatial
// part answers, as entities join, move and leave.
TEST_F(GalaxySpatialStepTest, QuickCheckSumSumsTheBasisEverySpatialPartAnswers)
{
    const auto answered = [this]
    {
        CheckSum sum;
        for (Entity* pEntity : GetSpatialEntities())
        {
            sum += CheckSum::FromGalaxyBasis(pEntity->GetISpatialPtr()->GetSpatialBasis());
        }
        return sum.GetValue();
    };
    std::vector<Entity*> stars;
    for (int i = 0; i < 3; ++i)
    {
        stars.push_back(m_Galaxy.CreateEntity(L"TestStar"));
        ASSERT_NE(stars.back(), nullptr);
    }
    m_Galaxy.FlushCreatedEntities();
    ASSERT_EQ(GetSpatialEntities().size(), 3u);
    EXPECT_EQ(m_Galaxy.GetCheckSum(false), answered());
    const struct
    {
        int star;
        Vector3 offset;
        int sector;
    } moves[] = {{0, Vector3(125.0f, 0.0f, 50.0f), 1}, {2, Vector3(-3.5f, 7.0f, 0.25f), -2}};
    for (const auto& move : moves)
    {
        GalaxyBasis basis;
        basis.SetLookAt(GalaxyPosition(move.sector, 0, 0, move.offset), Vector3(0.0f, 1.0f, 0.0f));
        stars[static_cast<size_t>(move.star)]->GetISpatialModificationPtr()->SetSpatialBasis(basis);
        EXPECT_EQ(m_Galaxy.GetCheckSum(false), answered()) << move.star;
    }
    m_Galaxy.ReleaseEntity(stars[1]);
    m_Galaxy.FlushReleasedEntities();
    ASSERT_EQ(GetSpatialEntities().size(), 2u);
    EXPECT_EQ(m_Galaxy.GetCheckSum(false), answered());
}

// The sensors walk the spatial entities in the order they joined: releases in any order, in waves,
// twice over and among new arrivals leave the others in that order, and every entity can leave.
TEST_F(GalaxySpatialStepTest, ReleasesInAnyOrderKeepTheOthersInTheOrderTheyJoined)
{
    constexpr int COUNT = 3000;
    std::vector<Entity*> joined;
    for (int i = 0; i < COUNT; ++i)
    {
        joined.push_back(m_Galaxy.CreateEntity(L"TestStar"));
        ASSERT_NE(joined.back(), nullptr);
    }
    m_Galaxy.FlushCreatedEntities();
    ASSERT_EQ(GetSpatialEntities(), joined);

    // From the back, every third one, one of them twice; then from the front, every seventh left.
    std::vector<bool> isReleased(COUNT, false);
    for (int i = COUNT - 1; i >= 0; i -= 3)
    {
        m_Galaxy.ReleaseEntity(joined[i]);
        isReleased[i] = true;
    }
    m_Galaxy.ReleaseEntity(joined[COUNT - 4]);
    m_Galaxy.FlushReleasedEntities();
    Entity* const pLate = m_Galaxy.CreateEntity(L"TestStar");
    m_Galaxy.FlushCreatedEntities();
    std::vector<Entity*> expected;
    for (int i = 0; i < COUNT; ++i)
    {
        if (!isReleased[i])
        {
            expected.push_back(joined[i]);
        }
    }
    expected.push_back(pLate);
    ASSERT_EQ(GetSpatialEntities(), expected);

    std::vector<Entity*> kept;
    for (size_t i = 0; i < expected.size(); ++i)
    {
        if (i % 7 == 0)
        {
            m_Galaxy.ReleaseEntity(expected[i]);
        }
        else
        {
            kept.push_back(expected[i]);
        }
    }
    m_Galaxy.FlushReleasedEntities();
    EXPECT_EQ(GetSpatialEntities(), kept);

    for (Entity* pEntity : kept)
    {
        m_Galaxy.ReleaseEntity(pEntity);
    }
    m_Galaxy.FlushReleasedEntities();
    EXPECT_TRUE(GetSpatialEntities().empty());
}

} // namespace Yarv
