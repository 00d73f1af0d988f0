/*
 * Runs the active particle simulations from two fixed-capacity pools and gathers statistics about
 * them. Time is added up between frames, then Update hands the whole sum to each simulation in one
 * step and destroys those that report they have ended; Render follows with the camera. While
 * simulations are being stepped, a flag blocks creating, releasing and running ahead, so the
 * active list changes only where the update loop expects it. The statistics keep a short ring of
 * frames and build a debug text report from the active list and from the peaks stored in the
 * definitions.
 */
#include "Kt/Render/Particle/ParticleSimulationSystem.h"

#include "Engine/Core/Core.h"
#include "Engine/Core/Settings.h"
#include "Engine/Debug/Report.h"
#include "Engine/Math/Math.h"
#include "Kt/Render/Particle/ParticleAffector.h"
#include "Kt/Render/Particle/ParticleSimulationDefinition.h"

#include <algorithm>

namespace Yarv
{

ParticleSimulationSystem g_ParticleSimulationSystem;

namespace
{

const wchar_t* const PARTICLE_STAT_NAMES[ParticleStats::Count] = {L"Particle Pool - Max", L"Particle Pool - Used",
                                                                  L"Sim Pool - Max",      L"Sim Pool - Used",
                                                                  L"Sims Updated",        L"Particles Affected"};

} // namespace

const wchar_t* ParticleStats::GetName(int index)
{
    return index >= 0 && index < Count ? PARTICLE_STAT_NAMES[index] : L"";
}

// Moves to the next slot of the ring, going back to slot 0 after the last, and zeroes it because
// it still holds the counts of the oldest frame.
void ParticleStats::NextFrame()
{
    m_Current = Math::Wrap(m_Current + 1, 0, HISTORY - 1);
    for (int i = 0; i < Count; ++i)
    {
        m_Values[m_Current][i] = 0;
    }
}

// An averaged value leaves out the current slot, since that frame is still being counted and would
// pull the result down. The division drops the fraction: if HISTORY were 5 and the other frames
// held 3, 3, 4 and 4, the result would be 14 / 4 = 3.
uint32_t ParticleStats::GetValue(int index) const
{
    if (index < 0 || index >= Count)
    {
        return 0;
    }
    if (!IsAveraged(index))
    {
        return m_Values[m_Current][index];
    }
    uint32_t sum = 0;
    for (int frame = 0; frame < HISTORY; ++frame)
    {
        if (frame != m_Current)
        {
            sum += m_Values[frame][index];
        }
    }
    return sum / (HISTORY - 1);
}

namespace
{

// One line of either report table. The weight only orders the table of worst simulations and is
// never printed.
struct ReportRow
{
    const ParticleSimulationDefinition* pDefinition = nullptr;
    int instances = 0;
    int particleCount = 0;
    float updateTime = 0.0f;
    float weight = 0.0f;
};

constexpr int REPORT_ROWS = 10;

void AddReportTable(DebugTextRender::StringInfoVector& list, const std::vector<ReportRow>& rows, const wchar_t* empty,
                    const wchar_t* title, const wchar_t* countTitle, const wchar_t* timeTitle,
                    const wchar_t* instancesTitle)
{
    const Color yellow(NAMED_COLOR_YELLOW);
    const Color white(NAMED_COLOR_WHITE);
    const Color clear(0.0f, 0.0f, 0.0f, 0.0f);
    if (rows.empty())
    {
        DebugTextRender::AddString(list, yellow, clear, L"%s", empty);
        return;
    }
    DebugTextRender::AddString(list, yellow, clear, L"%-40s %-20s %-20s %-15s", title, countTitle, timeTitle,
                               instancesTitle);
    for (size_t i = 0; i < rows.size(); ++i)
    {
        // Reached only when there is a further row, so ten rows print without the dots, while
        // twelve print ten rows and then the dots.
        if (static_cast<int>(i) == REPORT_ROWS)
        {
            DebugTextRender::AddString(list, white, clear, L"...");
            break;
        }
        const ReportRow& row = rows[i];
        // Times are held in seconds and shown in milliseconds.
        DebugTextRender::AddString(list, white, clear, L"%-40s %-20d %-20.2f %-15d", row.pDefinition->GetName(),
                                   row.particleCount, row.updateTime * 1000.0f, row.instances);
    }
}

} // namespace

void ParticleStats::BuildReport(DebugTextRender::StringInfoVector& list, const ParticleSimulationSystem& system,
                                const ParticleSimulationDefinitionSystem& definitions) const
{
    const Color white(NAMED_COLOR_WHITE);
    const Color clear(0.0f, 0.0f, 0.0f, 0.0f);
    DebugTextRender::AddString(list, white, clear, L"");
    for (int i = 0; i < Count; ++i)
    {
        DebugTextRender::AddString(list, white, clear, L"%-30s:%d", GetName(i), static_cast<int>(GetValue(i)));
    }

    // One row per definition with running simulations, in the order they were first met, then by
    // their particles (a stable sort keeps ties in that order).
    std::vector<ReportRow> active;
    for (int i = 0; i < system.GetNumActiveSimulations(); ++i)
    {
        const ParticleSimulation& simulation = *system.GetActiveSimulationAt(i);
        const ParticleSimulationDefinition* const pDefinition = &simulation.GetDefinition();
        auto found = std::find_if(active.begin(), active.end(),
                                  [pDefinition](const ReportRow& row) { return row.pDefinition == pDefinition; });
        if (found == active.end())
        {
            active.push_back(ReportRow{pDefinition});
            // Adding a row may move the vector's storage and invalidate the iterator, so it is
            // taken again from the end.
            found = active.end() - 1;
        }
        ++found->instances;
        // Counts and times are summed over the instances: two simulations of one definition with
        // 30 and 50 particles give one row with 80 particles and 2 instances.
        found->particleCount += simulation.GetParticleCount();
        found->updateTime += simulation.GetLastUpdateTime();
    }
    std::stable_sort(active.begin(), active.end(),
                     [](const ReportRow& a, const ReportRow& b) { return a.particleCount > b.particleCount; });
    DebugTextRender::AddString(list, white, clear, L"");
    AddReportTable(list, active, L"No active particle simulations...", L"(Active Simulations)", L"TotalParticleCount",
                   L"TotalUpdateTime(ms)", L"Instances");

    std::vector<ReportRow> worst;
    for (int i = 0; i < definitions.GetNumDefinitions(); ++i)
    {
        const ParticleSimulationDefinition* const pDefinition = definitions.GetDefinitionAt(i);
        // Peaks are recorded by the simulation system's Update, so a definition that was loaded
        // but never seen running there is left out.
        if (pDefinition->maxInstances > 0)
        {
            // The weight estimates the cost of all instances at their worst: 4 instances at 0.002
            // seconds weigh 0.008 and rank above a single one at 0.005. The peaks are tracked
            // separately and may come from different frames.
            worst.push_back(ReportRow{pDefinition, pDefinition->maxInstances, pDefinition->maxParticleCount,
                                      pDefinition->maxUpdateTime,
                                      static_cast<float>(pDefinition->maxInstances) * pDefinition->maxUpdateTime});
        }
    }
    std::stable_sort(worst.begin(), worst.end(),
                     [](const ReportRow& a, const ReportRow& b) { return a.weight > b.weight; });
    DebugTextRender::AddString(list, white, clear, L"");
    AddReportTable(list, worst, L"No particle simulations created...", L"(Worst Simulations)", L"MaxParticleCount",
                   L"MaxUpdateTime(ms)", L"MaxInstances");
    DebugTextRender::AddString(list, white, clear, L"");
}

void ParticleStats::Report(const ParticleSimulationSystem& system,
                           const ParticleSimulationDefinitionSystem& definitions) const
{
    DebugTextRender::StringInfoVector list;
    BuildReport(list, system, definitions);
    DebugTextRender::RenderColumns(5, 10, list, DebugTextRender::ALIGN_TOP_LEFT, true, L' ');
}

// The pools only learn their element sizes here; their capacity is set in SetUp.
ParticleSimulationSystem::ParticleSimulationSystem()
    : m_ParticlePool(sizeof(Particle)), m_SimulationPool(sizeof(ParticleSimulation))
{
}

ParticleSimulationSystem::~ParticleSimulationSystem()
{
    ASSERT(!m_IsSetUp);
}

void ParticleSimulationSystem::SetUp()
{
    SetUp(Settings::GetInt(SettingIndex::MaxParticleCount),
          Settings::GetInt(SettingIndex::MaxParticleSimulationsCount));
}

// Values below the minimums are raised to them, so a low setting still leaves some room. ShutDown
// must come before a second SetUp.
void ParticleSimulationSystem::SetUp(int maxParticles, int maxSimulations)
{
    ASSERT(!m_IsSetUp);
    m_ParticleCapacity = std::max(maxParticles, MIN_PARTICLES);
    m_SimulationCapacity = std::max(maxSimulations, MIN_SIMULATIONS);
    m_ParticlePool.Setup(static_cast<unsigned>(m_ParticleCapacity));
    m_SimulationPool.Setup(static_cast<unsigned>(m_SimulationCapacity));
    m_ActiveSimulations.reserve(static_cast<size_t>(m_SimulationCapacity));
    m_ParticlesInUse = 0;
    m_AccumulatedTime = 0.0f;
    m_IsSetUp = true;
}

// Simulations live in the simulation pool and must be destroyed before it is released. Going from
// the back means no remaining entries have to shift.
void ParticleSimulationSystem::ShutDown()
{
    if (!m_IsSetUp)
    {
        return;
    }
    ASSERT_TEXT(!m_IsUpdating, L"!m_IsUpdating");
    while (!m_ActiveSimulations.empty())
    {
        DestroySimulation(static_cast<int>(m_ActiveSimulations.size()) - 1);
    }
    m_ParticlePool.Release();
    m_SimulationPool.Release();
    m_AccumulatedTime = 0.0f;
    m_IsSetUp = false;
}

RandomStream& ParticleSimulationSystem::GetRandomStream()
{
    return g_Core.GetNonDeterministicRandomStream();
}

// The limit is kept by the system's own counter, so it holds whatever the pool itself would do
// when full. Each particle taken must come back through GiveBackParticle, or its place stays
// occupied.
Particle* ParticleSimulationSystem::TakeParticle()
{
    if (!m_IsSetUp || m_ParticlesInUse >= m_ParticleCapacity)
    {
        ++m_ParticleFailures;
        return nullptr;
    }
    ++m_ParticlesInUse;
    return m_ParticlePool.New<Particle>();
}

void ParticleSimulationSystem::GiveBackParticle(Particle* pParticle)
{
    if (pParticle == nullptr)
    {
        return;
    }
    --m_ParticlesInUse;
    m_ParticlePool.Delete(pParticle);
}

void ParticleSimulationSystem::CreateSimulation(const ParticleSimulationDefinitionRef& ref,
                                                ParticleSimulationController& controller)
{
    CreateSimulation(ref.Get(), controller);
}

// Returns nothing, so a caller sees the outcome through the controller. A null definition or a
// system that is not set up is passed over silently; a full simulation list is counted as a
// failure.
void ParticleSimulationSystem::CreateSimulation(ParticleSimulationDefinition* pDefinition,
                                                ParticleSimulationController& controller)
{
    if (pDefinition == nullptr || !m_IsSetUp)
    {
        return;
    }
    ASSERT_TEXT(!m_IsUpdating, L"!m_IsUpdating");
    // A controller runs one simulation at a time.
    if (m_IsUpdating || controller.GetParticleSimulation() != nullptr)
    {
        return;
    }
    if (static_cast<int>(m_ActiveSimulations.size()) >= m_SimulationCapacity)
    {
        ++m_SimulationFailures;
        return;
    }
    // The system passes itself as the pools, so the simulation takes its particles from here.
    ParticleSimulation* const pSimulation = m_SimulationPool.New<ParticleSimulation>(
        *pDefinition, controller, static_cast<ParticleSimulationPools&>(*this));
    m_ActiveSimulations.push_back(pSimulation);
    // The flag starts out true and is cleared here, so a controller's own affectors are set up
    // with its first simulation and not again while the flag stays clear. Setup makes the
    // definition their owner and applies them to all of its emitters; empty slots are skipped.
    if (controller.NeedsAffectorSetup())
    {
        controller.ClearNeedsAffectorSetup();
        for (int i = 0; i < controller.GetNumExposedAffectors(); ++i)
        {
            ParticleAffector* const pAffector = controller.GetExposedAffector(i);
            if (pAffector != nullptr)
            {
                pAffector->SetOwner(pDefinition);
                pAffector->AffectAllEmitters(pDefinition->GetNumEmitters());
            }
        }
    }
}

// The entry leaves the list before the object is destroyed, so the list never holds a dead
// pointer. Erasing keeps the order and moves the next simulation to this index, which the loop in
// Update relies on.
void ParticleSimulationSystem::DestroySimulation(int index)
{
    ParticleSimulation* const pSimulation = m_ActiveSimulations[static_cast<size_t>(index)];
    m_ActiveSimulations.erase(m_ActiveSimulations.begin() + index);
    m_SimulationPool.Delete(pSimulation);
}

// Steps a single simulation forward at once, for example so that an effect appears already under
// way. The accumulated time of the system is not touched.
void ParticleSimulationSystem::RunAhead(ParticleSimulationController& controller, float seconds)
{
    ASSERT_TEXT(!m_IsUpdating, L"!m_IsUpdating");
    ParticleSimulation* const pSimulation = controller.GetParticleSimulation();
    // Written as a negated comparison so that a NaN is turned away along with zero and negative
    // times.
    if (pSimulation == nullptr || m_IsUpdating || !(seconds > 0.0f))
    {
        return;
    }
    // Whole quanta, as the frames step it.
    const int quanta = Math::Floor(std::min(seconds, MAX_RUN_AHEAD) / TIME_QUANTUM + 0.5f);
    bool isFinished = false;
    // The flag keeps the list unchanged during the steps. It must be lowered before the release
    // below, because ReleaseSimulation refuses to act while it is set.
    m_IsUpdating = true;
    for (int i = 0; i < quanta && !isFinished; ++i)
    {
        pSimulation->Update(TIME_QUANTUM, isFinished);
    }
    m_IsUpdating = false;
    if (isFinished)
    {
        ReleaseSimulation(controller);
    }
}

// The simulation is found by the address of its controller. As a controller runs one at a time,
// the search stops at the first match; without a match nothing happens.
void ParticleSimulationSystem::ReleaseSimulation(ParticleSimulationController& controller)
{
    ASSERT_TEXT(!m_IsUpdating, L"! m_IsUpdating");
    if (m_IsUpdating)
    {
        return;
    }
    for (size_t i = 0; i < m_ActiveSimulations.size(); ++i)
    {
        if (&m_ActiveSimulations[i]->GetController() == &controller)
        {
            DestroySimulation(static_cast<int>(i));
            return;
        }
    }
}

// Only ticks divisible by five add time: tick 10 counts, tick 11 adds nothing. The sum waits for
// the next Update, which spends it and sets it back to zero.
void ParticleSimulationSystem::AccumulateTime(float seconds, int tick)
{
    // A game that draws nothing keeps no particle time.
    if (m_IsSetUp && tick % 5 == 0)
    {
        m_AccumulatedTime += seconds;
    }
}

void ParticleSimulationSystem::Update()
{
    ASSERT_TEXT(!m_IsUpdating, L"!m_IsUpdating");
    m_Stats.Set(ParticleStats::ParticlePoolMax, static_cast<uint32_t>(m_ParticleCapacity));
    m_Stats.Set(ParticleStats::SimPoolMax, static_cast<uint32_t>(m_SimulationCapacity));
    // With no time gathered since the last call nothing is stepped, but the peaks and pool figures
    // below are still refreshed.
    if (m_AccumulatedTime > 0.0f)
    {
        m_IsUpdating = true;
        size_t i = 0;
        while (i < m_ActiveSimulations.size())
        {
            ParticleSimulation* const pSimulation = m_ActiveSimulations[i];
            bool isFinished = false;
            // Counted before the step, so particles that die in it are included and those emitted
            // in it are not.
            m_Stats.Add(ParticleStats::ParticlesAffected, static_cast<uint32_t>(pSimulation->GetParticleCount()));
            pSimulation->Update(m_AccumulatedTime, isFinished);
            m_Stats.Add(ParticleStats::SimsUpdated, 1);
            if (isFinished)
            {
                // Calls DestroySimulation directly, as ReleaseSimulation would refuse during an
                // update. The index stays put because the next simulation has moved into it;
                // advancing would skip that one for this frame.
                DestroySimulation(static_cast<int>(i));
            }
            else
            {
                ++i;
            }
        }
        m_IsUpdating = false;
        m_AccumulatedTime = 0.0f;
    }
    // Runs after the finished simulations are gone, so their definitions are not read through dead
    // pointers. The particle and time peaks are those of a single simulation, not sums over a
    // definition's instances.
    for (ParticleSimulation* pSimulation : m_ActiveSimulations)
    {
        ParticleSimulationDefinition& definition = pSimulation->GetDefinition();
        definition.maxInstances = std::max(definition.maxInstances, definition.instances);
        definition.maxParticleCount = std::max(definition.maxParticleCount, pSimulation->GetParticleCount());
        definition.maxUpdateTime = std::max(definition.maxUpdateTime, pSimulation->GetLastUpdateTime());
    }
    m_Stats.Set(ParticleStats::ParticlePoolUsed, static_cast<uint32_t>(m_ParticlesInUse));
    m_Stats.Set(ParticleStats::SimPoolUsed, static_cast<uint32_t>(m_ActiveSimulations.size()));
}

// Every active simulation gets its render basis for this camera before the renderer starts, so
// none is drawn with the basis of an earlier view.
void ParticleSimulationSystem::Render(const GalaxyCamera& camera)
{
    for (ParticleSimulation* pSimulation : m_ActiveSimulations)
    {
        pSimulation->UpdateRenderBasis(camera);
    }
    m_Renderer.Render(camera);
}

} // namespace Yarv
