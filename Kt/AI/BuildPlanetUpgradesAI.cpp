/*
 * Plans and buys planet upgrade stages for a computer player. Update rebuilds the priority list,
 * OnTurnStart refills the extra list while the priority list is empty, and ProcessTurn buys from
 * the priority list before it touches the extra one. The lists hold upgrade paths, not planets:
 * ChoosePlanetForPath is asked once while a list is built, to see whether the path has a use at
 * all, and again at the purchase, to name the planet. Its choices draw on the simulation's random
 * stream, so adding, dropping or reordering a call shifts the later draws.
 */
#include "Kt/AI/BuildPlanetUpgradesAI.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/RandomStream.h"
#include "Kt/AI/BuildAI.h"
#include "Kt/AI/PlayerAI.h"
#include "Kt/Command/Types/ChangePlanetUpgradeQueuedLevelCommand.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/Interfaces/IFrigate.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Support/PlanetModules.h"
#include "Kt/Galaxy/Galaxy.h"

#include <cwchar>
#include <vector>

namespace Yarv
{

namespace
{

// Planets that have lived through the ninety minutes of six owned planets may raise their artifact
// level.
constexpr int ARTIFACT_READY_PLANETS = 6;
constexpr float ARTIFACT_READY_MINUTES = 90.0f;
// A draw above this value drops the path, so about half of the tries that find a planet keep it.
// With a build weight of 2 that gives roughly a 75% chance of an entry.
constexpr float ARTIFACT_CHANCE = 0.5f;

// Gives null for an entity that is no planet. ChoosePlanetForPath filters on this, which is why
// later code may dereference the path of a planet it returned.
const PlanetUpgradePath* GetUpgradePath(const Entity& planet, PlanetUpgradePathType::Enum path)
{
    const IPlanet* const pPlanet = planet.GetIPlanetPtr();
    return pPlanet != nullptr ? pPlanet->GetPlanetUpgrade().GetPath(path) : nullptr;
}

// Picks out the refusals that saving up can cure. BuyFromList holds the turn for these and passes
// it on for other refusals.
bool IsUpgradeWaitingForMoney(PlanetUpgradePathCanQueueNextStageStatus::Enum status)
{
    return status == PlanetUpgradePathCanQueueNextStageStatus::NOTENOUGHCREDITS ||
           status == PlanetUpgradePathCanQueueNextStageStatus::NOTENOUGHMETAL ||
           status == PlanetUpgradePathCanQueueNextStageStatus::NOTENOUGHCRYSTAL;
}

} // namespace

// Keeps a path from being listed twice. A build weight of 3 therefore means three tries at getting
// the path listed, not three entries.
void BuildPlanetUpgradesAI::Append(PathList& list, PlanetUpgradePathType::Enum path)
{
    for (int i = 0; i < list.Size(); ++i)
    {
        if (list[i] == path)
        {
            return;
        }
    }
    list.TryPushBack(path);
}

// Gathers the owned planets that can still take a stage of this path, shuffles them, and then
// applies the path's own rule. The same path can follow different rules for the two lists, so
// isPriority must match the list being built or bought from.
Entity* BuildPlanetUpgradesAI::ChoosePlanetForPath(PlanetUpgradePathType::Enum path, bool isPriority) const
{
    const IPlayer& player = GetPlayer();
    const int playerIndex = player.GetIndex();
    std::vector<Entity*> candidates;
    const EntityList& planets = player.GetOwnedPlanets();
    for (EntityList::ConstIterator it = planets.Begin(); it != planets.End(); ++it)
    {
        const PlanetUpgradePath* const pPath = GetUpgradePath(**it, path);
        // A planet with a stage of this path already queued is left out, so this planner queues
        // one stage at a time per planet and path.
        if (pPath != nullptr && pPath->GetCurrentStage() < pPath->GetMaxLevel() &&
            pPath->GetQueuedStageCount(UISimulationContext::Simulation) == 0)
        {
            candidates.push_back(*it);
        }
    }
    // The shuffle settles ties: cheapest() keeps the first of equal prices and the priority
    // population rule keeps the last match, so without it both would follow the order of the owned
    // planets.
    BuildLists::Shuffle(candidates, BuildLists::SimulationStream());
    // Compares whole prices by converting them to one value in credits. The comparison is strict,
    // so values of 400, 300 and 300 give the second planet, and the shuffle decides which of the
    // equal two stands there.
    const auto cheapest = [&]() -> Entity*
    {
        Entity* pBest = nullptr;
        float best = 0.0f;
        for (Entity* pPlanet : candidates)
        {
            const float value = player.GetPriceValueInCredits(
                GetUpgradePath(*pPlanet, path)->GetNextStagePrice(UISimulationContext::Simulation));
            if (pBest == nullptr || value < best)
            {
                pBest = pPlanet;
                best = value;
            }
        }
        return pBest;
    };
    // Picks at random among the candidates that the module planner's test calls threatened, and
    // gives null when there are none. Callers take that null as no choice.
    const auto threatened = [&]() -> Entity*
    {
        std::vector<Entity*> kept;
        for (Entity* pPlanet : candidates)
        {
            if (BuildPlanetModulesAI::IsWellThreatened(*pPlanet, playerIndex))
            {
                kept.push_back(pPlanet);
            }
        }
        if (kept.empty())
        {
            return nullptr;
        }
        return kept[static_cast<size_t>(
            BuildLists::PickIndex(BuildLists::SimulationStream().GetUnitFloat(), static_cast<int>(kept.size())))];
    };
    // The planet a module planner names may be at its top level or have a stage queued already.
    // Only one that passed the filter above is accepted.
    const auto isCandidate = [&](const Entity* pPlanet)
    { return pPlanet != nullptr && std::find(candidates.begin(), candidates.end(), pPlanet) != candidates.end(); };
    // Past this point there is at least one candidate, so cheapest() cannot return null in the
    // cases below.
    if (candidates.empty())
    {
        return nullptr;
    }
    switch (path)
    {
        case PlanetUpgradePathType::Population:
        {
            // As an extra, growth goes to the cheapest planet. As a priority it goes only to a
            // planet whose tax income is negative, and null is returned when no candidate loses
            // money.
            if (!isPriority)
            {
                return cheapest();
            }
            Entity* pLast = nullptr;
            for (Entity* pPlanet : candidates)
            {
                const PlanetResources& resources = pPlanet->GetIPlanetPtr()->GetPlanetResources();
                PlanetTaxIncomeInfo info;
                resources.GetTaxIncomeInfo(info);
                if (resources.ComputeTaxIncome(info) < 0.0f)
                {
                    pLast = pPlanet;
                }
            }
            return pLast;
        }
        case PlanetUpgradePathType::CivilianModules:
        case PlanetUpgradePathType::TacticalModules:
        {
            const PlanetUpgradeModuleSlotType::Enum slotType = path == PlanetUpgradePathType::CivilianModules
                                                                   ? PlanetUpgradeModuleSlotType::Civilian
                                                                   : PlanetUpgradeModuleSlotType::Tactical;
            // The planners are asked in index order, and the first that yields a planet decides.
            // One is passed over when its head is no module, needs the other slot type, or still
            // has a free slot to go to.
            for (int i = 0; i < BuildAI::MODULE_PLANNER_COUNT; ++i)
            {
                const BuildPlanetModulesAI& modules = m_BuildAI.GetModulesAI(i);
                const Entity* const pHead = modules.GetHead(isPriority);
                const IPlanetModule* const pModule = pHead != nullptr ? pHead->GetIPlanetModulePtr() : nullptr;
                if (pModule == nullptr || pModule->GetDefinition().planetUpgradeSlotType != slotType)
                {
                    continue;
                }
                // The module planner's own test: a free slot on a planet it would not build on does
                // not help the order that waits at the planet to upgrade.
                if (modules.HasFreeSlotSomewhere(*pHead))
                {
                    continue;
                }
                Entity* const pToUpgrade = modules.GetPlanetToUpgrade();
                // The planet where the planner's order waits comes first. Otherwise a civilian
                // slot goes to the cheapest planet, but a tactical one only to a threatened
                // planet; if none is threatened, the next planner is asked.
                if (isCandidate(pToUpgrade))
                {
                    return pToUpgrade;
                }
                Entity* const pChosen = path == PlanetUpgradePathType::CivilianModules ? cheapest() : threatened();
                if (pChosen != nullptr)
                {
                    return pChosen;
                }
            }
            return nullptr;
        }
        case PlanetUpgradePathType::Home:
            // Applies only while the player has no home planet, and only to the priority list.
            return isPriority && player.GetHomePlanet() == nullptr ? cheapest() : nullptr;
        case PlanetUpgradePathType::ArtifactLevel:
            return !isPriority && player.IsReadyToExpand(ARTIFACT_READY_PLANETS, ARTIFACT_READY_MINUTES) ? cheapest()
                                                                                                         : nullptr;
        case PlanetUpgradePathType::Infrastructure:
        {
            // The priority rule reacts to damage already done: one of the recently bombed planets
            // is drawn at random.
            if (isPriority)
            {
                std::vector<Entity*> bombed;
                for (Entity* pPlanet : candidates)
                {
                    if (pPlanet->GetIPlanetPtr()->WasRecentlyBombed(false))
                    {
                        bombed.push_back(pPlanet);
                    }
                }
                if (bombed.empty())
                {
                    return nullptr;
                }
                return bombed[static_cast<size_t>(
                    BuildLists::SimulationStream().GetInt(0, static_cast<int>(bombed.size()) - 1))];
            }
            // The extra rule is a precaution. It needs a detected frigate that can bomb, owned by
            // a normal player with whom there is no peace, and then strengthens a threatened
            // planet. The search stops at the first such frigate.
            const Galaxy* const pGalaxy = player.GetOwner()->GetGalaxy();
            bool isBomberKnown = false;
            const EntityList& frigates = pGalaxy->GetEntityListOfType(EntityType::Frigate);
            for (EntityList::ConstIterator it = frigates.Begin(); it != frigates.End() && !isBomberKnown; ++it)
            {
                const int owner = IPlayerOwned::GetEntityPlayerOwnerIndex(*it);
                isBomberKnown = owner >= 0 && owner < AllPlayerSensorInfo::MAX_NORMAL_PLAYER_COUNT &&
                                !player.IsAtPeaceWith(owner) && IFrigate::IsFrigateThatCanBomb(*it) &&
                                player.IsEntityDetected(**it);
            }
            return isBomberKnown ? threatened() : nullptr;
        }
        default:
            return nullptr;
    }
}

// Rebuilds one list from nothing by trying the paths in enum order. The priority list keeps that
// order, while the extra list is shuffled at the end.
void BuildPlanetUpgradesAI::BuildList(bool isPriority)
{
    PathList& list = isPriority ? m_PriorityBuildList : m_ExtraBuildList;
    list.Clear();
    const IPlayer& player = GetPlayer();
    for (int i = 0; i < PlanetUpgradePathType::Count; ++i)
    {
        const PlanetUpgradePathType::Enum path = static_cast<PlanetUpgradePathType::Enum>(i);
        // The priority list tries each path once. For the extra list the player's build weights
        // set the tries for three of the paths, and a weight of 0 leaves that path out.
        int count = 1;
        if (!isPriority)
        {
            switch (path)
            {
                case PlanetUpgradePathType::Population:
                    count = player.GetBuildWeight(BuildWeightKind::UpgradePlanetPopulation);
                    break;
                case PlanetUpgradePathType::ArtifactLevel:
                    count = player.GetBuildWeight(BuildWeightKind::UpgradePlanetArtifactLevel);
                    break;
                case PlanetUpgradePathType::Infrastructure:
                    count = player.GetBuildWeight(BuildWeightKind::UpgradePlanetInfastructure);
                    break;
                default:
                    break;
            }
        }
        for (int n = 0; n < count; ++n)
        {
            // Only a test for a use: the planet found is discarded, because BuyFromList chooses
            // afresh when it buys.
            if (ChoosePlanetForPath(path, isPriority) == nullptr)
            {
                continue;
            }
            // A lost home planet comes before the paths already added, so those are dropped and
            // this one becomes the head. The break ends only the inner loop, so paths later in the
            // enum can still line up behind it.
            if (path == PlanetUpgradePathType::Home)
            {
                list.Clear();
                Append(list, path);
                break;
            }
            if (path == PlanetUpgradePathType::ArtifactLevel &&
                BuildLists::SimulationStream().GetFloat(0.0f, 1.0f) > ARTIFACT_CHANCE)
            {
                continue;
            }
            Append(list, path);
        }
    }
    // Without the shuffle the extra money would go to the paths in enum order. The priority list
    // must stay unshuffled, since Update compares its head from one rebuild to the next.
    if (!isPriority)
    {
        std::vector<PlanetUpgradePathType::Enum> paths(list.Begin(), list.End());
        BuildLists::Shuffle(paths, BuildLists::SimulationStream());
        list.Clear();
        for (const PlanetUpgradePathType::Enum path : paths)
        {
            list.TryPushBack(path);
        }
    }
}

// The old head is read first because BuildList clears the list. A changed head lifts the skip
// mark, so HasPriorityRequest can report the new need, while an unchanged head stays skipped.
void BuildPlanetUpgradesAI::Update()
{
    const PlanetUpgradePathType::Enum head =
        m_PriorityBuildList.Size() > 0 ? m_PriorityBuildList[0] : PlanetUpgradePathType::Invalid;
    BuildList(true);
    if ((m_PriorityBuildList.Size() > 0 ? m_PriorityBuildList[0] : PlanetUpgradePathType::Invalid) != head)
    {
        m_IsStateSkipped = false;
    }
}

// Extras are planned only when nothing is urgent. Otherwise the extra list keeps what it held
// before.
void BuildPlanetUpgradesAI::OnTurnStart()
{
    if (m_PriorityBuildList.Size() == 0)
    {
        BuildList(false);
    }
}

// Buys from the head until the list is empty or a purchase is refused, so several stages can be
// queued in one call.
bool BuildPlanetUpgradesAI::BuyFromList(PathList& list, bool isPriority)
{
    const IPlayer& player = GetPlayer();
    while (list.Size() > 0)
    {
        const PlanetUpgradePathType::Enum path = list[0];
        Entity* const pPlanet = ChoosePlanetForPath(path, isPriority);
        // The use that put the path on the list may have gone since, for instance when its last
        // candidate got a stage queued. The entry is dropped and the next one tried.
        if (pPlanet == nullptr)
        {
            list.Erase(list.Begin());
            continue;
        }
        const PlanetUpgradePath& upgrade = *GetUpgradePath(*pPlanet, path);
        const Price price = upgrade.GetNextStagePrice(UISimulationContext::Simulation);
        // Must come before the status is read, so that the answer on affordability takes in
        // whatever funds this call makes ready.
        m_BuildAI.PrepareFunds(price);
        const PlanetUpgradePathCanQueueNextStageStatus::Enum status =
            upgrade.GetCanQueueNextStageStatus(false, UISimulationContext::Simulation);
        if (status == PlanetUpgradePathCanQueueNextStageStatus::CANQUEUE)
        {
            m_BuildAI.AddSpending(BuildSpendingType::PlanetUpgrade, price.credits);
            // The stage is queued through a command that carries the player's own index as sender
            // and runs at once in the planet's galaxy.
            ChangePlanetUpgradeQueuedLevelCommand command;
            command.planetID = pPlanet->GetEntityID();
            command.pathType = path;
            command.doIncrease = true;
            command.SetSenderPlayerIndex(player.GetIndex());
            command.Execute(pPlanet->GetGalaxy());
            list.Erase(list.Begin());
            continue;
        }
        // The refused entry stays at the head. False keeps the turn while the money builds up;
        // true lets it move on when waiting for money would not help.
        return !IsUpgradeWaitingForMoney(status);
    }
    return true;
}

// Extras are bought only after the priority list has been emptied and no priority request is left
// in the whole build AI. Until then the turn is passed on or held as the priority purchase
// decided.
bool BuildPlanetUpgradesAI::ProcessTurn()
{
    if (m_PriorityBuildList.Size() > 0)
    {
        const bool isSkipped = BuyFromList(m_PriorityBuildList, true);
        if (m_PriorityBuildList.Size() > 0)
        {
            return isSkipped;
        }
    }
    if (m_BuildAI.HasAnyPriorityRequest())
    {
        return true;
    }
    return BuyFromList(m_ExtraBuildList, false);
}

namespace
{

// Reads and writes one path list by the names of its paths. Made from a const list, it has no list
// to load into, so it can only save.
class PlanetUpgradePathListBlock : public Archivable
{
public:
    explicit PlanetUpgradePathListBlock(BuildPlanetUpgradesAI::PathList& list) : m_pList(&list), m_pConstList(&list) {}
    explicit PlanetUpgradePathListBlock(const BuildPlanetUpgradesAI::PathList& list) : m_pConstList(&list) {}

