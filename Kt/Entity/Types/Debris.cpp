/*
 * Loads, saves and checksums wreckage fragments, whose state lies in the child, debris, orbiter
 * and player parts. Load and Save visit these in the same order, and the constructor binds each
 * part to the entity and its definition.
 */
#include "Kt/Entity/Types/Debris.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/File/File.h"

namespace Yarv
{

namespace
{

// Fragments are drawn from a basis sampled every 50 ticks.
constexpr int DEBRIS_TICKS_PER_BASIS_SAMPLE = 50;

} // namespace

void DebrisDef::Load(Archive& archive)
{
    debrisDef.Load(archive);
    renderDef.Load(archive);
}

void DebrisDef::Save(Archive& archive) const
{
    debrisDef.Save(archive);
    renderDef.Save(archive);
}

Debris::Debris(const DebrisDef& def)
    : Entity(def), IArchive(this), IChild(this), ICheckSum(this), IDebris(this, def.debrisDef), IMesh(this),
      IOrbiter(this), IPlayerOwned(this), IRender(this, def.renderDef, DEBRIS_TICKS_PER_BASIS_SAMPLE), ISpatial(this),
      ISpatialModification(this)
{
}

Debris::~Debris() = default;

// The debris part keeps the basis.
void Debris::Load(Archive& archive)
{
    IChild::Load(archive);
    IDebris::Load(archive);
    IOrbiter::Load(archive);
    IPlayerOwned::Read(archive);
}

void Debris::Save(Archive& archive) const
{
    IChild::Save(archive);
    IDebris::Save(archive);
    IOrbiter::Save(archive);
    IPlayerOwned::Write(archive);
}

uint32_t Debris::GetCheckSum() const
{
    // The spatial part counts here though Save does not write it; the owner's plain number is
    // wrapped in CheckSum so that it can be added.
    return (IChild::GetCheckSum() + IDebris::GetCheckSum() + IOrbiter::GetCheckSum() +
            ISpatial::GetSpatialCheckSum(this) + CheckSum(IPlayerOwned::GetCheckSum()))
        .GetBits();
}

void Debris::PrintCheckSum(File& file) const
{
    // Prints only the total, passed back through CheckSum to get the signed value %d expects.
    file.Printf(L"Debris:%d\n", CheckSum(GetCheckSum()).GetValue());
}

} // namespace Yarv
