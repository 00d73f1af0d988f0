#pragma once

#include "Engine/Archive/Archivable.h"

#include <cstdint>

namespace Yarv
{

// The first disagreement of a game: which two players reported different checksums for which
// tick. Carried by the sync error command and written at the head of every sync error snapshot.
class SyncErrorInfo : public Archivable
{
public:
    bool isDetected = false;
    int32_t playerIndexA = -1;
    int32_t playerIndexB = -1;
    int32_t tick = -1;

    virtual ~SyncErrorInfo() = default;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
};

} // namespace Yarv
