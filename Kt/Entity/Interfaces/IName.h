#pragma once

#include "Engine/Archive/CheckSum.h"
#include "Engine/String/FixedString.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"

namespace Yarv
{

class Archive;

// The name an entity shows and a player may change: stars and planets get theirs from the galaxy
// generator, capital ships from their race's list when built, and owners rename them.
class IName : public EntityInterface
{
public:
    static constexpr int NAME_BUFFER_SIZE = 25;
    static constexpr int DEFAULT_MAX_NAME_LENGTH = NAME_BUFFER_SIZE - 1;

    explicit IName(Entity* pOwner) : EntityInterface(pOwner) {}

    const wchar_t* GetName() const { return m_Name.GetText(); }
    // A text that does not fit is reported and cut to 24 characters; code that passes on a text
    // from outside (a map, a peer) cuts it first with CopyOutsideName.
    void SetName(const wchar_t* text);
    // How long a name the rename window lets a player type.
    virtual int GetMaxNameLength() const { return DEFAULT_MAX_NAME_LENGTH; }

    void Read(Archive& archive);
    void Write(Archive& archive) const;
    // The sum of the name's UTF-16 code units: 0 for no name.
    CheckSum GetCheckSum() const { return CheckSum::FromString(m_Name.GetText()); }

    // A name from outside the program, made safe to show: control characters dropped and the rest
    // cut to maxLength characters (and to what a name holds).
    static FixedString<NAME_BUFFER_SIZE> CopyOutsideName(const wchar_t* text, int maxLength);

protected:
    virtual ~IName() = default;

    virtual void OnNameChanged() {}

private:
    FixedString<NAME_BUFFER_SIZE> m_Name;
};

} // namespace Yarv
