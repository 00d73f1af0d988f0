/*
 * Keeps a raid's return planet, target player and quest flag across save and load, and sums the
 * same three values into the checksum. The planet is a plain pointer whose address is handed to
 * the archive wrapper, so the removal handler has to clear it when the planet goes, or a later
 * save would refer to a dead entity.
 */
#include "Kt/Entity/Interfaces/IMissionRaid.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"

namespace Yarv
{

void IMissionRaid::OnRaidEntityRemoved(const Entity& entity)
{
    if (m_pReturnPlanet == &entity)
    {
        m_pReturnPlanet = nullptr;
    }
}

void IMissionRaid::LoadRaid(Archive& archive)
{
    ArchivableEntityPtr returnPlanet(&m_pReturnPlanet);
    archive.ReadSingleLine(L"returnPlanet", returnPlanet);
    archive.ReadInt(L"targetPlayerIndex", m_TargetPlayerIndex);
    archive.ReadBool(L"isPirateQuest", m_IsPirateQuest);
}

void IMissionRaid::SaveRaid(Archive& archive) const
{
    archive.WriteSingleLine(L"returnPlanet", ArchivableEntityPtr(&m_pReturnPlanet));
    archive.WriteInt(L"targetPlayerIndex", m_TargetPlayerIndex);
    archive.WriteBool(L"isPirateQuest", m_IsPirateQuest);
}

CheckSum IMissionRaid::GetRaidCheckSum() const
{
    return CheckSum::FromEntity(m_pReturnPlanet) + CheckSum(m_TargetPlayerIndex) + CheckSum::FromBool(m_IsPirateQuest);
}

} // namespace Yarv
