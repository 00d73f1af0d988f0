/*
 * Decides how a computer player handles treaties, which offers it accepts, makes, refuses or
 * breaks, and when it gives up the game. UpdateTreaties answers offers and ends treaties, while
 * UpdateAllianceOffers makes new offers; both first ask whether the rules permit a change and then
 * whether EvaluateAllianceChange wants it. Changes the player wants are run at once as commands in
 * its own name, while refusals and pacts that lost their support are changed directly on the
 * players. An offer time kept for each other player spaces the offers out.
 */
#include "Kt/AI/PlayerDiplomacyAI.h"

#include "Engine/Debug/Report.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/AI/PlayerDiplomacyAIDef.h"
#include "Kt/Command/Types/RequestAllianceChangeCommand.h"
#include "Kt/Core/GameEvent.h"
#include "Kt/Core/GameEventText.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/GalaxySetup.h"
#include "Kt/Player/PlayerEconomyRates.h"
#include "Kt/Player/PlayerSetup.h"
#include "Kt/Player/PlayerSystem.h"

#include <limits>

namespace Yarv
{

namespace
{

// A computer player never resigns before this much game time.
constexpr float MIN_RESIGN_TIME = 3600.0f;
// Below this share of the largest alliance income, and of the largest alliance fleet, and having
// lost more than this share of its best planet count, a computer player gives up.
constexpr float RESIGN_INCOME_SHARE = 0.4f;
constexpr float RESIGN_FLEET_SHARE = 0.25f;
constexpr float RESIGN_PLANET_LOSS = 0.3f;
// Jumps from the owner's territory within which a computer player offers a cease fire.
constexpr int CEASE_FIRE_OFFER_JUMPS = 2;

// Groups the two types that are left by going to war. UpdateTreaties ends them through
// GoToWarByCommand and simply withdraws from the others, and RejectOffer chooses its event type by
// the same split.
bool IsPeaceTreatyType(AllianceType::Enum type)
{
    return type == AllianceType::CeaseFire || type == AllianceType::PeaceTreaty;
}

// The basic treaties need no research; a pact needs the research that unlocks it.
bool HasPactResearch(const IPlayer& player, AllianceType::Enum type)
{
    // IsPactUnlocked is asked for pact types alone; the others pass on the first test.
    return !AllianceType::IsPactType(type) || player.IsPactUnlocked(type);
}

// The fleet supply a player and its peace partners use.
float GetCombinedFleetSupply(const IPlayer& player)
{
    // The player's own supply is the starting value, so a player without partners is still
    // measured by its own fleet. An own supply of 50 with partners at 30 and 20 gives 100.
    float supply = player.GetSupplySlotsUsedByShips(UISimulationContext::Simulation);
    const PlayerSystem* const pPlayers = player.GetPlayerSystem();
    if (pPlayers == nullptr)
    {
        return supply;
    }
    for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        const Entity* const pOther = pPlayers->GetNormalPlayer(i);
        if (pOther != nullptr && pOther->GetIPlayerPtr() != nullptr && player.IsAtPeaceWithOther(i))
        {
            supply += pOther->GetIPlayerPtr()->GetSupplySlotsUsedByShips(UISimulationContext::Simulation);
        }
    }
    return supply;
}

// Takes the best combined supply over the normal players, the asking player included. The result
// stays 0 when no one has any fleet supply, so a caller must test for that before comparing a
// share with it.
float GetHighestCombinedFleetSupply(const PlayerSystem& players)
{
    float highest = 0.0f;
    for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        const Entity* const pPlayer = players.GetNormalPlayer(i);
        if (pPlayer != nullptr && pPlayer->GetIPlayerPtr() != nullptr)
        {
            highest = std::max(highest, GetCombinedFleetSupply(*pPlayer->GetIPlayerPtr()));
        }
    }
    return highest;
}

} // namespace

// Shared by all computer players. While on, ShouldAcceptAlliance agrees to everything and
// ShouldBreakAlliance to nothing; the making of offers is not affected.
bool PlayerDiplomacyAI::s_IsAlwaysAcceptAlliancesOn = false;

