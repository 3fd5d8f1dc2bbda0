#pragma once

// Gives the application's scroll areas, navigator, dialogs and side menus the accessible
// interfaces of ours. Called once at start-up, after the QApplication is made: Qt's own factory
// is installed with it, and a factory installed later is asked first.
void installAccessibleInterfaces();
