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

#include <QDir>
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

class Writer {
public:
    QByteArray data;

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
        const int at = int(data.size());
        u16(id);
        u16(0);
        return at;
    }
    void end(int at) { qToLittleEndian<quint16>(quint16(data.size() - at - 4), data.data() + at + 2); }
    int bodyLength(int at) const { return int(data.size()) - at - 4; }
    void patch32(int offset, quint32 v) { qToLittleEndian<quint32>(v, data.data() + offset); }
};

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

void writeEof(Writer &w)
{
    const int r = w.begin(RecEof);
    w.end(r);
}

// A short Unicode string: 8-bit length, option byte, 16-bit characters.
void shortString(Writer &w, const QString &s)
{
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
    shortString(w, QStringLiteral("宋体"));
    w.end(r);
}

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

struct Bucket {
    quint32 streamPos;
    quint16 recordOffset;
};

// Shared-string table: SST record continued in CONTINUE records. A string's
// length and option byte never straddle records; its characters may, and
// then the continuing record starts with a fresh option byte. A surrogate
// pair is never split.
void writeSst(Writer &w, const QStringList &strings, quint32 totalUses, int bucketSize,
              std::vector<Bucket> *buckets)
{
    int rec = w.begin(RecSst);
    w.u32(totalUses);
    w.u32(quint32(strings.size()));
    auto nextRecord = [&]() {
        w.end(rec);
        rec = w.begin(RecContinue);
    };
    for (int i = 0; i < strings.size(); ++i) {
        const QString &s = strings.at(i);
        const int n = int(s.size());
        if (w.bodyLength(rec) + 3 + (n > 0 ? 2 : 0) > MaxRecordData)
            nextRecord();
        if (i % bucketSize == 0)
            buckets->push_back({quint32(w.data.size()), quint16(w.data.size() - rec)});
        w.u16(quint16(n));
        w.u8(0x01);
        int pos = 0;
        while (pos < n) {
            const int avail = (MaxRecordData - w.bodyLength(rec)) / 2;
            int take = std::min(avail, n - pos);
            if (take < n - pos && take > 0 && s.at(pos + take - 1).isHighSurrogate())
                --take;
            if (take <= 0) {
                nextRecord();
                w.u8(0x01);
                continue;
            }
            w.utf16(s.constData() + pos, take);
            pos += take;
        }
    }
    w.end(rec);
}

void writeExtSst(Writer &w, int bucketSize, const std::vector<Bucket> &buckets)
{
    const int r = w.begin(RecExtSst);
    w.u16(quint16(bucketSize));
    for (const Bucket &b : buckets) {
        w.u32(b.streamPos);
        w.u16(b.recordOffset);
        w.u16(0);
    }
    w.end(r);
}

} // namespace

// ---------------------------------------------------------------------------
// Addressing

QString columnName(int column)
{
    QString name;
    while (column > 0) {
        const int d = (column - 1) % 26;
        name.prepend(QChar(u'A' + d));
        column = (column - 1) / 26;
    }
    return name;
}

QString cellAddress(int row, int column)
{
    if (row < 1 || column < 1)
        return QString();
    return columnName(column) + QString::number(row);
}

