#pragma once

#include "components/titled_page.h"

// The photos and videos stored on the logger. Opened from the single-station menu; for now a page with its title and the back action.
class ImageGalleryScreen : public TitledPage
{
    Q_OBJECT

public:
    explicit ImageGalleryScreen(QWidget *parent = nullptr);
};
