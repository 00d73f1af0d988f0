#pragma once

#include "Engine/Archive/Archivable.h"
#include "Engine/DataStructures/DynamicVector.h"
#include "Engine/DataStructures/FixedArray.h"
#include "Engine/DataStructures/FixedVector.h"
#include "Engine/Math/Rectangle.h"
#include "Engine/Render/Color.h"
#include "Kt/Core/GameEventType.h"
#include "Kt/Research/ResearchField.h"

#include <cstdint>
#include <string>

namespace Yarv
{

// A race's look, sound and race-wide constants that belong to no one ship or planet. Pure
// definition data: read once with the race, never changed in a game, never saved with one and no
// part of the checksum.
//
// Sounds, brushes, particle effects and meshes are held by name: the audio, window and rendering
// systems look them up when they play or draw them. An empty name stands for nothing.
class PlayerDataDef final : public Archivable
{
public:
    static constexpr int NAME_SIZE = 256;
    static constexpr int MAX_DEBRIS_MESH_COUNT = 10;
    static constexpr int MAX_FLEET_ICON_COUNT = 10;
    static constexpr int MAX_RESEARCH_SCREEN_BLOCK_COUNT = 3;
    static constexpr int FLEET_LEVEL_COUNT = 9;
    static constexpr int PLANET_ELEVATOR_TYPE_COUNT = 7;
    static constexpr int HUD_SKIN_BRUSH_COUNT = 172;

    // The key of each planet elevator type and each HUD skin brush kind; null outside the range.
    static const wchar_t* GetPlanetElevatorTypeName(int type);
    static const wchar_t* GetHUDSkinBrushName(int kind);

    class DebrisData final : public Archivable
    {
    public:
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        FixedVector<std::wstring, MAX_DEBRIS_MESH_COUNT> largeMeshNames;
        FixedVector<std::wstring, MAX_DEBRIS_MESH_COUNT> smallMeshNames;
    };

    // The jump of the race's ships: charge-up, travel and exit, each with its variants between
    // stars and when destabilised, and the speeds and costs hyperspace starts from.
    class HyperspaceData final : public Archivable
    {
    public:
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        std::wstring chargeUpEffectName;
        std::wstring chargeUpEffectNameBetweenStars;
        std::wstring chargeUpEffectNameDestabilized;
        std::wstring chargeUpEffectSoundID;
        std::wstring travelEffectName;
        std::wstring travelEffectNameBetweenStars;
        std::wstring travelEffectNameDestabilized;
        std::wstring travelEffectSoundID;
        std::wstring exitEffectName;
        std::wstring exitEffectSoundID;
        float baseHyperspaceSpeed = 0.0f;
        float hyperspaceSpeedBetweenStarsMultiplier = 0.0f;
        float hyperspaceSpeedToFriendlyOrbitBodiesMultiplier = 0.0f;
        float baseHyperspaceAntiMatterCost = 0.0f;
        float baseHyperspaceChargeUpTime = 0.0f;
    };

    class ShieldData final : public Archivable
    {
    public:
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        float shieldAbsorbGrowthPerDamage = 0.0f;
        float shieldAbsorbDecayRate = 0.0f;
        float shieldAbsorbBaseMin = 0.0f;
        Color shieldColor;
    };

    // One sound per game event type.
    class GameEventData final : public Archivable
    {
    public:
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        FixedArray<std::wstring, GameEventType::Count> sounds;
    };

    class PlanetElevatorData final : public Archivable
    {
    public:
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        FixedArray<std::wstring, PLANET_ELEVATOR_TYPE_COUNT> meshNames;
    };

    class MusicThemeData final : public Archivable
    {
    public:
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        DynamicVector<std::wstring, 1> musicThemes;
        DynamicVector<std::wstring, 1> scareThemes;
        DynamicVector<std::wstring, 1> announcements;
    };

    class HUDSkinData final : public Archivable
    {
    public:
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        std::wstring loadScreenCharacterBrush;
        FixedVector<std::wstring, MAX_FLEET_ICON_COUNT> fleetIcons;
        FixedArray<std::wstring, HUD_SKIN_BRUSH_COUNT> brushes;
    };

    class ResearchScreenData final : public Archivable
    {
    public:
        class BlockInfo final : public Archivable
        {
        public:
            void Load(Archive& archive) override;
            void Save(Archive& archive) const override;

            Rectangle area;
            std::wstring backdrop;
            std::wstring tierIndicatorBackdrop;
            std::wstring title;
            std::wstring picture;
        };

        class FieldInfo final : public Archivable
        {
        public:
            void Load(Archive& archive) override;
            void Save(Archive& archive) const override;

            FixedVector<BlockInfo, MAX_RESEARCH_SCREEN_BLOCK_COUNT> blocks;
        };

        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        // The pact field has no page of its own: its entry is never read or written.
        FixedArray<FieldInfo, ResearchField::Count> fields;
        FixedArray<std::wstring, FLEET_LEVEL_COUNT> capitalShipSlotLevelPictures;
        FixedArray<std::wstring, FLEET_LEVEL_COUNT> shipSlotLevelPictures;
        // Set by every load; the research screen lays itself out anew and clears it.
        bool shouldRefreshResearchScreen = true;
    };

    class GameOverWindowData final : public Archivable
    {
    public:
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        std::wstring hasWonPicture;
        std::wstring hasLostPicture;
        std::wstring themeBackdropBrush;
        std::wstring hasWonMilitaryStatusFormatStringId;
        std::wstring hasLostMilitaryStatusFormatStringId;
        std::wstring hasWonDiplomaticStatusFormatStringId;
        std::wstring hasLostDiplomaticStatusFormatStringId;
        std::wstring hasWonMilitaryPhraseStringId;
        std::wstring hasLostMilitaryPhraseStringId;
        std::wstring hasWonDiplomaticPhraseStringId;
        std::wstring hasLostDiplomaticPhraseStringId;
    };

    // The names the galaxy generator gives computer players of the race.
    class AINameData final : public Archivable
    {
    public:
        void Load(Archive& archive) override;
        void Save(Archive& archive) const override;

        DynamicVector<std::wstring, 1> names;
    };

    void Load(Archive& archive) override;
    void Save(Archive& archive) const override;

    DebrisData debrisData;
    HyperspaceData hyperspaceData;
    ShieldData shieldData;
    GameEventData gameEventData;
    PlanetElevatorData planetElevatorData;
    MusicThemeData musicThemeData;
    HUDSkinData hudSkinData;
    ResearchScreenData researchScreenData;
    GameOverWindowData gameOverWindowData;
    AINameData aiNameData;
};

} // namespace Yarv
