#include "Kt/Entity/Interfaces/IPlayerOwned.h"

#include "Engine/Archive/Archive.h"

namespace Yarv
{

void IPlayerOwned::SetPlayerIndex(int newPlayerIndex, bool isInitialOwner)
{
    const int oldPlayerIndex = m_PlayerIndex;
    m_PlayerIndex = newPlayerIndex;
    if (oldPlayerIndex != newPlayerIndex)
    {
        OnPlayerIndexChanged(oldPlayerIndex, isInitialOwner);
    }
}

void IPlayerOwned::Read(Archive& archive)
{
    archive.ReadInt(L"playerIndex", m_PlayerIndex);
}

void IPlayerOwned::Write(Archive& archive) const
{
    archive.WriteInt(L"playerIndex", m_PlayerIndex);
}

} // namespace Yarv
