#pragma once

#include "Engine/Archive/BitStreamArchive.h"
#include "Kt/Command/Command.h"
#include "Kt/Command/CommandID.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace Yarv
{

class Galaxy;

namespace Testing
{

// The command crosses the wire as a peer's bytes, is rebuilt by its id and executes in the galaxy for
// the sender the command system stamped on it: what the payload claims about its player is the
// command's own to check.
inline void ExecuteFromPeer(const Command& sent, int senderPlayerIndex, Galaxy& galaxy)
{
    BitStreamArchive out;
    sent.Save(out);
    const std::vector<unsigned char> bytes(out.GetData(), out.GetData() + out.GetByteCount());
    BitStreamArchive in(bytes.data(), static_cast<int>(bytes.size()));
    std::unique_ptr<Command> received(CommandID::CreateCommand(sent.GetCommandId()));
    ASSERT_NE(received, nullptr);
    received->Load(in);
    ASSERT_FALSE(in.HasFailed());
    received->SetSenderPlayerIndex(senderPlayerIndex);
    received->Execute(&galaxy);
}

} // namespace Testing
} // namespace Yarv
