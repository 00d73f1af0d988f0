#include "Kt/Core/NameSystem.h"

#include "Engine/Debug/Report.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/String/String.h"
#include "Engine/String/StringSystem.h"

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
            return L"";
    }
}

void NameSystem::SetUp(const StringSystem& stringSystem)
{
    for (int kind = 0; kind < KIND_COUNT; ++kind)
    {
        NameStringIndices& names = m_Names[kind];
        names.Clear();
        for (int i = 0; i < stringSystem.GetNumStrings(); ++i)
        {
            if (String::Find(stringSystem.GetIDByIndex(i), GetPrefix(kind)) != nullptr)
            {
                names.PushBack(i);
            }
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
        int j = static_cast<int>(randomStream.GetUnitFloat() * static_cast<float>(count));
        if (j > count - 1)
        {
            j = count - 1;
        }
        const int swapped = names[i];
        names[i] = names[j];
        names[j] = swapped;
    }
}

} // namespace Yarv
