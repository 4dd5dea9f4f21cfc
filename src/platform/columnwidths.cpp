#include "platform/columnwidths.h"

#include <QAbstractItemModel>
#include <QFontMetrics>
#include <QHeaderView>
#include <QTreeView>

namespace platform {

void fitColumnToAllRows(QTreeView *view, int column)
{
    const QAbstractItemModel *model = view ? view->model() : nullptr;
    if (!model || column < 0 || column >= model->columnCount())
        return;
    // The widest cell is found by the width of its text alone; the view
    // then gives that cell's whole width (margins, and the indentation of
    // the first column).
    const QFontMetrics metrics(view->font());
    QModelIndex widest;
    int widestText = -1;
    const int rows = model->rowCount();
    for (int row = 0; row < rows; ++row) {
        const QModelIndex index = model->index(row, column);
        const int width = metrics.horizontalAdvance(index.data(Qt::DisplayRole).toString());
        if (width > widestText) {
            widestText = width;
            widest = index;
        }
    }
    int size = view->header()->sectionSizeHint(column);
    if (widest.isValid()) {
        int cell = view->sizeHintForIndex(widest).width();
        if (column == view->header()->logicalIndex(0) && view->rootIsDecorated())
            cell += view->indentation();
        size = qMax(size, cell);
    }
    view->setColumnWidth(column, size);
}

void fitColumnsToAllRows(QTreeView *view)
{
    const QAbstractItemModel *model = view ? view->model() : nullptr;
    for (int column = 0; model && column < model->columnCount(); ++column)
        fitColumnToAllRows(view, column);
}

} // namespace platform
