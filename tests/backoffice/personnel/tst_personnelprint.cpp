// Prints of the personnel page: the employee information sheet filled from
// the form, and the blank job application form in the copies asked for.
#include "tst_personnelsupport.h"

#include "backoffice/personnel/employeesheet.h"
#include "backoffice/personnel/personnelpage.h"
#include "platform/convert.h"

#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using appshell::MainWindow;
using backoffice::PersonnelPage;
using namespace testsupport;

namespace {

// Every test reaches the personnel page through this one pointer; the page it returns is checked
// with QVERIFY before any use.
const auto openPage = &personneltest::openPersonnelPage;

// Sizes (width x height) of the pictures placed in a PDF.
QStringList pdfPictureSizes(const QString &pdf)
{
    // Empty when pdfimages prints no picture rows, so callers can only test whether a size is
    // present.
    QStringList sizes;
    const QString list = personneltest::runTool(QStringLiteral("/usr/bin/pdfimages"),
                                                {QStringLiteral("-list"), pdf});
    const QStringList lines = list.split(QLatin1Char('\n'));
    // Starts at index 2 to pass over the heading line and the dashed rule that pdfimages -list
    // prints above its rows.
    for (int i = 2; i < lines.size(); ++i) {
        // simplified() collapses runs of spaces, so a row such as "1 0 image 37 53 rgb ..." splits
        // into fields whose fourth and fifth (indexes 3 and 4) are width and height, giving
        // "37x53".
        const QStringList fields = lines.at(i).simplified().split(QLatin1Char(' '));
        // Rows with five or fewer fields, such as the empty text after the last newline, are
        // passed over.
        if (fields.size() > 4)
            sizes << fields.at(3) + QLatin1Char('x') + fields.at(4);
    }
    return sizes;
}

// Texts with every white space removed (pdftotext splits table cells).
QString squeezed(const QString &text)
{
    QString out = text;
    // \s matches newlines and tabs as well as spaces, so "第一行 经历" split over two cells compares
    // equal to "第一行经历".
    out.remove(QRegularExpression(QStringLiteral("\\s")));
    return out;
}

} // namespace

// Each private slot is a Qt Test function, and a slot ending in _data supplies the rows for the
// slot of the same name.
class TestPersonnelPrint : public QObject {
    Q_OBJECT
private slots:
    void cleanup();
    void sheetPrintsWhatTheFormShows();
    void sheetPhotoIsThatOfTheEmployeeInTheForm();
    void sheetTemplateHasEveryCell();
    void sheetPrintsTheIdNumberOnOneLine_data();
    void sheetPrintsTheIdNumberOnOneLine();
    void applicationFormPrintsTheCopiesAskedFor_data();
    void applicationFormPrintsTheCopiesAskedFor();
};

// Qt Test calls this after every test function and every data row, so each test starts from the
// same state.
void TestPersonnelPrint::cleanup()
{
    personneltest::cleanUp();
}

