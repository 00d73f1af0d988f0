/*
 * Runs the spending of a computer player as a round of planners that hand a turn to one another.
 * Update checks the planning period, lets each planner update itself, moves the turn when a
 * missing home planet or a bounty request calls for it, and leaves the rest to PassTurns. Before a
 * purchase, PrepareFunds trades on the market, with small static functions making the decisions
 * from plain numbers. The planner holding the turn, the time of the last pass and the spending
 * totals are saved and enter the checksum, because they steer or record what the simulation does.
 * The code also holds the turn logic of the planners' base class and the helpers for lists of
 * reference entities.
 */
#include "Kt/AI/BuildAI.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Time/TimeSystem.h"
#include "Kt/AI/PlayerAI.h"
#include "Kt/Command/Types/ChangeMarketCommand.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Galaxy/Market.h"
#include "Kt/Player/PlayerSystem.h"

#include <cstdio>
#include <limits>

namespace Yarv
{

namespace
{

// Positions in the turn order. The gap from 2 to 4 belongs to the module planners, which
// GetPlanner finds in m_ModulesAI at index - 2, so index 3 is the civilian one.
enum PlannerIndex
{
    SHIPS_PLANNER = 0,
    RESEARCH_PLANNER = 1,
    PLANET_UPGRADES_PLANNER = 5,
    STAR_BASE_UPGRADES_PLANNER = 6,
    BOUNTY_PLANNER = 7,
};

// Sells stop after this many rounds even when a float remainder keeps a shortage alive.
constexpr int MAX_SELL_ROUNDS = 4;

// The format must take a wide string and then two floating-point values, in that order, since
// variadic arguments are not converted to fit it.
std::wstring FormatSpendingLine(const wchar_t* format, const wchar_t* text, float a, float b)
{
    wchar_t line[160];
    std::swprintf(line, std::size(line), format, text, static_cast<double>(a), static_cast<double>(b));
    return line;
}

} // namespace

// The names must stay in the order of the enum, because the type is used directly as the index. A
// type out of range gives null after the assertion.
const wchar_t* BuildSpendingType::ToString(int type)
{
    static const wchar_t* const NAMES[Count] = {
        L"PlanetModuleTactical", L"PlanetModuleLogistics", L"CapitalShip", L"Frigate", L"Research",
        L"PlanetUpgrade",        L"StarBaseUpgrade",       L"Bounty",      L"Metal",   L"Crystal"};
    if (type < 0 || type >= Count)
    {
        ASSERT(false);
        return nullptr;
    }
    return NAMES[type];
}

// --- BuildAIUpdater ------------------------------------------------------------------------------

void BuildAIUpdater::Load(Archive& archive)
{
    archive.ReadBool(L"stateSkipped", m_IsStateSkipped);
}

void BuildAIUpdater::Save(Archive& archive) const
{
    archive.WriteBool(L"stateSkipped", m_IsStateSkipped);
}

uint32_t BuildAIUpdater::GetCheckSum() const
{
    return CheckSum::FromBool(m_IsStateSkipped).GetBits();
}

// True means that the planner passes the turn on, which is what PassTurns acts upon. The result is
// also kept as a member, so it is saved and enters the checksum.
bool BuildAIUpdater::TakeTurn()
{
    m_IsStateSkipped = ProcessTurn();
    return m_IsStateSkipped;
}

// The flag is cleared before OnTurnStart, so the planner's own start step already sees a fresh
// turn.
void BuildAIUpdater::StartTurn()
{
    m_IsStateSkipped = false;
    OnTurnStart();
}

IPlayer& BuildAIUpdater::GetPlayer() const
{
    return m_BuildAI.GetPlayer();
}

// --- BuildLists ----------------------------------------------------------------------------------

namespace
{

// Archives a list of reference entities by definition name, as pointers mean nothing in another
// session. Built from a const list it has no list to fill, so Load may be called only on a block
// built from a mutable one.
class BuildRefListBlock : public Archivable
{
public:
    explicit BuildRefListBlock(BuildRefList& list) : m_pList(&list), m_pConstList(&list) {}
    explicit BuildRefListBlock(const BuildRefList& list) : m_pConstList(&list) {}

