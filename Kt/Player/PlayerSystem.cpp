/*
 * Keeps the players of one galaxy: a fixed array of normal seats, a list of NPC players, and a
 * combined list in which a player's position equals its index. Normal players take the indices
 * below NORMAL_PLAYER_COUNT and NPC players the ones after them, so an index is enough to tell the
 * two apart. The players are created first, then BuildAllPlayersArray fills the combined list and
 * prepares each player; a saved game instead goes through Load and then ValidateLoadedPlayers.
 * After that the system passes ticks and entity events on to the players, settles bounties between
 * them and answers questions about seats and alliances. Clear releases everything and can first
 * write the economy report.
 */
#include "Kt/Player/PlayerSystem.h"

#include "Kt/Entity/Support/PipCloudContainerSystem.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/File/Directories.h"
#include "Engine/File/File.h"
#include "Engine/File/FilePath.h"
#include "Engine/File/FileSystem.h"
#include "Engine/Network/GameClient.h"
#include "Engine/String/String.h"
#include "Kt/AI/BuildAI.h"
#include "Kt/Core/Game.h"
#include "Kt/Core/GameEvent.h"
#include "Kt/Core/GameEventSystem.h"
#include "Kt/Core/GameEventText.h"
#include "Kt/Core/NetworkSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/ICheckSum.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Window/Support/HUD.h"

#include <cmath>
#include <cstdio>

