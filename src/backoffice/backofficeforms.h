#pragma once
// Small routines shared by the back-office pages: the required-input check
// that every save and lookup starts with, the messages that report an
// appended record, and MainWindow's pair with a spare one for a page that
// stands alone.
#include "backoffice/marketingrecords.h"
#include "platform/recordset.h"

#include <QString>

class QComboBox;
class QLineEdit;
class QWidget;

namespace backoffice {

// False, after showing the message and giving the box the focus, when the
// text is empty; true otherwise.
bool requireInput(const QString &text, QWidget *box, const QString &message);
bool requireInput(QLineEdit *box, const QString &message);
bool requireInput(QComboBox *box, const QString &message);

// Reports an appended record: "保存成功!" or "保存失败!", and for a refused
// duplicate the duplicate message (nothing when it is empty). A table that
// could not be opened has been reported already. True when the record was
// stored.
bool reportSaveResult(SaveResult result, const QString &duplicateMessage = QString());

// "保存成功!" when stored, "保存失败!" otherwise.
void reportStored(bool stored);

// MainWindow's 数据库连接_主界面 / 记录集_主界面, or the spare ones when
// there is no main window.
platform::DbConnection &mainConnection(platform::DbConnection &spare);
platform::RecordSet &mainRecordSet(platform::RecordSet &spare);

} // namespace backoffice
