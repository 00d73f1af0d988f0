#include "Kt/Render/EntityMeshRenderer.h"

#include "Engine/File/DataFileSystem.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/Selection.h"
#include "Kt/Debug/GameDebugMenu.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityPool.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IRender.h"
#include "Kt/Entity/Interfaces/IShield.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISpatialModification.h"
#include "Kt/Entity/Interfaces/IUserInterface.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Render/CameraSystem.h"
#include "Kt/Render/CoronaSystem.h"
#include "Kt/Render/Effect/EffectSystem.h"
#include "Kt/Render/Effect/EffectView.h"
#include "Kt/Render/Effect/ShieldEffect.h"
#include "Tests/Engine/File/DataTreeFixture.h"
#include "Tests/Engine/Render/RenderTestFixture.h"
#include "Tests/Support/DrawLog.h"
#include "Tests/Support/SeeingEffectView.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

// What one frame made of the one entity in view: the lists it joined and the effects it was drawn
// with, in the renderer's order.
struct ViewerFrame
{
    std::vector<std::string> lists;
    std::vector<std::string> effects;
};

std::string JoinNames(const std::vector<std::string>& names)
{
    std::string joined;
    for (const std::string& name : names)
    {
        joined += (joined.empty() ? "" : " ") + name;
    }
    return joined.empty() ? "-" : joined;
}

// The shipped data on the null device, with one buff more that makes its carrier an illusion, and
// three Halden players: 0 watches, 1 has made peace with 0, 2 has not. The main view's camera looks
// along +z from the origin.
class EntityMeshRendererViewerTest : public Testing::RenderTest
{
protected:
    static constexpr int WATCHER = 0;
    static constexpr int FRIEND = 1;
    static constexpr int STRANGER = 2;
    static constexpr int NOBODY = -1;

    void SetUp() override
    {
        RenderTest::SetUp();
        AddIllusionBuffToShippedData();
        g_CoronaSystem.Load();
        m_Entities.Load();
        m_Pool.StartUp();
        g_TimeSystem.SetGameTime(0, 0.0);
        m_Galaxy.StartUp();
        PlayerSystem& players = m_Galaxy.GetPlayerSystem();
        PlayerSetup setup;
        setup.type = PlayerSetupType::SinglePlayerSkirmish;
        for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
        {
            setup.GetSlot(i).status = PlayerSetupSlotStatus::Human;
        }
        players.SetPlayerSetup(setup);
        for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
        {
            players.CreateNormalPlayer(i, EntityDefName(L"Player_Halden"));
        }
        players.BuildAllPlayersArray();
        GetPlayer(WATCHER).ChangeAlliance(FRIEND, AllianceType::PeaceTreaty, true);
        GetPlayer(FRIEND).ChangeAlliance(WATCHER, AllianceType::PeaceTreaty, true);
        ASSERT_TRUE(GetPlayer(WATCHER).IsAtPeaceWith(FRIEND));
        ASSERT_FALSE(GetPlayer(WATCHER).IsAtPeaceWith(STRANGER));

        Platform::GfxViewport viewport;
        viewport.width = 800;
        viewport.height = 600;
        m_Cameras.SetViewport(CameraID::MainView, viewport);
        m_Cameras.StartUp(m_Galaxy);
        CameraController& controller = m_Cameras.GetMainCameraController();
        controller.ResetAngles();
        controller.SetDistanceToTarget(100.0f);
        GalaxyBasis target;
        target.position = GalaxyPosition(0, 0, 0, Vector3(0.0f, 0.0f, 100.0f));
        controller.SetTargetBasis(target);
    }

    void TearDown() override
    {
        m_Cameras.ShutDown();
        m_Galaxy.ShutDown(false);
        m_Pool.ShutDown();
        m_Entities.Unload();
        g_CoronaSystem.Release();
        g_TimeSystem.SetGameTime(0, 0.0);
        RenderTest::TearDown();
    }

