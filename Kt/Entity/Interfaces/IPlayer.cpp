/*
 * Joins the parts of a player, among them economy, research and owned entities, into one object
 * that is set up, saved, loaded and check-summed as a whole. SetIndex comes first, because setting
 * up a name and theme requires a valid index and the state queries go through the player system it
 * stores. The race is not copied into the player: GetDef looks it up from the owning entity, so
 * ChangeRace works by replacing that entity's definition. LoadPlayer and SavePlayer walk the same
 * fields in the same order and have to be changed together, and ValidateLoaded is a separate step
 * for after loading.
 */
#include "Kt/Entity/Interfaces/IPlayer.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveArray.h"
#include "Engine/Archive/CheckSum.h"
#include "Engine/Debug/Report.h"
#include "Kt/Core/Achievements.h"
#include "Kt/Entity/EntityDef.h"
#include "Kt/Entity/EntitySystem.h"
#include "Kt/Entity/Interfaces/IOrder.h"
#include "Kt/Entity/Types/Player.h"
#include "Kt/Player/PlayerSystem.h"
#include "Kt/Window/Support/HUD.h"

#include <cwchar>
#include <iterator>

namespace Yarv
{

namespace
{

// Used both as the limit when SavePlayer writes the two names and as the size of the buffer
// LoadPlayer reads them into, so the two sides agree.
constexpr int NAME_SIZE = 256;

// A component of the player as a block of the player's save.
template <typename Component>
class ComponentBlock : public Archivable
{
public:
    explicit ComponentBlock(Component& component) : m_Component(component) {}
    // The cast lets one class serve both directions. SavePlayer declares its blocks const, so
    // Load, which is not const, cannot be called through them.
    explicit ComponentBlock(const Component& component) : m_Component(const_cast<Component&>(component)) {}

