#include "Kt/Galaxy/GalaxyBasis.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"

namespace Yarv
{

void GalaxyBasis::SetOrthonormalized(const GalaxyBasis& other)
{
    position = other.position;
    rotation = other.rotation;
    rotation.Orthonormalize();
}

void GalaxyBasis::SetLookAt(const GalaxyPosition& at, const Vector3& direction)
{
    position = at;
    // World up completes a rotation given by its forward direction alone (see GalaxyOrientation).
    rotation.SetOrientation(direction, Vector3(0.0f, 1.0f, 0.0f));
    rotation.Orthonormalize();
}

void GalaxyBasis::SetLookAtTarget(const GalaxyPosition& from, const GalaxyPosition& to)
{
    SetLookAt(from, GalaxyPosition::DifferenceBySector(from, to));
}

void GalaxyBasis::Load(Archive& archive)
{
    archive.ReadBlock(L"Pos", position);
    archive.ReadMatrix33(L"Rot", rotation);
    // A place or turn that is not a number would poison every step and checksum after it.
    if (!position.SectorPosition.IsFinite() || !rotation.GetRow(0).IsFinite() || !rotation.GetRow(1).IsFinite() ||
        !rotation.GetRow(2).IsFinite())
    {
        archive.SetFailed();
    }
}

void GalaxyBasis::Save(Archive& archive) const
{
    archive.WriteBlock(L"Pos", position);
    archive.WriteMatrix33(L"Rot", rotation);
}

CheckSum CheckSum::FromGalaxyBasis(const GalaxyBasis& basis)
{
    CheckSum sum = FromGalaxyPosition(basis.position);
    for (int row = 0; row < 3; ++row)
    {
        sum += FromVector3(basis.rotation.GetRow(row));
    }
    return sum;
}

} // namespace Yarv
