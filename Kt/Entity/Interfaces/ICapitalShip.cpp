#include "Kt/Entity/Interfaces/ICapitalShip.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveEnum.h"

namespace Yarv
{

void ICapitalShipDefinition::Load(Archive& archive)
{
    archive.ReadString(L"mainViewIcon", mainViewIcon.GetText(), TEXT_SIZE);
    archive.ReadBlock(L"basePrice", basePrice);
    archive.ReadFloat(L"slotCount", slotCount);
    archive.ReadFloat(L"BuildTime", buildTime);
    archive.ReadBlock(L"MaxHullPoints", maxHullPoints);
    archive.ReadBlock(L"MaxShieldPoints", maxShieldPoints);
    archive.ReadBlock(L"HullPointRestoreRate", hullPointRestoreRate);
    archive.ReadBlock(L"ShieldPointRestoreRate", shieldPointRestoreRate);
    archive.ReadBlock(L"ArmorPointsFromExperience", armorPointsFromExperience);
    archive.ReadBlock(L"maxMitigation", maxMitigation);
    archive.ReadBlock(L"MaxAntiMatter", maxAntiMatter);
    archive.ReadBlock(L"AntiMatterRestoreRate", antiMatterRestoreRate);
    archive.ReadBlock(L"CultureProtectRate", cultureProtectRate);
    archive.ReadString(L"NameStringID", nameStringID.GetText(), TEXT_SIZE);
    archive.ReadString(L"DescriptionStringID", descriptionStringID.GetText(), TEXT_SIZE);
    archive.ReadString(L"picture", picture.GetText(), TEXT_SIZE);
    archive.ReadBlock(L"Prerequisites", prerequisites);
    ArchiveEnum::Read(archive, L"roleType", roleType, CapitalShipRoleType::Count, &CapitalShipRoleType::ToString);
    ArchiveEnum::Read(archive, L"statCountType", statCountType, PlayerEntityCountType::Count,
                      &PlayerEntityCountType::ToString);
}

void ICapitalShipDefinition::Save(Archive& archive) const
{
    archive.WriteString(L"mainViewIcon", mainViewIcon.GetText(), TEXT_SIZE);
    archive.WriteBlock(L"basePrice", basePrice);
    archive.WriteFloat(L"slotCount", slotCount);
    archive.WriteFloat(L"BuildTime", buildTime);
    archive.WriteBlock(L"MaxHullPoints", maxHullPoints);
    archive.WriteBlock(L"MaxShieldPoints", maxShieldPoints);
    archive.WriteBlock(L"HullPointRestoreRate", hullPointRestoreRate);
    archive.WriteBlock(L"ShieldPointRestoreRate", shieldPointRestoreRate);
    archive.WriteBlock(L"ArmorPointsFromExperience", armorPointsFromExperience);
    archive.WriteBlock(L"maxMitigation", maxMitigation);
    archive.WriteBlock(L"MaxAntiMatter", maxAntiMatter);
    archive.WriteBlock(L"AntiMatterRestoreRate", antiMatterRestoreRate);
    archive.WriteBlock(L"CultureProtectRate", cultureProtectRate);
    archive.WriteString(L"NameStringID", nameStringID.GetText(), TEXT_SIZE);
    archive.WriteString(L"DescriptionStringID", descriptionStringID.GetText(), TEXT_SIZE);
    archive.WriteString(L"picture", picture.GetText(), TEXT_SIZE);
    archive.WriteBlock(L"Prerequisites", prerequisites);
    ArchiveEnum::Write(archive, L"roleType", roleType, &CapitalShipRoleType::ToString);
    ArchiveEnum::Write(archive, L"statCountType", statCountType, &PlayerEntityCountType::ToString);
}

void ICapitalShip::Load(Archive& archive)
{
    archive.ReadFloat(L"ExperiencePoints", m_ExperiencePoints);
}

void ICapitalShip::Save(Archive& archive) const
{
    archive.WriteFloat(L"ExperiencePoints", m_ExperiencePoints);
}

} // namespace Yarv
