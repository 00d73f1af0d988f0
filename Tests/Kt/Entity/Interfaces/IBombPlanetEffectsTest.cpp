/*
 * Has a ship bomb a planet and compares the effect shots it asks for with its definition and its
 * mesh. The fixture sets up both entities, Bomb() runs the clock until the bomber is ready and
 * then takes one bombing step, and planet health shows that the bomb fell. Shots reach the test
 * through the globally installed presenter, so a test installs its own before calling Bomb(), and
 * TearDown puts the earlier one back.
 */
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IBombPlanet.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Support/WeaponEffects.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

// Keeps what the bomber asks to be shown.
class BombVolleyRecorder : public WeaponEffectPresenter
{
public:
    struct Shot
    {
        const WeaponEffectsDef* pEffectsDef;
        Entity* pSource;
        Entity* pTarget;
        Vector3 muzzle;
        float startTime;
        float travelTime;
        float shotTime;
        bool showsHullHit;
        Vector3 impact;
    };

    // Calls every burst visible, so visibility is no reason for a shot to be missing from the
    // record.
    bool IsBurstVisible(const WeaponFireInfo&) const override { return true; }
    float GetHitParticleDuration(const WeaponEffectsDef&) const override { return 0.0f; }
    void SpawnShot(const WeaponFireInfo& fireInfo, const WeaponEffects::ShotInfo& shot,
                   const WeaponHitPlacement& placement) override
    {
        // The arguments are references, so the values are copied out here; the entity and
        // definition pointers are kept for comparison only and are not owned.
        shots.push_back({fireInfo.pEffectsDef, fireInfo.pSource, fireInfo.pTarget, fireInfo.muzzleOffset.offset,
                         fireInfo.startTime, fireInfo.travelTime, shot.time, shot.showsHullHit,
                         placement.hitOffset.offset});
    }

    std::vector<Shot> shots;
};

// A battleship over an enemy planet: its definition drops a bomb every 8 s whose volley is three
// effects flying for 2 s, spaced 8 x 0.5 / 3 s apart, from its mesh's one "Bomb" point.
class IBombPlanetEffectsTest : public Testing::MovementTest
{
protected:
    void SetUp() override
    {
        MovementTest::SetUp();
        m_pWell = CreateWell(L"Planet_Barren", Vector3());
        m_pShip = CreateShip(L"CapitalShip_Halden_Battleship", 0, m_pWell, Vector3(3000.0f, 0.0f, 0.0f));
        // Read before a test body can replace it, since TearDown restores this pointer.
        m_pPrevious = WeaponEffectPresentation::GetPresenter();
        IPlanet& planet = *m_pWell->GetIPlanetPtr();
        planet.StartColonizing(1, 0.0f, true, false);
        GetGalaxy().FlushCreatedEntities();
        GetGalaxy().GetPlayerSystem().GetNormalPlayer(0)->GetIPlayerPtr()->AddDetectedOrbitBody(*m_pWell);
        // The recorder keeps whatever shot it is handed and the volley is counted exactly, so
        // automatic attacks must not add to it.
        m_pShip->GetIAttackerPtr()->SetAutoAttackEnabled(false);
    }

    void TearDown() override
    {
        // A recorder is local to its test body and is gone by now, so the global pointer must stop
        // referring to it before the base teardown runs.
        WeaponEffectPresentation::SetPresenter(m_pPrevious);
        MovementTest::TearDown();
    }

    // Game time until the bomber's period has run out, then one bombing step.
    void Bomb()
    {
        IBombPlanet& bomber = *m_pShip->GetIBombPlanetPtr();
        for (int i = 0; i < 100; ++i)
        {
            GetGalaxy().Update();
            g_TimeSystem.Tick();
        }
        bomber.SetBombingTarget(m_pWell);
        // Only the clock moves here, not the galaxy. The cap of 1000 ticks turns a bomber that
        // never gets ready into a failure below instead of an endless loop.
        for (int i = 0; i < 1000 && bomber.GetBombingProgress() < 1.0f; ++i)
        {
            g_TimeSystem.Tick();
        }
        // A failed ASSERT leaves only this helper, not the test that called it; the callers'
        // health checks then show that no bomb fell.
        ASSERT_GE(bomber.GetBombingProgress(), 1.0f);
        bomber.BombingStep();
    }