    void Load(Archive& archive) override
    {
        int count = 0;
        archive.ReadInt(L"NumPlanetUpgradePathTypes", count);
        ASSERT_TEXT(count <= BuildPlanetUpgradesAI::MAX_PATHS, L"m_Size < N");
        m_pList->Clear();
        // Each name is read before it is judged, so an unknown name or a full list drops that
        // entry without upsetting the reading of those that follow.
        for (int i = 0; i < count && !archive.HasFailed(); ++i)
        {
            wchar_t name[64] = {};
            archive.ReadString(L"PlanetUpgradePathType", name, static_cast<int>(std::size(name)));
            const PlanetUpgradePathType::Enum path = PlanetUpgradePathType::FromString(name);
            if (path != PlanetUpgradePathType::Invalid && m_pList->Size() < BuildPlanetUpgradesAI::MAX_PATHS)
            {
                m_pList->PushBack(path);
            }
        }
    }
    void Save(Archive& archive) const override
    {
        archive.WriteInt(L"NumPlanetUpgradePathTypes", m_pConstList->Size());
        for (int i = 0; i < m_pConstList->Size(); ++i)
        {
            const wchar_t* const name = PlanetUpgradePathType::ToString((*m_pConstList)[i]);
            // The length passed includes the terminating null, so a name of 4 characters passes 5.
            archive.WriteString(L"PlanetUpgradePathType", name, static_cast<int>(std::wcslen(name)) + 1);
        }
    }

private:
    BuildPlanetUpgradesAI::PathList* m_pList = nullptr;
    const BuildPlanetUpgradesAI::PathList* m_pConstList = nullptr;
};

} // namespace

// Must read in the order Save writes. Both lists use the same key names, so only their order tells
// the priority list from the extra one.
void BuildPlanetUpgradesAI::Load(Archive& archive)
{
    BuildAIUpdater::Load(archive);
    PlanetUpgradePathListBlock priority(m_PriorityBuildList);
    priority.Load(archive);
    PlanetUpgradePathListBlock extra(m_ExtraBuildList);
    extra.Load(archive);
}

void BuildPlanetUpgradesAI::Save(Archive& archive) const
{
    BuildAIUpdater::Save(archive);
    PlanetUpgradePathListBlock(m_PriorityBuildList).Save(archive);
    PlanetUpgradePathListBlock(m_ExtraBuildList).Save(archive);
}

// Adds the number of each listed path to the base planner's sum, the priority list first. Both
// lists steer later purchases, so a change to either should show here.
uint32_t BuildPlanetUpgradesAI::GetCheckSum() const
{
    CheckSum sum(BuildAIUpdater::GetCheckSum());
    for (const PathList* pList : {&m_PriorityBuildList, &m_ExtraBuildList})
    {
        for (int i = 0; i < pList->Size(); ++i)
        {
            sum += CheckSum(static_cast<int32_t>((*pList)[i]));
        }
    }
    return sum.GetBits();
}

// Prints one path per line, with the priority entries ahead of the extra ones and no mark between
// them.
std::wstring BuildPlanetUpgradesAI::GetDebugText() const
{
    std::wstring text = L"Planet upgrades\n";
    for (const PathList* pList : {&m_PriorityBuildList, &m_ExtraBuildList})
    {
        for (int i = 0; i < pList->Size(); ++i)
        {
            text += PlanetUpgradePathType::ToString((*pList)[i]);
            text += L'\n';
        }
    }
    return text;
}

} // namespace Yarv