    void Load(Archive& archive) override
    {
        const int count = EntityReferences::ReadCount(archive, L"numEntities", EntityReferences::MAX_ENTITIES);
        for (int i = 0; i < count && !archive.HasFailed(); ++i)
        {
            EntityDefName name;
            archive.ReadSingleLine(L"defName", name);
            // A name without a reference entity is dropped, so the loaded list can be shorter than
            // the stored count.
            if (const Entity* const pRef = EntityReferences::GetReferenceEntity(name))
            {
                m_pList->push_back(pRef);
            }
        }
    }
    void Save(Archive& archive) const override
    {
        archive.WriteInt(L"numEntities", static_cast<int>(m_pConstList->size()));
        for (const Entity* pRef : *m_pConstList)
        {
            archive.WriteSingleLine(L"defName", pRef->GetEntityDef()->GetName());
        }
    }

private:
    BuildRefList* m_pList = nullptr;
    const BuildRefList* m_pConstList = nullptr;
};

} // namespace

void BuildLists::Save(Archive& archive, const wchar_t* label, const BuildRefList& list)
{
    archive.WriteBlock(label, BuildRefListBlock(list));
}

void BuildLists::Load(Archive& archive, const wchar_t* label, BuildRefList& list)
{
    // The block appends to the list, so old entries would otherwise stay in front of the loaded
    // ones.
    list.clear();
    BuildRefListBlock block(list);
    archive.ReadBlock(label, block);
}

uint32_t BuildLists::GetCheckSum(const BuildRefList& list)
{
    CheckSum sum;
    for (const Entity* pRef : list)
    {
        sum += CheckSum::FromEntityDefName(pRef->GetEntityDef()->GetName());
    }
    return sum.GetBits();
}

// Compares definition names, so two different entities of one definition match. Two nulls count as
// the same type, a null and an entity do not.
bool BuildLists::IsSameType(const Entity* pFirst, const Entity* pSecond)
{
    if (pFirst == nullptr || pSecond == nullptr)
    {
        return pFirst == pSecond;
    }
    return pFirst->GetEntityDef()->GetName() == pSecond->GetEntityDef()->GetName();
}

std::wstring BuildLists::GetDebugText(const BuildRefList& list)
{
    std::wstring text;
    for (const Entity* pRef : list)
    {
        text += pRef->GetEntityDef()->GetName().GetText();
        text += L'\n';
    }
    return text;
}

// This stream is part of the lockstep state: each draw shifts the later ones, so draw from it only
// in code that runs identically on every machine.
RandomStream& BuildLists::SimulationStream()
{
    return g_Core.GetDeterministicRandomStream();
}

// Maps a float from 0 to 1 onto an index: 0.7 with 4 entries gives 2.8, cut to 2, and 1.0 gives 4,
// held to 3. An empty list yields -1, so check the count before using the result.
int BuildLists::PickIndex(float unitFloat, int count)
{
    const int index = static_cast<int>(unitFloat * static_cast<float>(count));
    return index < count - 1 ? (index < 0 ? 0 : index) : count - 1;
}

// --- BuildAI -------------------------------------------------------------------------------------

BuildAI::BuildAI(PlayerAI& owner)
    : m_Owner(owner), m_ShipsAI(*this), m_ResearchAI(*this),
      m_ResearchModulesAI(*this, PlanetModuleBuildType::Research),
      m_CivilianModulesAI(*this, PlanetModuleBuildType::Civilian),
      m_DefenseModulesAI(*this, PlanetModuleBuildType::Defense), m_ModulesAI{&m_ResearchModulesAI, &m_CivilianModulesAI,
                                                                             &m_DefenseModulesAI},
      m_PlanetUpgradesAI(*this), m_StarBaseUpgradesAI(*this), m_BountyAI(*this)
{
}

IPlayer& BuildAI::GetPlayer() const
{
    return static_cast<IPlayer&>(m_Owner);
}

// A player that is not a normal one, or has no player system, is treated as Medium instead of
// having its setup slot looked up.
PlayerAIDifficulty::Enum BuildAI::GetDifficulty() const
{
    const IPlayer& player = GetPlayer();
    if (!player.IsNormalPlayer() || player.GetPlayerSystem() == nullptr)
    {
        return PlayerAIDifficulty::Medium;
    }
    return player.GetPlayerSystem()->GetPlayerSetupSlot(player.GetIndex()).aiDifficulty;
}

BuildAIUpdater& BuildAI::GetPlanner(int index)
{
    // The cast is sound because this overload is called on a non-const BuildAI; it keeps the index
    // mapping in one place.
    return const_cast<BuildAIUpdater&>(static_cast<const BuildAI&>(*this).GetPlanner(index));
}

// The index must be from 0 to 7. The value -1 for "no planner" must be handled by the caller, as
// PassTurns does.
const BuildAIUpdater& BuildAI::GetPlanner(int index) const
{
    switch (index)
    {
        case SHIPS_PLANNER:
            return m_ShipsAI;
        case RESEARCH_PLANNER:
            return m_ResearchAI;
        case 2:
        case 3:
        case 4:
            return *m_ModulesAI[index - 2];
        case PLANET_UPGRADES_PLANNER:
            return m_PlanetUpgradesAI;
        case STAR_BASE_UPGRADES_PLANNER:
            return m_StarBaseUpgradesAI;
        default:
            ASSERT(index == BOUNTY_PLANNER);
            return m_BountyAI;
    }
}

float BuildAI::GetPlanningPeriod(PlayerAIDifficulty::Enum difficulty)
{
    switch (difficulty)
    {
        case PlayerAIDifficulty::Easy:
            return 50.0f;
        case PlayerAIDifficulty::Medium:
            return 25.0f;
        case PlayerAIDifficulty::Hard:
        case PlayerAIDifficulty::Unfair:
        case PlayerAIDifficulty::Nightmare:
        case PlayerAIDifficulty::Impossible:
            return 0.0f;
        default:
            ASSERT(false);
            return 0.0f;
    }
}

float BuildAI::GetResourceWaitLimit(PlayerAIDifficulty::Enum difficulty)
{
    switch (difficulty)
    {
        case PlayerAIDifficulty::Easy:
        case PlayerAIDifficulty::Medium:
        case PlayerAIDifficulty::Hard:
            return 40.0f;
        case PlayerAIDifficulty::Unfair:
            return 20.0f;
        case PlayerAIDifficulty::Nightmare:
        case PlayerAIDifficulty::Impossible:
            return 0.0f;
        default:
            ASSERT(false);
            return 40.0f;
    }
}

// The index is set before StartTurn, so a planner's start step that asks for the current planner
// finds itself.
void BuildAI::MakeCurrent(int index)
{
    m_CurrentIndex = index;
    GetPlanner(index).StartTurn();
}

void BuildAI::Update()
{
    const float now = g_TimeSystem.GetGameTime();
    // The comparison is strict, so a period of 0 still allows just one pass per game time, and the
    // first pass comes at a time above zero. That is why a last update time of 0 can mean "no pass
    // yet" below.
    if (!(now - m_LastTimeUpdated > GetPlanningPeriod(GetDifficulty())))
    {
        return;
    }
    if (m_LastTimeUpdated == 0.0f)
    {
        // The bounty planner's start step: its first bids are drawn at the game's first planning
        // pass, so that it can ask for the turn as soon as the pirates choose this player.
        m_BountyAI.ResetBidCount();
    }
    m_LastTimeUpdated = now;
    for (int i = 0; i < PLANNER_COUNT; ++i)
    {
        GetPlanner(i).Update();
    }
    // Without a home planet the planet upgrades planner takes the turn. The check on the current
    // index keeps its turn from being started again at each pass.
    if (m_CurrentIndex != PLANET_UPGRADES_PLANNER && GetPlayer().GetHomePlanet() == nullptr)
    {
        MakeCurrent(PLANET_UPGRADES_PLANNER);
    }
    // Tested after the home planet, so a bounty request wins when both apply.
    if (m_CurrentIndex != BOUNTY_PLANNER && m_BountyAI.HasPriorityRequest())
    {
        MakeCurrent(BOUNTY_PLANNER);
    }
    PassTurns(
        m_CurrentIndex, [this](int index) { return GetPlanner(index).TakeTurn(); },
        [this](int index) { MakeCurrent(index); });
}

void BuildAI::PassTurns(int current, const std::function<bool(int)>& takeTurn,
                        const std::function<void(int)>& makeCurrent)
{
    // After the bounty planner, (7 + 1) % 8 leads back to the ship planner at 0. Starting from -1
    // uses up one change without a turn, leaving at most 18 turns; otherwise at most 19 are taken.
    // The limit ends the pass even when all planners keep passing.
    for (int changes = 0; changes < MAX_TURN_CHANGES; ++changes)
    {
        if (current >= 0 && !takeTurn(current))
        {
            return;
        }
        current = current < 0 ? SHIPS_PLANNER : (current + 1) % PLANNER_COUNT;
        makeCurrent(current);
    }
    // The planner made current by the last change takes its turn at the next pass.
}

void BuildAI::OnNewGame()
{
    // The bounty planner draws its first bids at the first planning pass: a draw here would come in
    // the middle of the galaxy's generation and move every map with a computer seat.
    m_ResearchAI.OnNewGame();
}

void BuildAI::RebuildResearchGroups()
{
    m_ResearchAI.OnNewGame();
}

bool BuildAI::HasAnyPriorityRequest() const
{
    for (int i = 0; i < PLANNER_COUNT; ++i)
    {
        if (GetPlanner(i).HasPriorityRequest())
        {
            return true;
        }
    }
    return false;
}

void BuildAI::AddSpending(BuildSpendingType::Enum type, float credits)
{
    if (type < 0 || type >= BuildSpendingType::Count)
    {
        ASSERT(false);
        return;
    }
    m_Spending[type] += credits;
}

// With 500 metal in stock, a price of 100 and a highest purchase of 300, 300 is kept and 200 is
// surplus. Crystal with a surplus of 250 would then be chosen instead. Metal is looked at first
// and must be strictly exceeded, which settles ties.
int BuildAI::ChooseResourceToSell(const Price& price, const Price& stock, const Price& highestPurchasePrice,
                                  float& surplus)
{
    int chosen = -1;
    surplus = 0.0f;
    for (const ResourceType::Enum type : {ResourceType::Metal, ResourceType::Crystal})
    {
        const float kept = std::max(price.GetAmount(type), highestPurchasePrice.GetAmount(type));
        const float left = stock.GetAmount(type) - kept;
        if (left > 0.0f && left > surplus)
        {
            surplus = left;
            chosen = type;
        }
    }
    return chosen;
}

// The income test comes first, so the division never sees a zero rate. A shortage of 900 credits
// at an income of 20 takes 45 seconds, just enough to sell.
bool BuildAI::ShouldSell(float creditShortage, float creditIncomeRate, float surplus, float highestPurchaseAmount)
{
    return !(creditIncomeRate > 0.0f) || creditShortage / creditIncomeRate >= 45.0f ||
           surplus >= 3.0f * highestPurchaseAmount;
}

// The command is executed directly on the galaxy, and PrepareFunds reads the player's credits
// right after it to see whether the sale worked. Without a galaxy nothing is traded.
void BuildAI::BuyOrSell(int action, int resource, float amount)
{
    IPlayer& player = GetPlayer();
    Galaxy* const pGalaxy = player.GetOwner()->GetGalaxy();
    if (pGalaxy == nullptr)
    {
        return;
    }
    ChangeMarketCommand command;
    command.action = action;
    command.playerIndex = player.GetIndex();
    command.resource = resource;
    command.value = amount;
    command.SetSenderPlayerIndex(player.GetIndex());
    command.Execute(pGalaxy);
}

// Metal and crystal shortages are bought first and the credit shortage is measured afterwards, so
// what the buying cost is covered by the sales. It gives no promise that the price can be paid at
// the end; the caller gets no result.
void BuildAI::PrepareFunds(const Price& price)
{
    IPlayer& player = GetPlayer();
    const Galaxy* const pGalaxy = player.GetOwner()->GetGalaxy();
    if (pGalaxy == nullptr)
    {
        return;
    }
    const float waitLimit = GetResourceWaitLimit(GetDifficulty());
    for (const ResourceType::Enum type : {ResourceType::Metal, ResourceType::Crystal})
    {
        const float shortage = price.GetAmount(type) - player.GetResourceAmount(type);
        if (!(shortage > 0.0f))
        {
            continue;
        }
        if (ShouldBuyShortage(shortage, player.GetIncomeRate(type), waitLimit))
        {
            BuyOrSell(ChangeMarketAction::Buy, type, shortage);
        }
    }
    const Price& highest = player.GetHighestPurchasePrice();
    // Credits, stock and sell price are read anew in each round, because the sale before may have
    // changed them.
    for (int round = 0; round < MAX_SELL_ROUNDS; ++round)
    {
        const float credits = player.GetResourceAmount(ResourceType::Credits);
        const float shortage = price.credits - credits;
        if (!(shortage > 0.0f))
        {
            return;
        }
        float surplus = 0.0f;
        const int resource =
            ChooseResourceToSell(price, player.GetResources(UISimulationContext::Simulation), highest, surplus);
        if (resource < 0)
        {
            return;
        }
        const ResourceType::Enum type = static_cast<ResourceType::Enum>(resource);
        if (!ShouldSell(shortage, player.GetIncomeRate(ResourceType::Credits), surplus, highest.GetAmount(type)))
        {
            return;
        }
        const float amount = GetAmountToSell(shortage, pGalaxy->GetMarket().GetSellPrice(type).GetValue(), surplus);
        if (!(amount > 0.0f))
        {
            return;
        }
        BuyOrSell(ChangeMarketAction::Sell, type, amount);
        // A sale that brought no credits would bring none when repeated, so the loop gives up.
        if (!(player.GetResourceAmount(ResourceType::Credits) > credits))
        {
            return;
        }
    }
}

// A shortage of 100 at an income of 5 takes 20 seconds: with a limit of 40 the planner waits, with
// a limit of 0 it buys. No income counts as the largest float, which exceeds each of the limits.
bool BuildAI::ShouldBuyShortage(float shortage, float incomeRate, float waitLimit)
{
    if (!(shortage > 0.0f))
    {
        return false;
    }
    const float timeToEarn = incomeRate > 0.0f ? shortage / incomeRate : std::numeric_limits<float>::max();
    return timeToEarn > waitLimit;
}

// A shortage of 600 at a price of 3 needs 200 units. A surplus of 250 covers that and 200 are
// sold; a surplus of 150 gives 0, as the sale could not close the gap.
float BuildAI::GetAmountToSell(float creditShortage, float sellPrice, float surplus)
{
    if (!(sellPrice > 0.0f))
    {
        return 0.0f;
    }
    const float amount = creditShortage / sellPrice;
    return amount > surplus ? 0.0f : amount;
}

bool BuildAI::CanAddCapitalShip() const
{
    const IPlayer& player = GetPlayer();
    if (player.GetNumOwnedModulesOfRole(PlanetModuleRoleType::CAPITALSHIPFACTORY, false) == 0)
    {
        return false;
    }
    const PlayerEconomyShipSlots& slots = player.GetShipSlots();
    const float frigates = slots.supplySlotsUsedByFrigates;
    // The test amounts to frigates >= 2 * requests: 100 against 40 passes (100 >= 93.3), 100
    // against 60 fails (100 < 106.7). With both at zero it passes, so a first capital ship needs
    // no frigates.
    return frigates >= (2.0f / 3.0f) * (frigates + slots.supplySlotsUsedByCapitalShipRequests);
}

namespace
{

// BuildAI calls Load and Save on this directly instead of through ReadBlock and WriteBlock, so the
// count and the planners' blocks stand among BuildAI's own entries.
class BuildModulePlannerArrayBlock : public Archivable
{
public:
    BuildModulePlannerArrayBlock(BuildPlanetModulesAI* const* ppPlanners) : m_ppPlanners(ppPlanners) {}

