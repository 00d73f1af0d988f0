#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"

namespace Yarv
{

// A definition value that may grow with a level: one float for each of the levels 0, 1 and 2 of
// abilities and buffs. A negative level means "no level" and reads as 0.
class BuffLevelFloatTable : public Archivable
{
public:
    static constexpr int LEVEL_COUNT = 3;

    BuffLevelFloatTable() = default;
    BuffLevelFloatTable(float level0, float level1, float level2);
    virtual ~BuffLevelFloatTable() = default;

    float GetValueAtLevel(int level) const { return level < 0 ? 0.0f : m_Values[level]; }
    void SetValueAtLevel(int level, float value) { m_Values[level] = value; }
    void SetAllLevels(float value);

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    // A value stored under one label: a block of three levels when the definition says it has
    // levels, else one plain float given to every level.
    void ReadField(Archive& archive, const wchar_t* label, bool hasLevels);
    void WriteField(Archive& archive, const wchar_t* label, bool hasLevels) const;

private:
    FixedArray<float, LEVEL_COUNT> m_Values;
};

} // namespace Yarv