// Serves for accepting an offer, making one and leaving a type that is not a peace type, with the
// same fields each time. The callers therefore check which side already holds the type before they
// come here.
void PlayerDiplomacyAI::SetAllianceByCommand(int otherIndex, AllianceType::Enum type)
{
    RequestAllianceChangeCommand command;
    command.action = RequestAllianceChangeCommand::ACTION_CHANGE_OFFER;
    command.requesterPlayerIndex = GetPlayer().GetIndex();
    command.requesteePlayerIndex = otherIndex;
    command.allianceType = type;
    command.isOffering = false;
    ExecuteAsOwner(command);
}

// The command names CeaseFire even when the treaty being ended is a PeaceTreaty. UpdateTreaties
// asks CanGoToWar first; this method makes no such test itself.
void PlayerDiplomacyAI::GoToWarByCommand(int otherIndex)
{
    RequestAllianceChangeCommand command;
    command.action = RequestAllianceChangeCommand::ACTION_BREAK_OFF;
    command.requesterPlayerIndex = GetPlayer().GetIndex();
    command.requesteePlayerIndex = otherIndex;
    command.allianceType = AllianceType::CeaseFire;
    command.isOffering = false;
    ExecuteAsOwner(command);
}

// Without a player system there is no galaxy to run the command on, and the change is dropped
// without a report.
void PlayerDiplomacyAI::ExecuteAsOwner(Command& command)
{
    PlayerSystem* const pPlayers = GetPlayer().GetPlayerSystem();
    if (pPlayers == nullptr)
    {
        return;
    }
    // Every machine runs the computer players, so the command is executed here, stamped with the
    // owner, as a human's would be when it arrives.
    command.SetSenderPlayerIndex(GetPlayer().GetIndex());
    command.Execute(&pPlayers->GetGalaxy());
}

// A pending offer is a type held by the offering side alone, so refusing means taking it away from
// that side. If it were left there, UpdateTreaties would find the same offer on its next pass and
// refuse it again.
void PlayerDiplomacyAI::RejectOffer(int otherIndex, AllianceType::Enum type)
{
    IPlayer* const pOther = GetOtherPlayer(otherIndex);
    PlayerSystem* const pPlayers = GetPlayer().GetPlayerSystem();
    if (pOther == nullptr || pPlayers == nullptr)
    {
        return;
    }
    pOther->ChangeAlliance(GetPlayer().GetIndex(), type, false);
    // The refused player hears of it: the offer it made is gone.
    if (otherIndex == pPlayers->GetActivePlayerIndex())
    {
        // Just the message depends on the active player. The alliance change above must not,
        // because the computer players run on every machine and the game state has to stay the
        // same on each.
        const int refuser = GetPlayer().GetIndex();
        pPlayers->RaiseGameEvent(GameEvent(
            IsPeaceTreatyType(type) ? GameEventType::AllianceCeaseFireBroken : GameEventType::AllianceOtherBroken,
            GameEventText::Format(L"IDS_GAMEMESSAGE_ALLIANCEREJECTED", GameEventText::PlayerName(*pPlayers, refuser),
                                  GameEventText::Lookup(AllianceType::ToNameStringID(type)))
                .GetText(),
            GameEventFocusAction::OpenPlayerWindow(refuser)));
    }
}

