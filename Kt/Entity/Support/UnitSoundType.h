#pragma once

namespace Yarv
{

// The moments at which a unit speaks. Written by name in definition files and saves; -1 is none.
namespace UnitSoundType
{

enum Enum
{
    Invalid = -1,
    ONATTACKORDERISSUED,
    ONCREATION,
    ONGENERALORDERISSUED,
    ONSELECTED,
    ONSTARTPHASEJUMP,
    Count
};

// The name of the value, "Invalid" for -1; null, reported, for anything else.
const wchar_t* ToString(Enum value);

} // namespace UnitSoundType

} // namespace Yarv