void TestPersonnelPrint::sheetPrintsWhatTheFormShows()
{
    ProgramFolderFixture fx;
    MainWindow *main = personneltest::openMainWindow();
    PersonnelPage *page = openPage(main);
    QVERIFY(page);
    // Typed, never saved.
    QVERIFY(type(page, QStringLiteral("编辑框_职员信息_姓名"), QStringLiteral("未存员工")));
    QVERIFY(type(page, QStringLiteral("编辑框_职员信息_出生日期"), QStringLiteral("1988年8月8日")));
    QVERIFY(type(page, QStringLiteral("编辑框_职员信息_所属部门"), QStringLiteral("仓储部")));
    QVERIFY(type(page, QStringLiteral("编辑框_职员信息_当前职务"), QStringLiteral("保管员")));
    QVERIFY(type(page, QStringLiteral("编辑框_职员信息_工作经历"), QStringLiteral("第一行经历\n第二行经历")));
    // Markup is typed to check that it is printed as literal text, tags included, and not read as
    // rich text.
    QVERIFY(type(page, QStringLiteral("编辑框_职员信息_上级评语"), QStringLiteral("<b>不是标记</b>")));
    QVERIFY(choose(page, QStringLiteral("组合框_职员信息_在职状态"), QStringLiteral("辞退")));

    const QString pdf = fx.dialogs().tempPath(QStringLiteral("sheet.pdf"));
    // Set up before the click, so the print that the click starts is written to this PDF instead
    // of a printer.
    fx.dialogs().printNext(pdf);
    QVERIFY(click(page, QStringLiteral("按钮_职员信息_打印员工信息")));
    // No message box may appear, so a print that warned or failed also fails the test.
    QVERIFY(fx.dialogs().messages().isEmpty());
    const QString printed = squeezed(personneltest::pdfText(pdf));
    for (const QString &expected :
         {QStringLiteral("职员信息表"), QStringLiteral("未存员工"), QStringLiteral("1988年8月8日"),
          QStringLiteral("仓储部"), QStringLiteral("保管员"), QStringLiteral("第一行经历"),
          QStringLiteral("第二行经历"), QStringLiteral("<b>不是标记</b>"), QStringLiteral("辞退"),
          platform::dateToText(platform::today())})
        QVERIFY2(printed.contains(expected), qPrintable(expected));
    // Template marks have the form {{name}}, so any "{{" left in the output means some mark was
    // not replaced.
    QVERIFY(!printed.contains(QStringLiteral("{{")));
}

void TestPersonnelPrint::sheetPrintsTheIdNumberOnOneLine_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("beside");   // 籍贯 and 兴趣爱好, the texts around it
    // An 18-digit number with short texts around it.
    QTest::newRow("digits") << QStringLiteral("330102199005061234") << QStringLiteral("浙江");
    // A number ending in X, with long texts in both neighbouring cells that could push the ID cell
    // narrow enough to wrap.
    QTest::newRow("ending in X, long neighbours")
        << QStringLiteral("11010519491231002X") << QStringLiteral("内蒙古自治区呼和浩特市新城区");
}

// The ID number is printed whole on one line, not wrapped in its cell.
void TestPersonnelPrint::sheetPrintsTheIdNumberOnOneLine()
{
    QFETCH(QString, id);
    QFETCH(QString, beside);
    ProgramFolderFixture fx;
    MainWindow *main = personneltest::openMainWindow();
    PersonnelPage *page = openPage(main);
    QVERIFY(page);
    QVERIFY(type(page, QStringLiteral("编辑框_职员信息_姓名"), QStringLiteral("欧阳长春")));
    QVERIFY(type(page, QStringLiteral("编辑框_职员信息_身份证号"), id));
    QVERIFY(type(page, QStringLiteral("编辑框_职员信息_籍贯"), beside));
    QVERIFY(type(page, QStringLiteral("编辑框_职员信息_兴趣爱好"), beside));
    QVERIFY(type(page, QStringLiteral("编辑框_职员信息_电话"), QStringLiteral("13912345678")));
    const QString pdf = fx.dialogs().tempPath(QStringLiteral("id.pdf"));
    fx.dialogs().printNext(pdf);
    QVERIFY(click(page, QStringLiteral("按钮_职员信息_打印员工信息")));
    // Left unsqueezed on purpose, because a wrapped number would be split across two pdftotext
    // lines, and only a line holding all of it counts.
    const QString printed = personneltest::pdfText(pdf);
    bool whole = false;
    // Once any line holds the whole number, whole stays true for the rest of the loop.
    for (const QString &line : printed.split(QLatin1Char('\n')))
        whole = whole || line.contains(id);
    QVERIFY2(whole, qPrintable(printed));
}

