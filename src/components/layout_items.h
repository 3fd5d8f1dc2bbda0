#pragma once

class QLayout;
class QWidget;

// Empties a layout that is about to be filled again: its items go, and so do the widgets they hold.
void deleteLayoutItems(QLayout *layout);

// Takes a widget out of view at once (a hidden widget takes no room in its layout) and deletes it once
// the event being handled is over (it may hold the button whose signal led here). It keeps its parent:
// moving a tree of thousands of widgets to no parent makes each of them resolve its style sheet again,
// which cost more than building the tree. The objectNames of the widget and of everything inside it go,
// so a lookup by name finds their successors and never the retired ones.
void retireWidget(QWidget *widget);

// Puts `filled` in the place of `current` in `layout` (at its end when `current` is null) and
// retires `current`; gives `filled`. A widget filled before it joins a shown parent shows with all
// it holds in one go, whereas every widget added to a shown parent shows on its own and first lays
// out every layout around it again: filling a long list in place takes time that grows with the
// square of its length.
QWidget *replaceFilled(QLayout *layout, QWidget *current, QWidget *filled);
