#include "Kt/Entity/Interfaces/IFormationMember.h"

#include "Engine/Archive/Archive.h"

namespace Yarv
{

void IFormationMember::SetMoveWithFormation(bool isEnabled)
{
    m_MoveWithFormation = isEnabled;
    // Placeholder: the HUD rebuilds its action grid, with the HUD.
}

// Placeholder: "formation" (an entity reference) comes before the flag and "offset" after it, with
// the formation member behaviour.
void IFormationMember::Load(Archive& archive)
{
    archive.ReadBool(L"moveWithFormation", m_MoveWithFormation);
}

void IFormationMember::Save(Archive& archive) const
{
    archive.WriteBool(L"moveWithFormation", m_MoveWithFormation);
}

CheckSum IFormationMember::GetCheckSum() const
{
    return CheckSum::FromBool(m_MoveWithFormation);
}

} // namespace Yarv