void TestPersonnelPrint::sheetPhotoIsThatOfTheEmployeeInTheForm()
{
    ProgramFolderFixture fx;
    QTemporaryDir dir;
    const QString photo = dir.filePath(QStringLiteral("shown.png"));
    // The odd size 37x53 lets this photo be recognised in the PDF by its dimensions alone.
    QImage picture(37, 53, QImage::Format_RGB32);
    picture.fill(Qt::darkGreen);
    QVERIFY(picture.save(photo));
    // The first employee's photo column holds the file path; the second employee has no photo.
    QVERIFY(personneltest::execute(QStringLiteral("insert into 职员表 (姓名, 性别, 照片) values (?, ?, ?)"),
                                   {QStringLiteral("有照片"), QStringLiteral("男"), photo}));
    QVERIFY(personneltest::execute(QStringLiteral("insert into 职员表 (姓名, 性别) values (?, ?)"),
                                   {QStringLiteral("无照片"), QStringLiteral("男")}));
    MainWindow *main = personneltest::openMainWindow();
    PersonnelPage *page = openPage(main);
    QVERIFY(page);
    // This is the default portrait for the female sex. It is checked to differ in size from the
    // test photo so that the two cannot be confused.
    const QImage female(platform::programPath(QStringLiteral("pic/空头像/女.jpg")));
    QVERIFY(!female.isNull());
    const QString femaleSize = QStringLiteral("%1x%2").arg(female.width()).arg(female.height());
    QVERIFY(femaleSize != QStringLiteral("37x53"));

    // Before any photo was chosen the photo cell stays blank.
    const QString blank = fx.dialogs().tempPath(QStringLiteral("blank.pdf"));
    fx.dialogs().printNext(blank);
    QVERIFY(click(page, QStringLiteral("按钮_职员信息_打印员工信息")));
    // Nothing has been selected yet, so the test photo must not be in this print.
    QVERIFY(!pdfPictureSizes(blank).contains(QStringLiteral("37x53")));

    // The employee shown: the sheet has his photo.
    QVERIFY(click(page, QStringLiteral("按钮_职员信息_开始查询")));
    auto *list = find<QTreeWidget>(page, QStringLiteral("超级列表框_职员信息_职员查询列表"));
    // Row 0 must be the employee with the photo; the name check on this print confirms that row 0
    // is that employee.
    list->setCurrentItem(list->topLevelItem(0));
    const QString shown = fx.dialogs().tempPath(QStringLiteral("shown.pdf"));
    fx.dialogs().printNext(shown);
    QVERIFY(click(page, QStringLiteral("按钮_职员信息_打印员工信息")));
    // On failure the message lists every picture size that was found.
    QVERIFY2(pdfPictureSizes(shown).contains(QStringLiteral("37x53")), qPrintable(pdfPictureSizes(shown).join(',')));
    QVERIFY(squeezed(personneltest::pdfText(shown)).contains(QStringLiteral("有照片")));

    // An employee without a photo is not printed with the previous one's.
    list->setCurrentItem(list->topLevelItem(1));
    const QString none = fx.dialogs().tempPath(QStringLiteral("none.pdf"));
    fx.dialogs().printNext(none);
    QVERIFY(click(page, QStringLiteral("按钮_职员信息_打印员工信息")));
    QVERIFY(squeezed(personneltest::pdfText(none)).contains(QStringLiteral("无照片")));
    QVERIFY(!pdfPictureSizes(none).contains(QStringLiteral("37x53")));

    // A new entry with its default photo: the sheet shows that photo.
    QVERIFY(type(page, QStringLiteral("编辑框_职员信息_姓名"), QStringLiteral("新人")));
    // Typing the sex 女 makes the new entry's default photo the female portrait, whose size is
    // checked below.
    QVERIFY(type(page, QStringLiteral("编辑框_职员信息_性别"), QStringLiteral("女")));
    const QString pdf = fx.dialogs().tempPath(QStringLiteral("photo.pdf"));
    fx.dialogs().printNext(pdf);
    QVERIFY(click(page, QStringLiteral("按钮_职员信息_打印员工信息")));
    QVERIFY2(pdfPictureSizes(pdf).contains(femaleSize), qPrintable(pdfPictureSizes(pdf).join(',')));
    QVERIFY(!pdfPictureSizes(pdf).contains(QStringLiteral("37x53")));
    QVERIFY(squeezed(personneltest::pdfText(pdf)).contains(QStringLiteral("新人")));
}