// Goes through each pairing of another player and a type. A type held by the other side alone is
// an offer waiting for an answer, and one held by both is a treaty that may be broken. One held by
// the owner alone is its own open offer and is left as it is.
void PlayerDiplomacyAI::UpdateTreaties()
{
    IPlayer& owner = GetPlayer();
    const int self = owner.GetIndex();
    for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        IPlayer* const pOther = GetOtherPlayer(i);
        if (pOther == nullptr || i == self)
        {
            continue;
        }
        for (int t = 0; t < AllianceType::Count; ++t)
        {
            const auto type = static_cast<AllianceType::Enum>(t);
            // This test comes first, so an offer that the rules do not permit at the moment is
            // neither accepted nor refused. It stays open until it can be answered.
            if (!CanChangeAllianceIgnoringRelationship(i, type))
            {
                continue;
            }
            if (pOther->HasAllianceTypeWith(self, type) && !owner.HasAllianceTypeWith(i, type))
            {
                if (ShouldAcceptAlliance(i, type))
                {
                    SetAllianceByCommand(i, type);
                    SendAllianceTaunt(AllianceResponse::Accept, type, i);
                }
                else
                {
                    SendAllianceTaunt(AllianceResponse::Reject, type, i);
                    RejectOffer(i, type);
                }
            }
            else if (owner.HasMutualAllianceType(i, type) && ShouldBreakAlliance(i, type))
            {
                if (IsPeaceTreatyType(type))
                {
                    // Leaving a peace type means war, which has a condition of its own. If that
                    // condition fails, no command is sent and the treaty stays in force.
                    const bool canGoToWar = owner.CanGoToWar(i);
                    ASSERT_TEXT(canGoToWar, L"thisPlayer->CanGoToWar(playerIndex)");
                    if (canGoToWar)
                    {
                        GoToWarByCommand(i);
                    }
                }
                else
                {
                    SetAllianceByCommand(i, type);
                }
                SendAllianceTaunt(AllianceResponse::Break, type, i);
            }
        }
    }
}

// Looks at discovered players that are still in the game. Types are tried in enum order, and
// ShouldOfferAlliance notes the time when it agrees, so with a positive waiting time the first
// type that passes uses up this player's turn and later types have to wait.
void PlayerDiplomacyAI::UpdateAllianceOffers()
{
    IPlayer& owner = GetPlayer();
    const int self = owner.GetIndex();
    const AllPlayerSensorInfo::PlayerIndices discovered = owner.GetSensorInfo().GetDiscoveredPlayerIndices();
    const PlayerSystem* const pPlayers = owner.GetPlayerSystem();
    if (pPlayers == nullptr)
    {
        return;
    }
    for (int n = 0; n < discovered.Size(); ++n)
    {
        const int i = discovered[n];
        IPlayer* const pOther = GetOtherPlayer(i);
        if (pOther == nullptr || i == self || !pPlayers->IsNormalPlayerSlotInUse(i) || pOther->HasLost())
        {
            continue;
        }
        for (int t = 0; t < AllianceType::Count; ++t)
        {
            const auto type = static_cast<AllianceType::Enum>(t);
            // A type held by either side is skipped. It is a treaty already, an own offer still
            // open, or an offer from the other side, which is for UpdateTreaties to answer.
            if (!CanChangeAllianceIgnoringRelationship(i, type) || owner.HasAllianceTypeWith(i, type) ||
                pOther->HasAllianceTypeWith(self, type))
            {
                continue;
            }
            if (ShouldOfferAlliance(i, type))
            {
                SetAllianceByCommand(i, type);
                SendAllianceTaunt(AllianceResponse::Offer, type, i);
            }
        }
    }
}

