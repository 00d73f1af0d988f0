#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"

namespace Yarv
{

// One value per normal player, indexed by player index 0 to NORMAL_PLAYER_COUNT - 1, every value
// starting at zero (false). Stored as "playerCount" (always NORMAL_PLAYER_COUNT) and one "value"
// per player in index order.
template <typename T>
class PerNormalPlayerArray : public FixedArray<T, 10>, public Archivable
{
public:
    static constexpr int NORMAL_PLAYER_COUNT = 10;

    ~PerNormalPlayerArray() override = default;

    // A stored count other than NORMAL_PLAYER_COUNT is reported; the values stored are read all the
    // same, those beyond the players dropped, so that what follows is read in step.
    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
};

class BoolPerNormalPlayerArray : public PerNormalPlayerArray<bool>
{
};

class IntPerNormalPlayerArray : public PerNormalPlayerArray<int>
{
};

class FloatPerNormalPlayerArray : public PerNormalPlayerArray<float>
{
};

extern template class PerNormalPlayerArray<bool>;
extern template class PerNormalPlayerArray<int>;
extern template class PerNormalPlayerArray<float>;

} // namespace Yarv
