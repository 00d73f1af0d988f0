#pragma once

#include "Engine/Archive/Archivable.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Yarv
{

class Archive;
class BuildAI;
class Entity;
class IPlayer;
class RandomStream;

// What the build planners have paid for, one total per kind; the market purchases a computer player
// makes to fund them count under Metal and Crystal.
namespace BuildSpendingType
{
enum Enum : int32_t
{
    PlanetModuleTactical,
    PlanetModuleLogistics,
    CapitalShip,
    Frigate,
    Research,
    PlanetUpgrade,
    StarBaseUpgrade,
    Bounty,
    Metal,
    Crystal,
    Count
};
// The debug name; null, reported, for any other value.
const wchar_t* ToString(int type);
} // namespace BuildSpendingType

// The kinds of spending the style tables weigh (the keys of "playerAISharedDef"); the planners read
// their list lengths and counts from them through PlayerAI::GetBuildWeight.
namespace BuildWeightKind
{
enum Enum : int32_t
{
    BuildShip,
    BuildModuleTactical,
    BuildModuleCivilian,
    BuildModuleResearch,
    UpgradeResearch,
    UpgradePlanetArtifactLevel,
    UpgradePlanetPopulation,
    UpgradePlanetInfastructure,
    MaxBountyBidCount,
    UpgradeStarBase,
};
} // namespace BuildWeightKind

// One build planner of a computer player. The planners take turns; only the current one buys. A
// planner keeps the turn while it waits for money for the head of its list and passes it on when it
// has nothing it can buy.
class BuildAIUpdater : public Archivable
{
public:
    explicit BuildAIUpdater(BuildAI& buildAI) : m_BuildAI(buildAI) {}
    BuildAIUpdater(const BuildAIUpdater&) = delete;
    BuildAIUpdater& operator=(const BuildAIUpdater&) = delete;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    // At every planning pass, on every planner: refresh what it wants.
    virtual void Update() = 0;
    // The planner wants the turn now.
    virtual bool HasPriorityRequest() const = 0;
    // Tries to buy; true passes the turn on, false keeps it (bought, or waiting for money).
    virtual bool ProcessTurn() = 0;
    virtual void OnTurnStart() = 0;
    virtual uint32_t GetCheckSum() const;
    // One line per entry the planner has in mind.
    virtual std::wstring GetDebugText() const = 0;
    virtual ~BuildAIUpdater() = default;

    bool TakeTurn();
    void StartTurn();
    bool IsStateSkipped() const { return m_IsStateSkipped; }

protected:
    IPlayer& GetPlayer() const;

    BuildAI& m_BuildAI;
    // The last turn ended with nothing to do; cleared when the planner becomes current.
    bool m_IsStateSkipped = false;
};

// A planner's list of things to build: reference entities of ship or module definitions, saved by
// their definition names.
using BuildRefList = std::vector<const Entity*>;

namespace BuildLists
{

// The block holds "numEntities", then "defName" per entry; an unknown name is dropped.
void Save(Archive& archive, const wchar_t* label, const BuildRefList& list);
void Load(Archive& archive, const wchar_t* label, BuildRefList& list);
uint32_t GetCheckSum(const BuildRefList& list);
// Both null, or references of the same definition (a loaded list holds the shared references, a
// rebuilt one the player's own).
bool IsSameType(const Entity* pFirst, const Entity* pSecond);
// One "%s" line per entry.
std::wstring GetDebugText(const BuildRefList& list);

// Draws the elements one by one from a copy, each uniformly among those left, so every machine
// shuffles alike.
template <typename T>
void Shuffle(std::vector<T>& list, RandomStream& stream);

// The simulation's random stream, from which every planner draws.
RandomStream& SimulationStream();

// The index unitFloat times the count picks, truncated and kept below the count.
int PickIndex(float unitFloat, int count);

} // namespace BuildLists

} // namespace Yarv

#include "Engine/Math/RandomStream.h"

template <typename T>
void Yarv::BuildLists::Shuffle(std::vector<T>& list, RandomStream& stream)
{
    std::vector<T> copy;
    copy.swap(list);
    while (!copy.empty())
    {
        const int index = PickIndex(stream.GetUnitFloat(), static_cast<int>(copy.size()));
        list.push_back(copy[static_cast<size_t>(index)]);
        copy.erase(copy.begin() + index);
    }
}