// Removes the types between the owner and one other player that neither side's opinion supports
// any longer, open offers as well as treaties. No taunt or event is sent from here.
void PlayerDiplomacyAI::EnforceRelationshipRequirements(int otherIndex)
{
    IPlayer& owner = GetPlayer();
    IPlayer* const pOther = GetOtherPlayer(otherIndex);
    if (!IsValidIndex(otherIndex) || pOther == nullptr || otherIndex == owner.GetIndex())
    {
        return;
    }
    const int self = owner.GetIndex();
    // Damage asks this for every hit, and most pairs hold no type either way: nothing to enforce.
    if (!owner.HoldsAnyAllianceTypeWith(otherIndex) && !pOther->HoldsAnyAllianceTypeWith(self))
    {
        return;
    }
    // The scores are read only once a pact is found: most pairs hold none, and damage asks often.
    bool areScoresRead = false;
    float s1 = 0.0f;
    float s2 = 0.0f;
    const PlayerDiplomacyAIDef& def = GetDef();
    for (int t = 0; t < AllianceType::Count; ++t)
    {
        const auto type = static_cast<AllianceType::Enum>(t);
        if (!owner.HasAllianceTypeWith(otherIndex, type) && !pOther->HasAllianceTypeWith(self, type))
        {
            continue;
        }
        if (!areScoresRead)
        {
            // Both directions are needed, how the owner rates the other player and the reverse.
            // The values are kept for the rest of the loop, so removing one type does not change
            // how later types are judged in this call.
            s1 = GetRelationshipScore(otherIndex);
            s2 = pOther->GetDiplomacyAI().GetRelationshipScore(self);
            areScoresRead = true;
        }
        const float requirement = def.relationshipRequirement[t];
        // One side is enough. Each half pairs a score with the research of the player being rated.
        // With a requirement of 2, s1 at 3 and s2 at 1, a pact stays if the other player has
        // unlocked it; if the owner alone has, 1 is below 2 and the pact goes.
        const bool mayStay = (HasPactResearch(*pOther, type) && s1 >= requirement) ||
                             (HasPactResearch(owner, type) && s2 >= requirement);
        if (mayStay)
        {
            continue;
        }
        // An open offer is held by one side alone, so each side is tested before its half is
        // removed.
        if (owner.HasAllianceTypeWith(otherIndex, type))
        {
            owner.ChangeAlliance(otherIndex, type, false);
        }
        if (pOther->HasAllianceTypeWith(self, type))
        {
            pOther->ChangeAlliance(self, type, false);
        }
    }
}

// Each test has to point to defeat, and a single one that does not keeps the player in the game.
// Income and fleet are measured together with partners, so a weak player with strong partners
// plays on.
bool PlayerDiplomacyAI::ShouldResign() const
{
    const IPlayer& owner = GetPlayer();
    const PlayerSystem* const pPlayers = owner.GetPlayerSystem();
    // The partner test concerns an owner that sits in a human setup slot: it does not resign while
    // it has a peace partner. For other slots the count is 0.
    if (pPlayers == nullptr || GetHumanSlotPeacePartnerCount() > 0 || GetNow() <= MIN_RESIGN_TIME)
    {
        return false;
    }
    const float highestIncome = PlayerEconomyRates::GetHighestCombinedIncomeValue(*pPlayers);
    // With a highest income of 100, an own 45 keeps the player in the game, while 35 leads on to
    // the fleet test. When no one has income the comparison would hold for everyone, so it is
    // passed over.
    if (highestIncome > 0.0f &&
        PlayerEconomyRates::GetCombinedIncomeValue(owner) >= RESIGN_INCOME_SHARE * highestIncome)
    {
        return false;
    }
    const float highestFleet = GetHighestCombinedFleetSupply(*pPlayers);
    if (highestFleet > 0.0f && GetCombinedFleetSupply(owner) >= RESIGN_FLEET_SHARE * highestFleet)
    {
        return false;
    }
    const int maxOwned = owner.GetMaxOwnedPlanetsCount();
    // Keeps the division below from dividing by zero; a player with no best count has no loss to
    // measure.
    if (maxOwned <= 0)
    {
        return false;
    }
    // With a best count of 10, 7 planets left are a loss of 0.3 and the player stays, because the
    // comparison is strict. With 6 left the loss is 0.4 and it resigns.
    const float lost = static_cast<float>(maxOwned - owner.GetOwnedPlanets().Size()) / static_cast<float>(maxOwned);
    return lost > RESIGN_PLANET_LOSS;
}

// MustGoToWar counts as possible because UpdateTreaties goes to war itself when it ends a peace
// type. The answer is about the rules alone; whether the change is wanted is decided elsewhere.
bool PlayerDiplomacyAI::CanChangeAllianceIgnoringRelationship(int otherIndex, AllianceType::Enum type) const
{
    const CanChangeAllianceResult::Enum result =
        GetPlayer().CanChangeAlliance(otherIndex, type, UISimulationContext::Simulation, false);
    return result == CanChangeAllianceResult::Allowed || result == CanChangeAllianceResult::MustGoToWar;
}

