/*
 * Checks what a command names against the player stamped as its sender, and turns ids and indices
 * from its payload into entities and players. A failed check gives null or false, and the caller
 * then leaves that entity or the command alone. GetSenderOwnedEntity ends in IsOwnedBySender and
 * IsPayableAmount ends in IsBoundedAmount, so each pair keeps one rule and one log line.
 */
#include "Kt/Command/CommandEntities.h"

#include "Engine/Debug/Report.h"
#include "Kt/Command/Command.h"
#include "Kt/Command/CommandID.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/IDamage.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerDefEntities.h"
#include "Kt/Player/PlayerEconomy.h"
#include "Kt/Player/PlayerSystem.h"

#include <cmath>

namespace Yarv
{

namespace CommandEntities
{

Entity* GetSenderOwnedEntity(Galaxy& galaxy, const Command& command, int entityID)
{
    Entity* const pEntity = galaxy.GetEntityByID(entityID);
    // A dying entity stays in the galaxy while its explosion plays, but takes no more orders.
    if (pEntity == nullptr || IDamage::IsEntityDead(pEntity))
    {
        return nullptr;
    }
    // IsOwnedBySender writes the log line, so a foreign entity is not logged again here.
    return IsOwnedBySender(*pEntity, command) ? pEntity : nullptr;
}

bool IsOwnedBySender(const Entity& entity, const Command& command)
{
    const int ownerIndex = IPlayerOwned::GetEntityPlayerOwnerIndex(&entity);
    // The test for -1 comes first because a command without a sender also holds -1, and the two
    // would otherwise match.
    if (ownerIndex != -1 && ownerIndex == command.GetSenderPlayerIndex())
    {
        return true;
    }
    LOG(L"%s: player %d names %s, which belongs to player %d: skipped.\n", CommandID::GetName(command.GetCommandId()),
        command.GetSenderPlayerIndex(), entity.GetDebugName().GetText(), ownerIndex);
    return false;
}

IPlayer* GetSenderPlayer(Galaxy& galaxy, const Command& command, int claimedPlayerIndex)
{
    const int senderIndex = command.GetSenderPlayerIndex();
    // A claim of -1 from a command without a sender is refused here, although the two are equal.
    // Sender 2 claiming player 3 gets null without a lookup.
    Entity* const pPlayer = senderIndex != -1 && claimedPlayerIndex == senderIndex
                                ? galaxy.GetPlayerSystem().GetAnyPlayer(senderIndex)
                                : nullptr;
    // Catches a refused claim, an index without a player, and an entity without the player
    // interface.
    if (pPlayer == nullptr || pPlayer->GetIPlayerPtr() == nullptr)
    {
        LOG(L"%s: player %d acts for player %d: dropped.\n", CommandID::GetName(command.GetCommandId()), senderIndex,
            claimedPlayerIndex);
        return nullptr;
    }
    return pPlayer->GetIPlayerPtr();
}

IPlayer* GetLocalPlayer(Galaxy& galaxy)
{
    Entity* const pPlayer = galaxy.GetPlayerSystem().GetActivePlayer();
    return pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
}

bool IsPayableAmount(const Command& command, float amount)
{
    // Written as a negated >= because NaN fails every comparison: amount < 0.0f would let it pass.
    if (!(amount >= 0.0f))
    {
        LOG(L"%s: player %d sends an amount that is negative or not a number: dropped.\n",
            CommandID::GetName(command.GetCommandId()), command.GetSenderPlayerIndex());
        return false;
    }
    return IsBoundedAmount(command, amount);
}

// The absolute value makes the limit the same both ways: plus or minus exactly the maximum passes,
// an infinity does not.
bool IsBoundedAmount(const Command& command, float amount)
{
    // Also false for NaN.
    if (std::fabs(amount) <= PlayerEconomy::MAX_RESOURCE_AMOUNT)
    {
        return true;
    }
    LOG(L"%s: player %d sends an amount beyond what a stock holds (%g): dropped.\n",
        CommandID::GetName(command.GetCommandId()), command.GetSenderPlayerIndex(), amount);
    return false;
}

bool IsBuildableBySenderRace(const IPlayer& sender, const Command& command, RaceBuildableTest isBuildable,
                             const EntityDefName& type)
{
    // The test is a pointer to a member function, called on the sender's own definition, so the
    // payload cannot choose the race.
    if ((sender.GetDef().entities.*isBuildable)(type))
    {
        return true;
    }
    LOG(L"%s: player %d names %s, which its race does not build: dropped.\n",
        CommandID::GetName(command.GetCommandId()), command.GetSenderPlayerIndex(), type.GetText());
    return false;
}

} // namespace CommandEntities

} // namespace Yarv
