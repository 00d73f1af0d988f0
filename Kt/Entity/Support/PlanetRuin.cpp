/*
 * Runs a countdown for each kind of ruin and, when one ends, records that kind and tells the
 * planet to take the matching mesh. No method here starts a countdown: a caller does so through
 * the pointer that GetProgressInfo hands out, and Update then subtracts the elapsed time. Load,
 * Save and the checksum cover the same state, the current kind plus each countdown, so they must
 * change together.
 */
#include "Kt/Entity/Support/PlanetRuin.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Report.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlanet.h"

namespace Yarv
{

void PlanetRuin::ProgressInfo::Load(Archive& archive)
{
    archive.ReadBool(L"isStarted", isStarted);
    archive.ReadFloat(L"timeRemaining", timeRemaining);
}

void PlanetRuin::ProgressInfo::Save(Archive& archive) const
{
    archive.WriteBool(L"isStarted", isStarted);
    archive.WriteFloat(L"timeRemaining", timeRemaining);
}

uint32_t PlanetRuin::ProgressInfo::GetCheckSum() const
{
    return (CheckSum::FromBool(isStarted) + CheckSum::FromFloat(timeRemaining)).GetBits();
}

void PlanetRuin::Load(Archive& archive)
{
    // Saves without the key hold no finished ruin.
    m_CurrRuinType = -1;
    archive.ReadInt(L"currRuinType", m_CurrRuinType);
    const int count = ArchiveArray::ReadCount(archive, L"numProgressInfo");
    ASSERT_TEXT(count == RUIN_TYPE_COUNT, L"elementCount == data->Size()");
    for (int i = 0; i < count && !archive.HasFailed(); ++i)
    {
        // Blocks past the third land in this throwaway, so that whatever follows them in the
        // archive is still read from the right place.
        ProgressInfo temporary;
        archive.ReadBlock(L"progressInfo", i < RUIN_TYPE_COUNT ? m_ProgressInfo[i] : temporary);
    }
    // A kind outside the table falls back to -1, no finished ruin.
    if (m_CurrRuinType < -1 || m_CurrRuinType >= RUIN_TYPE_COUNT)
    {
        m_CurrRuinType = -1;
    }
}

void PlanetRuin::Save(Archive& archive) const
{
    archive.WriteInt(L"currRuinType", m_CurrRuinType);
    archive.WriteInt(L"numProgressInfo", RUIN_TYPE_COUNT);
    for (int i = 0; i < RUIN_TYPE_COUNT; ++i)
    {
        archive.WriteBlock(L"progressInfo", m_ProgressInfo[i]);
    }
}

uint32_t PlanetRuin::GetCheckSum() const
{
    uint32_t sum = static_cast<uint32_t>(m_CurrRuinType);
    for (int i = 0; i < RUIN_TYPE_COUNT; ++i)
    {
        sum += m_ProgressInfo[i].GetCheckSum();
    }
    return sum;
}

void PlanetRuin::Update(float elapsed)
{
    for (int type = 0; type < RUIN_TYPE_COUNT; ++type)
    {
        ProgressInfo& info = m_ProgressInfo[type];
        if (!info.isStarted)
        {
            continue;
        }
        info.timeRemaining -= elapsed;
        if (info.timeRemaining <= 0.0f)
        {
            // Clearing the flag makes the ending happen once: 0.5 left minus 0.75 elapsed gives
            // -0.25 and ends here, and the next update skips the entry.
            info.isStarted = false;
            m_CurrRuinType = type;
            if (IPlanet* pPlanet = m_pPlanet != nullptr ? m_pPlanet->GetIPlanetPtr() : nullptr)
            {
                pPlanet->ChangeToRuinedMesh(type);
            }
        }
    }
}

PlanetRuin::ProgressInfo* PlanetRuin::GetProgressInfo(int ruinType)
{
    if (ruinType < 0 || ruinType >= RUIN_TYPE_COUNT)
    {
        ASSERT(false);
        return nullptr;
    }
    return &m_ProgressInfo[ruinType];
}

} // namespace Yarv