bool parseCellAddress(const QString &address, int *row, int *column)
{
    const QString a = address.trimmed().toUpper();
    int i = 0;
    qint64 col = 0;
    while (i < a.size() && a.at(i) >= u'A' && a.at(i) <= u'Z') {
        col = col * 26 + (a.at(i).unicode() - u'A' + 1);
        if (col > 1000000)
            return false;
        ++i;
    }
    if (i == 0 || i == a.size())
        return false;
    qint64 r = 0;
    for (int j = i; j < a.size(); ++j) {
        if (!a.at(j).isDigit() || a.at(j).unicode() > u'9')
            return false;
        r = r * 10 + (a.at(j).unicode() - u'0');
        if (r > 100000000)
            return false;
    }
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

XlsWorkbook::XlsWorkbook() = default;

int XlsWorkbook::addSheet(const QString &name)
{
    QString n = name;
    if (n.isEmpty()) {
        int k = sheetCount() + 1;
        do
            n = QStringLiteral("Sheet%1").arg(k++);
        while (sheetIndex(n) != 0);
    }
    QString why;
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

int XlsWorkbook::sheetIndex(const QString &name) const
{
    for (int i = 0; i < sheetCount(); ++i)
        if (m_sheets[size_t(i)].name.compare(name, Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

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
    cell.key = (quint32(row - 1) << 8) | quint32(column - 1);
    cell.order = m_order++;
    if (!s.cells.empty() && s.cells.back().key >= cell.key)
        s.sorted = false;
    s.cells.push_back(cell);
    return true;
}

quint32 XlsWorkbook::stringIndex(const QString &text)
{
    auto it = m_stringIndex.constFind(text);
    if (it != m_stringIndex.constEnd())
        return it.value();
    const quint32 index = quint32(m_strings.size());
    m_strings.append(text);
    m_stringIndex.insert(text, index);
    return index;
}

bool XlsWorkbook::setText(int sheet, int row, int column, const QString &text)
{
    if (!checkCell(sheet, row, column))
        return false;
    if (text.isEmpty())
        return clearCell(sheet, row, column);
    QString t = text;
    if (t.size() > MaxTextLength) {
        int n = MaxTextLength;
        if (t.at(n - 1).isHighSurrogate())
            --n;
        t.truncate(n);
    }
    Cell c{};
    c.kind = Kind::Text;
    c.string = stringIndex(t);
    return put(sheet, row, column, c);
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
    if (sheet.sorted)
        return;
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
    for (auto it = s.cells.rbegin(); it != s.cells.rend(); ++it)
        if (it->key == key)
            return it->kind == Kind::Empty ? nullptr : &*it;
    return nullptr;
}

QString XlsWorkbook::text(int sheet, int row, int column) const
{
    const Cell *c = find(sheet, row, column);
    return c && c->kind == Kind::Text ? m_strings.at(int(c->string)) : QString();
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
    int last = 0;
    for (const Cell &c : m_sheets[size_t(sheet - 1)].cells)
        if (c.kind != Kind::Empty)
            last = std::max(last, int(c.key >> 8) + 1);
    return last;
}

int XlsWorkbook::lastColumn(int sheet) const
{
    if (sheet < 1 || sheet > sheetCount())
        return 0;
    int last = 0;
    for (const Cell &c : m_sheets[size_t(sheet - 1)].cells)
        if (c.kind != Kind::Empty)
            last = std::max(last, int(c.key & 0xFF) + 1);
    return last;
}

QByteArray XlsWorkbook::toBytes()
{
    if (!m_refused.isEmpty()) {
        m_lastError = m_refused;
        return QByteArray();
    }
    if (m_sheets.empty()) {
        m_lastError = QStringLiteral("工作簿中没有工作表");
        return QByteArray();
    }

    quint32 totalUses = 0;
    for (Sheet &s : m_sheets) {
        settle(s);
        s.cells.erase(std::remove_if(s.cells.begin(), s.cells.end(),
                                     [](const Cell &c) { return c.kind == Kind::Empty; }),
                      s.cells.end());
        for (const Cell &c : s.cells)
            if (c.kind == Kind::Text)
                ++totalUses;
    }

    // Workbook globals.
    Writer w;
    writeBof(w, 0x0005);
    {
        int r = w.begin(RecCodePage);
        w.u16(1200);   // UTF-16
        w.end(r);
        r = w.begin(RecWindow1);
        w.u16(0);      // position
        w.u16(0);
        w.u16(0x3A98); // size
        w.u16(0x2328);
        w.u16(0x0038); // horizontal and vertical scroll bars, sheet tabs
        w.u16(0);      // active sheet
        w.u16(0);      // first visible tab
        w.u16(1);      // selected sheets
        w.u16(600);    // tab bar width ratio
        w.end(r);
        r = w.begin(RecDateMode);
        w.u16(0);      // 1900 date system
        w.end(r);
    }
    for (int i = 0; i < 5; ++i)
        writeFont(w);
    for (int i = 0; i < 15; ++i)
        writeXf(w, true);
    writeXf(w, false);
    {
        const int r = w.begin(RecStyle);
        w.u16(0x8000);  // built-in style of XF 0
        w.u8(0);        // "Normal"
        w.u8(0xFF);
        w.end(r);
    }
    std::vector<int> sheetOffsetFields;
    for (const Sheet &s : m_sheets) {
        const int r = w.begin(RecBoundSheet);
        sheetOffsetFields.push_back(int(w.data.size()));
        w.u32(0);       // stream position of the sheet's BOF, patched below
        w.u16(0);       // visible worksheet
        shortString(w, s.name);
        w.end(r);
    }
    const int bucketSize = std::max(8, int((m_strings.size() + 127) / 128));
    std::vector<Bucket> buckets;
    writeSst(w, m_strings, totalUses, bucketSize, &buckets);
    writeExtSst(w, bucketSize, buckets);
    writeEof(w);

    // Worksheets.
    for (size_t si = 0; si < m_sheets.size(); ++si) {
        const Sheet &s = m_sheets[si];
        w.patch32(sheetOffsetFields[si], quint32(w.data.size()));
        writeBof(w, 0x0010);

        quint32 firstRow = 0, lastRowPlus = 0, firstCol = 0, lastColPlus = 0;
        if (!s.cells.empty()) {
            firstRow = s.cells.front().key >> 8;
            lastRowPlus = (s.cells.back().key >> 8) + 1;
            firstCol = 255;
            for (const Cell &c : s.cells) {
                firstCol = std::min(firstCol, c.key & 0xFF);
                lastColPlus = std::max(lastColPlus, (c.key & 0xFF) + 1);
            }
        }
        int r = w.begin(RecDimensions);
        w.u32(firstRow);
        w.u32(lastRowPlus);
        w.u16(quint16(firstCol));
        w.u16(quint16(lastColPlus));
        w.u16(0);
        w.end(r);

        // Blocks of up to 32 rows: the ROW records, then the cells.
        size_t i = 0;
        while (i < s.cells.size()) {
            const quint32 blockStart = (s.cells[i].key >> 8) & ~quint32(31);
            size_t blockEnd = i;
            while (blockEnd < s.cells.size() && (s.cells[blockEnd].key >> 8) < blockStart + 32)
                ++blockEnd;
            size_t j = i;
            while (j < blockEnd) {
                const quint32 row = s.cells[j].key >> 8;
                const quint32 colMic = s.cells[j].key & 0xFF;
                quint32 colMac = colMic + 1;
                while (j < blockEnd && (s.cells[j].key >> 8) == row) {
                    colMac = (s.cells[j].key & 0xFF) + 1;
                    ++j;
                }
                r = w.begin(RecRow);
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
                const Cell &c = s.cells[j];
                const quint16 row = quint16(c.key >> 8);
                const quint16 col = quint16(c.key & 0xFF);
                switch (c.kind) {
                case Kind::Text:
                    r = w.begin(RecLabelSst);
                    w.u16(row);
                    w.u16(col);
                    w.u16(CellXf);
                    w.u32(c.string);
                    w.end(r);
                    break;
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

        r = w.begin(RecWindow2);
        w.u16(si == 0 ? 0x06B6 : 0x00B6);   // gridlines, headings, zeros; first sheet selected
        w.u16(0);       // top row
        w.u16(0);       // left column
        w.u32(0x40);    // gridline colour
        w.u16(0);       // zoom in page-break preview
        w.u16(0);       // zoom in normal view
        w.u32(0);
        w.end(r);
        writeEof(w);
    }

    return buildCompoundFile(QStringLiteral("Workbook"), w.data);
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
    const QByteArray bytes = toBytes();
    if (bytes.isEmpty())
        return fail(m_lastError);
    const QFileInfo info(path);
    if (info.isDir())
        return fail(QStringLiteral("无法写入文件\"%1\":这是一个文件夹").arg(QDir::toNativeSeparators(path)));
    QString why;
    if (!writeWholeFile(path, bytes, &why))
        return fail(why);
    m_lastError.clear();
    if (error)
        error->clear();
    return true;
}

} // namespace platform
