#pragma once
// The one service through which every message box, question, input box, file
// dialog, print dialog and print preview is shown. Production shows Qt
// dialogs; tests install a scripted service (tests/support) that records what
// was shown and answers from a queue.
#include <QString>
#include <functional>
#include <memory>
#include <optional>

class QPrinter;
class QWidget;

namespace platform {

enum class Buttons { Ok, YesNo, OkCancel };
enum class Icon { None, Information, Warning, Critical, Question };
enum class Answer { Ok, Yes, No, Cancel };

struct FileDialogRequest {
    QString title;
    QString initialFolder;
    QString proposedName;
    QString filter;          // Qt filter text, e.g. "Excel 文件 (*.xls)"
    QString defaultSuffix;   // without the dot, e.g. "xls"
};

class DialogService {
public:
    virtual ~DialogService() = default;
    virtual Answer message(const QString &text, const QString &title, Buttons buttons, Icon icon) = 0;
    // Returns no value when cancelled.
    virtual std::optional<QString> input(const QString &prompt, const QString &title,
                                         const QString &initial) = 0;
    // Empty text when cancelled.
    virtual QString saveFile(const FileDialogRequest &request) = 0;
    virtual QString openFile(const FileDialogRequest &request) = 0;
    // Lets the user choose a printer for a document; false when cancelled.
    virtual bool choosePrinter(QPrinter &printer, const QString &documentTitle) = 0;
    // Shows a preview that renders pages with paint(printer); the user may
    // print from it.
    virtual void preview(QPrinter &printer, const QString &documentTitle,
                         const std::function<void(QPrinter &)> &paint) = 0;
};

// The service in force (Qt dialogs unless replaced).
DialogService &dialogs();
// Installs a service (tests); nullptr restores the Qt dialogs.
void setDialogService(std::unique_ptr<DialogService> service);
// The widget dialogs are shown over (the active window when unset).
void setDialogParent(QWidget *parent);

// A window that closes or deletes itself on its own (the notice of a lock
// wait, the progress dialog of long work) is marked so: it is never made
// the parent of a dialog or of another such window, whatever is active when
// one opens, since it would take that window with it when it goes.
void markSelfClosing(QWidget *window);
bool isSelfClosing(const QWidget *widget);
// The window at or under the widget's window that stays: a window that
// closes itself passes to the window it stands over (nullptr when none).
QWidget *standingWindow(QWidget *widget);
// The window a dialog opens over: the one set by setDialogParent, else the
// active window, either passed to the window that stays.
QWidget *dialogParent();

// Shortcuts used by the windows.
Answer showMessage(const QString &text, const QString &title = QString(),
                   Buttons buttons = Buttons::Ok, Icon icon = Icon::None);
// A Yes/No question with the question icon; true on Yes.
bool askYesNo(const QString &text, const QString &title = QString());

} // namespace platform
