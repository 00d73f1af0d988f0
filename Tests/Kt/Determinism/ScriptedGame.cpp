/*
 * Plays a fixed timetable of a human player's commands and records whether each one changed the
 * game. The constructor builds the steps, and MakeOptions connects Prepare to the setup and either
 * Play or Measure to each tick. Play lets a step choose its object, measures, sends the command
 * and measures again after the step's delay, storing both values in the outcomes. Measure samples
 * damage and kills, with or without commands. Later steps build on earlier ones: the factory comes
 * before the frigates and the voyage before the attack, so their ticks cannot be moved
 * independently.
 */
#include "Tests/Kt/Determinism/ScriptedGame.h"

#include "Engine/DataStructures/UISimulationContext.h"
#include "Engine/Math/Vector3.h"
#include "Kt/AI/PlayerDiplomacyAI.h"
#include "Kt/Command/CommandSystem.h"
#include "Kt/Command/Types/AddFrigateRequestCommand.h"
#include "Kt/Command/Types/AddRemovePlanetModuleCommand.h"
#include "Kt/Command/Types/AddResearchUpgradeCommand.h"
#include "Kt/Command/Types/ChangeMarketCommand.h"
#include "Kt/Command/Types/ChangePlanetUpgradeQueuedLevelCommand.h"
#include "Kt/Command/Types/CreateFleetCommand.h"
#include "Kt/Command/Types/IncreaseCapitalAbilityLevelCommand.h"
#include "Kt/Command/Types/LaunchOrDockSquadCommand.h"
#include "Kt/Command/Types/RequestAllianceChangeCommand.h"
#include "Kt/Command/Types/SetCapitalShipUseAbilityCommand.h"
#include "Kt/Command/Types/SetCapitalShipsAttackTargetCommand.h"
#include "Kt/Command/Types/SetCapitalShipsMoveToTargetCommand.h"
#include "Kt/Command/Types/ToggleScuttleCapitalShipCommand.h"
#include "Kt/Command/Types/TradeResourceCommand.h"
#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/IAbility.h"
#include "Kt/Entity/Interfaces/IAbilityContainer.h"
#include "Kt/Entity/Interfaces/ICapitalShip.h"
#include "Kt/Entity/Interfaces/IChild.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IOrbitBody.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/IResearchSubject.h"
#include "Kt/Entity/Interfaces/IScuttle.h"
#include "Kt/Entity/Interfaces/IShipBuilder.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Interfaces/ISquadOwner.h"
#include "Kt/Entity/Support/PlanetUpgrade.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxyPosition.h"
#include "Kt/Player/PlayerConst.h"
#include "Kt/Player/PlayerStats.h"
#include "Kt/Player/PlayerSystem.h"

#include <functional>