bool PlayerDiplomacyAI::ShouldAcceptAlliance(int otherIndex, AllianceType::Enum type)
{
    return s_IsAlwaysAcceptAlliancesOn || EvaluateAllianceChange(otherIndex, type, TreatyDecision::Accept);
}

// A yes has a side effect, since it starts the waiting time for this player. Ask only when the
// offer will really be sent, or a turn is lost.
bool PlayerDiplomacyAI::ShouldOfferAlliance(int otherIndex, AllianceType::Enum type)
{
    if (!IsValidIndex(otherIndex))
    {
        return false;
    }
    const float now = GetNow();
    PlayerInfo& info = m_PlayerInfos[otherIndex];
    // The wait counts for the player, not for the type. With a waiting time of 60 and the last
    // offer at 100, nothing is offered up to and including 160. Once two players are left there
    // are no offers, as a treaty would leave neither with an opponent.
    if (now - info.lastOfferTime <= GetDef().timeBetweenTreatyOffers || GetPlayersRemaining() <= 2)
    {
        return false;
    }
    // This condition binds the offering side alone; accepting a trade offer does not ask for a
    // trade port.
    if (type == AllianceType::Trade && GetPlayer().GetNumOwnedModulesOfRole(PlanetModuleRoleType::TRADEPORT, true) <= 0)
    {
        return false;
    }
    if (!EvaluateAllianceChange(otherIndex, type, TreatyDecision::Offer))
    {
        return false;
    }
    info.lastOfferTime = now;
    return true;
}

bool PlayerDiplomacyAI::ShouldBreakAlliance(int otherIndex, AllianceType::Enum type)
{
    if (s_IsAlwaysAcceptAlliancesOn || !EvaluateAllianceChange(otherIndex, type, TreatyDecision::Break))
    {
        return false;
    }
    SendAllianceTaunt(AllianceResponse::Break, type, otherIndex);
    return true;
}

// Holds two sets of rules: one by relationship for a player not under AI control, one by
// opponents, income and cease fire between computer players. True means agreement with the
// decision asked about, so false keeps a treaty for Break but refuses the offer for Accept.
bool PlayerDiplomacyAI::EvaluateAllianceChange(int otherIndex, AllianceType::Enum type,
                                               TreatyDecision::Enum decision) const
{
    const IPlayer& owner = GetPlayer();
    const IPlayer* const pOther = GetOtherPlayer(otherIndex);
    const PlayerSystem* const pPlayers = owner.GetPlayerSystem();
    if (pOther == nullptr || pPlayers == nullptr)
    {
        return false;
    }
    const bool isBreak = decision == TreatyDecision::Break;
    if (!pOther->IsPlayerAIControlActive())
    {
        // Accept and Offer share a threshold, and Break has its own. If they were 0.6 and 0.3, a
        // factor of 0.45 would neither start a treaty nor end one, which prevents flipping back
        // and forth. With two players left, treaties end whatever the factor.
        const float r = GetRelationshipFactor(otherIndex, -1);
        const float h = GetTreatyThreshold(decision, type);
        if (isBreak)
        {
            return r < h || GetPlayersRemaining() <= 2;
        }
        return r >= h && GetPlayersRemaining() > 2;
    }
    switch (type)
    {
        case AllianceType::CeaseFire:
        {
            if (isBreak)
            {
                // Taking the partners away leaves the owner and the players it can still fight.
                // With 4 players left and 3 of them partners the result is 1, so no opponent
                // remains and the cease fire ends.
                return GetPlayersRemaining() - GetPeacePartnerCount() < 2;
            }
            // A new partner lowers this number by one, so it has to be above 2 beforehand. With 4
            // players and 1 partner it is 3, and 2 after the treaty, which the break rule above
            // tolerates. Starting from 2, the new treaty would be broken again.
            if (GetPlayersRemaining() - GetPeacePartnerCount() <= 2)
            {
                return false;
            }
            const float ownIncome = PlayerEconomyRates::GetCombinedIncomeValue(owner);
            const float highestIncome = PlayerEconomyRates::GetHighestCombinedIncomeValue(*pPlayers);
            // The factor says how far the owner must lag behind before it wants a cease fire. An
            // own income of 10 against a highest of 25 gives 2.5, enough for a factor of 2 but not
            // for 3.
            const float factor = GetCeaseFireIncomeFactor(pPlayers->GetPlayerSetupSlot(owner.GetIndex()).aiDifficulty);
            // With no income of its own, any income elsewhere outweighs it.
            const bool isOutweighed = ownIncome > 0.0f ? highestIncome / ownIncome > factor : highestIncome > 0.0f;
            if (!isOutweighed || GetRelationshipScore(otherIndex) <= 0.0f)
            {
                return false;
            }
            // Distance limits offers alone, so a cease fire offered by a player farther away can
            // still be accepted.
            return decision != TreatyDecision::Offer ||
                   owner.GetPathLengthToPlayer(otherIndex) <= CEASE_FIRE_OFFER_JUMPS;
        }
        case AllianceType::PeaceTreaty:
            // Between computer players this type is neither offered nor accepted. One that exists
            // lasts as long as the mutual cease fire beside it.
            return isBreak && !owner.HasMutualAllianceType(otherIndex, AllianceType::CeaseFire);
        default:
        {
            // The remaining types rest on the cease fire alone: they are agreed to while it is
            // mutual and ended once it is not.
            const bool hasCeaseFire = owner.HasMutualAllianceType(otherIndex, AllianceType::CeaseFire);
            return isBreak ? !hasCeaseFire : hasCeaseFire;
        }
    }
}

