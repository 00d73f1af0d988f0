/*
 * Plays out events in a live galaxy and checks the notices that come of them: their text, their
 * type and what they focus. The fixture attaches an event system of its own to the player system,
 * so whatever the simulation raises lands where the tests can read it. The tests note the next
 * instance id, act through the entities, players or commands, then look up the ids handed out
 * since. Rows of a table share one galaxy and run from top to bottom, so a row can rest on what
 * earlier ones did. The gain of a planet is read from the log instead, and the last test calls the
 * formatter directly.
 */
#include "Kt/Core/GameEventText.h"
#include "Engine/Core/Core.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/String/StringSystem.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/AI/BuildPlanetModulesAI.h"
#include "Kt/AI/PlayerDiplomacyAI.h"
#include "Kt/Command/Types/PingAllyRequestCommand.h"
#include "Kt/Command/Types/PingCommand.h"
#include "Kt/Core/GameEvent.h"
#include "Kt/Core/GameEventEnvironment.h"
#include "Kt/Core/GameEventSystem.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IName.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IPing.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetBonus.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IResearchSubject.h"
#include "Kt/Entity/Interfaces/IShipBuilder.h"
#include "Kt/Entity/Support/PlanetModules.h"
#include "Kt/Entity/Support/PlayerOrbitBodyInfo.h"
#include "Kt/Galaxy/GalaxyPosition.h"
#include "Kt/Galaxy/Market.h"
#include "Kt/Galaxy/SensorSystem.h"
#include "Kt/Player/PlayerConst.h"
#include "Kt/Player/PlayerEconomyTypes.h"
#include "Tests/Kt/Entity/Interfaces/MovementFixture.h"
#include "Tests/Support/FakeClock.h"
#include "Tests/Support/ReportRecorder.h"
#include <functional>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

