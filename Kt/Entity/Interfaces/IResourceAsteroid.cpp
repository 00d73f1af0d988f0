/*
 * Keeps the state of one resource asteroid and turns it into what an extractor or a refinery draws
 * from it. The definition is read and checked first, the constructor picks a look from it, Init
 * gives the rates, and SetExtractor links a module and places it on the rock. GetExtractionRate
 * then starts from the stored base rate and multiplies in game pace, research, buffs and the hold
 * on the planet, reading the extractor link to find the planet. The refinery share comes from the
 * refinery count alone. Read and Write carry the state through an archive, and GetCheckSum sums
 * most of it for comparison.
 */
#include "Kt/Entity/Interfaces/IResourceAsteroid.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Core/Core.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Matrix33.h"
#include "Engine/Math/RandomStream.h"
#include "Engine/Render/Mesh/Mesh.h"
#include "Engine/String/String.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/EntityDefName.h"
#include "Kt/Entity/Interfaces/IBuffContainer.h"
#include "Kt/Entity/Interfaces/IMesh.h"
#include "Kt/Entity/Interfaces/IPlanet.h"
#include "Kt/Entity/Interfaces/IPlanetModule.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Entity/Support/PlanetContext.h"
#include "Kt/Galaxy/Galaxy.h"
#include "Kt/Player/PlayerDefEntities.h"
#include "Kt/Player/PlayerSystem.h"

