/*
 * Names the research fields from a table whose entries have to stay in the order of the
 * enumerators, starting at Combat.
 */
#include "Kt/Research/ResearchField.h"

#include "Engine/Archive/ArchiveEnum.h"

namespace Yarv
{

namespace
{

constexpr const wchar_t* RESEARCH_FIELD_NAMES[ResearchField::Count] = {
    L"Combat", L"Defense", L"NonCombat", L"Diplomacy", L"Artifact", L"Fleet", L"PactBonus",
};

} // namespace

const wchar_t* ResearchField::ToString(Enum value)
{
    return ArchiveEnum::NameOf(value, RESEARCH_FIELD_NAMES);
}

} // namespace Yarv
