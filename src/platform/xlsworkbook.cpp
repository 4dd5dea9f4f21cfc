// Excel 97-2003 workbook writer.
//
// The "Workbook" stream holds the workbook globals followed by one worksheet
// substream per sheet:
//   globals:   BOF, CODEPAGE (UTF-16), WINDOW1, DATEMODE, FONT x5, XF x16,
//              STYLE, BOUNDSHEET per sheet, SST (+CONTINUE), EXTSST, EOF
//   worksheet: BOF, DIMENSIONS, blocks of up to 32 ROW records each followed
//              by the cells of those rows (LABELSST, NUMBER, BOOLERR),
//              WINDOW2, EOF
// Every cell uses the default cell format (XF 15). The stream is wrapped in a
// compound file by buildCompoundFile().
#include "platform/xlsworkbook.h"

#include "platform/compoundfile.h"
#include "platform/filewrite.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>
#include <algorithm>
#include <cstring>

namespace platform {

namespace {

constexpr int MaxRecordData = 8224;   // BIFF8 record body limit
constexpr quint16 CellXf = 15;

enum RecordId : quint16 {
    RecBof = 0x0809,
    RecEof = 0x000A,
    RecCodePage = 0x0042,
    RecWindow1 = 0x003D,
    RecDateMode = 0x0022,
    RecFont = 0x0031,
    RecXf = 0x00E0,
    RecStyle = 0x0293,
    RecBoundSheet = 0x0085,
    RecSst = 0x00FC,
    RecContinue = 0x003C,
    RecExtSst = 0x00FF,
    RecDimensions = 0x0200,
    RecRow = 0x0208,
    RecLabelSst = 0x00FD,
    RecNumber = 0x0203,
    RecBoolErr = 0x0205,
    RecWindow2 = 0x023E,
};

// Builds little-endian BIFF bytes in memory. A record is opened with begin(), filled with the
// value writers, and closed with end(), which writes the body length into the header once the body
// is known.
class Writer {
public:
    QByteArray data;

