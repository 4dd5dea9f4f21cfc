#pragma once
// Combo boxes whose items are a fixed list: the user chooses an item (with
// the arrow, a click on the box's text or the arrow keys) but cannot type a
// text of his own. A stored text that is not among the items can still be
// shown in the box (setComboText), and is then what the box holds.
class QComboBox;

namespace operations {

// Makes an editable combo box a choice box as above.
void makeChoiceBox(QComboBox *combo);

} // namespace operations
