/*
 * Plays a joined peer that sends commands it has no right to, against a complete generated game.
 * The fixture builds the game, lets it run a little and notes the IDs of things the peer owns.
 * Builder functions turn those IDs and extreme numbers into commands, which are written to bytes
 * and handed to the command system as a client's message. The simulation then has to tick before
 * the outcome can be judged, from the log and from both players' stocks. The rows of a table share
 * one game, so each is measured against stocks read just before it.
 */
#include "Engine/Archive/BitStreamArchive.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/Types/AddRemovePlanetModuleCommand.h"
#include "Kt/Command/Types/ChangeMarketCommand.h"
#include "Kt/Command/Types/ChangePlanetUpgradeQueuedLevelCommand.h"
#include "Kt/Command/Types/ChangePlayerBountyCommand.h"
#include "Kt/Command/Types/IncreaseCapitalAbilityLevelCommand.h"
#include "Kt/Command/Types/PlayerChangeResourceCommand.h"
#include "Kt/Command/Types/SetAbilityAutoCastCommand.h"
#include "Kt/Command/Types/SetCapitalShipUseAbilityCommand.h"
#include "Kt/Command/Types/ToggleScuttleCapitalShipCommand.h"
#include "Kt/Command/Types/TradeResourceCommand.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerEconomy.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerSystem.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"
#include "Tests/Support/ReportRecorder.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Yarv
{
namespace
{

using Determinism::Harness;

// Just under the largest float, about 3.4028e38. It is still finite, so a check for NaN and
// infinity does not stop it, yet adding it to itself overflows to infinity.
constexpr float HUGE_AMOUNT = 3.4e38f;

// What the forging peer owns in the generated galaxy, and who it is.
struct Holdings
{
    // The seats here are placeholders; FindHoldings sets both from the active player.
    int peer = 1;
    int local = 0;
    // An ID of -1 means that nothing of the kind was found, which the test rules out before it
    // uses the IDs.
    int capitalShipID = -1;
    int planetID = -1;
    int abilityID = -1;
    int playerID = -1;
};

// A generated two-seat galaxy whose second seat is a joined peer that writes whatever it likes on
// its connection: its messages reach the local machine's command system as a client's, bound to
// its player, and run as every machine would run them.
class ForgedCommandsGameTest : public ::testing::Test
{
protected:
    // The order matters: the harness comes before the game that relies on its data, and the player
    // setup is written before the galaxy is generated. The holdings are looked up last, so that
    // they name entities that exist once the first 20 ticks have run.
    void SetUp() override
    {
        // The harness sets the program's data, strings and meshes up for the game, as a start does.
        Harness::Options options;
        options.isSummedEveryTick = false;
        m_pHarness = std::make_unique<Harness>(options);
        m_pGame = std::make_unique<Game>();
        m_pGame->Setup();
        m_pGame->CreateGame();
        // Assigns through the returned reference, replacing the game's own player setup.
        m_pGame->GetPlayerSetup() = Harness::MakeLobbySetup();
        Harness::GenerateGalaxy(*m_pGame, Harness::GENERATED_MAP, GalaxyScenarioFileLocation::BuiltInSmall, 2, 4711);
        RunTicks(20);
        FindHoldings();
    }

    // Undoes SetUp in reverse: the game is released, shut down and destroyed while the harness
    // still exists. The game time is put back to zero because the time system is global and would
    // carry its value into the next test.
    void TearDown() override
    {
        m_pGame->ReleaseGame(false);
        m_pGame->Shutdown();
        m_pGame.reset();
        m_pHarness.reset();
        g_TimeSystem.SetGameTime(0, 0.0);
    }

    // Received commands are marked for queueing, so a test has to call this after sending one and
    // before it looks at the result.
    void RunTicks(int count)
    {
        for (int i = 0; i < count; ++i)
        {
            m_pGame->UpdateSimulation();
        }
    }

    // Walks the galaxy's lists for capital ships, planets and abilities and keeps the first entity
    // of each kind that belongs to the peer.
    void FindHoldings()
    {
        Galaxy& galaxy = m_pGame->GetGalaxy();
        m_Holdings.local = galaxy.GetPlayerSystem().GetActivePlayerIndex();
        // With two seats the peer is whichever one is not local: local 0 gives peer 1, and local 1
        // gives peer 0.
        m_Holdings.peer = m_Holdings.local == 0 ? 1 : 0;
        m_Holdings.playerID = galaxy.GetPlayerSystem().GetAnyPlayer(m_Holdings.peer)->GetEntityID();
        const auto ownedBy = [&](const Entity* pEntity)
        { return IPlayerOwned::GetEntityPlayerOwnerIndex(pEntity) == m_Holdings.peer; };
        for (const EntityType::Enum type : {EntityType::CapitalShip, EntityType::Planet, EntityType::Ability})
        {
            const EntityList& list = galaxy.GetEntityListOfType(type);
            for (auto it = list.Begin(); it != list.End(); ++it)
            {
                Entity* const pEntity = *it;
                // The test for a negative ID keeps the first match, since later ships find the
                // field already filled.
                if (type == EntityType::CapitalShip && m_Holdings.capitalShipID < 0 && ownedBy(pEntity))
                {
                    m_Holdings.capitalShipID = pEntity->GetEntityID();
                }
                else if (type == EntityType::Planet && m_Holdings.planetID < 0 && ownedBy(pEntity))
                {
                    m_Holdings.planetID = pEntity->GetEntityID();
                }
                else if (type == EntityType::Ability && m_Holdings.abilityID < 0 &&
                         ownedBy(pEntity->GetIAbilityPtr()->GetOwner()))
                {
                    // An ability is matched through the entity that owns it: ownership is asked of
                    // that owner, not of the ability itself.
                    m_Holdings.abilityID = pEntity->GetEntityID();
                }
            }
        }
    }

    // The bytes of the command as the peer puts them on its connection, claiming its own player.
    void ReceiveFromPeer(const Command& command)
    {
        // Header and command go into one stream, the header first, as the receiver needs the
        // command ID to know what the following bytes are.
        BitStreamArchive stream;
        CommandSystem::CommandHeader header;
        header.commandId = command.GetCommandId();
        // The claimed sender agrees with the player the link is bound to, so a refusal comes from
        // the command's content and not from a mismatched sender.
        header.senderPlayerIndex = m_Holdings.peer;
        header.receiveAction = static_cast<int32_t>(ReceiveAction::Queue);
        header.Save(stream);
        command.Save(stream);
        // The link names the peer's player, and its second argument is false because this client
        // is not the host's own.
        m_pGame->GetCommandSystem().ReceiveCommandData(stream.GetData(), stream.GetSize(),
                                                       CommandLink::FromClient(m_Holdings.peer, false));
    }

    // Returns the amounts by value, so a result taken before a command stays as it was while the
    // game runs on.
    Price Stocks(int playerIndex) const
    {
        const IPlayer* const pPlayer =
            m_pGame->GetGalaxy().GetPlayerSystem().GetAnyPlayer(playerIndex)->GetIPlayerPtr();
        return Price(pPlayer->GetResourceAmount(ResourceType::Credits), pPlayer->GetResourceAmount(ResourceType::Metal),
                     pPlayer->GetResourceAmount(ResourceType::Crystal));
    }

    // Declared before the game so that, if the members are destroyed without TearDown, the game
    // still goes first.
    std::unique_ptr<Harness> m_pHarness;
    std::unique_ptr<Game> m_pGame;
    Holdings m_Holdings;
};

std::unique_ptr<Command> Change(int player, const Price& delta)
{
    auto pCommand = std::make_unique<PlayerChangeResourceCommand>();
    pCommand->playerIndex = player;
    pCommand->deltaResource = delta;
    return pCommand;
}

// Always trades credits; only the two players and the amount vary.
std::unique_ptr<Command> Trade(int trader, int tradee, float delta)
{
    auto pCommand = std::make_unique<TradeResourceCommand>();
    pCommand->traderPlayerIndex = trader;
    pCommand->tradeePlayerIndex = tradee;
    pCommand->resource = ResourceType::Credits;
    pCommand->delta = delta;
    return pCommand;
}

// One command covers buying, selling and the bucket. For ChangeBucketAmount the sign of the value
// gives the direction, positive for a deposit and negative for a withdrawal.
std::unique_ptr<Command> MarketChange(int player, ChangeMarketAction::Enum action, float value)
{
    auto pCommand = std::make_unique<ChangeMarketCommand>();
    pCommand->action = action;
    pCommand->playerIndex = player;
    pCommand->resource = ResourceType::Metal;
    pCommand->value = value;
    return pCommand;
}

std::unique_ptr<Command> Bounty(int placer, int target, float delta)
{
    auto pCommand = std::make_unique<ChangePlayerBountyCommand>();
    pCommand->playerChangingBounty = placer;
    pCommand->bountyPlayerIndex = target;
    pCommand->delta = delta;
    return pCommand;
}

// Takes any entity ID, so a ship or a planet can be passed where an ability belongs.
std::unique_ptr<Command> AutoCast(int entityID)
{
    auto pCommand = std::make_unique<SetAbilityAutoCastCommand>();
    pCommand->abilityEntityIDs.PushBack(entityID);
    pCommand->isAutoCastEnabled = true;
    return pCommand;
}

// The index goes out as given, which lets the table try values on both sides of the valid range.
std::unique_ptr<Command> RaiseAbility(int shipID, int abilityIndex)
{
    auto pCommand = std::make_unique<IncreaseCapitalAbilityLevelCommand>();
    pCommand->capitalShipID = shipID;
    pCommand->abilityIndex = abilityIndex;
    return pCommand;
}

std::unique_ptr<Command> Scuttle(int entityID)
{
    auto pCommand = std::make_unique<ToggleScuttleCapitalShipCommand>();
    pCommand->entityID = entityID;
    return pCommand;
}

// Sets only the two entities; the command's other fields keep their defaults.
std::unique_ptr<Command> UseAbility(int targetterID, int targetID)
{
    auto pCommand = std::make_unique<SetCapitalShipUseAbilityCommand>();
    pCommand->targetterID = targetterID;
    pCommand->targetID = targetID;
    return pCommand;
}

// The path is a plain integer, so values that name no path can be sent as well.
std::unique_ptr<Command> PlanetLevel(int planetID, int pathType)
{
    auto pCommand = std::make_unique<ChangePlanetUpgradeQueuedLevelCommand>();
    pCommand->planetID = planetID;
    pCommand->pathType = pathType;
    pCommand->doIncrease = true;
    return pCommand;
}

// Only the planet ID is set. The row using it passes a ship, so the refusal has to come from the
// kind of entity.
std::unique_ptr<Command> PlanetModule(int planetID)
{
    auto pCommand = std::make_unique<AddRemovePlanetModuleCommand>();
    pCommand->planetID = planetID;
    return pCommand;
}

// Each forged command: none raises an assertion or a box on the machines that run it, each is
// refused or skipped with its line in the log, and afterwards every stock of both players is a
// finite number no larger than it was (nothing was made from nothing).
TEST_F(ForgedCommandsGameTest, ForgedCommandsAreRefusedOrSkippedWithALogLineAndEveryStockStaysFinite)
{
    // Without these, an ID of -1 would go into the commands and rows would be refused for a
    // missing entity instead of the reason they are meant to test.
    ASSERT_GE(m_Holdings.capitalShipID, 0);
    ASSERT_GE(m_Holdings.planetID, 0);
    ASSERT_GE(m_Holdings.abilityID, 0);
    const int peer = m_Holdings.peer;
    const int local = m_Holdings.local;
    // The table's functions capture this and the locals by reference. They are called only in the
    // loop below, while those are still alive.
    const Holdings& own = m_Holdings;
    // Adding one to this index overflows a signed 32-bit integer, so together with -1 it tries
    // both ends of a range check.
    const int INT_MAX_INDEX = std::numeric_limits<int32_t>::max();

    // The expected text tells the reasons apart. A stock that did not change would look the same
    // whichever check stopped the command, but the logged piece shows that the intended one did.
    const struct
    {
        const char* name;
        std::function<std::unique_ptr<Command>()> make;
        // A piece of the line the refusal or skip writes.
        const char* logged;
    } cases[] = {
        {"resources from nothing", [&] { return Change(peer, Price(1000.0f, 0.0f, 0.0f)); }, "only take"},
        {"a mixed change that gives metal", [&] { return Change(peer, Price(-10.0f, 500.0f, 0.0f)); }, "only take"},
        {"a change beyond what a stock holds", [&] { return Change(peer, Price(-HUGE_AMOUNT, 0.0f, 0.0f)); }, "beyond"},
        {"a trade beyond what a stock holds", [&] { return Trade(peer, local, HUGE_AMOUNT); }, "beyond"},
        {"a bounty beyond what a stock holds", [&] { return Bounty(peer, local, HUGE_AMOUNT); }, "beyond"},
        {"a market buy beyond what a stock holds",
         [&] { return MarketChange(peer, ChangeMarketAction::Buy, HUGE_AMOUNT); }, "beyond"},
        {"a market sale beyond what a stock holds",
         [&] { return MarketChange(peer, ChangeMarketAction::Sell, HUGE_AMOUNT); }, "beyond"},
        {"a bucket deposit beyond what a stock holds",
         [&] { return MarketChange(peer, ChangeMarketAction::ChangeBucketAmount, HUGE_AMOUNT); }, "beyond"},
        {"a bucket withdrawal beyond what a stock holds",
         [&] { return MarketChange(peer, ChangeMarketAction::ChangeBucketAmount, -HUGE_AMOUNT); }, "beyond"},
        {"auto-cast of a ship that is no ability", [&] { return AutoCast(own.capitalShipID); }, "no ability"},
        {"auto-cast of a planet that is no ability", [&] { return AutoCast(own.planetID); }, "no ability"},
        {"ability index -1", [&] { return RaiseAbility(own.capitalShipID, -1); }, "no ability slot"},
        {"ability index 2^31-1", [&] { return RaiseAbility(own.capitalShipID, INT_MAX_INDEX); }, "no ability slot"},
        {"scuttling the player itself", [&] { return Scuttle(own.playerID); }, "skipped"},
        {"scuttling an ability", [&] { return Scuttle(own.abilityID); }, "skipped"},
        {"a planet using an ability", [&] { return UseAbility(own.planetID, own.capitalShipID); }, "cannot use"},
        {"the player using an ability", [&] { return UseAbility(own.playerID, own.planetID); }, "skipped"},
        {"an ability using an ability", [&] { return UseAbility(own.abilityID, own.planetID); }, "skipped"},
        {"a planet level on a ship", [&] { return PlanetLevel(own.capitalShipID, 0); }, "is no planet"},
        {"a planet level of path -1", [&] { return PlanetLevel(own.planetID, -1); }, "path"},
        {"a planet level of path 2^31-1", [&] { return PlanetLevel(own.planetID, INT_MAX_INDEX); }, "path"},
        {"a module change on a ship", [&] { return PlanetModule(own.capitalShipID); }, "is no planet"},
        {"an ability level of a planet", [&] { return RaiseAbility(own.planetID, 0); }, "is no capital ship"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Read anew for each row, because income and earlier rows have moved the stocks since the
        // start.
        const Price before[2] = {Stocks(0), Stocks(1)};
        // Opened before the command is received, so that a line written on receipt is caught as
        // well as one written during the ticks.
        Testing::LogCapture log;
        // The command object lives only until the end of this statement. That is enough, as it is
        // written to bytes inside the call.
        ReceiveFromPeer(*c.make());
        RunTicks(4);
        const std::string logged = log.Close();
        EXPECT_NE(logged.find(c.logged), std::string::npos) << logged;
        for (int player = 0; player < 2; ++player)
        {
            const Price after = Stocks(player);
            for (const float amount : {after.credits, after.metal, after.crystal})
            {
                // The upper bounds below already fail for NaN and plus infinity, but minus
                // infinity would pass them, so finiteness is checked separately.
                EXPECT_TRUE(std::isfinite(amount)) << "player " << player;
            }
            // The players' income in four ticks is far below a thousand of anything.
            EXPECT_LT(after.credits, before[player].credits + 100.0f) << "player " << player;
            // The allowance of 100 leaves room for income but stays below what the forged gains
            // would add: the mixed change would give 500 metal and fail here.
            EXPECT_LT(after.metal, before[player].metal + 100.0f) << "player " << player;
            EXPECT_LT(after.crystal, before[player].crystal + 100.0f) << "player " << player;
        }
    }
}

// A trade of the largest amount a command may carry to the local player is formatted into the
// notice that player sees, whole.
TEST_F(ForgedCommandsGameTest, TheLargestTradeAPeerMaySendIsAnnouncedToItsReceiver)
{
    IPlayer* const pPeer = m_pGame->GetGalaxy().GetPlayerSystem().GetAnyPlayer(m_Holdings.peer)->GetIPlayerPtr();
    // Makes the peer's stock large against the margins of 100 used below, so that a trade that did
    // not happen cannot be mistaken for income.
    pPeer->AddResource(ResourceType::Credits, 2000.0f, ResourceChangeContext::GainedFromPlayerTransfer);
    // Read after the gift, so this is the full amount the trade can move.
    const float peerCredits = Stocks(m_Holdings.peer).credits;
    const float localCredits = Stocks(m_Holdings.local).credits;
    Testing::LogCapture log;
    // The amount sent is the limit itself, which must still be accepted, while the execution hands
    // over no more than the peer has.
    ReceiveFromPeer(*Trade(m_Holdings.peer, m_Holdings.local, PlayerEconomy::MAX_RESOURCE_AMOUNT));
    RunTicks(4);
    log.Close();
    // Four ticks of income come on top; the trade moved everything.
    EXPECT_LT(Stocks(m_Holdings.peer).credits, 100.0f);
    // If the peer held 2500 credits and the local player 500, the local player would have to end
    // above 500 + 2500 - 100 = 2900.
    EXPECT_GT(Stocks(m_Holdings.local).credits, localCredits + peerCredits - 100.0f);
}

} // namespace
} // namespace Yarv