    // The shipped manifest read through the search path and written ahead of it with the buff
    // "TestIllusion" added.
    void AddIllusionBuffToShippedData()
    {
        DataFileSystem::Path path;
        ASSERT_TRUE(g_Core.GetDataFileSystem().FindFile(path, L"", L"entity.manifest", true));
        std::ifstream file(Testing::ToNarrow(path), std::ios::binary);
        std::string manifest((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        const std::string countKey = "entityNameCount ";
        const size_t at = manifest.find(countKey);
        ASSERT_NE(at, std::string::npos);
        const size_t digits = at + countKey.size();
        const size_t end = manifest.find_first_not_of("0123456789", digits);
        const int count = std::stoi(manifest.substr(digits, end - digits));
        manifest.replace(digits, end - digits, std::to_string(count + 2));
        manifest += "entityName \"TestIllusion.entity\"\r\n";
        manifest += "entityName \"TestShieldShown.entity\"\r\n";
        UseScratchData();
        WriteDataFile("entity.manifest", manifest);
        WriteDataFile("GameInfo/TestIllusion.entity",
                      "TXT\nentityType \"Buff\"\nonReapplyDuplicateType \"PrioritizeNewBuffs\"\n"
                      "buffStackingLimitType \"ForAllPlayers\"\nstackingLimit 0\n"
                      "buffExclusivityForAIType \"NotExclusive\"\nisInterruptable FALSE\nisChannelling FALSE\n"
                      "numInstantActions 0\nnumPeriodicActions 0\nnumOverTimeActions 0\nnumEntityModifiers 0\n"
                      "numEntityBoolModifiers 1\nentityBoolModifier \"IsIllusionShip\"\nnumFinishConditions 0\n");
        WriteDataFile("GameInfo/TestShieldShown.entity",
                      "TXT\nentityType \"Buff\"\nonReapplyDuplicateType \"PrioritizeNewBuffs\"\n"
                      "buffStackingLimitType \"ForAllPlayers\"\nstackingLimit 0\n"
                      "buffExclusivityForAIType \"NotExclusive\"\nisInterruptable FALSE\nisChannelling FALSE\n"
                      "numInstantActions 0\nnumPeriodicActions 0\nnumOverTimeActions 0\nnumEntityModifiers 0\n"
                      "numEntityBoolModifiers 1\nentityBoolModifier \"HasShieldMeshEffect\"\nnumFinishConditions 0\n");
    }

    IPlayer& GetPlayer(int index) { return *m_Galaxy.GetPlayerSystem().GetNormalPlayer(index)->GetIPlayerPtr(); }

    // The entity ahead of the camera at the distance, owned as given and near enough for a mesh.
    Entity* CreateInView(const wchar_t* defName, int ownerIndex, float distance)
    {
        Entity* const pEntity = m_Galaxy.CreateEntity(EntityDefName(defName));
        EXPECT_NE(pEntity, nullptr) << Testing::ToNarrow(defName);
        if (pEntity == nullptr)
        {
            return nullptr;
        }
        if (ownerIndex != NOBODY)
        {
            pEntity->GetIPlayerOwnedPtr()->SetPlayerIndex(ownerIndex, true);
        }
        GalaxyBasis basis;
        basis.position = GalaxyPosition(0, 0, 0, Vector3(0.0f, 0.0f, distance));
        pEntity->GetISpatialModificationPtr()->SetSpatialBasis(basis);
        pEntity->GetIRenderPtr()->ResetBasis();
        pEntity->GetIMeshPtr()->GetMeshVisibility().Update(0, 0.0f, 500.0f);
        m_Galaxy.FlushCreatedEntities();
        return pEntity;
    }

    void Release(Entity* pEntity)
    {
        m_Galaxy.ReleaseEntity(pEntity);
        m_Galaxy.FlushReleasedEntities();
    }

    void MakeIllusion(Entity& ship) { ApplyBuff(ship, L"TestIllusion", BuffEntityBoolModifierType::IsIllusionShip); }

    void ApplyBuff(Entity& ship, const wchar_t* buffName, BuffEntityBoolModifierType::Enum modifier)
    {
        IBuffContainer& buffs = *ship.GetIBuffContainerPtr();
        buffs.ApplyBuff(EntityDefName(buffName), nullptr, nullptr, nullptr, nullptr, 0, 0.0f, 0.0f);
        m_Galaxy.FlushCreatedEntities();
        buffs.Update(0.5f);
        ASSERT_TRUE(buffs.GetBoolModifier(modifier));
    }

    // One frame of the main view. Drawing reads the simulation and never changes it: the galaxy's
    // full checksum is the same after the frame as before.
    ViewerFrame DrawFrame(const Entity& entity)
    {
        const int32_t before = m_Galaxy.GetCheckSum(true);
        GetDevice().ClearDrawLog();
        m_Cameras.Update(m_Galaxy, 0, 0.0f);
        const EntityMeshRenderer& renderer = m_Cameras.GetEntityMeshRenderer(CameraID::MainView);
        ViewerFrame frame;
        const std::pair<const char*, const EntityMeshRenderer::EntityPtrList*> lists[] = {
            {"asteroids", &renderer.GetCachedAsteroids()},
            {"ships", &renderer.GetCachedShips()},
            {"structuresBuilding", &renderer.GetCachedStructuresBuilding()},
            {"shipsPhasedOut", &renderer.GetCachedShipsPhasedOut()},
            {"shields", &renderer.GetCachedShieldEntities()},
            {"planets", &renderer.GetCachedPlanets()},
            {"colonizedPlanets", &renderer.GetCachedColonizedPlanets()},
        };
        for (const auto& [name, pList] : lists)
        {
            for (const Entity* pListed : *pList)
            {
                if (pListed == &entity)
                {
                    frame.lists.push_back(name);
                }
            }
        }
        m_Cameras.RenderEntityMeshes(CameraID::MainView, false);
        m_Cameras.EndFrame();
        for (const Platform::GfxDrawRecord& record : GetDevice().GetDrawLog())
        {
            if (frame.effects.empty() || frame.effects.back() != record.effectName)
            {
                frame.effects.push_back(record.effectName);
            }
        }
        EXPECT_EQ(m_Galaxy.GetCheckSum(true), before) << "drawing changed the simulation";
        return frame;
    }

    EntitySystem m_Entities;
    EntityPool m_Pool;
    Galaxy m_Galaxy{m_Pool};
    CameraSystem m_Cameras;
};

// A well's body shows its mesh and corona only to a watcher that has explored the well; nobody
// watching sees every well. A planet is still listed for its colonized icon either way.
TEST_F(EntityMeshRendererViewerTest, OnlyExploredWellsShowTheirBodies)
{
    struct Case
    {
        const wchar_t* defName;
        int watcher;
        bool isExplored;
        const char* lists;
        const char* effects;
    };
    const Case cases[] = {
        {L"Planet_Terran", WATCHER, true, "planets colonizedPlanets", "Kt_PlanetCorona.fx Kt_Planet.fx"},
        {L"Planet_Terran", WATCHER, false, "colonizedPlanets", "-"},
        {L"Planet_Terran", NOBODY, false, "planets colonizedPlanets", "Kt_PlanetCorona.fx Kt_Planet.fx"},
        {L"Planet_AsteroidBelt", WATCHER, true, "asteroids colonizedPlanets", "Kt_Asteroid.fx"},
        {L"Planet_AsteroidBelt", WATCHER, false, "colonizedPlanets", "-"},
        {L"Planet_AsteroidBelt", NOBODY, false, "asteroids colonizedPlanets", "Kt_Asteroid.fx"},
    };
    for (const Case& c : cases)
    {
        const std::string label = Testing::ToNarrow(c.defName) + " watched by " + std::to_string(c.watcher) +
                                  (c.isExplored ? ", explored" : ", unexplored");
        m_Galaxy.GetPlayerSystem().SetActivePlayerIndex(c.watcher);
        Entity* const pWell = CreateInView(c.defName, NOBODY, 20000.0f);
        ASSERT_NE(pWell, nullptr);
        ASSERT_NE(pWell->GetIMeshPtr()->GetMesh(), nullptr) << label;
        // The players' views of the well, as the galaxy's generator makes them.
        pWell->GetIOrbitBodyPtr()->SetUpPlayerInfo();
        m_Galaxy.FlushCreatedEntities();
        ASSERT_NE(pWell->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(WATCHER), nullptr);
        pWell->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(WATCHER)->SetExplored(c.isExplored);
        const ViewerFrame frame = DrawFrame(*pWell);
        EXPECT_EQ(JoinNames(frame.lists), c.lists) << label;
        EXPECT_EQ(JoinNames(frame.effects), c.effects) << label;
        Release(pWell);
    }
}

// An illusion looks phased out to its owner and to players at peace with the owner, and like a real
// ship to everyone else, nobody watching included; a real ship looks real to all.
TEST_F(EntityMeshRendererViewerTest, IllusionsGiveThemselvesAwayOnlyToTheirOwnersAndTheirFriends)
{
    struct Case
    {
        int owner;
        int watcher;
        bool isIllusion;
        const char* lists;
        const char* effects;
    };
    const Case cases[] = {
        {WATCHER, WATCHER, true, "shipsPhasedOut", "Kt_ShipPhasedOut.fx"},
        {FRIEND, WATCHER, true, "shipsPhasedOut", "Kt_ShipPhasedOut.fx"},
        {WATCHER, FRIEND, true, "shipsPhasedOut", "Kt_ShipPhasedOut.fx"},
        {STRANGER, WATCHER, true, "ships", "Kt_Ship.fx"},
        {WATCHER, STRANGER, true, "ships", "Kt_Ship.fx"},
        {STRANGER, NOBODY, true, "ships", "Kt_Ship.fx"},
        {WATCHER, WATCHER, false, "ships", "Kt_Ship.fx"},
        {FRIEND, WATCHER, false, "ships", "Kt_Ship.fx"},
        {STRANGER, WATCHER, false, "ships", "Kt_Ship.fx"},
    };
    for (const Case& c : cases)
    {
        const std::string label = "owned by " + std::to_string(c.owner) + ", watched by " + std::to_string(c.watcher) +
                                  (c.isIllusion ? ", illusion" : ", real");
        m_Galaxy.GetPlayerSystem().SetActivePlayerIndex(c.watcher);
        Entity* const pShip = CreateInView(L"Frigate_Halden_Light", c.owner, 1000.0f);
        ASSERT_NE(pShip, nullptr);
        if (c.isIllusion)
        {
            MakeIllusion(*pShip);
        }
        EXPECT_EQ(EntityMeshRenderer::IsRenderedPhasedOut(*pShip), std::string(c.lists) == "shipsPhasedOut") << label;
        const ViewerFrame frame = DrawFrame(*pShip);
        EXPECT_EQ(JoinNames(frame.lists), c.lists) << label;
        EXPECT_EQ(JoinNames(frame.effects), c.effects) << label;
        Release(pShip);
    }
}

// The ship pass gives each ship the glow of its flash: white, at the strength of the flash of its
// last order or of its selection while it stays selected, fading out over three real seconds. The
// times are real seconds as the interface stamps them.
TEST_F(EntityMeshRendererViewerTest, AShipGlowsWithTheFlashOfItsOrderOrSelectionUntilItFades)
{
    m_Galaxy.GetPlayerSystem().SetActivePlayerIndex(WATCHER);
    Entity* const pShip = CreateInView(L"Frigate_Halden_Light", WATCHER, 1000.0f);
    ASSERT_NE(pShip, nullptr);
    IUserInterface& userInterface = *pShip->GetIUserInterfacePtr();
    struct Case
    {
        const char* what;
        double orderTime;    // -1: never ordered
        double selectedTime; // -1: never selected
        bool isStillSelected;
        double at;
        float alpha;
    };
    const Case cases[] = {
        {"never ordered nor selected", -1.0, -1.0, false, 50.0, 0.0f},
        {"at the order", 50.0, -1.0, false, 50.0, 1.0f},
        {"a second after the order", 50.0, -1.0, false, 51.0, 2.0f / 3.0f},
        {"half way", 50.0, -1.0, false, 51.5, 0.5f},
        {"three seconds after the order", 50.0, -1.0, false, 53.0, 0.0f},
        {"long after the order", 50.0, -1.0, false, 80.0, 0.0f},
        {"selected a moment ago", -1.0, 60.0, true, 60.75, 0.75f},
        {"deselected: the selection no longer flashes", -1.0, 60.0, false, 60.75, 0.0f},
        {"the newer of order and selection", 59.0, 60.0, true, 61.5, 0.5f},
    };
    for (const Case& c : cases)
    {
        userInterface.SetSelected(false, 0.0);
        if (c.selectedTime >= 0.0)
        {
            userInterface.SetSelected(true, c.selectedTime);
            if (!c.isStillSelected)
            {
                userInterface.SetSelected(false, c.selectedTime + 0.5);
            }
        }
        // Selecting counts as an order: the order's own time is stamped after it.
        userInterface.SetLastUserOrderTime(c.orderTime);
        const Color glow = EntityMeshRenderer::GetFlashColor(*pShip, c.at);
        EXPECT_FLOAT_EQ(glow.a, c.alpha) << c.what;
        EXPECT_EQ(glow.r, 1.0f) << c.what;
        EXPECT_EQ(glow.g, 1.0f) << c.what;
        EXPECT_EQ(glow.b, 1.0f) << c.what;
    }
    // The glow is drawn with the ship effect, and drawing it changes nothing of the simulation.
    userInterface.SetLastUserOrderTime(g_TimeSystem.GetRealTime());
    const ViewerFrame frame = DrawFrame(*pShip);
    EXPECT_EQ(JoinNames(frame.lists), "ships");
    EXPECT_EQ(JoinNames(frame.effects), "Kt_Ship.fx");
    // An entity without a user interface never flashes.
    const Entity& player = *m_Galaxy.GetPlayerSystem().GetNormalPlayer(WATCHER);
    ASSERT_EQ(player.GetIUserInterfacePtr(), nullptr);
    EXPECT_EQ(EntityMeshRenderer::GetFlashColor(player, 0.0).a, 0.0f);
    Release(pShip);
}

// Shielded ships make their shield bubble with them, from the mesh data alone: this device draws
// nothing, and the mesh has nothing on it until it is drawn. A ship without shield points has none,
// and the last ship to let go of a bubble leaves it unreferenced.
TEST_F(EntityMeshRendererViewerTest, ShieldedShipsMakeTheirShieldBubbleWithoutDrawing)
{
    struct Case
    {
        const wchar_t* defName;
        const wchar_t* shieldMesh;
        float shieldRadius;
    };
    const Case cases[] = {
        {L"Frigate_Halden_Light", L"Shield_Frigate_Halden_Light", 66.0f},
        {L"Frigate_Halden_Envoy", L"Shield_Frigate_Halden_Scout", 41.25f},
        {L"CapitalShip_Sorr_Battleship", L"Shield_CapitalShip_Sorr_Battleship", 241.9351f},
        {L"Frigate_Halden_Constructor", nullptr, 0.0f},
        {L"Frigate_Sorr_Cargo", nullptr, 0.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Testing::ToNarrow(c.defName));
        Entity* const pShip = CreateInView(c.defName, WATCHER, 1000.0f);
        ASSERT_NE(pShip, nullptr);
        const IShield* const pShield = pShip->GetIShieldPtr();
        ASSERT_NE(pShield, nullptr);
        const Mesh* const pMesh = pShield->GetShieldMesh();
        if (c.shieldMesh == nullptr)
        {
            EXPECT_EQ(pMesh, nullptr);
            EXPECT_EQ(pShield->GetShieldRadius(), 0.0f);
            Release(pShip);
            continue;
        }
        ASSERT_NE(pMesh, nullptr);
        EXPECT_NEAR(pShield->GetShieldRadius(), c.shieldRadius, 0.01f);
        EXPECT_FALSE(pMesh->HasInfoForRendering());
        const int references = pMesh->GetRefCount();
        EXPECT_GE(references, 1);
        Release(pShip);
        EXPECT_EQ(pMesh->GetRefCount(), references - 1);
    }
}

// A ship's bubble is drawn, faint in its owner's shield colour, only while a buff shows it or, with
// the developer switch on, while it is selected; a ship without a bubble is never listed.
TEST_F(EntityMeshRendererViewerTest, ABuffThatShowsTheShieldDrawsTheBubble)
{
    struct Case
    {
        const wchar_t* defName;
        bool isShown;
        const char* lists;
        const char* effects;
    };
    const Case cases[] = {
        {L"Frigate_Halden_Light", false, "ships", "Kt_Ship.fx"},
        {L"Frigate_Halden_Light", true, "ships shields", "Kt_Ship.fx Kt_Shield.fx"},
        {L"Frigate_Halden_Constructor", true, "ships", "Kt_Ship.fx"},
    };
    m_Galaxy.GetPlayerSystem().SetActivePlayerIndex(WATCHER);
    for (const Case& c : cases)
    {
        const std::string label = Testing::ToNarrow(c.defName) + (c.isShown ? ", shown" : ", not shown");
        Entity* const pShip = CreateInView(c.defName, WATCHER, 1000.0f);
        ASSERT_NE(pShip, nullptr);
        if (c.isShown)
        {
            ApplyBuff(*pShip, L"TestShieldShown", BuffEntityBoolModifierType::HasShieldMeshEffect);
        }
        EXPECT_EQ(EntityMeshRenderer::IsShieldShown(*pShip), std::string(c.lists).find("shields") != std::string::npos)
            << label;
        const ViewerFrame frame = DrawFrame(*pShip);
        EXPECT_EQ(JoinNames(frame.lists), c.lists) << label;
        EXPECT_EQ(JoinNames(frame.effects), c.effects) << label;
        Release(pShip);
    }

    // The developer switch shows the bubble of a selected ship without the buff, and of no other.
    BoolDebugMenuItem& showShield = g_Game.GetDebugMenu().m_ShowEntityShield;
    const Case developerCases[] = {
        {L"Frigate_Halden_Light", true, "ships shields", "Kt_Ship.fx Kt_Shield.fx"},
        {L"Frigate_Halden_Light", false, "ships", "Kt_Ship.fx"},
        {L"Frigate_Halden_Constructor", true, "ships", "Kt_Ship.fx"},
    };
    showShield.Select(true);
    ASSERT_TRUE(showShield.GetValue());
    for (const Case& c : developerCases)
    {
        const std::string label = Testing::ToNarrow(c.defName) + (c.isShown ? ", selected" : ", not selected");
        Entity* const pShip = CreateInView(c.defName, WATCHER, 1000.0f);
        ASSERT_NE(pShip, nullptr);
        if (c.isShown)
        {
            g_Selection.SelectOnly(pShip);
        }
        const ViewerFrame frame = DrawFrame(*pShip);
        EXPECT_EQ(JoinNames(frame.lists), c.lists) << label;
        EXPECT_EQ(JoinNames(frame.effects), c.effects) << label;
        g_Selection.OnEntityReleased(pShip);
        Release(pShip);
    }
    showShield.Select(true);
    EXPECT_FALSE(showShield.GetValue());

    const Color shieldColor = GetPlayer(WATCHER).GetDef().data.shieldData.shieldColor;
    Entity* const pShip = CreateInView(L"Frigate_Halden_Light", WATCHER, 1000.0f);
    const Color drawn = EntityMeshRenderer::GetShieldColor(*pShip);
    EXPECT_EQ(drawn.r, shieldColor.r);
    EXPECT_EQ(drawn.g, shieldColor.g);
    EXPECT_EQ(drawn.b, shieldColor.b);
    Release(pShip);
}

// A shield hit draws the ship's whole bubble with the impact effect for its three seconds; a ship
// without a bubble gets the hit but no drawing. Once its ship is released the hit goes with it and
// is never drawn again.
TEST_F(EntityMeshRendererViewerTest, AShieldHitLightsTheBubbleUntilItsShipIsGone)
{
    struct Case
    {
        const wchar_t* defName;
        int triangles;
    };
    // The shield bubbles are icospheres split twice: 20 x 4 x 4 triangles.
    const Case cases[] = {{L"Frigate_Halden_Light", 320}, {L"Frigate_Halden_Constructor", 0}};
    Testing::SeeingEffectView view(true);
    g_EffectSystem.Clear();
    g_EffectSystem.SetView(&view);
    const auto drawnImpactTriangles = [this]()
    {
        GetDevice().ClearDrawLog();
        g_EffectSystem.Render();
        return Testing::CountDrawnPrimitives(GetDevice(), "Kt_ShieldImpact.fx");
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(Testing::ToNarrow(c.defName));
        Entity* const pShip = CreateInView(c.defName, WATCHER, 1000.0f);
        ASSERT_NE(pShip, nullptr);
        ShieldEffectInfo info;
        info.pEntity = pShip;
        info.impactPoint = Vector3(0.0f, 0.0f, 66.0f);
        ASSERT_NE(g_EffectSystem.CreateShieldEffect(info, nullptr, 0.0f), nullptr);
        g_EffectSystem.Update(0.0f);
        EXPECT_EQ(drawnImpactTriangles(), c.triangles);
        g_EffectSystem.Update(2.5f);
        EXPECT_EQ(drawnImpactTriangles(), c.triangles);
        EXPECT_EQ(g_EffectSystem.GetPoolStatistics(EffectSystem::POOL_SHIELDS).liveCount, 1);
        // The game tells the effects of every entity it releases.
        g_EffectSystem.OnEntityRemoved(*pShip, true);
        Release(pShip);
        EXPECT_EQ(g_EffectSystem.GetPoolStatistics(EffectSystem::POOL_SHIELDS).liveCount, 0);
        EXPECT_EQ(drawnImpactTriangles(), 0);
    }
    // Past three seconds a hit is over.
    Entity* const pShip = CreateInView(L"Frigate_Halden_Light", WATCHER, 1000.0f);
    ShieldEffectInfo info;
    info.pEntity = pShip;
    g_EffectSystem.CreateShieldEffect(info, nullptr, 0.0f);
    g_EffectSystem.Update(0.0f);
    EXPECT_EQ(drawnImpactTriangles(), 320);
    g_EffectSystem.Update(3.01f);
    EXPECT_EQ(drawnImpactTriangles(), 0);
    EXPECT_EQ(g_EffectSystem.GetPoolStatistics(EffectSystem::POOL_SHIELDS).liveCount, 0);
    Release(pShip);
    g_EffectSystem.Clear();
    g_EffectSystem.SetView(nullptr);
}

} // namespace
} // namespace Yarv
