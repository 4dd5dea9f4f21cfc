#pragma once
// Routines for form controls shared by the pages of every subsystem.
#include <QString>

class QComboBox;

namespace appshell {

// Shows a stored text in a combo box: its item when it is one of them (whole
// text, letter case counting), otherwise no item chosen and, in an editable
// box, the text itself.
void setComboText(QComboBox *combo, const QString &text);

} // namespace appshell