// A running game on the shipped data and string table, player 0 the local player, whose notices
// reach a game event system of its own.
class GameEventTextTest : public Testing::MovementTest
{
protected:
    // The base goes first because the steps after it work on its galaxy and players. The names are
    // set here because the expected texts spell them out.
    void SetUp() override
    {
        MovementTest::SetUp();
        m_Events.LoadData();
        // The player system is given a pointer to a member of this fixture, which is why TearDown
        // has to take it away again.
        GetGalaxy().GetPlayerSystem().SetGameEventSystem(&m_Events);
        SetPlayerName(0, L"Arden");
        SetPlayerName(1, L"Vessa");
        // Arden and Vessa regard each other well enough for every treaty they sign to hold.
        Player(0).GetDiplomacyAI().ChangeRelationship(1, RelationshipChangeType::DiplomaticAction, 30.0f);
        // The regard is set once on each side, since each player's diplomacy AI is told only about
        // the other player.
        Player(1).GetDiplomacyAI().ChangeRelationship(0, RelationshipChangeType::DiplomaticAction, 30.0f);
    }
    // Detaches the event system while the galaxy still stands. The base's own teardown then has no
    // notice to send to it, and no pointer to m_Events is left behind when the fixture is
    // destroyed.
    void TearDown() override
    {
        GetGalaxy().GetPlayerSystem().SetGameEventSystem(nullptr);
        MovementTest::TearDown();
    }
    void SetPlayerName(int index, const wchar_t* name)
    {
        GetGalaxy().GetPlayerSystem().GetAnyPlayer(index)->GetIPlayerPtr()->SetName(name);
    }
    // Dereferences without a check, so the index must be that of a player who exists in the test
    // galaxy.
    IPlayer& Player(int index) { return *GetGalaxy().GetPlayerSystem().GetAnyPlayer(index)->GetIPlayerPtr(); }
    GameEventSystem& Events() { return m_Events; }
    // The listed event of the instance id, in whichever category it went.
    const GameEvent* FindEvent(int32_t instanceId) const
    {
        // Events are listed per category and a test knows only the id, so every category is
        // walked. The result points at the event GetEvent refers to, not at a copy made here; the
        // tests read it before they raise anything more.
        for (int category = 0; category < GameEventCategory::Count; ++category)
        {
            const auto kind = static_cast<GameEventCategory::Enum>(category);
            for (int i = 0; i < m_Events.GetEventCount(kind); ++i)
            {
                if (m_Events.GetEvent(kind, i).instanceId == instanceId)
                {
                    return &m_Events.GetEvent(kind, i);
                }
            }
        }
        // Null means that no category lists the id. The table tests treat that as a failure, the
        // batch test counts it as no notice.
        return nullptr;
    }
    // An owner index of -1 leaves the planet as it was created. The name is given before the
    // owner, so that anything announced by the change of owner can already use it.
    Entity* CreateNamedPlanet(const wchar_t* name, int ownerIndex)
    {
        // Moves on before placing, so the first planet stands at x = 300000 and the second at
        // 600000. DiscoverPlanet steps the same counter, which keeps planets of both helpers
        // apart.
        m_NextX += 300000.0f;
        Entity* const pPlanet = CreateWell(L"Planet_Terran", Vector3(m_NextX, 0.0f, 0.0f));
        pPlanet->GetINamePtr()->SetName(name);
        if (ownerIndex != -1)
        {
            pPlanet->GetIPlanetPtr()->ChangeOwner(ownerIndex, IPlanet::OWNER_CHANGE_OTHER);
        }
        return pPlanet;
    }
    // A planet of the owner that player 0 sees now.
    Entity* CreateSeenPlanet(const wchar_t* name, int ownerIndex)
    {
        // The cases that use this helper expect exactly one notice in all, so marking the planet
        // as detected must not raise a discovery notice here. DiscoverPlanet is the helper for
        // that.
        Entity* const pPlanet = CreateNamedPlanet(name, ownerIndex);
        pPlanet->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0)->MarkDetected();
        return pPlanet;
    }
    // A planet of the owner that player 0 has never seen, reached by one of player 0's frigates and
    // then seen twice: only the first sight discovers it.
    Entity* DiscoverPlanet(const wchar_t* name, int ownerIndex)
    {
        m_NextX += 300000.0f;
        // Built by hand instead of through CreateWell, so that the first sight of it is still to
        // come. The basis is set before the created entities are flushed, and the players' views
        // are set up before player 0's view is asked for below.
        Entity* const pPlanet = GetGalaxy().CreateEntity(EntityDefName(L"Planet_Terran"));
        pPlanet->GetISpatialModificationPtr()->SetSpatialBasis(At(Vector3(m_NextX, 0.0f, 0.0f)));
        GetGalaxy().FlushCreatedEntities();
        pPlanet->GetIOrbitBodyPtr()->SetUpPlayerInfo();
        pPlanet->GetINamePtr()->SetName(name);
        if (ownerIndex != -1)
        {
            // Sets the owner directly. ChangeOwner is what other cases use to raise notices, and
            // here the discovery must be the only one.
            pPlanet->GetIPlayerOwnedPtr()->SetPlayerIndex(ownerIndex, true);
        }
        CreateShip(L"Frigate_Halden_Light", 0, pPlanet, Vector3(3000.0f, 0.0f, 0.0f));
        PlayerOrbitBodyInfo& view = *pPlanet->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0);
        view.MarkDetected();
        // A second notice from this call would move the next instance id on by 2, and the caller's
        // check for an advance of 1 would fail.
        view.MarkDetected();
        return pPlanet;
    }

private:
    // The game events of a started game whose local player is player 0.
    class StartedGameEvents : public GameEventGameEnvironment
    {
    public:
        // Player 0 is "we" and "you" in all the expected texts below.
        int32_t GetLocalPlayerIndex() const override { return 0; }
        bool IsSimulationStarted() const override { return true; }
    };
    // Must stay declared above m_Events: members are built in the order of declaration, and
    // m_Events takes this object in its constructor. Destruction runs the other way, so the
    // environment also outlives the event system.
    StartedGameEvents m_Environment;
    GameEventSystem m_Events{m_Environment};
    // The x of the planet placed last, 0 before the first. It only grows.
    float m_NextX = 0.0f;
};

