/*
 * Shows one order of 业务单 on the detail page and takes the window back to the query page. The
 * constructor looks up a line edit, or else a check box, named by prefix plus column for each name
 * in orderColumnNames(). showOrder then fills controls by column name, and 重要提示 has its own text
 * edit. presentWindowPage is static and works on any window: it switches a ChildWindow's tab, then
 * resizes, recentres and retitles it. ShowOrderDetail uses it for page 4 and ReturnToOrderQuery
 * for page 1.
 */
#include "operations/queries/orderquerydetailpage.h"

#include "appshell/childwindow.h"
#include "appshell/formcontrols.h"
#include "appshell/pageregistry.h"
#include "operations/orders/capitalamount.h"
#include "operations/queries/orderquerystore.h"
#include "platform/convert.h"
#include "ui_orderquerydetailpage.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>

namespace operations {

APPSHELL_REGISTER_PAGE("QueryWindow", 4, OrderQueryDetailPage);

namespace {

const QString kEditPrefix = QStringLiteral("编辑框_受理查询_");
const QString kBoxPrefix = QStringLiteral("选择框_受理查询_");

} // namespace

OrderQueryDetailPage::OrderQueryDetailPage(QWidget *parent)
    : QWidget(parent), ui(std::make_unique<Ui::OrderQueryDetailPage>())
{
    ui->setupUi(this);
    for (const QString &column : orderColumnNames()) {
        // A column with an edit never also gets a box, and a column with neither control is left
        // out of both hashes.
        if (auto *edit = findChild<QLineEdit *>(kEditPrefix + column))
            m_edits.insert(column, edit);
        else if (auto *box = findChild<QCheckBox *>(kBoxPrefix + column))
            m_boxes.insert(column, box);
    }
    connect(ui->按钮_受理查询_返回, &QPushButton::clicked, this, &OrderQueryDetailPage::ReturnToOrderQuery);
}

OrderQueryDetailPage::~OrderQueryDetailPage() = default;

void OrderQueryDetailPage::showOrder(const QStringList &texts)
{
    const QStringList &columns = orderColumnNames();
    // A column without a text is emptied: no list empties the page.
    for (int c = 0; c < columns.size(); ++c) {
        const QString &column = columns.at(c);
        // value(c) gives an empty string past the list's end, so an empty list gives every column
        // an empty text and unticks every box.
        const QString text = texts.value(c);
        if (QLineEdit *edit = m_edits.value(column)) {
            appshell::showTextFromStart(edit, text);
        } else if (QCheckBox *box = m_boxes.value(column)) {
            // Only the exact text 是 ticks the box; any other text, the empty one included, unticks
            // it.
            box->setChecked(text == QStringLiteral("是"));
        } else if (column == QStringLiteral("重要提示")) {
            ui->超级编辑框_受理查询_重要提示->setPlainText(text);
        }
        // Tested apart from the chain above, so the amount in capitals follows 实收费用 whichever
        // control that column has.
        if (column == QStringLiteral("实收费用"))
            ui->编辑框_受理查询_实收费用大写->setText(capitalAmountText(text));
    }
}

void OrderQueryDetailPage::ReturnToOrderQuery()
{
    // Page 1 is the query page; true brings back the control box that the detail view removed.
    presentWindowPage(window(), 1, 734, 526, QStringLiteral("业务单查询 (允许多条件查询)"), true);
}

void OrderQueryDetailPage::presentWindowPage(QWidget *window, int page, int width, int height,
                                             const QString &caption, bool controlBox)
{
    // Hidden first because setWindowFlags hides a shown window anyway; the show() at the end
    // brings it back with the new flags.
    window->hide();
    if (auto *child = qobject_cast<appshell::ChildWindow *>(window)) {
        if (QTabWidget *tabs = child->pageTabs())
            tabs->setCurrentIndex(page);
    }
    // The window's least size follows the page now shown before it is sized.
    if (QLayout *layout = window->layout())
        layout->activate();
    // Without the control box the title bar keeps only the caption.
    window->setWindowFlags(controlBox ? Qt::Window
                                     : Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    window->resize(width, height);
    appshell::centreOnScreen(window);
    window->setWindowTitle(caption);
    window->show();
    // Centred again after show(), when the window's frame is known, since the first centring was
    // done on the hidden window.
    appshell::centreOnScreen(window);
}

} // namespace operations
