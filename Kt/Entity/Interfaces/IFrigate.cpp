/*
 * Loads and saves the definition of a frigate type, answers questions about frigate roles and runs
 * a frigate's periodic work. Load and Save go through the same labelled entries in the same order,
 * so a new entry has to be put at the same place in both. The role queries all come down to
 * HasFrigateRole, which searches the definition's role list; those that take an entity first find
 * out whether it is a frigate.
 */
#include "Kt/Entity/Interfaces/IFrigate.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/String/String.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IBombPlanet.h"
#include "Kt/Entity/Interfaces/ICargoShip.h"
#include "Kt/Entity/Interfaces/IChangeMesh.h"
#include "Kt/Entity/Interfaces/IScuttle.h"

namespace Yarv
{

namespace
{

// Presents one LevelValue to the archive as a block with an entry for each level. It only refers
// to the value, which must therefore outlive it.
class LevelTable : public Archivable
{
public:
    explicit LevelTable(IFrigateDefinition::LevelValue& value) : m_Value(value) {}

    void Load(Archive& archive) override
    {
        for (int level = 0; level < IFrigateDefinition::LEVEL_COUNT; ++level)
        {
            // The label is a temporary that lives until the end of this statement, so its text may
            // be used for the call but not kept.
            archive.ReadFloat(Label(level).GetText(), m_Value.values[level]);
        }
    }

    void Save(Archive& archive) const override
    {
        for (int level = 0; level < IFrigateDefinition::LEVEL_COUNT; ++level)
        {
            archive.WriteFloat(Label(level).GetText(), m_Value.values[level]);
        }
    }

private:
    // Shared by Load and Save so that their labels cannot drift apart. Level 3 gives "Level:3".
    static FixedString<16> Label(int level)
    {
        FixedString<16> label;
        String::Format(label.GetStringBuffer(), L"Level:%d", level);
        return label;
    }

