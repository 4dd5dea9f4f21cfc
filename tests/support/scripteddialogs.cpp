/*
 * Implements the dialog service for tests. Each question, input box, file dialog and print dialog
 * builds a ShownDialog and takes its answer from the queue of its own kind, so answers of one kind
 * never shift another's. OK-only messages and previews take nothing from any queue. Every dialog
 * is appended to the record before a missing answer fails the test. clear() empties the record and
 * the queues, and tempPath() names files in a folder that lives as long as the service.
 */
#include "scripteddialogs.h"

#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QTest>

namespace testsupport {

QString dialogKindName(DialogKind kind)
{
    switch (kind) {
    // A Message is named a question here because only a question can go unanswered; an OK-only
    // message is never unexpected.
    case DialogKind::Message: return QStringLiteral("question");
    case DialogKind::Input: return QStringLiteral("input box");
    case DialogKind::SaveFile: return QStringLiteral("save-file dialog");
    case DialogKind::OpenFile: return QStringLiteral("open-file dialog");
    case DialogKind::ChoosePrinter: return QStringLiteral("print dialog");
    case DialogKind::Preview: return QStringLiteral("print preview");
    }
    // Reached only for a value outside the enumeration.
    return QString();
}

ScriptedDialogs::ScriptedDialogs()
    : m_temp(std::make_unique<QTemporaryDir>())
{
}

ScriptedDialogs::~ScriptedDialogs() = default;

void ScriptedDialogs::answerNext(platform::Answer answer)
{
    m_answers.push_back(answer);
}

void ScriptedDialogs::inputNext(std::optional<QString> text)
{
    m_inputs.push_back(std::move(text));
}

void ScriptedDialogs::fileNext(const QString &path)
{
    m_files.push_back(path);
}

void ScriptedDialogs::printNext(const QString &pdfPath)
{
    m_prints.push_back(pdfPath);
}

int ScriptedDialogs::pendingAnswers() const
{
    // Entries queued by cancelPrintNext or an empty fileNext count too, since they also wait to be
    // consumed.
    return int(m_answers.size() + m_inputs.size() + m_files.size() + m_prints.size());
}

QStringList ScriptedDialogs::texts() const
{
    QStringList out;
    for (const ShownDialog &d : m_shown)
        out << d.text;
    return out;
}

QStringList ScriptedDialogs::messages() const
{
    QStringList out;
    for (const ShownDialog &d : m_shown)
        if (d.kind == DialogKind::Message)
            out << d.text;
    return out;
}

QString ScriptedDialogs::lastText() const
{
    return m_shown.isEmpty() ? QString() : m_shown.last().text;
}

const ShownDialog *ScriptedDialogs::last() const
{
    return m_shown.isEmpty() ? nullptr : &m_shown.last();
}

QList<ShownDialog> ScriptedDialogs::unexpected() const
{
    QList<ShownDialog> out;
    for (const ShownDialog &d : m_shown)
        if (d.unexpected)
            out << d;
    return out;
}

void ScriptedDialogs::clear()
{
    // The message probe and the preview counter are kept, so later previews get new file names
    // instead of overwriting earlier PDFs.
    m_shown.clear();
    m_answers.clear();
    m_inputs.clear();
    m_files.clear();
    m_prints.clear();
    m_lastPreviewPdf.clear();
}

QString ScriptedDialogs::tempPath(const QString &name) const
{
    return m_temp->filePath(name);
}

void ScriptedDialogs::failUnexpected(const ShownDialog &dialog)
{
    const QString what = QStringLiteral("Unexpected %1 with no scripted answer: \"%2\"")
                             .arg(dialogKindName(dialog.kind), dialog.text);
    // qFail marks the test failed but returns, so the code under test goes on with the fallback
    // answer.
    QTest::qFail(what.toUtf8().constData(), __FILE__, __LINE__);
}

platform::Answer ScriptedDialogs::message(const QString &text, const QString &title,
                                          platform::Buttons buttons, platform::Icon icon)
{
    // The probe runs first, while the code under test is still waiting on the message, so it sees
    // what was stored at that moment.
    if (m_messageProbe)
        m_messageProbe(text);
    ShownDialog d;
    d.kind = DialogKind::Message;
    d.text = text;
    d.title = title;
    d.buttons = buttons;
    d.icon = icon;
    // An OK-only message never takes from m_answers, so a queued answer stays for the next real
    // question.
    if (buttons == platform::Buttons::Ok) {
        d.answer = platform::Answer::Ok;
    } else if (!m_answers.empty()) {
        d.answer = m_answers.front();
        m_answers.pop_front();
    } else {
        d.unexpected = true;
        // An unexpected question gets the refusing answer: No for Yes/No, Cancel for any other set
        // of buttons.
        d.answer = buttons == platform::Buttons::YesNo ? platform::Answer::No
                                                       : platform::Answer::Cancel;
    }
    // Recorded before failing, so shown() and unexpected() include the dialog that failed the
    // test.
    m_shown << d;
    if (d.unexpected)
        failUnexpected(d);
    return d.answer;
}

std::optional<QString> ScriptedDialogs::input(const QString &prompt, const QString &title,
                                              const QString &initial)
{
    ShownDialog d;
    d.kind = DialogKind::Input;
    d.text = prompt;
    d.title = title;
    d.initial = initial;
    if (!m_inputs.empty()) {
        d.inputAnswer = m_inputs.front();
        m_inputs.pop_front();
    } else {
        d.unexpected = true;
    }
    // A queued std::nullopt is a scripted cancel: it answers Cancel without being unexpected.
    d.answer = d.inputAnswer ? platform::Answer::Ok : platform::Answer::Cancel;
    m_shown << d;
    if (d.unexpected)
        failUnexpected(d);
    return d.inputAnswer;
}

QString ScriptedDialogs::fileDialog(DialogKind kind, const platform::FileDialogRequest &request)
{
    ShownDialog d;
    d.kind = kind;
    d.text = request.title;
    d.title = request.title;
    d.file = request;
    if (!m_files.empty()) {
        d.fileAnswer = m_files.front();
        m_files.pop_front();
        // As the real dialog does: the default suffix when none was typed.
        if (kind == DialogKind::SaveFile && !d.fileAnswer.isEmpty()
            && !request.defaultSuffix.isEmpty() && QFileInfo(d.fileAnswer).suffix().isEmpty())
            d.fileAnswer += QLatin1Char('.') + request.defaultSuffix;
    } else {
        d.unexpected = true;
    }
    // An unexpected file dialog keeps an empty answer, so it reads as cancelled.
    d.answer = d.fileAnswer.isEmpty() ? platform::Answer::Cancel : platform::Answer::Ok;
    m_shown << d;
    if (d.unexpected)
        failUnexpected(d);
    return d.fileAnswer;
}

QString ScriptedDialogs::saveFile(const platform::FileDialogRequest &request)
{
    return fileDialog(DialogKind::SaveFile, request);
}

QString ScriptedDialogs::openFile(const platform::FileDialogRequest &request)
{
    return fileDialog(DialogKind::OpenFile, request);
}

bool ScriptedDialogs::choosePrinter(QPrinter &printer, const QString &documentTitle)
{
    ShownDialog d;
    d.kind = DialogKind::ChoosePrinter;
    d.text = documentTitle;
    d.title = documentTitle;
    if (!m_prints.empty()) {
        d.pdfPath = m_prints.front();
        m_prints.pop_front();
        // An empty queued path is a scripted cancel, and an unexpected dialog also stays
        // unprinted.
        d.printed = !d.pdfPath.isEmpty();
    } else {
        d.unexpected = true;
    }
    // The printer is changed only when printing goes ahead, so a cancel leaves the caller's
    // settings as they were.
    if (d.printed) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(d.pdfPath);
        printer.setDocName(documentTitle);
    }
    d.answer = d.printed ? platform::Answer::Ok : platform::Answer::Cancel;
    m_shown << d;
    if (d.unexpected)
        failUnexpected(d);
    return d.printed;
}

void ScriptedDialogs::preview(QPrinter &printer, const QString &documentTitle,
                              const std::function<void(QPrinter &)> &paint)
{
    ShownDialog d;
    d.kind = DialogKind::Preview;
    d.text = documentTitle;
    d.title = documentTitle;
    // The counter is raised first, so the first preview writes preview-1.pdf and each later one a
    // new file.
    d.pdfPath = tempPath(QStringLiteral("preview-%1.pdf").arg(++m_previewCount));
    // The caller's printer keeps its settings; the pages go to a PDF printer
    // with the same page layout.
    QPrinter pdf(QPrinter::HighResolution);
    pdf.setOutputFormat(QPrinter::PdfFormat);
    // Resolution and page layout are copied so that the PDF pages match what the caller set up.
    pdf.setResolution(printer.resolution());
    pdf.setPageLayout(printer.pageLayout());
    pdf.setOutputFileName(d.pdfPath);
    pdf.setDocName(documentTitle);
    // Without a painter nothing is rendered, but the path is still recorded.
    if (paint)
        paint(pdf);
    // A preview takes no queued answer and is never unexpected.
    m_lastPreviewPdf = d.pdfPath;
    m_shown << d;
}

} // namespace testsupport
