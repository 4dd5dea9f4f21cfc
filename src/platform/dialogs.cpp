/*
 * Every dialog goes through one replaceable service. dialogs() returns the installed service when
 * one is set, and otherwise a single QtDialogService made on first use. Each Qt dialog runs
 * through exec, which keeps a DialogInput for that dialog while it is open. Each dialog opens over
 * dialogParent(): the window set by setDialogParent, or else the active window, passed down past
 * windows marked self-closing to the first one that stays. showMessage adds the lock cause to its
 * text when the last lock wait ran out; askYesNo calls the service directly.
 */
#include "platform/dialogs.h"

#include "platform/lockwait.h"

#include "platform/pendingevents.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QMessageBox>
#include <QPointer>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QWidget>

namespace platform {

namespace {

// A QPointer, so a parent widget that has been deleted reads as null and dialogParent falls back
// to the active window instead of using a dangling pointer.
QPointer<QWidget> &parentOverride()
{
    static QPointer<QWidget> parent;
    return parent;
}

// Property name that markSelfClosing sets on a window and isSelfClosing reads from a widget's
// top-level window.
const char kSelfClosing[] = "logistics_selfClosing";

// Icon::None leaves the switch and maps to QMessageBox::NoIcon, as any value the switch does not
// list would.
QMessageBox::Icon qtIcon(Icon icon)
{
    switch (icon) {
    case Icon::Information: return QMessageBox::Information;
    case Icon::Warning: return QMessageBox::Warning;
    case Icon::Critical: return QMessageBox::Critical;
    case Icon::Question: return QMessageBox::Question;
    case Icon::None: break;
    }
    return QMessageBox::NoIcon;
}

// The folder and name a file dialog starts with.
QString startPath(const FileDialogRequest &request)
{
    // Examples: folder "/home/a" with name "r.xls" gives "/home/a/r.xls"; an absolute name is used
    // as it stands; with no name, only the folder is given.
    if (request.proposedName.isEmpty())
        return request.initialFolder;
    if (request.initialFolder.isEmpty() || QFileInfo(request.proposedName).isAbsolute())
        return request.proposedName;
    QString folder = request.initialFolder;
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder + request.proposedName;
}

// Adds the suffix only when the path has none: "report" with "xls" gives "report.xls", while
// "report.txt" stays as it is. An empty path, as from a cancelled dialog, stays empty.
QString withDefaultSuffix(const QString &path, const QString &suffix)
{
    if (path.isEmpty() || suffix.isEmpty() || !QFileInfo(path).suffix().isEmpty())
        return path;
    return path + QLatin1Char('.') + suffix;
}

class QtDialogService : public DialogService {
public:
    Answer message(const QString &text, const QString &title, Buttons buttons, Icon icon) override
    {
        QMessageBox box(dialogParent());
        box.setWindowTitle(title);
        box.setText(text);
        box.setIcon(qtIcon(icon));
        switch (buttons) {
        case Buttons::Ok:
            box.setStandardButtons(QMessageBox::Ok);
            box.setDefaultButton(QMessageBox::Ok);
            box.setEscapeButton(QMessageBox::Ok);
            break;
        case Buttons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
            box.setEscapeButton(QMessageBox::No);
            break;
        case Buttons::OkCancel:
            box.setStandardButtons(QMessageBox::Ok | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Ok);
            box.setEscapeButton(QMessageBox::Cancel);
            break;
        }
        exec(box);
        // When the box closes without a standard button being clicked, standardButton gives
        // NoButton. The answer is then the one set as the Escape button for that set of buttons.
        switch (box.standardButton(box.clickedButton())) {
        case QMessageBox::Ok: return Answer::Ok;
        case QMessageBox::Yes: return Answer::Yes;
        case QMessageBox::No: return Answer::No;
        case QMessageBox::Cancel: return Answer::Cancel;
        default: break;
        }
        switch (buttons) {
        case Buttons::Ok: return Answer::Ok;
        case Buttons::YesNo: return Answer::No;
        case Buttons::OkCancel: return Answer::Cancel;
        }
        // Reached only for a Buttons value outside the three listed.
        return Answer::Cancel;
    }

    // Cancelling gives no value; accepting an empty field gives an empty string, not nullopt.
    std::optional<QString> input(const QString &prompt, const QString &title,
                                 const QString &initial) override
    {
        QInputDialog dialog(dialogParent());
        dialog.setInputMode(QInputDialog::TextInput);
        dialog.setWindowTitle(title);
        dialog.setLabelText(prompt);
        dialog.setTextValue(initial);
        if (exec(dialog) != QDialog::Accepted)
            return std::nullopt;
        return dialog.textValue();
    }

    QString saveFile(const FileDialogRequest &request) override
    {
        return runFileDialog(request, QFileDialog::AcceptSave);
    }

    QString openFile(const FileDialogRequest &request) override
    {
        return runFileDialog(request, QFileDialog::AcceptOpen);
    }

