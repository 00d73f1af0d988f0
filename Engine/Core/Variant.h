#pragma once

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/SingleLineArchivable.h"
#include "Engine/Debug/Report.h"
#include "Engine/Render/Color.h"
#include "Engine/String/FixedString.h"

namespace Yarv
{

namespace DataType
{
enum Type : int
{
    NONE = -1,
    STRING = 0,
    INT = 1,
    FLOAT = 2,
    BOOL = 3,
    COLOR = 4,
};
} // namespace DataType

// A small tagged value: a text of at most N - 1 characters, an int, a float, a bool or a colour.
//
// The type is decided by whoever stores the first value, never by a file: a variant reads itself
// from one labelled line of an archive in the type it holds at that moment. So a settings file
// whose line holds a value of another form is read as the archive reads that form, and the
// setting keeps its type.
//
// A typed getter asks for the type it reads; asking for another is a broken invariant, and the
// getter still answers with the last value of the asked type that was stored. Setters never
// assert: storing a value changes the type.
template <int N>
class Variant : public SingleLineArchivable
{
public:
    Variant() = default;
    virtual ~Variant() = default;

    void Read(const wchar_t* label, Archive& archive) override
    {
        switch (m_DataType)
        {
            case DataType::STRING:
                archive.ReadString(label, m_Text.GetText(), N);
                break;
            case DataType::INT:
                archive.ReadInt(label, m_Int);
                break;
            case DataType::FLOAT:
                archive.ReadFloat(label, m_Float);
                break;
            case DataType::BOOL:
                archive.ReadBool(label, m_Bool);
                break;
            case DataType::COLOR:
            {
                // Unlike the other kinds, a colour whose label is missing becomes (0, 0, 0, 0).
                Color color(0.0f, 0.0f, 0.0f, 0.0f);
                archive.ReadColor(label, color);
                SetColor(color);
                break;
            }
            default:
                ASSERT(false);
                break;
        }
    }

    void Write(const wchar_t* label, Archive& archive) const override
    {
        switch (m_DataType)
        {
            case DataType::STRING:
                archive.WriteString(label, m_Text, N);
                break;
            case DataType::INT:
                archive.WriteInt(label, m_Int);
                break;
            case DataType::FLOAT:
                archive.WriteFloat(label, m_Float);
                break;
            case DataType::BOOL:
                archive.WriteBool(label, m_Bool);
                break;
            case DataType::COLOR:
                archive.WriteColor(label, m_Color);
                break;
            default:
                ASSERT(false);
                break;
        }
    }

    const wchar_t* GetString() const
    {
        ASSERT(m_DataType == DataType::STRING);
        return m_Text;
    }

    int GetInt() const
    {
        ASSERT(m_DataType == DataType::INT);
        return m_Int;
    }

    float GetFloat() const
    {
        ASSERT(m_DataType == DataType::FLOAT);
        return m_Float;
    }

    bool GetBool() const
    {
        ASSERT(m_DataType == DataType::BOOL);
        return m_Bool;
    }

    Color GetColor() const
    {
        ASSERT(m_DataType == DataType::COLOR);
        return m_Color;
    }

    // An overlong text is reported and cut to N - 1 characters.
    void SetString(const wchar_t* text)
    {
        m_DataType = DataType::STRING;
        m_Text = text;
    }

    void SetInt(int value)
    {
        m_DataType = DataType::INT;
        m_Int = value;
    }

    void SetFloat(float value)
    {
        m_DataType = DataType::FLOAT;
        m_Float = value;
    }

    void SetBool(bool value)
    {
        m_DataType = DataType::BOOL;
        m_Bool = value;
    }

    void SetColor(const Color& color)
    {
        m_DataType = DataType::COLOR;
        m_Color = color;
    }

    int GetDataType() const { return m_DataType; }
    bool HasValue() const { return m_DataType != DataType::NONE; }

private:
    int m_DataType = DataType::NONE;
    FixedString<N> m_Text;
    int m_Int = 0;
    float m_Float = 0.0f;
    bool m_Bool = false;
    Color m_Color = Color(0.0f, 0.0f, 0.0f, 0.0f);
};

} // namespace Yarv
