#pragma once

class QComboBox;

// What every dropdown of a form needs beyond a plain combo box; ChoiceDropdown has both.
namespace DropdownBehavior {

// The mouse wheel over the dropdown scrolls the page around it: a choice changes only on purpose,
// never because the pointer rested on the box while the user scrolled the form.
void leaveWheelToPage(QComboBox *dropdown);

// The open list draws each entry in its own colour, or else the list's, instead of the toolkit's
// menu look, which paints every entry in the colour of the closed box (a warning red spreads to all).
void drawEntriesInTheirOwnColours(QComboBox *dropdown);

// Both of the above.
void applyFormBehavior(QComboBox *dropdown);

} // namespace DropdownBehavior