    // Each value writer appends its bytes in little-endian order, whatever the host's byte order.
    void u8(quint8 v) { data.append(char(v)); }
    void u16(quint16 v)
    {
        char b[2];
        qToLittleEndian<quint16>(v, b);
        data.append(b, 2);
    }
    void u32(quint32 v)
    {
        char b[4];
        qToLittleEndian<quint32>(v, b);
        data.append(b, 4);
    }
    void f64(double v)
    {
        quint64 bits;
        // memcpy takes the double's bit pattern without breaking aliasing rules; those 8 bytes are
        // then stored low byte first.
        std::memcpy(&bits, &v, 8);
        char b[8];
        qToLittleEndian<quint64>(bits, b);
        data.append(b, 8);
    }
    void utf16(const QChar *chars, int count)
    {
        for (int i = 0; i < count; ++i)
            u16(chars[i].unicode());
    }
    // Starts a record; returns its offset for end().
    int begin(quint16 id)
    {
        // The offset is taken before the 4-byte header (id, then a zero length that end()
        // overwrites), so end() can find the length field at at + 2.
        const int at = int(data.size());
        u16(id);
        u16(0);
        return at;
    }
    // The length counts only the body: everything appended since the 4-byte header. Ending a
    // record after more than 65535 bytes would wrap the value, so callers keep bodies within
    // MaxRecordData.
    void end(int at) { qToLittleEndian<quint16>(quint16(data.size() - at - 4), data.data() + at + 2); }
    int bodyLength(int at) const { return int(data.size()) - at - 4; }
    void patch32(int offset, quint32 v) { qToLittleEndian<quint32>(v, data.data() + offset); }
};

// type tells a globals substream from a worksheet substream; writeStream passes one for the
// globals and one for each sheet.
void writeBof(Writer &w, quint16 type)
{
    const int r = w.begin(RecBof);
    w.u16(0x0600);     // BIFF8
    w.u16(type);       // 0x0005 globals, 0x0010 worksheet
    w.u16(0x0DBB);     // build
    w.u16(0x07CC);     // year
    w.u32(0x00000000); // file history
    w.u32(0x00000006); // lowest version that can read it
    w.end(r);
}

// EOF has an empty body, so begin() followed at once by end() leaves a length of zero.
void writeEof(Writer &w)
{
    const int r = w.begin(RecEof);
    w.end(r);
}

// A short Unicode string: 8-bit length, option byte, 16-bit characters.
void shortString(Writer &w, const QString &s)
{
    // The length is a single byte, so the string must stay under 256 units. Sheet names are held
    // to 31 characters by validName, and the font name is a literal.
    w.u8(quint8(s.size()));
    w.u8(0x01);
    w.utf16(s.constData(), int(s.size()));
}

void writeFont(Writer &w)
{
    const int r = w.begin(RecFont);
    w.u16(220);        // height in twips (11 pt)
    w.u16(0);          // attributes
    w.u16(0x7FFF);     // automatic colour
    w.u16(400);        // normal weight
    w.u16(0);          // no super/subscript
    w.u8(0);           // no underline
    w.u8(0);           // family
    w.u8(134);         // GB2312 character set
    w.u8(0);
    // Every one of the five FONT records that writeStream emits is this same font; only font 0 is
    // referred to, by every XF.
    shortString(w, QStringLiteral("宋体"));
    w.end(r);
}

// style picks a style XF or a cell XF. writeStream writes fifteen style XFs and then one cell XF,
// which is why the cell XF is number 15 and matches CellXf.
void writeXf(Writer &w, bool style)
{
    const int r = w.begin(RecXf);
    w.u16(0);                          // font 0
    w.u16(0);                          // format "General"
    w.u16(style ? 0xFFF5 : 0x0001);    // locked; style XF without parent / cell XF of style 0
    w.u8(0x20);                        // bottom aligned
    w.u8(0);                           // rotation
    w.u8(0);                           // indent
    w.u8(style ? 0xF4 : 0x00);         // attribute groups
    w.u32(0);                          // borders
    w.u32(0);
    w.u16(0x20C0);                     // pattern colours (automatic)
    w.end(r);
}

// Keeps the first texts of at most this many characters in a table, so a
// text repeated down a column (a city, a kind of goods) is stored once; longer
// texts, mostly different from row to row, are stored as they come.
constexpr int kShortText = 24;
// A limit on the size of the lookup table, not on the number of strings. Once it is full, later
// short texts are stored as they come, just as long texts are.
constexpr int kShortTextsKept = 65536;
// Every eighth shared string is marked for EXTSST.
constexpr quint32 kMarkEvery = 8;

// A text as a cell holds it: at most MaxTextLength units, a longer one cut
// so that it ends with the cut mark.
QString cellText(const QString &text)
{
    // Texts that already fit are returned unchanged. Only longer texts are cut, so that the
    // result, mark included, is at most MaxTextLength units long.
    if (text.size() <= XlsWorkbook::MaxTextLength)
        return text;
    const QString mark = QString::fromUtf16(XlsWorkbook::CutMark);
    qsizetype keep = XlsWorkbook::MaxTextLength - mark.size();
    // If the last unit kept would be the first half of a surrogate pair, the cut moves back one
    // unit so the character is not split. The result then ends one unit short of the limit.
    if (text.at(keep - 1).isHighSurrogate())
        --keep;
    return text.left(keep) + mark;
}

} // namespace

// ---------------------------------------------------------------------------
// Addressing

QString columnName(int column)
{
    QString name;
    // Columns are numbered in base 26 with no zero digit. For example, 28 gives d = 27 % 26 = 1
    // ('B') and leaves 27 / 26 = 1, which gives d = 0 ('A'), so the name is "AB". A column of 0 or
    // less gives an empty name.
    while (column > 0) {
        const int d = (column - 1) % 26;
        name.prepend(QChar(u'A' + d));
        column = (column - 1) / 26;
    }
    return name;
}

QString cellAddress(int row, int column)
{
    // An empty string marks a position outside the sheet. No upper bound is checked here.
    if (row < 1 || column < 1)
        return QString();
    return columnName(column) + QString::number(row);
}

bool parseCellAddress(const QString &address, int *row, int *column)
{
    // The address must be letters followed by digits, with no other characters. Case and
    // surrounding spaces are ignored, so " ab12" parses as column 28, row 12.
    const QString a = address.trimmed().toUpper();
    int i = 0;
    qint64 col = 0;
    while (i < a.size() && a.at(i) >= u'A' && a.at(i) <= u'Z') {
        col = col * 26 + (a.at(i).unicode() - u'A' + 1);
        // Both running values are capped well inside int range, so a long run of letters or digits
        // is refused rather than overflowing. Whether the column or row fits a sheet is left to
        // checkCell.
        if (col > 1000000)
            return false;
        ++i;
    }
    // This refuses an address with no letters (i == 0) and one with letters but no digits (i at
    // the end).
    if (i == 0 || i == a.size())
        return false;
    qint64 r = 0;
    for (int j = i; j < a.size(); ++j) {
        // QChar::isDigit also accepts digits from other scripts. Those all have codes above '9',
        // so the second test keeps the row to ASCII digits.
        if (!a.at(j).isDigit() || a.at(j).unicode() > u'9')
            return false;
        r = r * 10 + (a.at(j).unicode() - u'0');
        if (r > 100000000)
            return false;
    }
    // Row 0, as in "A0", is refused because rows start at 1.
    if (r < 1)
        return false;
    if (row)
        *row = int(r);
    if (column)
        *column = int(col);
    return true;
}

// ---------------------------------------------------------------------------
// Workbook

XlsWorkbook::XlsWorkbook(const QString &targetPath) : m_target(QFileInfo(targetPath).absoluteFilePath()) {}
XlsWorkbook::~XlsWorkbook() = default;

int XlsWorkbook::addSheet(const QString &name)
{
    // An empty name becomes the first "SheetN" not yet taken, counting from one past the number of
    // sheets. With two sheets, "Sheet3" is tried first, then "Sheet4" if a sheet already bears
    // that name.
    QString n = name;
    if (n.isEmpty()) {
        int k = sheetCount() + 1;
        do
            n = QStringLiteral("Sheet%1").arg(k++);
        while (sheetIndex(n) != 0);
    }
    QString why;
    // except = 0 means that any existing sheet with the same name, ignoring case, counts as a
    // clash. On success the sheet's 1-based index is returned; 0 means refused.
    if (!validName(n, 0, &why)) {
        m_lastError = why;
        return 0;
    }
    Sheet s;
    s.name = n;
    m_sheets.push_back(std::move(s));
    return sheetCount();
}

QString XlsWorkbook::sheetName(int sheet) const
{
    if (sheet < 1 || sheet > sheetCount())
        return QString();
    return m_sheets[size_t(sheet - 1)].name;
}

// except is the 1-based index of a sheet allowed to hold the name already. It lets setSheetName
// keep a sheet's own name, or change only its case.
bool XlsWorkbook::validName(const QString &name, int except, QString *why) const
{
    if (name.isEmpty() || name.size() > 31) {
        *why = QStringLiteral("工作表名\"%1\"无效:名称须有1到31个字符").arg(name);
        return false;
    }
    static const QString forbidden = QStringLiteral(":\\/?*[]");
    for (const QChar c : name) {
        if (forbidden.contains(c) || c.unicode() < 0x20) {
            *why = QStringLiteral("工作表名\"%1\"无效:名称中不能有 : \\ / ? * [ ]").arg(name);
            return false;
        }
    }
    if (name.startsWith(u'\'') || name.endsWith(u'\'')) {
        *why = QStringLiteral("工作表名\"%1\"无效:名称不能以单引号开头或结尾").arg(name);
        return false;
    }
    // sheetIndex compares without regard to case, so "Data" and "DATA" clash.
    const int other = sheetIndex(name);
    if (other != 0 && other != except) {
        *why = QStringLiteral("工作表名\"%1\"已被另一个工作表使用").arg(name);
        return false;
    }
    return true;
}

bool XlsWorkbook::setSheetName(int sheet, const QString &name)
{
    if (sheet < 1 || sheet > sheetCount()) {
        m_lastError = QStringLiteral("没有第%1个工作表").arg(sheet);
        return false;
    }
    QString why;
    if (!validName(name, sheet, &why)) {
        m_lastError = why;
        return false;
    }
    m_sheets[size_t(sheet - 1)].name = name;
    return true;
}

// Names are matched case-insensitively. The result is a 1-based index, or 0 when no sheet has the
// name.
int XlsWorkbook::sheetIndex(const QString &name) const
{
    for (int i = 0; i < sheetCount(); ++i)
        if (m_sheets[size_t(i)].name.compare(name, Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

// Besides reporting the error, this keeps the first refusal in m_refused. writeStream and save
// will not write a workbook once any write was refused, so a workbook missing some of its cells is
// never saved.
bool XlsWorkbook::checkCell(int sheet, int row, int column)
{
    QString why;
    if (sheet < 1 || sheet > sheetCount())
        why = QStringLiteral("没有第%1个工作表").arg(sheet);
    else if (row < 1 || row > MaxRows)
        why = QStringLiteral("工作表\"%1\"的第%2行超出了范围:一个工作表最多有%3行")
                  .arg(sheetName(sheet)).arg(row).arg(MaxRows);
    else if (column < 1 || column > MaxColumns)
        why = QStringLiteral("工作表\"%1\"的第%2列超出了范围:一个工作表最多有%3列")
                  .arg(sheetName(sheet)).arg(column).arg(MaxColumns);
    if (why.isEmpty())
        return true;
    m_lastError = why;
    if (m_refused.isEmpty())
        m_refused = why;
    return false;
}

bool XlsWorkbook::put(int sheet, int row, int column, Cell cell)
{
    if (!checkCell(sheet, row, column))
        return false;
    Sheet &s = m_sheets[size_t(sheet - 1)];
    // Rows up to finishedRows have already been written to the spool file and can no longer
    // change.
    if (row <= s.finishedRows) {
        m_lastError = QStringLiteral("工作表\"%1\"的第%2行已经写出,不能再写入").arg(s.name).arg(row);
        if (m_refused.isEmpty())
            m_refused = m_lastError;
        return false;
    }
    // The key holds row - 1 above the low eight bits and column - 1 in them, so comparing keys
    // orders cells by row, then by column. Row 3, column 2 gives (2 << 8) | 1 = 513.
    cell.key = (quint32(row - 1) << 8) | quint32(column - 1);
    // Cells are kept in write order. A key not above the previous one, whether earlier in the
    // sheet or the same cell written again, marks the list for settle() to sort and remove
    // duplicates.
    if (!s.cells.empty() && s.cells.back().key >= cell.key)
        s.sorted = false;
    s.cells.push_back(cell);
    return true;
}

bool XlsWorkbook::setText(int sheet, int row, int column, const QString &text)
{
    if (!checkCell(sheet, row, column))
        return false;
    // Writing empty text clears the cell instead of storing an empty string.
    if (text.isEmpty())
        return clearCell(sheet, row, column);
    Sheet &s = m_sheets[size_t(sheet - 1)];
    Cell c{};
    c.kind = Kind::Text;
    // The cell gets the index its text will have once appended. The text is appended only after
    // put() succeeds, so the indices stay in step with the texts.
    c.string = quint32(s.texts.size());
    if (!put(sheet, row, column, c))
        return false;
    s.texts.append(cellText(text));
    return true;
}

bool XlsWorkbook::setNumber(int sheet, int row, int column, double value)
{
    Cell c{};
    c.kind = Kind::Number;
    c.value = value;
    return put(sheet, row, column, c);
}

bool XlsWorkbook::setLogical(int sheet, int row, int column, bool value)
{
    Cell c{};
    c.kind = Kind::Logical;
    c.logical = value;
    return put(sheet, row, column, c);
}

bool XlsWorkbook::clearCell(int sheet, int row, int column)
{
    Cell c{};
    c.kind = Kind::Empty;
    return put(sheet, row, column, c);
}

bool XlsWorkbook::setText(int sheet, const QString &address, const QString &text)
{
    int row = 0, column = 0;
    if (!parseCellAddress(address, &row, &column)) {
        m_lastError = QStringLiteral("单元格地址\"%1\"无效").arg(address);
        if (m_refused.isEmpty())
            m_refused = m_lastError;
        return false;
    }
    return setText(sheet, row, column, text);
}

bool XlsWorkbook::setNumber(int sheet, const QString &address, double value)
{
    int row = 0, column = 0;
    if (!parseCellAddress(address, &row, &column)) {
        m_lastError = QStringLiteral("单元格地址\"%1\"无效").arg(address);
        if (m_refused.isEmpty())
            m_refused = m_lastError;
        return false;
    }
    return setNumber(sheet, row, column, value);
}

// Sorts a sheet's cells by position and keeps only the last write of each.
void XlsWorkbook::settle(Sheet &sheet) const
{
    // The list is unsorted only when put() saw a key out of order, so work written strictly row by
    // row never sorts.
    if (sheet.sorted)
        return;
    // stable_sort keeps writes to the same cell in the order they were made, so the last cell in
    // each run of equal keys is the latest write. The loop below keeps only that one. A clear is
    // kept here as an Empty cell, so it still overrides earlier writes; finishRows drops it.
    std::stable_sort(sheet.cells.begin(), sheet.cells.end(),
                     [](const Cell &a, const Cell &b) { return a.key < b.key; });
    std::vector<Cell> kept;
    kept.reserve(sheet.cells.size());
    for (size_t i = 0; i < sheet.cells.size(); ++i) {
        if (i + 1 < sheet.cells.size() && sheet.cells[i + 1].key == sheet.cells[i].key)
            continue;
        kept.push_back(sheet.cells[i]);
    }
    sheet.cells.swap(kept);
    sheet.sorted = true;
}

const XlsWorkbook::Cell *XlsWorkbook::find(int sheet, int row, int column) const
{
    if (sheet < 1 || sheet > sheetCount() || row < 1 || row > MaxRows || column < 1
        || column > MaxColumns)
        return nullptr;
    const Sheet &s = m_sheets[size_t(sheet - 1)];
    const quint32 key = (quint32(row - 1) << 8) | quint32(column - 1);
    // Scanning from the back finds the latest write even before settle() has run. A cell whose
    // latest write is a clear reads as absent.
    for (auto it = s.cells.rbegin(); it != s.cells.rend(); ++it)
        if (it->key == key)
            return it->kind == Kind::Empty ? nullptr : &*it;
    return nullptr;
}

QString XlsWorkbook::text(int sheet, int row, int column) const
{
    const Cell *c = find(sheet, row, column);
    // The text index is valid because the cell is still pending: once no pending cells remain,
    // finishRows clears the texts. Rows already written to the spool can no longer be read back
    // and read as empty.
    return c && c->kind == Kind::Text ? m_sheets[size_t(sheet - 1)].texts.at(qsizetype(c->string)) : QString();
}

bool XlsWorkbook::hasNumber(int sheet, int row, int column) const
{
    const Cell *c = find(sheet, row, column);
    return c && c->kind == Kind::Number;
}

double XlsWorkbook::number(int sheet, int row, int column) const
{
    const Cell *c = find(sheet, row, column);
    return c && c->kind == Kind::Number ? c->value : 0.0;
}

int XlsWorkbook::lastRow(int sheet) const
{
    if (sheet < 1 || sheet > sheetCount())
        return 0;
    const Sheet &s = m_sheets[size_t(sheet - 1)];
    // lastRowPlus covers rows already written to the spool. Pending cells add their 1-based row
    // (key >> 8 is row - 1). Cleared cells are not counted, though a written row stays counted.
    int last = int(s.lastRowPlus);
    for (const Cell &c : s.cells)
        if (c.kind != Kind::Empty)
            last = std::max(last, int(c.key >> 8) + 1);
    return last;
}

int XlsWorkbook::lastColumn(int sheet) const
{
    if (sheet < 1 || sheet > sheetCount())
        return 0;
    const Sheet &s = m_sheets[size_t(sheet - 1)];
    int last = int(s.lastColPlus);
    for (const Cell &c : s.cells)
        if (c.kind != Kind::Empty)
            last = std::max(last, int(c.key & 0xFF) + 1);
    return last;
}

// The error names the folder of the target, because the scratch files are made there.
bool XlsWorkbook::spoolFailed(const QString &why)
{
    m_lastError = QStringLiteral("无法在\"%1\"中写入电子表格的工作文件:%2")
                      .arg(QDir::toNativeSeparators(QFileInfo(m_target).absolutePath()), why);
    if (m_refused.isEmpty())
        m_refused = m_lastError;
    return false;
}

// Writes the record being filled to the spool: the first is the SST record,
// the others its CONTINUE records.
bool XlsWorkbook::endSstRecord()
{
    Writer w;
    // The first record written becomes SST; every later one is a CONTINUE. m_sstSize counts the
    // bytes written so far, headers included, and writeStream relies on it for the table's length
    // and the EXTSST positions.
    w.u16(m_sstSize == 0 ? RecSst : RecContinue);
    w.u16(quint16(m_sstRecord.size()));
    w.data += m_sstRecord;
    if (!m_sst->append(w.data))
        return spoolFailed(m_sst->failure());
    m_sstSize += w.data.size();
    m_sstRecord.clear();
    return true;
}

// Adds a text to the shared-string table. A string's length and option
// byte never straddle records; its characters may, and then the continuing
// record starts with a fresh option byte. A surrogate pair is never split.
bool XlsWorkbook::addString(const QString &text, quint32 *index)
{
    // Every use is counted, repeats included; this is the total written into the SST header.
    // m_stringCount counts only the distinct entries.
    ++m_stringUses;
    const bool isShort = text.size() <= kShortText;
    if (isShort) {
        const auto it = m_shortStrings.constFind(text);
        if (it != m_shortStrings.constEnd()) {
            *index = it.value();
            return true;
        }
    }
    if (!m_sst) {
        m_sst = std::make_unique<ScratchFile>(m_target);
        if (!m_sst->isOpen())
            return spoolFailed(m_sst->failure());
        // The record body starts with 8 placeholder bytes. writeStream writes the two counts over
        // them at offset 4 of the spool, just past the record header.
        m_sstRecord = QByteArray(8, '\0');   // total and unique counts, set by save()
    }
    *index = m_stringCount++;
    // Only new short texts enter the lookup, so a repeated short text reuses the index of its
    // first copy.
    if (isShort && m_shortStrings.size() < kShortTextsKept)
        m_shortStrings.insert(text, *index);

    const int n = int(text.size());
    // The 2-byte length, the option byte, and one character (when the string is not empty) must
    // fit in this record, so a string's head never straddles two records. An empty string needs
    // only 3 bytes.
    if (m_sstRecord.size() + 3 + (n > 0 ? 2 : 0) > MaxRecordData && !endSstRecord())
        return false;
    // Every eighth string records its start twice: as a position measured from the start of the
    // SST record, and as an offset inside its record, header included. writeStream adds the
    // table's stream position to the first.
    if (*index % kMarkEvery == 0)
        m_stringMarks.push_back({m_sstSize + 4 + m_sstRecord.size(), quint16(4 + m_sstRecord.size())});
    Writer w;
    // The swap moves the record being filled into the writer without copying it. Every exit below
    // swaps it back so m_sstRecord holds the record again.
    w.data.swap(m_sstRecord);
    w.u16(quint16(n));
    w.u8(0x01);
    int pos = 0;
    while (pos < n) {
        // avail is the number of whole 2-byte characters left in this record. When fewer than all
        // the remaining characters fit, the take is trimmed so it does not end on a high
        // surrogate.
        const int avail = (MaxRecordData - int(w.data.size())) / 2;
        int take = std::min(avail, n - pos);
        if (take < n - pos && take > 0 && text.at(pos + take - 1).isHighSurrogate())
            --take;
        // The record is full, or its only slot would split a pair. It is flushed, and the CONTINUE
        // record that follows starts with its own option byte before the characters go on.
        if (take <= 0) {
            w.data.swap(m_sstRecord);
            if (!endSstRecord())
                return false;
            w.data.swap(m_sstRecord);
            w.u8(0x01);
            continue;
        }
        w.utf16(text.constData() + pos, take);
        pos += take;
    }
    w.data.swap(m_sstRecord);
    return true;
}

bool XlsWorkbook::finishRows(int sheet, int beforeRow)
{
    if (sheet < 1 || sheet > sheetCount()) {
        m_lastError = QStringLiteral("没有第%1个工作表").arg(sheet);
        return false;
    }
    Sheet &s = m_sheets[size_t(sheet - 1)];
    // beforeRow is exclusive. finishRows(1, 11) finishes rows 1 to 10, and beforeRow = MaxRows + 1
    // finishes every row.
    const int upTo = std::min(beforeRow - 1, MaxRows);   // the last row finished
    if (upTo <= s.finishedRows)
        return true;
    settle(s);
    size_t n = 0;
    // After settle() the cells are sorted, so the finished ones are a prefix. key >> 8 is row - 1,
    // so "< upTo" takes rows 1 to upTo.
    while (n < s.cells.size() && int(s.cells[n].key >> 8) < upTo)
        ++n;
    std::vector<Cell> done(s.cells.begin(), s.cells.begin() + qsizetype(n));
    s.cells.erase(s.cells.begin(), s.cells.begin() + qsizetype(n));
    // Clears have already removed earlier writes in settle(), so they leave no record.
    done.erase(std::remove_if(done.begin(), done.end(), [](const Cell &c) { return c.kind == Kind::Empty; }),
               done.end());
    s.finishedRows = upTo;

    // Blocks of up to 32 rows: the ROW records, then the cells.
    Writer w;
    size_t i = 0;
    while (i < done.size()) {
        // Rows are grouped by 0-based row rounded down to a multiple of 32. Row index 70 falls in
        // the block from 64 to 95, so a block can hold fewer than 32 rows and start at an empty
        // row.
        const quint32 blockStart = (done[i].key >> 8) & ~quint32(31);
        size_t blockEnd = i;
        while (blockEnd < done.size() && (done[blockEnd].key >> 8) < blockStart + 32)
            ++blockEnd;
        size_t j = i;
        while (j < blockEnd) {
            const quint32 row = done[j].key >> 8;
            // Cells are sorted, so a row's first cell gives its first column and its last cell
            // gives the column after the last one, e.g. columns 2 to 5 give 2 and 6. The sheet's
            // bounds grow to match, for DIMENSIONS.
            const quint32 colMic = done[j].key & 0xFF;
            quint32 colMac = colMic + 1;
            while (j < blockEnd && (done[j].key >> 8) == row) {
                colMac = (done[j].key & 0xFF) + 1;
                ++j;
            }
            s.firstRow = std::min(s.firstRow, row);
            s.lastRowPlus = std::max(s.lastRowPlus, row + 1);
            s.firstCol = std::min(s.firstCol, colMic);
            s.lastColPlus = std::max(s.lastColPlus, colMac);
            const int r = w.begin(RecRow);
            w.u16(quint16(row));
            w.u16(quint16(colMic));
            w.u16(quint16(colMac));
            w.u16(0x00FF);      // default height
            w.u16(0);
            w.u16(0);
            w.u32(0x00000100);
            w.end(r);
        }
        for (j = i; j < blockEnd; ++j) {
            const Cell &c = done[j];
            const quint16 row = quint16(c.key >> 8);
            const quint16 col = quint16(c.key & 0xFF);
            int r = 0;
            switch (c.kind) {
            case Kind::Text: {
                quint32 index = 0;
                // Texts enter the shared table only now, when their row is written, so table
                // indices follow the order of writing. A refusal here stops the sheet with its
                // rows already counted as finished.
                if (!addString(s.texts.at(qsizetype(c.string)), &index))
                    return false;
                r = w.begin(RecLabelSst);
                w.u16(row);
                w.u16(col);
                w.u16(CellXf);
                w.u32(index);
                w.end(r);
                break;
            }
            case Kind::Number:
                r = w.begin(RecNumber);
                w.u16(row);
                w.u16(col);
                w.u16(CellXf);
                w.f64(c.value);
                w.end(r);
                break;
            case Kind::Logical:
                r = w.begin(RecBoolErr);
                w.u16(row);
                w.u16(col);
                w.u16(CellXf);
                w.u8(c.logical ? 1 : 0);
                w.u8(0);
                w.end(r);
                break;
            case Kind::Empty:
                break;
            }
        }
        i = blockEnd;
    }
    // Once no pending cell refers to a text, the list can start again from index 0, which keeps
    // memory bounded for work written row by row.
    if (s.cells.empty())
        s.texts.clear();
    if (w.data.isEmpty())
        return true;
    // The spool file is created on first use only, so a sheet with no cells never has one.
    // writeStream skips the copy when the spool is missing.
    if (!s.spool) {
        s.spool = std::make_unique<ScratchFile>(m_target);
        if (!s.spool->isOpen())
            return spoolFailed(s.spool->failure());
    }
    if (!s.spool->append(w.data))
        return spoolFailed(s.spool->failure());
    s.spoolSize += w.data.size();
    return true;
}

// The "Workbook" stream in its compound file, written to out: the globals
// and their shared-string table, then each sheet's finished rows, copied
// from the spool files.
bool XlsWorkbook::writeStream(QIODevice &out, QString *why)
{
    auto failed = [&](const QString &text) {
        *why = text;
        return false;
    };
    // This checks the first refusal before finishing any rows, so a workbook that lost a cell is
    // never written.
    if (!m_refused.isEmpty())
        return failed(m_refused);
    if (m_sheets.empty())
        return failed(QStringLiteral("工作簿中没有工作表"));
    for (int i = 1; i <= sheetCount(); ++i)
        if (!finishRows(i, MaxRows + 1))
            return failed(m_lastError);
    // Even a workbook with no text gets an SST: the m_sstSize == 0 test below writes one record
    // holding just the two counts.
    if (!m_sst) {
        m_sst = std::make_unique<ScratchFile>(m_target);
        if (!m_sst->isOpen()) {
            spoolFailed(m_sst->failure());
            return failed(m_lastError);
        }
        m_sstRecord = QByteArray(8, '\0');
    }
    // This flushes the last, partly filled record, so m_sstSize is final before any stream
    // positions are computed.
    if ((!m_sstRecord.isEmpty() || m_sstSize == 0) && !endSstRecord())
        return failed(m_lastError);
    {
        char counts[8];
        qToLittleEndian<quint32>(m_stringUses, counts);
        qToLittleEndian<quint32>(m_stringCount, counts + 4);
        if (!m_sst->writeAt(4, counts, 8)) {
            spoolFailed(m_sst->failure());
            return failed(m_lastError);
        }
    }

    // Workbook globals up to the shared-string table.
    Writer g;
    writeBof(g, 0x0005);
    {
        int r = g.begin(RecCodePage);
        g.u16(1200);   // UTF-16
        g.end(r);
        r = g.begin(RecWindow1);
        g.u16(0);      // position
        g.u16(0);
        g.u16(0x3A98); // size
        g.u16(0x2328);
        g.u16(0x0038); // horizontal and vertical scroll bars, sheet tabs
        g.u16(0);      // active sheet
        g.u16(0);      // first visible tab
        g.u16(1);      // selected sheets
        g.u16(600);    // tab bar width ratio
        g.end(r);
        r = g.begin(RecDateMode);
        g.u16(0);      // 1900 date system
        g.end(r);
    }
    for (int i = 0; i < 5; ++i)
        writeFont(g);
    // Fifteen style XFs come first, then the one cell XF, so the cell XF's index is CellXf.
    for (int i = 0; i < 15; ++i)
        writeXf(g, true);
    writeXf(g, false);
    {
        const int r = g.begin(RecStyle);
        g.u16(0x8000);  // built-in style of XF 0
        g.u8(0);        // "Normal"
        g.u8(0xFF);
        g.end(r);
    }
    std::vector<int> sheetOffsetFields;
    for (const Sheet &s : m_sheets) {
        const int r = g.begin(RecBoundSheet);
        // This keeps the position of each BOUNDSHEET's offset field, to be filled in once the
        // sheets' stream positions are known.
        sheetOffsetFields.push_back(int(g.data.size()));
        g.u32(0);       // stream position of the sheet's BOF, set below
        g.u16(0);       // visible worksheet
        shortString(g, s.name);
        g.end(r);
    }
    // The globals come first in the stream, so their size is the stream position of the SST
    // record.
    const qint64 sstStart = g.data.size();

    // EXTSST: every bucketSize-th string, bucketSize a multiple of the marks.
    Writer e;
    {
        // The bucket size is a multiple of the marking interval, chosen so that there are at most
        // 128 entries. With 3000 strings: (3000 + 1023) / 1024 = 3 marks per bucket, so buckets of
        // 24 strings; taking every third of the 375 marks gives 125 entries. With no strings there
        // are no entries.
        const quint32 marksPerBucket = std::max<quint32>(1, (m_stringCount + 128 * kMarkEvery - 1) / (128 * kMarkEvery));
        const int r = e.begin(RecExtSst);
        e.u16(quint16(marksPerBucket * kMarkEvery));
        for (size_t k = 0; k < m_stringMarks.size(); k += marksPerBucket) {
            e.u32(quint32(sstStart + m_stringMarks[k].streamPos));
            e.u16(m_stringMarks[k].recordOffset);
            e.u16(0);
        }
        e.end(r);
        // The globals' EOF goes into the same writer, after EXTSST.
        writeEof(e);
    }

    // Each sheet: its head, its finished rows, its tail.
    std::vector<Writer> heads(m_sheets.size()), tails(m_sheets.size());
    // Every piece's size is known before anything is written. This fills in each BOUNDSHEET offset
    // and gives the total stream size that the compound-file header needs first.
    qint64 pos = sstStart + m_sstSize + e.data.size();
    for (size_t si = 0; si < m_sheets.size(); ++si) {
        const Sheet &s = m_sheets[si];
        g.patch32(sheetOffsetFields[si], quint32(pos));
        Writer &h = heads[si];
        writeBof(h, 0x0010);
        // A sheet that never wrote a row gets all-zero bounds, since firstRow and firstCol would
        // otherwise hold their unset starting values.
        const bool empty = s.lastRowPlus == 0;
        const int r = h.begin(RecDimensions);
        h.u32(empty ? 0 : s.firstRow);
        h.u32(s.lastRowPlus);
        h.u16(quint16(empty ? 0 : s.firstCol));
        h.u16(quint16(s.lastColPlus));
        h.u16(0);
        h.end(r);
        Writer &t = tails[si];
        const int w2 = t.begin(RecWindow2);
        t.u16(si == 0 ? 0x06B6 : 0x00B6);   // gridlines, headings, zeros; first sheet selected
        t.u16(0);       // top row
        t.u16(0);       // left column
        t.u32(0x40);    // gridline colour
        t.u16(0);       // zoom in page-break preview
        t.u16(0);       // zoom in normal view
        t.u32(0);
        t.end(w2);
        writeEof(t);
        pos += h.data.size() + s.spoolSize + t.data.size();
    }
    const qint64 streamSize = pos;

    auto put = [&](const QByteArray &bytes) {
        // A short write fails with the device's error text. The pieces must go out in the order
        // the positions above were computed.
        return out.write(bytes) == bytes.size() || failed(out.errorString());
    };
    if (!put(compoundFileHeader(streamSize)) || !put(g.data))
        return false;
    // Only m_sstSize bytes are copied: the SST and its CONTINUE records, with the counts already
    // in place.
    if (!m_sst->copyTo(out, m_sstSize, why))
        return false;
    if (!put(e.data))
        return false;
    for (size_t si = 0; si < m_sheets.size(); ++si) {
        Sheet &s = m_sheets[si];
        if (!put(heads[si].data))
            return false;
        if (s.spool && !s.spool->copyTo(out, s.spoolSize, why))
            return false;
        if (!put(tails[si].data))
            return false;
    }
    return put(compoundFileTrailer(QStringLiteral("Workbook"), streamSize));
}

QByteArray XlsWorkbook::toBytes()
{
    // The stream is built in memory. On failure the result is empty and lastError holds the
    // reason.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString why;
    if (!writeStream(buffer, &why)) {
        m_lastError = why;
        return QByteArray();
    }
    return buffer.data();
}

bool XlsWorkbook::save(const QString &path, QString *error)
{
    auto fail = [&](const QString &text) {
        m_lastError = text;
        if (error)
            *error = text;
        return false;
    };
    if (path.trimmed().isEmpty())
        return fail(QStringLiteral("没有给出保存电子表格文件的路径"));
    if (!m_refused.isEmpty())
        return fail(m_refused);
    if (m_sheets.empty())
        return fail(QStringLiteral("工作簿中没有工作表"));
    const QFileInfo info(path);
    const QString target = QDir::toNativeSeparators(path);
    if (info.isDir())
        return fail(QStringLiteral("无法写入文件\"%1\":这是一个文件夹").arg(target));

    // The workbook goes to a temporary file beside the target, which takes
    // the target's place only once it is complete.
    WholeFileWriter file(path);
    if (!file.isReady())
        return fail(file.failure());
    QString why;
    if (!writeStream(file, &why))
        return fail(file.failure().isEmpty() ? QStringLiteral("无法写入文件\"%1\":%2").arg(target, why)
                                             : file.failure());
    if (!file.commit(&why))
        return fail(why);
    // Success clears any earlier error, including one from a save that failed before.
    m_lastError.clear();
    if (error)
        error->clear();
    return true;
}

} // namespace platform
