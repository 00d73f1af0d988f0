/*
 * Saves, loads and checksums an attack mission's attack type and roster flag, using the same two
 * keys both ways; the skip-validity flag takes part in none of these, so loading leaves it as it
 * stood.
 */
#include "Kt/Entity/Interfaces/IMissionAttackPlanet.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"

namespace Yarv
{

void IMissionAttackPlanet::LoadAttackPlanet(Archive& archive)
{
    archive.ReadInt(L"m_attackType", m_AttackType);
    archive.ReadBool(L"isRosterComplete", m_IsRosterComplete);
}

void IMissionAttackPlanet::SaveAttackPlanet(Archive& archive) const
{
    archive.WriteInt(L"m_attackType", m_AttackType);
    archive.WriteBool(L"isRosterComplete", m_IsRosterComplete);
}

CheckSum IMissionAttackPlanet::GetAttackPlanetCheckSum() const
{
    return CheckSum(m_AttackType) + CheckSum::FromBool(m_IsRosterComplete);
}

} // namespace Yarv
