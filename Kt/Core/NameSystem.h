#pragma once

#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedArray.h"

namespace Yarv
{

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

private:
    FixedArray<NameStringIndices, KIND_COUNT> m_Names;
};

} // namespace Yarv
