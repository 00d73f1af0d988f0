/*
 * Stores one float per level and moves it to and from an archive, either as a block of labelled
 * levels or as a single number shared by them all. The hasLevels flag is not stored by this code,
 * so reading and writing a field must be given the same value for it.
 */
#include "Kt/Entity/Support/BuffLevelFloatTable.h"

#include "Engine/Archive/Archive.h"
#include "Engine/String/String.h"

namespace Yarv
{

namespace
{

const wchar_t* const LEVEL_LABELS[BuffLevelFloatTable::LEVEL_COUNT] = {L"Level:0", L"Level:1", L"Level:2"};

} // namespace

BuffLevelFloatTable::BuffLevelFloatTable(float level0, float level1, float level2)
{
    m_Values[0] = level0;
    m_Values[1] = level1;
    m_Values[2] = level2;
}

void BuffLevelFloatTable::SetAllLevels(float value)
{
    for (int i = 0; i < LEVEL_COUNT; ++i)
    {
        m_Values[i] = value;
    }
}

void BuffLevelFloatTable::Load(Archive& archive)
{
    for (int i = 0; i < LEVEL_COUNT; ++i)
    {
        archive.ReadFloat(LEVEL_LABELS[i], m_Values[i]);
    }
}

void BuffLevelFloatTable::Save(Archive& archive) const
{
    for (int i = 0; i < LEVEL_COUNT; ++i)
    {
        archive.WriteFloat(LEVEL_LABELS[i], m_Values[i]);
    }
}

void BuffLevelFloatTable::ReadField(Archive& archive, const wchar_t* label, bool hasLevels)
{
    if (hasLevels)
    {
        archive.ReadBlock(label, *this);
        return;
    }
    // Starts from the current level 0 value, which is what ReadFloat receives as its initial
    // content.
    float value = m_Values[0];
    archive.ReadFloat(label, value);
    SetAllLevels(value);
}

void BuffLevelFloatTable::WriteField(Archive& archive, const wchar_t* label, bool hasLevels) const
{
    if (hasLevels)
    {
        archive.WriteBlock(label, *this);
        return;
    }
    // Only level 0 is written, so differing values are lost: 1, 2, 3 reads back as 1, 1, 1.
    archive.WriteFloat(label, m_Values[0]);
}

} // namespace Yarv
