/*
 * Sets up a galaxy with its players from the shipped data and follows one hangar defence for each
 * of two races from creation to completion. Each row first checks the definition, then the live
 * entity while it is under construction, and then the same entity once finished. SetUp brings the
 * layers up from data files to galaxy, and TearDown takes them down in reverse.
 */
#include "Engine/Core/Core.h"
#include "Engine/File/DataFileSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/EntityPool.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IAttacker.h"
#include "Kt/Entity/Interfaces/IBuildOverTime.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISquadOwner.h"
#include "Kt/Entity/Types/PlanetModuleOrbit_HangarDefense.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Engine/File/DataTreeFixture.h"

#include <gtest/gtest.h>

namespace Yarv
{
namespace
{

// The shipped hangar defences in a started galaxy of two races.
class HangarDefenseTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        DataFileSystem& data = g_Core.GetDataFileSystem();
        // The file system belongs to the global core, so whatever an earlier test left in it is
        // dropped before the shipped data is set up.
        data.Clear();
        data.Setup();
        g_GameplayConstantsSystem.StartUp();
        m_EntitySystem.Load();
        m_Pool.StartUp();
        g_TimeSystem.SetGameTime(0, 0.0);
        m_pGalaxy = new Galaxy(m_Pool);
        m_pGalaxy->StartUp();
        PlayerSystem& players = m_pGalaxy->GetPlayerSystem();
        PlayerSetup setup;
        setup.GetSlot(0).status = PlayerSetupSlotStatus::Human;
        setup.GetSlot(1).status = PlayerSetupSlotStatus::AI;
        players.SetPlayerSetup(setup);
        // Even indexes are Halden and odd ones Sorr, so player 0 is Halden and player 1 is Sorr,
        // as the owners in the test's table expect.
        for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
        {
            players.CreateNormalPlayer(i, EntityDefName(i % 2 == 0 ? L"Player_Halden" : L"Player_Sorr"));
        }
        players.BuildAllPlayersArray();
    }

    void TearDown() override
    {
        // The galaxy goes before the pool it was constructed on.
        m_pGalaxy->ShutDown(false);
        delete m_pGalaxy;
        m_Pool.ShutDown();
        m_EntitySystem.Unload();
        g_GameplayConstantsSystem.ShutDown();
        g_Core.GetDataFileSystem().Clear();
    }

    // The reference is to an entity that the galaxy manages, so the caller has to release it
    // through the galaxy.
    Entity& CreateHangar(const wchar_t* name, int ownerIndex)
    {
        Entity* const pHangar = m_pGalaxy->CreateEntity(EntityDefName(name));
        pHangar->GetIPlayerOwnedPtr()->SetPlayerIndex(ownerIndex, true);
        m_pGalaxy->FlushCreatedEntities();
        return *pHangar;
    }

    EntitySystem m_EntitySystem;
    EntityPool m_Pool;
    // A pointer, because the galaxy is constructed in SetUp, after the pool has started.
    Galaxy* m_pGalaxy = nullptr;
};

// A hangar defence keeps its race's carrier squads and two squads' room; it fights with fighters,
// and builds them only once it is finished.
TEST_F(HangarDefenseTest, AFinishedHangarBuildsItsRacesSquads)
{
    const struct
    {
        const wchar_t* module;
        // Has to be a player of the module's own race, by the even and odd rule in SetUp.
        int owner;
        const wchar_t* firstSquad;
    } cases[] = {
        {L"PlanetModule_Halden_HangarDefense", 0, L"Squad_Halden_Interceptor"},
        {L"PlanetModule_Sorr_HangarDefense", 1, L"Squad_Sorr_Interceptor"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(Testing::ToNarrow(c.module));
        const auto& def = static_cast<const PlanetModuleOrbit_HangarDefenseDef&>(
            *m_EntitySystem.GetEntityDef(EntityDefName(c.module)));
        EXPECT_STREQ(def.squadOwnerDef.squadTypeEntityDef[0].GetText(), c.firstSquad);
        EXPECT_EQ(def.baseCommandPoints, 2);
        EXPECT_TRUE(def.attackerDef.usesFighterAttack);

        Entity& hangar = CreateHangar(c.module, c.owner);
        ISquadOwner& hangars = *hangar.GetISquadOwnerPtr();
        // Having squads and being able to build them are separate answers: the first is already
        // true during construction, the second is not.
        EXPECT_TRUE(hangars.AreSquadsAvailable());
        EXPECT_EQ(hangars.GetCommandPoints(), 2);
        EXPECT_FALSE(hangars.CanBuildSquads()) << "under construction";
        // Its mesh, with the points its squads launch from.
        ASSERT_EQ(def.changeMeshDef.meshNameInfos.Size(), 1);
        EXPECT_STREQ(def.changeMeshDef.meshNameInfos[0].meshName.GetText(), c.module);

        // Nothing else happens between the two CanBuildSquads checks, so finishing the
        // construction is what turns the answer from false to true.
        hangar.GetIBuildOverTimePtr()->FinishConstructionAtOnce(c.owner);
        EXPECT_TRUE(hangars.CanBuildSquads());
        // Ends the row's hangar, so the next race starts without it; the references hangar and
        // hangars must not be used after the flush.
        m_pGalaxy->ReleaseEntity(&hangar);
        m_pGalaxy->FlushReleasedEntities();
    }
}

} // namespace
} // namespace Yarv
