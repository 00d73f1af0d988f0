#pragma once

#include "Engine/Archive/Archivable.h"

namespace Yarv
{

// A value that grows with a capital ship's experience level: the start value at level 0 and a
// fixed step per level above it.
class ExperienceLevelFloatTable : public Archivable
{
public:
    ExperienceLevelFloatTable() = default;
    ExperienceLevelFloatTable(float start, float increasePerLevel)
        : startValue(start), valueIncreasePerLevel(increasePerLevel)
    {
    }

    float GetValue(int level) const { return startValue + valueIncreasePerLevel * static_cast<float>(level); }

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    float startValue = 0.0f;
    float valueIncreasePerLevel = 0.0f;
};

} // namespace Yarv