namespace Yarv
{

namespace
{

// Gives -1 both for a null entity and for one that no player can own. Two such results compare
// equal, so a caller must rule out -1 or a missing player before it takes equal indices for the
// same owner.
int GetOwnerIndex(const Entity* pEntity)
{
    const IPlayerOwned* const pOwned = pEntity != nullptr ? pEntity->GetIPlayerOwnedPtr() : nullptr;
    return pOwned != nullptr ? pOwned->GetPlayerIndex() : -1;
}

} // namespace

void IResourceAsteroidDef::Fields(ArchiveFields& fields)
{
    fields.Enum(L"resource", resource, ResourceType::Count, &ResourceType::ToString);
    fields.Text(L"hudIcon", hudIcon);
    fields.Text(L"smallHudIcon", smallHudIcon);
    fields.Text(L"infoCardIcon", infoCardIcon);
    fields.Text(L"mainViewIcon", mainViewIcon);
    fields.Text(L"picture", picture);
    // The list has room for MAX_MESH_NAMES, which is 2, so a third look needs that constant raised
    // as well.
    fields.Array(L"meshNameCount", L"meshName", meshNames);
    fields.Text(L"nameStringID", nameStringID);
    fields.Text(L"descStringID", descStringID);
    fields.Float(L"nearPlacementDistOffset", nearPlacementDistOffset);
    fields.Float(L"farPlacementDistOffset", farPlacementDistOffset);
}

void IResourceAsteroidDef::Load(Archive& archive)
{
    // The base class fills the fields, so it has to run before the checks below; ahead of it they
    // would test the defaults. The checks report a bad value but do not correct it. An offset of 0
    // passes.
    FieldsArchivable<IResourceAsteroidDef>::Load(archive);
    ASSERT_TEXT(nearPlacementDistOffset >= 0.0f, L"nearPlacementDistOffset >= 0.f");
    ASSERT_TEXT(farPlacementDistOffset >= 0.0f, L"farPlacementDistOffset >= 0.f");
    // Every asteroid draws its looks from this list.
    ASSERT_TEXT(meshNames.Size() > 0, L"rangeSize > 0");
}

// The definition is held by reference, so it must outlive the asteroid. The rates and counts stay
// 0 until Init or Read sets them.
IResourceAsteroid::IResourceAsteroid(Entity* pOwner, const IResourceAsteroidDef& definition)
    : EntityInterface(pOwner), m_Definition(definition)
{
    // A definition without looks has been reported when it was read; its asteroids draw nothing.
    const int meshCount = definition.meshNames.Size();
    // The upper bound is the last valid index: two names give a draw from 0 to 1. The stream
    // belongs to the core and is shared, so adding, dropping or moving a draw shifts the results
    // of whatever draws after it. An empty list makes no draw at all.
    m_MeshNameIndex = meshCount > 0 ? g_Core.GetDeterministicRandomStream().GetInt(0, meshCount - 1) : 0;
}

// Leaves the extractor link and the current refinery count as they are. A maxRefineryCount of 0
// makes the refinery share 0 as soon as one refinery draws.
void IResourceAsteroid::Init(float extractionRate, float refineryRate, int maxRefineryCount)
{
    m_ExtractionRate = extractionRate;
    m_RefineryRate = refineryRate;
    m_MaxRefineryCount = maxRefineryCount;
}

void IResourceAsteroid::SetExtractor(Entity* pExtractor)
{
    ASSERT(pExtractor != NULL);
    m_pExtractor = pExtractor;
    // The link has been replaced by now, so a null extractor leaves the asteroid without one, and
    // there is nothing to place.
    if (pExtractor == nullptr)
    {
        return;
    }
    // The extractor stands on the asteroid: at its mesh's "Extractor" point when the mesh has one,
    // else at its centre.
    GalaxyBasis basis = PlanetContext::GetBasis(*GetOwner());
    const Mesh* const pMesh = IMesh::GetEntityMesh(GetOwner());
    // No mesh, a mesh not yet loaded and a mesh without the point all give -1 and leave the basis
    // at the asteroid's centre.
    const int pointIndex = pMesh != nullptr ? FindExtractorPoint(*pMesh) : -1;
    if (pointIndex != -1)
    {
        const Mesh::Point& point = pMesh->GetMeshPoint(pointIndex);
        // The point lies in mesh space, so its offset is turned by the asteroid's rotation before
        // it is added. This must come before the next line, which overwrites that rotation with
        // the extractor's.
        basis.position = basis.position + point.m_Position * basis.rotation;
        basis.rotation = Matrix33::GetProduct(point.m_Orientation, basis.rotation);
    }
    // The basis is a local copy, so the asteroid itself does not move.
    PlanetContext::SetBasis(*pExtractor, basis);
}

int IResourceAsteroid::FindExtractorPoint(const Mesh& mesh)
{
    // An extractor linked before the mesh is loaded therefore stands at the centre, and nothing
    // here moves it once the mesh arrives.
    if (!mesh.GetData().isLoaded)
    {
        return -1;
    }
    for (int i = 0; i < mesh.GetNumMeshPoints(); ++i)
    {
        if (String::IsEqual(mesh.GetMeshPoint(i).m_DataString.GetText(), EXTRACTOR_POINT_NAME))
        {
            return i;
        }
    }
    return -1;
}

// Drops the link only when it points at the given entity. A late call for an old extractor thus
// cannot unlink the one that has replaced it.
void IResourceAsteroid::ClearExtractorIf(const Entity* pEntity)
{
    if (m_pExtractor == pEntity)
    {
        m_pExtractor = nullptr;
    }
}

float IResourceAsteroid::GetRefineryShare() const
{
    // Keeps the division below from a zero count. With nobody drawing, GetRefineryRate is 0 too.
    if (m_RefineryCount <= 0)
    {
        return 0.0f;
    }
    // Both counts are cast first because whole-number division would lose the fraction. With room
    // for 2, 4 refineries get 0.5 each, while 1 refinery gives 2.0, which is capped to 1.
    const float share = static_cast<float>(m_MaxRefineryCount) / static_cast<float>(m_RefineryCount);
    return share < 1.0f ? share : 1.0f;
}

float IResourceAsteroid::GetExtractionRate(const Entity* pAsteroidEntity, const Entity* pPlayer)
{
    const IResourceAsteroid* const pAsteroid =
        pAsteroidEntity != nullptr ? pAsteroidEntity->GetIResourceAsteroidPtr() : nullptr;
    if (pAsteroid == nullptr)
    {
        return 0.0f;
    }
    const Galaxy* const pGalaxy = pAsteroidEntity->GetGalaxy();
    // Without a galaxy the default options set the pace. The conditional yields a temporary, which
    // the reference keeps alive to the end of the method.
    const GameOptions& options = pGalaxy != nullptr ? pGalaxy->GetPlayerSystem().GetGameOptions() : GameOptions();
    const ResourceType::Enum resource = pAsteroid->m_Definition.resource;
    const Entity* const pExtractor = pAsteroid->m_pExtractor;
    const IPlayer* const pIPlayer = pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
    // Nobody has index -1, as has an unowned entity, so the ownership tests below also require
    // pIPlayer.
    const int playerIndex = pIPlayer != nullptr ? pIPlayer->GetIndex() : -1;
    // The asteroid's planet through its extractor; IChild gives it for an asteroid without one.
    const IPlanetModule* const pModule = pExtractor != nullptr ? pExtractor->GetIPlanetModulePtr() : nullptr;
    const Entity* const pPlanetEntity = pModule != nullptr ? pModule->GetPlanet() : nullptr;
    const IPlanet* const pPlanet = pPlanetEntity != nullptr ? pPlanetEntity->GetIPlanetPtr() : nullptr;

    float rate = pAsteroid->m_ExtractionRate *
                 ModifierToMultiplier(g_GameplayConstantsSystem.GetIncomeSpeedData(options).incomeRateGameSpeedScalar);
    // Research counts only for the player who owns the extractor. Anyone else who asks gets the
    // rate without it, and without the owner's research either.
    if (pExtractor != nullptr && pIPlayer != nullptr && GetOwnerIndex(pExtractor) == playerIndex)
    {
        float adjustment = 0.0f;
        if (resource == ResourceType::Metal)
        {
            adjustment = pIPlayer->GetResearchFloatModifier(ResearchFloatModifierType::ExtractionRateMetalAdjustment);
        }
        else if (resource == ResourceType::Crystal)
        {
            adjustment = pIPlayer->GetResearchFloatModifier(ResearchFloatModifierType::ExtractionRateCrystalAdjustment);
        }
        const float focusScalar =
            pPlanet != nullptr ? pPlanet->modules.GetCachedResourceFocusScalar(playerIndex) : 0.0f;
        const float focus = focusScalar * pIPlayer->GetResearchFloatModifier(
                                              ResearchFloatModifierType::ExtractionRateFromResourceFocus);
        // The two modifiers are added before the conversion, so 0.1 and 0.2 act as one modifier of
        // 0.3 instead of compounding.
        rate *= ModifierToMultiplier(adjustment + focus);
    }
    const IBuffContainer* const pExtractorBuffs = pExtractor != nullptr ? pExtractor->GetIBuffContainerPtr() : nullptr;
    if (pExtractorBuffs != nullptr)
    {
        // The extractor's buffs apply whoever asks, unlike the research above.
        rate *= pExtractorBuffs->GetFloatModifierMultiplier(BuffEntityModifierType::ResourceExtractionRate);
    }
    const int planetOwnerIndex = GetOwnerIndex(pPlanetEntity);
    if (pPlanet != nullptr && planetOwnerIndex != -1 && pIPlayer != nullptr && planetOwnerIndex == playerIndex)
    {
        float bonus = 1.0f;
        if (resource == ResourceType::Metal)
        {
            bonus = pPlanet->bonuses.GetMultiplier(PlanetBonusFloatType::MetalIncomePerc);
        }
        else if (resource == ResourceType::Crystal)
        {
            bonus = pPlanet->bonuses.GetMultiplier(PlanetBonusFloatType::CrystalIncomePerc);
        }
        // The planet's owner leaves here, so the capture rule and the far allegiance below concern
        // only the others.
        return rate * bonus * pPlanet->modules.GetSite().GetAllegiance(*pPlanetEntity);
    }
    // An extractor that a buff marks as capturable keeps its rate for whoever asks.
    if (pExtractorBuffs != nullptr && pExtractorBuffs->GetBoolModifier(BuffEntityBoolModifierType::CanBeCaptured))
    {
        return rate;
    }
    constexpr int FAR = GameplayConstantsSystem::ALLEGIANCE_DISTANCE_COUNT - 1;
    // Whoever does not own the planet, or asks when no planet was found through the extractor,
    // gets the base allegiance of the farthest distance, the last entry of the table.
    return rate * g_GameplayConstantsSystem.GetPlanetData().planetBaseAllegianceAtDistance[FAR];
}

EntityDefName IResourceAsteroid::GetExtractorType(const IResourceAsteroidDef& definition, const Entity* pPlayer)
{
    const bool isKnownResource =
        definition.resource == ResourceType::Metal || definition.resource == ResourceType::Crystal;
    ASSERT_TEXT(isKnownResource, L"i >= 0");
    const IPlayer* const pIPlayer = pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
    // Past this test the resource is metal or crystal, so the choice of role below can take
    // whatever is not metal as crystal.
    if (!isKnownResource || pIPlayer == nullptr)
    {
        return EntityDefName();
    }
    // The first of the race's modules of the matching role, from its build pages.
    const GroupedEntityDefNames& types = pIPlayer->GetDef().entities.GetPlanetModulesOfRole(
        definition.resource == ResourceType::Metal ? PlanetModuleRoleType::METALEXTRACTOR
                                                   : PlanetModuleRoleType::CRYSTALEXTRACTOR);
    return types.Size() > 0 ? types[0] : EntityDefName();
}

void IResourceAsteroid::Read(Archive& archive)
{
    // The wrapper gets the address of the member so that reading can set the link. The extractor
    // is not placed here, as it is in SetExtractor.
    ArchivableEntityPtr extractor(&m_pExtractor);
    archive.ReadSingleLine(L"extractor", extractor);
    archive.ReadFloat(L"extractionRate", m_ExtractionRate);
    archive.ReadFloat(L"refineryRate", m_RefineryRate);
    archive.ReadInt(L"maxRefineryCount", m_MaxRefineryCount);
    archive.ReadInt(L"refineryCount", m_RefineryCount);
    // Replaces the index drawn in the constructor, so a loaded asteroid keeps the look it was
    // saved with.
    archive.ReadInt(L"meshNameIndex", m_MeshNameIndex);
}

// Uses the same keys in the same order as Read; a field added to one belongs in the other.
void IResourceAsteroid::Write(Archive& archive) const
{
    const ArchivableEntityPtr extractor(static_cast<Entity* const*>(&m_pExtractor));
    archive.WriteSingleLine(L"extractor", extractor);
    archive.WriteFloat(L"extractionRate", m_ExtractionRate);
    archive.WriteFloat(L"refineryRate", m_RefineryRate);
    archive.WriteInt(L"maxRefineryCount", m_MaxRefineryCount);
    archive.WriteInt(L"refineryCount", m_RefineryCount);
    archive.WriteInt(L"meshNameIndex", m_MeshNameIndex);
}

// The mesh index is saved but not summed, so a difference in looks alone does not show here.
uint32_t IResourceAsteroid::GetCheckSum() const
{
    return (CheckSum::FromEntity(m_pExtractor) + CheckSum::FromFloat(m_ExtractionRate) +
            CheckSum::FromFloat(m_RefineryRate) + CheckSum(m_MaxRefineryCount) + CheckSum(m_RefineryCount))
        .GetBits();
}

} // namespace Yarv