void TestPersonnelPrint::sheetTemplateHasEveryCell()
{
    ProgramFolderFixture fx;
    QFile file(backoffice::employeeSheetTemplatePath());
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    // Each cell name must appear in the template as a mark such as "{{姓名}}".
    for (const char *cell : {"姓名", "性别", "出生日期", "婚姻状况", "籍贯", "身份证号", "电话", "兴趣爱好",
                             "家庭成员", "毕业院校", "学历", "专业", "工作经历", "物流行业经验", "离职原因",
                             "职务", "部门", "入司日期", "在职状态", "企业忠诚度", "同事关系", "升迁记录",
                             "调岗记录", "特殊贡献", "奖励记录", "处罚记录", "上级评语"}) {
        const QString mark = QStringLiteral("{{") + QString::fromUtf8(cell) + QStringLiteral("}}");
        QVERIFY2(text.contains(mark), qPrintable(mark));
    }
    // The photo cell is not a text mark; it is an image whose src names the cell.
    QVERIFY(text.contains(QStringLiteral("src=\"cell:照片\"")));
}

void TestPersonnelPrint::applicationFormPrintsTheCopiesAskedFor_data()
{
    // An optional lets a row with no value stand for the input box being cancelled, which differs
    // from typing an empty text.
    QTest::addColumn<std::optional<QString>>("answer");
    QTest::addColumn<int>("copies");
    QTest::newRow("one") << std::optional<QString>(QStringLiteral("1")) << 1;
    QTest::newRow("three") << std::optional<QString>(QStringLiteral("3")) << 3;
    // Cancelled, or no number of copies: nothing is printed.
    QTest::newRow("cancelled prints nothing") << std::optional<QString>() << 0;
    // A text that is not a number prints nothing.
    QTest::newRow("not a number prints nothing") << std::optional<QString>(QStringLiteral("几份")) << 0;
    // Zero copies also prints nothing, with no print dialog.
    QTest::newRow("zero prints nothing") << std::optional<QString>(QStringLiteral("0")) << 0;
}

void TestPersonnelPrint::applicationFormPrintsTheCopiesAskedFor()
{
    QFETCH(std::optional<QString>, answer);
    QFETCH(int, copies);
    ProgramFolderFixture fx;
    MainWindow *main = personneltest::openMainWindow();
    PersonnelPage *page = openPage(main);
    QVERIFY(page);

    // Pages of one copy.
    const QString single = fx.dialogs().tempPath(QStringLiteral("single.pdf"));
    // One copy is printed first to learn the page count of a single form, so the expected total
    // does not depend on the form's length.
    fx.dialogs().inputNext(QStringLiteral("1"));
    fx.dialogs().printNext(single);
    QVERIFY(click(page, QStringLiteral("按钮_职员信息_打印空白应聘表")));
    const int pagesPerCopy = personneltest::pdfPages(single);
    QVERIFY(pagesPerCopy >= 1);
    QVERIFY(squeezed(personneltest::pdfText(single)).contains(QStringLiteral("应聘人员登记表")));

    // Cleared so that shown().first() below is the input box opened by the second click, not the
    // one opened by the first.
    fx.dialogs().clear();
    const QString pdf = fx.dialogs().tempPath(QStringLiteral("forms.pdf"));
    // An empty optional answers the input box as cancelled.
    fx.dialogs().inputNext(answer);
    fx.dialogs().printNext(pdf);
    QVERIFY(click(page, QStringLiteral("按钮_职员信息_打印空白应聘表")));
    const ShownDialog &box = fx.dialogs().shown().first();
    QCOMPARE(box.kind, DialogKind::Input);
    QCOMPARE(box.text, QStringLiteral("请输入要打印的份数:"));
    QCOMPARE(box.title, QStringLiteral("打印空白应聘表"));
    QCOMPARE(box.initial, QStringLiteral("1"));
    if (copies == 0) {
        // No print dialog, no output.
        QCOMPARE(fx.dialogs().shown().size(), 1);
        QVERIFY(!QFile::exists(pdf));
        return;
    }
    // For example, three copies of a form two pages long must give six pages.
    QCOMPARE(personneltest::pdfPages(pdf), copies * pagesPerCopy);
}

QTEST_MAIN(TestPersonnelPrint)
#include "tst_personnelprint.moc"