// The type must be checked before it serves as an index into the definition's thresholds.
float PlayerDiplomacyAI::GetTreatyThreshold(int decision, AllianceType::Enum type)
{
    if (type < 0 || type >= AllianceType::Count)
    {
        ASSERT(false);
        return -1.0f;
    }
    switch (decision)
    {
        case TreatyDecision::Accept:
        case TreatyDecision::Offer:
            return GetDef().offerOrAcceptTreatyHappinessThreshold[type];
        case TreatyDecision::Break:
            return GetDef().breakTreatyHappinessThreshold[type];
        default:
            ASSERT(false);
            return -1.0f;
    }
}

TauntType::Enum PlayerDiplomacyAI::GetAllianceTauntType(int response, AllianceType::Enum type)
{
    struct Row
    {
        TauntType::Enum reject;
        TauntType::Enum accept;
        TauntType::Enum offer;
        TauntType::Enum breakOff;
    };
    // Indexed by the AllianceType value, so the rows must keep the order of the enum, and the
    // entries in a row the order of the fields in Row. A type inserted among the first seven needs
    // its row at the same place, or later types get the wrong taunts.
    static const Row ROWS[] = {
        {TauntType::AllianceRejectTrade, TauntType::AllianceAcceptTrade, TauntType::AllianceOfferTrade,
         TauntType::AllianceBreakTrade},
        {TauntType::AllianceRejectExternalVision, TauntType::AllianceAcceptExternalVision,
         TauntType::AllianceOfferExternalVision, TauntType::AllianceBreakExternalVision},
        {TauntType::AllianceRejectInternalVision, TauntType::AllianceAcceptInternalVision,
         TauntType::AllianceOfferInternalVision, TauntType::AllianceBreakInternalVision},
        {TauntType::AllianceRejectCeaseFire, TauntType::AllianceAcceptCeaseFire, TauntType::AllianceOfferCeaseFire,
         TauntType::AllianceBreakCeaseFire},
        {TauntType::AllianceRejectPeaceTreaty, TauntType::AllianceAcceptPeaceTreaty,
         TauntType::AllianceOfferPeaceTreaty, TauntType::AllianceBreakPeaceTreaty},
        {TauntType::AllianceRejectResearchPact, TauntType::AllianceAcceptResearchPact,
         TauntType::AllianceOfferResearchPact, TauntType::AllianceBreakResearchPact},
        {TauntType::AllianceRejectMetalPact, TauntType::AllianceAcceptMetalPact, TauntType::AllianceOfferMetalPact,
         TauntType::AllianceBreakMetalPact},
    };
    static const Row OTHER_PACTS = {TauntType::AllianceRejectPact, TauntType::AllianceAcceptPact,
                                    TauntType::AllianceOfferPact, TauntType::AllianceBreakPact};
    if (type < 0 || type >= AllianceType::Count)
    {
        ASSERT(false);
        return TauntType::Invalid;
    }
    // Values 0 to 6 have rows of their own; from 7 up they share the general pact taunts.
    const Row& row = type < static_cast<int>(sizeof(ROWS) / sizeof(ROWS[0])) ? ROWS[type] : OTHER_PACTS;
    switch (response)
    {
        case AllianceResponse::Reject:
            return row.reject;
        case AllianceResponse::Accept:
            return row.accept;
        case AllianceResponse::Offer:
            return row.offer;
        case AllianceResponse::Break:
            return row.breakOff;
        default:
            ASSERT(false);
            return TauntType::Invalid;
    }
}

