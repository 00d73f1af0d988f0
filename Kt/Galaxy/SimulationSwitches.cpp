/*
 * Ties each Switch value to a display name and to one bool member, and carries the four bools
 * through saving, loading and the checksum. IsOn and Set choose the member with parallel switch
 * statements, so a new switch needs a case in both, a name in the table and a line in Load, Save
 * and GetCheckSum.
 */
#include "Kt/Galaxy/SimulationSwitches.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"

namespace Yarv
{

namespace
{

// Indexed by the enum's numeric value, so the names must stand in the order of Switch. The
// assertion below catches a differing count, but not two names swapped.
const wchar_t* const SWITCH_NAMES[] = {
    L"Damage Disabled",
    L"Weapons Disabled",
    L"Auto Attack Disabled",
    L"EnableAutoAttack",
};
static_assert(sizeof(SWITCH_NAMES) / sizeof(SWITCH_NAMES[0]) == static_cast<int>(SimulationSwitches::Switch::Count));

} // namespace

const wchar_t* SimulationSwitches::GetName(Switch value)
{
    const int index = static_cast<int>(value);
    // Count itself is refused too: with four switches the valid indices are 0 to 3.
    if (index < 0 || index >= static_cast<int>(Switch::Count))
    {
        ASSERT(false);
        return nullptr;
    }
    return SWITCH_NAMES[index];
}

bool SimulationSwitches::IsOn(Switch value) const
{
    switch (value)
    {
        case Switch::DamageDisabled:
            return m_IsDamageDisabled;
        case Switch::WeaponsDisabled:
            return m_IsWeaponsDisabled;
        case Switch::AutoAttackDisabled:
            return m_IsAutoAttackDisabled;
        case Switch::AutoAttackEnabled:
            return m_IsAutoAttackEnabled;
        default:
            ASSERT(false);
            return false;
    }
}

void SimulationSwitches::Set(Switch value, bool isOn)
{
    switch (value)
    {
        case Switch::DamageDisabled:
            m_IsDamageDisabled = isOn;
            break;
        case Switch::WeaponsDisabled:
            m_IsWeaponsDisabled = isOn;
            break;
        case Switch::AutoAttackDisabled:
            m_IsAutoAttackDisabled = isOn;
            break;
        case Switch::AutoAttackEnabled:
            m_IsAutoAttackEnabled = isOn;
            break;
        default:
            ASSERT(false);
            break;
    }
}

// Assigning a default-constructed object takes the values from the header's member initialisers,
// so they are the single place that defines normal play.
void SimulationSwitches::Reset()
{
    *this = SimulationSwitches();
}

void SimulationSwitches::Load(Archive& archive)
{
    // The keys must stay the same as those in Save.
    archive.ReadBool(L"damageDisabled", m_IsDamageDisabled);
    archive.ReadBool(L"weaponsDisabled", m_IsWeaponsDisabled);
    archive.ReadBool(L"autoAttackDisabled", m_IsAutoAttackDisabled);
    archive.ReadBool(L"autoAttackEnabled", m_IsAutoAttackEnabled);
}

void SimulationSwitches::Save(Archive& archive) const
{
    archive.WriteBool(L"damageDisabled", m_IsDamageDisabled);
    archive.WriteBool(L"weaponsDisabled", m_IsWeaponsDisabled);
    archive.WriteBool(L"autoAttackDisabled", m_IsAutoAttackDisabled);
    archive.WriteBool(L"autoAttackEnabled", m_IsAutoAttackEnabled);
}

CheckSum SimulationSwitches::GetCheckSum() const
{
    // Normal play sums to 0, so that a game that never touches a switch keeps its checksums.
    CheckSum sum;
    sum += CheckSum(m_IsDamageDisabled ? 1 : 0);
    sum += CheckSum(m_IsWeaponsDisabled ? 2 : 0);
    sum += CheckSum(m_IsAutoAttackDisabled ? 3 : 0);
    // The test is inverted because this switch is on in normal play: it adds 4 only when it is
    // off.
    sum += CheckSum(m_IsAutoAttackEnabled ? 0 : 4);
    return sum;
}

} // namespace Yarv
