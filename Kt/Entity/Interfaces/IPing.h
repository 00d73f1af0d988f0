#pragma once

#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

// The ping part of an entity: a player marks it on the map for the others, who are told who
// pinged what and see the mark for a while. The mark is this machine's alone: never saved nor
// summed.
class IPing : public EntityInterface
{
public:
    explicit IPing(Entity* pOwner) : EntityInterface(pOwner) {}

    // The pinging player marks the entity. With the message asked for, the local player is told,
    // unless it pinged itself, naming the entity only as far as it knows it.
    void Ping(const Entity* pPingingPlayer, bool isMessageShown);
    // While the gameplay constants' ping time has not passed since the last ping, in real time.
    bool IsPingActive() const;
    bool IsPingActive(double realTime) const;
    double GetLastPingTime() const { return m_LastPingTime; }

private:
    void RaisePingMessage(const Entity* pPingingPlayer) const;

    double m_LastPingTime = -1.0;
};

} // namespace Yarv
