#pragma once

#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/String/FixedString.h"

namespace Yarv
{

// One list of an object's fields that serves both its Load and its Save, so that reading and
// writing cannot drift apart: a record writes "void Fields(ArchiveFields& fields)" naming each
// field once, in file order, and Load and Save both call it.
class ArchiveFields
{
public:
    ArchiveFields(Archive& archive, bool isWriting) : m_Archive(archive), m_IsWriting(isWriting) {}

    Archive& GetArchive() const { return m_Archive; }
    bool IsWriting() const { return m_IsWriting; }

    void Int(const wchar_t* label, int& value)
    {
        m_IsWriting ? m_Archive.WriteInt(label, value) : m_Archive.ReadInt(label, value);
    }
    void Float(const wchar_t* label, float& value)
    {
        m_IsWriting ? m_Archive.WriteFloat(label, value) : m_Archive.ReadFloat(label, value);
    }
    void Bool(const wchar_t* label, bool& value)
    {
        m_IsWriting ? m_Archive.WriteBool(label, value) : m_Archive.ReadBool(label, value);
    }
    template <int N>
    void Text(const wchar_t* label, FixedString<N>& text)
    {
        m_IsWriting ? m_Archive.WriteString(label, text.GetText(), N) : m_Archive.ReadString(label, text.GetText(), N);
    }
    void Block(const wchar_t* label, Archivable& object)
    {
        m_IsWriting ? m_Archive.WriteBlock(label, object) : m_Archive.ReadBlock(label, object);
    }
    void Line(const wchar_t* label, SingleLineArchivable& object)
    {
        m_IsWriting ? m_Archive.WriteSingleLine(label, object) : m_Archive.ReadSingleLine(label, object);
    }
    template <typename E>
    void Enum(const wchar_t* label, E& value, int count, const wchar_t* (*getName)(E))
    {
        m_IsWriting ? ArchiveEnum::Write(m_Archive, label, value, getName)
                    : ArchiveEnum::Read(m_Archive, label, value, count, getName);
    }
    // A counted list (ArchiveArray): a fixed container keeps its first elements and reports the
    // surplus by the count key.
    template <typename Container>
    void Array(const wchar_t* countKey, const wchar_t* elementKey, Container& container)
    {
        m_IsWriting ? ArchiveArray::Write(m_Archive, countKey, elementKey, container)
                    : ArchiveArray::Read(m_Archive, countKey, elementKey, container);
    }

private:
    Archive& m_Archive;
    bool m_IsWriting;
};

// An Archivable whose Load and Save both run its one list of fields, "void Fields(ArchiveFields&)".
template <typename Derived>
class FieldsArchivable : public Archivable
{
public:
    void Load(Archive& archive) override
    {
        ArchiveFields fields(archive, false);
        static_cast<Derived&>(*this).Fields(fields);
    }
    void Save(Archive& archive) const override
    {
        ArchiveFields fields(archive, true);
        // Fields only reads the record when writing.
        const_cast<Derived&>(static_cast<const Derived&>(*this)).Fields(fields);
    }
};

} // namespace Yarv