    void Load(Archive& archive) override
    {
        int count = 0;
        archive.ReadInt(L"BuildPlanetModulesAIArray", count);
        ASSERT_TEXT(count == BuildAI::MODULE_PLANNER_COUNT, L"elementCount == data->Size()");
        for (int i = 0; i < count && i < BuildAI::MODULE_PLANNER_COUNT; ++i)
        {
            archive.ReadBlock(L"type", *m_ppPlanners[i]);
        }
    }
    void Save(Archive& archive) const override
    {
        archive.WriteInt(L"BuildPlanetModulesAIArray", BuildAI::MODULE_PLANNER_COUNT);
        for (int i = 0; i < BuildAI::MODULE_PLANNER_COUNT; ++i)
        {
            archive.WriteBlock(L"type", *m_ppPlanners[i]);
        }
    }

private:
    BuildPlanetModulesAI* const* m_ppPlanners;
};

} // namespace

// Reads in exactly the order Save writes; a field added to one must be added at the same place in
// the other.
void BuildAI::Load(Archive& archive)
{
    int count = 0;
    archive.ReadInt(L"iType", count);
    ASSERT_TEXT(count == BuildSpendingType::Count, L"elementCount == data->Size()");
    for (int i = 0; i < count && i < BuildSpendingType::Count && !archive.HasFailed(); ++i)
    {
        archive.ReadFloat(L"spending", m_Spending[i]);
    }
    // Surplus entries are read and thrown away, so that the archive stands at the ships planner's
    // block afterwards.
    for (int i = BuildSpendingType::Count; i < count && !archive.HasFailed(); ++i)
    {
        float ignored = 0.0f;
        archive.ReadFloat(L"spending", ignored);
    }
    archive.ReadBlock(L"buildShipsAI", m_ShipsAI);
    archive.ReadBlock(L"buildResearchAI", m_ResearchAI);
    BuildModulePlannerArrayBlock modules(m_ModulesAI);
    modules.Load(archive);
    archive.ReadBlock(L"buildPlanetUpgradesAI", m_PlanetUpgradesAI);
    archive.ReadBlock(L"buildStarBaseUpgradesAI", m_StarBaseUpgradesAI);
    archive.ReadBlock(L"buildBountyAI", m_BountyAI);
    archive.ReadFloat(L"lastTimeUpdated", m_LastTimeUpdated);
    // The planner holding the turn is kept too: a game continued from a save must buy what the
    // game that went on would have bought.
    m_CurrentIndex = -1;
    archive.ReadInt(L"currentPlanner", m_CurrentIndex);
    // The index selects a planner, so a value outside -1 to 7 is replaced by "none", and the next
    // pass then begins with the ship planner.
    if (m_CurrentIndex < -1 || m_CurrentIndex >= PLANNER_COUNT)
    {
        m_CurrentIndex = -1;
    }
}

void BuildAI::Save(Archive& archive) const
{
    archive.WriteInt(L"iType", static_cast<int>(BuildSpendingType::Count));
    for (int i = 0; i < BuildSpendingType::Count; ++i)
    {
        archive.WriteFloat(L"spending", m_Spending[i]);
    }
    archive.WriteBlock(L"buildShipsAI", m_ShipsAI);
    archive.WriteBlock(L"buildResearchAI", m_ResearchAI);
    BuildModulePlannerArrayBlock(m_ModulesAI).Save(archive);
    archive.WriteBlock(L"buildPlanetUpgradesAI", m_PlanetUpgradesAI);
    archive.WriteBlock(L"buildStarBaseUpgradesAI", m_StarBaseUpgradesAI);
    archive.WriteBlock(L"buildBountyAI", m_BountyAI);
    archive.WriteFloat(L"lastTimeUpdated", m_LastTimeUpdated);
    archive.WriteInt(L"currentPlanner", m_CurrentIndex);
}

uint32_t BuildAI::GetCheckSum() const
{
    CheckSum sum;
    for (int i = 0; i < BuildSpendingType::Count; ++i)
    {
        sum += CheckSum::FromFloat(m_Spending[i]);
    }
    sum += CheckSum(m_ShipsAI.GetCheckSum()) + CheckSum(m_ResearchAI.GetCheckSum());
    for (const BuildPlanetModulesAI* pPlanner : m_ModulesAI)
    {
        sum += CheckSum(pPlanner->GetCheckSum());
    }
    // The turn index is included because machines that disagree on it would soon buy different
    // things.
    sum += CheckSum(m_PlanetUpgradesAI.GetCheckSum()) + CheckSum::FromFloat(m_LastTimeUpdated) +
           CheckSum(m_BountyAI.GetCheckSum()) + CheckSum(m_StarBaseUpgradesAI.GetCheckSum()) + CheckSum(m_CurrentIndex);
    return sum.GetBits();
}

// Each spending line shows the amount and its share of the total: 300 out of 1200 prints 0.25. The
// share is 0 while nothing has been spent, which avoids dividing by zero.
std::wstring BuildAI::GetDebugText() const
{
    float total = 0.0f;
    for (int i = 0; i < BuildSpendingType::Count; ++i)
    {
        total += m_Spending[i];
    }
    std::wstring text;
    for (int i = 0; i < BuildSpendingType::Count; ++i)
    {
        text += FormatSpendingLine(L"%ls %.0f %.02f\n", BuildSpendingType::ToString(i), m_Spending[i],
                                   total > 0.0f ? m_Spending[i] / total : 0.0f);
    }
    const IPlayer& player = GetPlayer();
    text += player.IsNormalPlayer() ? PlayerAIStyle::ToString(m_Owner.GetStyle()) : L"Aggressive";
    text += L'\n';
    for (int i = 0; i < PLANNER_COUNT; ++i)
    {
        text += i == m_CurrentIndex ? L"> " : L"  ";
        text += GetPlanner(i).GetDebugText();
        text += L"--\n";
    }
    return text;
}

} // namespace Yarv
