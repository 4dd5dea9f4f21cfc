/*
 * Owns the single ProgramState behind state(). InitProgramState builds a new state holding every
 * program-wide database access and record-position list. FreeProgramState takes that state down
 * again, giving each DbAccess its beforeFree call before it is destroyed. state() builds the state
 * on demand, while hasProgramState only reports whether one exists.
 */
#include "appshell/programstate.h"

#include "appshell/serialcounters.h"

namespace appshell {

namespace {
std::unique_ptr<ProgramState> g_state;

void freeAccess(std::unique_ptr<DbAccess> &access)
{
    // A null pointer is skipped, so a member that is already gone is no problem.
    if (access) {
        access->beforeFree();
        access.reset();
    }
}
} // namespace

void InitProgramState()
{
    // Freeing first means a repeated call releases the old objects through beforeFree instead of
    // dropping them along with the old pointer.
    FreeProgramState();
    auto s = std::make_unique<ProgramState>();
    // The program-wide objects, in their fixed order of creation.
    s->MailboxDb = std::make_unique<DbAccess>();
    s->CustomerRecordsDb = std::make_unique<DbAccess>();
    s->IncomingLetterPositions = std::make_unique<ShownRecordList>();
    s->MarketingDb = std::make_unique<DbAccess>();
    s->MainDb = std::make_unique<DbAccess>();
    s->ReplyPositions = std::make_unique<ShownRecordList>();
    s->EmployeePositions = std::make_unique<ShownRecordList>();
    s->EquipmentDb = std::make_unique<DbAccess>();
    s->FleetDb = std::make_unique<DbAccess>();
    s->QueryDb = std::make_unique<DbAccess>();
    s->InspectionDb = std::make_unique<DbAccess>();
    s->ExitGridPositions = std::make_unique<ShownRecordList>();
    s->WarehouseDb = std::make_unique<DbAccess>();
    s->EntryGridPositions = std::make_unique<ShownRecordList>();
    s->RefuelPositions = std::make_unique<platform::PositionList>();
    // The global is set only once every member exists, so state() never sees a half-built state.
    g_state = std::move(s);
    resetSerialCounterLoadState();
}

void FreeProgramState()
{
    // Nothing to do when the state is already freed or was never built, so a second call is
    // harmless.
    if (!g_state)
        return;
    ProgramState &s = *g_state;
    // Released in the same order they were created, not the reverse.
    freeAccess(s.MailboxDb);
    freeAccess(s.CustomerRecordsDb);
    s.IncomingLetterPositions.reset();
    freeAccess(s.MarketingDb);
    freeAccess(s.MainDb);
    s.ReplyPositions.reset();
    s.EmployeePositions.reset();
    freeAccess(s.EquipmentDb);
    freeAccess(s.FleetDb);
    freeAccess(s.QueryDb);
    freeAccess(s.InspectionDb);
    s.ExitGridPositions.reset();
    freeAccess(s.WarehouseDb);
    s.EntryGridPositions.reset();
    s.RefuelPositions.reset();
    g_state.reset();
}

ProgramState &state()
{
    // Code that runs without a start-up (a page under test, say) gets a
    // fresh state rather than a dangling one.
    if (!g_state)
        InitProgramState();
    return *g_state;
}

bool hasProgramState()
{
    return g_state != nullptr;
}

} // namespace appshell