    void Load(Archive& archive) override { m_Component.Load(archive); }
    void Save(Archive& archive) const override { m_Component.Save(archive); }

private:
    // A reference and not a copy, so loading through the block fills the player's own part. The
    // block must not outlive the player.
    Component& m_Component;
};

void ReadText(Archive& archive, const wchar_t* label, std::wstring& text)
{
    // The buffer starts zeroed, so a read that stores nothing gives an empty text. The old content
    // of text is replaced in either case.
    wchar_t buffer[IPlayerDef::STRING_SIZE] = {};
    archive.ReadString(label, buffer, IPlayerDef::STRING_SIZE);
    text = buffer;
}

void WriteText(Archive& archive, const wchar_t* label, const std::wstring& text)
{
    archive.WriteString(label, text.c_str(), IPlayerDef::STRING_SIZE);
}

} // namespace

void IPlayerDef::RaceRelationsModifier::Load(Archive& archive)
{
    ReadText(archive, L"raceRelationsModRace", race);
    archive.ReadFloat(L"raceRelationsMod", modifier);
}

void IPlayerDef::RaceRelationsModifier::Save(Archive& archive) const
{
    WriteText(archive, L"raceRelationsModRace", race);
    archive.WriteFloat(L"raceRelationsMod", modifier);
}

// Reads the fields in the order Save writes them; a field added to one needs its place in the
// other.
void IPlayerDef::Load(Archive& archive)
{
    ReadText(archive, L"raceNameStringID", raceNameStringID);
    archive.ReadBool(L"canColonize", canColonize);
    archive.ReadBool(L"isPsi", isPsi);
    archive.ReadBool(L"isSelectable", isSelectable);
    archive.ReadInt(L"selectablePriorty", selectablePriority);
    ReadText(archive, L"randomCapitalShipNamePrefix", randomCapitalShipNamePrefix);
    ReadText(archive, L"randomStarBaseNamePrefix", randomStarBaseNamePrefix);
    archive.ReadBlock(L"entities", entities);
    data.Load(archive);
    diplomacy.Load(archive);
    // The loop below appends, so without this a second load would add the fields to those of the
    // first.
    researchFields.Clear();
    const int fieldCount = ArchiveArray::ReadCount(archive, L"numResearchFields");
    if (fieldCount > RESEARCH_FIELD_STRING_COUNT)
    {
        ArchiveArray::ReportExceeded(L"numResearchFields", fieldCount, RESEARCH_FIELD_STRING_COUNT);
    }
    // Runs to the count in the file and not to the limit: the surplus fields are read and dropped,
    // so that the reads after the loop find their own labels. A file with two fields too many has
    // them all read and the last two discarded. The failure test keeps a huge count in a broken
    // archive from spinning on, and a negative count reads nothing.
    for (int i = 0; i < fieldCount && !archive.HasFailed(); ++i)
    {
        std::wstring field;
        ReadText(archive, L"field", field);
        if (i < RESEARCH_FIELD_STRING_COUNT)
        {
            researchFields.PushBack(field);
        }
    }
    ReadText(archive, L"playerThemeGroupName", playerThemeGroupName);
    ReadText(archive, L"playerPictureGroupName", playerPictureGroupName);
    raceRelationsModifiers.Clear();
    ArchiveArray::Read(archive, L"raceRelationsModCount", L"raceRelationsModifier", raceRelationsModifiers);
}

void IPlayerDef::Save(Archive& archive) const
{
    WriteText(archive, L"raceNameStringID", raceNameStringID);
    archive.WriteBool(L"canColonize", canColonize);
    archive.WriteBool(L"isPsi", isPsi);
    archive.WriteBool(L"isSelectable", isSelectable);
    archive.WriteInt(L"selectablePriorty", selectablePriority);
    WriteText(archive, L"randomCapitalShipNamePrefix", randomCapitalShipNamePrefix);
    WriteText(archive, L"randomStarBaseNamePrefix", randomStarBaseNamePrefix);
    archive.WriteBlock(L"entities", entities);
    data.Save(archive);
    diplomacy.Save(archive);
    // The count goes out ahead of the fields because Load needs it to know how many to read.
    archive.WriteInt(L"numResearchFields", researchFields.Size());
    for (int i = 0; i < researchFields.Size(); ++i)
    {
        WriteText(archive, L"field", researchFields[i]);
    }
    WriteText(archive, L"playerThemeGroupName", playerThemeGroupName);
    WriteText(archive, L"playerPictureGroupName", playerPictureGroupName);
    ArchiveArray::Write(archive, L"raceRelationsModCount", L"raceRelationsModifier", raceRelationsModifiers);
}

// The parts are base classes and are built before the player's own members, so their constructors
// may keep the reference but cannot rely on those members yet. The owners set in the body are
// given once all the bases exist.
IPlayer::IPlayer(Entity* pOwner)
    : EntityInterface(pOwner), PlayerAlliance(*this), PlayerEconomy(*this), PlayerEconomyRates(*this),
      PlayerResearch(*this), PlayerShipResurrection(*this), PlayerEntities(*this), PlayerTradeNetwork(*this)
{
    GetSensorInfo().SetOwner(this);
    GetMissionManagement().SetOwner(this);
    GetQuestAI().SetOwner(this);
    GetQuestManager().SetOwner(this);
    GetAllyRequestManager().SetOwner(this);
}

IPlayer::~IPlayer() = default;

const IPlayerDef& IPlayer::GetDef() const
{
    const EntityDef* pDef = GetOwner()->GetEntityDef();
    ASSERT(pDef != nullptr && pDef->GetEntityType() == EntityType::Player);
    // The cast depends on the entity type checked above; ChangeRace keeps to it by refusing a
    // definition of another type.
    return static_cast<const PlayerDef&>(*pDef).GetIPlayerDef();
}

// The list is searched first and the first match wins, so a race listed with 0.5 gives 0.5 even if
// it is this race itself. Unlisted, the own race gives 1 and any other gives -1.
float IPlayerDef::GetRaceRelationsModifier(const wchar_t* raceNameStringID) const
{
    // Null is compared as an empty text, since a std::wstring must not be built from a null
    // pointer.
    const std::wstring race = raceNameStringID != nullptr ? raceNameStringID : L"";
    for (int i = 0; i < raceRelationsModifiers.Size(); ++i)
    {
        if (raceRelationsModifiers[i].race == race)
        {
            return raceRelationsModifiers[i].modifier;
        }
    }
    // The parameter hides the member of the same name, so this-> is needed to reach the
    // definition's own race.
    return race == this->raceNameStringID ? 1.0f : -1.0f;
}

float IPlayer::GetRaceRelationsModifier(const wchar_t* raceNameStringID) const
{
    return GetDef().GetRaceRelationsModifier(raceNameStringID);
}

// Players that are not normal ones have no slot to look up and count as in play. A normal player
// without a player system does not.
bool IPlayer::IsInPlay() const
{
    if (!IsNormalPlayer())
    {
        return true;
    }
    return m_pPlayerSystem != nullptr && m_pPlayerSystem->IsNormalPlayerSlotInUse(m_Index);
}

bool IPlayer::IsActivePlayer() const
{
    // The index test keeps a player without a slot, whose index is -1, from matching if the system
    // too gives -1 as its active index.
    return m_pPlayerSystem != nullptr && m_Index >= 0 && m_pPlayerSystem->GetActivePlayerIndex() == m_Index;
}

std::wstring IPlayer::GetDebugName() const
{
    // The extra 16 characters hold the index, the dash and the terminator. Index 3 with the name
    // Red gives 3-Red followed by 17 spaces, as the name is padded to 20.
    wchar_t text[IPlayerDef::STRING_SIZE + 16];
    std::swprintf(text, std::size(text), L"%d-%-20ls", m_Index, m_Index == -1 ? L"???" : m_Name.c_str());
    return text;
}

void IPlayer::CreateResearchSubjects()
{
    // Once per game: a second call finds the race's subjects already there.
    if (GetResearchSubjects().Size() > 0)
    {
        return;
    }
    const EntityDefNameDynamicVector& names = GetDef().entities.GetResearchSubjects();
    CreateResearchSubjects(names.ConstBegin(), names.Size());
}

// An index is given once; a second call is reported. LoadPlayer overwrites the index without
// coming through here and leaves the link to the player system as it was.
void IPlayer::SetIndex(PlayerSystem& playerSystem, int index)
{
    ASSERT_TEXT(m_Index == -1, L"index == -1");
    m_Index = index;
    m_pPlayerSystem = &playerSystem;
}

void IPlayer::Setup(const wchar_t* name, const wchar_t* scenarioName, int themeIndex, int pictureIndex)
{
    const IPlayerDef& def = GetDef();
    SetupWithGroups(name, scenarioName, def.playerThemeGroupName.c_str(), themeIndex,
                    def.playerPictureGroupName.c_str(), pictureIndex);
    // Must follow the call, which sets the flag to true for groups chosen by the caller; here they
    // are the race's own.
    m_IsThemeSelfColored = false;
}

void IPlayer::SetupWithGroups(const wchar_t* name, const wchar_t* scenarioName, const wchar_t* themeGroupName,
                              int themeIndex, const wchar_t* pictureGroupName, int pictureIndex)
{
    ASSERT_TEXT(m_Index != -1, L"index != -1");
    SetName(name);
    SetScenarioName(scenarioName);
    m_ThemeRef.Set(themeGroupName, themeIndex);
    m_PictureRef.Set(pictureGroupName, pictureIndex);
    m_IsThemeSelfColored = true;
}

// The new race is looked up and checked before anything is changed, so on false the player keeps
// its race and its research. Without an active entity system the lookup counts as failed.
bool IPlayer::ChangeRace(const EntityDefName& raceName, bool isResearchRecreated)
{
    const EntitySystem* pEntitySystem = EntitySystem::GetActive();
    const EntityDef* pDef = pEntitySystem != nullptr ? pEntitySystem->GetEntityDef(raceName) : nullptr;
    if (pDef == nullptr || pDef->GetEntityType() != EntityType::Player)
    {
        Report::Error(L"IPlayer::ChangeRace: '%s' is not a race.\n", raceName.GetText());
        return false;
    }
    if (isResearchRecreated)
    {
        // The old race's subjects go while the old race still names them.
        DestroyResearchSubjects();
    }
    GetOwner()->ReplaceEntityDef(*pDef);
    if (isResearchRecreated)
    {
        // Returns without creating anything while subjects are still listed, so it relies on the
        // old ones having been destroyed above. It takes the names from the definition just put in
        // place.
        CreateResearchSubjects();
    }
    return true;
}

void IPlayer::SetHasWon(int kind)
{
    // The result is stored before the achievements are told, so that they find the player already
    // marked as the winner.
    m_VictoryStatus = GAME_RESULT_WON;
    m_VictoryKind = kind;
    if (m_pPlayerSystem != nullptr && m_pPlayerSystem->GetAchievements() != nullptr)
    {
        m_pPlayerSystem->GetAchievements()->OnPlayerWon(*GetOwner());
    }
}

// With false, the result goes back to undecided and the kind to 0 whatever they were, a win
// included, and neither the ships nor the HUD are touched.
void IPlayer::SetHasLost(bool hasLost, int kind)
{
    m_VictoryStatus = hasLost ? GAME_RESULT_LOST : GAME_RESULT_UNDECIDED;
    m_VictoryKind = hasLost ? kind : 0;
    if (!hasLost)
    {
        return;
    }
    // A player out of the game leaves no ship acting on what it last ordered.
    const EntityList* const shipLists[] = {&GetOwnedCapitalShips(), &GetOwnedFrigates()};
    for (const EntityList* pShips : shipLists)
    {
        for (EntityList::ConstIterator i = pShips->Begin(); i != pShips->End(); ++i)
        {
            // A ship without an order interface is passed over.
            if (IOrder* const pOrder = (*i)->GetIOrderPtr())
            {
                pOrder->ClearOrders();
            }
        }
    }
    g_HUD.OnPlayerLost(*GetOwner());
}

// Both flags are replaced together, so a caller that means to change one must pass the present
// value of the other.
void IPlayer::SetNPCFlags(bool isPirateRaider, bool isRebel)
{
    m_IsPirateRaider = isPirateRaider;
    m_IsRebel = isRebel;
}

void IPlayer::LoadPlayer(Archive& archive)
{
    archive.ReadInt(L"playerIndex", m_Index);
    wchar_t text[NAME_SIZE] = {};
    archive.ReadString(L"name", text, NAME_SIZE);
    m_Name = text;
    // The buffer still holds the player's name; emptied, it cannot pass that on as the scenario
    // name if the next read stores nothing.
    text[0] = 0;
    archive.ReadString(L"scenarioName", text, NAME_SIZE);
    m_ScenarioName = text;
    archive.ReadInt(L"victoryStatus", m_VictoryStatus);
    // A result the game cannot reach counts as undecided, so a broken save cannot settle a game.
    if (m_VictoryStatus != GAME_RESULT_WON && m_VictoryStatus != GAME_RESULT_LOST)
    {
        m_VictoryStatus = GAME_RESULT_UNDECIDED;
    }
    // SavePlayer does not write the kind, so it is reset here instead of keeping what the object
    // held before the load.
    m_VictoryKind = 0;
    archive.ReadBool(L"isPirateRaider", m_IsPirateRaider);
    archive.ReadBool(L"isRebel", m_IsRebel);
    archive.ReadBool(L"isPlayerAIControlled", m_IsPlayerAIControlled);
    // The cast picks one base class of the player, and the block reads into it in place. The other
    // parts follow the same pattern, while the stats and the ranking are members that can be read
    // as blocks directly.
    ComponentBlock<PlayerAlliance> alliance(static_cast<PlayerAlliance&>(*this));
    archive.ReadBlock(L"PlayerAlliance", alliance);
    ComponentBlock<PlayerEconomy> economy(static_cast<PlayerEconomy&>(*this));
    archive.ReadBlock(L"PlayerEconomy", economy);
    ComponentBlock<PlayerEconomyRates> rates(static_cast<PlayerEconomyRates&>(*this));
    archive.ReadBlock(L"PlayerEconomyRates", rates);
    ComponentBlock<PlayerShipResurrection> resurrection(static_cast<PlayerShipResurrection&>(*this));
    archive.ReadBlock(L"PlayerShipResurrection", resurrection);
    archive.ReadBlock(L"PlayerStats", m_Stats);
    ComponentBlock<PlayerEntities> entities(static_cast<PlayerEntities&>(*this));
    archive.ReadBlock(L"PlayerEntities", entities);
    ComponentBlock<PlayerResearch> research(static_cast<PlayerResearch&>(*this));
    archive.ReadBlock(L"PlayerResearch", research);
    ComponentBlock<PlayerTradeNetwork> tradeNetwork(static_cast<PlayerTradeNetwork&>(*this));
    archive.ReadBlock(L"PlayerTradeNetwork", tradeNetwork);
    archive.ReadBlock(L"PlayerRanking", m_Ranking);
    archive.ReadBool(L"isThemeSelfColored", m_IsThemeSelfColored);
    // Starting from a default reference keeps parts of the previous theme from surviving where the
    // block does not set them; the picture is treated likewise.
    m_ThemeRef = PlayerThemeRef();
    archive.ReadBlock(L"themeRef", m_ThemeRef);
    m_PictureRef = PlayerPictureRef();
    archive.ReadBlock(L"pictureRef", m_PictureRef);
    archive.ReadInt(L"nextFleetIconIndex", m_NextFleetIconIndex);
    archive.ReadBool(L"hasBeenVictimOfEnvoyEspionage", m_HasBeenVictimOfEnvoyEspionage);
    ComponentBlock<PlayerAI> ai(static_cast<PlayerAI&>(*this));
    archive.ReadBlock(L"PlayerAI", ai);
}

bool IPlayer::ValidateLoaded()
{
    // The class names are needed: a plain call would come back to this method without end. The
    // first part that fails ends the check, so the parts after it are not called.
    return PlayerEntities::ValidateLoaded() && PlayerResearch::ValidateLoaded() && PlayerTradeNetwork::ValidateLoaded();
}

// The order of the writes is the order LoadPlayer expects, and the block labels must match as
// well.
void IPlayer::SavePlayer(Archive& archive) const
{
    archive.WriteInt(L"playerIndex", m_Index);
    archive.WriteString(L"name", m_Name.c_str(), NAME_SIZE);
    archive.WriteString(L"scenarioName", m_ScenarioName.c_str(), NAME_SIZE);
    archive.WriteInt(L"victoryStatus", m_VictoryStatus);
    archive.WriteBool(L"isPirateRaider", m_IsPirateRaider);
    archive.WriteBool(L"isRebel", m_IsRebel);
    archive.WriteBool(L"isPlayerAIControlled", m_IsPlayerAIControlled);
    const ComponentBlock<PlayerAlliance> alliance(static_cast<const PlayerAlliance&>(*this));
    archive.WriteBlock(L"PlayerAlliance", alliance);
    const ComponentBlock<PlayerEconomy> economy(static_cast<const PlayerEconomy&>(*this));
    archive.WriteBlock(L"PlayerEconomy", economy);
    const ComponentBlock<PlayerEconomyRates> rates(static_cast<const PlayerEconomyRates&>(*this));
    archive.WriteBlock(L"PlayerEconomyRates", rates);
    const ComponentBlock<PlayerShipResurrection> resurrection(static_cast<const PlayerShipResurrection&>(*this));
    archive.WriteBlock(L"PlayerShipResurrection", resurrection);
    archive.WriteBlock(L"PlayerStats", m_Stats);
    const ComponentBlock<PlayerEntities> entities(static_cast<const PlayerEntities&>(*this));
    archive.WriteBlock(L"PlayerEntities", entities);
    const ComponentBlock<PlayerResearch> research(static_cast<const PlayerResearch&>(*this));
    archive.WriteBlock(L"PlayerResearch", research);
    const ComponentBlock<PlayerTradeNetwork> tradeNetwork(static_cast<const PlayerTradeNetwork&>(*this));
    archive.WriteBlock(L"PlayerTradeNetwork", tradeNetwork);
    archive.WriteBlock(L"PlayerRanking", m_Ranking);
    archive.WriteBool(L"isThemeSelfColored", m_IsThemeSelfColored);
    archive.WriteBlock(L"themeRef", m_ThemeRef);
    archive.WriteBlock(L"pictureRef", m_PictureRef);
    archive.WriteInt(L"nextFleetIconIndex", m_NextFleetIconIndex);
    archive.WriteBool(L"hasBeenVictimOfEnvoyEspionage", m_HasBeenVictimOfEnvoyEspionage);
    const ComponentBlock<PlayerAI> ai(static_cast<const PlayerAI&>(*this));
    archive.WriteBlock(L"PlayerAI", ai);
}

uint32_t IPlayer::GetPlayerCheckSum() const
{
    // The parts share the name GetCheckSum, so each call names its class. The pirate, rebel and
    // AI-control flags and the victory kind are not in the sum, so two players that differ only in
    // these give the same result.
    const CheckSum sum = CheckSum(m_Index) + CheckSum(m_VictoryStatus) + CheckSum(PlayerAlliance::GetCheckSum()) +
                         CheckSum(PlayerEconomy::GetCheckSum()) + CheckSum(PlayerEconomyRates::GetCheckSum()) +
                         CheckSum(PlayerShipResurrection::GetCheckSum()) + CheckSum(m_Stats.GetCheckSum()) +
                         CheckSum(PlayerEntities::GetCheckSum()) + CheckSum(PlayerResearch::GetCheckSum()) +
                         CheckSum(PlayerTradeNetwork::GetCheckSum()) + m_Ranking.GetCheckSum() +
                         CheckSum::FromString(m_Name.c_str()) + CheckSum::FromString(m_ScenarioName.c_str()) +
                         CheckSum::FromBool(m_IsThemeSelfColored) + CheckSum(m_ThemeRef.GetCheckSum()) +
                         CheckSum(m_PictureRef.GetCheckSum()) + CheckSum(m_NextFleetIconIndex) +
                         CheckSum::FromBool(m_HasBeenVictimOfEnvoyEspionage) + CheckSum(PlayerAI::GetCheckSum());
    return sum.GetBits();
}

} // namespace Yarv
