#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/FixedArray.h"

#include <cstdint>

namespace Yarv
{

class Entity;

// The timed turn of a planet into a ruin: three kinds of ruin, each with its own countdown. When a
// countdown ends the planet takes its ruined look.
class PlanetRuin : public Archivable
{
public:
    static constexpr int RUIN_TYPE_COUNT = 3;

    class ProgressInfo : public Archivable
    {
    public:
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;
        uint32_t GetCheckSum() const;

        bool isStarted = false;
        float timeRemaining = 0.0f;
    };

    explicit PlanetRuin(Entity* pPlanet) : m_pPlanet(pPlanet) {}

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;
    uint32_t GetCheckSum() const;

    void Update(float elapsed);

    int GetCurrentRuinType() const { return m_CurrRuinType; }
    // Null, after the assertion, outside the three types.
    ProgressInfo* GetProgressInfo(int ruinType);

private:
    Entity* m_pPlanet;
    int32_t m_CurrRuinType = 0;
    FixedArray<ProgressInfo, RUIN_TYPE_COUNT> m_ProgressInfo;
};

} // namespace Yarv
