#pragma once
// Program-wide state: created by InitProgramState in the order below, freed
// by FreeProgramState whichever way the program ends.
#include "appshell/dbaccess.h"
#include "platform/recordset.h"

#include <QString>
#include <memory>

namespace appshell {

struct OperatorSessionData {
    // The account logged in with and the position of its 操作员 record: the
    // account is known by these, not by its name.
    QString 登陆帐号;
    qint64 帐号位置 = 0;
    QString 姓名;
    QString 级别;
    QString 权限;
    QString 部门;
};

struct SerialCountersData {
    // Next numbers (9 characters) and the counts of numbers issued.
    QString 业务单号, 检货号, 发货清单号, 调度单号;
    qint64 业务单号次数 = 0, 检货号次数 = 0, 发货清单号次数 = 0, 调度单号次数 = 0;
};

// The lists of listed rows (…Positions) keep the position of each row's
// record with what the list read of it, and FoundVehiclePosition and
// FixedPayRecordPosition the record a lookup showed: a write goes back to
// the record only while it is still the one shown (ShownRecord::find).
struct ProgramState {
    std::unique_ptr<DbAccess> MailboxDb;
    std::unique_ptr<DbAccess> CustomerRecordsDb;
    std::unique_ptr<ShownRecordList> IncomingLetterPositions;
    std::unique_ptr<DbAccess> MarketingDb;
    std::unique_ptr<DbAccess> MainDb;
    std::unique_ptr<ShownRecordList> ReplyPositions;
    std::unique_ptr<ShownRecordList> EmployeePositions;
    std::unique_ptr<DbAccess> EquipmentDb;
    std::unique_ptr<DbAccess> FleetDb;
    std::unique_ptr<DbAccess> QueryDb;
    std::unique_ptr<DbAccess> InspectionDb;
    std::unique_ptr<ShownRecordList> ExitGridPositions;
    std::unique_ptr<DbAccess> WarehouseDb;
    std::unique_ptr<ShownRecordList> EntryGridPositions;
    std::unique_ptr<platform::PositionList> RefuelPositions;

    OperatorSessionData OperatorSession;
    int LoginFailures = 0;
    SerialCountersData SerialCounters;

    QString MailboxOwner;
    QString ShownEmployeePhoto;
    QString ChosenEmployeePhoto;
    QString GeneralManagerQueryFrom;
    QString GeneralManagerQueryTo;
    QString ShippingListQueryFilter;
    QString OtherCityGoodsFilter;
    QString OrderQueryCondition;
    int ShippingListRowCount = 0;
    int HandAddedRowCount = 0;
    int ShownEmployeeRow = 0;
    ShownRecord FoundVehiclePosition;
    ShownRecord FixedPayRecordPosition;
};

// Creates the program-wide objects; replaces any earlier state.
void InitProgramState();
// Frees them (each DbAccess runs its beforeFree first). Safe to call twice.
void FreeProgramState();
// The state in force; InitProgramState must have run.
ProgramState &state();
bool hasProgramState();

} // namespace appshell