// Does nothing unless the other player is the active one on this machine, so callers may send a
// taunt for any pairing without checking.
void PlayerDiplomacyAI::SendAllianceTaunt(AllianceResponse::Enum response, AllianceType::Enum type, int otherIndex)
{
    const PlayerSystem* const pPlayers = GetPlayer().GetPlayerSystem();
    if (pPlayers == nullptr || otherIndex != pPlayers->GetActivePlayerIndex())
    {
        return;
    }
    const TauntType::Enum taunt = GetAllianceTauntType(response, type);
    if (taunt != TauntType::Invalid)
    {
        SendTaunt(taunt, L"");
    }
}

int PlayerDiplomacyAI::GetPlayersRemaining() const
{
    const PlayerSystem* const pPlayers = GetPlayer().GetPlayerSystem();
    return pPlayers != nullptr ? pPlayers->CountActiveNormalPlayers() : 0;
}

// Players that have lost are left out because the result is subtracted from the number of players
// remaining. A defeated partner would otherwise make it look as if fewer opponents were left.
int PlayerDiplomacyAI::GetPeacePartnerCount() const
{
    const IPlayer& owner = GetPlayer();
    int count = 0;
    for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        const IPlayer* const pOther = GetOtherPlayer(i);
        if (pOther != nullptr && i != owner.GetIndex() && !pOther->HasLost() && owner.IsAtPeaceWith(i))
        {
            ++count;
        }
    }
    return count;
}

// The slot that must be human is the owner's, not the partner's. The owner is confirmed as a
// normal player before its index is used to look up a setup slot.
int PlayerDiplomacyAI::GetHumanSlotPeacePartnerCount() const
{
    const IPlayer& owner = GetPlayer();
    const PlayerSystem* const pPlayers = owner.GetPlayerSystem();
    if (pPlayers == nullptr || !owner.IsNormalPlayer() ||
        pPlayers->GetPlayerSetupSlot(owner.GetIndex()).status != PlayerSetupSlotStatus::Human)
    {
        return 0;
    }
    return GetPeacePartnerCount();
}

// A single active player without the mutual type makes the result false. The owner and inactive
// players are passed over, so with no other participant the result is true.
bool PlayerDiplomacyAI::HasMutualAllianceWithAllParticipants(AllianceType::Enum type) const
{
    const IPlayer& owner = GetPlayer();
    const PlayerSystem* const pPlayers = owner.GetPlayerSystem();
    if (pPlayers == nullptr)
    {
        return false;
    }
    for (int i = 0; i < PlayerSystem::NORMAL_PLAYER_COUNT; ++i)
    {
        const Entity* const pOther = pPlayers->GetNormalPlayer(i);
        if (i == owner.GetIndex() || pOther == nullptr || !GalaxySetup::IsPlayerActive(*pOther, false))
        {
            continue;
        }
        if (!owner.HasMutualAllianceType(i, type))
        {
            return false;
        }
    }
    return true;
}

} // namespace Yarv