// Each raising site hands the game event system its notice with the looked-up text filled in with
// the names and numbers of what happened, and with the focus the player follows to it.
TEST_F(GameEventTextTest, NoticesCarryTheirFormattedTextsAndFocus)
{
    struct Case
    {
        const char* name;
        std::function<Entity*()> raise; // gives the entity the notice must focus, or null
        GameEventType::Enum type;
        const wchar_t* text;
        GameEventFocusActionType::Enum focusAction;
        // The player whose window the focus action opens, or -1 where the action concerns no
        // single player.
        int focusPlayer;
    };
    // The lambdas capture by reference, so the research case can leave its subject here for the
    // check after the loop.
    Entity* pResearch = nullptr;
    // Nothing happens while the table is built; each raise runs in the loop below. The order of
    // the rows matters: the treaty formed in the fourth makes player 1 the ally that the later
    // rows about allies need.
    const Case cases[] = {
        {"a purchase refused",
         [&]
         {
             // Only the first part of the price is set, so credits are the one thing that can fall
             // short.
             Player(0).CanMakePurchase(Price(1.0e9f, 0.0f, 0.0f), true, UISimulationContext::Simulation);
             return nullptr;
         },
         GameEventType::BuyNoCredits, L"Not enough credits.", GameEventFocusActionType::Invalid, -1},
        {"a bounty used up",
         [&]
         {
             GetGalaxy().GetPlayerSystem().CollectBounty(0, 1, 10.0f);
             return nullptr;
         },
         GameEventType::BountyAllDepleted, L"The bounty on Vessa has been claimed in full.",
         GameEventFocusActionType::OpenPirateWindow, -1},
        {"a cease-fire offered",
         [&]
         {
             // Only one side asks, so this remains an offer, and the focus names the player who
             // made it.
             Player(1).ChangeAlliance(0, AllianceType::CeaseFire, true);
             return nullptr;
         },
         GameEventType::AllianceCeaseFireOffered, L"Vessa offers you a cease-fire.",
         GameEventFocusActionType::OpenPlayerWindow, 1},
        {"a peace treaty formed",
         [&]
         {
             // Both sides have to ask before the treaty stands. The two calls together may raise
             // one notice only, so our own offer to Vessa passes without any. The event type is
             // the one for a formed cease-fire; the treaty's name comes in through the text.
             Player(0).ChangeAlliance(1, AllianceType::PeaceTreaty, true);
             Player(1).ChangeAlliance(0, AllianceType::PeaceTreaty, true);
             return nullptr;
         },
         GameEventType::AllianceCeaseFireFormed, L"Vessa and you now share a peace treaty.",
         GameEventFocusActionType::OpenPlayerWindow, 1},
        // Vessa is an ally from here on.
        {"an ally's planet lost",
         [&]
         {
             Entity* const pPlanet = CreateSeenPlanet(L"Halcyon", 1);
             // The planet goes from player 1 to player 2. Player 0 has no part in it and is told
             // only as player 1's ally.
             pPlanet->GetIPlanetPtr()->ChangeOwner(2, IPlanet::OWNER_CHANGE_OTHER);
             return pPlanet;
         },
         GameEventType::AllyPlanetLost, L"Our ally has lost Halcyon.", GameEventFocusActionType::Invalid, -1},
        {"an ally's planet bombed",
         [&]
         {
             Entity* const pPlanet = CreateSeenPlanet(L"Brisk", 1);
             // No bomber is given, and the expected text accordingly names the planet but no
             // attacker.
             pPlanet->GetIPlanetPtr()->OnBombed(nullptr, 1.0f, 0.0f);
             return pPlanet;
         },
         GameEventType::AllyPlanetUnderAttack, L"Allied planet Brisk is under attack.",
         GameEventFocusActionType::Invalid, -1},
        {"an enemy's planet bombed out by us",
         [&]
         {
             Entity* const pPlanet = CreateSeenPlanet(L"Corvane", 2);
             Entity* const pBomber = CreateShip(L"Frigate_Halden_Light", 0, pPlanet, Vector3(3000.0f, 0.0f, 0.0f));
             // The hit by player 0's frigate comes before the planet loses its owner, so that the
             // loss can be put down to us.
             pPlanet->GetIPlanetPtr()->OnBombed(pBomber, 1.0f, 0.0f);
             pPlanet->GetIPlanetPtr()->ChangeOwner(-1, IPlanet::OWNER_CHANGE_OTHER);
             return pPlanet;
         },
         GameEventType::HostilePlanetDestroyed, L"A hostile planet has been destroyed.",
         GameEventFocusActionType::Invalid, -1},
        {"our capital ship lost",
         [&]
         {
             Entity* const pPlanet = CreateSeenPlanet(L"Dunmere", 0);
             Entity* const pShip =
                 CreateShip(L"CapitalShip_Halden_Battleship", 0, pPlanet, Vector3(3000.0f, 0.0f, 0.0f));
             // Named before the kill, because the notice has to carry the name. The expected focus
             // is the planet the ship was at, not the ship that is gone.
             pShip->GetINamePtr()->SetName(L"Valiant");
             pShip->GetIDamagePtr()->Kill();
             return pPlanet;
         },
         GameEventType::PlayerCapitalShipLost, L"Valiant has been destroyed.", GameEventFocusActionType::Invalid, -1},
        {"an ally's capital ship lost",
         [&]
         {
             Entity* const pPlanet = CreateSeenPlanet(L"Ebrin", 1);
             // Unlike the notice for our own ship, this one tells the place, so player 0 is also
             // given the well as a detected orbit body.
             Player(0).AddDetectedOrbitBody(*pPlanet);
             Entity* const pShip =
                 CreateShip(L"CapitalShip_Halden_Battleship", 1, pPlanet, Vector3(3000.0f, 0.0f, 0.0f));
             pShip->GetINamePtr()->SetName(L"Steadfast");
             pShip->GetIDamagePtr()->Kill();
             return pPlanet;
         },
         GameEventType::AllyCapitalShipLost, L"Our ally lost Steadfast (level 1 Battleship) at Ebrin.",
         GameEventFocusActionType::Invalid, -1},
        {"a planet lost",
         [&]
         {
             // A plain named planet is enough here: player 0 owns it, so the case does not mark it
             // as detected first.
             Entity* const pPlanet = CreateNamedPlanet(L"Tessaly", 0);
             pPlanet->GetIPlanetPtr()->ChangeOwner(1, IPlanet::OWNER_CHANGE_OTHER);
             return pPlanet;
         },
         GameEventType::PlayerPlanetLost, L"We have lost Tessaly!", GameEventFocusActionType::Invalid, -1},
        {"a market boom",
         [&]
         {
             // Pays for the metal bought next; a refused purchase would not move the market.
             Player(0).AddResource(ResourceType::Credits, 1.0e6f, ResourceChangeContext::GainedFromBountyRewarded);
             GetGalaxy().GetMarket().BuyResource(0, ResourceType::Metal, 4600.0f);
             // The game time is moved on between the purchase and the update, so that the market's
             // update finds time has passed.
             g_TimeSystem.SetGameTime(200, 2.0);
             GetGalaxy().GetMarket().Update();
             return nullptr;
         },
         GameEventType::MarketBoom, L"The metal market is booming.", GameEventFocusActionType::OpenMarketWindow, -1},
        {"a planet lost to culture",
         [&]
         {
             Entity* const pPlanet = CreateNamedPlanet(L"Orrin", 0);
             // The same call as for a planet lost to another player. The reason passed with it is
             // what selects the text about culture.
             pPlanet->GetIPlanetPtr()->ChangeOwner(-1, IPlanet::OWNER_CHANGE_LOST_TO_CULTURE);
             return pPlanet;
         },
         GameEventType::PlayerPlanetLostToCulture, L"Orrin has fallen to foreign culture!",
         GameEventFocusActionType::Invalid, -1},
        {"a research finished",
         [&]
         {
             pResearch = Player(0).FindSubjectByName(EntityDefName(L"Research_Halden_HullPlating"));
             // A large stock of every resource, so that the purchase below cannot fail for want of
             // one and raise a notice of shortage instead.
             for (int type = 0; type < ResourceType::Count; ++type)
             {
                 Player(0).AddResource(static_cast<ResourceType::Enum>(type), 1.0e6f,
                                       ResourceChangeContext::GainedFromBountyRewarded);
             }
             // No time is stepped afterwards, so the completion notice has to come out of this
             // call.
             pResearch->GetIResearchSubjectPtr()->BuyUpgrade(false);
             return nullptr;
         },
         // The subject's name id is not in the table: it shows as it stands.
         GameEventType::ResearchComplete, L"Research complete: Hull Plating",
         GameEventFocusActionType::OpenResearchWindow, -1},
        {"an artifact found",
         [&]
         {
             Entity* const pPlanet = CreateNamedPlanet(L"Kessa", 0);
             pPlanet->GetIPlanetPtr()->artifacts.SetArtifact(EntityDefName(L"Research_Artifact_EchoStone"), 0);
             // The finder is the local player, so the notice names the artifact. In the next case
             // the finder is player 1, and the text gives away only the planet.
             pPlanet->GetIPlanetPtr()->artifacts.TryDiscover(0, false);
             return pPlanet;
         },
         GameEventType::ArtifactDiscovered, L"Artifact Echo Stone found on Kessa.", GameEventFocusActionType::Invalid,
         -1},
        {"an artifact found by another empire",
         [&]
         {
             Entity* const pPlanet = CreateNamedPlanet(L"Lorn", -1);
             pPlanet->GetIPlanetPtr()->artifacts.SetArtifact(EntityDefName(L"Research_Artifact_SeedVault"), 2);
             pPlanet->GetIPlanetPtr()->artifacts.TryDiscover(1, true);
             // A later finder other than the local player is not told of again.
             pPlanet->GetIPlanetPtr()->artifacts.TryDiscover(2, true);
             return pPlanet;
         },
         GameEventType::ArtifactDiscoveredOther, L"Another empire has found an artifact on Lorn.",
         GameEventFocusActionType::Invalid, -1},
        {"a bonus found",
         [&]
         {
             Entity* const pPlanet = CreateNamedPlanet(L"Mirr", 0);
             Entity* const pBonus = GetGalaxy().CreateEntity(EntityDefName(L"PlanetBonus_DeepOre"));
             // The level is drawn from the random stream, so the test cannot know it beforehand.
             // It asks the bonus for it below and reports exactly that level as reached.
             pBonus->GetIPlanetBonusPtr()->ChooseUpgradeLevelNeeded(g_Core.GetDeterministicRandomStream());
             pPlanet->GetIPlanetPtr()->bonuses.AddBonus(pBonus);
             pPlanet->GetIPlanetPtr()->bonuses.OnArtifactLevelReached(
                 pBonus->GetIPlanetBonusPtr()->GetUpgradeLevelNeeded());
             return pPlanet;
         },
         GameEventType::BonusDiscovered, L"Deep ore discovered on Mirr.", GameEventFocusActionType::Invalid, -1},
        {"a planet discovered, once", [&] { return DiscoverPlanet(L"Quellis", -1); },
         GameEventType::NewPlanetDiscovered, L"New planet discovered: Quellis", GameEventFocusActionType::Invalid, -1},
        {"an enemy planet discovered, once", [&] { return DiscoverPlanet(L"Varro", 1); },
         GameEventType::NewPlanetDiscovered, L"Enemy planet discovered: Varro", GameEventFocusActionType::Invalid, -1},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // The id the next event will get. If it is 7, the one notice of the case must be number 7
        // and the next id must then be 8.
        const int32_t before = Events().GetNextInstanceId();
        Entity* const pFocus = c.raise();
        // An assertion and not an expectation: it ends the test, since later rows build on the
        // state the earlier ones leave.
        ASSERT_EQ(Events().GetNextInstanceId(), before + 1) << "one new notice";
        const GameEvent* const pEvent = FindEvent(before);
        ASSERT_NE(pEvent, nullptr);
        EXPECT_EQ(pEvent->type, c.type);
        EXPECT_STREQ(pEvent->contextString.GetText(), c.text);
        // Compares pointers, so a case that returned null also checks that the notice focuses no
        // entity.
        EXPECT_EQ(pEvent->focusEntity, pFocus);
        EXPECT_EQ(pEvent->focusAction.type, c.focusAction);
        EXPECT_EQ(pEvent->focusAction.playerIndex, c.focusPlayer);
    }
    ASSERT_NE(pResearch, nullptr);
}

