#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/String/FixedString.h"

namespace Yarv
{

// The names a race gives its computer players, as string ids or plain texts; the galaxy generator
// hands them out when a game starts.
class PlayerAINameData : public Archivable
{
public:
    static constexpr int NAME_SIZE = 256;
    using Name = FixedString<NAME_SIZE>;

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    DynamicVector<Name, 1> names;
};

} // namespace Yarv
