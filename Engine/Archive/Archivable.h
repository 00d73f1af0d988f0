#pragma once

namespace Yarv
{

class Archive;

// An object that stores itself in an archive as a block of values. Load must read exactly the
// values, in the order and of the kinds, that Save wrote: archives are sequences, not
// dictionaries. Callers give every value its default before Load, since a value missing from a
// text archive is left as it was.
class Archivable
{
public:
    virtual void Load(Archive& archive) = 0;
    virtual void Save(Archive& archive) const = 0;

protected:
    // Never deleted through this interface.
    ~Archivable() = default;
};

} // namespace Yarv
