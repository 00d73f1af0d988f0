/*
 * Models the spread of culture along a connection between two gravity wells. Two fronts, one
 * starting at each end point, hold a rate and points for each player, and at most one leader per
 * front keeps points. A round clears the rates, adds each source's rate at the end it pushes from,
 * then calls UpdateCulture, which advances both fronts separately and afterwards makes them share
 * the lane's limited points. The value and dominance queries read the leaders this leaves behind,
 * and both fronts go into the save and the checksum.
 */
#include "Kt/Entity/Interfaces/IPlanetConnection.h"

#include "Engine/Archive/Archive.h"
#include "Engine/Archive/ArchiveEnum.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"
#include "Kt/Core/GameOptions.h"
#include "Kt/Core/GameplayConstantsSystem.h"
#include "Kt/Entity/Entity.h"
#include "Kt/Entity/Interfaces/IPlayer.h"
#include "Kt/Entity/Interfaces/IPlayerOwned.h"
#include "Kt/Entity/Interfaces/ISpatial.h"
#include "Kt/Entity/Support/ArchivableEntityPtr.h"
#include "Kt/Galaxy/GalaxySetup.h"

namespace Yarv
{

namespace
{

// Guards each array lookup by player; the -1 that marks a front without a leader fails it too.
bool IsLanePlayer(int playerIndex)
{
    return playerIndex >= 0 && playerIndex < IPlanetConnection::PLAYER_COUNT;
}

} // namespace

void IPlanetConnection::PlayerCultureInfo::Load(Archive& archive)
{
    archive.ReadInt(L"playerIndex", playerIndex);
    archive.ReadFloat(L"cultureRate", cultureRate);
    archive.ReadFloat(L"culturePoints", culturePoints);
    archive.ReadFloat(L"prevCulturePoints", prevCulturePoints);
}

void IPlanetConnection::PlayerCultureInfo::Save(Archive& archive) const
{
    archive.WriteInt(L"playerIndex", playerIndex);
    archive.WriteFloat(L"cultureRate", cultureRate);
    archive.WriteFloat(L"culturePoints", culturePoints);
    archive.WriteFloat(L"prevCulturePoints", prevCulturePoints);
}

CheckSum IPlanetConnection::PlayerCultureInfo::GetCheckSum() const
{
    return CheckSum(playerIndex) + CheckSum::FromFloat(cultureRate) + CheckSum::FromFloat(culturePoints) +
           CheckSum::FromFloat(prevCulturePoints);
}

IPlanetConnection::PlayerCultureInfoWithLeader::PlayerCultureInfoWithLeader()
{
    for (int i = 0; i < PLAYER_COUNT; ++i)
    {
        // An entry's position is its player's index; AddCultureRate asserts this and Load rejects
        // a save that breaks it.
        playerCultureInfo[i].playerIndex = i;
    }
}

IPlanetConnection::PlayerCultureInfo IPlanetConnection::PlayerCultureInfoWithLeader::GetLeaderInfo() const
{
    if (!IsLanePlayer(leaderIndex))
    {
        // A front without a leader yields a default entry, returned by value, so callers need no
        // null check.
        return PlayerCultureInfo();
    }
    return playerCultureInfo[leaderIndex];
}

// Moves one front by a time step. The strongest rate is found first, then turned into a gain or
// loss for the leader alone, since a rival can only build up points after the old leader has been
// worn down and dropped. The scale applies to growth, wear and decay alike.
void IPlanetConnection::PlayerCultureInfoWithLeader::Advance(float dt, float scale, float decayRate)
{
    float best = 0.0f;
    int bestIndex = -1;
    float sum = 0.0f;
    for (int i = 0; i < PLAYER_COUNT; ++i)
    {
        const float rate = playerCultureInfo[i].cultureRate;
        sum += rate;
        // Only a positive rate can lead; a tie keeps the lower index.
        if (rate > best)
        {
            best = rate;
            bestIndex = i;
        }
    }
    float amount = 0.0f;
    if (bestIndex == -1)
    {
        // Nobody pushes: the leader's points decay. The constant is a speed; its sign is not
        // trusted, since a positive one would grow points that nobody supplies.
        amount = -Math::Abs(decayRate);
    }
    else
    {
        // An unled front goes to the strongest pusher, who then takes the growth branch below and
        // gains points in this same step.
        if (leaderIndex == -1)
        {
            leaderIndex = bestIndex;
        }
        // With rates 3 and 1 the leader at 3 gains 3 * 3 / 4 = 2.25, before time and scale; alone
        // it gains its full 3. The test on the sum avoids a division by zero when negative rates
        // cancel the positive ones.
        if (bestIndex == leaderIndex)
        {
            // Others pushing into the front slow the leader's growth below its own rate.
            amount = sum <= 0.0f ? best : best * best / sum;
        }
        else
        {
            // A stronger rival wears the leader's points down at the difference of their rates.
            amount = playerCultureInfo[leaderIndex].cultureRate - best;
            // The best rate is the highest on the front, so the leader's cannot exceed it. A
            // leader at 1 facing a rival at 3 loses 2, and equal rates give 0.
            ASSERT_TEXT(amount <= 0.0f, L"leaderRate <= 0.f");
        }
    }
    if (leaderIndex != -1)
    {
        float& points = playerCultureInfo[leaderIndex].culturePoints;
        points += amount * dt * scale;
        // Exactly 0 points keeps the leader; only a value below 0 drops it. The front then stays
        // unled until the next step, and the loop below clears the negative remainder, so it has
        // to come after this test.
        if (points < 0.0f)
        {
            leaderIndex = -1;
        }
    }
    for (int i = 0; i < PLAYER_COUNT; ++i)
    {
        if (i != leaderIndex)
        {
            playerCultureInfo[i].culturePoints = 0.0f;
        }
    }
}

void IPlanetConnection::PlayerCultureInfoWithLeader::Load(Archive& archive)
{
    int elementCount = PLAYER_COUNT;
    archive.ReadInt(L"playerCultureInfoCount", elementCount);
    ASSERT_TEXT(elementCount == PLAYER_COUNT, L"elementCount == data->Size()");
    // Checked before any entry is read, so a wrong count leaves the entries as they were.
    if (elementCount != PLAYER_COUNT)
    {
        // Every front holds exactly one entry per normal player; anything else is a damaged save.
        archive.SetFailed();
        return;
    }
    for (int i = 0; i < PLAYER_COUNT; ++i)
    {
        archive.ReadBlock(L"playerCultureInfo", playerCultureInfo[i]);
    }
    archive.ReadInt(L"leaderIndex", leaderIndex);
    // A front's entries are its players by position, and a leader is one of them: a save that says
    // otherwise would make the culture step index outside the front.
    bool isValid = leaderIndex == -1 || IsLanePlayer(leaderIndex);
    for (int i = 0; i < PLAYER_COUNT; ++i)
    {
        isValid = isValid && playerCultureInfo[i].playerIndex == i;
    }
    if (!isValid)
    {
        archive.SetFailed();
    }
}

void IPlanetConnection::PlayerCultureInfoWithLeader::Save(Archive& archive) const
{
    archive.WriteInt(L"playerCultureInfoCount", PLAYER_COUNT);
    for (int i = 0; i < PLAYER_COUNT; ++i)
    {
        archive.WriteBlock(L"playerCultureInfo", playerCultureInfo[i]);
    }
    archive.WriteInt(L"leaderIndex", leaderIndex);
}

CheckSum IPlanetConnection::PlayerCultureInfoWithLeader::GetCheckSum() const
{
    CheckSum sum;
    for (int i = 0; i < PLAYER_COUNT; ++i)
    {
        sum += playerCultureInfo[i].GetCheckSum();
    }
    return sum + CheckSum(leaderIndex);
}

void IPlanetConnection::SetUp(PlanetConnectionType::Enum type, Entity* pEndPointA, Entity* pEndPointB)
{
    // Measures the distance between the end points once; the length is then stored and does not
    // follow later movement.
    SetUp(type, pEndPointA, pEndPointB, ISpatial::GetDistance(pEndPointA, pEndPointB));
}

void IPlanetConnection::SetUp(PlanetConnectionType::Enum type, Entity* pEndPointA, Entity* pEndPointB, float length)
{
    m_Type = type;
    m_pEndPointA = pEndPointA;
    m_pEndPointB = pEndPointB;
    m_Length = length;
    // A zero length is only logged and still stored; UpdateCulture tests for it before dividing.
    if (m_Length == 0.0f)
    {
        LOG(L"*** warning - overlapping planets detected ***\n");
    }
}

Entity* IPlanetConnection::GetOtherEndPoint(const Entity* pWell) const
{
    // Without this test a null argument would match an end point that is itself null and return
    // the opposite end.
    if (pWell == nullptr)
    {
        return nullptr;
    }
    if (pWell == m_pEndPointA)
    {
        return m_pEndPointB;
    }
    if (pWell == m_pEndPointB)
    {
        return m_pEndPointA;
    }
    return nullptr;
}

// Rates are sums built up by AddCultureRate, so they must be cleared before a new round of adding,
// or the old contributions would count again. Points and leaders stay, as they carry the progress
// of the fronts.
void IPlanetConnection::ResetCultureRates()
{
    for (int i = 0; i < PLAYER_COUNT; ++i)
    {
        m_FromA.playerCultureInfo[i].cultureRate = 0.0f;
        m_FromB.playerCultureInfo[i].cultureRate = 0.0f;
    }
}

void IPlanetConnection::AddCultureRate(const Entity* pFromEndPoint, int playerIndex, float rate)
{
    PlayerCultureInfoWithLeader* pFront = nullptr;
    // The null tests keep a null argument from matching an unset end point. An entity that is
    // neither end is reported and adds nothing.
    if (pFromEndPoint != nullptr && pFromEndPoint == m_pEndPointA)
    {
        pFront = &m_FromA;
    }
    else if (pFromEndPoint != nullptr && pFromEndPoint == m_pEndPointB)
    {
        pFront = &m_FromB;
    }
    ASSERT(pFront != NULL);
    if (pFront == nullptr || !IsLanePlayer(playerIndex))
    {
        ASSERT(IsLanePlayer(playerIndex));
        return;
    }
    PlayerCultureInfo& info = pFront->playerCultureInfo[playerIndex];
    ASSERT_TEXT(info.playerIndex == playerIndex, L"playerCultureInfo->At(playerIndex).playerIndex == playerIndex");
    // Several sources of one player add up: 2 and then 1.5 from the same end give a rate of 3.5.
    info.cultureRate += rate;
}

void IPlanetConnection::UpdateCulture(float dt)
{
    // Other connection types return before anything is touched, so their points and previous
    // points stay as they are.
    if (m_Type != PlanetConnectionType::PhaseLane)
    {
        return;
    }
    // The old points have to be copied before the fronts advance, or the previous and current
    // values would be equal.
    for (int i = 0; i < PLAYER_COUNT; ++i)
    {
        m_FromA.playerCultureInfo[i].prevCulturePoints = m_FromA.playerCultureInfo[i].culturePoints;
        m_FromB.playerCultureInfo[i].prevCulturePoints = m_FromB.playerCultureInfo[i].culturePoints;
    }
    const Galaxy* const pGalaxy = GetOwner() != nullptr ? GetOwner()->GetGalaxy() : nullptr;
    const GameOptions options = pGalaxy != nullptr ? pGalaxy->GetGalaxySetup().gameOptions : GameOptions();
    // Points are gained relative to this length: a lane twice as long advances at half the speed,
    // one half as long at double.
    const float referenceLength =
        g_GameplayConstantsSystem.GetCultureSpeedData(options).cultureConnectionReferenceLength;
    const float decayRate = g_GameplayConstantsSystem.GetCultureData().cultureDecayRate;
    // A lane of no length carries no culture rather than an endless amount.
    const float scale = m_Length > 0.0f ? referenceLength / m_Length : 0.0f;
    m_FromA.Advance(dt, scale, decayRate);
    m_FromB.Advance(dt, scale, decayRate);
    // Must follow both advances, because it compares the new points of the two fronts and Advance
    // itself sets no upper limit.
    BalanceLeaders();
}

// Keeps the two leaders' points together within the maximum, as if they met somewhere along the
// lane. A lone leader is merely capped. The same rule holds when one player leads both fronts.
void IPlanetConnection::BalanceLeaders()
{
    PlayerCultureInfo* const pLeaderA =
        m_FromA.leaderIndex != -1 ? &m_FromA.playerCultureInfo[m_FromA.leaderIndex] : nullptr;
    PlayerCultureInfo* const pLeaderB =
        m_FromB.leaderIndex != -1 ? &m_FromB.playerCultureInfo[m_FromB.leaderIndex] : nullptr;
    if (pLeaderA == nullptr && pLeaderB == nullptr)
    {
        return;
    }
    if (pLeaderB == nullptr)
    {
        pLeaderA->culturePoints = Math::Min(pLeaderA->culturePoints, MAX_CULTURE_POINTS);
        return;
    }
    if (pLeaderA == nullptr)
    {
        pLeaderB->culturePoints = Math::Min(pLeaderB->culturePoints, MAX_CULTURE_POINTS);
        return;
    }
    float& pointsA = pLeaderA->culturePoints;
    float& pointsB = pLeaderB->culturePoints;
    if (pointsA + pointsB > MAX_CULTURE_POINTS)
    {
        // Each side gives up the excess in proportion to the other side's share of the push.
        const float combinedRate = pLeaderA->cultureRate + pLeaderB->cultureRate;
        // Without a positive combined rate there are no shares to compute, so each side gives up
        // half and the division is avoided.
        const float shareA = combinedRate > 0.0f ? pLeaderA->cultureRate / combinedRate : 0.5f;
        const float shareB = combinedRate > 0.0f ? pLeaderB->cultureRate / combinedRate : 0.5f;
        // With rates 3 and 1 the shares are 0.75 and 0.25, so of an excess of 8 side A gives up 2
        // and side B 6. The shares add up to 1, so exactly the excess is removed.
        const float excess = pointsA + pointsB - MAX_CULTURE_POINTS;
        pointsA -= (1.0f - shareA) * excess;
        pointsB -= (1.0f - shareB) * excess;
        // The two sides now add up to the maximum, so one below zero means the other lies above
        // the limit. The first is set to 0 and the cap gives the other the whole lane.
        if (pointsA < 0.0f)
        {
            pointsB = Math::Min(pointsB - pointsA, MAX_CULTURE_POINTS);
            pointsA = 0.0f;
        }
        if (pointsB < 0.0f)
        {
            pointsA = Math::Min(pointsA - pointsB, MAX_CULTURE_POINTS);
            pointsB = 0.0f;
        }
    }
    ASSERT_TEXT(pointsA + pointsB <= MAX_CULTURE_POINTS + 1.0f,
                L"(leaderInfoFromA->culturePoints + leaderInfoFromB->culturePoints) <= (MaxCulturePoints + 1.0f)");
}

// Points into the connection's own array, so the result lives no longer than the connection and
// shows later updates; an index outside the front gives null.
const IPlanetConnection::PlayerCultureInfo* IPlanetConnection::GetPlayerCultureInfoFromA(int playerIndex) const
{
    return IsLanePlayer(playerIndex) ? &m_FromA.playerCultureInfo[playerIndex] : nullptr;
}

const IPlanetConnection::PlayerCultureInfo* IPlanetConnection::GetPlayerCultureInfoFromB(int playerIndex) const
{
    return IsLanePlayer(playerIndex) ? &m_FromB.playerCultureInfo[playerIndex] : nullptr;
}

// Adds up both fronts as seen by one player: a leader that is the player or at peace with it
// counts for it, any other against it. An own front at 0.6 and a hostile one at 0.3 give 0.3. If
// the player cannot be found, only its own fronts count in its favour.
float IPlanetConnection::GetCultureValueFor(int playerIndex) const
{
    const Entity* const pPlayer = IPlayerOwned::GetPlayerFromIndex(playerIndex, GetOwner());
    const IPlayer* const pIPlayer = pPlayer != nullptr ? pPlayer->GetIPlayerPtr() : nullptr;
    float value = 0.0f;
    for (const PlayerCultureInfoWithLeader* pFront : {&m_FromA, &m_FromB})
    {
        if (pFront->leaderIndex == -1)
        {
            continue;
        }
        const float share = pFront->playerCultureInfo[pFront->leaderIndex].GetCulturePerc();
        const bool isAtPeace =
            pFront->leaderIndex == playerIndex || (pIPlayer != nullptr && pIPlayer->IsAtPeaceWith(pFront->leaderIndex));
        value += isAtPeace ? share : -share;
    }
    return value;
}

int IPlanetConnection::GetDominantPlayer() const
{
    const PlayerCultureInfo leaderA = m_FromA.GetLeaderInfo();
    const PlayerCultureInfo leaderB = m_FromB.GetLeaderInfo();
    // One player leading from both ends has its two fronts added together, while with different
    // leaders one front must reach the maximum alone.
    if (leaderA.playerIndex == leaderB.playerIndex)
    {
        return leaderA.culturePoints + leaderB.culturePoints >= 0.99f ? leaderA.playerIndex : -1;
    }
    if (leaderA.culturePoints >= MAX_CULTURE_POINTS)
    {
        return leaderA.playerIndex;
    }
    if (leaderB.culturePoints >= MAX_CULTURE_POINTS)
    {
        return leaderB.playerIndex;
    }
    return -1;
}

void IPlanetConnection::Load(Archive& archive)
{
    // The wrapper holds the address of the member, so reading through it sets the end point
    // itself. SetUp is not involved: the length comes from the save and is not measured again.
    ArchivableEntityPtr endPointA(&m_pEndPointA);
    archive.ReadSingleLine(L"endPointA", endPointA);
    ArchivableEntityPtr endPointB(&m_pEndPointB);
    archive.ReadSingleLine(L"endPointB", endPointB);
    archive.ReadFloat(L"length", m_Length);
    archive.ReadBlock(L"playerCultureInfoFromA", m_FromA);
    archive.ReadBlock(L"playerCultureInfoFromB", m_FromB);
    ArchiveEnum::Read(archive, L"type", m_Type, PlanetConnectionType::Count, &PlanetConnectionType::ToString);
}

void IPlanetConnection::Save(Archive& archive) const
{
    const ArchivableEntityPtr endPointA(&m_pEndPointA);
    archive.WriteSingleLine(L"endPointA", endPointA);
    const ArchivableEntityPtr endPointB(&m_pEndPointB);
    archive.WriteSingleLine(L"endPointB", endPointB);
    archive.WriteFloat(L"length", m_Length);
    archive.WriteBlock(L"playerCultureInfoFromA", m_FromA);
    archive.WriteBlock(L"playerCultureInfoFromB", m_FromB);
    ArchiveEnum::Write(archive, L"type", m_Type, &PlanetConnectionType::ToString);
}

CheckSum IPlanetConnection::GetCheckSum() const
{
    // Covers the end points and the full state of both fronts, including previous points and
    // leaders, but neither length nor type.
    return CheckSum::FromEntity(m_pEndPointA) + CheckSum::FromEntity(m_pEndPointB) + m_FromA.GetCheckSum() +
           m_FromB.GetCheckSum();
}

} // namespace Yarv
