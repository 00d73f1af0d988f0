/*
 * Spends a computer player's turn on star base upgrades, up to as many as its build weight for
 * them, and only while no priority request is pending. Each purchase draws one of the owned star
 * bases that still has an open upgrade, then one of that base's open upgrades, and orders its next
 * stage through a command. The planner shared with the other updaters, m_BuildAI, prepares the
 * funds and records the credits spent. Both draws come from the deterministic stream, so their
 * number and order are part of the simulation's result.
 */
#include "Kt/AI/BuildStarBaseUpgradesAI.h"

#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/RandomStream.h"
#include "Kt/AI/BuildAI.h"
#include "Kt/AI/PlayerAI.h"
#include "Kt/Command/Types/ChangeStarBaseUpgradeQueueCommand.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IStarBase.h"
#include "Kt/Entity/Interfaces/IStarBaseUpgrade.h"

#include <cstdio>
#include <vector>

namespace Yarv
{

// Open means a further stage exists and none is queued in the simulation: with a last stage index
// of 3, stage 2 with an empty queue passes, while stage 3, or stage 2 with one stage queued, does
// not.
bool BuildStarBaseUpgradesAI::IsUpgradeOpen(const Entity& upgrade)
{
    const IStarBaseUpgrade* const pUpgrade = upgrade.GetIStarBaseUpgradePtr();
    return pUpgrade != nullptr && pUpgrade->GetCurrentStage() < pUpgrade->GetLastStageIndex() &&
           pUpgrade->GetQueuedStageCount(UISimulationContext::Simulation) == 0;
}

bool BuildStarBaseUpgradesAI::IsCandidate(const Entity& starBase)
{
    const IStarBase* const pStarBase = starBase.GetIStarBasePtr();
    if (pStarBase == nullptr)
    {
        return false;
    }
    for (int i = 0; i < pStarBase->GetUpgradeCount(); ++i)
    {
        const Entity* const pUpgrade = pStarBase->GetUpgrade(i);
        ASSERT_TEXT(pUpgrade != nullptr, L"upgrade != 0");
        if (pUpgrade != nullptr && IsUpgradeOpen(*pUpgrade))
        {
            return true;
        }
    }
    return false;
}

// False means that the purchases ran through or that one lacked resources; true means that there
// was nothing to buy or the upgrade was refused for another reason.
bool BuildStarBaseUpgradesAI::ProcessTurn()
{
    if (m_BuildAI.HasAnyPriorityRequest())
    {
        return true;
    }
    IPlayer& player = GetPlayer();
    const int purchases = player.GetBuildWeight(BuildWeightKind::UpgradeStarBase);
    if (purchases == 0)
    {
        return true;
    }
    RandomStream& stream = g_Core.GetDeterministicRandomStream();
    for (int n = 0; n < purchases; ++n)
    {
        // Gathered afresh for each purchase, since an order placed earlier in the loop can close
        // an upgrade and so rule out its star base.
        std::vector<Entity*> candidates;
        const EntityList& starBases = player.GetOwnedStarBases();
        for (EntityList::ConstIterator it = starBases.Begin(); it != starBases.End(); ++it)
        {
            if (IsCandidate(**it))
            {
                candidates.push_back(*it);
            }
        }
        // Must come before the draw, whose upper bound would otherwise be -1.
        if (candidates.empty())
        {
            return true;
        }
        const IStarBase& starBase =
            *candidates[static_cast<size_t>(stream.GetInt(0, static_cast<int>(candidates.size()) - 1))]
                 ->GetIStarBasePtr();
        // Holds upgrade indices, not positions: if only upgrades 1 and 4 are open, picking
        // position 1 yields upgrade 4.
        std::vector<int> open;
        for (int i = 0; i < starBase.GetUpgradeCount(); ++i)
        {
            const Entity* const pUpgrade = starBase.GetUpgrade(i);
            if (pUpgrade != nullptr && IsUpgradeOpen(*pUpgrade))
            {
                open.push_back(i);
            }
        }
        if (open.empty())
        {
            return true;
        }
        Entity* const pUpgrade = starBase.GetUpgrade(
            open[static_cast<size_t>(BuildLists::PickIndex(stream.GetUnitFloat(), static_cast<int>(open.size())))]);
        ASSERT_TEXT(pUpgrade != nullptr, L"starBaseUpgrade != 0");
        if (pUpgrade == nullptr)
        {
            return true;
        }
        const IStarBaseUpgrade& upgrade = *pUpgrade->GetIStarBaseUpgradePtr();
        const Price price = upgrade.GetNextStagePrice(UISimulationContext::Simulation);
        // Comes before the status query, which reports a shortage of credits, metal or crystal.
        m_BuildAI.PrepareFunds(price);
        switch (upgrade.GetCanQueueNextStageStatus(false, false, UISimulationContext::Simulation))
        {
            case StarBaseUpgradeCanQueueNextStageStatus::CANQUEUE:
            {
                m_BuildAI.AddSpending(BuildSpendingType::StarBaseUpgrade, price.credits);
                ChangeStarBaseUpgradeQueueCommand command;
                command.upgradeEntityID = pUpgrade->GetEntityID();
                command.isIncrease = true;
                command.SetSenderPlayerIndex(player.GetIndex());
                command.Execute(pUpgrade->GetGalaxy());
                break;
            }
            // Purchases already ordered in this turn stand; only the remaining ones are dropped.
            case StarBaseUpgradeCanQueueNextStageStatus::NOTENOUGHCREDITS:
            case StarBaseUpgradeCanQueueNextStageStatus::NOTENOUGHMETAL:
            case StarBaseUpgradeCanQueueNextStageStatus::NOTENOUGHCRYSTAL:
                return false;
            default:
                return true;
        }
    }
    return false;
}

std::wstring BuildStarBaseUpgradesAI::GetDebugText() const
{
    const int weight = GetPlayer().GetBuildWeight(BuildWeightKind::UpgradeStarBase);
    if (weight < 1)
    {
        return L"";
    }
    wchar_t line[64];
    std::swprintf(line, std::size(line), L"StarBaseUpgrade Count: %d\n", weight);
    return line;
}

} // namespace Yarv
