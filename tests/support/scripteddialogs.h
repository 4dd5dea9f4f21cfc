#pragma once
// A dialog service for tests: records every dialog the code under test shows
// and answers from queues the test fills beforehand. Nothing is ever shown
// on screen and nothing blocks.
//
// - A message with the OK button only is answered Ok and recorded; it never
//   takes an answer from the queue.
// - A question (Yes/No, OK/Cancel), an input box, a file dialog or a print
//   dialog takes the next answer of its queue. With none queued it is
//   "unexpected": it is recorded in unexpected(), fails the running test
//   (QTest::qFail) and is answered No / Cancel / cancelled.
// - preview() renders the document to a PDF in the service's own temporary
//   folder; the path is recorded (ShownDialog::pdfPath, lastPreviewPdf()).
#include "platform/dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace testsupport {

enum class DialogKind { Message, Input, SaveFile, OpenFile, ChoosePrinter, Preview };

struct ShownDialog {
    DialogKind kind = DialogKind::Message;
    QString text;        // message text, input prompt, file dialog or document title
    QString title;       // window title (empty for the system's plain messages)
    platform::Buttons buttons = platform::Buttons::Ok;
    platform::Icon icon = platform::Icon::None;
    QString initial;                      // input: initial text
    platform::FileDialogRequest file;     // file dialogs: the request
    bool unexpected = false;              // no scripted answer was queued
    // What the dialog answered.
    platform::Answer answer = platform::Answer::Ok;
    std::optional<QString> inputAnswer;   // input: the text entered, none when cancelled
    QString fileAnswer;                   // file dialogs: chosen path, empty when cancelled
    bool printed = false;                 // choosePrinter: accepted
    QString pdfPath;                      // choosePrinter / preview: the PDF written
};

class ScriptedDialogs : public platform::DialogService {
public:
    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // --- Scripting: answers are taken in the order queued, per kind.
    // Next question (Yes/No or OK/Cancel message).
    void answerNext(platform::Answer answer);
    // Next input box: a text, or std::nullopt to cancel.
    void inputNext(std::optional<QString> text);
    // Next save or open dialog: the chosen path; an empty text cancels.
    void fileNext(const QString &path);
    // Next print dialog: prints to a PDF at that path; an empty text cancels.
    void printNext(const QString &pdfPath);
    void cancelPrintNext() { printNext(QString()); }
    // Answers still queued (all kinds).
    int pendingAnswers() const;
    // Runs with the text of each message while it is on screen (before it
    // is answered): what the program has stored by then.
    void whileMessageShown(std::function<void(const QString &)> probe) { m_messageProbe = std::move(probe); }

    // --- What was shown.
    const QList<ShownDialog> &shown() const { return m_shown; }
    // Texts of all dialogs shown, in order (message texts, input prompts,
    // file dialog and document titles).
    QStringList texts() const;
    // Texts of the messages and questions only.
    QStringList messages() const;
    QString lastText() const;
    const ShownDialog *last() const;
    int count() const { return int(m_shown.size()); }
    QList<ShownDialog> unexpected() const;
    QString lastPreviewPdf() const { return m_lastPreviewPdf; }
    // Forgets what was shown and what is queued.
    void clear();

    // A folder that lives as long as the service (PDFs of previews).
    QString tempPath(const QString &name) const;

    // platform::DialogService
    platform::Answer message(const QString &text, const QString &title,
                             platform::Buttons buttons, platform::Icon icon) override;
    std::optional<QString> input(const QString &prompt, const QString &title,
                                 const QString &initial) override;
    QString saveFile(const platform::FileDialogRequest &request) override;
    QString openFile(const platform::FileDialogRequest &request) override;
    bool choosePrinter(QPrinter &printer, const QString &documentTitle) override;
    void preview(QPrinter &printer, const QString &documentTitle,
                 const std::function<void(QPrinter &)> &paint) override;

private:
    void failUnexpected(const ShownDialog &dialog);
    QString fileDialog(DialogKind kind, const platform::FileDialogRequest &request);

    QList<ShownDialog> m_shown;
    std::function<void(const QString &)> m_messageProbe;
    std::deque<platform::Answer> m_answers;
    std::deque<std::optional<QString>> m_inputs;
    std::deque<QString> m_files;
    std::deque<QString> m_prints;
    QString m_lastPreviewPdf;
    int m_previewCount = 0;
    std::unique_ptr<QTemporaryDir> m_temp;
};

QString dialogKindName(DialogKind kind);

} // namespace testsupport
