#pragma once

#include "Kt/Command/Command.h"
#include "Kt/Core/SyncErrorInfo.h"

namespace Yarv
{

// The host saw two machines disagree: every machine writes a snapshot of its state at the
// command's tick.
class SyncErrorDetectedCommand : public Command
{
public:
    SyncErrorDetectedCommand();

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    void Execute(Galaxy* galaxy) override;
    // Only the host compares checksums.
    bool IsHostOnly() const override { return true; }

    SyncErrorInfo info;
};

} // namespace Yarv
