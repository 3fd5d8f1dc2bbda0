#pragma once

#include "components/titled_page.h"

// The live streams of the station's cameras. Opened from the single-station menu; for now a page with its title and the back action.
class CameraStreamScreen : public TitledPage
{
    Q_OBJECT

public:
    explicit CameraStreamScreen(QWidget *parent = nullptr);
};