// A planet that becomes the local player's is announced with the name the player reads: a name
// drawn from the pool shows as the table's text, a map's own name as it stands. The planet keeps
// its name as it was given, for saves and records.
TEST_F(GameEventTextTest, AnAcquiredPlanetIsAnnouncedByTheNameThePlayerReads)
{
    struct Case
    {
        const char* name;
        const wchar_t* planetName;
        int newOwner;
        // A narrow string, unlike the planet's name, because it is searched for in the captured
        // log.
        const char* notice; // null: no notice
    };
    // The third name looks like a placeholder of the string table. It must come out unchanged,
    // which fails if the text is scanned for placeholders again after the name has been put in.
    const Case cases[] = {
        {"a pool's name", L"IDS_PLANETNAME_24", 0, "Zephyr has joined our empire."},
        {"a map's own name", L"Halcyon", 0, "Halcyon has joined our empire."},
        {"a name with a token's marks", L"*VALUE1* Reach", 0, "*VALUE1* Reach has joined our empire."},
        {"another player's gain", L"IDS_PLANETNAME_25", 1, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Created without an owner, so the change below is the planet's first gain by anyone.
        Entity* const pPlanet = CreateNamedPlanet(c.planetName, -1);
        // The capture begins after the planet exists, so the log holds only what the change of
        // owner writes. It is closed before the checks, which work on the finished text.
        Testing::LogCapture log;
        pPlanet->GetIPlanetPtr()->ChangeOwner(c.newOwner, IPlanet::OWNER_CHANGE_OTHER);
        const std::string logged = log.Close();
        // One comparison serves both kinds of row: the phrase must be there when a notice is
        // expected and must be missing when none is.
        EXPECT_EQ(logged.find("has joined") != std::string::npos, c.notice != nullptr) << logged;
        if (c.notice != nullptr)
        {
            EXPECT_NE(logged.find(c.notice), std::string::npos) << logged;
        }
        // Holds for the last row too: nothing logged for another player's gain may show a raw id
        // either.
        EXPECT_EQ(logged.find("IDS_"), std::string::npos) << logged;
        // The stored name is still the id for a name from the pool; only the shown text was looked
        // up.
        EXPECT_STREQ(pPlanet->GetINamePtr()->GetName(), c.planetName);
    }
}

// A batch is every frigate the player asked of one builder, whatever their types: its notice comes
// once, when the last of them is launched.
TEST_F(GameEventTextTest, TheLastFrigateOfABatchOfSeveralTypesIsAnnouncedOnce)
{
    Entity* const pPlanet = CreateNamedPlanet(L"Foundry", 0);
    // The well's free-spot search steps and turns in the well's first plane, as a generated galaxy
    // sets it.
    pPlanet->GetIOrbitBodyPtr()->SetInitialRot(Matrix33::GetIdentity());
    const EntityDefName factory(L"PlanetModule_Halden_FrigateFactory");
    RandomStream placing;
    GalaxyPosition position;
    // Asserted because the position is used to build the factory on the next line.
    ASSERT_TRUE(BuildPlanetModulesAI::FindModulePosition(pPlanet, factory, placing, position));
    ASSERT_NE(pPlanet->GetIPlanetPtr()->modules.AddModule(position, nullptr, factory, true, true), nullptr);
    // Enough of every resource that none of the three requests can be turned down for its price.
    for (int type = 0; type < ResourceType::Count; ++type)
    {
        Player(0).AddResource(static_cast<ResourceType::Enum>(type), 1.0e6f,
                              ResourceChangeContext::GainedFromBountyRewarded);
    }
    IShipBuilder& builder = *pPlanet->GetIShipBuilderPtr();
    // The mix is chosen to tell a batch from a count per type. Counted per type, the scout would
    // be the last of its kind at the second step and the second light frigate at the third, giving
    // 0, 1, 1 and not the 0, 0, 1 expected below.
    for (const wchar_t* type : {L"Frigate_Halden_Light", L"Frigate_Halden_Scout", L"Frigate_Halden_Light"})
    {
        builder.AddFrigateRequest(EntityDefName(type), 0);
    }
    ASSERT_EQ(builder.GetNumRequests(), 3);
    // One factory launches one frigate a step.
    std::vector<int> noticesPerStep;
    for (int step = 0; step < 3; ++step)
    {
        const int32_t before = Events().GetNextInstanceId();
        builder.UpdateShipBuilder(1000.0f);
        int notices = 0;
        // Goes through every id handed out in this step and counts only the frigate notices, so
        // events of other types do not disturb the result.
        for (int32_t id = before; id < Events().GetNextInstanceId(); ++id)
        {
            const GameEvent* const pEvent = FindEvent(id);
            notices += pEvent != nullptr && pEvent->type == GameEventType::PlayerFrigateCreated ? 1 : 0;
        }
        noticesPerStep.push_back(notices);
    }
    EXPECT_EQ(builder.GetNumRequests(), 0);
    EXPECT_EQ(noticesPerStep, (std::vector<int>{0, 0, 1}));
}

// A ping marks its entity on the machines of the players at peace with the pinger, and the local
// player is told who pinged what, as far as it knows the place; an ally's request names its planet.
TEST_F(GameEventTextTest, PingsAndAllyRequestsReachTheLocalPlayerByWhatItKnows)
{
    // Puts real time in the test's hands, so the time of a mark can be compared exactly.
    Testing::FakeClock clock;
    GetGalaxy().GetPlayerSystem().SetActivePlayerIndex(0);
    Entity* const pKnown = CreateNamedPlanet(L"Kell", -1);
    pKnown->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0)->SetExplored(true);
    Entity* const pUnknown = CreateNamedPlanet(L"Dusk", -1);
    // Not seen in the latest sensor pass, nor ever explored.
    pUnknown->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0)->SetExplored(false);
    // One frame before the latest sensor pass: if that was frame 12, the planet was last detected
    // in frame 11 and does not count as seen now.
    pUnknown->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(0)->SetLastDetectedFrame(
        GetGalaxy().GetSensorSystem().GetLastUpdateFrame() - 1);
    // Both sides ask, so the cease-fire stands. Notices it raises come before the first id is read
    // in the loop and are not counted.
    Player(0).ChangeAlliance(1, AllianceType::CeaseFire, true);
    Player(1).ChangeAlliance(0, AllianceType::CeaseFire, true);
    ASSERT_TRUE(Player(1).IsAtPeaceWith(0));

    // Runs the command directly on the galaxy, as if it had arrived from the sender. The sender is
    // given both in the command's own field and as its sender index, and the two agree.
    auto ping = [this](int sender, Entity* pEntity)
    {
        PingCommand command;
        command.playerID = sender;
        command.entityID = pEntity->GetEntityID();
        command.SetSenderPlayerIndex(sender);
        command.Execute(&GetGalaxy());
    };
    // The one asked is always player 0, the local player, whose notices the test can read.
    auto request = [this](int requester, int type, Entity* pTarget)
    {
        PingAllyRequestCommand command;
        command.requesterPlayerID = requester;
        command.requesteePlayerID = 0;
        command.requestType = type;
        command.targetEntityID = pTarget->GetEntityID();
        command.SetSenderPlayerIndex(requester);
        command.Execute(&GetGalaxy());
    };
    struct Case
    {
        const char* name;
        std::function<void()> send;
        Entity* pMarked;     // the entity whose mark shows afterwards, or null
        const wchar_t* text; // the notice, or null for none
        GameEventType::Enum type;
        Entity* pFocus;
    };
    // In the second row the mark is still set on the planet, but neither the text nor the focus
    // may tell player 0 which planet it is.
    const Case cases[] = {
        {"an ally pings an explored planet", [&] { ping(1, pKnown); }, pKnown, L"Vessa pings Kell.",
         GameEventType::Ping, pKnown},
        {"an ally pings an unknown planet", [&] { ping(1, pUnknown); }, pUnknown, L"Vessa pings an unknown place.",
         GameEventType::Ping, nullptr},
        {"the local player pings: a mark, no notice", [&] { ping(0, pKnown); }, pKnown, nullptr, GameEventType::Invalid,
         nullptr},
        {"an ally asks for a defence", [&] { request(1, AllyPingRequest::Defend, pKnown); }, pKnown,
         L"An ally asks for help defending Kell.", GameEventType::AllyRequestDefendPlanet, pKnown},
        {"a withdrawn request tells nobody", [&] { request(1, AllyPingRequest::Stop, pKnown); }, nullptr, nullptr,
         GameEventType::Invalid, nullptr},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Gives each case a time of its own. Three cases mark the same planet, and without this
        // step a mark left by an earlier one would pass for a new one.
        clock.Advance(10.0);
        const double now = g_TimeSystem.GetRealTime();
        const int32_t firstId = Events().GetNextInstanceId();
        c.send();
        if (c.text == nullptr)
        {
            EXPECT_EQ(Events().GetNextInstanceId(), firstId) << "no notice";
        }
        else
        {
            ASSERT_EQ(Events().GetNextInstanceId(), firstId + 1) << "one notice";
            const GameEvent* const pEvent = FindEvent(firstId);
            ASSERT_NE(pEvent, nullptr);
            EXPECT_EQ(pEvent->type, c.type);
            EXPECT_STREQ(pEvent->contextString.GetText(), c.text);
            EXPECT_EQ(pEvent->focusEntity, c.pFocus);
        }
        if (c.pMarked != nullptr)
        {
            const IPing& mark = *c.pMarked->GetIPingPtr();
            EXPECT_EQ(mark.GetLastPingTime(), now);
            // With a ping time of 0 the two moments tested below would be the same, and they could
            // not show the mark ending.
            ASSERT_GT(g_GameplayConstantsSystem.GetPingTime(), 0.0f);
            // With a ping time of 10, say, the mark must still show 9 after the ping and be gone
            // 10.1 after it.
            EXPECT_TRUE(mark.IsPingActive(now + 0.9 * g_GameplayConstantsSystem.GetPingTime()));
            EXPECT_FALSE(mark.IsPingActive(now + 1.01 * g_GameplayConstantsSystem.GetPingTime()));
        }
    }
    // A player at war with the local one marks nothing here, and says nothing.
    const double before = pUnknown->GetIPingPtr()->GetLastPingTime();
    const int32_t firstId = Events().GetNextInstanceId();
    // Player 2 has made no peace with player 0 in this test. The planet was last marked in the
    // second case and the clock has moved on by 30 since, so a new mark would change the time
    // compared below.
    ping(2, pUnknown);
    EXPECT_EQ(pUnknown->GetIPingPtr()->GetLastPingTime(), before);
    EXPECT_EQ(Events().GetNextInstanceId(), firstId);
}

