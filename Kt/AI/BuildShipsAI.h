#pragma once

#include "Kt/Entity/Support/FrigateRoleType.h"

namespace Yarv
{

class Entity;
class RandomStream;

// What the computer players' ship builder decides. So far only its pick of a frigate type by role,
// which the fleet summaries also use to price what a race's squads and mines are worth.
class BuildShipsAI
{
public:
    // The reference entity of one of the player's race's frigate types with the role, drawn from
    // the stream when there are several; null when the race has none.
    static const Entity* GetRandomFrigateRefOfRole(const Entity* pPlayer, FrigateRoleType::Enum role,
                                                   RandomStream& stream);
};

} // namespace Yarv
