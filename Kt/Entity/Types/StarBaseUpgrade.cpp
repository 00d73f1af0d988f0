/*
 * Implements the saved state and the checksum of the star base upgrade entity by passing each call
 * on to its IStarBaseUpgrade part, which holds the state that counts here.
 */
#include "Kt/Entity/Types/StarBaseUpgrade.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/File/File.h"

namespace Yarv
{

void StarBaseUpgradeDef::Load(Archive& archive)
{
    upgradeDef.Load(archive);
}

void StarBaseUpgradeDef::Save(Archive& archive) const
{
    upgradeDef.Save(archive);
}

StarBaseUpgrade::StarBaseUpgrade(const StarBaseUpgradeDef& def)
    : Entity(def), IArchive(this), ICheckSum(this), IHUD(this), IStarBaseUpgrade(this, def.upgradeDef)
{
}

StarBaseUpgrade::~StarBaseUpgrade() = default;

void StarBaseUpgrade::Load(Archive& archive)
{
    IStarBaseUpgrade::Load(archive);
}

void StarBaseUpgrade::Save(Archive& archive) const
{
    IStarBaseUpgrade::Save(archive);
}

uint32_t StarBaseUpgrade::GetCheckSum() const
{
    return IStarBaseUpgrade::GetCheckSum();
}

void StarBaseUpgrade::PrintCheckSum(File& file) const
{
    // The printed number has gone through CheckSum::GetValue, so it need not equal what
    // GetCheckSum returns.
    file.Printf(L"SU=%d\n", CheckSum(IStarBaseUpgrade::GetCheckSum()).GetValue());
}

} // namespace Yarv