// A text from data that asks for more than the raiser gives prints nothing for the rest, and a
// missing table leaves the id so that the notice still says which it is.
TEST_F(GameEventTextTest, FormattingIsSafeWithShortArgumentsAndWithoutATable)
{
    // The text has room for the name of a treaty, but only the player is given. The gap stays
    // empty, which leaves the space before the full stop.
    EXPECT_STREQ(GameEventText::Format(L"IDS_GAMEMESSAGE_ALLIANCEOFFERED", L"Vessa").GetText(),
                 L"Vessa offers you a .");
    // Arguments may be of different types in one call: here a name and a whole number.
    EXPECT_STREQ(GameEventText::Format(L"IDS_GAMEMESSAGE_CAPITALSHIPLEVELEDUP", L"Warden", 4).GetText(),
                 L"Warden has reached level 4.");
    // The string system is global, so it has to be set up again before the test ends or later
    // tests would find no table. The checks in between are expectations, which do not leave the
    // function when they fail, so the setup is reached either way.
    g_StringSystem.ShutDown();
    EXPECT_STREQ(GameEventText::Format(L"IDS_GAMEMESSAGE_NOMETAL").GetText(), L"IDS_GAMEMESSAGE_NOMETAL");
    // Show hands back the text itself, whereas Format returns an object whose text is read within
    // the same statement.
    EXPECT_STREQ(GameEventText::Show(L"IDS_PLANETNAME_00"), L"IDS_PLANETNAME_00");
    g_StringSystem.Setup();
}

} // namespace
} // namespace Yarv
