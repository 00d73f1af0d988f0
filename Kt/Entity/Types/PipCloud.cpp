/*
 * Wraps IPipCloud as an entity that can be saved, summed and drawn, and keeps the program-wide
 * list that numbers planet types. The icon has one layer, whose brush depends on whether the
 * cursor is on the holder. Apart from any single cloud, AssignPlanetTypeIndices registers a
 * planet's type name and hands the planet that name's place in the list.
 */
#include "Kt/Entity/Types/PipCloud.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Debug/Report.h"
#include "Engine/String/FixedString.h"
#include "Engine/String/String.h"
#include "Kt/Core/UserInterface.h"
#include "Kt/Entity/Interfaces/IPlanet.h"

#include <vector>

namespace Yarv
{

void PipCloudDef::Load(Archive& archive)
{
    pipCloudDef.Load(archive);
}

void PipCloudDef::Save(Archive& archive) const
{
    pipCloudDef.Save(archive);
}

PipCloud::PipCloud(const PipCloudDef& def)
    : Entity(def), IArchive(this), IMainViewIcon(this), IPipCloud(this, &def.pipCloudDef), ICheckSum(this)
{
}

PipCloud::~PipCloud() = default;

void PipCloud::Load(Archive& archive)
{
    IPipCloud::Read(archive);
}

void PipCloud::Save(Archive& archive) const
{
    IPipCloud::Write(archive);
}

uint32_t PipCloud::GetCheckSum() const
{
    return IPipCloud::GetCheckSum().GetBits();
}

bool PipCloud::IsIconVisibleToCamera(const MainViewIconCamera&) const
{
    // A pip cloud shows through its holder's icon.
    ASSERT(false);
    return false;
}

bool PipCloud::GetLayeredIconInfo(int layer, MainViewIconLayerInfo& info) const
{
    info = MainViewIconLayerInfo();
    info.uniqueID = GetEntityID();
    // Layer 0 is the one layer there is; another asserts and returns false, with just the id
    // filled in.
    if (layer != 0)
    {
        ASSERT(false);
        return false;
    }
    // The overlay under the cursor while the cursor is on the holder.
    const IPipCloudDef& def = GetPipCloudDef();
    // Without the null test, a cloud with no holder would match a null entity under the cursor.
    const bool isHolderUnderCursor = GetHolder() != nullptr && g_UserInterface.GetEntityUnderCursor() == GetHolder();
    info.brushName = isHolderUnderCursor ? def.mainViewOverlayUnderCursor.GetText() : def.mainViewOverlay.GetText();
    return true;
}

namespace
{

std::vector<FixedString<IPipCloudDef::TEXT_SIZE>>& GetPlanetTypeNames()
{
    // A function-local static is built on first use, so the list exists whenever the first name is
    // registered.
    static std::vector<FixedString<IPipCloudDef::TEXT_SIZE>> s_Names;
    return s_Names;
}

} // namespace

void PipCloud::RegisterPlanetTypeName(const wchar_t* typeNameStringID)
{
    if (typeNameStringID != nullptr && GetPlanetTypeIndex(typeNameStringID) == -1)
    {
        GetPlanetTypeNames().emplace_back(typeNameStringID);
    }
}

int PipCloud::GetPlanetTypeIndex(const wchar_t* typeNameStringID)
{
    const std::vector<FixedString<IPipCloudDef::TEXT_SIZE>>& names = GetPlanetTypeNames();
    // A null name skips the loop and gives -1, as an unknown one does.
    for (size_t i = 0; i < names.size() && typeNameStringID != nullptr; ++i)
    {
        if (String::IsEqual(names[i].GetText(), typeNameStringID))
        {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int PipCloud::GetPlanetTypeCount()
{
    return static_cast<int>(GetPlanetTypeNames().size());
}

void PipCloud::AssignPlanetTypeIndices(const EntityList& planets)
{
    for (EntityList::ConstIterator i = planets.ConstBegin(); i != planets.ConstEnd(); ++i)
    {
        IPlanet* const pPlanet = (*i)->GetIPlanetPtr();
        if (pPlanet == nullptr)
        {
            continue;
        }
        // Registering comes first so that the lookup finds the name. Starting from an empty list,
        // planets of types A, B, A get 0, 1, 0; names from an earlier game keep their places.
        RegisterPlanetTypeName(pPlanet->GetTypeNameStringID());
        pPlanet->AssignPlanetTypeIndex(GetPlanetTypeIndex(pPlanet->GetTypeNameStringID()));
    }
}

} // namespace Yarv
