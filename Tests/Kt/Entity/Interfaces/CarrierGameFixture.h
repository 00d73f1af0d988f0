#pragma once

#include "Kt/Core/Game.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISquadOwner.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Tests/Kt/Determinism/DeterminismHarness.h"

#include <functional>
#include <gtest/gtest.h>

namespace Yarv::Testing
{

// Runs the check on player 0's Halden carrier of the carrier galaxy (it faces a Sorr frigate at
// the galaxy's first star) once it stands in the galaxy.
inline void WithCarrier(const std::function<void(Game&, Entity&, ISquadOwner&)>& check)
{
    Determinism::Harness::Options options{4711, 0, Determinism::Harness::GalaxyKind::Carrier};
    options.isCommanding = false;
    bool isChecked = false;
    options.script = [&](Game& game, int tick)
    {
        if (tick != 1)
        {
            return;
        }
        const EntityList& ships = game.GetGalaxy().GetEntityListOfType(EntityType::CapitalShip);
        for (auto it = ships.Begin(); it != ships.End(); ++it)
        {
            if (IPlayerOwned::GetEntityPlayerOwnerIndex(*it) == 0 && (*it)->GetISquadOwnerPtr() != nullptr)
            {
                check(game, **it, *(*it)->GetISquadOwnerPtr());
                isChecked = true;
                return;
            }
        }
    };
    Determinism::Harness harness(options);
    harness.RunNewGame(3);
    EXPECT_TRUE(isChecked);
}

} // namespace Yarv::Testing
