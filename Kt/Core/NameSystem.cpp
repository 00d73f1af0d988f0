/*
 * Collects the string table indices of the ids that contain a fragment and hands them out shuffled
 * by the caller's random stream. SetUp() fills one pool per kind and has to run before GetNames()
 * or GetShuffledNames() has anything to give. CalculatePoolsCheckSum() walks the table itself with
 * the same FindNextIndex(), so it does not depend on SetUp().
 */
#include "Kt/Core/NameSystem.h"

#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Types/Player.h"

#include <string>
#include <vector>

namespace Yarv
{

const wchar_t* NameSystem::GetPrefix(int kind)
{
    switch (kind)
    {
        case KIND_STAR:
            return L"IDS_STARNAME_";
        case KIND_PLANET:
            return L"IDS_PLANETNAME_";
        default:
            ASSERT(false);
            // FindNextIndex() answers -1 for an empty fragment, so a kind without a case here gets
            // an empty pool.
            return L"";
    }
}

void NameSystem::SetUp(const StringSystem& stringSystem)
{
    for (int kind = 0; kind < KIND_COUNT; ++kind)
    {
        NameStringIndices& names = m_Names[kind];
        names.Clear();
        for (int i = FindNextIndex(stringSystem, GetPrefix(kind), 0); i != -1;
             i = FindNextIndex(stringSystem, GetPrefix(kind), i + 1))
        {
            names.PushBack(i);
        }
    }
}

void NameSystem::Clear()
{
    for (int kind = 0; kind < KIND_COUNT; ++kind)
    {
        m_Names[kind].Clear();
    }
}

const NameSystem::NameStringIndices& NameSystem::GetNames(int kind) const
{
    return m_Names[kind];
}

void NameSystem::GetShuffledNames(int kind, NameStringIndices& names, RandomStream& randomStream) const
{
    names = m_Names[kind];
    Shuffle(names, randomStream);
}

void NameSystem::Shuffle(NameStringIndices& names, RandomStream& randomStream)
{
    const int count = names.Size();
    for (int i = 0; i < count; ++i)
    {
        // One draw per entry, over the whole list: with 10 names a draw of 0.37 gives j = 3.
        // Another number of draws would shift what later users of the same stream get.
        int j = static_cast<int>(randomStream.GetUnitFloat() * static_cast<float>(count));
        // A product equal to count would index one past the end.
        if (j > count - 1)
        {
            j = count - 1;
        }
        const int swapped = names[i];
        names[i] = names[j];
        names[j] = swapped;
    }
}

int NameSystem::FindNextIndex(const StringSystem& stringSystem, const wchar_t* fragment, int from)
{
    if (fragment == nullptr || fragment[0] == 0)
    {
        return -1;
    }
    for (int i = from < 0 ? 0 : from; i < stringSystem.GetNumStrings(); ++i)
    {
        const wchar_t* const id = stringSystem.GetIDByIndex(i);
        // The fragment may stand anywhere in the id, not just at its start.
        if (id != nullptr && String::Find(id, fragment) != nullptr)
        {
            return i;
        }
    }
    return -1;
}

uint32_t NameSystem::CalculatePoolsCheckSum(const StringSystem& stringSystem, const EntitySystem& entitySystem)
{
    std::vector<std::wstring> fragments = {GetPrefix(KIND_STAR), GetPrefix(KIND_PLANET)};
    const EntityDefNameDynamicVector& races = entitySystem.GetPlayerEntityDefNames();
    for (int i = 0; i < races.Size(); ++i)
    {
        const EntityDef* const pDef = entitySystem.GetEntityDef(races[i]);
        // The cast to PlayerDef below relies on this type check.
        if (pDef != nullptr && pDef->GetEntityType() == EntityType::Player)
        {
            const IPlayerDef& race = static_cast<const PlayerDef*>(pDef)->GetIPlayerDef();
            fragments.push_back(race.randomCapitalShipNamePrefix);
            fragments.push_back(race.randomStarBaseNamePrefix);
        }
    }
    // Each pool as its size, then each id's code units and a terminator: sizes, ids and order all
    // count.
    std::vector<uint32_t> words;
    for (const std::wstring& fragment : fragments)
    {
        const size_t sizeAt = words.size();
        // Holds the pool's size, raised through its index because push_back() may move the words.
        // Ids AB and C give 2, 65, 66, 0, 67, 0; an empty pool gives a single 0.
        words.push_back(0);
        for (int i = FindNextIndex(stringSystem, fragment.c_str(), 0); i != -1;
             i = FindNextIndex(stringSystem, fragment.c_str(), i + 1))
        {
            ++words[sizeAt];
            // The id cannot be null here, since FindNextIndex() passes over null ids.
            for (const wchar_t* unit = stringSystem.GetIDByIndex(i); *unit != 0; ++unit)
            {
                words.push_back(static_cast<uint32_t>(*unit));
            }
            words.push_back(0);
        }
    }
    return CheckSum::Calculate(words.data(), static_cast<int>(words.size())).GetBits();
}

} // namespace Yarv