    IFrigateDefinition::LevelValue& m_Value;
};

} // namespace

void IFrigateDefinition::ReadLevelValue(Archive& archive, const wchar_t* label, bool hasLevels, LevelValue& value)
{
    if (hasLevels)
    {
        LevelTable table(value);
        archive.ReadBlock(label, table);
        return;
    }
    archive.ReadFloat(label, value.values[0]);
    // One number stands for all levels, so code that looks up a level need not ask whether the
    // type has levels: a plain 500 is stored as 500 in each of them.
    for (int level = 1; level < IFrigateDefinition::LEVEL_COUNT; ++level)
    {
        value.values[level] = value.values[0];
    }
}

void IFrigateDefinition::WriteLevelValue(Archive& archive, const wchar_t* label, bool hasLevels,
                                         const LevelValue& value)
{
    if (hasLevels)
    {
        // The table holds a reference it can write through, because it also loads, so a const
        // value has to be copied first. Saving only reads the copy.
        IFrigateDefinition::LevelValue copy = value;
        const LevelTable table(copy);
        archive.WriteBlock(label, table);
        return;
    }
    // Only the first level is written, as reading copies it to the rest; levels that differ are
    // kept only when hasLevels is set.
    archive.WriteFloat(label, value.values[0]);
}

void IFrigateDefinition::Load(Archive& archive)
{
    const int roleCount = ArchiveArray::ReadCount(archive, L"typeCount");
    if (roleCount > MAX_ROLE_TYPES)
    {
        ArchiveArray::ReportExceeded(L"typeCount", roleCount, MAX_ROLE_TYPES);
    }
    // Cleared so that loading a second time does not add to the roles of the first.
    roleTypes.Clear();
    // Runs over the count in the archive, not the limit: entries beyond the limit are still read,
    // then dropped, so that the next read starts at the right entry. A failed archive ends the
    // loop early, whatever the count says.
    for (int i = 0; i < roleCount && !archive.HasFailed(); ++i)
    {
        // Set afresh on each pass, so an entry that yields no role cannot take over the one before
        // it.
        FrigateRoleType::Enum role = FrigateRoleType::Invalid;
        ArchiveEnum::Read(archive, L"frigateRoleType", role, FrigateRoleType::Count, &FrigateRoleType::ToString);
        if (i < MAX_ROLE_TYPES)
        {
            roleTypes.PushBack(role);
        }
    }
    ArchiveEnum::Read(archive, L"statCountType", statCountType, PlayerEntityCountType::Count,
                      &PlayerEntityCountType::ToString);
    archive.ReadString(L"mainViewIcon", mainViewIcon.GetText(), TEXT_SIZE);
    archive.ReadString(L"picture", picture.GetText(), TEXT_SIZE);
    archive.ReadString(L"NameStringID", nameStringID.GetText(), TEXT_SIZE);
    archive.ReadString(L"DescriptionStringID", descriptionStringID.GetText(), TEXT_SIZE);
    archive.ReadString(L"counterDescriptionStringID", counterDescriptionStringID.GetText(), TEXT_SIZE);
    archive.ReadBlock(L"basePrice", basePrice);
    archive.ReadFloat(L"slotCount", slotCount);
    archive.ReadFloat(L"BuildTime", buildTime);
    // Has to be known before the values below, since it decides whether each is read as a block of
    // levels or as a single number.
    archive.ReadBool(L"hasLevels", hasLevels);
    ReadLevelValue(archive, L"ExperiencePointsForDestroying", hasLevels, experiencePointsForDestroying);
    ReadLevelValue(archive, L"MaxHullPoints", hasLevels, maxHullPoints);
    ReadLevelValue(archive, L"MaxShieldPoints", hasLevels, maxShieldPoints);
    ReadLevelValue(archive, L"HullPointRestoreRate", hasLevels, hullPointRestoreRate);
    ReadLevelValue(archive, L"ShieldPointRestoreRate", hasLevels, shieldPointRestoreRate);
    ReadLevelValue(archive, L"BaseArmorPoints", hasLevels, baseArmorPoints);
    ReadLevelValue(archive, L"maxMitigation", hasLevels, maxMitigation);
    archive.ReadBlock(L"Prerequisites", prerequisites);
}

void IFrigateDefinition::Save(Archive& archive) const
{
    // Writes the number of roles kept, not the number once read, so the count agrees with the
    // entries that follow.
    archive.WriteInt(L"typeCount", roleTypes.Size());
    for (int i = 0; i < roleTypes.Size(); ++i)
    {
        ArchiveEnum::Write(archive, L"frigateRoleType", roleTypes[i], &FrigateRoleType::ToString);
    }
    ArchiveEnum::Write(archive, L"statCountType", statCountType, &PlayerEntityCountType::ToString);
    archive.WriteString(L"mainViewIcon", mainViewIcon.GetText(), TEXT_SIZE);
    archive.WriteString(L"picture", picture.GetText(), TEXT_SIZE);
    archive.WriteString(L"NameStringID", nameStringID.GetText(), TEXT_SIZE);
    archive.WriteString(L"DescriptionStringID", descriptionStringID.GetText(), TEXT_SIZE);
    archive.WriteString(L"counterDescriptionStringID", counterDescriptionStringID.GetText(), TEXT_SIZE);
    archive.WriteBlock(L"basePrice", basePrice);
    archive.WriteFloat(L"slotCount", slotCount);
    archive.WriteFloat(L"BuildTime", buildTime);
    archive.WriteBool(L"hasLevels", hasLevels);
    WriteLevelValue(archive, L"ExperiencePointsForDestroying", hasLevels, experiencePointsForDestroying);
    WriteLevelValue(archive, L"MaxHullPoints", hasLevels, maxHullPoints);
    WriteLevelValue(archive, L"MaxShieldPoints", hasLevels, maxShieldPoints);
    WriteLevelValue(archive, L"HullPointRestoreRate", hasLevels, hullPointRestoreRate);
    WriteLevelValue(archive, L"ShieldPointRestoreRate", hasLevels, shieldPointRestoreRate);
    WriteLevelValue(archive, L"BaseArmorPoints", hasLevels, baseArmorPoints);
    WriteLevelValue(archive, L"maxMitigation", hasLevels, maxMitigation);
    archive.WriteBlock(L"Prerequisites", prerequisites);
}

bool IFrigate::HasFrigateRole(const IFrigateDefinition& definition, FrigateRoleType::Enum role)
{
    // Invalid marks the lack of a role, so it matches nothing, even if the list happens to hold
    // it.
    if (role == FrigateRoleType::Invalid)
    {
        return false;
    }
    for (int i = 0; i < definition.roleTypes.Size(); ++i)
    {
        if (definition.roleTypes[i] == role)
        {
            return true;
        }
    }
    return false;
}

// Stops at the first match; an empty list of roles gives false.
bool IFrigate::HasAnyFrigateRole(const IFrigateDefinition& definition, const FrigateRoleType::Enum* pRoles,
                                 int roleCount)
{
    for (int i = 0; i < roleCount; ++i)
    {
        if (HasFrigateRole(definition, pRoles[i]))
        {
            return true;
        }
    }
    return false;
}

// Counts the asked roles that are found, not the entries of the definition. A role asked for twice
// counts twice: for a definition with X and Y, asking for X, Z and X gives 2.
int IFrigate::CountFrigateRoles(const IFrigateDefinition& definition, const FrigateRoleType::Enum* pRoles,
                                int roleCount)
{
    int count = 0;
    for (int i = 0; i < roleCount; ++i)
    {
        if (HasFrigateRole(definition, pRoles[i]))
        {
            ++count;
        }
    }
    return count;
}

bool IFrigate::IsFrigateWithRole(const Entity* pEntity, FrigateRoleType::Enum role)
{
    const IFrigate* const pFrigate = pEntity != nullptr ? pEntity->GetIFrigatePtr() : nullptr;
    return pFrigate != nullptr && HasFrigateRole(pFrigate->GetDefinition(), role);
}

bool IFrigate::IsFrigateThatCanBomb(const Entity* pEntity)
{
    // The order matters: the entity is only dereferenced once CanEntityBomb has answered true.
    return IBombPlanet::CanEntityBomb(pEntity) && pEntity->GetIFrigatePtr() != nullptr;
}

bool IFrigate::IsCargoFrigate(const Entity* pEntity)
{
    // Goes by the cargo ship test alone; the frigate part is not asked for here.
    return ICargoShip::IsEntityCargoShip(pEntity);
}

// Both parts are optional, and a frigate with neither does nothing here. The mesh is updated after
// the scuttle step of the same update.
void IFrigate::PeriodicUpdate()
{
    if (IScuttle* const pScuttle = GetOwner()->GetIScuttlePtr())
    {
        pScuttle->UpdateScuttle();
    }
    if (IChangeMesh<10>* const pChangeMesh = GetOwner()->GetIChangeMeshFrigatePtr())
    {
        pChangeMesh->UpdateMesh(*GetOwner());
    }
}

} // namespace Yarv
