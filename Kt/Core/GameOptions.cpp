/*
 * Loads, saves and compares the rules a game is set up with, and turns a latency into a coloured
 * number. Speeds and similar choices are kept as plain integers, and the ToString functions look
 * up their names in the tables below. Load, Save and the comparison each list the same twelve
 * options by hand, so a new option has to be added to all three.
 */
#include "Kt/Core/GameOptions.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Math/Math.h"

namespace Yarv
{

namespace
{

// The position in each table is the stored value, so 2 is "Fast" here. Reordering a table would
// rename the values in existing files.
constexpr const wchar_t* PACE_NAMES[] = {L"Slow", L"Normal", L"Fast", L"Faster"};
constexpr const wchar_t* FLEET_SUPPLY_NAMES[] = {L"Small", L"Normal", L"Large"};
// The value is one less than the number it names: 0 is "One" and 8 is "Nine". The last entry, 9,
// is no number but "Locked".
constexpr const wchar_t* NUMBER_OF_VICTORS_NAMES[] = {L"One", L"Two",   L"Three", L"Four", L"Five",
                                                      L"Six", L"Seven", L"Eight", L"Nine", L"Locked"};

// Values that a record lacks read as -1, so that a damaged header shows up as "Invalid".
void ReadIntOrInvalid(Archive& archive, const wchar_t* label, int32_t& value)
{
    value = -1;
    archive.ReadInt(label, value);
}

// Mixes alpha as well as the colours. t is not clamped, so the caller has to keep it within 0 to
// 1.
Color Blend(const Color& from, const Color& to, float t)
{
    return Color(from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
                 from.a + (to.a - from.a) * t);
}

} // namespace

const wchar_t* GamePace::ToString(Enum value)
{
    return ArchiveEnum::NameOf(value, PACE_NAMES);
}

const wchar_t* FleetSupplyScalar::ToString(Enum value)
{
    return ArchiveEnum::NameOf(value, FLEET_SUPPLY_NAMES);
}

const wchar_t* NumberOfVictors::ToString(Enum value)
{
    return ArchiveEnum::NameOf(value, NUMBER_OF_VICTORS_NAMES);
}

// Integers go through the helper so that a missing one is not taken for 0, which is a real choice
// such as "Slow". Numbers are stored as read, without a range check here.
void GameOptions::Load(Archive& archive)
{
    archive.ReadBool(L"arePiratesActive", arePiratesActive);
    archive.ReadBool(L"areTeamsLocked", areTeamsLocked);
    archive.ReadBool(L"useQuickStart", useQuickStart);
    ReadIntOrInvalid(archive, L"buildSpeed", buildSpeed);
    ReadIntOrInvalid(archive, L"cultureSpeed", cultureSpeed);
    ReadIntOrInvalid(archive, L"researchSpeed", researchSpeed);
    ReadIntOrInvalid(archive, L"incomeSpeed", incomeSpeed);
    ReadIntOrInvalid(archive, L"shipPhysicsSpeed", shipPhysicsSpeed);
    ReadIntOrInvalid(archive, L"fleetSupplyScalar", fleetSupplyScalar);
    archive.ReadBool(L"diplomaticVictoryEnabled", diplomaticVictoryEnabled);
    ReadIntOrInvalid(archive, L"numberOfVictors", numberOfVictors);
    ReadIntOrInvalid(archive, L"diplomaticPointsSpeed", diplomaticPointsSpeed);
}

void GameOptions::Save(Archive& archive) const
{
    archive.WriteBool(L"arePiratesActive", arePiratesActive);
    archive.WriteBool(L"areTeamsLocked", areTeamsLocked);
    archive.WriteBool(L"useQuickStart", useQuickStart);
    archive.WriteInt(L"buildSpeed", buildSpeed);
    archive.WriteInt(L"cultureSpeed", cultureSpeed);
    archive.WriteInt(L"researchSpeed", researchSpeed);
    archive.WriteInt(L"incomeSpeed", incomeSpeed);
    archive.WriteInt(L"shipPhysicsSpeed", shipPhysicsSpeed);
    archive.WriteInt(L"fleetSupplyScalar", fleetSupplyScalar);
    archive.WriteBool(L"diplomaticVictoryEnabled", diplomaticVictoryEnabled);
    archive.WriteInt(L"numberOfVictors", numberOfVictors);
    archive.WriteInt(L"diplomaticPointsSpeed", diplomaticPointsSpeed);
}

// An option left out of this list could differ while two sets of options still count as equal.
bool GameOptions::operator==(const GameOptions& other) const
{
    return arePiratesActive == other.arePiratesActive && areTeamsLocked == other.areTeamsLocked &&
           buildSpeed == other.buildSpeed && cultureSpeed == other.cultureSpeed &&
           researchSpeed == other.researchSpeed && incomeSpeed == other.incomeSpeed &&
           shipPhysicsSpeed == other.shipPhysicsSpeed && fleetSupplyScalar == other.fleetSupplyScalar &&
           useQuickStart == other.useQuickStart && diplomaticVictoryEnabled == other.diplomaticVictoryEnabled &&
           numberOfVictors == other.numberOfVictors && diplomaticPointsSpeed == other.diplomaticPointsSpeed;
}

LatencyDisplay FormatLatency(float latencySeconds, float alpha, const Color& negativeColor, const Color& middleColor,
                             const Color& positiveColor)
{
    // Half the given latency, in milliseconds: 0.2 seconds is shown as 100.
    const float milliseconds = latencySeconds * 0.5f * 1000.0f;
    const float t = Math::InterpolateLinearClamped(1.0f, 50.0f, 0.0f, 1000.0f, milliseconds);
    LatencyDisplay display;
    // Two blends meet at the middle colour, and each half of t is stretched to 0 to 1. A t of 0.25
    // lies halfway from negative to middle, 0.75 halfway from middle to positive, and 0.5 is the
    // middle colour itself.
    display.color =
        t < 0.5f ? Blend(negativeColor, middleColor, t * 2.0f) : Blend(middleColor, positiveColor, (t - 0.5f) * 2.0f);
    // Multiplied rather than assigned, so the colours keep their own transparency: 0.8 with an
    // alpha of 0.5 gives 0.4.
    display.color.a *= alpha;
    String::Format(display.text.GetStringBuffer(), L"%.0f", milliseconds);
    return display;
}

} // namespace Yarv
