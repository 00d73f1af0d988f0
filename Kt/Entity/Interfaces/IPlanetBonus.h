#pragma once

#include "Engine/Archive/ArchiveFields.h"
#include "Engine/String/FixedString.h"
#include "Kt/Entity/Interfaces/EntityInterface.h"
#include "Kt/Entity/Support/PlanetBonusType.h"

#include <cstdint>

namespace Yarv
{

class RandomStream;

// What a planet bonus gives its planet, and the range of ArtifactLevel stages from which the
// stage that uncovers it is chosen.
class IPlanetBonusDefinition : public FieldsArchivable<IPlanetBonusDefinition>
{
public:
    static constexpr int TEXT_SIZE = 256;

    void Fields(ArchiveFields& fields);
    // A range whose maximum is below its minimum is reported once it is read.
    void Load(Archive& archive) override;

    float GetFloatBonus(PlanetBonusFloatType::Enum type) const;
    int GetIntBonus(PlanetBonusIntType::Enum type) const;

    // A file without the range keys gets stage 0: the bonus then counts from the start.
    int minUpgradeLevelNeeded = 0;
    int maxUpgradeLevelNeeded = 0;
    FixedString<TEXT_SIZE> nameStringID;
    FixedString<TEXT_SIZE> descStringID;
    float floatBonuses[PlanetBonusFloatType::Count] = {};
    int32_t intBonuses[PlanetBonusIntType::Count] = {};
};

// A bonus hidden at a planet: it counts for the planet once the planet's ArtifactLevel stage
// reaches the stage chosen for it.
class IPlanetBonus : public EntityInterface
{
public:
    IPlanetBonus(Entity* pOwner, const IPlanetBonusDefinition& definition)
        : EntityInterface(pOwner), m_Definition(definition)
    {
    }

    const IPlanetBonusDefinition& GetDefinition() const { return m_Definition; }
    int GetUpgradeLevelNeeded() const { return m_UpgradeLevelNeeded; }
    // Draws the stage from the definition's range, both ends included.
    void ChooseUpgradeLevelNeeded(RandomStream& stream);
    float GetFloatBonus(PlanetBonusFloatType::Enum type) const { return m_Definition.GetFloatBonus(type); }
    int GetIntBonus(PlanetBonusIntType::Enum type) const { return m_Definition.GetIntBonus(type); }

    void Read(Archive& archive);
    void Write(Archive& archive) const;
    uint32_t GetCheckSum() const { return static_cast<uint32_t>(m_UpgradeLevelNeeded); }

protected:
    virtual ~IPlanetBonus() = default;

private:
    const IPlanetBonusDefinition& m_Definition;
    int32_t m_UpgradeLevelNeeded = -1;
};

} // namespace Yarv
