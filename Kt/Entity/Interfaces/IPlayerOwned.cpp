#include "Kt/Entity/Interfaces/IPlayerOwned.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Galaxy/Galaxy.h"

namespace Yarv
{

void IPlayerOwned::SetPlayerIndex(int newPlayerIndex, bool isInitialOwner)
{
    const int oldPlayerIndex = m_PlayerIndex;
    m_PlayerIndex = newPlayerIndex;
    // A reference entity, or one outside any galaxy, has no owner lists to keep current and no
    // reactions to run.
    Entity* const pEntity = GetOwner();
    Galaxy* const pGalaxy = pEntity != nullptr ? pEntity->GetGalaxy() : nullptr;
    if (pGalaxy == nullptr)
    {
        return;
    }
    pGalaxy->OnEntityOwnerChanged(*pEntity, oldPlayerIndex);
    OnPlayerIndexChanged(oldPlayerIndex, isInitialOwner);
    // The entity takes its owner's colour again, the selection refreshes if it holds the entity,
    // and the HUD rebuilds its action grid when the local player is the new owner, here.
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
