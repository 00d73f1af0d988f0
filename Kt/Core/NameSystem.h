#pragma once

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedArray.h"

#include <cstdint>

namespace Yarv
{

class EntitySystem;
class RandomStream;
class StringSystem;

// The localized names the galaxy generator draws from, per kind: the string table's indices of
// every id that holds the kind's prefix, shuffled with the galaxy's random stream so that every
// machine draws the same names.
class NameSystem
{
public:
    enum Kind
    {
        KIND_STAR = 0,
        KIND_PLANET = 1,
        KIND_COUNT
    };

    using NameStringIndices = DynamicVector<int, 1>;

    static const wchar_t* GetPrefix(int kind);

    void SetUp(const StringSystem& stringSystem);
    void Clear();
    const NameStringIndices& GetNames(int kind) const;
    void GetShuffledNames(int kind, NameStringIndices& names, RandomStream& randomStream) const;
    // Swaps each entry with one drawn from the whole list, as every machine of a game draws it.
    static void Shuffle(NameStringIndices& names, RandomStream& randomStream);

    // The first table index from `from` on whose id contains the fragment; -1 when none does, or
    // for an empty fragment. Every name pool of the simulation is gathered this way.
    static int FindNextIndex(const StringSystem& stringSystem, const wchar_t* fragment, int from);
    // What the string table decides of a game's draws: the ids of every pool the simulation takes
    // names from (stars, planets, each race's ship and star base names), in table order. Machines
    // whose pools differ would draw differently, so the join check compares this value.
    static uint32_t CalculatePoolsCheckSum(const StringSystem& stringSystem, const EntitySystem& entitySystem);

private:
    FixedArray<NameStringIndices, KIND_COUNT> m_Names;
};

} // namespace Yarv
