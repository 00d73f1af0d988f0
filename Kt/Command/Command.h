#pragma once

#include "Engine/Archive/Archivable.h"

#include <cstdint>

namespace Yarv
{

class Galaxy;

// One decision of a player, human or computer, or one message of a multiplayer session. Every
// change of simulation state that a player asks for travels as a command: the sender writes it
// into a bit stream after a small header, every machine reads the same bytes back and executes
// the command at the same tick, so the simulation stays in step.
//
// A command's payload is read by its Load in exactly the order its Save wrote it. Payloads come
// from peers: Load caps every count it reads, and the command system drops a command whose
// stream failed (Archive::HasFailed) before anything of it runs.
class Command : public Archivable
{
public:
    explicit Command(int32_t commandId) : m_CommandId(commandId) {}
    Command(const Command&) = delete;
    Command& operator=(const Command&) = delete;
    virtual ~Command() = default;

    // The gameplay of most kinds arrives with its own systems; until a kind overrides Execute, a
    // received command of that kind is logged and dropped whole, never half executed.
    virtual void Execute(Galaxy* galaxy);
    // The sending machine shows the expected effect at once; the command system reverts it just
    // before the command executes, on the same machine, first in first out.
    virtual void Predict(Galaxy* galaxy) {}
    virtual void RevertPrediction(Galaxy* galaxy) {}

    // False when the payload names no player on whose behalf the command acts; otherwise true
    // with that player. The host drops a command from a client that acts for another player.
    virtual bool GetActingPlayerIndex(int32_t& actingPlayerIndex) const { return false; }
    // Only the host issues it, whatever its category: the host drops one from another client.
    virtual bool IsHostOnly() const { return false; }
    // Whether the host takes it from another machine's client: false, with the reason logged, for
    // what only the host's own game may ask (the host's own client and single player pass by it).
    virtual bool IsAcceptedFromClient() const { return true; }

    int32_t GetCommandId() const { return m_CommandId; }
    int32_t GetSenderPlayerIndex() const { return m_SenderPlayerIndex; }
    void SetSenderPlayerIndex(int32_t playerIndex) { m_SenderPlayerIndex = playerIndex; }

private:
    const int32_t m_CommandId;
    int32_t m_SenderPlayerIndex = -1;
};

} // namespace Yarv
