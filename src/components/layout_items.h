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
