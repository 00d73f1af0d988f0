#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Kt/AI/BuildAIUpdater.h"
#include "Kt/AI/BuildBountyAI.h"
#include "Kt/AI/BuildPlanetModulesAI.h"
#include "Kt/AI/BuildPlanetUpgradesAI.h"
#include "Kt/AI/BuildResearchAI.h"
#include "Kt/AI/BuildShipsAI.h"
#include "Kt/AI/BuildStarBaseUpgradesAI.h"
#include "Kt/Player/PlayerSetup.h"

#include <cstdint>
#include <functional>
#include <string>

namespace Yarv
{

class Archive;
class Entity;
class IPlayer;
class Price;
class PlayerAI;

// How a computer player spends its credits, metal and crystal: eight planners in a fixed order
// (ships, research, the research, civilian and defence module planners, planet upgrades, star base
// upgrades, bounty) take turns at every planning pass, and each funds what it is about to buy by
// trading on the market first. Every purchase is the command a human would send for it, stamped
// with this player.
class BuildAI : public Archivable
{
public:
    static constexpr int PLANNER_COUNT = 8;
    static constexpr int MODULE_PLANNER_COUNT = 3;
    // Turn changes one planning pass may make before it stops.
    static constexpr int MAX_TURN_CHANGES = 19;

    explicit BuildAI(PlayerAI& owner);
    BuildAI(const BuildAI&) = delete;
    BuildAI& operator=(const BuildAI&) = delete;

    // One planning pass; the player AI's update calls it while the computer controls the player.
    void Update();
    // Once the galaxy of a new game is set up; the research groups again after a load.
    void OnNewGame();
    void RebuildResearchGroups();
    bool HasAnyPriorityRequest() const;
    // An entity leaves the galaxy: a research subject leaves the research planner's lists.
    void OnEntityRemoved(const Entity& entity) { m_ResearchAI.OnEntityRemoved(entity); }
    // Trades on the market so that the price can be paid sooner: buys metal or crystal that would take
    // too long to earn, and sells surplus metal or crystal for missing credits.
    void PrepareFunds(const Price& price);
    // The player has a capital ship factory and its frigates hold at least twice the supply of its
    // capital ship requests.
    bool CanAddCapitalShip() const;
    void AddSpending(BuildSpendingType::Enum type, float credits);
    float GetSpending(BuildSpendingType::Enum type) const { return m_Spending[type]; }

    IPlayer& GetPlayer() const;
    PlayerAI& GetPlayerAI() const { return m_Owner; }
    PlayerAIDifficulty::Enum GetDifficulty() const;

    BuildShipsAI& GetShipsAI() { return m_ShipsAI; }
    const BuildShipsAI& GetShipsAI() const { return m_ShipsAI; }
    BuildResearchAI& GetResearchAI() { return m_ResearchAI; }
    const BuildResearchAI& GetResearchAI() const { return m_ResearchAI; }
    const BuildPlanetModulesAI& GetModulesAI(int buildType) const { return *m_ModulesAI[buildType]; }
    BuildPlanetModulesAI& GetModulesAI(int buildType) { return *m_ModulesAI[buildType]; }
    BuildPlanetUpgradesAI& GetPlanetUpgradesAI() { return m_PlanetUpgradesAI; }
    BuildStarBaseUpgradesAI& GetStarBaseUpgradesAI() { return m_StarBaseUpgradesAI; }
    BuildBountyAI& GetBountyAI() { return m_BountyAI; }
    // The planner that holds the turn: its index in planner order, -1 for none.
    int GetCurrentPlannerIndex() const { return m_CurrentIndex; }
    float GetLastTimeUpdated() const { return m_LastTimeUpdated; }

    // The turn passing of one planning pass: the current planner (index in planner order, -1 for
    // none) takes its turn; while it passes the turn on, the next one in order is made current (the
    // ship planner after the bounty planner, and when none is current) and takes its turn. The pass
    // ends when a planner keeps the turn, or after MAX_TURN_CHANGES changes, the planner made
    // current last taking its turn at the next pass.
    static void PassTurns(int current, const std::function<bool(int)>& takeTurn,
                          const std::function<void(int)>& makeCurrent);
    // Seconds between planning passes by difficulty: Easy 50, Medium 25, the rest at every update.
    static float GetPlanningPeriod(PlayerAIDifficulty::Enum difficulty);
    // How long a missing metal or crystal may take to earn before the planner buys it instead.
    static float GetResourceWaitLimit(PlayerAIDifficulty::Enum difficulty);
    // The resource to sell for missing credits: the one whose stock most exceeds what is kept back
    // (the larger of the price's and the player's highest purchase price's amount), metal on a tie;
    // -1 when neither exceeds it. The surplus is given back.
    static int ChooseResourceToSell(const Price& price, const Price& stock, const Price& highestPurchasePrice,
                                    float& surplus);
    // Selling pays when nothing earns credits, when waiting would take 45 seconds or more, or when
    // the surplus is three times the highest purchase price's amount.
    static bool ShouldSell(float creditShortage, float creditIncomeRate, float surplus, float highestPurchaseAmount);
    // A metal or crystal shortage is bought on the market when earning it at the income rate would
    // take longer than the wait limit (for ever without income).
    static bool ShouldBuyShortage(float shortage, float incomeRate, float waitLimit);
    // How much of the surplus resource to sell to cover the credit shortage at the market's sell
    // price; 0 (stop) when the price is not positive or the surplus does not reach so far.
    static float GetAmountToSell(float creditShortage, float sellPrice, float surplus);

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    uint32_t GetCheckSum() const;
    // The spending per kind, then the style and one block per planner, the current one marked.
    std::wstring GetDebugText() const;

private:
    BuildAIUpdater& GetPlanner(int index);
    const BuildAIUpdater& GetPlanner(int index) const;
    void MakeCurrent(int index);
    void BuyOrSell(int action, int resource, float amount);

    PlayerAI& m_Owner;
    FixedArray<float, BuildSpendingType::Count> m_Spending{};
    float m_LastTimeUpdated = 0.0f;
    int m_CurrentIndex = -1;
    BuildShipsAI m_ShipsAI;
    BuildResearchAI m_ResearchAI;
    BuildPlanetModulesAI m_ResearchModulesAI;
    BuildPlanetModulesAI m_CivilianModulesAI;
    BuildPlanetModulesAI m_DefenseModulesAI;
    BuildPlanetModulesAI* m_ModulesAI[MODULE_PLANNER_COUNT];
    BuildPlanetUpgradesAI m_PlanetUpgradesAI;
    BuildStarBaseUpgradesAI m_StarBaseUpgradesAI;
    BuildBountyAI m_BountyAI;
};

} // namespace Yarv
