#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The user interface part of an entity: what the interface remembers about it on this machine. It
// is never saved nor summed: real time differs from machine to machine.
class IUserInterface : public EntityInterface
{
public:
    explicit IUserInterface(Entity* pOwner) : EntityInterface(pOwner) {}

    // When the unit last got an order from its player, in real seconds; -1 before the first.
    double GetLastUserOrderTime() const { return m_LastUserOrderTime; }
    void SetLastUserOrderTime(double realTime) { m_LastUserOrderTime = realTime; }

private:
    double m_LastUserOrderTime = -1.0;
};

} // namespace Yarv