namespace Yarv
{

PlayerSystem::PlayerSystem(Galaxy& galaxy) : m_Galaxy(galaxy)
{
    // A null pointer marks an empty seat. The walks over the seats in this class test for it
    // before they use a player.
    for (int i = 0; i < NORMAL_PLAYER_COUNT; ++i)
    {
        m_NormalPlayers[i] = nullptr;
    }
}

// No player is released here. That is the work of Clear, which needs the galaxy to do it.
PlayerSystem::~PlayerSystem() = default;

// Stores the setup twice. Seat status is read from m_PlayerSetup, while the AI income scalars read
// m_StartPlayerSetup, so changing the first alone leaves the difficulty income as it was. The walk
// then makes the local seat the active one; should several seats match, the last one wins.
void PlayerSystem::SetPlayerSetup(const PlayerSetup& setup)
{
    m_PlayerSetup = setup;
    m_StartPlayerSetup = setup;
    // Connected to a game, this machine's seat is its network player's; alone, a human seat.
    Game* const pGame = m_Galaxy.GetGame();
    const GameClient* const pClient = pGame != nullptr ? &pGame->GetNetworkSystem().GetGameClient() : nullptr;
    // 0 stands for "no network player": it is used without a client or a connection, and
    // IsNormalPlayerSlotNetworkHuman reads a slot's ID of 0 in the same way.
    const int32_t connectedNetworkPlayerID =
        pClient != nullptr && pClient->IsConnected() ? pClient->GetPlayerNetworkId() : 0;
    for (int i = 0; i < NORMAL_PLAYER_COUNT; ++i)
    {
        if (m_PlayerSetup.GetSlot(i).IsLocalPlayer(connectedNetworkPlayerID))
        {
            SetActivePlayerIndex(i);
        }
    }
}

void PlayerSystem::SetPlayerIndex(Entity& player, int playerIndex)
{
    IPlayer* pPlayer = player.GetIPlayerPtr();
    ASSERT(pPlayer != nullptr);
    if (pPlayer != nullptr)
    {
        pPlayer->SetIndex(*this, playerIndex);
    }
}

// Creates the entity for a seat and then tells it its index. The seat must still be empty, since
// the pointer is overwritten without releasing a previous player. Callers have to handle null,
// both for a bad index and for a definition that yields no entity.
Entity* PlayerSystem::CreateNormalPlayer(int playerIndex, const EntityDefName& defName)
{
    if (!IsNormalPlayerIndex(playerIndex))
    {
        ASSERT(IsNormalPlayerIndex(playerIndex));
        return nullptr;
    }
    ASSERT_TEXT(m_NormalPlayers[playerIndex] == nullptr, L"normalPlayers.At(playerIndex) == NULL");
    // A race the data lacks makes no player (the galaxy reports the name): the seat stays empty.
    Entity* pPlayer = m_Galaxy.CreateEntity(defName);
    if (pPlayer == nullptr)
    {
        return nullptr;
    }
    // The seat is filled before the index is set, so code reached from SetIndex already finds the
    // player in its place.
    m_NormalPlayers[playerIndex] = pPlayer;
    SetPlayerIndex(*pPlayer, playerIndex);
    return pPlayer;
}

Entity* PlayerSystem::CreateNPCPlayer(const EntityDefName& defName)
{
    Entity* pPlayer = m_Galaxy.CreateEntity(defName);
    if (pPlayer == nullptr)
    {
        return nullptr;
    }
    m_NPCPlayers.PushBack(pPlayer);
    // The list has already grown by this player, hence the minus one: the first NPC player makes
    // the size 1 and gets NORMAL_PLAYER_COUNT, the second gets NORMAL_PLAYER_COUNT + 1. Pushing
    // after this line would give the first one the index of the last normal seat.
    SetPlayerIndex(*pPlayer, NORMAL_PLAYER_COUNT - 1 + m_NPCPlayers.Size());
    return pPlayer;
}

// Copies the list of players into m_AllPlayers and then sets each player up. It runs once per
// game, after all players have been created; the list must be empty, as it is after Clear.
void PlayerSystem::BuildAllPlayersArray()
{
    // Entities created so far may still be pending in the galaxy, so they are flushed before the
    // list of players is read.
    m_Galaxy.FlushCreatedEntities();
    ASSERT_TEXT(m_AllPlayers.Size() == 0, L"allPlayers.Size() == 0");
    const EntityList& players = GetAllPlayers();
    m_AllPlayers.Resize(players.Size(), false);
    int playerIndex = 0;
    for (EntityList::ConstIterator i = players.Begin(); i != players.End(); ++i, ++playerIndex)
    {
        Entity* pPlayer = *i;
        // Other methods use a player index directly as a position in m_AllPlayers, so the list
        // must come in index order, without gaps.
        ASSERT_TEXT(pPlayer->GetIPlayerPtr()->GetIndex() == playerIndex,
                    L"player->GetIPlayerPtr()->GetIndex() == playerIndex");
        m_AllPlayers.PushBack(pPlayer);
    }
    // A second walk, because Initialize needs the final number of players, which is known only
    // once the list is complete.
    for (int i = 0; i < m_AllPlayers.Size(); ++i)
    {
        IPlayer& player = *m_AllPlayers[i]->GetIPlayerPtr();
        // The base class is named to pick the Initialize of the alliance part of the player.
        player.PlayerAlliance::Initialize(m_AllPlayers.Size());
        player.CreateResearchSubjects();
        // Computer players decide for themselves; the AI runs the units of computer players and of
        // the non-player factions.
        const bool isComputer = IsNormalPlayerIndex(i) && m_PlayerSetup.GetSlot(i).status == PlayerSetupSlotStatus::AI;
        if (isComputer)
        {
            player.SetPlayerAIControlled(true);
        }
        // The two AI flags differ for NPC players: their units are run by the AI, but they are not
        // marked as AI controlled players, since only a normal seat can count as a computer here.
        player.SetIsUnitAIControlActive(isComputer || !IsNormalPlayerIndex(i));
    }
}

// Takes the game's players down in a fixed order: report, per-player data, seats, entities, lists.
// The report must come first because it reads the seats and the statistics of players that are
// released further down.
void PlayerSystem::Clear(bool isEconomyReportSaved)
{
    if (isEconomyReportSaved && Settings::GetBool(SettingIndex::SavePlayerEconomyDetails))
    {
        WriteEconomyReport();
    }
    // Quests, missions and research subjects are dropped for every player before the first player
    // entity is released, so none of them outlives a player it may refer to.
    for (int i = 0; i < m_AllPlayers.Size(); ++i)
    {
        if (m_AllPlayers[i] != nullptr)
        {
            m_AllPlayers[i]->GetIPlayerPtr()->GetQuestManager().ForgetAllQuests();
            m_AllPlayers[i]->GetIPlayerPtr()->GetMissionManagement().ForgetAllMissions();
            m_AllPlayers[i]->GetIPlayerPtr()->DestroyResearchSubjects();
        }
    }
    // Set directly and not through SetActivePlayerIndex, which would notify the pip clouds and
    // refresh the HUD screens in the middle of the teardown.
    m_ActivePlayerIndex = -1;
    for (int i = 0; i < NORMAL_PLAYER_COUNT; ++i)
    {
        m_NormalPlayers[i] = nullptr;
    }
    for (int i = 0; i < m_AllPlayers.Size(); ++i)
    {
        if (m_AllPlayers[i] != nullptr)
        {
            m_Galaxy.ReleaseEntity(m_AllPlayers[i]);
        }
    }
    m_Galaxy.FlushReleasedEntities();
    m_AllPlayers.Clear();
    m_NPCPlayers.Clear();
}

namespace
{

// Relies on the order of the enum: every Gained context stands before LostToPlanetIncome and every
// Lost context from there on. A new gain has to be inserted before that entry, or the report lists
// it as a loss.
bool IsGainContext(int context)
{
    return context < ResourceChangeContext::LostToPlanetIncome;
}

// One block of a summary: the contexts of one side with their amounts and shares, then the totals.
void WriteEconomyBlock(File& file, const ResourceChangeTotals& totals, bool isGained)
{
    // The sums need a pass of their own, because a share can be computed only once the total of
    // its side is known.
    float blockTotals[ResourceType::Count] = {};
    for (int context = 0; context < ResourceChangeContext::Count; ++context)
    {
        // The side test sits in the loop condition, so a context of the other side runs the loop
        // zero times.
        for (int type = 0; type < ResourceType::Count && IsGainContext(context) == isGained; ++type)
        {
            blockTotals[type] += totals.GetContextTotal(static_cast<ResourceType::Enum>(type),
                                                        static_cast<ResourceChangeContext::Enum>(context));
        }
    }
    for (int context = 0; context < ResourceChangeContext::Count; ++context)
    {
        if (IsGainContext(context) != isGained)
        {
            continue;
        }
        wchar_t cells[ResourceType::Count][64];
        bool hasAmount = false;
        for (int type = 0; type < ResourceType::Count; ++type)
        {
            const float amount = totals.GetContextTotal(static_cast<ResourceType::Enum>(type),
                                                        static_cast<ResourceChangeContext::Enum>(context));
            if (amount == 0.0f)
            {
                std::swprintf(cells[type], 64, L"-");
                continue;
            }
            hasAmount = true;
            wchar_t value[32];
            wchar_t share[32];
            std::swprintf(value, 32, L"%.0f", amount);
            // With 1200 credits from one context and 3000 gained in all, the share is 100 * 1200 /
            // 3000 = 40. The value is padded to ten characters, so the cell reads "1200
            // (40%)". A total of zero gives 0 and avoids the division.
            std::swprintf(share, 32, L"%.0f%%", blockTotals[type] != 0.0f ? 100.0f * amount / blockTotals[type] : 0.0f);
            std::swprintf(cells[type], 64, L"%-10ls (%ls)", value, share);
        }
        // A context that changed none of the resources gets no row at all; "-" appears only beside
        // another resource that did change.
        if (hasAmount)
        {
            // The three cells are placed by enum value, while the heading names Credits, Metal and
            // Crystal in that order. The enum and the heading must agree, and a further resource
            // would need another column in all three Printf calls.
            file.Printf(L"%-30s : %-30s %-30s %-30s\n",
                        ResourceChangeContext::ToString(static_cast<ResourceChangeContext::Enum>(context)), cells[0],
                        cells[1], cells[2]);
        }
    }
    wchar_t sums[ResourceType::Count][32];
    for (int type = 0; type < ResourceType::Count; ++type)
    {
        std::swprintf(sums[type], 32, L"%.0f", blockTotals[type]);
    }
    file.Printf(L"------------------\n");
    file.Printf(L"%-30s : %-30s %-30s %-30s\n", isGained ? L"Total Gained" : L"Total Lost", sums[0], sums[1], sums[2]);
}

void WriteEconomySummary(File& file, const wchar_t* title, const ResourceChangeTotals& totals)
{
    wchar_t heading[300];
    std::swprintf(heading, 300, L"Summary for %ls", title);
    file.Printf(L"%-30s   %-30s %-30s %-30s\n", heading, ResourceType::ToString(ResourceType::Credits),
                ResourceType::ToString(ResourceType::Metal), ResourceType::ToString(ResourceType::Crystal));
    file.Printf(L"\n");
    WriteEconomyBlock(file, totals, true);
    file.Printf(L"\n");
    WriteEconomyBlock(file, totals, false);
    file.Printf(L"\n\n\n\n");
}

} // namespace

// Writes one text file with a summary of all seats in use, followed by one for each of them. With
// no such seat it returns before it creates a folder or a file, and if the file can't be opened
// the report is dropped silently.
void PlayerSystem::WriteEconomyReport() const
{
    // The sum is collected up front because the combined summary is the first one in the file.
    ResourceChangeTotals all;
    bool isAnySlotInUse = false;
    for (int i = 0; i < NORMAL_PLAYER_COUNT; ++i)
    {
        if (m_NormalPlayers[i] != nullptr && IsNormalPlayerSlotInUse(i))
        {
            all.Add(m_NormalPlayers[i]->GetIPlayerPtr()->GetPlayerStats().GetResourceChangeTotals());
            isAnySlotInUse = true;
        }
    }
    if (!isAnySlotInUse)
    {
        return;
    }
    const FilePath folder = Directories::GetDirectoryPath(Directories::STATS);
    FileSystem::CreateFolderIfMissing(folder.GetText(), L"");
    FilePath fileName;
    FileSystem::MakeEconomyStatsFileName(fileName.GetStringBuffer());
    FilePath path;
    String::Format(path.GetStringBuffer(), L"%s/%s", folder.GetText(), fileName.GetText());
    File* pFile = FileSystem::OpenFile(path.GetText(), FileAccess::Write, FileTranslation::Text);
    if (pFile == nullptr)
    {
        return;
    }
    WriteEconomySummary(*pFile, L"All Players", all);
    for (int i = 0; i < NORMAL_PLAYER_COUNT; ++i)
    {
        if (m_NormalPlayers[i] != nullptr && IsNormalPlayerSlotInUse(i))
        {
            const IPlayer& player = *m_NormalPlayers[i]->GetIPlayerPtr();
            WriteEconomySummary(*pFile, player.GetName().c_str(), player.GetPlayerStats().GetResourceChangeTotals());
        }
    }
    FileSystem::CloseFile(pFile);
    LOG(L"Player Economy Details saved to '%s'\n", path.GetText());
}

Entity* PlayerSystem::GetNormalPlayer(int playerIndex) const
{
    if (!IsNormalPlayerIndex(playerIndex))
    {
        ASSERT(IsNormalPlayerIndex(playerIndex));
        return nullptr;
    }
    return m_NormalPlayers[playerIndex];
}

// Null when no seat is active (index -1) or when the active seat has no player.
Entity* PlayerSystem::GetActivePlayer() const
{
    return IsNormalPlayerIndex(m_ActivePlayerIndex) ? m_NormalPlayers[m_ActivePlayerIndex] : nullptr;
}

void PlayerSystem::SetActivePlayerIndex(int playerIndex)
{
    LOG(L"SetActivePlayerIndex:%d\n", playerIndex);
    // Stored before the two notifications, so whatever they refresh already reads the new index.
    m_ActivePlayerIndex = playerIndex;
    m_Galaxy.GetPipCloudContainerSystem().OnActivePlayerChanged();
    g_HUD.RefreshPlayerScreens();
}

bool PlayerSystem::IsNormalPlayerSlotInUse(int playerIndex) const
{
    return IsNormalPlayerIndex(playerIndex) && m_PlayerSetup.GetSlot(playerIndex).IsInUse();
}

bool PlayerSystem::IsNormalPlayerSlotNetworkHuman(int playerIndex) const
{
    if (!IsNormalPlayerIndex(playerIndex))
    {
        return false;
    }
    const PlayerSetupSlot& slot = m_PlayerSetup.GetSlot(playerIndex);
    return slot.status == PlayerSetupSlotStatus::Human && slot.networkPlayerID != 0;
}

int PlayerSystem::CountInUseNormalSlots() const
{
    int count = 0;
    for (int i = 0; i < NORMAL_PLAYER_COUNT; ++i)
    {
        count += IsNormalPlayerSlotInUse(i) ? 1 : 0;
    }
    return count;
}

// Counts the players still in the game: the seat is in use, its entity exists and it has not lost.
// CountInUseNormalSlots looks at the setup alone, so it still counts the losers.
int PlayerSystem::CountActiveNormalPlayers() const
{
    int count = 0;
    for (int i = 0; i < NORMAL_PLAYER_COUNT; ++i)
    {
        const Entity* pPlayer = m_NormalPlayers[i];
        if (pPlayer != nullptr && IsNormalPlayerSlotInUse(i) && !pPlayer->GetIPlayerPtr()->HasLost())
        {
            ++count;
        }
    }
    return count;
}

// Returns the first match by index, or null if the game has no such player. GetRebelPlayer works
// the same way.
Entity* PlayerSystem::GetPirateRaiderPlayer() const
{
    for (int i = 0; i < m_AllPlayers.Size(); ++i)
    {
        if (m_AllPlayers[i] != nullptr && m_AllPlayers[i]->GetIPlayerPtr()->IsPirateRaider())
        {
            return m_AllPlayers[i];
        }
    }
    return nullptr;
}

Entity* PlayerSystem::GetRebelPlayer() const
{
    for (int i = 0; i < m_AllPlayers.Size(); ++i)
    {
        if (m_AllPlayers[i] != nullptr && m_AllPlayers[i]->GetIPlayerPtr()->IsRebel())
        {
            return m_AllPlayers[i];
        }
    }
    return nullptr;
}

// An alliance is given separately by each side, so both players are asked and the two answers
// together select one of four results. The index may belong to an NPC player; an index outside the
// list, or no active player, counts as no alliance.
AllianceRelationshipStatus::Enum PlayerSystem::GetAllianceRelationshipToActive(int playerIndex,
                                                                               AllianceType::Enum type) const
{
    const Entity* pActive = GetActivePlayer();
    const Entity* pPlayer = playerIndex >= 0 && playerIndex < m_AllPlayers.Size() ? m_AllPlayers[playerIndex] : nullptr;
    if (pActive == nullptr || pPlayer == nullptr)
    {
        return AllianceRelationshipStatus::NoAlliance;
    }
    const bool isOfferedByActive =
        pActive->GetIPlayerPtr()->HasAllianceTypeWith(playerIndex, type, UISimulationContext::UI);
    const bool isOfferedToActive =
        pPlayer->GetIPlayerPtr()->HasAllianceTypeWith(m_ActivePlayerIndex, type, UISimulationContext::UI);
    if (isOfferedByActive && isOfferedToActive)
    {
        return AllianceRelationshipStatus::MutualAlliance;
    }
    if (isOfferedByActive)
    {
        return AllianceRelationshipStatus::AllianceOfferedByActiveOnly;
    }
    return isOfferedToActive ? AllianceRelationshipStatus::AllianceOfferedToActiveOnly
                             : AllianceRelationshipStatus::NoAlliance;
}

// Players outside the normal seats have no setup slot and therefore no difficulty, so their income
// is left unscaled at 1.
float PlayerSystem::GetAIDifficultyIncomeScalar(int playerIndex, bool isExtraction) const
{
    if (!IsNormalPlayerIndex(playerIndex))
    {
        return 1.0f;
    }
    const PlayerAIDifficulty::Enum difficulty = m_StartPlayerSetup.GetSlot(playerIndex).aiDifficulty;
    return isExtraction ? GetAIResourceIncomeScalar(difficulty) : GetAIPlanetIncomeScalar(difficulty);
}

float PlayerSystem::GetTotalBountyOnPlayer(int targetIndex, UISimulationContext context) const
{
    if (!IsNormalPlayerIndex(targetIndex))
    {
        return 0.0f;
    }
    float total = 0.0f;
    for (int i = 0; i < NORMAL_PLAYER_COUNT; ++i)
    {
        if (m_NormalPlayers[i] != nullptr)
        {
            total += m_NormalPlayers[i]->GetIPlayerPtr()->GetBountyOnPlayer(targetIndex, context);
        }
    }
    return total;
}

float PlayerSystem::GetTotalBountyOnAllPlayers() const
{
    float total = 0.0f;
    for (int i = 0; i < NORMAL_PLAYER_COUNT; ++i)
    {
        total += GetTotalBountyOnPlayer(i, UISimulationContext::Simulation);
    }
    return total;
}

// The reward is the entity's bounty value times the killer's research multiplier, capped by what
// the other players have placed on the owner. If others placed 300 and 200, and a value of 400 is
// multiplied by 1.5 to 600, the result is 500. Entities without an owner, or owned by an NPC
// player, bring nothing.
float PlayerSystem::GetBountyForKill(int killerIndex, const Entity& entity) const
{
    const IPlayerOwned* pOwned = entity.GetIPlayerOwnedPtr();
    const int ownerIndex = pOwned != nullptr ? pOwned->GetPlayerIndex() : -1;
    if (!IsNormalPlayerIndex(ownerIndex))
    {
        return 0.0f;
    }
    // The killer's own bounty is not a reward it can collect.
    float available = 0.0f;
    for (int i = 0; i < NORMAL_PLAYER_COUNT; ++i)
    {
        if (i != killerIndex && m_NormalPlayers[i] != nullptr)
        {
            available +=
                m_NormalPlayers[i]->GetIPlayerPtr()->GetBountyOnPlayer(ownerIndex, UISimulationContext::Simulation);
        }
    }
    // A killer outside the normal seats can still earn a bounty, only without a research bonus.
    const Entity* pKiller = IsNormalPlayerIndex(killerIndex) ? m_NormalPlayers[killerIndex] : nullptr;
    const float multiplier = pKiller != nullptr ? pKiller->GetIPlayerPtr()->GetResearchFloatModifierMultiplier(
                                                      ResearchFloatModifierType::BountyCollectedAdjustment)
                                                : 1.0f;
    const Entity* pOwner = m_NormalPlayers[ownerIndex];
    const float value = pOwner != nullptr ? pOwner->GetIPlayerPtr()->GetBountyValueOfEntity(entity) * multiplier : 0.0f;
    return value < available ? value : available;
}

void PlayerSystem::PayBountyForKill(int killerIndex, const Entity& entity)
{
    if (killerIndex < 0 || killerIndex >= m_AllPlayers.Size())
    {
        return;
    }
    const float amount = GetBountyForKill(killerIndex, entity);
    // Written as a negation so that a NaN amount is rejected too, which "amount <= 0" would let
    // through.
    if (!(amount > 0.0f))
    {
        return;
    }
    // No null test is needed for the ownership interface: a positive amount comes only from an
    // entity that has one and whose owner sits in a normal seat.
    const int ownerIndex = entity.GetIPlayerOwnedPtr()->GetPlayerIndex();
    const EntityDef* pDef = entity.GetEntityDef();
    LOG(L"Player:%d has received a bounty of %.2f for killing %s(Player:%d)\n", killerIndex, amount,
        pDef != nullptr ? static_cast<const wchar_t*>(pDef->GetName()) : L"", ownerIndex);
    CollectBounty(killerIndex, ownerIndex, amount);
}

// Pays the killer the whole amount and then takes it from the bounties on the owner. The killer is
// looked up among all players, since it may be an NPC player, while the funders are normal seats
// only.
void PlayerSystem::CollectBounty(int killerIndex, int ownerIndex, float amount)
{
    if (killerIndex < 0 || killerIndex >= m_AllPlayers.Size() || !(amount > 0.0f) || !std::isfinite(amount))
    {
        return;
    }
    m_AllPlayers[killerIndex]->GetIPlayerPtr()->AddResource(ResourceType::Credits, amount,
                                                            ResourceChangeContext::GainedFromBountyRewarded);
    if (!IsNormalPlayerIndex(ownerIndex))
    {
        return;
    }
    // The amount came from the other players' bounties only, so the walk skips the killer's own:
    // those who funded the reward pay it.
    float remaining = amount;
    // Funders pay in seat order, each until its bounty is used up. For an amount of 350 with 300
    // placed by the first funder and 200 by the second, the first pays 300 and the second 50,
    // which leaves 150 on the owner.
    for (int i = 0; i < NORMAL_PLAYER_COUNT && remaining > 0.0f; ++i)
    {
        if (i == killerIndex || m_NormalPlayers[i] == nullptr)
        {
            continue;
        }
        IPlayer& funder = *m_NormalPlayers[i]->GetIPlayerPtr();
        const float placed = funder.GetBountyOnPlayer(ownerIndex, UISimulationContext::Simulation);
        const float taken = remaining < placed ? remaining : placed;
        if (taken > 0.0f)
        {
            funder.DecreaseBounty(ownerIndex, taken);
            remaining -= taken;
        }
    }
    // This total includes the killer's own bounty, which the walk skipped, so the event is not
    // raised while the killer still has one on the owner.
    if (GetTotalBountyOnPlayer(ownerIndex, UISimulationContext::Simulation) <= 0.0f)
    {
        RaiseGameEvent(GameEvent(
            GameEventType::BountyAllDepleted,
            GameEventText::Format(L"IDS_GAMEMESSAGE_BOUNTYALLDEPLETED", GameEventText::PlayerName(*this, ownerIndex))
                .GetText(),
            GameEventFocusAction(GameEventFocusActionType::OpenPirateWindow)));
    }
}

void PlayerSystem::ClearUnannouncedBounties()
{
    for (int i = 0; i < m_AllPlayers.Size(); ++i)
    {
        m_AllPlayers[i]->GetIPlayerPtr()->GetBounty().ClearUnannounced();
    }
}

// Gives the other seats in use credits in proportion to a purchase, each by its own research. The
// modifier is used as a fraction despite its name: a purchase of 1000 with 0.1 and an income loss
// of 0.2 yields 1000 * 0.1 * 0.8 = 80. Nothing is taken from the buyer here.
void PlayerSystem::GiveDerivativeCredits(float credits, int buyerIndex)
{
    for (int i = 0; i < NORMAL_PLAYER_COUNT; ++i)
    {
        if (i == buyerIndex || !IsNormalPlayerSlotInUse(i) || m_NormalPlayers[i] == nullptr)
        {
            continue;
        }
        IPlayer& player = *m_NormalPlayers[i]->GetIPlayerPtr();
        const float percent =
            player.GetResearchFloatModifier(ResearchFloatModifierType::DerivativeCreditsFromPurchasesPercent);
        if (percent > 0.0f)
        {
            const float lost = player.GetResearchFloatModifier(ResearchFloatModifierType::IncomePercLost);
            player.AddResource(ResourceType::Credits, credits * percent * (1.0f - lost),
                               ResourceChangeContext::GainedFromCreditTransferDerivatives);
        }
    }
}

void PlayerSystem::OnEntityOwnerChanged(Entity& entity, int previousOwnerIndex)
{
    const EntityList& players = GetAllPlayers();
    for (EntityList::ConstIterator i = players.Begin(); i != players.End(); ++i)
    {
        (*i)->GetIPlayerPtr()->PlayerEntities::OnEntityOwnerChanged(entity, previousOwnerIndex);
    }
}

// Every player is told, not just the owner, since any of them may hold a reference to the entity
// in its AI, missions, quests or lists. A new player component that keeps entity pointers has to
// be added to this walk.
void PlayerSystem::OnEntityRemoved(Entity& entity, bool isReleased)
{
    const EntityList& players = GetAllPlayers();
    for (EntityList::ConstIterator i = players.Begin(); i != players.End(); ++i)
    {
        IPlayer& player = *(*i)->GetIPlayerPtr();
        player.GetDiplomacyAI().ForgetEntity(entity);
        player.GetMissionManagement().OnEntityRemoved(entity);
        player.GetQuestManager().OnEntityRemoved(entity);
        player.GetBuildAI().OnEntityRemoved(entity);
        // The qualified names call the handler of each base part in turn; the parts share the
        // method name, so each must be called explicitly.
        player.PlayerEntities::OnEntityRemoved(entity, isReleased);
        player.PlayerShipResurrection::OnEntityRemoved(entity, isReleased);
        player.PlayerResearch::OnEntityRemoved(entity, isReleased);
        player.PlayerTradeNetwork::OnEntityRemoved(entity, isReleased);
    }
}

// Only seats in use whose player has not lost make progress; NPC players do no research through
// this path.
void PlayerSystem::UpdateResearch(float seconds)
{
    for (int i = 0; i < NORMAL_PLAYER_COUNT; ++i)
    {
        Entity* pPlayer = m_NormalPlayers[i];
        if (pPlayer != nullptr && IsNormalPlayerSlotInUse(i) && !pPlayer->GetIPlayerPtr()->HasLost())
        {
            pPlayer->GetIPlayerPtr()->PlayerResearch::Update(seconds);
        }
    }
}

// Runs all steps for one player before the next one starts, so a later player sees what earlier
// ones changed in the same tick. The recalculations come before the income, and the quests come
// last, when the player's income for this tick has already been added.
void PlayerSystem::UpdatePlayers(float seconds)
{
    const EntityList& players = GetAllPlayers();
    for (EntityList::ConstIterator i = players.Begin(); i != players.End(); ++i)
    {
        IPlayer& player = *(*i)->GetIPlayerPtr();
        player.RecalculateShipSlots();
        player.UpdateBountyAnnouncement();
        player.RecalculatePopulation();
        player.UpdateBuffCreditWindow(seconds);
        player.Recalculate();
        player.ApplyIncome(seconds);
        player.PlayerAlliance::Update();
        player.GetQuestManager().UpdateQuests();
    }
}

void PlayerSystem::OnPlanetBombed(int bomberIndex, const Entity& planet)
{
    const EntityList& players = GetAllPlayers();
    for (EntityList::ConstIterator i = players.Begin(); i != players.End(); ++i)
    {
        (*i)->GetIPlayerPtr()->GetQuestManager().OnPlanetBombed(bomberIndex, planet);
    }
}

// The recipient's quests get a call of their own first, then every player, the recipient included,
// hears of the transfer in general. An index that names no player skips only the first part.
void PlayerSystem::OnResourcesGiven(int giverIndex, int recipientIndex, const Price& resources)
{
    if (Entity* const pRecipient = GetAnyPlayer(recipientIndex))
    {
        pRecipient->GetIPlayerPtr()->GetQuestManager().OnResourcesGiven(giverIndex, resources);
    }
    const EntityList& players = GetAllPlayers();
    for (EntityList::ConstIterator i = players.Begin(); i != players.End(); ++i)
    {
        (*i)->GetIPlayerPtr()->GetQuestManager().OnResourcesGivenToPlayer(recipientIndex, giverIndex, resources);
    }
}

void PlayerSystem::OnEntityKilled(int killerIndex, const Entity& entity)
{
    const EntityList& players = GetAllPlayers();
    for (EntityList::ConstIterator i = players.Begin(); i != players.End(); ++i)
    {
        (*i)->GetIPlayerPtr()->GetQuestManager().OnEntityKilled(killerIndex, entity);
    }
}

// Looks the text up by its ID before the event is queued; the other overload takes an event whose
// text is ready. Without an event system both drop the event.
void PlayerSystem::RaiseGameEvent(GameEventType::Enum type, const wchar_t* textID) const
{
    if (m_pGameEventSystem != nullptr)
    {
        m_pGameEventSystem->AddEvent(GameEvent(type, GameEventText::Lookup(textID)));
    }
}

void PlayerSystem::RaiseGameEvent(const GameEvent& event) const
{
    if (m_pGameEventSystem != nullptr)
    {
        m_pGameEventSystem->AddEvent(event);
    }
}

// Reads the fields in the order in which Save writes them, with the same labels, so the two must
// be changed together. The references receive the addresses of the pointers, which are resolved
// later; the players can't be used until then and must first pass ValidateLoadedPlayers.
void PlayerSystem::Load(Archive& archive)
{
    ASSERT(m_AllPlayers.Size() == 0 && m_NPCPlayers.Size() == 0);
    for (int i = 0; i < NORMAL_PLAYER_COUNT; ++i)
    {
        wchar_t label[32];
        std::swprintf(label, 32, L"NormalPlayer%d", i);
        ArchivableEntityPtr reference(&m_NormalPlayers[i]);
        archive.ReadSingleLine(label, reference);
    }
    ArchivableEntityPtrList<EntityList> npcPlayers(&m_NPCPlayers);
    archive.ReadBlock(L"npcPlayers", npcPlayers);
    int count = EntityReferences::ReadCount(archive, L"allPlayersCount", MAX_PLAYER_COUNT);
    if (archive.HasFailed())
    {
        return;
    }
    count = count < 0 ? 0 : count;
    // With 10 seats and 2 NPC players, for example, a count of 11 fails here. A count of 0, which
    // a negative one also becomes, passes for now and is refused by ValidateLoadedPlayers, as is a
    // count that is too high.
    if (count < NORMAL_PLAYER_COUNT + m_NPCPlayers.Size() && count != 0)
    {
        // Fewer players than the normal and NPC references name: the indices cannot be right.
        archive.SetFailed();
        return;
    }
    // Sized first: the references are filled in place when the load resolves them.
    m_AllPlayers.Resize(count, false);
    for (int i = 0; i < count && !archive.HasFailed(); ++i)
    {
        wchar_t label[32];
        std::swprintf(label, 32, L"Player%d", i);
        // The reference keeps the address of this slot, so the list must not grow beyond the
        // reserved size before the load has resolved it; a reallocation would leave the address
        // dangling.
        Entity** ppSlot = m_AllPlayers.PushBack(nullptr);
        ArchivableEntityPtr reference(ppSlot);
        archive.ReadSingleLine(label, reference);
    }
}

void PlayerSystem::Save(Archive& archive) const
{
    for (int i = 0; i < NORMAL_PLAYER_COUNT; ++i)
    {
        wchar_t label[32];
        std::swprintf(label, 32, L"NormalPlayer%d", i);
        ArchivableEntityPtr reference(&m_NormalPlayers[i]);
        archive.WriteSingleLine(label, reference);
    }
    ArchivableEntityPtrList<EntityList> npcPlayers(&m_NPCPlayers);
    archive.WriteBlock(L"npcPlayers", npcPlayers);
    archive.WriteInt(L"allPlayersCount", m_AllPlayers.Size());
    for (int i = 0; i < m_AllPlayers.Size(); ++i)
    {
        wchar_t label[32];
        std::swprintf(label, 32, L"Player%d", i);
        ArchivableEntityPtr reference(&m_AllPlayers[i]);
        archive.WriteSingleLine(label, reference);
    }
}

// Checks, once the references are resolved, that the three containers describe the same players,
// then attaches the players and lets each validate itself. On failure the pointers are only
// dropped, not released, and the system is left empty.
bool PlayerSystem::ValidateLoadedPlayers()
{
    bool isValid = m_AllPlayers.Size() >= NORMAL_PLAYER_COUNT;
    for (int i = 0; i < m_AllPlayers.Size() && isValid; ++i)
    {
        const Entity* pPlayer = m_AllPlayers[i];
        // The same rule as in BuildAllPlayersArray: a player's position is its index. Unlike
        // there, a mismatch makes the load fail, because the data comes from a file.
        isValid =
            pPlayer != nullptr && pPlayer->GetIPlayerPtr() != nullptr && pPlayer->GetIPlayerPtr()->GetIndex() == i;
    }
    for (int i = 0; i < NORMAL_PLAYER_COUNT && isValid; ++i)
    {
        isValid = m_NormalPlayers[i] == m_AllPlayers[i];
    }
    // NPC players must follow the normal seats without a gap and in list order. After the walk
    // npcIndex is the number of players accounted for, so comparing it with the size also catches
    // extra entries that belong to neither group.
    int npcIndex = NORMAL_PLAYER_COUNT;
    for (EntityList::ConstIterator i = m_NPCPlayers.Begin(); i != m_NPCPlayers.End() && isValid; ++i, ++npcIndex)
    {
        isValid = npcIndex < m_AllPlayers.Size() && *i == m_AllPlayers[npcIndex];
    }
    isValid = isValid && npcIndex == m_AllPlayers.Size();
    if (isValid)
    {
        // All players are attached before the first one is validated, so a validation that looks
        // at another player finds it attached.
        for (int i = 0; i < m_AllPlayers.Size(); ++i)
        {
            m_AllPlayers[i]->GetIPlayerPtr()->AttachLoaded(*this);
        }
        for (int i = 0; i < m_AllPlayers.Size() && isValid; ++i)
        {
            isValid = m_AllPlayers[i]->GetIPlayerPtr()->ValidateLoaded();
        }
    }
    if (!isValid)
    {
        for (int i = 0; i < NORMAL_PLAYER_COUNT; ++i)
        {
            m_NormalPlayers[i] = nullptr;
        }
        m_NPCPlayers.Clear();
        m_AllPlayers.Clear();
    }
    return isValid;
}

void PlayerSystem::PrintCheckSum(File& file) const
{
    // The players are summed as entities; this system adds nothing of its own.
    file.Printf(L"PlayerSystem:%d\n", 0);
    // Printed in list order; comparing the output of two machines line by line depends on that
    // order being the same on both.
    const EntityList& players = GetAllPlayers();
    for (EntityList::ConstIterator i = players.Begin(); i != players.End(); ++i)
    {
        (*i)->GetICheckSumPtr()->PrintCheckSum(file);
    }
}

} // namespace Yarv
