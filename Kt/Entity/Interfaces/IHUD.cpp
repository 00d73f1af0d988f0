/*
 * Reads and writes three icon names of an entity type under fixed labels, in one order and with
 * one size limit, so a label changed in Load must change in Save too.
 */
#include "Kt/Entity/Interfaces/IHUD.h"

#include "Engine/Archive/Archive.h"

namespace Yarv
{

void IHUDDefinition::Load(Archive& archive)
{
    archive.ReadString(L"hudIcon", hudIcon.GetText(), TEXT_SIZE);
    archive.ReadString(L"smallHudIcon", smallHudIcon.GetText(), TEXT_SIZE);
    archive.ReadString(L"infoCardIcon", infoCardIcon.GetText(), TEXT_SIZE);
}

void IHUDDefinition::Save(Archive& archive) const
{
    archive.WriteString(L"hudIcon", hudIcon.GetText(), TEXT_SIZE);
    archive.WriteString(L"smallHudIcon", smallHudIcon.GetText(), TEXT_SIZE);
    archive.WriteString(L"infoCardIcon", infoCardIcon.GetText(), TEXT_SIZE);
}

} // namespace Yarv
