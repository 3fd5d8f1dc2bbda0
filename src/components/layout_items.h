#pragma once

class QLayout;

// Empties a layout that is about to be filled again: its items go, and so do the widgets they hold.
void deleteLayoutItems(QLayout *layout);
