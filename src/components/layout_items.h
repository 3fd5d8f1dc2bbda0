#pragma once

class QLayout;
class QWidget;

// Empties a layout that is about to be filled again: its items go, and so do the widgets they hold.
void deleteLayoutItems(QLayout *layout);

// Takes a widget out of view at once (a hidden widget takes no room in its layout) and deletes it once
// the event being handled is over (it may hold the button whose signal led here). It keeps its parent:
// moving a tree of thousands of widgets to no parent makes each of them resolve its style sheet again,
// which cost more than building the tree. Its objectName goes, so a lookup by name finds its successor.
void retireWidget(QWidget *widget);
