/*
 * Keeps a definition's name as text and turns it into a manifest position on demand. Assigning or
 * reading text sets the cached position back to -1; GetIndex then asks the active entity system
 * and keeps what it finds. The list class stores such names as a count followed by the entries.
 */
#include "Kt/Entity/EntityDefName.h"

#include "Engine/Archive/Archive.h"
#include "Kt/Entity/EntitySystem.h"

namespace Yarv
{

EntityDefName::EntityDefName(const wchar_t* text) : m_ManifestIndex(-1)
{
    if (text != nullptr)
    {
        m_Name.AssignTruncated(text);
    }
}

EntityDefName& EntityDefName::operator=(const wchar_t* text)
{
    // The name's own buffer may come in as text, so the second branch leaves it alone rather than
    // copy it onto itself.
    if (text == nullptr)
    {
        m_Name.Clear();
    }
    else if (text != m_Name.GetText())
    {
        m_Name.AssignTruncated(text);
    }
    m_ManifestIndex = -1;
    return *this;
}

int EntityDefName::GetIndex() const
{
    if (m_ManifestIndex == -1 && IsValid())
    {
        const EntitySystem* pEntitySystem = EntitySystem::GetActive();
        if (pEntitySystem != nullptr)
        {
            // The position holds only for the manifest searched here; a name kept across an unload
            // or a change of active system needs ResetIndex.
            m_ManifestIndex = pEntitySystem->FindManifestIndex(m_Name.GetText());
        }
    }
    return m_ManifestIndex;
}

bool EntityDefName::operator==(const EntityDefName& other) const
{
    if (m_ManifestIndex != -1 && other.m_ManifestIndex != -1)
    {
        return m_ManifestIndex == other.m_ManifestIndex;
    }
    return String::IsEqual(m_Name.GetText(), other.m_Name.GetText());
}

void EntityDefName::Read(const wchar_t* label, Archive& archive)
{
    // The archive reports a text that does not fit and keeps what fits.
    archive.ReadString(label, m_Name.GetText(), BUFFER_SIZE);
    if (String::IsEqual(m_Name.GetText(), L"Invalid"))
    {
        m_Name.Clear();
    }
    m_ManifestIndex = -1;
}

void EntityDefName::Write(const wchar_t* label, Archive& archive) const
{
    archive.WriteString(label, m_Name.GetText(), BUFFER_SIZE);
}

void EntityDefNameDynamicVector::Load(Archive& archive)
{
    int count = -1;
    archive.ReadInt(L"count", count);
    // Each name takes at least one value of the input: a count beyond what can follow is damage.
    if (count > archive.GetMaxRemainingValueCount())
    {
        archive.SetFailed();
        return;
    }
    // A count left at -1, or read as negative, passes the check above and gives no pass of this
    // loop.
    for (int i = 0; i < count && !archive.HasFailed(); ++i)
    {
        EntityDefName name;
        archive.ReadSingleLine(L"entityDefName", name);
        PushBack(name);
    }
}

void EntityDefNameDynamicVector::Save(Archive& archive) const
{
    const int count = Size();
    archive.WriteInt(L"count", count);
    for (const EntityDefName* pName = ConstBegin(); pName != ConstEnd(); ++pName)
    {
        archive.WriteSingleLine(L"entityDefName", *pName);
    }
}

} // namespace Yarv
