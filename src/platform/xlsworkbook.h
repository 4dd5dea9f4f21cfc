#pragma once
// Excel 97-2003 workbooks (.xls): BIFF8 records inside an OLE2 compound file.
//
// Cells are written in any order and kept in memory until their rows are
// finished (finishRows, or save()); finished rows and the texts of their
// cells go to working files, so a large export holds only the rows it is
// writing. The working files lie beside the file the workbook is made for
// (hidden and unlinked at once, see ScratchFile), so the export needs room on
// the target's disk only, and they are gone however the export ends. save()
// puts the workbook together from those files straight into the target's
// temporary file. Sheets, rows and columns count from 1, as
// cell addresses do: row 1, column 1 is "A1". A sheet holds at most 65,536
// rows and 256 columns (A..IV); a cell outside that range, or in a row that
// is already finished, is refused and makes save() fail before anything is
// written.
//
// Text cells hold any Unicode text (shared-string table, 16-bit characters),
// at most 32,767 UTF-16 units each: a longer text is cut so that it ends
// with CutMark, which shows that the rest is missing. An empty text leaves
// the cell empty. Number cells hold a double; logical cells TRUE/FALSE.
#include <QHash>
#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

class QIODevice;

namespace platform {

class ScratchFile;

class XlsWorkbook {
public:
    static constexpr int MaxRows = 65536;
    static constexpr int MaxColumns = 256;
    static constexpr int MaxTextLength = 32767;
    // The end of a text cut to MaxTextLength.
    static constexpr char16_t CutMark[] = u"…(超出单元格容量,以下截去)";

    // A workbook to be saved at targetPath: its working files go into that
    // file's folder.
    explicit XlsWorkbook(const QString &targetPath);
    ~XlsWorkbook();
    XlsWorkbook(const XlsWorkbook &) = delete;
    XlsWorkbook &operator=(const XlsWorkbook &) = delete;

    // Adds a sheet at the end and returns its index (from 1). An empty name
    // gives "Sheet" + index. Returns 0 when the name is not a valid sheet
    // name (see setSheetName).
    int addSheet(const QString &name = QString());
    int sheetCount() const { return int(m_sheets.size()); }
    QString sheetName(int sheet) const;
    // Renames a sheet. A name has 1 to 31 characters, none of : \ / ? * [ ],
    // does not start or end with an apostrophe and differs (ignoring case)
    // from the other sheets' names. False, with the error text set, otherwise.
    bool setSheetName(int sheet, const QString &name);
    // The index of the sheet of that name (ignoring case); 0 when none.
    int sheetIndex(const QString &name) const;

    // Cell writes; a later write to the same cell replaces the earlier one.
    // False (and lastError set) for an unknown sheet or a cell outside the
    // sheet's range.
    bool setText(int sheet, int row, int column, const QString &text);
    bool setNumber(int sheet, int row, int column, double value);
    bool setLogical(int sheet, int row, int column, bool value);
    // Empties a cell.
    bool clearCell(int sheet, int row, int column);
    // The same, with the cell named by its address ("A1", "bc12").
    bool setText(int sheet, const QString &address, const QString &text);
    bool setNumber(int sheet, const QString &address, double value);

    // The rows of a sheet above beforeRow are complete: they leave memory
    // for a temporary file. A later write into them is refused. Writers of
    // large sheets call it as they go (row by row, or every few rows).
    // False, with lastError set, when the rows cannot be written out.
    bool finishRows(int sheet, int beforeRow);

    // Reading back what was set (the last write wins) in rows not finished.
    // Empty / false when the cell holds no value of that kind.
    QString text(int sheet, int row, int column) const;
    bool hasNumber(int sheet, int row, int column) const;
    double number(int sheet, int row, int column) const;
    // Highest used row and column of a sheet (0 when it is empty).
    int lastRow(int sheet) const;
    int lastColumn(int sheet) const;

    // Writes the workbook to path: to a temporary file beside it that then
    // replaces the target. Fails (error text set, nothing written) when the
    // workbook has no sheet, when a write above was refused, or when the
    // file cannot be written.
    bool save(const QString &path, QString *error = nullptr);

    QString lastError() const { return m_lastError; }

    // The file image save() writes (for tests and for callers that store it
    // elsewhere). Empty, with lastError set, when it cannot be built.
    QByteArray toBytes();

private:
    enum class Kind : quint8 { Text, Number, Logical, Empty };
    struct Cell {
        quint32 key;        // (row - 1) << 8 | (column - 1)
        Kind kind;
        bool logical;
        quint32 string;     // text: index into the sheet's pending texts
        double value;
    };
    struct Sheet {
        QString name;
        std::vector<Cell> cells;         // of the rows not finished, in write order
        QStringList texts;
        bool sorted = true;
        int finishedRows = 0;            // rows 1..finishedRows are in spool
        std::unique_ptr<ScratchFile> spool;      // the finished rows' records
        qint64 spoolSize = 0;
        quint32 firstRow = 0xFFFFFFFF, lastRowPlus = 0, firstCol = 0xFFFFFFFF, lastColPlus = 0;
    };
    // Where every eighth shared string starts, for EXTSST.
    struct StringMark {
        qint64 streamPos;                // from the start of the SST record
        quint16 recordOffset;
    };

    bool checkCell(int sheet, int row, int column);
    // Checks the cell's place, then records the cell; false when refused.
    bool put(int sheet, int row, int column, Cell cell);
    void settle(Sheet &sheet) const;
    const Cell *find(int sheet, int row, int column) const;
    bool validName(const QString &name, int except, QString *why) const;
    bool spoolFailed(const QString &why);
    // The shared-string table as it grows: records go to m_sst.
    bool addString(const QString &text, quint32 *index);
    bool endSstRecord();
    bool writeStream(QIODevice &out, QString *why);

    QString m_target;
    std::vector<Sheet> m_sheets;
    std::unique_ptr<ScratchFile> m_sst;
    QByteArray m_sstRecord;              // body of the record being filled
    qint64 m_sstSize = 0;                // bytes of the records written to m_sst
    quint32 m_stringCount = 0;
    quint32 m_stringUses = 0;
    std::vector<StringMark> m_stringMarks;
    QHash<QString, quint32> m_shortStrings;   // short texts written once, reused
    QString m_lastError;
    QString m_refused;                   // first refused write: save() fails with it
};

// Column letters of a column counted from 1: 1 "A", 26 "Z", 27 "AA", 55 "BC".
// Empty for a column below 1.
QString columnName(int column);
// "A1" style address of a cell; empty for a row or column below 1.
QString cellAddress(int row, int column);
// Reads an address such as "A1" or "bc12" (letters then digits); false when
// it is not one.
bool parseCellAddress(const QString &address, int *row, int *column);

} // namespace platform
