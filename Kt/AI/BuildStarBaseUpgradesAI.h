#pragma once

#include "Kt/AI/BuildAIUpdater.h"

#include <cstdint>
#include <string>

namespace Yarv
{

class Entity;

// The planner that queues upgrade stages on a computer player's star bases. It keeps no lists:
// holding the turn, it buys as many stages as its style's weight allows, each on a star base and an
// upgrade drawn at random among those that can still take one. It never asks for the turn.
class BuildStarBaseUpgradesAI : public BuildAIUpdater
{
public:
    explicit BuildStarBaseUpgradesAI(BuildAI& buildAI) : BuildAIUpdater(buildAI) {}

    void Update() override {}
    bool HasPriorityRequest() const override { return false; }
    bool ProcessTurn() override;
    void OnTurnStart() override {}
    std::wstring GetDebugText() const override;

    // An upgrade below its last stage with no stage queued.
    static bool IsUpgradeOpen(const Entity& upgrade);
    // A star base with at least one open upgrade.
    static bool IsCandidate(const Entity& starBase);
};

} // namespace Yarv
