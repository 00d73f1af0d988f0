#pragma once

namespace Yarv
{

class Archive;

// An object that stores itself as one labelled value (usually a string or an int), such as a
// reference to a definition by name.
class SingleLineArchivable
{
public:
    virtual void Read(const wchar_t* label, Archive& archive) = 0;
    virtual void Write(const wchar_t* label, Archive& archive) const = 0;

protected:
    ~SingleLineArchivable() = default;
};

} // namespace Yarv
