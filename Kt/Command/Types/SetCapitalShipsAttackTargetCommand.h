#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Command/CommandPayload.h"

#include <cstdint>

namespace Yarv
{

// Orders ships to attack or bomb one of a list of targets.
class SetCapitalShipsAttackTargetCommand : public Command
{
public:
    SetCapitalShipsAttackTargetCommand();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    void Execute(Galaxy* galaxy) override;

    EntityIDList attackerIDs;
    EntityIDList targetIDs;
    bool m_stopAllOrders = true;
};

} // namespace Yarv
