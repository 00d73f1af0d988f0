/*
 * Loads, saves and checks the upgrade levels asked of a star base. The list reads and writes its
 * entries through ArchiveArray, and AreMet compares each entry with the star base's current
 * property values, stopping at the first one that falls short.
 */
#include "Kt/Entity/Support/StarBaseLevelRequirements.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IStarBase.h"

namespace Yarv
{

void StarBaseLevelRequirement::Load(Archive& archive)
{
    ArchiveEnum::Read(archive, L"upgradePropertyType", upgradePropertyType, StarBaseUpgradePropertyType::Count,
                      &StarBaseUpgradePropertyType::ToString);
    archive.ReadInt(L"upgradeLevel", upgradeLevel);
}

void StarBaseLevelRequirement::Save(Archive& archive) const
{
    ArchiveEnum::Write(archive, L"upgradePropertyType", upgradePropertyType, &StarBaseUpgradePropertyType::ToString);
    archive.WriteInt(L"upgradeLevel", upgradeLevel);
}

void StarBaseLevelRequirements::Load(Archive& archive)
{
    // Emptied first, so that loading again replaces the old requirements.
    requirements.Clear();
    ArchiveArray::Read(archive, L"levelRequirementCount", L"levelRequirement", requirements);
}

void StarBaseLevelRequirements::Save(Archive& archive) const
{
    ArchiveArray::Write(archive, L"levelRequirementCount", L"levelRequirement", requirements);
}

bool StarBaseLevelRequirements::AreMet(const Entity& starBase) const
{
    const IStarBase* const pStarBase = starBase.GetIStarBasePtr();
    ASSERT_TEXT(pStarBase != nullptr, L"starBase->GetIStarBasePtr() != NULL");
    if (pStarBase == nullptr)
    {
        return false;
    }
    for (int i = 0; i < requirements.Size(); ++i)
    {
        const StarBaseLevelRequirement& requirement = requirements[i];
        // Rounding down means a level must be fully reached: a value of 2.9 becomes 2, which meets
        // a requirement of 2 but not one of 3.
        const int level = Math::Floor(pStarBase->GetUpgradePropertyValue(requirement.upgradePropertyType, false));
        if (level < requirement.upgradeLevel)
        {
            return false;
        }
    }
    return true;
}

} // namespace Yarv