    Entity* m_pWell = nullptr;
    Entity* m_pShip = nullptr;
    WeaponEffectPresenter* m_pPrevious = nullptr;
};

TEST_F(IBombPlanetEffectsTest, EachBombLaunchesItsVolleyFromTheBombPointsToThePlanetsSurface)
{
    BombVolleyRecorder presenter;
    WeaponEffectPresentation::SetPresenter(&presenter);
    const float healthBefore = m_pWell->GetIPlanetPtr()->GetHealth();
    Bomb();
    ASSERT_LT(m_pWell->GetIPlanetPtr()->GetHealth(), healthBefore) << "the bomb fell";

    const IBombPlanet& bomber = *m_pShip->GetIBombPlanetPtr();
    const IBombPlanetMeshDefData* const pPoints = bomber.GetBombPointData();
    ASSERT_NE(pPoints, nullptr);
    ASSERT_EQ(pPoints->bombEffectPointIndices.Size(), 1);
    const Mesh* const pMesh = m_pShip->GetIMeshPtr()->GetMesh();
    ASSERT_NE(pMesh, nullptr);
    const Mesh::Point& bombPoint = pMesh->GetMeshPoint(pPoints->bombEffectPointIndices[0]);
    // rfind from position 0 can match only at the start, so this tests for the prefix "Bomb".
    EXPECT_EQ(std::wstring(bombPoint.m_DataString.GetText()).rfind(L"Bomb", 0), 0u);

    // 8 x 0.5 = 4 s shared by three effects gives steps of 4/3 s: 0, 1.333 and 2.667.
    const float startTimes[] = {0.0f, 4.0f / 3.0f, 8.0f / 3.0f};
    // Must stop the test on a mismatch, because the loop indexes the three start times by shot.
    ASSERT_EQ(presenter.shots.size(), 3u);
    const float planetRadius = m_pWell->GetIPlanetPtr()->GetPlanetRadius();
    for (size_t i = 0; i < presenter.shots.size(); ++i)
    {
        const BombVolleyRecorder::Shot& shot = presenter.shots[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(shot.pEffectsDef, &bomber.GetBombPlanetDefinition()->bombEffectsDef);
        EXPECT_EQ(shot.pSource, m_pShip);
        EXPECT_EQ(shot.pTarget, m_pWell);
        EXPECT_EQ(shot.muzzle, bombPoint.m_Position);
        EXPECT_NEAR(shot.startTime, startTimes[i], 1e-5f);
        EXPECT_NEAR(shot.shotTime, startTimes[i], 1e-5f);
        EXPECT_FLOAT_EQ(shot.travelTime, 2.0f);
        EXPECT_TRUE(shot.showsHullHit);
        // On the planet's surface, within 20 degrees of the line to the bomber.
        EXPECT_GT(shot.impact.GetLength(), 0.5f * planetRadius);
        // The bomber stands on the planet's +x side, so the normalized x is the cosine of the
        // angle to it: cos 20° is about 0.94, just above the 0.9 limit.
        EXPECT_GT(shot.impact.GetNormalized().x, 0.9f);
    }
}

// A game without a window has no presenter: the same bomb falls and nothing is asked to show.
TEST_F(IBombPlanetEffectsTest, WithoutAPresenterTheBombFallsAlike)
{
    WeaponEffectPresentation::SetPresenter(nullptr);
    const float healthBefore = m_pWell->GetIPlanetPtr()->GetHealth();
    Bomb();
    EXPECT_LT(m_pWell->GetIPlanetPtr()->GetHealth(), healthBefore);
}

} // namespace
} // namespace Yarv
