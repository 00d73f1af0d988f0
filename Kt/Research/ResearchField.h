#pragma once

#include <cstdint>

namespace Yarv
{

// The fields of research, each with its own tree of subjects.
namespace ResearchField
{
enum Enum : int32_t
{
    Invalid = -1,
    Combat,
    Defense,
    NonCombat,
    Diplomacy,
    Artifact,
    Fleet,
    PactBonus,
    Count
};
// "Invalid" for -1; null (asserted) outside the range.
const wchar_t* ToString(Enum value);
} // namespace ResearchField

} // namespace Yarv