namespace Yarv::Determinism
{

namespace
{

// The third seat: the human pays it and offers it a cease fire.
constexpr int SCRIPTED_PARTNER_INDEX = 2;
// Added to the partner's relationship with the human in Prepare, long before the pact step makes
// its offer.
constexpr float SCRIPTED_PARTNER_REGARD = 30.0f;
// How often the fighting is looked for.
constexpr int SCRIPTED_COMBAT_PERIOD = 100;
// The force sets out for the raiders once its fleet is formed, attacks them once the flagship is in
// their well, and has destroyed them this many ticks later.
constexpr int SCRIPTED_VOYAGE_TICK = 1020;
// Also the moment the voyage is judged: its delay is 9020 - 1020 = 8000 ticks. The voyage stands
// before the attack in the step list, so on this tick its arrival is measured before the attack is
// sent.
constexpr int SCRIPTED_ATTACK_TICK = 9020;
// The result of the fight is read at 9020 + 3000 = 12020, before the ability level step at 12520.
constexpr int SCRIPTED_FIGHT_TICKS = 3000;
// Where the raiders wait: toward the human's home from their planet, side by side.
constexpr float SCRIPTED_RAIDER_DISTANCE = 6000.0f;
// Applied once to each side of the middle, so the two raiders stand 300 apart.
constexpr float SCRIPTED_RAIDER_SPACING = 150.0f;

// The human is whoever the player system calls active. That seat must be filled, since the result
// is dereferenced without a check.
IPlayer& GetScriptedHuman(Game& game)
{
    PlayerSystem& players = game.GetGalaxy().GetPlayerSystem();
    return *players.GetNormalPlayer(players.GetActivePlayerIndex())->GetIPlayerPtr();
}

int GetScriptedHumanIndex(Game& game)
{
    return game.GetGalaxy().GetPlayerSystem().GetActivePlayerIndex();
}

// "Halden" of "Player_Halden": the race's part of its ships' and modules' names.
std::wstring GetScriptedRace(Game& game)
{
    PlayerSystem& players = game.GetGalaxy().GetPlayerSystem();
    const std::wstring name =
        players.GetNormalPlayer(players.GetActivePlayerIndex())->GetEntityDef()->GetName().GetText();
    // A name without an underscore is used whole, as there is no prefix to cut off.
    const size_t separator = name.find(L'_');
    return separator == std::wstring::npos ? name : name.substr(separator + 1);
}

// Joins the three parts with underscores: "Frigate" and "Light" for a Halden player give
// "Frigate_Halden_Light".
std::wstring GetScriptedName(Game& game, const wchar_t* prefix, const wchar_t* role)
{
    return std::wstring(prefix) + L"_" + GetScriptedRace(game) + L"_" + role;
}

// Can be null, which is why the steps that build at home ask hasHome first.
Entity* GetScriptedHome(Game& game)
{
    return GetScriptedHuman(game).GetHomePlanet();
}

// The human's first living capital ship: the flagship while it lives.
Entity* GetScriptedFlagship(Game& game)
{
    const EntityList& ships = GetScriptedHuman(game).GetOwnedCapitalShips();
    for (EntityList::ConstIterator i = ships.Begin(); i != ships.End(); ++i)
    {
        // The owned list can still hold ships that count as dead, so the first entry is not simply
        // taken. The flagship can therefore change during the game, and steps that must follow one
        // ship remember its ID.
        if (!IDamage::IsEntityDead(*i))
        {
            return *i;
        }
    }
    return nullptr;
}

// The human's living ships, capital ships first.
std::vector<Entity*> GetScriptedShips(Game& game)
{
    std::vector<Entity*> ships;
    IPlayer& human = GetScriptedHuman(game);
    // The order of the two lists matters to the scuttle step, which takes the last ship and so
    // spares the capital ships as long as a frigate lives.
    for (const EntityList* pList : {&human.GetOwnedCapitalShips(), &human.GetOwnedFrigates()})
    {
        for (EntityList::ConstIterator i = pList->Begin(); i != pList->End(); ++i)
        {
            if (!IDamage::IsEntityDead(*i))
            {
                ships.push_back(*i);
            }
        }
    }
    return ships;
}

// The seat of the computer player the human fights: the first that is neither the human's nor
// its partner's.
int GetScriptedEnemyIndex(Game& game)
{
    // With the human in seat 0 and the partner in seat 2, this gives seat 1. With the human in
    // seat 1, it gives seat 0.
    const int human = GetScriptedHumanIndex(game);
    for (int index = 0; index < ScriptedGame::SEAT_COUNT; ++index)
    {
        if (index != human && index != SCRIPTED_PARTNER_INDEX)
        {
            return index;
        }
    }
    return -1;
}

// The planet of the human's star nearest its home, its home aside (the first of equals in the
// galaxy's order): where the enemy's raiders wait.
Entity* GetScriptedRaidedPlanet(Game& game)
{
    Entity* const pHome = GetScriptedHome(game);
    const Entity* const pStar = pHome != nullptr ? IChild::GetEntityParent(pHome) : nullptr;
    Entity* pNearest = nullptr;
    float nearest = 0.0f;
    const EntityList& planets = game.GetGalaxy().GetEntityListOfType(EntityType::Planet);
    for (EntityList::ConstIterator i = planets.Begin(); i != planets.End(); ++i)
    {
        // Sharing a parent with the home planet is what puts a planet at the same star. Planets of
        // other stars are left out however near they are.
        if (*i == pHome || IChild::GetEntityParent(*i) != pStar)
        {
            continue;
        }
        const float distance =
            GalaxyPosition::Difference(ISpatial::GetEntityPosition(*i), ISpatial::GetEntityPosition(pHome)).GetLength();
        // The strict comparison keeps the earlier planet when two are equally far, so the choice
        // depends only on the galaxy's order and repeats from run to run.
        if (pNearest == nullptr || distance < nearest)
        {
            pNearest = *i;
            nearest = distance;
        }
    }
    // Null when the home planet is the only one at its star. Prepare then places no raiders, and
    // the voyage and attack steps are not sent.
    return pNearest;
}

// The enemy's living ships in the well.
std::vector<Entity*> GetScriptedEnemyShipsAt(Game& game, const Entity* pWell)
{
    std::vector<Entity*> ships;
    const int enemy = GetScriptedEnemyIndex(game);
    for (const EntityType::Enum type : {EntityType::CapitalShip, EntityType::Frigate})
    {
        const EntityList& entities = game.GetGalaxy().GetEntityListOfType(type);
        for (EntityList::ConstIterator i = entities.Begin(); i != entities.End(); ++i)
        {
            // All three conditions are needed: the lists hold the ships of every player, dead ones
            // may still be listed, and a ship elsewhere is no raider of this well.
            if (IPlayerOwned::GetEntityPlayerOwnerIndex(*i) == enemy && !IDamage::IsEntityDead(*i) &&
                IChild::GetEntityOrbitBody(*i) == pWell)
            {
                ships.push_back(*i);
            }
        }
    }
    return ships;
}

// The frigates and capital ships that a ship of another player's destroyed, over all players.
int CountScriptedKills(Game& game)
{
    int kills = 0;
    PlayerSystem& players = game.GetGalaxy().GetPlayerSystem();
    // Each player's statistics hold that player's own kills, so the total needs every seat. An
    // empty seat adds nothing.
    for (int index = 0; index < ScriptedGame::SEAT_COUNT; ++index)
    {
        const Entity* const pPlayer = players.GetNormalPlayer(index);
        if (pPlayer == nullptr)
        {
            continue;
        }
        const PlayerStats& stats = pPlayer->GetIPlayerPtr()->GetPlayerStats();
        for (const PlayerEntityCountType::Enum type :
             {PlayerEntityCountType::AllFrigates, PlayerEntityCountType::AllCapitalShips})
        {
            kills += stats.GetEntityCount(PlayerEntityCountKind::Killed, type);
        }
    }
    return kills;
}

// Credits, metal and crystal are added into one number, because a step only needs to see that
// something was paid. The context keeps purchases apart: paying for research does not move the sum
// for modules.
float GetScriptedSpent(Game& game, ResourceChangeContext::Enum context)
{
    const ResourceChangeTotals& totals = GetScriptedHuman(game).GetPlayerStats().GetResourceChangeTotals();
    return totals.GetContextTotal(ResourceType::Credits, context) +
           totals.GetContextTotal(ResourceType::Metal, context) +
           totals.GetContextTotal(ResourceType::Crystal, context);
}

// Needs a living home planet, as the pointer is used unchecked. The steps that call this test it
// with hasHome first.
void SendScriptedModule(Game& game, const wchar_t* role)
{
    Entity* const pHome = GetScriptedHome(game);
    AddRemovePlanetModuleCommand build;
    build.planetID = pHome->GetEntityID();
    build.pos = ISpatial::GetEntityPosition(pHome);
    // The name is kept in a local variable so that the characters behind c_str() live until the
    // command has been sent. A temporary would be gone after the assignment.
    const std::wstring name = GetScriptedName(game, L"PlanetModule", role);
    build.moduleType = name.c_str();
    build.count = 1;
    build.assignPositions = true;
    game.GetCommandSystem().SendCommand(build);
}

// Orders one frigate at the home planet, which acts as the ship builder. Like the module order, it
// relies on the caller having checked that there is a home.
void SendScriptedFrigate(Game& game, const wchar_t* role)
{
    AddFrigateRequestCommand order;
    order.shipBuilderID = GetScriptedHome(game)->GetEntityID();
    order.requestingPlayerIndex = GetScriptedHumanIndex(game);
    const std::wstring name = GetScriptedName(game, L"Frigate", role);
    order.frigateType = name.c_str();
    game.GetCommandSystem().SendCommand(order);
}

// The level (measure 0) or the remaining cooldown (measure 1) of the flagship's ability in the slot.
double MeasureScriptedAbility(Game& game, int measure, int slot = 0)
{
    Entity* const pShip = GetScriptedFlagship(game);
    const IAbilityContainer* const pContainer = pShip != nullptr ? pShip->GetIAbilityContainerPtr() : nullptr;
    const Entity* const pAbility = pContainer != nullptr ? pContainer->GetAbility(slot) : nullptr;
    // The result -1 stands for no flagship, no container or no ability in the slot. It differs
    // from level 0 and from a finished cooldown, which are real measurements.
    if (pAbility == nullptr || pAbility->GetIAbilityPtr() == nullptr)
    {
        return -1.0;
    }
    const IAbility& ability = *pAbility->GetIAbilityPtr();
    return measure == 0 ? ability.GetLevel(UISimulationContext::Simulation)
                        : ability.GetRemainingCooldown(UISimulationContext::Simulation);
}

// The slot of the flagship's first ability that one of its points can raise now, -1 when none.
int FindScriptedRaisableAbility(Game& game)
{
    const Entity* const pShip = GetScriptedFlagship(game);
    if (pShip == nullptr)
    {
        return -1;
    }
    for (int slot = 0; slot < IAbilityContainer::GetNumAbilities(); ++slot)
    {
        // The ship itself is asked whether the level can rise, so the points it has and the limits
        // of each ability are judged by the game's own rule and not repeated here.
        if (pShip->GetICapitalShipPtr()->GetCanIncreaseAbilityLevelStatus(
                slot, false, UISimulationContext::Simulation) == CanIncreaseAbilityLevelStatus::CAN_INCREASE)
        {
            return slot;
        }
    }
    return -1;
}

// The human's squads out of their carriers.
double CountScriptedLaunchedSquads(Game& game)
{
    int launched = 0;
    for (Entity* pShip : GetScriptedShips(game))
    {
        const ISquadOwner* const pCarrier = pShip->GetISquadOwnerPtr();
        if (pCarrier == nullptr || !ISquadOwner::CanEntityHaveSquads(pShip))
        {
            continue;
        }
        // Only squad type 0 is read, the same index that the dock and launch commands carry.
        std::vector<Entity*> squads;
        pCarrier->GetSquads(0, squads);
        for (Entity* pSquad : squads)
        {
            // A squad counts as launched unless its current order is to dock. The count therefore
            // falls as soon as the squads take up the order, without waiting for them to arrive.
            launched += IOrder::GetCurrentOrderType(pSquad) != OrderType::DOCK ? 1 : 0;
        }
    }
    return launched;
}

// Returns carriers that have at least one squad. An empty carrier is left out, so an empty result
// tells the dock and launch steps that there is nothing to command.
std::vector<int> GetScriptedCarrierIDs(Game& game)
{
    std::vector<int> carriers;
    for (Entity* pShip : GetScriptedShips(game))
    {
        const ISquadOwner* const pCarrier = pShip->GetISquadOwnerPtr();
        std::vector<Entity*> squads;
        if (pCarrier != nullptr && ISquadOwner::CanEntityHaveSquads(pShip))
        {
            pCarrier->GetSquads(0, squads);
        }
        if (!squads.empty())
        {
            carriers.push_back(pShip->GetEntityID());
        }
    }
    return carriers;
}

} // namespace

// One entry of the timetable. The constructor fills it by position, so the order of the fields is
// part of its meaning: a field moved or inserted shifts the values of every step. Trailing fields
// that are left out keep their defaults.
struct ScriptedGame::Step
{
    // The tick on which the step chooses, measures first and sends.
    int tick = 0;
    // Ticks from sending to the second measure.
    int delay = 100;
    // Together with the tick, the name links a step to its outcome in Play, so two steps on the
    // same tick need different names.
    const wchar_t* name = L"";
    // Sends the command; false when the game holds nothing for it to act on.
    std::function<bool(Game&, Step&)> send;
    // Called once before the send and once after the delay. It gets the step as const and can read
    // the chosen ID but not change it. Both calls must measure the same thing for the values to be
    // comparable.
    std::function<double(Game&, const Step&)> measure;
    // Chooses what the step acts on before the first measure; false when the game holds nothing.
    std::function<bool(Game&, Step&)> choose;
    // Whether the measure must rise rather than only move (a cooldown that runs down by itself).
    bool isRiseExpected = false;
    // What the choice found, for the send and the measures.
    int chosenID = -1;
};

// The steps are listed by subject and not by time, since Play compares every step with the current
// tick. The order in the list matters only where two steps act on the same tick.
ScriptedGame::ScriptedGame()
{
    // Builds a measure for one kind of purchase. The inner function holds the context by value, so
    // it stays valid after the constructor has returned.
    const auto spent = [](ResourceChangeContext::Enum context)
    { return [context](Game& game, const Step&) { return static_cast<double>(GetScriptedSpent(game, context)); }; };
    const auto hasHome = [](Game& game) { return GetScriptedHome(game) != nullptr; };

    // The star charts let the human's ships travel between stars: its fleet needs them to reach the
    // enemy.
    m_Steps.push_back({20, 100, L"research",
                       [](Game& game, Step&)
                       {
                           // Researching needs no object to be chosen. The second measure at tick
                           // 120 finds the price under the research context.
                           AddResearchUpgradeCommand research;
                           research.playerIndex = GetScriptedHumanIndex(game);
                           const std::wstring name = GetScriptedName(game, L"Research", L"StarCharts");
                           research.researchSubjectType = name.c_str();
                           game.GetCommandSystem().SendCommand(research);
                           return true;
                       },
                       spent(ResourceChangeContext::LostToResearchSubjectPurchase)});
    // Comes early because the frigate orders need the factory: from tick 170 to the first order at
    // 3020 there are 2850 ticks for it to be built.
    m_Steps.push_back({170, 100, L"frigate factory",
                       [hasHome](Game& game, Step&)
                       {
                           if (!hasHome(game))
                           {
                               return false;
                           }
                           SendScriptedModule(game, L"FrigateFactory");
                           return true;
                       },
                       spent(ResourceChangeContext::LostToModulePurchase)});
    // Shares its spending context with the frigate factory. That one was measured for the last
    // time at tick 270, so the two payments cannot be confused.
    m_Steps.push_back({2520, 100, L"capital ship factory",
                       [hasHome](Game& game, Step&)
                       {
                           if (!hasHome(game))
                           {
                               return false;
                           }
                           SendScriptedModule(game, L"CapitalFactory");
                           return true;
                       },
                       spent(ResourceChangeContext::LostToModulePurchase)});
    // Queues one more level on the population path of the home planet. Its payment has a context
    // of its own, so the research and factory steps running around it do not disturb the measure.
    m_Steps.push_back({120, 100, L"planet upgrade",
                       [hasHome](Game& game, Step&)
                       {
                           if (!hasHome(game))
                           {
                               return false;
                           }
                           ChangePlanetUpgradeQueuedLevelCommand upgrade;
                           upgrade.planetID = GetScriptedHome(game)->GetEntityID();
                           upgrade.pathType = PlanetUpgradePathType::Population;
                           upgrade.doIncrease = true;
                           game.GetCommandSystem().SendCommand(upgrade);
                           return true;
                       },
                       spent(ResourceChangeContext::LostToPlanetUpgradePurchase)});
    // Buys metal with a value of 50 for the human. The sum of the market context moves by what the
    // purchase cost.
    m_Steps.push_back({320, 100, L"market",
                       [](Game& game, Step&)
                       {
                           ChangeMarketCommand buy;
                           buy.action = ChangeMarketAction::Buy;
                           buy.playerIndex = GetScriptedHumanIndex(game);
                           buy.resource = ResourceType::Metal;
                           buy.value = 50.0f;
                           game.GetCommandSystem().SendCommand(buy);
                           return true;
                       },
                       spent(ResourceChangeContext::LostToStockMarketPurchase)});
    // Gives 100 credits to the partner. The measure reads the human's own transfer losses, so it
    // shows that the payment left the human.
    m_Steps.push_back({370, 100, L"trade",
                       [](Game& game, Step&)
                       {
                           TradeResourceCommand trade;
                           trade.traderPlayerIndex = GetScriptedHumanIndex(game);
                           trade.tradeePlayerIndex = SCRIPTED_PARTNER_INDEX;
                           trade.resource = ResourceType::Credits;
                           trade.delta = 100.0f;
                           game.GetCommandSystem().SendCommand(trade);
                           return true;
                       },
                       spent(ResourceChangeContext::LostToPlayerTransfer)});
    m_Steps.push_back(
        {420, 100, L"pact",
         [](Game& game, Step&)
         {
             // The offer alone does not satisfy the step. Its measure becomes 1 only when the
             // cease fire is in force, so the partner has to agree within 100 ticks. The regard
             // given in Prepare is there for this.
             RequestAllianceChangeCommand offer;
             offer.action = RequestAllianceChangeCommand::ACTION_CHANGE_OFFER;
             offer.requesterPlayerIndex = GetScriptedHumanIndex(game);
             offer.requesteePlayerIndex = SCRIPTED_PARTNER_INDEX;
             offer.allianceType = AllianceType::CeaseFire;
             offer.isOffering = true;
             game.GetCommandSystem().SendCommand(offer);
             return true;
         },
         [](Game& game, const Step&) {
             return GetScriptedHuman(game).HasAllianceTypeWith(SCRIPTED_PARTNER_INDEX, AllianceType::CeaseFire) ? 1.0
                                                                                                                : 0.0;
         }});
    // Every capital ship, a starting one too, holds the point for its first ability: the flagship
    // learns the first of its abilities that a point can raise (the repair field of a battleship,
    // whose overdrive is known from the start at its only level).
    m_Steps.push_back({12520, 100, L"ability level",
                       [](Game& game, Step& step)
                       {
                           // The flagship is used without a check because the choice below has
                           // already found an ability on it, and Play does not send when the
                           // choice fails.
                           IncreaseCapitalAbilityLevelCommand raise;
                           raise.capitalShipID = GetScriptedFlagship(game)->GetEntityID();
                           raise.abilityIndex = step.chosenID;
                           game.GetCommandSystem().SendCommand(raise);
                           return true;
                       },
                       [](Game& game, const Step& step)
                       { return MeasureScriptedAbility(game, 0, step.chosenID < 0 ? 0 : step.chosenID); },
                       [](Game& game, Step& step)
                       {
                           // The slot is fixed once and used by the send and both measures.
                           // Searching again afterwards could give another slot, since the raised
                           // ability may no longer be raisable. When nothing was found, the
                           // measure falls back to slot 0.
                           step.chosenID = FindScriptedRaisableAbility(game);
                           return step.chosenID != -1;
                       }});
    m_Steps.push_back({520, 100, L"fleet",
                       [](Game& game, Step&)
                       {
                           Entity* const pShip = GetScriptedFlagship(game);
                           if (pShip == nullptr)
                           {
                               return false;
                           }
                           CreateFleetCommand fleet;
                           fleet.leaderID = pShip->GetEntityID();
                           // The list holds every living ship, the leader among them. Ships built
                           // later do not belong to this fleet.
                           for (Entity* pMember : GetScriptedShips(game))
                           {
                               fleet.shipIDs.PushBack(pMember->GetEntityID());
                           }
                           game.GetCommandSystem().SendCommand(fleet);
                           return true;
                       },
                       [](Game& game, const Step&)
                       { return static_cast<double>(GetScriptedHuman(game).GetOwnedFleets().Size()); }});
    // The ID is stored instead of the pointer, because the ship may be destroyed before the second
    // measure. Looking up the ID then gives null instead of a dangling pointer.
    const auto chooseFlagshipAlone = [](Game& game, Step& step)
    {
        Entity* const pShip = GetScriptedFlagship(game);
        step.chosenID = pShip != nullptr ? pShip->GetEntityID() : -1;
        return pShip != nullptr;
    };
    m_Steps.push_back({570, 300, L"move",
                       [](Game& game, Step&)
                       {
                           Entity* const pShip = GetScriptedFlagship(game);
                           Entity* const pWell = IChild::GetEntityOrbitBody(pShip);
                           if (pShip == nullptr || pWell == nullptr)
                           {
                               return false;
                           }
                           // The target is the well the flagship is already in, with an offset, so
                           // the ship moves inside the well and needs no lane. The measure is its
                           // x position, which is why the offset has an x part.
                           SetCapitalShipsMoveToTargetCommand move;
                           move.moverIDs.PushBack(pShip->GetEntityID());
                           move.targetID = pWell->GetEntityID();
                           move.useTargetOffset = true;
                           move.targetOffset = Vector3(3000.0f, 0.0f, -3000.0f);
                           game.GetCommandSystem().SendCommand(move);
                           return true;
                       },
                       [](Game& game, const Step& step)
                       {
                           // Finds the ship by the stored ID, so both values belong to the same
                           // ship even if another one has become the flagship. The last reading is
                           // at tick 870, before the voyage sets out at 1020.
                           const Entity* const pShip = game.GetGalaxy().GetEntityByID(step.chosenID);
                           return pShip != nullptr ? ISpatial::GetEntityPosition(pShip).SectorPosition.x : 0.0;
                       },
                       chooseFlagshipAlone});
    // Frigates of every role, one at a time, once the factory stands.
    // As many as the human's ship slots hold.
    const wchar_t* const frigates[] = {L"Light", L"Heavy"};
    // The orders go out at 3020 and 3520. With 100 ticks between the two measures of each order,
    // the windows do not overlap and each payment belongs to one order.
    int frigateTick = 3020;
    for (const wchar_t* role : frigates)
    {
        // The role is captured as a pointer to a string literal. The literal lasts for the whole
        // program, while the array it came from ends with the constructor.
        m_Steps.push_back({frigateTick, 100, L"frigate order",
                           [hasHome, role](Game& game, Step&)
                           {
                               if (!hasHome(game))
                               {
                                   return false;
                               }
                               SendScriptedFrigate(game, role);
                               return true;
                           },
                           spent(ResourceChangeContext::LostToShipPurchase)});
        frigateTick += 500;
    }
    // Asks for the raided planet as well as the flagship. The voyage and the attack are sent only
    // when both exist, so the voyage can use the planet without checking it again.
    const auto chooseFlagship = [](Game& game, Step& step)
    {
        Entity* const pShip = GetScriptedFlagship(game);
        step.chosenID = pShip != nullptr ? pShip->GetEntityID() : -1;
        return pShip != nullptr && GetScriptedRaidedPlanet(game) != nullptr;
    };
    // The whole force sets out for the planet where the enemy's raiders wait, a lane away: it has
    // arrived when the flagship is in that planet's well.
    m_Steps.push_back({SCRIPTED_VOYAGE_TICK, SCRIPTED_ATTACK_TICK - SCRIPTED_VOYAGE_TICK, L"voyage",
                       [](Game& game, Step&)
                       {
                           SetCapitalShipsMoveToTargetCommand move;
                           // The movers are the ships that live at tick 1020. Frigates ordered at
                           // 3020 and 3520 come too late for this command, but the attack collects
                           // the ships again.
                           for (Entity* pShip : GetScriptedShips(game))
                           {
                               move.moverIDs.PushBack(pShip->GetEntityID());
                           }
                           move.targetID = GetScriptedRaidedPlanet(game)->GetEntityID();
                           game.GetCommandSystem().SendCommand(move);
                           return true;
                       },
                       [](Game& game, const Step& step)
                       {
                           // Arrival is judged by the flagship alone: 0 while its orbit body is
                           // another one, and 1 in the raided planet's well. Slower ships may
                           // still be on their way.
                           const Entity* const pShip = game.GetGalaxy().GetEntityByID(step.chosenID);
                           return pShip != nullptr && IChild::GetEntityOrbitBody(pShip) == GetScriptedRaidedPlanet(game)
                                      ? 1.0
                                      : 0.0;
                       },
                       chooseFlagship, true});
    // Once the force has arrived: every ship attacks the raiders, and the raiders fall.
    m_Steps.push_back(
        {SCRIPTED_ATTACK_TICK, SCRIPTED_FIGHT_TICKS, L"attack",
         [](Game& game, Step&)
         {
             // The raiders are looked up when the attack starts, so the command names those still
             // alive. The measure counts them as a negative number, which turns losses into a
             // rise: two raiders give -2 and none gives 0.
             const std::vector<Entity*> raiders = GetScriptedEnemyShipsAt(game, GetScriptedRaidedPlanet(game));
             if (raiders.empty())
             {
                 return false;
             }
             SetCapitalShipsAttackTargetCommand attack;
             for (Entity* pShip : GetScriptedShips(game))
             {
                 attack.attackerIDs.PushBack(pShip->GetEntityID());
             }
             // Every raider is named as a target in the one command, so no second order is needed
             // when the first one falls.
             for (Entity* pRaider : raiders)
             {
                 attack.targetIDs.PushBack(pRaider->GetEntityID());
             }
             game.GetCommandSystem().SendCommand(attack);
             return true;
         },
         [](Game& game, const Step&)
         { return -static_cast<double>(GetScriptedEnemyShipsAt(game, GetScriptedRaidedPlanet(game)).size()); },
         chooseFlagship, true});
    // The ability is used twice, 5000 ticks apart. The measure is its cooldown, which jumps up on
    // use and otherwise runs down by itself. A mere change would prove nothing, so a rise is
    // demanded, and it is read after only 30 ticks.
    for (const int tick : {13020, 18020})
    {
        m_Steps.push_back({tick, 30, L"ability",
                           [](Game& game, Step&)
                           {
                               Entity* const pShip = GetScriptedFlagship(game);
                               const IAbilityContainer* const pContainer =
                                   pShip != nullptr ? pShip->GetIAbilityContainerPtr() : nullptr;
                               const Entity* const pAbility =
                                   pContainer != nullptr ? pContainer->GetAbility(0) : nullptr;
                               // There is no choice function for this step, so the flagship and
                               // its ability are checked here. A null ship also ends here, since
                               // it leaves the ability null.
                               if (pAbility == nullptr)
                               {
                                   return false;
                               }
                               SetCapitalShipUseAbilityCommand use;
                               // The flagship is both the user and the target, so the step does
                               // not depend on an enemy or a friend being near.
                               use.targetterID = pShip->GetEntityID();
                               use.targetID = pShip->GetEntityID();
                               use.abilityType = pAbility->GetEntityDef()->GetName();
                               use.m_stopAllOrders = false;
                               game.GetCommandSystem().SendCommand(use);
                               return true;
                           },
                           [](Game& game, const Step&) { return MeasureScriptedAbility(game, 1); }, nullptr, true});
    }
    // Docking comes first and launching 3000 ticks later, between the two uses of the ability.
    // Each step changes the number of launched squads: down at 14020 and up again at 17020.
    for (const int tick : {14020, 17020})
    {
        m_Steps.push_back({tick, 200, tick == 14020 ? L"dock squads" : L"launch squads",
                           [tick](Game& game, Step&)
                           {
                               const std::vector<int> carriers = GetScriptedCarrierIDs(game);
                               if (carriers.empty())
                               {
                                   return false;
                               }
                               LaunchOrDockSquadCommand squads;
                               for (const int id : carriers)
                               {
                                   squads.entityIDs.PushBack(id);
                               }
                               squads.squadTypeIndex = 0;
                               // Both steps share this function, and the captured tick decides the
                               // direction: false at 14020 for docking, true at 17020 for
                               // launching.
                               squads.isLaunch = tick != 14020;
                               game.GetCommandSystem().SendCommand(squads);
                               return true;
                           },
                           [](Game& game, const Step&) { return CountScriptedLaunchedSquads(game); }});
    }
    // Placed last because it may cost the human a ship that the earlier steps still need.
    m_Steps.push_back({19020, 100, L"scuttle",
                       [](Game& game, Step& step)
                       {
                           ToggleScuttleCapitalShipCommand scuttle;
                           scuttle.entityID = step.chosenID;
                           game.GetCommandSystem().SendCommand(scuttle);
                           return true;
                       },
                       [](Game& game, const Step& step)
                       {
                           const Entity* const pShip = game.GetGalaxy().GetEntityByID(step.chosenID);
                           // The value is 0 before the command, 1 while the ship is marked for
                           // scuttling and 2 once it cannot be found. Either outcome differs from
                           // the first measure, however quickly the ship goes.
                           const IScuttle* const pScuttle = pShip != nullptr ? pShip->GetIScuttlePtr() : nullptr;
                           // A ship scuttled away is gone.
                           return pScuttle == nullptr ? 2.0 : (pScuttle->IsScuttled() ? 1.0 : 0.0);
                       },
                       [](Game& game, Step& step)
                       {
                           const std::vector<Entity*> ships = GetScriptedShips(game);
                           // The last ship is a frigate if the human has one, because
                           // GetScriptedShips lists capital ships first. An empty list must be
                           // caught before back() is called.
                           step.chosenID = ships.empty() ? -1 : ships.back()->GetEntityID();
                           return !ships.empty();
                       }});
}

// Defined here and not in the header because destroying the steps needs the full definition of
// Step, which stands in this source file.
ScriptedGame::~ScriptedGame() = default;

// The returned options hold callbacks that point to this object, so it must stay alive and in
// place until the game has been run.
Harness::Options ScriptedGame::MakeOptions(bool isCommanding, int seed)
{
    Harness::Options options{seed, 1, Harness::GalaxyKind::Generated};
    options.seatCount = SEAT_COUNT;
    options.isCommanding = isCommanding;
    options.isOrderingShips = false;
    // Prepare is static and uses only the game it is given, so the starting position is the same
    // whether or not commands will follow.
    options.setUp = &Prepare;
    if (isCommanding)
    {
        options.script = [this](Game& game, int tick) { Play(game, tick); };
    }
    else
    {
        // Without commands the fighting is still sampled. Play ends with the same call, so both
        // kinds of run fill the counters in the same way.
        options.script = [this](Game& game, int tick) { Measure(game, tick); };
    }
    return options;
}

// Play adds to the outcomes and the first combat tick is set once, so an object used for a second
// run has to be cleared in between. The -1 means that no fighting has been seen yet.
void ScriptedGame::ClearOutcomes()
{
    m_Outcomes.clear();
    m_DamagedCount = 0;
    m_KillCount = 0;
    m_FirstCombatTick = -1;
}

void ScriptedGame::Play(Game& game, int tick)
{
    // All steps are compared on every tick, as several can be under way together: the research
    // step sent at 20 is measured on tick 120, when the planet upgrade is sent.
    for (Step& step : m_Steps)
    {
        if (tick == step.tick)
        {
            StepOutcome outcome;
            outcome.name = step.name;
            outcome.tick = tick;
            outcome.isRiseExpected = step.isRiseExpected;
            // Removes the choice left by an earlier run, so that a step whose choice fails does
            // not act on an old ID.
            step.chosenID = -1;
            // The choice must come before the first measure, which may read the chosen ID. A step
            // without a choice function counts as chosen.
            const bool isChosen = !step.choose || step.choose(game, step);
            // Measured before the send, so that nothing the command does at once can slip into the
            // first value.
            outcome.before = step.measure(game, step);
            outcome.isSent = isChosen && step.send(game, step);
            // The outcome is stored even when nothing was sent, with isSent false. A skipped step
            // thus stays visible instead of missing from the list.
            m_Outcomes.push_back(outcome);
        }
        if (tick == step.tick + step.delay)
        {
            for (StepOutcome& outcome : m_Outcomes)
            {
                // The tick is compared as well because the two ability steps and the two frigate
                // orders share their names. Outcomes already measured are left alone, so a later
                // match cannot overwrite them.
                if (outcome.tick == step.tick && outcome.name == step.name && !outcome.isMeasured)
                {
                    outcome.after = step.measure(game, step);
                    outcome.isMeasured = true;
                }
            }
        }
    }
    // Runs after the steps, and on every tick, since Measure itself decides which ticks it
    // samples.
    Measure(game, tick);
}

// Sets the stage before the timetable starts: the map is revealed, the partner made friendly and
// the raiders placed. The map and the partner come first because the function returns early when
// there is no planet or no enemy for the raiders.
void ScriptedGame::Prepare(Game& game)
{
    // The human knows the map, so that its routes may cross it: the scouting that finds the wells
    // is not what this game is about.
    const int human = GetScriptedHumanIndex(game);
    // Planets and stars are both marked, because a route between planets may lead through a star's
    // well.
    for (const EntityType::Enum type : {EntityType::Planet, EntityType::Star})
    {
        const EntityList& wells = game.GetGalaxy().GetEntityListOfType(type);
        for (EntityList::ConstIterator i = wells.Begin(); i != wells.End(); ++i)
        {
            if (PlayerOrbitBodyInfo* const pInfo = (*i)->GetIOrbitBodyPtr()->GetPlayerOrbitBodyInfo(human))
            {
                pInfo->MarkDetected();
            }
        }
    }
    // The partner regards the human well enough to hear its offer of a cease fire, whatever the
    // temperaments and fleets the map gives them.
    if (Entity* const pPartner = game.GetGalaxy().GetPlayerSystem().GetNormalPlayer(SCRIPTED_PARTNER_INDEX))
    {
        pPartner->GetIPlayerPtr()->GetDiplomacyAI().ChangeRelationship(human, RelationshipChangeType::DiplomaticAction,
                                                                       SCRIPTED_PARTNER_REGARD);
    }
    // The enemy's raiders wait at the planet beside the human's home, where the human's force can
    // reach them by its own lanes: two light frigates of the enemy's race.
    Entity* const pPlanet = GetScriptedRaidedPlanet(game);
    const int enemy = GetScriptedEnemyIndex(game);
    // The index is -1 when no seat qualifies, so it is tested before it is used to look up a
    // player.
    Entity* const pEnemy = enemy != -1 ? game.GetGalaxy().GetPlayerSystem().GetNormalPlayer(enemy) : nullptr;
    if (pPlanet == nullptr || pEnemy == nullptr)
    {
        return;
    }
    // Nobody plays the enemy's seat: its raiders hold their place, and every move in this game is one
    // of its commands. The computer players' own games are compared by their own tests.
    pEnemy->GetIPlayerPtr()->SetPlayerAIControlled(false);
    const std::wstring player = pEnemy->GetEntityDef()->GetName().GetText();
    // The race is cut from the enemy's own name: "Player_Sorr" gives "Frigate_Sorr_Light". Without
    // an underscore, npos + 1 wraps around to 0 and the whole name is used.
    const std::wstring frigate = L"Frigate_" + player.substr(player.find(L'_') + 1) + L"_Light";
    const Vector3 toHome = GalaxyPosition::Difference(ISpatial::GetEntityPosition(pPlanet),
                                                      ISpatial::GetEntityPosition(GetScriptedHome(game)))
                               .GetNormalized();
    for (const float side : {-SCRIPTED_RAIDER_SPACING, SCRIPTED_RAIDER_SPACING})
    {
        // The cross product with the vertical axis gives a level direction at right angles to the
        // line between the planets. It is normalized before scaling, so the sides are exactly -150
        // and 150.
        const Vector3 across = Vector3::GetCross(toHome, Vector3(0.0f, 1.0f, 0.0f)).GetNormalized() * side;
        // Each raider gets 6000 along the line and 150 across it, and both face the same way. The
        // position is an offset from the planet and not a place in the galaxy.
        Harness::PlaceShip(game, *pPlanet, frigate.c_str(), enemy, toHome * SCRIPTED_RAIDER_DISTANCE + across, toHome);
    }
    // Called after both ships have been placed, so that one flush covers them together.
    game.GetGalaxy().FlushCreatedEntities();
}

void ScriptedGame::Measure(Game& game, int tick)
{
    // Counting goes through every ship and planet, so it is done on ticks 0, 100, 200 and so on,
    // and the counters keep their last values in between.
    if (tick % SCRIPTED_COMBAT_PERIOD != 0)
    {
        return;
    }
    // Counted from zero at each sample, so the member holds the present number and not a running
    // total. A damaged ship that has left the galaxy's lists is no longer included.
    int damaged = 0;
    Galaxy& galaxy = game.GetGalaxy();
    for (const EntityType::Enum type : {EntityType::CapitalShip, EntityType::Frigate, EntityType::Planet})
    {
        const EntityList& entities = galaxy.GetEntityListOfType(type);
        for (EntityList::ConstIterator i = entities.Begin(); i != entities.End(); ++i)
        {
            const IDamage* const pDamage = (*i)->GetIDamagePtr();
            // The comparison binds before the conditional, so this adds 1 for an entity that has
            // ever been damaged, even if it has been repaired since. An entity without a damage
            // interface adds 0.
            damaged += pDamage != nullptr && pDamage->GetLastTimeDamaged() > 0.0f ? 1 : 0;
        }
    }
    m_DamagedCount = damaged;
    m_KillCount = CountScriptedKills(game);
    // Only the first sample with damage is kept, rounded up to the sampling tick: a first hit on
    // tick 9130 is recorded as 9200.
    if (damaged > 0 && m_FirstCombatTick == -1)
    {
        m_FirstCombatTick = tick;
    }
}

} // namespace Yarv::Determinism