    bool choosePrinter(QPrinter &printer, const QString &documentTitle) override
    {
        printer.setDocName(documentTitle);
        QPrintDialog dialog(&printer, dialogParent());
        if (!documentTitle.isEmpty())
            dialog.setWindowTitle(documentTitle);
        return exec(dialog) == QDialog::Accepted;
    }

    void preview(QPrinter &printer, const QString &documentTitle,
                 const std::function<void(QPrinter &)> &paint) override
    {
        printer.setDocName(documentTitle);
        QPrintPreviewDialog dialog(&printer, dialogParent());
        if (!documentTitle.isEmpty())
            dialog.setWindowTitle(documentTitle);
        // paint is captured by reference. This works because the dialog is local and exec blocks
        // until the preview closes, so the connection ends with the dialog, while paint is still
        // alive.
        QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, &dialog,
                         [&paint](QPrinter *p) {
                             if (p && paint)
                                 paint(*p);
                         });
        exec(dialog);
    }

private:
    // The dialog takes the user's input even in the middle of guarded work.
    static int exec(QDialog &dialog)
    {
        // The DialogInput lives exactly as long as the dialog's exec runs.
        const DialogInput input(&dialog);
        return dialog.exec();
    }

    // Saving accepts any name, including one that does not exist yet. Opening accepts only an
    // existing file.
    static QString runFileDialog(const FileDialogRequest &request, QFileDialog::AcceptMode mode)
    {
        QFileDialog dialog(dialogParent(), request.title);
        dialog.setAcceptMode(mode);
        dialog.setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile
                                                           : QFileDialog::ExistingFile);
        if (!request.filter.isEmpty())
            dialog.setNameFilter(request.filter);
        if (!request.defaultSuffix.isEmpty())
            dialog.setDefaultSuffix(request.defaultSuffix);
        // The folder is set on its own; when a name is proposed, the full start path selects it
        // within that folder.
        const QString start = startPath(request);
        if (!request.initialFolder.isEmpty())
            dialog.setDirectory(request.initialFolder);
        if (!request.proposedName.isEmpty())
            dialog.selectFile(start);
        if (exec(dialog) != QDialog::Accepted)
            return QString();
        const QStringList files = dialog.selectedFiles();
        if (files.isEmpty())
            return QString();
        // Saving passes the first choice through withDefaultSuffix, so a name without a suffix
        // gets defaultSuffix even when the dialog returns it bare.
        if (mode == QFileDialog::AcceptSave)
            return withDefaultSuffix(files.first(), request.defaultSuffix);
        return files.first();
    }
};

// Owns the service set by setDialogService; it is null until one is set, and null again after
// nullptr is set.
std::unique_ptr<DialogService> &installed()
{
    static std::unique_ptr<DialogService> service;
    return service;
}

} // namespace

// An installed service wins; the Qt service is a function-local static, built the first time no
// service is installed.
DialogService &dialogs()
{
    if (DialogService *s = installed().get())
        return *s;
    static QtDialogService qtDialogs;
    return qtDialogs;
}

void setDialogService(std::unique_ptr<DialogService> service)
{
    // Replacing the service deletes the previous one, so a reference to it taken earlier from
    // dialogs() no longer refers to a live object.
    installed() = std::move(service);
}

void setDialogParent(QWidget *parent)
{
    parentOverride() = parent;
}

void markSelfClosing(QWidget *window)
{
    if (window)
        window->setProperty(kSelfClosing, true);
}

bool isSelfClosing(const QWidget *widget)
{
    // The mark is read from the widget's top-level window, so a child widget of a marked window
    // counts as marked too.
    return widget && widget->window()->property(kSelfClosing).toBool();
}

// Example: a marked progress dialog over main window M moves to M, which is unmarked and is
// returned. A marked window with no parent gives nullptr.
QWidget *standingWindow(QWidget *widget)
{
    QWidget *window = widget ? widget->window() : nullptr;
    while (window && isSelfClosing(window)) {
        QWidget *under = window->parentWidget();
        window = under ? under->window() : nullptr;
    }
    return window;
}

QWidget *dialogParent()
{
    // The override is used when it is set, still alive and stands over a window that stays;
    // otherwise the active window is tried the same way.
    if (QWidget *p = standingWindow(parentOverride().data()))
        return p;
    return standingWindow(QApplication::activeWindow());
}

Answer showMessage(const QString &text, const QString &title, Buttons buttons, Icon icon)
{
    // What an action reports after its lock wait ran out failed because
    // another desk or program holds a file: the message says so, also where
    // the page's own text does not carry the platform's error.
    if (lockWaitRanOut() && !text.contains(lockCauseText()))
        return dialogs().message(text + QLatin1Char('\n') + lockCauseText(), title, buttons, icon);
    // The lock cause is not added twice when the text already contains it.
    return dialogs().message(text, title, buttons, icon);
}

// Goes straight to the service, not through showMessage, so the lock cause is never appended to a
// question.
bool askYesNo(const QString &text, const QString &title)
{
    return dialogs().message(text, title, Buttons::YesNo, Icon::Question) == Answer::Yes;
}

} // namespace platform
