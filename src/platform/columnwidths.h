#pragma once
// Column widths of list views from every row. A view sizes a column to its
// contents by the rows it shows on screen; a long text further down the list
// is then cut. These routines measure all the rows' texts instead.
class QTreeView;

namespace platform {

// Makes the column as wide as its widest cell over all the top-level rows
// of the view's model, and never narrower than its title.
void fitColumnToAllRows(QTreeView *view, int column);

// fitColumnToAllRows for every column of the view.
void fitColumnsToAllRows(QTreeView *view);

} // namespace platform
